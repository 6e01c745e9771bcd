#include "rle/core/rle_coder.h"
#include "rle/core/rle_stream.h"

#include "common/core/core_error.h"
#include "common/core/byte_buffer.h"
#include "common/core/translate.h"

#include <algorithm>
#include <cstring>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr std::uint8_t kSignature[6] = {'R', 'L', 'E', '1', '.', '0'};
constexpr std::size_t kMaxBlock = 127;
constexpr std::size_t kShortCopy = 16;
constexpr std::size_t kNameBuffer = 256;  // at most 255 name bytes and the 0 byte
constexpr std::uint64_t kMaxSize = 0x7FFFFFFF;  // sizes are signed 32-bit values

[[noreturn]] void ThrowTooLarge(std::uint64_t size)
{
    throw CoreError(ZqArg(ZqTr("CoreError", "Результат занял бы %1 байтов, а размер данных не может превышать "
                                            "2147483647 байтов (2 ГБ)."),
                          std::to_string(size)));
}

// The first byte of the first pair of adjacent equal bytes in [p, end), or end.
const std::uint8_t* FindEqualPair(const std::uint8_t* p, const std::uint8_t* end)
{
#if defined(__SSE2__)
    while (end - p >= 33) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 17));
        const unsigned m0 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, b0)));
        const unsigned m1 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, b1)));
        if ((m0 | m1) != 0)
            return p + __builtin_ctz(m0 | (m1 << 16));
        p += 32;
    }
#endif
    while (end - p >= 9) {
        std::uint64_t a, b;
        std::memcpy(&a, p, 8);
        std::memcpy(&b, p + 1, 8);
        if (a == b)
            return p;  // all eight pairs equal: the first one starts here
        for (int i = 0; i < 8; ++i)
            if (p[i] == p[i + 1])
                return p + i;
        p += 8;
    }
    while (end - p >= 2) {
        if (p[0] == p[1])
            return p;
        ++p;
    }
    return end;
}

// The first byte in [p, end) that differs from b, or end.
const std::uint8_t* FindRunEnd(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t b)
{
#if defined(__SSE2__)
    const __m128i run = _mm_set1_epi8(static_cast<char>(b));
    while (end - p >= 32) {
        const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        const unsigned m0 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a0, run)));
        const unsigned m1 = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a1, run)));
        const unsigned differ = ~(m0 | (m1 << 16));
        if (differ != 0)
            return p + __builtin_ctz(differ);
        p += 32;
    }
#endif
    while (p < end && *p == b)
        ++p;
    return p;
}

std::uint8_t* WriteLiterals(std::uint8_t* out, const std::uint8_t* p, std::size_t count)
{
    while (count > kMaxBlock) {
        *out++ = static_cast<std::uint8_t>(kMaxBlock);
        std::memcpy(out, p, kMaxBlock);
        out += kMaxBlock;
        p += kMaxBlock;
        count -= kMaxBlock;
    }
    if (count > 0) {
        *out++ = static_cast<std::uint8_t>(count);
        std::memcpy(out, p, count);
        out += count;
    }
    return out;
}

// length >= 1. Blocks of 127 while more than 127 remain, then the rest (1..127).
std::uint8_t* WriteRun(std::uint8_t* out, std::uint8_t b, std::size_t length)
{
    while (length > kMaxBlock) {
        out[0] = 0xFF;
        out[1] = b;
        out += 2;
        length -= kMaxBlock;
    }
    out[0] = static_cast<std::uint8_t>(0x80 | length);
    out[1] = b;
    return out + 2;
}

// The exact output size of the blocks in [pos, size), a block cut short included.
std::uint64_t DecodedSize(const std::uint8_t* in, std::size_t pos, std::size_t size)
{
    std::uint64_t total = 0;
    while (pos < size) {
        const std::uint8_t control = in[pos];
        total += control & 0x7F;
        pos += 1 + ((control & 0x80) ? 1 : (control & 0x7F));
    }
    return total;
}

void RequireStorableName(const RleBytes& name)
{
    if (name.size() >= kNameBuffer || std::find(name.begin(), name.end(), 0) != name.end())
        throw CoreError(ZQ_TRANSLATE_NOOP("CoreError", "Имя файла нельзя записать в заголовок упакованного файла: "
                                                       "оно длиннее 255 байтов или содержит нулевой байт."));
}

}  // namespace

RleBytes RleHeaderBytes(const RleBytes& name)
{
    RequireStorableName(name);
    RleBytes header(sizeof kSignature + name.size() + 1, 0);
    std::memcpy(header.data(), kSignature, sizeof kSignature);
    if (!name.empty())
        std::memcpy(header.data() + sizeof kSignature, name.data(), name.size());
    return header;
}

std::size_t RleEncodeBound(std::size_t inputSize)
{
    // Worst case: every literal stretch lies between two runs of two (3 input bytes give 4),
    // plus one control byte per 127 literal bytes, plus a lone byte at either end; and
    // kShortCopy more, so that short stretches can be copied in one fixed-size move.
    return inputSize + inputSize / 3 + inputSize / kMaxBlock + 4 + kShortCopy;
}

