#pragma once
// CodeLink: which stretch of a packed form stands for which stretch of the text it was packed
// from, both ways, so a pupil can see the codes of the letters they select and the letters of
// the codes they select.
//
// The packed form is a row of pieces in the order of the text (the codes of a bit string, the
// blocks of RLE data). Piece k stands for the text bytes [SourceStart(k), SourceStart(k+1))
// (none for LZW's reset code) and fills a stretch of the packed form; a separator of fixed
// width between two pieces (the dot of a bit string) belongs to no piece. A literal piece (an
// RLE literal block) is a header followed by one unit per text byte: the header stands for
// the whole block, each following unit for its own byte.
//
// Positions of the text come in two kinds: bytes (what the coders saw, a line break as CR LF)
// and memo characters (what the pupil sees, a line break as one character). The Memo
// functions translate, so a selection touching either byte of a CR LF pair maps to the one
// character. Built once per pack in O(pieces + text), queried in O(log pieces).

#include <cstdint>
#include <span>
#include <vector>

// The positions [From, To); empty when To <= From.
struct LinkSpan {
    std::int64_t From = 0;
    std::int64_t To = 0;

    bool Empty() const { return To <= From; }
    friend bool operator==(const LinkSpan&, const LinkSpan&) = default;
};

class CodeLink {
public:
    // Links nothing: every query gives an empty span.
    CodeLink() = default;
    // Starts a link over text (its bytes, kept only for their line breaks) whose pieces are
    // separated by separatorWidth positions of the packed form.
    CodeLink(std::span<const std::uint8_t> text, std::int64_t separatorWidth);

    // Appends the next piece: it stands for the next sourceLength bytes of the text and fills
    // codeLength positions of the packed form. A literal piece has codeLength ==
    // sourceLength + 1 (its header, then a unit per byte).
    void AddPiece(std::int64_t sourceLength, std::int64_t codeLength, bool literal = false);

    bool Empty() const { return sourceStart_.size() <= 1; }
    std::size_t PieceCount() const { return sourceStart_.size() - 1; }
    // The bytes the pieces stand for, and the positions they fill (separators included).
    std::int64_t SourceSize() const { return sourceStart_.back(); }
    std::int64_t CodeSize() const;

    // The packed positions of the pieces that stand for any of bytes: from the first such
    // piece's start to the last one's end (only the units of a literal piece's bytes).
    LinkSpan CodesOfBytes(LinkSpan bytes) const;
    // The text bytes that the pieces touched by codes stand for; a separator touches nothing.
    LinkSpan BytesOfCodes(LinkSpan codes) const;
    // A click at the gap before packed position: the piece of the position after the gap, or
    // else of the one before it.
    LinkSpan BytesOfClick(std::int64_t gap) const;

    // The same in memo characters of the text.
    LinkSpan CodesOfMemo(LinkSpan characters) const { return CodesOfBytes(BytesOfMemo(characters)); }
    LinkSpan MemoOfCodes(LinkSpan codes) const { return MemoOfBytes(BytesOfCodes(codes)); }
    LinkSpan MemoOfClick(std::int64_t gap) const { return MemoOfBytes(BytesOfClick(gap)); }

    // Memo characters to text bytes and back; a CR LF pair is one character.
    LinkSpan BytesOfMemo(LinkSpan characters) const;
    LinkSpan MemoOfBytes(LinkSpan bytes) const;

private:
    std::int64_t CodeStart(std::size_t piece) const { return codeStart_[piece]; }
    std::int64_t CodeEnd(std::size_t piece) const { return codeStart_[piece + 1] - separator_; }
    bool Literal(std::size_t piece) const { return literal_[piece]; }
    // The piece whose bytes hold byte (REQUIRES 0 <= byte < SourceSize()).
    std::size_t PieceOfByte(std::int64_t byte) const;
    std::int64_t MemoOfByte(std::int64_t byte) const;

    std::int64_t separator_ = 0;
    // Piece k: bytes [sourceStart_[k], sourceStart_[k+1]); positions [codeStart_[k],
    // codeStart_[k+1] - separator_). Both have one entry more than there are pieces.
    std::vector<std::int64_t> sourceStart_{0};
    std::vector<std::int64_t> codeStart_{0};
    std::vector<bool> literal_;  // one flag a piece
    // The offsets of the CR of every CR LF pair in the text, ascending.
    std::vector<std::int64_t> lineBreaks_;
};
