/*
 * Does arithmetic on numbers held as 32-bit limbs, lowest first, with 64-bit intermediates to
 * catch carries. Every operation leaves the top limb nonzero, because the zero test, equality and
 * Compare rely on each number having just one representation.
 */
#include "huffman/core/big_natural.h"

#include <algorithm>

BigNatural::BigNatural(std::uint64_t value)
{
    // Zero pushes no limb; 2^32 becomes the limbs {0, 1}.
    while (value != 0) {
        limbs_.push_back(static_cast<std::uint32_t>(value));
        value >>= 32;
    }
}

BigNatural BigNatural::PowerOfTwo(std::size_t exponent)
{
    BigNatural result(1);
    result.ShiftLeft(exponent);
    return result;
}

// Restores the rule of no zero limb at the top; a number that became zero ends up empty.
void BigNatural::Trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}

BigNatural& BigNatural::operator+=(const BigNatural& other)
{
    if (limbs_.size() < other.limbs_.size())
        limbs_.resize(other.limbs_.size(), 0);
    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
        // Two limbs and a carry of 1 at most stay far below 2^64. Both limbs are read before the
        // result is stored, so adding a number to itself works.
        const std::uint64_t sum = carry + limbs_[i] + (i < other.limbs_.size() ? other.limbs_[i] : 0U);
        limbs_[i] = static_cast<std::uint32_t>(sum);
        carry = sum >> 32;
        // Past the other number's limbs and with no carry, the higher limbs stay as they are.
        if (carry == 0 && i >= other.limbs_.size())
            break;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<std::uint32_t>(carry));
    return *this;
}

BigNatural& BigNatural::ShiftLeft(std::size_t bits)
{
    if (limbs_.empty())
        return *this;
    const std::size_t whole = bits / 32;
    const unsigned part = static_cast<unsigned>(bits % 32);
    // With part 0 the shift by 32 - part would be by the full limb width, which C++ leaves
    // undefined.
    if (part != 0) {
        std::uint32_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint32_t next = limb >> (32 - part);
            limb = (limb << part) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
    // Whole limbs go in as zeros at the bottom: 1 shifted by 33 is first doubled to {2}, then
    // becomes {0, 2}.
    limbs_.insert(limbs_.begin(), whole, 0U);
    return *this;
}

BigNatural& BigNatural::Halve()
{
    std::uint32_t carry = 0;
    // Goes from the top down, as each limb's lowest bit becomes the highest bit of the limb below:
    // {0, 1} turns into {0x80000000} after Trim.
    for (std::size_t i = limbs_.size(); i-- > 0;) {
        const std::uint32_t next = limbs_[i] & 1U;
        limbs_[i] = (limbs_[i] >> 1) | (carry << 31);
        carry = next;
    }
    Trim();
    return *this;
}

std::string BigNatural::ToString() const
{
    if (limbs_.empty())
        return "0";
    // Repeated division by 10^9, each step giving nine digits from the bottom.
    std::vector<std::uint32_t> rest = limbs_;
    std::string digits;
    while (!rest.empty()) {
        std::uint64_t remainder = 0;
        for (std::size_t i = rest.size(); i-- > 0;) {
            // The remainder is below 10^9, so the quotient by 10^9 always fits 32 bits.
            const std::uint64_t current = (remainder << 32) | rest[i];
            rest[i] = static_cast<std::uint32_t>(current / 1000000000U);
            remainder = current % 1000000000U;
        }
        while (!rest.empty() && rest.back() == 0)
            rest.pop_back();
        // Lower groups need all nine digits, zeros included; the top group stops at its last
        // nonzero digit. 1000000005 gives "500000000", then "1", and is reversed at the end.
        for (int k = 0; k < 9 && (remainder != 0 || !rest.empty()); ++k) {
            digits.push_back(static_cast<char>('0' + remainder % 10));
            remainder /= 10;
        }
    }
    std::reverse(digits.begin(), digits.end());
    return digits;
}

int Compare(const BigNatural& a, const BigNatural& b)
{
    // More limbs means a larger number only because the top limb is never zero.
    if (a.limbs_.size() != b.limbs_.size())
        return a.limbs_.size() < b.limbs_.size() ? -1 : 1;
    for (std::size_t i = a.limbs_.size(); i-- > 0;)
        if (a.limbs_[i] != b.limbs_[i])
            return a.limbs_[i] < b.limbs_[i] ? -1 : 1;
    return 0;
}
