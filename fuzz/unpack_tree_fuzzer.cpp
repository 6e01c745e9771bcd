// The packed tree and decoding by a tree: UnpackTree on any text against a counting model of
// its stack machine; PackTree of what it accepted; DecodeByTree (text) against
// DecodeByTreePacked on any data bits; re-encoding of what decoded. Then both prefix methods
// round trip the input taken as source bytes.
//
// Input: a mode byte (bit 0: the tree text is the raw bytes, else each byte gives eight
// '0'/'1' characters; bits 1-3 and 4-6: how many bits to drop from the end of the data and of
// the tree), two bytes of tree length, the tree part, and the rest as data bits.
#include "fuzz/fuzz_support.h"
#include "huffman/core/bit_io.h"
#include "huffman/core/bits.h"
#include "huffman/core/prefix_codes.h"
#include "huffman/core/prefix_packed.h"

namespace unpack_tree_fuzz {

// The error UnpackTree must raise for a text, or "" and the number of leaves it must make.
std::string ModelUnpackError(const std::string& text, std::int64_t& leaves)
{
    std::int64_t depth = 0;
    leaves = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '1') {
            for (std::size_t k = i + 1; k < text.size() && k <= i + 8; ++k)
                if (text[k] != '0' && text[k] != '1')
                    return kNotABitMessage;
            ++depth;
            ++leaves;
            i += 9;
        } else {
            if (depth < 2)
                return kBadListIndexMessage;
            --depth;
            ++i;
        }
    }
    if (!text.empty() && depth != 1)
        return kBadPackedTreeMessage;
    return {};
}

// Shape and symbols of a tree, without recursion.
std::int64_t CountLeaves(const TCodeNode* root)
{
    std::int64_t leaves = 0;
    std::vector<const TCodeNode*> stack;
    if (root)
        stack.push_back(root);
    while (!stack.empty()) {
        const TCodeNode* node = stack.back();
        stack.pop_back();
        if (node->IsLeaf()) {
            ++leaves;
            continue;
        }
        // Restored inner nodes always have both children.
        FUZZ_CHECK(node->Left != nullptr && node->Right != nullptr);
        stack.push_back(node->Left);
        stack.push_back(node->Right);
    }
    return leaves;
}

// The text forms hold a character per bit and cost far more per bit under the sanitizers; they
// are checked against the packed forms on inputs up to this many bits.
constexpr std::size_t kTextFormBits = 1 << 15;

// Decodes bits by the packed decoder and, for small inputs, by the text decoder too; both
// must agree byte for byte.
DecodeOutcome DecodeBoth(const PackedBits& packed, const TCodeNode* root, std::vector<std::uint8_t>& out)
{
    std::vector<std::uint8_t> fromPacked{'p', 'r', 'e'};
    DecodeOutcome packedOutcome{};
    const std::string packedError = CoreErrorOf([&] { packedOutcome = DecodeByTreePacked(packed, root, fromPacked); });
    FUZZ_CHECK(fromPacked.size() >= 3 && fromPacked[0] == 'p' && fromPacked[2] == 'e');  // appended, not replaced
    if (packed.bitCount <= static_cast<std::int64_t>(kTextFormBits)) {
        const std::string text = BitString(packed);
        std::vector<std::uint8_t> fromText{'p', 'r', 'e'};
        DecodeOutcome textOutcome{};
        const std::string textError = CoreErrorOf([&] { textOutcome = DecodeByTree(text, root, fromText); });
        FUZZ_CHECK(textError == packedError);
        FUZZ_CHECK(fromText == fromPacked);
        if (textError.empty())
            FUZZ_CHECK(textOutcome == packedOutcome);
    }
    if (!packedError.empty()) {
        FUZZ_CHECK(packedError == kBadPackedTreeMessage && root == nullptr && packed.bitCount > 0);
        out.clear();
        return DecodeOutcome::StoppedInsideCode;
    }
    // One symbol per code of at least one bit, and one more for an unfinished code.
    FUZZ_CHECK(static_cast<std::int64_t>(fromPacked.size()) - 3 <= packed.bitCount + 1);
    out.assign(fromPacked.begin() + 3, fromPacked.end());
    return packedOutcome;
}

// Codes decoded bytes by the tree's paths and decodes them again.
void CheckReencode(const TCodeNode* root, const std::vector<std::uint8_t>& decoded)
{
    PrefixCoderState state;
    AssignCodes(state, root, root->IsLeaf() ? "0" : "");
    std::size_t total = 0;
    for (const std::uint8_t b : decoded)
        total += state.CodeTable[b].size();
    if (total > (std::size_t{1} << 22))
        return;  // a repeated symbol can take a much longer path than the one decoded
    const PackedBits packed = EncodeByCodesPacked(state, decoded);
    if (total <= kTextFormBits)
        FUZZ_CHECK(BitString(packed) == EncodeByCodes(state, decoded, false));
    std::vector<std::uint8_t> again;
    FUZZ_CHECK(DecodeBoth(packed, root, again) == DecodeOutcome::Complete);
    FUZZ_CHECK(again == decoded);
}

