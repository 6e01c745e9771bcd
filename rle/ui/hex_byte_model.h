#pragma once
// The bytes behind the hex editor, with their change marks and the undo/redo history.
//
// Every change of the bytes goes through replace(): it swaps a range for new bytes and
// records one undo step holding what it removed and what it put in (bytes and marks), so
// undo and redo are the same replace run backwards or forwards. A byte is marked as
// changed when an edit wrote it since the last reset(); undo restores the marks the range
// had before, so undoing every step leaves no mark.
//
// Positions and counts are byte offsets, 0 <= pos <= size(); a range that reaches past the
// end is cut at the end. Costs: a replace moves the bytes after the range (O(size));
// undo and redo cost the same as the edit they reverse.

#include <cstdint>
#include <span>
#include <vector>

class HexByteModel {
public:
    // Where an edit, undo or redo changed the bytes: `removed` bytes at `pos` gave way to
    // `inserted` bytes. An empty change (nothing to undo) has both counts 0.
    struct Change {
        std::int64_t pos = 0;
        std::int64_t removed = 0;
        std::int64_t inserted = 0;
    };

    std::int64_t size() const { return static_cast<std::int64_t>(bytes_.size()); }
    bool isEmpty() const { return bytes_.empty(); }
    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    // REQUIRES: 0 <= pos < size().
    std::uint8_t at(std::int64_t pos) const { return bytes_[static_cast<std::size_t>(pos)]; }
    // Whether the byte at pos was written by an edit since reset(). REQUIRES: 0 <= pos < size().
    bool isChanged(std::int64_t pos) const { return marks_[static_cast<std::size_t>(pos)] != 0; }
    // Whether any byte carries a change mark.
    bool isModified() const;

    // Replaces all bytes; forgets the history and every change mark.
    void reset(std::span<const std::uint8_t> bytes);

    // The one update path: the `count` bytes at `pos` give way to `bytes`. Records one undo
    // step and drops the redo history. With mergeWithLast, the change joins the last undo
    // step instead (so the second nibble of a typed byte is not a step of its own), provided
    // that step was recorded by the previous replace (no undo, redo or reset since) and its
    // new bytes cover [pos, pos + count) with bytes.size() == count; otherwise a new step is
    // recorded. A change that alters neither bytes nor marks records no step.
    Change replace(std::int64_t pos, std::int64_t count, std::span<const std::uint8_t> bytes,
                   bool mergeWithLast = false);

    Change overwrite(std::int64_t pos, std::span<const std::uint8_t> bytes, bool mergeWithLast = false);
    Change insert(std::int64_t pos, std::span<const std::uint8_t> bytes) { return replace(pos, 0, bytes); }
    Change remove(std::int64_t pos, std::int64_t count) { return replace(pos, count, {}); }
    Change append(std::span<const std::uint8_t> bytes) { return replace(size(), 0, bytes); }

    bool canUndo() const { return done_ > 0; }
    bool canRedo() const { return done_ < steps_.size(); }
    // Reverses the newest step (nothing when there is none).
    Change undo();
    // Repeats the newest undone step (nothing when there is none).
    Change redo();
    std::size_t undoCount() const { return done_; }

private:
    struct Step {
        std::int64_t pos = 0;
        std::vector<std::uint8_t> oldBytes, oldMarks;
        std::vector<std::uint8_t> newBytes, newMarks;
    };

    // Puts `bytes` with `marks` in place of the `count` bytes at pos; no history.
    void splice(std::int64_t pos, std::int64_t count, const std::vector<std::uint8_t>& bytes,
                const std::vector<std::uint8_t>& marks);

    std::vector<std::uint8_t> bytes_;
    std::vector<std::uint8_t> marks_;  // one per byte: 1 = changed since reset()
    std::vector<Step> steps_;          // steps_[0, done_) can be undone, the rest redone
    std::size_t done_ = 0;
    bool lastStepOpen_ = false;  // steps_.back() was made by replace and may take a merge
};
