// The walk over the k-subsets of a set of numbers that every table, move and
// check of the wheel engine is built on, against a plain enumeration.
#include "wheel/WheelSets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

using namespace kestor::wheel;

namespace {

// Every subset of bits with k members, by trying every sub-mask.
std::vector<std::uint64_t> plainSubsets(std::uint64_t bits, int k)
{
    std::vector<std::uint64_t> subsets;
    for (std::uint64_t sub = bits;; sub = (sub - 1) & bits) {
        if (std::popcount(sub) == k) subsets.push_back(sub);
        if (sub == 0) break;
    }
    std::sort(subsets.begin(), subsets.end());
    return subsets;
}

}  // namespace

TEST(WheelSets, EverySubsetOfEverySizeComesOnceAsAPlainEnumerationFindsIt)
{
    const struct {
        std::uint64_t bits;
        int k;
    } cases[] = {
        {0b1011'0110, 0},                  // the empty subset alone
        {0, 0},                            // of nothing, too
        {0, 1},                            // none
        {0b1011'0110, 3},
        {0b1011'0110, 5},                  // the whole set
        {0b1011'0110, 6},                  // more than it holds: none
        {0b1011'0110, -1},                 // none
        {0x8000'0000'0000'4001, 2},        // numbers far apart, the 64th among them
        {(std::uint64_t{1} << 20) - 1, 7}, // every seven-number ticket of a pool of 20
    };
    for (const auto& c : cases) {
        std::vector<std::uint64_t> walked;
        forEachSubset(c.bits, c.k, [&](std::uint64_t subset) { walked.push_back(subset); });
        std::sort(walked.begin(), walked.end());
        const std::vector<std::uint64_t> expected = c.k < 0 ? std::vector<std::uint64_t>{} : plainSubsets(c.bits, c.k);
        EXPECT_EQ(walked, expected) << "bits " << c.bits << ", k " << c.k;
    }
}
