#pragma once
// A natural number of any size, for counts that outgrow 64 bits (the ways to read a long bit
// string) and for exact sums of powers of two (a code's Kraft sum over words of any length).
// Only what those need: addition, doubling, halving, comparison and decimal digits.

#include <cstdint>
#include <string>
#include <vector>

class BigNatural {
public:
    BigNatural() = default;
    explicit BigNatural(std::uint64_t value);

    // 2^exponent. Costs O(exponent / 32).
    static BigNatural PowerOfTwo(std::size_t exponent);

    BigNatural& operator+=(const BigNatural& other);
    // Multiplies by 2^bits.
    BigNatural& ShiftLeft(std::size_t bits);
    // Divides by 2, dropping the remainder.
    BigNatural& Halve();

    bool IsZero() const { return limbs_.empty(); }
    bool IsEven() const { return limbs_.empty() || (limbs_[0] & 1U) == 0; }

    // The number in plain decimal ASCII digits, "0" for zero. Quadratic in the length.
    std::string ToString() const;

    // -1, 0 or 1 as a is less than, equal to or greater than b.
    friend int Compare(const BigNatural& a, const BigNatural& b);
    friend bool operator==(const BigNatural& a, const BigNatural& b) { return a.limbs_ == b.limbs_; }
    friend bool operator<(const BigNatural& a, const BigNatural& b) { return Compare(a, b) < 0; }
    friend bool operator>(const BigNatural& a, const BigNatural& b) { return Compare(a, b) > 0; }

private:
    void Trim();
    // Least significant first; no zero limb at the top, so zero is empty.
    std::vector<std::uint32_t> limbs_;
};
