#pragma once
// A plain model of a text-to-codes link for checking CodeLink: every position of the packed
// form records the text bytes it stands for, and every query is answered by looking at all
// positions. Quadratic, and obviously right.

#include "common/core/code_link.h"

#include <algorithm>
#include <cstdint>
#include <vector>

class LinkModel {
public:
    // The next position of the packed form stands for bytes [from, to) of the text (none when
    // from == to: a separator). A literal header stands for its block's bytes in the direction
    // codes to text only.
    void Add(std::int64_t from, std::int64_t to, bool literalHeader = false)
    {
        units_.push_back({from, to, literalHeader});
    }
    std::int64_t Size() const { return static_cast<std::int64_t>(units_.size()); }

    LinkSpan BytesOfCodes(LinkSpan codes) const
    {
        LinkSpan bytes{INT64_MAX, INT64_MIN};
        for (std::int64_t p = std::max<std::int64_t>(codes.From, 0); p < std::min(codes.To, Size()); ++p) {
            const Unit& u = units_[static_cast<std::size_t>(p)];
            if (u.from < u.to) {
                bytes.From = std::min(bytes.From, u.from);
                bytes.To = std::max(bytes.To, u.to);
            }
        }
        return bytes.From < bytes.To ? bytes : LinkSpan{};
    }

    LinkSpan CodesOfBytes(LinkSpan bytes) const
    {
        LinkSpan codes{INT64_MAX, INT64_MIN};
        for (std::int64_t p = 0; p < Size(); ++p) {
            const Unit& u = units_[static_cast<std::size_t>(p)];
            if (!u.literalHeader && u.from < bytes.To && bytes.From < u.to) {
                codes.From = std::min(codes.From, p);
                codes.To = std::max(codes.To, p + 1);
            }
        }
        return codes.From < codes.To ? codes : LinkSpan{};
    }

private:
    struct Unit {
        std::int64_t from;
        std::int64_t to;
        bool literalHeader;
    };
    std::vector<Unit> units_;
};
