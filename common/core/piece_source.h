#pragma once
// Data read from its start in pieces, as often as a coder needs to pass over it: a coder
// that first counts and then codes can work through a large file in a small reused buffer
// instead of holding it whole.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

class PieceSource {
public:
    virtual ~PieceSource() = default;

    // Goes back to the first byte.
    virtual void Rewind() = 0;
    // The next bytes, valid until the next call to Next or Rewind; empty at the end.
    virtual std::span<const std::uint8_t> Next() = 0;
    // The size the data is expected to have (for progress); a guess when it may change.
    virtual std::int64_t ExpectedSize() const = 0;
};

// Bytes in memory, handed out as views of at most pieceSize bytes (nothing is copied).
class SpanPieces final : public PieceSource {
public:
    explicit SpanPieces(std::span<const std::uint8_t> bytes, std::size_t pieceSize = std::size_t{8} << 20)
        : bytes_(bytes), pieceSize_(std::max<std::size_t>(pieceSize, 1))
    {
    }

    void Rewind() override { at_ = 0; }
    std::span<const std::uint8_t> Next() override
    {
        const std::span<const std::uint8_t> piece = bytes_.subspan(at_, std::min(pieceSize_, bytes_.size() - at_));
        at_ += piece.size();
        return piece;
    }
    std::int64_t ExpectedSize() const override { return static_cast<std::int64_t>(bytes_.size()); }

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t pieceSize_;
    std::size_t at_ = 0;
};
