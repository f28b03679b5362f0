// Wheels for large pools built from designs of the pool's parts: the parts'
// designs, the joins' pigeonhole arguments, and whole wheels proven by the
// exhaustive verifier.
#include "wheel/Bounds.h"
#include "wheel/CoveringDesigns.h"
#include "wheel/SplitWheel.h"
#include "wheel/WheelConstructions.h"
#include "wheel/WheelSearch.h"
#include "wheel/WheelSets.h"
#include "wheel/WheelVerify.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <limits>
#include <map>
#include <mutex>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <thread>

using namespace kestor::wheel;

namespace {

// The tickets' numbers inside positions first..first+size-1, shifted to 0..size-1.
Design restrict(const Wheel& wheel, int first, int size)
{
    Design design;
    for (const Ticket& ticket : wheel) {
        Block block;
        for (int p : ticket)
            if (p >= first && p < first + size) block.push_back(p - first);
        if (!block.empty()) design.push_back(block);
    }
    return design;
}

void expectWellFormed(const Wheel& wheel, int poolSize)
{
    for (const Ticket& ticket : wheel) {
        EXPECT_TRUE(std::is_sorted(ticket.begin(), ticket.end()));
        EXPECT_EQ(std::popcount(ticketMask(ticket)), static_cast<int>(ticket.size()));
        EXPECT_GE(ticket.front(), 0);
        EXPECT_LT(ticket.back(), poolSize);
    }
    EXPECT_EQ(std::set<Ticket>(wheel.begin(), wheel.end()).size(), wheel.size()) << "a ticket repeats";
}

}  // namespace

TEST(CoveringDesigns, PairCoveringsHoldEveryPairInTheFewestBlocks)
{
    const int fewest[] = {0, 1, 1, 1, 1, 1, 1, 3, 3, 3, 4};
    for (int v = 1; v <= 10; ++v) {
        const Design design = pairCovering(v);
        EXPECT_EQ(static_cast<int>(design.size()), fewest[v]) << v;
        for (const Block& block : design) EXPECT_LE(block.size(), 6u) << v;
        if (v >= 2) {
            EXPECT_TRUE(isLottoDesign(v, 2, 2, design)) << v;
        }
    }
}

TEST(CoveringDesigns, SteinerSystemHoldsEveryTripleExactlyOnce)
{
    const Design design = steinerSystem22();
    ASSERT_EQ(design.size(), 77u);
    std::set<Block> triples;
    for (const Block& block : design) {
        ASSERT_EQ(block.size(), 6u);
        for (int a = 0; a < 6; ++a)
            for (int b = a + 1; b < 6; ++b)
                for (int c = b + 1; c < 6; ++c) {
                    const auto sa = static_cast<std::size_t>(a), sb = static_cast<std::size_t>(b), sc = static_cast<std::size_t>(c);
                    EXPECT_TRUE(triples.insert({block[sa], block[sb], block[sc]}).second) << "a triple in two blocks";
                }
    }
    EXPECT_EQ(triples.size(), 1540u);  // all triples of 22 points
    EXPECT_TRUE(isLottoDesign(22, 3, 3, design));
}

TEST(CoveringDesigns, ThreeOfFourFromTheSteinerSystemAndFiveMoreNumbers)
{
    for (int v = 22; v <= 27; ++v) {
        const Design design = threeOfFourDesign(v);
        const std::size_t extra[] = {0, 0, 6, 7, 11, 21};  // the runs of 0..20 with the numbers past 22
        EXPECT_EQ(design.size(), 77u + extra[v - 22]) << v;
        for (const Block& block : design) {
            EXPECT_EQ(block.size(), 6u) << v;
            EXPECT_LT(block.back(), v) << v;
        }
        EXPECT_TRUE(isLottoDesign(v, 3, 4, design)) << v;
    }
    // Without the block of the five extra numbers and number 0, the four
    // numbers 0, 21, 22, 23 have no three in a block (21 has no such block);
    // so with four extra numbers and numbers 0 and 1.
    struct Dropped {
        int v;
        Block block;
    };
    for (const Dropped& dropped : {Dropped{27, {0, 22, 23, 24, 25, 26}}, Dropped{26, {0, 1, 22, 23, 24, 25}}}) {
        Design design = threeOfFourDesign(dropped.v);
        ASSERT_EQ(std::count(design.begin(), design.end(), dropped.block), 1) << dropped.v;
        design.erase(std::find(design.begin(), design.end(), dropped.block));
        EXPECT_FALSE(isLottoDesign(dropped.v, 3, 4, design)) << dropped.v;
    }
    EXPECT_TRUE(threeOfFourDesign(21).empty());
    EXPECT_TRUE(threeOfFourDesign(28).empty());
}

// Every two points of a unital in exactly one block: each pair counted once
// over all blocks.
TEST(CoveringDesigns, HermitianUnitalsHoldEveryPairExactlyOnce)
{
    struct Case {
        int q;
        int points;
        std::size_t blocks;
    };
    for (const Case& c : {Case{2, 9, 12}, Case{3, 28, 63}}) {
        const Design unital = hermitianUnital(c.q);
        ASSERT_EQ(unital.size(), c.blocks) << c.q;
        std::map<std::pair<int, int>, int> pairs;
        for (const Block& block : unital) {
            ASSERT_EQ(static_cast<int>(block.size()), c.q + 1) << c.q;
            for (std::size_t i = 0; i < block.size(); ++i)
                for (std::size_t j = i + 1; j < block.size(); ++j) ++pairs[{block[i], block[j]}];
        }
        EXPECT_EQ(static_cast<int>(pairs.size()), c.points * (c.points - 1) / 2) << c.q;
        for (const auto& [pair, times] : pairs) {
            EXPECT_EQ(times, 1) << c.q << ": " << pair.first << " " << pair.second;
            EXPECT_LT(pair.second, c.points) << c.q;
        }
    }
    EXPECT_TRUE(hermitianUnital(4).empty());  // 65 points, past the largest pool
    EXPECT_TRUE(hermitianUnital(6).empty());  // no field of six elements
}

