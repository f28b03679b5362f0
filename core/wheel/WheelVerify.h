#pragma once
// Proof of a wheel's guarantee: every m-subset of the pool is checked.
#include "Wheel.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace kestor::wheel {

struct Verification {
    bool holds = false;
    // When it does not hold: the first m pool positions (ascending, in
    // lexicographic order of the m-subsets) that no ticket meets in t places.
    std::vector<int> counterexample;
};

// Whether the ticket is k (params.ticketSize) distinct positions of 0..n-1.
bool validTicket(const WheelParams& params, const Ticket& ticket);

// Checks the wheel against every m-subset of the pool, exhaustively. Tickets
// must be k (params.ticketSize) distinct positions of 0..n-1 (a ticket of
// another size, outside the pool or with a repeat makes the wheel fail with
// an empty counterexample).
//
// Two ways give the same verdict and counterexample: marking every m-set a
// ticket covers (the tickets times the sets each covers), or growing m-sets
// position by position and cutting off every partial set some ticket
// already meets in t places (fast for few tickets that each cover much, as
// "3 из 7" on 49 numbers). Automatic marks when that costs at most
// MarkingLimit sets.
enum class VerifyMethod { Automatic, Marking, Search };
inline constexpr std::uint64_t MarkingLimit = 30'000'000;
std::uint64_t markingCost(const WheelParams& params, std::size_t tickets);
// When cancel is given and raised meanwhile, the check ends early and the
// wheel counts as not holding (with an empty counterexample).
Verification verifyWheel(const WheelParams& params, const Wheel& wheel, VerifyMethod method = VerifyMethod::Automatic,
                         const std::atomic<bool>* cancel = nullptr);

}  // namespace kestor::wheel
