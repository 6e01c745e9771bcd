#include "rle/core/rle_coder.h"

#include "common/core/core_error.h"
#include "rle/core/byte_buffer.h"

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
    throw CoreError("Результат занял бы " + std::to_string(size) +
                    " байтов, а размер данных не может превышать 2147483647 байтов (2 ГБ).");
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

// What a pass over the blocks learns before anything is written: the exact output size,
// and where the complete blocks end (a block cut short by the end of data can only be
// the last one).
struct BlockScan {
    std::uint64_t outputSize = 0;
    std::size_t completeEnd = 0;
};

BlockScan ScanBlocks(const std::uint8_t* in, std::size_t pos, std::size_t size)
{
    BlockScan scan;
    while (pos < size) {
        const std::uint8_t control = in[pos];
        const std::size_t length = control & 0x7F;
        const std::size_t follow = (control & 0x80) ? 1 : length;
        if (size - pos - 1 < follow)
            break;
        scan.outputSize += length;
        pos += 1 + follow;
    }
    scan.completeEnd = pos;
    if (pos < size)
        scan.outputSize += in[pos] & 0x7F;
    return scan;
}

}  // namespace

void RLEEncode(const RleBytes& Name, RleBytes& Stream)
{
    if (Name.size() >= kNameBuffer || std::find(Name.begin(), Name.end(), 0) != Name.end())
        throw CoreError("Имя файла нельзя записать в заголовок упакованного файла: "
                        "оно длиннее 255 байтов или содержит нулевой байт.");

    const std::size_t size = Stream.size();
    const std::size_t header = Name.empty() ? 0 : sizeof kSignature + Name.size() + 1;
    // Worst case: every literal stretch lies between two runs of two (3 input bytes give 4),
    // plus one control byte per 127 literal bytes, plus a lone byte at either end.
    // kShortCopy more, so that short literal stretches can be copied in one fixed-size move.
    const std::size_t bound = header + size + size / 3 + size / kMaxBlock + 4 + kShortCopy;
    RleBytes packed = NewByteBuffer(bound);

    std::uint8_t* out = packed.data();
    if (!Name.empty()) {
        std::memcpy(out, kSignature, sizeof kSignature);
        out += sizeof kSignature;
        std::memcpy(out, Name.data(), Name.size());
        out += Name.size();
        *out++ = 0;
    }

    const std::uint8_t* p = Stream.data();
    const std::uint8_t* const end = p + size;
    while (p < end) {
        const std::uint8_t* pair = FindEqualPair(p, end);
        const std::size_t literals = static_cast<std::size_t>(pair - p);
        if (literals > 0 && literals <= kShortCopy && end - p >= static_cast<std::ptrdiff_t>(kShortCopy)) {
            // Short stretches dominate binary data: one fixed-size copy instead of a call
            // (the output has room for it; the bytes past the stretch are overwritten next).
            *out = static_cast<std::uint8_t>(literals);
            std::memcpy(out + 1, p, kShortCopy);
            out += 1 + literals;
        } else {
            out = WriteLiterals(out, p, literals);  // nothing when the pair comes first
        }
        if (pair == end)
            break;
        // Most runs are two or three bytes long: look at the third before scanning.
        const std::uint8_t b = *pair;
        const std::uint8_t* runEnd = pair + 2;
        if (runEnd < end && *runEnd == b)
            runEnd = FindRunEnd(runEnd + 1, end, b);
        out = WriteRun(out, b, static_cast<std::size_t>(runEnd - pair));
        p = runEnd;
    }

    const std::size_t packedSize = static_cast<std::size_t>(out - packed.data());
    if (packedSize > kMaxSize)
        ThrowTooLarge(packedSize);
    packed.resize(packedSize);
    Stream = std::move(packed);
}

void RLEDecode(RleBytes& Stream, RleBytes& Name)
{
    const std::uint8_t* const in = Stream.data();
    const std::size_t size = Stream.size();
    std::size_t pos = 0;
    // The last data byte read: name bytes and block bytes alike. A byte that the data
    // lacks repeats it.
    std::uint8_t data = 0;
    RleBytes storedName;

    if (!Name.empty()) {
        if (size < sizeof kSignature || std::memcmp(in, kSignature, sizeof kSignature) != 0) {
            Stream.clear();
            throw CoreError("Выбранный файл имеет неверный формат.");
        }
        pos = sizeof kSignature;
        while (pos < size) {
            if (storedName.size() == kNameBuffer) {
                Stream.clear();
                throw CoreError("Range check error");
            }
            data = in[pos++];
            if (data == 0)
                break;
            storedName.push_back(data);
        }
    }

    const BlockScan scan = ScanBlocks(in, pos, size);
    if (scan.outputSize > kMaxSize) {
        Stream.clear();
        ThrowTooLarge(scan.outputSize);
    }
    RleBytes output = NewByteBuffer(static_cast<std::size_t>(scan.outputSize));
    std::uint8_t* out = output.data();

    while (pos < scan.completeEnd) {
        const std::uint8_t control = in[pos++];
        const std::size_t length = control & 0x7F;
        if (control & 0x80) {
            data = in[pos++];
            std::memset(out, data, length);
            out += length;
        } else if (length > 0) {
            std::memcpy(out, in + pos, length);
            pos += length;
            out += length;
            data = in[pos - 1];
        }
    }
    if (pos < size) {
        // The last block, cut short: what is there, then copies of the last byte read.
        const std::uint8_t control = in[pos++];
        std::size_t length = control & 0x7F;
        if (!(control & 0x80)) {
            const std::size_t present = size - pos;
            std::memcpy(out, in + pos, present);
            out += present;
            length -= present;
            if (present > 0)
                data = in[size - 1];
        }
        std::memset(out, data, length);
    }

    Stream = std::move(output);
    if (!Name.empty())
        Name = std::move(storedName);
}