TEST(CoveringDesigns, IsLottoDesignFindsAMissedSubset)
{
    // Three groups of three, a block for every two: dropping one block misses
    // the pairs across its two groups.
    Design design = pairCovering(9);
    EXPECT_TRUE(isLottoDesign(9, 2, 2, design));
    design.pop_back();
    EXPECT_FALSE(isLottoDesign(9, 2, 2, design));
    EXPECT_TRUE(isLottoDesign(9, 1, 2, design));
}

TEST(CoveringDesigns, SearchFindsSmallDesignsPlainAndAsOrbits)
{
    struct Case {
        LottoSearch search;
        std::size_t atMost;
    };
    const std::vector<int> sevenCycles = cyclePermutation(14, 7);
    const Case cases[] = {
        // every triple of 12 numbers (15 blocks is the least)
        {{.poolSize = 12, .t = 3, .m = 3, .startBaseBlocks = 20, .enoughBlocks = 18, .moveBudget = 300'000}, 18},
        // every four of 10 numbers have three in a block
        {{.poolSize = 10, .t = 3, .m = 4, .startBaseBlocks = 8, .enoughBlocks = 6, .moveBudget = 200'000}, 6},
        // the same for 14 numbers, made of orbits of two 7-cycles
        {{.poolSize = 14, .t = 3, .m = 4, .permutation = sevenCycles, .startBaseBlocks = 4, .enoughBlocks = 21, .moveBudget = 200'000}, 21},
    };
    std::atomic<bool> stop{false};
    for (const Case& c : cases) {
        std::mt19937_64 rng(7);
        const auto design = searchLottoDesign(c.search, rng, stop);
        ASSERT_TRUE(design.has_value()) << c.search.poolSize;
        EXPECT_LE(design->size(), c.atMost) << c.search.poolSize;
        EXPECT_TRUE(isLottoDesign(c.search.poolSize, c.search.t, c.search.m, *design)) << c.search.poolSize;
        if (!c.search.permutation.empty()) {
            // Made of whole orbits: the generator maps the design onto itself.
            std::set<Block> blocks(design->begin(), design->end());
            for (const Block& block : *design) {
                Block image;
                for (int p : block) image.push_back(c.search.permutation[static_cast<std::size_t>(p)]);
                std::sort(image.begin(), image.end());
                EXPECT_TRUE(blocks.count(image)) << "an orbit is incomplete";
            }
        }
    }
}

TEST(WheelConstructions, PairWheelsHoldWithOnePairCoveringAPart)
{
    struct Case {
        WheelParams params;
        std::size_t tickets;
    };
    const Case cases[] = {
        {{49, 2, 6}, 19},  // parts 10, 10, 10, 10, 9
        {{30, 2, 6}, 5},   // five parts of six
        {{16, 2, 4}, 3},   // parts 6, 6, 4
        {{27, 2, 4}, 9},   // three parts of nine
        {{12, 2, 3}, 2},   // two parts of six
    };
    std::atomic<bool> stop{false};
    for (const Case& c : cases)
        for (std::uint64_t seed : {1u, 2u, 3u}) {
            const auto wheel = constructWheel(c.params, stop, seed);
            ASSERT_TRUE(wheel.has_value()) << c.params.poolSize;
            EXPECT_EQ(wheel->size(), c.tickets) << c.params.poolSize << " " << c.params.m;
            expectWellFormed(*wheel, c.params.poolSize);
            const Verification proof = verifyWheel(c.params, *wheel);
            EXPECT_TRUE(proof.holds) << c.params.poolSize << " " << c.params.m;
        }
}

TEST(WheelConstructions, NoConstructionWhereNoSplitIsWorthIt)
{
    // "4 из 6": two parts would need m1 + m2 = 7 with both at least 4; only
    // a part that never holds its m is left, beside a covering of the 4-sets
    // of the rest, far above what a search of the whole pool reaches. (From
    // 41 numbers on, a Turán system's covering comes instead: below.)
    std::atomic<bool> stop{false};
    for (const WheelParams params : {WheelParams{30, 4, 6}, WheelParams{40, 4, 6}})
        EXPECT_FALSE(constructWheel(params, stop, 1).has_value()) << params.poolSize;
}

TEST(WheelConstructions, LottoDesignsComeFromANeighbouringPoolsDesign)
{
    // "3 из 4" has no split, and 26 and 28 numbers no group design of their
    // own. An earlier round left a 27-number design (here the one built on
    // S(3,6,22), 98 blocks): the round searches it further and joins it,
    // with a 28th number added to a "2 из 3" design of the 27 by fives (24
    // blocks at hand), or restricted to 26 numbers.
    PartMemory memory;
    const Design given = threeOfFourDesign(27);
    ASSERT_EQ(given.size(), 98u);
    memory.remember(27, 4, given);
    struct Case {
        WheelParams params;
        std::size_t atMost;
    };
    const Case cases[] = {{{28, 3, 4}, 98 + 24}, {{26, 3, 4}, 98}};
    std::atomic<bool> stop{false};
    for (const Case& c : cases) {
        const auto wheel = constructWheel(c.params, stop, 1, 0, &memory);
        ASSERT_TRUE(wheel.has_value()) << c.params.poolSize;
        EXPECT_LE(wheel->size(), c.atMost) << c.params.poolSize;
        expectWellFormed(*wheel, c.params.poolSize);
        EXPECT_TRUE(verifyWheel(c.params, *wheel).holds) << c.params.poolSize;
    }
    // What the rounds' searches made of the 27-number design is kept.
    const Design kept = memory.recall(27, 4);
    EXPECT_LE(kept.size(), given.size());
    EXPECT_TRUE(isLottoDesign(27, 3, 4, kept));
    // Inside two builds of neighbouring pools, a third is not started.
    EXPECT_FALSE(constructWheel({28, 3, 4}, stop, 1, 0, &memory, 1, {}, 2).has_value());
}

TEST(WheelConstructions, LargerThreeOfFourPoolsCoverATuranSystemsTriples)
{
    // 35 numbers "3 из 4": no neighbouring pool has a design, and the
    // search alone ends a minute's build at 260 tickets. A covering of the
    // triples that lie in one of three parts, or two in one and the third in
    // the next, comes far lower within the round's seconds, and holds.
    PartMemory memory;
    const WheelParams params{35, 3, 4};
    std::atomic<bool> stop{false};
    // Two searches side by side, as once the builder's own searches yield.
    const auto wheel = constructWheel(params, stop, 1, 0, &memory, 2);
    ASSERT_TRUE(wheel.has_value());
    EXPECT_LT(wheel->size(), 250u);
    expectWellFormed(*wheel, params.poolSize);
    EXPECT_TRUE(verifyWheel(params, *wheel).holds);
    // Kept for the next round to go on from.
    EXPECT_EQ(memory.recall(35, 4).size(), wheel->size());
}

// A round's construction (seed 1) with the build's memory, checked: given,
// well formed, and holding its guarantee.
std::optional<Wheel> holdingConstruction(const WheelParams& params, int round, PartMemory& memory)
{
    const std::atomic<bool> stop{false};
    std::optional<Wheel> wheel = constructWheel(params, stop, 1, round, &memory);
    EXPECT_TRUE(wheel.has_value());
    if (wheel) {
        expectWellFormed(*wheel, params.poolSize);
        EXPECT_TRUE(verifyWheel(params, *wheel).holds);
    }
    return wheel;
}

TEST(WheelConstructions, MidSizedThreeOfFourPoolsCoverATuranSystemFromTheSecondRound)
{
    // 33 numbers "3 из 4": the neighbours' designs come below the Turán
    // covering's start, so the first round takes a neighbour's alone. The
    // second round searches the covering all the same (a minute's build: 175
    // tickets against 199), keeps it for the rounds after, and gives the
    // smaller of the two.
    PartMemory memory;
    const auto wheel = holdingConstruction({33, 3, 4}, 1, memory);
    ASSERT_TRUE(wheel.has_value());
    const Design kept = memory.recall(33, 4);
    ASSERT_FALSE(kept.empty()) << "the covering was searched and kept";
    EXPECT_TRUE(isLottoDesign(33, 3, 4, kept));
    EXPECT_LE(wheel->size(), kept.size());
}

TEST(WheelConstructions, FourOfFiveAndFourOfSixCoverTuranSystemsOfFourSets)
{
    // 40 numbers "4 из 5" and 42 numbers "4 из 6": the search alone ends a
    // minute's build at 4,200 and 8,795 tickets. A covering of 4-sets every
    // five or six numbers hold one of (in one half, or two and two with an
    // even count of minus signs; in one of three parts, two and two of the
    // first two parts, or two and two with the third and even signs) is a
    // lotto design, and the round's seconds take it lower.
    struct Case {
        WheelParams params;
        std::size_t below;
    };
    for (const Case& c : {Case{{40, 4, 5}, 4150}, Case{{42, 4, 6}, 5000}}) {
        SCOPED_TRACE(c.params.poolSize);
        PartMemory memory;
        std::atomic<bool> stop{false};
        const auto wheel = constructWheel(c.params, stop, 1, 0, &memory);
        ASSERT_TRUE(wheel.has_value());
        EXPECT_LT(wheel->size(), c.below);
        expectWellFormed(*wheel, c.params.poolSize);
        EXPECT_TRUE(verifyWheel(c.params, *wheel).holds);
        EXPECT_EQ(memory.recall(c.params.poolSize, c.params.m).size(), wheel->size());
    }
}

TEST(WheelConstructions, CoveringsOfTriplesComeFromANeighbouringPoolsDesign)
{
    // 19 numbers "3 из 3" has no design of its own. The rounds before left
    // designs of the pools around it (here S(3,6,22) restricted to them):
    // the best is searched further and restricted or extended to 19.
    PartMemory memory;
    std::size_t smallest = std::numeric_limits<std::size_t>::max();
    for (int w = 16; w <= 22; ++w) {
        if (w == 19) continue;
        const Design design = instantPartDesign(w, 3, 3, 6);
        ASSERT_FALSE(design.empty()) << w;
        memory.remember(w, 3, design);
        if (w > 19) smallest = std::min(smallest, design.size());
    }
    const WheelParams params{19, 3, 3};
    std::atomic<bool> stop{false};
    const auto wheel = constructWheel(params, stop, 1, 0, &memory);
    ASSERT_TRUE(wheel.has_value());
    EXPECT_LE(wheel->size(), smallest);
    expectWellFormed(*wheel, params.poolSize);
    EXPECT_TRUE(verifyWheel(params, *wheel).holds);
}

TEST(WheelConstructions, SmallTablesAreSplitOutsideAnotherBuild)
{
    // 23 numbers "3 из 5" (33,649 5-sets): the search alone stays at 33
    // tickets for a minute, coverings of the triples of 11 and 12 numbers
    // take 11 + 15 blocks. Inside another build (a neighbouring pool's, or
    // as a split's part), the pool is left to its own search.
    const WheelParams params{23, 3, 5};
    PartMemory memory;
    const auto wheel = holdingConstruction(params, 0, memory);
    ASSERT_TRUE(wheel.has_value());
    EXPECT_LE(wheel->size(), 26u);
    const std::atomic<bool> stop{false};
    EXPECT_FALSE(constructWheel(params, stop, 1, 0, &memory, 1, {}, 1).has_value());
    EXPECT_FALSE(constructWheel(params, stop, 1, 0, &memory, 1, {}, 0, false).has_value());
}

TEST(WheelConstructions, StopRaisedBeforeHandReturnsNothing)
{
    std::atomic<bool> stop{true};
    EXPECT_FALSE(constructWheel({49, 3, 6}, stop, 1).has_value());
    EXPECT_FALSE(constructWheel({49, 3, 7, 7}, stop, 1).has_value());
    EXPECT_FALSE(constructWheel({49, 2, 6}, stop, 1).has_value());
    EXPECT_FALSE(constructWheel({28, 3, 4}, stop, 1).has_value());
    EXPECT_FALSE(constructWheel({40, 3, 4}, stop, 1).has_value());
    EXPECT_FALSE(constructWheel({40, 4, 5}, stop, 1).has_value());
    EXPECT_FALSE(constructWheel({42, 4, 6}, stop, 1).has_value());
    EXPECT_FALSE(splitWheel({16, 3, 5}, roundEffort(), stop, 1).has_value());
}

// A split wheel proven through its parts: they lie side by side over the
// whole pool, their m_i - 1 add up to m - 1 (so any m winning numbers put m_i
// of themselves into some part i), and the wheel restricted to each part
// that can hold m_i winning numbers is a design with "t из m_i" there.
void expectSplitJoin(const SplitWheel& split, const WheelParams& params)
{
    expectWellFormed(split.wheel, params.poolSize);
    for (const Ticket& ticket : split.wheel) EXPECT_EQ(static_cast<int>(ticket.size()), params.ticketSize);
    ASSERT_GE(split.parts.size(), 2u);
    int first = 0;
    int spare = 0;
    for (const SplitPart& part : split.parts) {
        EXPECT_EQ(part.first, first);
        first += part.size;
        spare += part.m - 1;
        if (part.m > part.size) {
            EXPECT_EQ(part.tickets, 0) << "a part that never holds its m needs no ticket";
        } else {
            EXPECT_GE(part.m, params.t);
            EXPECT_TRUE(isLottoDesign(part.size, params.t, part.m, restrict(split.wheel, part.first, part.size)))
                << "part of " << part.size << " at " << part.first << ", m " << part.m;
        }
    }
    EXPECT_EQ(first, params.poolSize);
    EXPECT_EQ(spare, params.m - 1);
}

// Small effort: each case runs in a fraction of a second in a debug build.
SplitEffort testEffort()
{
    SplitEffort effort;
    effort.probeWork = 400'000;
    effort.maxProbes = 6;
    effort.shaveWork = 400'000;
    effort.longShaveWork = 400'000;
    effort.setLimit = 20'000;
    return effort;
}

TEST(SplitWheel, SplitsForEveryTicketSizeHoldThroughTheirParts)
{
    struct Case {
        WheelParams params;
        std::size_t atMost;
    };
    const Case cases[] = {
        {{14, 3, 7, 7}, 2},    // 7 + 7 numbers, "3 из 4" each: a ticket each
        {{12, 3, 6}, 2},       // 6 + 6, "3 из 3" and "3 из 4": a ticket each
        {{22, 3, 7, 7}, 6},    // three parts "3 из 3", two of them one ticket
        {{16, 3, 5}, 12},      // two coverings of the triples
        {{20, 3, 5, 5}, 40},
        {{9, 3, 4, 4}, 16},    // a part that never holds its m beside a covering of 8
        {{30, 3, 6}, 60},      // the Steiner system restricted, or searches
    };
    std::atomic<bool> stop{false};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.params.poolSize) + " " + std::to_string(c.params.t) + "/" +
                     std::to_string(c.params.m) + " k=" + std::to_string(c.params.ticketSize));
        const auto split = splitWheel(c.params, testEffort(), stop, 3);
        ASSERT_TRUE(split.has_value());
        EXPECT_LE(split->wheel.size(), c.atMost);
        expectSplitJoin(*split, c.params);
        EXPECT_TRUE(verifyWheel(c.params, split->wheel).holds);
    }
}

TEST(SplitWheel, PartsShavedByTheBuildersSearchStillJoin)
{
    // The two coverings of 10 numbers' triples go to buildWheel on the part.
    SplitEffort effort = testEffort();
    effort.partSeconds = 0.05;
    std::atomic<bool> stop{false};
    const WheelParams params{20, 3, 5, 5};
    const auto split = splitWheel(params, effort, stop, 5);
    ASSERT_TRUE(split.has_value());
    EXPECT_LE(split->wheel.size(), 40u);
    expectSplitJoin(*split, params);
    EXPECT_TRUE(verifyWheel(params, split->wheel).holds);
}

// 30 numbers "3 из 7" with seven-number tickets, split with parts of up to
// 40,000 m-sets searched (the 21-number "3 из 5" part among them).
std::optional<SplitWheel> splitThirtyThreeOfSeven(std::uint64_t seed, PartMemory* memory = nullptr)
{
    std::atomic<bool> stop{false};
    SplitEffort effort = testEffort();
    effort.setLimit = 40'000;
    effort.memory = memory;
    return splitWheel({30, 3, 7, 7}, effort, stop, seed);
}

// A part that its estimate keeps out of the split is still searched when
// its lower bound makes it hopeful: 30 numbers "3 из 7" with seven-number
// tickets, where three coverings of triples (19 or 18 blocks) are chosen by
// the estimates, but a 21-number "3 из 5" part, estimated at 17, takes 12
// and joins a 9-number covering of 4 (16, the record). The probes are
// bounded by moves, so the seed gives one outcome.
TEST(SplitWheel, APartLeftOutByItsEstimateIsSearchedWhenItsBoundIsHopeful)
{
    const WheelParams params{30, 3, 7, 7};
    const auto split = splitThirtyThreeOfSeven(2);
    ASSERT_TRUE(split.has_value());
    expectSplitJoin(*split, params);
    EXPECT_EQ(split->wheel.size(), 16u);
    ASSERT_EQ(split->parts.size(), 2u);
    EXPECT_EQ(split->parts[1].size, 21);
    EXPECT_EQ(split->parts[1].m, 5);
    EXPECT_TRUE(verifyWheel(params, split->wheel).holds);
}

// A build's rounds share what they found for the parts: a round whose own
// searches do worse on a part (seed 21 alone takes 13 blocks for the
// 21-number part, 17 in all) takes the earlier round's smaller design.
TEST(SplitWheel, ALaterRoundKeepsTheSmallerPartOfAnEarlierRound)
{
    const WheelParams params{30, 3, 7, 7};
    const auto alone = splitThirtyThreeOfSeven(21);
    ASSERT_TRUE(alone.has_value());
    ASSERT_GT(alone->wheel.size(), 16u);

    PartMemory memory;
    const auto first = splitThirtyThreeOfSeven(2, &memory);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->wheel.size(), 16u);
    EXPECT_EQ(memory.recall(21, 5).size(), 12u);
    EXPECT_EQ(memory.recall(9, 3).size(), 4u) << "a part at its lower bound is kept too";
    const auto later = splitThirtyThreeOfSeven(21, &memory);
    ASSERT_TRUE(later.has_value());
    EXPECT_EQ(later->wheel.size(), 16u);
    expectSplitJoin(*later, params);
    EXPECT_TRUE(verifyWheel(params, later->wheel).holds);

    // A design is kept only when smaller than the one kept.
    memory.remember(21, 5, Design(later->wheel.size() + 1));
    EXPECT_EQ(memory.recall(21, 5).size(), 12u);
    EXPECT_TRUE(memory.recall(20, 5).empty());

    // The rounds since the kept design last changed are counted; a design
    // from a fresh start (the part's own design, not the kept one) replaces
    // a kept one of its size, and starts the count again, but not a smaller one.
    PartMemory rounds;
    const Design kept(87, Block{0, 1, 2, 3, 4, 5});
    const Design other(87, Block{6, 7, 8, 9, 10, 11});
    rounds.remember(27, 4, kept);
    rounds.remember(27, 4, other);
    rounds.remember(27, 4, Design(88));
    EXPECT_EQ(rounds.fruitlessRounds(27, 4), 2);
    EXPECT_EQ(rounds.recall(27, 4), kept);
    rounds.remember(27, 4, Design(88), 0, true);
    EXPECT_EQ(rounds.recall(27, 4), kept);
    EXPECT_EQ(rounds.fruitlessRounds(27, 4), 3);
    rounds.remember(27, 4, other, 0, true);
    EXPECT_EQ(rounds.recall(27, 4), other);
    EXPECT_EQ(rounds.fruitlessRounds(27, 4), 0);
    EXPECT_EQ(rounds.fruitlessRounds(21, 5), 0) << "a part never kept";

    // Unfinished while some part is above its lower bound.
    PartMemory bounded;
    bounded.remember(9, 3, Design(4), 4);
    EXPECT_FALSE(bounded.unfinished());
    bounded.remember(21, 5, Design(13), 12);
    EXPECT_TRUE(bounded.unfinished());
    bounded.remember(21, 5, Design(12), 12);
    EXPECT_FALSE(bounded.unfinished());
}

// A part's search that finds a smaller design gives the split joined with it
// at once, before the round ends: each wheel offered holds, and each is
// smaller than the one before. 30 numbers "3 из 7" with seven-number
// tickets, seed 21, whose probes leave the 21-number "3 из 5" part at 13
// blocks; the builder's search on it finds 12.
TEST(SplitWheel, APartsSmallerDesignIsOfferedJoinedAtOnce)
{
    const WheelParams params{30, 3, 7, 7};
    std::mutex mutex;
    std::vector<Wheel> offered;
    SplitEffort effort = testEffort();
    effort.setLimit = 40'000;
    effort.partSeconds = 2.0;
    effort.offer = [&mutex, &offered](const Wheel& wheel) {
        const std::lock_guard lock(mutex);
        offered.push_back(wheel);
    };
    std::atomic<bool> stop{false};
    const auto split = splitWheel(params, effort, stop, 21);
    ASSERT_TRUE(split.has_value());
    ASSERT_FALSE(offered.empty());
    EXPECT_LT(offered.front().size(), 17u) << "the split of the probes' designs has 17 tickets";
    for (std::size_t i = 0; i < offered.size(); ++i) {
        EXPECT_TRUE(verifyWheel(params, offered[i]).holds) << i;
        if (i > 0) {
            EXPECT_LT(offered[i].size(), offered[i - 1].size()) << i;
        }
    }
    EXPECT_LE(split->wheel.size(), offered.back().size());
}

// A stop while the chosen split's parts are searched (the end of a build
// cutting a round short) keeps what was found: the split of the parts'
// smallest designs so far comes back, rather than nothing. The parts'
// searches are given far more work than the test allows; stop is raised as
// soon as the first part (the 9-number covering, at its lower bound at once)
// is kept, so the 21-number part's search is cut short.
TEST(SplitWheel, AStopWhileThePartsAreSearchedGivesTheSplitFoundSoFar)
{
    const WheelParams params{30, 3, 7, 7};
    PartMemory memory;
    SplitEffort effort = testEffort();
    effort.setLimit = 40'000;
    effort.memory = &memory;
    effort.shaveWork = 1'000'000'000'000;
    std::atomic<bool> stop{false};
    std::thread stopper([&memory, &stop] {
        while (memory.recall(9, 3).empty()) std::this_thread::yield();
        stop = true;
    });
    const auto split = splitWheel(params, effort, stop, 2);
    stopper.join();
    ASSERT_TRUE(split.has_value());
    expectSplitJoin(*split, params);
    EXPECT_TRUE(verifyWheel(params, split->wheel).holds);
    ASSERT_EQ(split->parts.size(), 2u);
    EXPECT_EQ(split->parts[0].tickets, 4);
    EXPECT_EQ(static_cast<std::size_t>(split->parts[1].tickets), memory.recall(21, 5).size())
        << "the part joins with its smallest design kept";
}

TEST(SplitWheel, FortyNineNumbersThreeOfSixJoinTheSteinerSystemAndTheThreeOfFourDesign)
{
    // Without search: 77 blocks of S(3,6,22) and 98 of the "3 из 4" design
    // on the other 27 numbers. The builder's first wheel.
    std::atomic<bool> stop{false};
    const WheelParams params{49, 3, 6};
    const auto split = splitWheel(params, instantEffort(), stop, 1);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->wheel.size(), 175u);
    expectSplitJoin(*split, params);
    const auto quick = quickWheel(params);
    ASSERT_TRUE(quick.has_value());
    EXPECT_EQ(*quick, split->wheel);
#ifdef NDEBUG
    EXPECT_TRUE(verifyWheel(params, *quick).holds);
#endif
    // With search, the split only gets smaller.
    const auto searched = splitWheel(params, testEffort(), stop, 1);
    ASSERT_TRUE(searched.has_value());
    EXPECT_LE(searched->wheel.size(), 175u);
    expectSplitJoin(*searched, params);
}

// The constructions that need no search, for every ticket size, proven by
// the verifier: finite planes (every pair on exactly one line), the Steiner
// system, and the pair split with planes and searched coverings as parts.
TEST(WheelConstructions, QuickWheelsForEveryTicketSizeHold)
{
    struct Case {
        WheelParams params;
        std::size_t tickets;  // 0: not fixed
    };
    const Case cases[] = {
        {{13, 2, 2, 4}, 13},  // the projective plane of order 3
        {{25, 2, 2, 5}, 30},  // the affine plane of order 5
        {{31, 2, 2, 6}, 31},  // the projective plane of order 5
        {{49, 2, 2, 7}, 56},  // the affine plane of order 7: the least possible
        {{28, 2, 2, 4}, 63},  // the Hermitian unital over GF(9): the least possible
        {{40, 2, 2, 7}, 0},   // the same plane on fewer points
        {{22, 3, 3}, 77},     // the Steiner system S(3,6,22)
        {{20, 3, 3}, 0},      // restricted to 20 points
        {{27, 3, 4}, 98},     // the "3 из 4" design on the whole pool
        {{24, 3, 5}, 0},      // the same design on fewer points, for more winning numbers
        {{36, 2, 5, 5}, 0},   // four parts
        {{49, 2, 7, 7}, 0},   // six parts
        {{20, 2, 4, 4}, 0},   // three parts
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.params.poolSize) + " " + std::to_string(c.params.t) + "/" +
                     std::to_string(c.params.m) + " k=" + std::to_string(c.params.ticketSize));
        const auto wheel = quickWheel(c.params);
        ASSERT_TRUE(wheel.has_value());
        if (c.tickets > 0) {
            EXPECT_EQ(wheel->size(), c.tickets);
        }
        for (const Ticket& ticket : *wheel) ASSERT_EQ(static_cast<int>(ticket.size()), c.params.ticketSize);
        expectWellFormed(*wheel, c.params.poolSize);
        EXPECT_TRUE(verifyWheel(c.params, *wheel).holds);
        EXPECT_GE(static_cast<int>(wheel->size()), knownLowerBound(c.params));
    }
}

