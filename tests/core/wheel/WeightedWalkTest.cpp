// The weighted walk: its judgement of every move of a ticket against the
// weights of the uncovered sets counted before and after the move, the
// coverings it finds (each proven by a plain walk), and how it heeds a stop
// and another search's smaller wheel.
#include "wheel/WeightedWalk.h"
#include "wheel/WheelSets.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

using namespace kestor::wheel;

namespace {

// The weight of the m-sets no ticket meets in t numbers, by a plain walk
// over every m-set.
std::int64_t uncoveredWeight(const WheelParams& params, const std::vector<std::uint64_t>& wheel,
                             const std::vector<std::uint32_t>& weights)
{
    std::int64_t total = 0;
    for (std::uint32_t index = 0; index < binomial(params.poolSize, params.m); ++index) {
        const std::uint64_t set = msetMask(index, params.m, params.poolSize);
        bool covered = false;
        for (std::uint64_t ticket : wheel) covered = covered || std::popcount(ticket & set) >= params.t;
        if (!covered) total += weights[index];
    }
    return total;
}

std::uint64_t randomTicket(Rng& rng, int n, int k)
{
    std::uint64_t ticket = 0;
    while (std::popcount(ticket) < k) ticket |= std::uint64_t{1} << (rng() % static_cast<std::uint64_t>(n));
    return ticket;
}

}  // namespace

TEST(TicketMoves, EveryMoveOfATicketChangesTheUncoveredWeightAsCountedBeforeAndAfter)
{
    // Few tickets, so that sets are uncovered, covered once and more.
    const struct {
        WheelParams params;
        int tickets;
    } cases[] = {{{7, 2, 2, 3}, 3}, {{10, 3, 3, 5}, 6}, {{12, 4, 4, 7}, 8}, {{9, 3, 3, 4}, 10}, {{11, 2, 2, 6}, 2}};
    Rng rng(2026);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.params.poolSize << " " << c.params.t << " " << c.params.ticketSize);
        const WheelParams& params = c.params;
        CoverState state(params, CoverState::Owners::Never);
        std::vector<std::uint64_t> wheel;
        for (int i = 0; i < c.tickets; ++i) {
            wheel.push_back(randomTicket(rng, params.poolSize, params.ticketSize));
            state.add(wheel.back());
        }
        std::vector<std::uint32_t> weights(binomial(params.poolSize, params.m));
        for (std::uint32_t& weight : weights) weight = 1 + static_cast<std::uint32_t>(rng() % 100);
        const std::int64_t before = uncoveredWeight(params, wheel, weights);
        for (int i = 0; i < c.tickets; ++i) {
            const std::uint64_t ticket = wheel[static_cast<std::size_t>(i)];
            const std::uint64_t outside = poolMaskOf(params.poolSize) & ~ticket;
            TicketMoves moves;
            moves.judge(state, weights, ticket, outside, ticket);
            for (std::uint64_t ins = outside; ins; ins &= ins - 1)
                for (std::uint64_t outs = ticket; outs; outs &= outs - 1) {
                    const std::uint64_t in = ins & (~ins + 1);
                    const std::uint64_t out = outs & (~outs + 1);
                    std::vector<std::uint64_t> changed = wheel;
                    changed[static_cast<std::size_t>(i)] = (ticket & ~out) | in;
                    ASSERT_EQ(moves.delta(out, in), uncoveredWeight(params, changed, weights) - before)
                        << "ticket " << i << " out " << std::countr_zero(out) << " in " << std::countr_zero(in);
                }
        }
    }
}

