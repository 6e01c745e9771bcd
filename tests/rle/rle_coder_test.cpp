// The RLE coder against worked examples, damaged data, and a plain byte-at-a-time model.
#include "common/core/core_error.h"
#include "rle/core/rle_coder.h"
#include "rle/core/rle_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <random>
#include <sstream>
#include <string>

namespace {

// Each whitespace-separated token becomes one byte through base-16 stoul, so "82 41" gives two
// bytes and an empty text gives none. The cast keeps the low eight bits, so a token above FF would
// be cut down silently, and a token that is no hex number makes stoul throw.
RleBytes Hex(const std::string& text)
{
    RleBytes bytes;
    std::istringstream in(text);
    std::string word;
    while (in >> word)
        bytes.push_back(static_cast<std::uint8_t>(std::stoul(word, nullptr, 16)));
    return bytes;
}

// Copies the characters without a terminator. Where a test needs the 0 byte that ends a stored
// name, it has to add it with Hex("00").
RleBytes Chars(const std::string& text) { return RleBytes(text.begin(), text.end()); }

// The parentheses select the count-and-value constructor; braces would try to build a two-element
// list instead.
RleBytes Repeat(std::uint8_t b, std::size_t count) { return RleBytes(count, b); }

RleBytes Concat(std::initializer_list<RleBytes> parts)
{
    RleBytes all;
    for (const RleBytes& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Splits each byte into its high and low four bits, so 0x8A becomes digits[8] and digits[10],
// "8A". Comparing this text rather than the byte vectors makes a failed expectation print the data
// in the notation Hex accepts.
std::string ToHex(const RleBytes& bytes)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (std::uint8_t b : bytes) {
        if (!text.empty())
            text += ' ';
        text += digits[b >> 4];
        text += digits[b & 15];
    }
    return text;
}

// RLEEncode replaces its second argument with the packed bytes, so the work is done on a copy and
// the caller's input stays available for comparison. An empty name asks for blocks without a
// header.
RleBytes Encoded(const RleBytes& input, const RleBytes& name = {})
{
    RleBytes stream = input;
    RLEEncode(name, stream);
    return stream;
}

// ---------------------------------------------------------------------------------------
// The model: the coder as a memory stream with a position, one byte at a time, the
// encoder seeking back to re-read pending bytes. Slow and plain on purpose.

struct ModelStream {
    RleBytes data;
    // Offset of the next byte to read. ModelEncode sets it directly to step back to bytes it has
    // already passed.
    std::int64_t pos = 0;

    bool Read(std::uint8_t& b)
    {
        if (pos >= static_cast<std::int64_t>(data.size()))
            return false;  // a read past the end leaves the variable as it was
        b = data[static_cast<std::size_t>(pos++)];
        return true;
    }
    bool HasMore() const { return pos < static_cast<std::int64_t>(data.size()); }
    // Appends at the end and leaves pos alone, so one object serves either as input or as output,
    // not as both.
    void Write(std::uint8_t b) { data.push_back(b); }
};

// Bytes are counted as pending until it is known whether they are literals or a run. For "ABBA"
// the third byte reveals a run: the A before it goes out as 01 41, the run as 82 42, and the A
// that ended the run becomes the new pending byte, written as 01 41 after the loop.
void ModelEncode(const RleBytes& name, RleBytes& stream)
{
    // The input is a copy, which lets the output replace stream at the very end while the source
    // was still being re-read.
    ModelStream in{stream, 0};
    ModelStream out;
    if (!name.empty()) {
        for (char c : std::string("RLE1.0"))
            out.Write(static_cast<std::uint8_t>(c));
        for (std::uint8_t b : name)
            out.Write(b);
        out.Write(0);
    }
    // Count of bytes that have been read but not yet written; pendingStart is the offset of the
    // first of them. The two lambdas must leave both consistent, since the main loop goes on
    // counting from there.
    std::int32_t pending = 0;
    std::int64_t pendingStart = 0;
    std::uint8_t current = 0, previous = 0;

    // Writes the first pending bytes from pendingStart as literal blocks. On return pending is 0
    // and pendingStart lies just behind them, which is where the run starts when the main loop
    // calls this ahead of writeRun.
    auto writeLiterals = [&] {
        in.pos = pendingStart;
        while (pending > 0) {
            // A literal's control byte must stay below 0x80, so a block holds 127 bytes at most.
            // With 128 pending this gives a block of 127 and then one of 1; with 127 it gives a
            // single block.
            const std::int32_t block = pending >= 128 ? 127 : pending;
            out.Write(static_cast<std::uint8_t>(block));
            for (std::int32_t i = 0; i < block; ++i) {
                std::uint8_t b = 0;
                in.Read(b);
                out.Write(b);
                --pending;
            }
        }
        pendingStart = in.pos;
    };
    // Expects pending to be 2, pendingStart to be at the first of two equal bytes, and previous to
    // hold their value. It reads on to the end of the run, writes it, and hands over the byte that
    // ended it.
    auto writeRun = [&] {
        // Skips the two bytes already counted. This is needed after writeLiterals, which leaves
        // the position at the start of the run rather than behind its second byte.
        in.pos = pendingStart + 2;
        bool endedByDifferentByte = false;
        while (in.HasMore()) {
            in.Read(current);
            if (current != previous) {
                endedByDifferentByte = true;
                break;
            }
            ++pending;
        }
        while (pending > 0) {
            // Splits long runs into blocks of 127. For 128 bytes this writes FF and the value,
            // leaves 1, and the other branch writes 81 and the value. Exactly 127 goes straight to
            // the other branch, where 0x80 + 127 is FF as well.
            if (pending >= 128) {
                out.Write(0xFF);
                out.Write(previous);
                pending -= 127;
            } else {
                out.Write(static_cast<std::uint8_t>(0x80 + pending));
                out.Write(previous);
                pending = 0;
            }
        }
        if (endedByDifferentByte) {
            // The differing byte has already been read, so it is counted as pending here and its
            // offset is one behind the position. Without this it would be lost from the output.
            pending = 1;
            pendingStart = in.pos - 1;
        } else {
            current = previous;
        }
    };

    while (in.HasMore()) {
        in.Read(current);
        ++pending;
        // The count check matters because previous starts at 0: a first byte of 0 would otherwise
        // look like a repeat. It also ensures that both equal bytes are still pending when
        // writeRun takes them.
        if (pending >= 2 && current == previous) {
            if (pending > 2) {
                // The last two pending bytes open the run and the ones before them are literals.
                // The count is lowered for writeLiterals, which uses it up, and then set back to
                // the 2 that writeRun expects.
                pending -= 2;
                writeLiterals();
                pending = 2;
            }
            writeRun();
        }
        // After writeRun, current holds the byte that ended the run. Making it previous lets that
        // byte start a run of its own, as the B does in "AAABBC".
        previous = current;
    }
    if (pending > 0)
        writeLiterals();
    stream = out.data;
}

// Returns the error message, or nothing on success; stream and name as the coder leaves them.
std::optional<std::string> ModelDecode(RleBytes& stream, RleBytes& name)
{
    ModelStream in{stream, 0};
    ModelStream out;
    std::uint8_t data = 0;  // the value the coder settles for when nothing was read yet
    // On entry a non-empty name is just a request to expect a header; its content is not looked
    // at. On success it is replaced by the stored name, and on an error it is left as passed.
    if (!name.empty()) {
        std::uint8_t signature[6];
        int got = 0;
        while (got < 6 && in.Read(signature[got]))
            ++got;
        // The count is tested first because bytes of signature beyond got were not filled in.
        if (got < 6 || std::string(signature, signature + 6) != "RLE1.0") {
            stream.clear();
            return "Выбранный файл имеет неверный формат.";
        }
        std::uint8_t buffer[256];
        int count = 0;
        while (in.HasMore()) {
            // Checked before the read, so 256 bytes are accepted when the data ends there, but a
            // 257th byte is an error even if it is the closing 0.
            if (count >= 256) {
                stream.clear();
                return "Range check error";
            }
            in.Read(data);
            buffer[count++] = data;
            if (data == 0)
                break;
        }
        // The closing 0 is not part of the name, and its absence is accepted: the name then runs
        // to the end of the data. With nothing after the signature the name becomes empty.
        const int nameLength = count > 0 && buffer[count - 1] == 0 ? count - 1 : count;
        name.assign(buffer, buffer + nameLength);
    }
    while (in.HasMore()) {
        std::uint8_t control;
        in.Read(control);
        // The low seven bits are the length and the top bit tells a run from a literal. A length
        // of 0 is valid in both: 00 does nothing, while 80 still takes its byte and writes none.
        const int n = control & 0x7F;
        if (control & 0x80) {
            // Read outside the loop so that an empty run also consumes its byte and changes data.
            // In "80 41 83" this is why the cut run at the end gives three 41 bytes.
            in.Read(data);
            for (int i = 0; i < n; ++i)
                out.Write(data);
        } else {
            for (int i = 0; i < n; ++i) {
                // At the end of the input the read fails and data keeps its value, which is then
                // written again. So "03 41 42" decodes to 41 42 42. After a header, data may still
                // be the 0 that closed the name.
                in.Read(data);
                out.Write(data);
            }
        }
    }
    stream = out.data;
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------

struct CodingCase {
    const char* what;
    RleBytes input;
    // Empty means that the packed bytes have no header and that the decoder is not asked for one.
    RleBytes name;
    RleBytes packed;
};

TEST(RleCoder, WorkedExamplesAndBlockBoundariesBothWays)
{
    // The values 0 to 127 in order contain no equal neighbours and are one byte too many for a
    // literal block. The expected result is therefore 7F with the first 127 values, then 01 7F for
    // the last.
    RleBytes distinct128;
    for (int i = 0; i < 128; ++i)
        distinct128.push_back(static_cast<std::uint8_t>(i));
    const RleBytes first127(distinct128.begin(), distinct128.begin() + 127);

    // The longest example shows the block arithmetic: 1000 is 7 times 127 plus 111, so there are
    // seven FF blocks and then EF, which is 0x80 + 111.
    const CodingCase cases[] = {
        {"empty", {}, {}, {}},
        {"A", Chars("A"), {}, Hex("01 41")},
        {"AA", Chars("AA"), {}, Hex("82 41")},
        {"AAA", Chars("AAA"), {}, Hex("83 41")},
        {"AB", Chars("AB"), {}, Hex("02 41 42")},
        {"AAB", Chars("AAB"), {}, Hex("82 41 01 42")},
        {"ABB", Chars("ABB"), {}, Hex("01 41 82 42")},
        {"ABBA", Chars("ABBA"), {}, Hex("01 41 82 42 01 41")},
        {"AABBCC", Chars("AABBCC"), {}, Hex("82 41 82 42 82 43")},
        {"ABCAAAD", Chars("ABCAAAD"), {}, Hex("03 41 42 43 83 41 01 44")},
        {"10 A, BCD, 10 A", Chars("AAAAAAAAAABCDAAAAAAAAAA"), {}, Hex("8A 41 03 42 43 44 8A 41")},
        {"ABBABB", Chars("ABBABB"), {}, Hex("01 41 82 42 01 41 82 42")},
        {"00 41", Hex("00 41"), {}, Hex("02 00 41")},
        {"00 00", Hex("00 00"), {}, Hex("82 00")},
        {"run 127", Repeat('b', 127), {}, Hex("FF 62")},
        {"run 128", Repeat('b', 128), {}, Hex("FF 62 81 62")},
        {"run 129", Repeat('b', 129), {}, Hex("FF 62 82 62")},
        {"run 254", Repeat('b', 254), {}, Hex("FF 62 FF 62")},
        {"run 255", Repeat('b', 255), {}, Hex("FF 62 FF 62 81 62")},
        {"128 distinct", distinct128, {}, Concat({Hex("7F"), first127, Hex("01 7F")})},
        {"run ended by a byte that starts a run", Chars("AAABBC"), {}, Hex("83 41 82 42 01 43")},
        {"hello as x.txt", Chars("hello"), Chars("x.txt"),
         Concat({Chars("RLE1.0x.txt"), Hex("00 02 68 65 82 6C 01 6F")})},
        {"empty with a name", {}, Chars("x.txt"), Concat({Chars("RLE1.0x.txt"), Hex("00")})},
        {"1000 equal bytes as d.bin", Repeat(0x55, 1000), Chars("d.bin"),
         Concat({Chars("RLE1.0d.bin"), Hex("00 FF 55 FF 55 FF 55 FF 55 FF 55 FF 55 FF 55 EF 55")})},
    };

    for (const CodingCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ToHex(Encoded(c.input, c.name)), ToHex(c.packed));

        RleBytes stream = c.packed;
        // A placeholder makes the decoder look for a header. It differs from the names in the
        // table, so the name check below passes only if the decoder really replaced it.
        RleBytes name = c.name.empty() ? RleBytes{} : Chars("?");
        RLEDecode(stream, name);
        EXPECT_EQ(ToHex(stream), ToHex(c.input));
        EXPECT_EQ(name, c.name);
    }
}

struct DecodeCase {
    const char* what;
    // Decides whether the decoder gets a non-empty name and so expects the signature; the packed
    // bytes alone do not tell it.
    bool header;
    RleBytes packed;
    RleBytes output;
    RleBytes name;
    std::string error;  // empty: must succeed
};

TEST(RleCoder, DecoderTruncatedDataControlBytesAndBadHeaders)
{
    const RleBytes header = Chars("RLE1.0");
    // The longest name that fits together with its closing 0, 256 bytes in all. A name of 256
    // bytes is accepted only when the data stops right after it, and fails once a 0 follows.
    const RleBytes name255 = Repeat('n', 255);
    const RleBytes name256 = Repeat('n', 256);
    const std::string wrongFormat = "Выбранный файл имеет неверный формат.";

    const DecodeCase cases[] = {
        {"literal cut short repeats its last byte", false, Hex("03 41 42"), Hex("41 42 42"), {}, ""},
        {"run without its byte repeats the last byte read", false, Hex("01 41 85"), Repeat(0x41, 6), {}, ""},
        {"literal cut right after its control byte", false, Hex("82 43 03"), Repeat(0x43, 5), {}, ""},
        {"run byte missing after an empty literal", false, Hex("01 41 00 82"), Repeat(0x41, 3), {}, ""},
        {"empty run's byte is what a cut run repeats", false, Hex("80 41 83"), Repeat(0x41, 3), {}, ""},
        {"nothing read before a cut run: zeros", false, Hex("85"), Repeat(0, 5), {}, ""},
        {"nothing read before a cut literal: zeros", false, Hex("03"), Repeat(0, 3), {}, ""},
        {"empty literal block", false, Hex("00 01 41"), Hex("41"), {}, ""},
        {"empty run block consumes its byte", false, Hex("80 41 01 42"), Hex("42"), {}, ""},
        {"lone empty run block", false, Hex("80"), {}, {}, ""},
        {"empty input", false, {}, {}, {}, ""},
        {"after a header a cut run repeats the name's 0 byte", true,
         Concat({header, Chars("x"), Hex("00 83")}), Repeat(0, 3), Chars("x"), ""},
        {"after a header a cut literal keeps what is there", true,
         Concat({header, Chars("x"), Hex("00 03 41")}), Repeat(0x41, 3), Chars("x"), ""},
        {"header without blocks", true, Concat({header, Chars("a.txt"), Hex("00")}), {}, Chars("a.txt"), ""},
        {"name without its 0 byte", true, Concat({header, Chars("a.txt")}), {}, Chars("a.txt"), ""},
        {"signature alone", true, header, {}, {}, ""},
        {"255-byte name", true, Concat({header, name255, Hex("00 82 41")}), Chars("AA"), name255, ""},
        {"256 name bytes and nothing after", true, Concat({header, name256}), {}, name256, ""},
        {"256 name bytes then the 0 byte", true, Concat({header, name256, Hex("00")}), {}, {}, "Range check error"},
        {"300 name bytes", true, Concat({header, Repeat('n', 300), Hex("00 01 41")}), {}, {}, "Range check error"},
        {"signature in lower case", true, Concat({Chars("rle1.0x"), Hex("00 01 41")}), {}, {}, wrongFormat},
        {"five bytes", true, Chars("RLE1."), {}, {}, wrongFormat},
        {"no bytes", true, {}, {}, {}, wrongFormat},
        {"a text file", true, Chars("Hello, world!\r\n"), {}, {}, wrongFormat},
    };

    for (const DecodeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const RleBytes placeholder = Chars("?");
        RleBytes stream = c.packed;
        RleBytes name = c.header ? placeholder : RleBytes{};
        if (c.error.empty()) {
            RLEDecode(stream, name);
            EXPECT_EQ(ToHex(stream), ToHex(c.output));
            EXPECT_EQ(name, c.name);
        } else {
            try {
                RLEDecode(stream, name);
                // Without this a decoder that returned normally would pass an error case, since
                // the checks sit in the catch block.
                ADD_FAILURE() << "no error";
            } catch (const CoreError& e) {
                EXPECT_EQ(std::string(e.what()), c.error);
                // A failed decode empties the stream but leaves the name as it was passed in.
                EXPECT_TRUE(stream.empty());
                EXPECT_EQ(name, placeholder);
            }
        }

        // The model agrees on every case, error or not.
        RleBytes modelStream = c.packed;
        RleBytes modelName = c.header ? placeholder : RleBytes{};
        const std::optional<std::string> modelError = ModelDecode(modelStream, modelName);
        EXPECT_EQ(modelError.value_or(""), c.error);
        if (c.error.empty()) {
            EXPECT_EQ(ToHex(modelStream), ToHex(c.output));
        }
    }
}

// A name of 256 bytes leaves no room for its closing 0 in what the decoder accepts. A 0 inside a
// name would end it early: 61 00 62 would be read back as "a", with 62 taken as the first control
// byte.
TEST(RleCoder, EncoderRefusesNamesThatCouldNotBeReadBack)
{
    const RleBytes input = Chars("data");
    for (const RleBytes& name : {Repeat('n', 256), Hex("61 00 62")}) {
        RleBytes stream = input;
        EXPECT_THROW(RLEEncode(name, stream), CoreError);
        // Unlike a failed decode, a refused encode must leave the caller's data untouched.
        EXPECT_EQ(stream, input);
    }
    // Signature, name, closing 0, and the block 01 41. A name of 255 bytes is the longest that is
    // accepted.
    EXPECT_EQ(Encoded(Chars("A"), Repeat('n', 255)).size(), 6u + 255u + 1u + 2u);
}

TEST(RleCoder, DecoderRefusesOutputOf2GiBBeforeAllocating)
{
    // 16.9 million FF 00 blocks announce 127 bytes each: just over 2^31 - 1 in all.
    const std::size_t blocks = 0x7FFFFFFFu / 127 + 1;
    RleBytes stream;
    // The packed input is about 34 MB, small next to the output it announces: 16,909,321 blocks of
    // 127 bytes make 2,147,483,767, which is 120 above 2^31 - 1.
    stream.reserve(blocks * 2);
    for (std::size_t i = 0; i < blocks; ++i) {
        stream.push_back(0xFF);
        stream.push_back(0x00);
    }
    RleBytes name;
    EXPECT_THROW(RLEDecode(stream, name), CoreError);
    EXPECT_TRUE(stream.empty());
}

// Inputs that reach every path: long runs, all 256 values, runs of two next to lone bytes,
// stretches near 127 and 128, and sizes around the scanner's 16- and 32-byte steps.
RleBytes RandomInput(std::mt19937& rng)
{
    std::uniform_int_distribution<int> byte(0, 255);
    RleBytes input;
    const int shape = static_cast<int>(rng() % 5);
    // A lower limit rather than an exact size, because the shapes that add whole runs or stretches
    // can overshoot it. It may be 0, which gives an empty input.
    const std::size_t target = rng() % (shape == 4 ? 70 : 3000);
    while (input.size() < target) {
        switch (shape) {
        case 0:  // uniform bytes: runs are rare and short
            input.push_back(static_cast<std::uint8_t>(byte(rng)));
            break;
        case 1: {  // runs of any length up to 400
            const std::size_t length = 1 + rng() % 400;
            input.insert(input.end(), length, static_cast<std::uint8_t>(byte(rng)));
            break;
        }
        case 2:  // two symbols: many runs of one, two and three
            input.push_back(static_cast<std::uint8_t>('a' + rng() % 2));
            break;
        case 3: {  // literal stretches of 120..135 between short runs
            // Neighbouring values differ by 7 modulo 256, so the stretch has no runs inside. Its
            // length falls on both sides of the 127-byte block limit.
            for (std::size_t i = 0, n = 120 + rng() % 16; i < n; ++i)
                input.push_back(static_cast<std::uint8_t>(i * 7 + 1));
            input.insert(input.end(), 2 + rng() % 3, static_cast<std::uint8_t>(byte(rng)));
            break;
        }
        default:  // short inputs of few values
            input.push_back(static_cast<std::uint8_t>(rng() % 3));
            break;
        }
    }
    return input;
}

// About a third of the names are empty, which turns the header off. The others have 1 to 255 bytes
// with values from 1 to 255, because the encoder refuses longer names and names containing 0.
RleBytes RandomName(std::mt19937& rng)
{
    RleBytes name(rng() % 3 == 0 ? 0 : 1 + rng() % 255);
    for (std::uint8_t& b : name)
        b = static_cast<std::uint8_t>(1 + rng() % 255);
    return name;
}

TEST(RleCoder, RandomInputsMatchTheModelAndRoundTrip)
{
    // The constant seed makes a failing case number repeatable with the same build. The
    // distribution used by RandomInput may give other values under another standard library.
    std::mt19937 rng(20240611);
    for (int i = 0; i < 3000; ++i) {
        const RleBytes input = RandomInput(rng);
        const RleBytes name = RandomName(rng);
        SCOPED_TRACE("case " + std::to_string(i) + ", " + std::to_string(input.size()) + " bytes");

        RleBytes expected = input;
        ModelEncode(name, expected);
        const RleBytes packed = Encoded(input, name);
        // A fatal check ends the test at the first mismatch, so one defect does not print
        // thousands of hex dumps.
        ASSERT_EQ(ToHex(packed), ToHex(expected));

        RleBytes stream = packed;
        RleBytes storedName = name.empty() ? RleBytes{} : Chars("?");
        RLEDecode(stream, storedName);
        ASSERT_EQ(stream, input);
        ASSERT_EQ(storedName, name);
    }
}

TEST(RleCoder, RandomDamagedDataDecodesLikeTheModel)
{
    // Arbitrary bytes are packed data too: cut blocks, empty blocks, names without an end.
    std::mt19937 rng(7);
    for (int i = 0; i < 3000; ++i) {
        const bool header = i % 2 == 1;
        RleBytes packed;
        // Headers are expected in the odd cases, and about one in eight of these gets no
        // signature, so the format error is exercised too.
        if (header && rng() % 8 != 0)
            packed = Chars("RLE1.0");
        for (std::size_t n = rng() % 400; n > 0; --n)
            packed.push_back(static_cast<std::uint8_t>(rng() % 4 == 0 ? 0 : rng() % 256));
        SCOPED_TRACE("case " + std::to_string(i) + ": " + ToHex(packed));

        RleBytes modelStream = packed, modelName = header ? Chars("?") : RleBytes{};
        const std::optional<std::string> modelError = ModelDecode(modelStream, modelName);

        RleBytes stream = packed, name = header ? Chars("?") : RleBytes{};
        try {
            RLEDecode(stream, name);
            ASSERT_FALSE(modelError.has_value()) << *modelError;
        } catch (const CoreError& e) {
            // If the coder throws where the model succeeded, the fallback text makes this
            // comparison fail and shows the unexpected message.
            ASSERT_EQ(std::string(e.what()), modelError.value_or("(no error)"));
        }
        ASSERT_EQ(ToHex(stream), ToHex(modelStream));
        ASSERT_EQ(name, modelName);
    }
}


// Feeds input to the step functions in pieces of random size, as a file reader would,
// keeping what a step leaves unconsumed in front of the next piece.
RleBytes EncodeInPieces(const RleBytes& input, std::mt19937& rng)
{
    RleBytes packed, pending, out;
    std::size_t next = 0;
    for (;;) {
        // For an empty input the piece is empty and is also the last, so the encoder still gets
        // one final step.
        const std::size_t piece = std::min<std::size_t>(input.size() - next, 1 + rng() % 300);
        pending.insert(pending.end(), input.begin() + next, input.begin() + next + piece);
        next += piece;
        const bool last = next == input.size();
        // Room is computed from all pending bytes, the kept ones included, because a step may
        // write blocks for the whole of them.
        out.resize(RleEncodeBound(pending.size()));
        const RleStep step = RleEncodeStep(pending, last, out.data());
        // Before the end a step may hold back up to 128 bytes whose block split could still depend
        // on what follows. The last step must consume everything.
        EXPECT_TRUE(last ? step.consumed == pending.size() : pending.size() - step.consumed <= 128);
        packed.insert(packed.end(), out.begin(), out.begin() + step.written);
        pending.erase(pending.begin(), pending.begin() + step.consumed);
        if (last)
            return packed;
    }
}

RleBytes DecodeInPieces(const RleBytes& packed, std::mt19937& rng)
{
    RleBytes output, pending;
    // Passed to each step so that the last byte read outlives its removal from pending. A block
    // cut at the end of the data needs it, even when that byte came in an earlier piece.
    std::uint8_t data = 0;
    std::size_t next = 0;
    bool last = false;
    while (!last) {
        const std::size_t piece = std::min<std::size_t>(packed.size() - next, 1 + rng() % 300);
        pending.insert(pending.end(), packed.begin() + next, packed.begin() + next + piece);
        next += piece;
        last = next == packed.size();
        for (;;) {
            // The random capacity is at least 127, the output of the largest single block, and
            // often too small for all that is pending, which makes the decoder stop and resume.
            RleBytes out(127 + rng() % 200);
            const RleStep step = RleDecodeStep(pending, last, out.data(), out.size(), data);
            output.insert(output.end(), out.begin(), out.begin() + step.written);
            pending.erase(pending.begin(), pending.begin() + step.consumed);
            // Both counts have to be 0 to stop. An empty block such as 00 consumes input without
            // writing, and blocks may still follow it.
            if (step.consumed == 0 && step.written == 0)
                break;
        }
        if (!last) {
            // A literal block takes up to 128 bytes with its control byte, so an incomplete one
            // leaves 127 at most.
            EXPECT_LE(pending.size(), 127u);
        }
    }
    EXPECT_TRUE(pending.empty());
    return output;
}

TEST(RleCoder, PiecewiseCodingGivesTheSameBytesAsWholeBuffers)
{
    std::mt19937 rng(99);
    for (int i = 0; i < 1500; ++i) {
        const RleBytes input = RandomInput(rng);
        SCOPED_TRACE("case " + std::to_string(i) + ", " + std::to_string(input.size()) + " bytes");
        const RleBytes packed = Encoded(input);
        ASSERT_EQ(ToHex(EncodeInPieces(input, rng)), ToHex(packed));
        ASSERT_EQ(DecodeInPieces(packed, rng), input);

        // Damaged data too: arbitrary bytes, cut blocks at the end.
        RleBytes damaged(rng() % 300);
        // About a quarter of the bytes are 00 or 80, which makes empty literals and empty runs
        // common.
        for (std::uint8_t& b : damaged)
            b = static_cast<std::uint8_t>(rng() % 4 == 0 ? 0x80 * (rng() % 2) : rng() % 256);
        RleBytes whole = damaged, noName;
        RLEDecode(whole, noName);
        ASSERT_EQ(ToHex(DecodeInPieces(damaged, rng)), ToHex(whole)) << ToHex(damaged);
    }
}

TEST(RleCoder, EveryCutThroughLongRunsAndStretchesGivesTheSameBytes)
{
    // Two pieces, cut at every position: what a step keeps must stay one run or one
    // stretch with the block split of the whole.
    for (const std::size_t length : {127u, 128u, 129u, 130u, 255u, 256u, 257u}) {
        RleBytes stretch;
        for (std::size_t k = 0; k < length; ++k)
            stretch.push_back(static_cast<std::uint8_t>(k % 2));
        // The single "s" separates two runs and the closing "uv" is a literal, so the cuts also
        // fall at each change from run to literal and back.
        const RleBytes input = Concat({stretch, Repeat('r', length), Chars("s"), Repeat('t', length), Chars("uv")});
        const RleBytes packed = Encoded(input);
        for (std::size_t cut = 0; cut <= input.size(); ++cut) {
            SCOPED_TRACE("length " + std::to_string(length) + ", cut at " + std::to_string(cut));
            RleBytes first(input.begin(), input.begin() + cut), out(RleEncodeBound(input.size()));
            const RleStep step = RleEncodeStep(first, false, out.data());
            RleBytes result(out.begin(), out.begin() + step.written);
            RleBytes rest(first.begin() + step.consumed, first.end());
            // The second step gets the bytes the first one held back followed by the second piece.
            // Leaving them out would lose data, and writing them separately could split a block
            // differently.
            rest.insert(rest.end(), input.begin() + cut, input.end());
            const RleStep final = RleEncodeStep(rest, true, out.data());
            result.insert(result.end(), out.begin(), out.begin() + final.written);
            ASSERT_EQ(ToHex(result), ToHex(packed));
        }
    }
}

TEST(RleCoder, HeaderFunctionsMatchTheWholeBufferCoder)
{
    EXPECT_EQ(RleHeaderBytes(Chars("x.txt")), Concat({Chars("RLE1.0x.txt"), Hex("00")}));
    EXPECT_THROW(RleHeaderBytes(Repeat('n', 256)), CoreError);
    std::size_t headerSize = 0;
    EXPECT_EQ(RleReadHeader(Concat({Chars("RLE1.0x.txt"), Hex("00 82 41")}), headerSize), Chars("x.txt"));
    // Six signature bytes, five of the name and the closing 0: the offset of the first control
    // byte, 82.
    EXPECT_EQ(headerSize, 12u);
    EXPECT_THROW(RleReadHeader(Chars("RLE1."), headerSize), CoreError);
    EXPECT_THROW(RleReadHeader(Concat({Chars("RLE1.0"), Repeat('n', 256), Hex("00")}), headerSize), CoreError);
}

}  // namespace