// The covering from sums: every ticket whose positions add up to 0 modulo
// the pool size, and tickets for the t-sets those leave, each of which
// covers some t-set no ticket before it covered. For "t из t" with t + 1
// numbers a ticket, t >= 4; small tables with larger tickets get none.
TEST(WheelConstructions, CoveringByGainHoldsTheZeroSumTicketsAndFillsOnlyWhatTheyLeave)
{
    const WheelParams cases[] = {{13, 4, 4, 5}, {20, 4, 4, 5}, {18, 5, 5, 6}, {14, 6, 6, 7}};
    for (const WheelParams& params : cases) {
        const int n = params.poolSize;
        SCOPED_TRACE(n);
        const std::optional<Wheel> wheel = coveringByGain(params);
        ASSERT_TRUE(wheel.has_value());
        expectWellFormed(*wheel, n);
        EXPECT_TRUE(verifyWheel(params, *wheel).holds);
        const auto sumOf = [](const Ticket& ticket) { return std::accumulate(ticket.begin(), ticket.end(), 0); };
        std::set<std::uint64_t> zeroSum;
        forEachSubset(poolMaskOf(n), params.ticketSize, [&](std::uint64_t set) {
            if (sumOf(maskTicket(set)) % n == 0) zeroSum.insert(set);
        });
        // The zero-sum tickets first, each once; then tickets each covering
        // some t-set none before it covers.
        ASSERT_GT(wheel->size(), zeroSum.size());
        std::set<std::uint64_t> first;
        std::set<std::uint64_t> covered;
        for (std::size_t i = 0; i < wheel->size(); ++i) {
            const std::uint64_t mask = ticketMask((*wheel)[i]);
            bool adds = false;
            forEachSubset(mask, params.t, [&](std::uint64_t set) { adds |= covered.insert(set).second; });
            if (i < zeroSum.size()) first.insert(mask);
            else EXPECT_TRUE(adds) << i;
        }
        EXPECT_EQ(first, zeroSum);
    }
    for (const WheelParams& other : {WheelParams{20, 3, 3, 4}, WheelParams{20, 4, 5, 5}, WheelParams{20, 4, 4, 6}})
        EXPECT_FALSE(coveringByGain(other).has_value());
}