TEST(WeightedWalk, FindsEverSmallerCoveringsDownToTheBoundEachHoldingByAPlainWalk)
{
    // Pairs of 7 numbers in triples: the Fano plane's 7 lines. Triples of
    // 8 numbers in four-number tickets: the 14 blocks of the Steiner system
    // S(3,4,8). Both are as few as the Schönheim bound allows, where the
    // walk ends of itself.
    const struct {
        WheelParams params;
        int start;
        int lowerBound;
    } cases[] = {{{7, 2, 2, 3}, 10, 7}, {{8, 3, 3, 4}, 20, 14}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.params.poolSize);
        Rng rng(7);
        std::vector<int> sizes;
        SearchHooks hooks;
        hooks.found = [&](const std::vector<std::uint64_t>& wheel) {
            EXPECT_EQ(uncoveredWeight(c.params, wheel, std::vector<std::uint32_t>(binomial(c.params.poolSize, c.params.m), 1)), 0);
            for (std::uint64_t ticket : wheel) EXPECT_EQ(std::popcount(ticket), c.params.ticketSize);
            sizes.push_back(static_cast<int>(wheel.size()));
            return sizes.back();
        };
        hooks.stopped = [] { return false; };
        hooks.moveLimit = 5'000'000;  // were it ever lost
        walkWheel(c.params, c.start, rng, c.lowerBound, hooks);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.front(), c.start);
        for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_EQ(sizes[i], sizes[i - 1] - 1);
        EXPECT_EQ(sizes.back(), c.lowerBound);
    }
}

TEST(WeightedWalk, EndsAtTheBoundAStopOrTheMoveLimitAndGoesBelowASmallerWheelFoundElsewhere)
{
    const WheelParams fano{7, 2, 2, 3};
    Rng rng(11);
    {
        // Another search already holds 7 tickets: nothing below the bound is sought.
        int found = 0;
        SearchHooks hooks;
        hooks.found = [&](const std::vector<std::uint64_t>&) { return ++found, 7; };
        hooks.stopped = [] { return false; };
        walkWheel(fano, 9, rng, 7, hooks);
        EXPECT_EQ(found, 1);
    }
    {
        // Six tickets never cover: the walk ends on the stop, or the move limit.
        for (const bool byLimit : {false, true}) {
            int looks = 0;
            SearchHooks hooks;
            hooks.found = [](const std::vector<std::uint64_t>&) -> int {
                ADD_FAILURE() << "no six triples cover the pairs of seven";
                return 0;
            };
            hooks.stopped = [&] { return !byLimit && ++looks > 20; };
            if (byLimit) hooks.moveLimit = 100'000;
            walkWheel(fano, 6, rng, 1, hooks);
            if (!byLimit) {
                EXPECT_EQ(looks, 21);
            }
        }
    }
    {
        // A 5-ticket wheel handed over while it seeks 6 takes it to 4.
        std::vector<int> asked;
        SearchHooks hooks;
        hooks.found = [](const std::vector<std::uint64_t>&) { return 0; };
        hooks.better = [&](int below) {
            asked.push_back(below);
            return below > 5 ? std::vector<std::uint64_t>(5, 0b111) : std::vector<std::uint64_t>{};
        };
        hooks.stopped = [&] { return asked.size() >= 3; };
        walkWheel(fano, 6, rng, 1, hooks);
        ASSERT_GE(asked.size(), 2u);
        EXPECT_EQ(asked[0], 7);
        EXPECT_EQ(asked[1], 5);
    }
}

TEST(WeightedWalk, WalksOnlySmallCoverings)
{
    const struct {
        WheelParams params;
        bool suits;
    } cases[] = {
        {{15, 4, 4, 7}, true},   // 1,365 sets, 41 tickets by the bound
        {{30, 4, 4, 6}, true},   // 27,405 sets, 1,830 tickets
        {{27, 3, 4, 6}, false},  // not a covering
        {{40, 5, 5, 7}, false},  // tens of thousands of tickets
        {{49, 5, 5, 6}, false},  // 1.9 million sets
    };
    for (const auto& c : cases) EXPECT_EQ(walkSuits(c.params), c.suits) << c.params.poolSize << " " << c.params.t;
}
