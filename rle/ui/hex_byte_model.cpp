/*
 * Keeps an editable byte buffer, a parallel array of change marks and a linear undo history. An
 * edit goes through replace, which records the bytes and marks before and after it as a step, then
 * lets splice change both arrays. Undo and redo splice the stored sides back in. done_ splits
 * steps_ into applied steps, which undo walks back through, and undone ones, which redo applies
 * again.
 */
#include "hex_byte_model.h"

#include <algorithm>

namespace {

template <typename T>
std::vector<T> Slice(const std::vector<T>& v, std::int64_t pos, std::int64_t count)
{
    return std::vector<T>(v.begin() + pos, v.begin() + pos + count);
}

}  // namespace

bool HexByteModel::isModified() const
{
    return std::find(marks_.begin(), marks_.end(), std::uint8_t{1}) != marks_.end();
}

void HexByteModel::reset(std::span<const std::uint8_t> bytes)
{
    bytes_.assign(bytes.begin(), bytes.end());
    marks_.assign(bytes_.size(), 0);
    steps_.clear();
    done_ = 0;
    lastStepOpen_ = false;
}

HexByteModel::Change HexByteModel::replace(std::int64_t pos, std::int64_t count,
                                           std::span<const std::uint8_t> bytes, bool mergeWithLast)
{
    pos = std::clamp<std::int64_t>(pos, 0, size());
    // Uses the clamped pos: with 10 bytes, pos 8 and count 5 become 8 and 2, and a pos past the
    // end appends.
    count = std::clamp<std::int64_t>(count, 0, size() - pos);
    const auto inserted = static_cast<std::int64_t>(bytes.size());

    // A byte keeps its mark when rewritten; a byte written with a new value or put in
    // where none was gets one.
    std::vector<std::uint8_t> newBytes(bytes.begin(), bytes.end());
    std::vector<std::uint8_t> newMarks(bytes.size(), 1);
    bool altersNothing = count == inserted;
    for (std::int64_t i = 0; i < std::min(count, inserted); ++i) {
        const auto k = static_cast<std::size_t>(pos + i);
        const bool same = bytes_[k] == newBytes[static_cast<std::size_t>(i)];
        newMarks[static_cast<std::size_t>(i)] = same ? marks_[k] : 1;
        altersNothing = altersNothing && same;
    }
    // Rewriting equal bytes adds no step and so keeps the steps that redo could still apply.
    if (altersNothing)
        return {pos, 0, 0};

    // The flag is set when a step is pushed and cleared by undo and redo, so while it is set the
    // last step is also the latest applied one.
    Step* last = lastStepOpen_ ? &steps_.back() : nullptr;
    const bool merge = mergeWithLast && last && count == inserted && pos >= last->pos &&
                       pos + count <= last->pos + static_cast<std::int64_t>(last->newBytes.size());
    // The step's old side stays as it was: 00 overwritten with 40, then merged with 4A, is one
    // step that undoes straight to 00.
    if (merge) {
        const auto at = static_cast<std::size_t>(pos - last->pos);
        std::copy(newBytes.begin(), newBytes.end(), last->newBytes.begin() + at);
        std::copy(newMarks.begin(), newMarks.end(), last->newMarks.begin() + at);
    } else {
        // A new edit discards the undone steps, since they no longer fit the content.
        steps_.resize(done_);
        // The old bytes and marks must be copied before splice overwrites them.
        steps_.push_back({pos, Slice(bytes_, pos, count), Slice(marks_, pos, count), newBytes, newMarks});
        done_ = steps_.size();
        lastStepOpen_ = true;
    }
    splice(pos, count, newBytes, newMarks);
    return {pos, count, inserted};
}

HexByteModel::Change HexByteModel::overwrite(std::int64_t pos, std::span<const std::uint8_t> bytes,
                                             bool mergeWithLast)
{
    return replace(pos, static_cast<std::int64_t>(bytes.size()), bytes, mergeWithLast);
}

HexByteModel::Change HexByteModel::undo()
{
    if (!canUndo())
        return {};
    // Closes the step, so that a later edit starts its own instead of merging into it.
    lastStepOpen_ = false;
    const Step& s = steps_[--done_];
    const auto removed = static_cast<std::int64_t>(s.newBytes.size());
    splice(s.pos, removed, s.oldBytes, s.oldMarks);
    return {s.pos, removed, static_cast<std::int64_t>(s.oldBytes.size())};
}

HexByteModel::Change HexByteModel::redo()
{
    if (!canRedo())
        return {};
    lastStepOpen_ = false;
    const Step& s = steps_[done_++];
    const auto removed = static_cast<std::int64_t>(s.oldBytes.size());
    splice(s.pos, removed, s.newBytes, s.newMarks);
    return {s.pos, removed, static_cast<std::int64_t>(s.newBytes.size())};
}

// Overwrites the common length in place, then erases the surplus or inserts the remainder: count 3
// with 5 new bytes copies 3 and inserts 2. Running it on both arrays keeps each mark at its byte's
// index.
void HexByteModel::splice(std::int64_t pos, std::int64_t count, const std::vector<std::uint8_t>& bytes,
                          const std::vector<std::uint8_t>& marks)
{
    const auto swap = [pos, count](std::vector<std::uint8_t>& v, const std::vector<std::uint8_t>& with) {
        const auto first = v.begin() + pos;
        const auto common = std::min<std::int64_t>(count, static_cast<std::int64_t>(with.size()));
        std::copy(with.begin(), with.begin() + common, first);
        if (count > common)
            v.erase(first + common, first + count);
        else
            v.insert(first + common, with.begin() + common, with.end());
    };
    swap(bytes_, bytes);
    swap(marks_, marks);
}