// The packing is every k-set whose elements add up to 0 and whose squares
// add up to 0 in the smallest field of odd characteristic with n elements or
// more (GF(23) for 20 numbers, GF(27) for 26 and 27, GF(17) for 17), read
// off a walk over all k-sets; and no (k - 2)-set lies in two of its blocks.
TEST(WheelConstructions, PowerSumPackingIsTheZeroSumAndSquareSumSets)
{
    struct Case {
        int n, k, q;
    };
    for (const Case& c : {Case{20, 5, 23}, Case{26, 6, 27}, Case{27, 6, 27}, Case{17, 7, 17}}) {
        SCOPED_TRACE(std::to_string(c.n) + " k=" + std::to_string(c.k));
        const std::optional<GaloisField> field = GaloisField::of(c.q);
        ASSERT_TRUE(field.has_value());
        std::set<std::uint64_t> expected;
        forEachSubset(poolMaskOf(c.n), c.k, [&](std::uint64_t set) {
            int sum = 0;
            int squares = 0;
            for (const int x : maskTicket(set)) {
                sum = field->add(sum, x);
                squares = field->add(squares, field->multiply(x, x));
            }
            if (sum == 0 && squares == 0) expected.insert(set);
        });
        const std::vector<std::uint64_t> packing = powerSumPacking(c.n, c.k);
        EXPECT_EQ(std::set<std::uint64_t>(packing.begin(), packing.end()), expected);
        EXPECT_EQ(packing.size(), expected.size());
        ASSERT_FALSE(packing.empty());
        std::set<std::uint64_t> held;
        for (const std::uint64_t block : packing)
            forEachSubset(block, c.k - 2, [&](std::uint64_t set) { EXPECT_TRUE(held.insert(set).second); });
    }
    EXPECT_TRUE(powerSumPacking(20, 2).empty());
}