RleStep RleEncodeStep(std::span<const std::uint8_t> input, bool last, std::uint8_t* const out)
{
    const std::uint8_t* const begin = input.data();
    const std::uint8_t* const end = begin + input.size();
    const std::uint8_t* p = begin;
    std::uint8_t* o = out;
    while (p < end) {
        const std::uint8_t* pair = FindEqualPair(p, end);
        if (pair == end && !last) {
            // The stretch may go on, and its last byte may pair with the next one: write
            // only the 127-byte blocks that are certain whatever follows.
            std::size_t certain = static_cast<std::size_t>(end - p) - 1;
            while (certain > kMaxBlock) {
                o = WriteLiterals(o, p, kMaxBlock);
                p += kMaxBlock;
                certain -= kMaxBlock;
            }
            break;
        }
        const std::size_t literals = static_cast<std::size_t>(pair - p);
        if (literals > 0 && literals <= kShortCopy && end - p >= static_cast<std::ptrdiff_t>(kShortCopy)) {
            // Short stretches dominate binary data: one fixed-size copy instead of a call
            // (the output has room for it; the bytes past the stretch are overwritten next).
            *o = static_cast<std::uint8_t>(literals);
            std::memcpy(o + 1, p, kShortCopy);
            o += 1 + literals;
        } else {
            o = WriteLiterals(o, p, literals);  // nothing when the pair comes first
        }
        p = pair;
        if (pair == end)
            break;
        // Most runs are two or three bytes long: look at the third before scanning.
        const std::uint8_t b = *pair;
        const std::uint8_t* runEnd = pair + 2;
        if (runEnd < end && *runEnd == b)
            runEnd = FindRunEnd(runEnd + 1, end, b);
        if (runEnd == end && !last) {
            // The run may go on: write the 127-byte blocks that leave at least two bytes,
            // so that what is kept still begins with a pair and stays one run.
            std::size_t length = static_cast<std::size_t>(end - pair);
            while (length > kMaxBlock + 1) {
                o[0] = 0xFF;
                o[1] = b;
                o += 2;
                p += kMaxBlock;
                length -= kMaxBlock;
            }
            break;
        }
        o = WriteRun(o, b, static_cast<std::size_t>(runEnd - pair));
        p = runEnd;
    }
    return {static_cast<std::size_t>(p - begin), static_cast<std::size_t>(o - out)};
}

RleBytes RleReadHeader(std::span<const std::uint8_t> input, std::size_t& headerSize)
{
    if (input.size() < sizeof kSignature || std::memcmp(input.data(), kSignature, sizeof kSignature) != 0)
        throw CoreError(ZQ_TRANSLATE_NOOP("CoreError", "Выбранный файл имеет неверный формат."));
    std::size_t pos = sizeof kSignature;
    RleBytes name;
    while (pos < input.size()) {
        if (name.size() == kNameBuffer)
            throw CoreError("Range check error");
        const std::uint8_t b = input[pos++];
        if (b == 0)
            break;
        name.push_back(b);
    }
    headerSize = pos;
    return name;
}

RleStep RleDecodeStep(std::span<const std::uint8_t> input, bool last, std::uint8_t* const out,
                      std::size_t capacity, std::uint8_t& data)
{
    const std::uint8_t* const in = input.data();
    const std::size_t size = input.size();
    std::size_t pos = 0;
    std::uint8_t* o = out;
    std::uint8_t* const outEnd = out + capacity;
    while (pos < size) {
        const std::uint8_t control = in[pos];
        const std::size_t length = control & 0x7F;
        if (static_cast<std::size_t>(outEnd - o) < length)
            break;
        if (control & 0x80) {
            if (pos + 1 < size) {
                data = in[pos + 1];
            } else if (!last) {
                break;
            }  // else the run byte is missing: the last byte read is repeated
            // Empty blocks copy nothing: an empty output has no buffer, and memset and memcpy
            // must not be handed a null pointer even for no bytes.
            if (length > 0)
                std::memset(o, data, length);
            pos += 2;
        } else if (size - pos - 1 >= length) {
            if (length > 0) {
                std::memcpy(o, in + pos + 1, length);
                data = in[pos + length];
            }
            pos += 1 + length;
        } else {
            if (!last)
                break;
            // A literal block cut short is completed with copies of the last byte read.
            const std::size_t present = size - pos - 1;
            std::memcpy(o, in + pos + 1, present);
            if (present > 0)
                data = in[size - 1];
            std::memset(o + present, data, length - present);
            pos = size;
        }
        o += length;
    }
    return {std::min(pos, size), static_cast<std::size_t>(o - out)};
}

void RLEEncode(const RleBytes& Name, RleBytes& Stream)
{
    const RleBytes header = Name.empty() ? RleBytes{} : RleHeaderBytes(Name);
    RleBytes packed = NewByteBuffer(header.size() + RleEncodeBound(Stream.size()));
    if (!header.empty())
        std::memcpy(packed.data(), header.data(), header.size());
    const RleStep step = RleEncodeStep(Stream, true, packed.data() + header.size());
    const std::size_t packedSize = header.size() + step.written;
    if (packedSize > kMaxSize)
        ThrowTooLarge(packedSize);
    packed.resize(packedSize);
    Stream = std::move(packed);
}

void RLEDecode(RleBytes& Stream, RleBytes& Name)
{
    RleBytes storedName;
    std::size_t pos = 0;
    try {
        if (!Name.empty())
            storedName = RleReadHeader(Stream, pos);
        const std::uint64_t size = DecodedSize(Stream.data(), pos, Stream.size());
        if (size > kMaxSize)
            ThrowTooLarge(size);
        RleBytes output = NewByteBuffer(static_cast<std::size_t>(size));
        std::uint8_t data = 0;  // after a header: the name's 0 byte
        RleDecodeStep(std::span(Stream).subspan(pos), true, output.data(), output.size(), data);
        Stream = std::move(output);
    } catch (const CoreError&) {
        Stream.clear();
        throw;
    }
    if (!Name.empty())
        Name = std::move(storedName);
}
