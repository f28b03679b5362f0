#pragma once
// Wheels for large pools, built from smaller designs: the pool is split into
// parts so that any m winning numbers put enough of themselves into one part,
// and wheels or covering designs of the parts are joined (SplitWheel.h for
// t >= 3, the pair coverings' split for "2 из m"); finite planes; and for
// "3 из 4", "4 из 5" and "4 из 6" on larger pools, coverings of the t-sets
// of a Turán system (a family of t-sets every m numbers hold one of).
#include "Wheel.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <optional>

namespace kestor::wheel {

class PartMemory;

// A wheel for params from a construction, or nothing when none applies or stop
// was raised before one was at hand (a stop while a split's parts are
// searched gives the split of what their searches found so far). The wheel holds its guarantee but need
// not be minimal: the builder verifies it and polishes it by local search.
// One call is one round: the split's parts searched with roundEffort(round)
// from the seed; the builder calls it again with fresh seeds and the next
// round, each giving the searched parts more time than the one before, and
// with memory the smallest parts of the rounds before. partThreads: the
// searches side by side on each of the split's searched parts. offer, when
// given, takes the split's wheel whenever a part's search makes it smaller
// during the round (on that search's thread), before the round returns.
// nesting: the builds of other pools this round's build is inside of (a
// neighbouring pool's design is only searched out to a depth of two).
// splitsSmallPools: whether a pool of fewer than 50,000 m-sets is split too
// (not in the build of a split's part, which would split the part again).
std::optional<Wheel> constructWheel(const WheelParams& params, const std::atomic<bool>& stop, std::uint64_t seed,
                                    int round = 0, PartMemory* memory = nullptr, int partThreads = 1,
                                    const std::function<void(const Wheel&)>& offer = {}, int nesting = 0,
                                    bool splitsSmallPools = true);

// The constructions that take no search, at once: finite planes for
// "2 из 2", the split into pair coverings for "2 из m", the Steiner system
// S(3,6,22) for "3 из 3" on up to 22 numbers, and the split of the pool into
// parts whose wheels need no search (splitWheel; "3 из 6" on 49 numbers:
// 77 + 98 tickets). Nothing when none applies.
std::optional<Wheel> quickWheel(const WheelParams& params);

// A covering of the t-sets ("t из t", t >= 3) made at once and filled by
// gain (fillByGain: each ticket from an uncovered set, number by number the
// one covering the most). With tickets of t + 1 numbers (t >= 4) it starts
// from sums: the tickets whose positions 0..n-1 add up to 0 modulo n hold
// each t-set S once, in S with -sum(S) (modulo n) added, unless that number
// is in S already (about t / n of the t-sets, left to the fill). 49
// numbers "5 из 5" with six-number tickets: 285,384 tickets and 81,876
// more, in 0.7 s, where a build of five minutes used to end at 457,289
// (more in docs/ARCHITECTURE.md). With tickets of t + 2 numbers it starts
// from powerSumPacking, with more from nothing, and only on tables of
// 90,000 t-sets and more, each ticket filled the best of a few grown from
// different first numbers. Part of quickWheel. Nothing for other
// parameters, for tables of more than 14 million t-sets (49 numbers
// "6 из 6": 2.4 million tickets in 3 s), or when interrupted
// (checkInterrupt).
std::optional<Wheel> coveringByGain(const WheelParams& params);

// "t из k" with k-number tickets and t = k - 1 (every k winning numbers in
// the pool give a ticket with all but one): the k-sets of positions 0..n-1
// whose sum is 0 modulo n. A k-set S of sum s != 0 shares k - 1 numbers with
// the ticket S with x replaced by x - s, for any x of S with x - s outside S;
// there is none only when the translation by s keeps S, which makes S a union
// of cosets of a subgroup of Z_n, and those few sets are added as tickets.
// About C(n, k) / n tickets (49 numbers "6 из 7" with seven-number tickets:
// 1,753,080 in 0.1 s, proven in 4 s), as masks. Where a search has room, its
// own wheel is smaller (45 numbers: 845,000 tickets from a build of 30 s,
// against 1,008,436), so the builder offers it there as a first wheel only;
// it is the wheel where no search has room: 48 and 49 numbers "6 из 7",
// whose tables of 74 and 86 million 7-sets leave no room for a wheel of
// millions of tickets.
std::vector<std::uint64_t> sumLottoWheel(int n, int k);
// C(n, k) / n, about as many tickets as sumLottoWheel gives for params, and 0
// when it does not apply (t != k - 1 or m != k).
std::int64_t sumLottoWheelSize(const WheelParams& params);

// "t из k" with k-number tickets and t = k - 2: the blocks of
// powerSumPacking (no two share k - 2 numbers; a k-set S meets one in k - 2
// when two of its numbers can be traded for two outside it that keep both
// sums, which one of its pairs at least allows in nearly every S), then the
// k-sets none meets in k - 2, each a ticket unless one added before meets
// it. "5 из 7" with seven-number tickets: 49 numbers 34,944 tickets, none
// added, in 3 s (proven in 2.5 s more), where the search's first fill took
// a minute to some 41,000; 47 numbers 28,520 and 734 more, against 32,797
// from a build of 40 s; 44 numbers 19,494 against 22,701 from 30 s. On
// smaller tables the search does better (40 numbers: 11,838 against
// 10,186; six-number tickets, 49 numbers "4 из 6": 9,024 against 5,076), so
// the builder offers it from PowerSumLottoSets k-sets on (41 numbers and
// more with seven-number tickets; no table of 6-sets is that large). As
// masks; empty when powerSumPacking is.
std::vector<std::uint64_t> powerSumLottoWheel(int n, int k);
inline constexpr std::uint64_t PowerSumLottoSets = 20'000'000;
bool powerSumLottoWheelApplies(const WheelParams& params);

// The k-sets of positions 0..n-1 (k >= 3) whose sum and sum of squares are
// both 0, the positions read as the elements of the smallest field of odd
// characteristic with n elements or more: a packing of the (k - 2)-sets.
// A (k - 2)-set S lies in one at most, S with the two roots y, y' of
// x^2 + sum(S) x + (sum(S)^2 + squares(S)) / 2 (then y + y' = -sum(S) and
// y^2 + y'^2 = -squares(S)), when they are distinct positions below n outside
// S: about a third of the (k - 2)-sets (49 numbers, seven-number tickets,
// GF(49): 34,944 blocks, 38 % of the 5-sets, in 0.05 s). As masks, each
// block once.
std::vector<std::uint64_t> powerSumPacking(int n, int k);

}  // namespace kestor::wheel