// "t из k" with t = k - 1 from the sums: every k-set of positions adding up to
// 0 modulo n, and besides them exactly the k-sets that the translation by
// their own sum keeps (found here by trying every set), on pools that Z_n has
// such sets for (12: cosets of orders 2, 3, 4 and 6) and pools it has none for;
// every wheel holds.
TEST(WheelConstructions, SumLottoWheelIsTheZeroSumSetsAndTheSetsTheirSumKeeps)
{
    struct Case {
        int n, k;
    };
    for (const Case& c : {Case{12, 4}, Case{9, 4}, Case{12, 6}, Case{13, 5}, Case{15, 5}, Case{14, 7}, Case{16, 4}}) {
        SCOPED_TRACE(std::to_string(c.n) + " k=" + std::to_string(c.k));
        std::set<std::uint64_t> expected;
        int kept = 0;
        forEachSubset(poolMaskOf(c.n), c.k, [&](std::uint64_t set) {
            int sum = 0;
            for (const int x : maskTicket(set)) sum += x;
            const int s = sum % c.n;
            std::uint64_t moved = 0;
            for (const int x : maskTicket(set)) moved |= std::uint64_t{1} << ((x + s) % c.n);
            if (s == 0 || moved == set) expected.insert(set);
            if (s != 0 && moved == set) ++kept;
        });
        const std::vector<std::uint64_t> wheel = sumLottoWheel(c.n, c.k);
        EXPECT_EQ(std::set<std::uint64_t>(wheel.begin(), wheel.end()), expected);
        EXPECT_EQ(wheel.size(), expected.size());
        if (c.n % 2 == 0 && c.k % 2 == 0) {
            EXPECT_GT(kept, 0);
        }
        const WheelParams params{c.n, c.k - 1, c.k, c.k};
        EXPECT_TRUE(verifyMasks(params, wheel).holds);
        EXPECT_EQ(sumLottoWheelSize(params), static_cast<std::int64_t>(binomial(c.n, c.k)) / c.n);
    }
    EXPECT_EQ(sumLottoWheelSize(WheelParams{20, 3, 5, 5}), 0);
    EXPECT_EQ(sumLottoWheelSize(WheelParams{20, 4, 4, 5}), 0);
}

