// RLEDecode on any bytes, with and without the packed-file header, against a plain
// byte-at-a-time model of the block format; RLEEncode on any bytes against a plain model of
// the encoder; and round trips both ways.
//
// Input: one mode byte (bit 0: the data starts with a header), then the data.
#include "fuzz/fuzz_support.h"
#include "rle/core/rle_coder.h"

#include <cstring>
#include <optional>

namespace rle_decode_fuzz {

const char kWrongFormat[] = "Выбранный файл имеет неверный формат.";
const char kRangeError[] = "Range check error";

struct ModelResult {
    std::string error;  // "" when decoding succeeds
    RleBytes output;
    RleBytes name;
};

// The decoder as a stream of single reads: a read past the end yields nothing and leaves the
// one data-byte variable as it was, so cut blocks repeat the last byte read.
ModelResult ModelDecode(const RleBytes& in, bool withHeader)
{
    ModelResult r;
    std::size_t pos = 0;
    std::uint8_t data = 0;
    auto read = [&](std::uint8_t& b) {
        if (pos < in.size())
            b = in[pos++];
    };
    if (withHeader) {
        if (in.size() < 6 || std::memcmp(in.data(), "RLE1.0", 6) != 0) {
            r.error = kWrongFormat;
            return r;
        }
        pos = 6;
        std::size_t stored = 0;  // bytes in the 256-byte name buffer
        while (pos < in.size()) {
            if (stored == 256) {
                r.error = kRangeError;
                return r;
            }
            read(data);
            ++stored;
            if (data == 0)
                break;
            r.name.push_back(data);
        }
    }
    while (pos < in.size()) {
        std::uint8_t control = 0;
        read(control);
        const int n = control & 0x7F;
        if (control & 0x80) {
            read(data);
            r.output.insert(r.output.end(), n, data);
        } else {
            for (int i = 0; i < n; ++i) {
                read(data);
                r.output.push_back(data);
            }
        }
    }
    return r;
}

// The encoder's output by its rules: every maximal stretch of two or more equal bytes is a
// run; runs and literal stretches go out in blocks of 127 while more than 127 remain.
RleBytes ModelEncode(const RleBytes& in, const RleBytes& name)
{
    RleBytes out;
    if (!name.empty()) {
        for (const char c : std::string("RLE1.0"))
            out.push_back(static_cast<std::uint8_t>(c));
        out.insert(out.end(), name.begin(), name.end());
        out.push_back(0);
    }
    std::size_t i = 0;
    std::size_t literalStart = 0;
    auto flushLiterals = [&](std::size_t end) {
        std::size_t count = end - literalStart;
        std::size_t at = literalStart;
        while (count > 0) {
            const std::size_t block = count > 127 ? 127 : count;
            out.push_back(static_cast<std::uint8_t>(block));
            out.insert(out.end(), in.begin() + static_cast<std::ptrdiff_t>(at),
                       in.begin() + static_cast<std::ptrdiff_t>(at + block));
            at += block;
            count -= block;
        }
    };
    while (i < in.size()) {
        if (i + 1 < in.size() && in[i] == in[i + 1]) {
            flushLiterals(i);
            std::size_t end = i + 2;
            while (end < in.size() && in[end] == in[i])
                ++end;
            std::size_t length = end - i;
            while (length > 127) {
                out.push_back(0xFF);
                out.push_back(in[i]);
                length -= 127;
            }
            out.push_back(static_cast<std::uint8_t>(0x80 | length));
            out.push_back(in[i]);
            i = end;
            literalStart = end;
        } else {
            ++i;
        }
    }
    flushLiterals(in.size());
    return out;
}

bool NameFitsHeader(const RleBytes& name)
{
    return !name.empty() && name.size() <= 255 && std::find(name.begin(), name.end(), 0) == name.end();
}

// Encodes and decodes back; the bytes and the name must survive, and the packed form must be
// what the model of the encoder writes.
void CheckRoundTrip(const RleBytes& input, const RleBytes& name)
{
    RleBytes packed = input;
    RLEEncode(name, packed);
    FUZZ_CHECK(packed == ModelEncode(input, name));
    // A run of two costs two bytes, a lone byte between runs one more: at most 4/3 plus the
    // block headers.
    FUZZ_CHECK(packed.size() <= (name.empty() ? 0 : 7 + name.size()) + input.size() + input.size() / 3 +
                                    input.size() / 127 + 4);
    RleBytes nameBack = name.empty() ? RleBytes{} : RleBytes{'?'};
    RLEDecode(packed, nameBack);
    FUZZ_CHECK(packed == input);
    FUZZ_CHECK(nameBack == name);
}

int TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzCursor cursor(data, size);
    const bool withHeader = cursor.Byte() & 1;
    const auto rest = cursor.Rest();
    const RleBytes input(rest.begin(), rest.end());

    // Decoding any bytes: the model's result or its error, and nothing else.
    const ModelResult expected = ModelDecode(input, withHeader);
    RleBytes stream = input;
    const RleBytes placeholder{'x'};
    RleBytes name = withHeader ? placeholder : RleBytes{};
    const std::string error = CoreErrorOf([&] { RLEDecode(stream, name); });
    FUZZ_CHECK(error == expected.error);
    if (!error.empty()) {
        FUZZ_CHECK(stream.empty());
        FUZZ_CHECK(name == (withHeader ? placeholder : RleBytes{}));
    } else {
        FUZZ_CHECK(stream == expected.output);
        FUZZ_CHECK(name == expected.name);
        // What was accepted packs again and comes back unchanged (the name too, when a header
        // can hold it).
        CheckRoundTrip(stream, NameFitsHeader(name) ? name : RleBytes{});
    }

    // Encoding any bytes, with and without a header.
    CheckRoundTrip(input, {});
    CheckRoundTrip(input, {'x', '.', 't', 'x', 't'});
    return 0;
}

}  // namespace rle_decode_fuzz

#ifndef ZQ_FUZZ_REGRESSION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return rle_decode_fuzz::TestOneInput(data, size);
}
#endif
