#pragma once
// A second local search for small coverings: a weighted tabu walk at a fixed
// number of tickets (clause weighting, as local search does for
// satisfiability). Every m-set has a weight, 1 at the start. Each step takes
// a random uncovered m-set, the tickets that meet it most, and every change
// of one of their numbers for one of the set's; the change that loses the
// least weight (the weights of the sets it leaves uncovered less those it
// newly covers) is made, even when it loses, unless it brings back a number
// removed from that ticket a few steps before. When the best change gains
// nothing, every uncovered set's weight grows by one, so that sets left
// uncovered for long pull the wheel towards them.
//
// On some coverings it finds in seconds what the annealing (annealWheel)
// finds in minutes or not at all, on others it does worse. Measured in an
// optimised build, one thread, from a few tickets above the size named:
//   15 numbers "4 из 4", seven-number tickets: 57 in 1 to 7 s in 5 of 6
//     walks, against about a third of the annealing's searches of 20 s;
//   16 numbers "4 из 4", seven-number tickets: 76 in 4 to 7 s;
//   20 numbers "3 из 3": not even 77 in 10 s, where the annealing finds 72
//     within a second;
//   27 numbers "3 из 4" (not a covering): far behind the annealing;
// so it only walks coverings, and beside the annealing, never instead of it
// (WheelBuilder.cpp, SplitWheel.cpp).
#include "WheelSearch.h"

#include <array>
#include <cstdint>
#include <vector>

namespace kestor::wheel {

// Tables of at most this many m-sets are walked (a count, a weight and a bit
// an m-set: under 6 MB).
inline constexpr std::int64_t WalkSetLimit = 1'000'000;

// The weighted change of every move of one ticket of a covering (t = m):
// each of its numbers `outs` for each of `ins`, the weights of the sets the
// move leaves uncovered less those it newly covers. The sets a move uncovers
// are the number x going out with t - 1 other numbers of the ticket,
// whatever comes in; the sets it covers are the number y coming in with
// t - 1 numbers of the ticket other than x: those with any t - 1 numbers of
// the ticket less those among them holding x. So every move of the ticket
// is judged from one pass over the (t-1)-subsets per number out and per
// number in, rather than two passes per move.
class TicketMoves {
public:
    // Judges the moves of ticket (held by state) by the weights of its m-sets.
    void judge(const CoverState& state, const std::vector<std::uint32_t>& weights, std::uint64_t ticket,
               std::uint64_t ins, std::uint64_t outs);
    // The change of the weighted uncovered count that moving the number `out`
    // for `in` (single bits, judged last) makes.
    std::int64_t delta(std::uint64_t out, std::uint64_t in) const;

private:
    // By pool position: the weight a number out uncovers, the weight a
    // number in covers, and of that the part in sets holding a number out.
    std::array<std::int64_t, 64> loss_{};
    std::array<std::int64_t, 64> gain_{};
    std::array<std::array<std::int64_t, 64>, 64> gainWithout_{};
};

// Wheels of at most this many tickets by the Schönheim bound are walked: a
// step scans the whole wheel for the tickets nearest its target, and beyond
// a few thousand tickets (tens of thousands at 40 numbers "5 из 5" with
// seven-number tickets) the walk hardly moves.
inline constexpr int WalkTicketLimit = 2000;

// Whether the walk is meant for params: coverings (t = m) of a table of at
// most WalkSetLimit m-sets and of at most WalkTicketLimit tickets by the bound.
bool walkSuits(const WheelParams& params);

// Searches for a covering wheel of `size` tickets, from as many random
// tickets with fresh weights; then, each time it finds one, reports it to
// hooks.found and searches again one ticket below the smallest known, until
// hooks.stopped, the move limit, or a wheel of lowerBound tickets. A smaller
// wheel found meanwhile by another search (hooks.better) moves it below that
// one. The walk starts afresh from random tickets on each size: from a wheel
// one ticket larger less a ticket it rarely finds its way (15 numbers
// "4 из 4" with seven-number tickets: 57 in none of 6 searches of 10 s from
// 58 less a ticket, in all 6 from 57 random tickets).
void walkWheel(const WheelParams& params, int size, Rng& rng, int lowerBound, const SearchHooks& hooks);

}  // namespace kestor::wheel