// "t из k" with t = k - 2 from the power sums: the packing's blocks first,
// then only k-sets that no block meets in k - 2 numbers, no two of them
// meeting so either; every wheel holds. The builder offers it on the large
// tables alone.
TEST(WheelConstructions, PowerSumLottoWheelIsThePackingAndTheSetsItLeaves)
{
    struct Case {
        int n, k;
    };
    for (const Case& c : {Case{12, 6}, Case{20, 6}, Case{15, 5}, Case{16, 7}, Case{19, 7}}) {
        SCOPED_TRACE(std::to_string(c.n) + " k=" + std::to_string(c.k));
        const std::vector<std::uint64_t> packing = powerSumPacking(c.n, c.k);
        const std::vector<std::uint64_t> wheel = powerSumLottoWheel(c.n, c.k);
        ASSERT_GE(wheel.size(), packing.size());
        EXPECT_TRUE(std::equal(packing.begin(), packing.end(), wheel.begin()));
        const int t = c.k - 2;
        for (std::size_t i = packing.size(); i < wheel.size(); ++i) {
            EXPECT_EQ(std::popcount(wheel[i]), c.k);
            for (std::size_t j = 0; j < i; ++j) EXPECT_LT(std::popcount(wheel[i] & wheel[j]), t) << i << " " << j;
        }
        EXPECT_TRUE(verifyMasks(WheelParams{c.n, t, c.k, c.k}, wheel).holds);
    }
    EXPECT_TRUE(powerSumLottoWheelApplies(WheelParams{49, 5, 7, 7}));
    EXPECT_FALSE(powerSumLottoWheelApplies(WheelParams{40, 5, 7, 7}));
    EXPECT_FALSE(powerSumLottoWheelApplies(WheelParams{49, 4, 6, 6}));
    EXPECT_FALSE(powerSumLottoWheelApplies(WheelParams{49, 6, 7, 7}));
}

