#pragma once
// Subsets of the pool as bit masks, and the m-sets of the pool numbered in the
// combinatorial number system: the sorted positions c1 < c2 < ... < cm get the
// index C(c1,1) + C(c2,2) + ... + C(cm,m), which runs through 0..C(n,m)-1.
#include <array>
#include <bit>
#include <cstdint>
#include <vector>

namespace kestor::wheel {

// Binomial coefficients C(a, b) for a <= 64, b <= 7 (C(49,7), the most m-sets
// of any wheel, is 85,900,584 and fits in 32 bits).
class Binomials {
public:
    constexpr Binomials()
    {
        for (int a = 0; a <= 64; ++a) {
            table_[static_cast<std::size_t>(a)][0] = 1;
            for (int b = 1; b <= MaxB; ++b)
                table_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] =
                    a == 0 ? 0
                           : table_[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b - 1)] +
                                 table_[static_cast<std::size_t>(a - 1)][static_cast<std::size_t>(b)];
        }
    }
    constexpr std::uint64_t operator()(int a, int b) const
    {
        if (a < 0 || a > 64 || b < 0 || b > MaxB) return 0;
        return table_[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)];
    }

private:
    static constexpr int MaxB = 7;
    std::array<std::array<std::uint64_t, MaxB + 1>, 65> table_{};
};

inline constexpr Binomials binomial{};

// The index of an m-set given as a mask (m set bits, m <= 7).
inline std::uint32_t msetIndex(std::uint64_t mask)
{
    std::uint64_t index = 0;
    for (int i = 1; mask; ++i, mask &= mask - 1)
        index += binomial(std::countr_zero(mask), i);
    return static_cast<std::uint32_t>(index);
}

// The m-set of an index, as a mask.
inline std::uint64_t msetMask(std::uint32_t index, int m, int poolSize)
{
    std::uint64_t mask = 0;
    std::uint64_t rest = index;
    int top = poolSize - 1;
    for (int i = m; i >= 1; --i) {
        while (binomial(top, i) > rest) --top;
        mask |= std::uint64_t{1} << top;
        rest -= binomial(top, i);
        --top;
    }
    return mask;
}

// Calls f(subset) for every k-subset of the set bits of bits (k <= 8).
template <class F>
void forEachSubset(std::uint64_t bits, int k, F&& f)
{
    if (k < 0 || k > 8) return;
    // The empty subset alone, at once: the searches ask for it for every
    // set they judge when t = m, and the bits need not be taken apart.
    if (k == 0) {
        f(std::uint64_t{0});
        return;
    }
    // Only the first `count` entries are written and read: left without
    // zeroing, which otherwise costs more than the whole walk of a few subsets.
    std::array<std::uint64_t, 64> single;
    int count = 0;
    for (; bits; bits &= bits - 1) single[static_cast<std::size_t>(count++)] = bits & (~bits + 1);
    if (k > count) return;
    std::array<int, 8> at{};  // k <= 7
    for (int i = 0; i < k; ++i) at[static_cast<std::size_t>(i)] = i;
    for (;;) {
        std::uint64_t subset = 0;
        for (int i = 0; i < k; ++i) subset |= single[static_cast<std::size_t>(at[static_cast<std::size_t>(i)])];
        f(subset);
        int i = k - 1;
        while (i >= 0 && at[static_cast<std::size_t>(i)] == count - k + i) --i;
        if (i < 0) return;
        ++at[static_cast<std::size_t>(i)];
        for (int j = i + 1; j < k; ++j) at[static_cast<std::size_t>(j)] = at[static_cast<std::size_t>(j - 1)] + 1;
    }
}

// Calls f(set) for every m-set of the pool (poolMask) that meets the ticket in
// at least t places: j of the ticket's positions times m-j of the rest.
template <class F>
void forEachCovered(std::uint64_t ticket, std::uint64_t poolMask, int t, int m, F&& f)
{
    const std::uint64_t outside = poolMask & ~ticket;
    for (int j = t; j <= m; ++j)
        forEachSubset(ticket, j, [&](std::uint64_t inner) {
            forEachSubset(outside, m - j, [&](std::uint64_t outer) { f(inner | outer); });
        });
}

// How many m-sets of an n-pool one k-number ticket covers.
inline std::uint64_t coveredPerTicket(int n, int t, int m, int k)
{
    std::uint64_t total = 0;
    for (int j = t; j <= m; ++j) total += binomial(k, j) * binomial(n - k, m - j);
    return total;
}

inline std::uint64_t poolMaskOf(int n) { return n >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << n) - 1; }

// The image of a set (a mask) under a permutation of the positions, given as
// the list of each position's image.
inline std::uint64_t permuteMask(std::uint64_t set, const std::vector<int>& permutation)
{
    std::uint64_t image = 0;
    for (; set != 0; set &= set - 1) image |= std::uint64_t{1} << permutation[static_cast<std::size_t>(std::countr_zero(set))];
    return image;
}

}  // namespace kestor::wheel
