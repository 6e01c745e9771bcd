#pragma once
// Deterministic test data for the benchmarks: the same bytes on every machine and run.
//
//   TextLikeData   English-like words, punctuation and line breaks (double letters give
//                  the short runs that real text has)
//   BinaryLikeData what executables and libraries hold: code-like bytes, tables of small
//                  little-endian integers, zero padding, strings
//   RunHeavyData   a paletted picture's rows: runs of a few colours, some noisy stretches

#include <array>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

namespace bench_data {

// xorshift64*: fast, and fixed here so that the data never depends on the library.
class Random {
public:
    explicit Random(std::uint64_t seed) : state_(seed ? seed : 1) {}
    std::uint64_t Next()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1DULL;
    }
    // 0 <= result < bound
    std::uint32_t Below(std::uint32_t bound) { return static_cast<std::uint32_t>((Next() >> 32) % bound); }

private:
    std::uint64_t state_;
};

inline std::vector<std::uint8_t> TextLikeData(std::size_t size, std::uint64_t seed = 1)
{
    static constexpr std::array<std::string_view, 96> kWords = {
        "the", "of", "and", "to", "a", "in", "is", "it", "that", "was", "for", "on", "are", "with",
        "as", "be", "at", "this", "have", "from", "or", "one", "had", "by", "word", "but", "not",
        "what", "all", "were", "we", "when", "your", "can", "said", "there", "use", "an", "each",
        "which", "she", "do", "how", "their", "if", "will", "up", "other", "about", "out", "many",
        "then", "them", "these", "so", "some", "her", "would", "make", "like", "him", "into",
        "time", "has", "look", "two", "more", "write", "go", "see", "number", "no", "way",
        "could", "people", "my", "than", "first", "water", "been", "call", "who", "oil", "its",
        "now", "find", "long", "down", "day", "did", "get", "come", "made", "may", "part", "little"};
    Random random(seed);
    std::vector<std::uint8_t> out;
    out.reserve(size + 16);
    std::size_t lineStart = 0;
    bool sentenceStart = true;
    while (out.size() < size) {
        // Roughly Zipf: the front of the list comes up far more often.
        const std::uint32_t r = random.Below(kWords.size() * kWords.size());
        std::string_view word = kWords[static_cast<std::size_t>(r) / kWords.size() *
                                       (static_cast<std::size_t>(r) % kWords.size()) / kWords.size()];
        const std::size_t at = out.size();
        out.insert(out.end(), word.begin(), word.end());
        if (sentenceStart)
            out[at] = static_cast<std::uint8_t>(out[at] - 'a' + 'A');
        sentenceStart = false;
        const std::uint32_t p = random.Below(100);
        if (p < 6) {
            out.push_back('.');
            sentenceStart = true;
        } else if (p < 11) {
            out.push_back(',');
        }
        if (out.size() - lineStart > 68) {
            out.push_back('\n');
            if (random.Below(8) == 0)
                out.push_back('\n');
            lineStart = out.size();
        } else {
            out.push_back(' ');
        }
    }
    out.resize(size);
    return out;
}

inline std::vector<std::uint8_t> BinaryLikeData(std::size_t size, std::uint64_t seed = 2)
{
    static constexpr std::array<std::uint8_t, 16> kOpcodes = {0x48, 0x89, 0x8B, 0xE8, 0x0F, 0x85, 0x84, 0x83,
                                                             0xC3, 0x31, 0xFF, 0x41, 0x4C, 0x74, 0x75, 0xC7};
    Random random(seed);
    std::vector<std::uint8_t> out;
    out.reserve(size + 8192);
    while (out.size() < size) {
        const std::uint32_t kind = random.Below(100);
        const std::size_t length = 64 + random.Below(4096);
        if (kind < 55) {  // code: frequent opcodes among arbitrary operands
            for (std::size_t i = 0; i < length; ++i)
                out.push_back(random.Below(3) == 0 ? kOpcodes[random.Below(16)]
                                                   : static_cast<std::uint8_t>(random.Next() >> 56));
        } else if (kind < 75) {  // a table of small 32-bit numbers: zero high bytes
            for (std::size_t i = 0; i < length / 4; ++i) {
                const std::uint32_t v = random.Below(random.Below(2) ? 256 : 65536);
                for (int b = 0; b < 4; ++b)
                    out.push_back(static_cast<std::uint8_t>(v >> (8 * b)));
            }
        } else if (kind < 85) {  // alignment padding
            out.insert(out.end(), length / 2, random.Below(4) == 0 ? 0xCC : 0x00);
        } else {  // symbol names and messages, each ended by a 0 byte
            for (std::size_t i = 0; i < length; ++i)
                out.push_back(random.Below(12) == 0 ? 0 : static_cast<std::uint8_t>('a' + random.Below(26)));
        }
    }
    out.resize(size);
    return out;
}

inline std::vector<std::uint8_t> RunHeavyData(std::size_t size, std::uint64_t seed = 3)
{
    Random random(seed);
    std::array<std::uint8_t, 8> palette;
    for (std::uint8_t& colour : palette)
        colour = static_cast<std::uint8_t>(random.Next() >> 56);
    std::vector<std::uint8_t> out;
    out.reserve(size + 2048);
    while (out.size() < size) {
        if (random.Below(10) == 0) {  // a noisy stretch: dithering, edges
            for (std::size_t i = 0, n = 1 + random.Below(40); i < n; ++i)
                out.push_back(static_cast<std::uint8_t>(random.Next() >> 56));
        } else {
            const std::size_t length = random.Below(4) == 0 ? 1 + random.Below(1000) : 1 + random.Below(60);
            out.insert(out.end(), length, palette[random.Below(palette.size())]);
        }
    }
    out.resize(size);
    return out;
}

}  // namespace bench_data