// Both fills cover everything, as carefully as asked: the fill by gain with
// each ticket grown from its best first number alone or the best of several
// so grown, each ticket covering some m-set none before it covers; the
// greedy fill with the usual tickets tried a step or four times as many.
TEST(WheelConstructions, FillsCoverEverySetAtAnyCare)
{
    for (const WheelParams& params : {WheelParams{16, 3, 3, 6}, WheelParams{14, 3, 4, 5}, WheelParams{15, 4, 4, 7}})
        for (const int care : {1, 4}) {
            SCOPED_TRACE(std::to_string(params.poolSize) + " " + std::to_string(care));
            CoverState byGain(params, CoverState::Owners::Never);
            CoverState greedy(params, CoverState::Owners::Never);
            Rng rng(3);
            const std::atomic<bool> stop{false};
            ASSERT_TRUE(fillByGain(byGain, rng, stop, care));
            ASSERT_TRUE(greedyFill(greedy, rng, [] { return false; }, [] { return false; }, care));
            for (const CoverState* state : {&byGain, &greedy}) {
                EXPECT_EQ(state->uncovered(), 0);
                EXPECT_TRUE(verifyWheel(params, wheelOfMasks(state->tickets())).holds);
            }
            CoverState replay(params, CoverState::Owners::Never);
            for (const std::uint64_t ticket : byGain.tickets()) {
                const std::int64_t before = replay.uncovered();
                replay.add(ticket);
                EXPECT_LT(replay.uncovered(), before);
            }
        }
}