// Source bytes through BuildCodes, both coding forms, the packed tree and both decoders.
void CheckMethodRoundTrip(std::span<const std::uint8_t> source, int method)
{
    PrefixCoderState state;
    BuildCodes(state, source, method);
    const PackedBits packed = EncodeByCodesPacked(state, source);
    if (source.size() * 8 <= kTextFormBits) {
        const std::string text = EncodeByCodes(state, source, false);
        FUZZ_CHECK(BitString(packed) == text);
        std::string undotted = EncodeByCodes(state, source, true);
        std::erase(undotted, '.');
        FUZZ_CHECK(undotted == text);
    }

    const std::string tree = PackTree(state.NodeList[0]);
    FUZZ_CHECK(tree.size() == (state.DistinctCount == 0 ? 0 : 10 * static_cast<std::size_t>(state.DistinctCount) - 1));
    PrefixCoderState reader;
    const OwnedTree restored = UnpackTree(reader, tree);
    FUZZ_CHECK(reader.DistinctCount == state.DistinctCount);
    FUZZ_CHECK(PackTree(restored.get()) == tree);
    std::vector<std::uint8_t> decoded;
    FUZZ_CHECK(DecodeBoth(packed, restored.get(), decoded) == DecodeOutcome::Complete);
    FUZZ_CHECK(std::equal(decoded.begin(), decoded.end(), source.begin(), source.end()));
}

int TestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzCursor cursor(data, size);
    const std::uint8_t mode = cursor.Byte();
    const bool rawTree = mode & 1;
    const unsigned dropBits = (mode >> 1) & 7;
    const unsigned treeDropBits = (mode >> 4) & 7;
    const std::size_t treeBytes = cursor.Uint16();
    const auto treePart = cursor.Bytes(treeBytes);
    const auto dataPart = cursor.Rest();
    const std::string treeText = rawTree ? TextOfBytes(treePart) : BitsOfBytes(treePart, treeDropBits);

    std::int64_t leaves = 0;
    const std::string expectedError = ModelUnpackError(treeText, leaves);
    PrefixCoderState state;
    state.DistinctCount = 7;
    OwnedTree tree;
    const std::string error = CoreErrorOf([&] { tree = UnpackTree(state, treeText); });
    FUZZ_CHECK(error == expectedError);
    if (error.empty()) {
        FUZZ_CHECK((tree == nullptr) == treeText.empty());
        FUZZ_CHECK(CountLeaves(tree.get()) == leaves);
        FUZZ_CHECK(state.DistinctCount == 7 + leaves);

        // Packed again, the tree is a fixed point: other characters for joins and a short last
        // leaf become their canonical form, which restores to the same tree.
        const std::string repacked = PackTree(tree.get());
        FUZZ_CHECK(repacked.size() == (leaves == 0 ? 0 : static_cast<std::size_t>(10 * leaves - 1)));
        PrefixCoderState again;
        const OwnedTree restored = UnpackTree(again, repacked);
        FUZZ_CHECK(PackTree(restored.get()) == repacked);
        if (treeText.find_first_not_of("01") == std::string::npos && treeText.size() == repacked.size())
            FUZZ_CHECK(repacked == treeText);

        PackedBits bits = PackBitString(BitsOfBytes(dataPart, dropBits));
        std::vector<std::uint8_t> decoded;
        const DecodeOutcome outcome = DecodeBoth(bits, tree.get(), decoded);
        if (tree && outcome == DecodeOutcome::Complete)
            CheckReencode(tree.get(), decoded);

        // Data text with characters other than bits (only a damaged file's tail could hold
        // them) must still end, with at most one byte per character and one more.
        if (tree && dataPart.size() <= kTextFormBits) {
            const std::string rawData = TextOfBytes(dataPart);
            std::vector<std::uint8_t> out;
            DecodeByTree(rawData, tree.get(), out);
            FUZZ_CHECK(out.size() <= rawData.size() + 1);
        }
    }

    // Every input is also a source for both methods.
    for (const int method : {0, 1})
        CheckMethodRoundTrip(std::span(data, size), method);
    return 0;
}

}  // namespace unpack_tree_fuzz

#ifndef ZQ_FUZZ_REGRESSION
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return unpack_tree_fuzz::TestOneInput(data, size);
}
#endif
