/*
 * Bounds-checked access, removal and exact search over a list of byte strings, where both index
 * failures throw the same Damaged error.
 */
#include "huffman/core/lzw_tables.h"

#include "common/core/core_error.h"
#include "common/core/translate.h"


std::string ListIndexErrorMessage(std::int64_t index)
{
    return ZqArg(ZqTr("CoreError", "Неверный индекс элемента списка (%1)"), std::to_string(index));
}

const std::string& TCaseStringList::Get(std::int64_t index) const
{
    // The check runs on the full 64-bit index, before any conversion; with 3 entries, -1 and 3
    // both throw.
    if (index < 0 || index >= Count())
        throw CoreError(CoreErrorKind::Damaged, ListIndexErrorMessage(index));
    return items_[static_cast<std::size_t>(index)];
}

void TCaseStringList::Delete(std::int64_t index)
{
    if (index < 0 || index >= Count())
        throw CoreError(CoreErrorKind::Damaged, ListIndexErrorMessage(index));
    // Later entries move down one place, so their codes change.
    items_.erase(items_.begin() + index);
}

std::int32_t TCaseStringList::IndexOf(std::string_view entry) const
{
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (std::string_view(items_[i]) == entry)
            return static_cast<std::int32_t>(i);
    }
    return -1;
}