// With tickets of t + 2 numbers on a large table (40 numbers "4 из 4" with
// six-number tickets, 91,390 4-sets) the covering starts from the packing,
// each block once, and fills the rest as the sums' rest is filled; below
// 90,000 t-sets there is none, the searches' own start doing as well.
TEST(WheelConstructions, CoveringByGainStartsFromThePackingOnLargeTables)
{
    const WheelParams params{40, 4, 4, 6};
    const std::optional<Wheel> wheel = coveringByGain(params);
    ASSERT_TRUE(wheel.has_value());
    expectWellFormed(*wheel, 40);
    EXPECT_TRUE(verifyWheel(params, *wheel).holds);
    const std::vector<std::uint64_t> packing = powerSumPacking(40, 6);
    ASSERT_LT(packing.size(), wheel->size());
    const std::set<std::uint64_t> blocks(packing.begin(), packing.end());
    std::set<std::uint64_t> first;
    for (std::size_t i = 0; i < packing.size(); ++i) first.insert(ticketMask((*wheel)[i]));
    EXPECT_EQ(first, blocks);
    for (const WheelParams& small : {WheelParams{39, 4, 4, 6}, WheelParams{39, 4, 4, 7}, WheelParams{27, 5, 5, 7}})
        EXPECT_FALSE(coveringByGain(small).has_value());
}
