#pragma once
// The wheel builder: the smallest wheel it can find for a pool size and a
// guarantee, within a time limit, every returned wheel proven by the verifier.
#include "Bounds.h"
#include "Wheel.h"
#include "WheelChecks.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <span>

namespace kestor::wheel {

// Bytes a ticket takes in the build beside the searches: its mask among the
// smallest wheel's, and its place in the wheel being proven.
inline constexpr std::uint64_t WheelBytesPerTicket = 2 * sizeof(std::uint64_t);
static_assert(sizeof(Ticket) <= sizeof(std::uint64_t));

// The budget of a build in a process of its own (the command-line builder):
// with the constructions' tables and the verifier beside it, the process
// stays under 200 MB. A window, which holds some 40 MiB of its own, gives
// the build that much less (WindowMemoryShare).
inline constexpr std::uint64_t DefaultMemoryBudget = std::uint64_t{140} << 20;
inline constexpr std::uint64_t WindowMemoryShare = std::uint64_t{40} << 20;

struct BuildOptions {
    double timeLimitSeconds = 60.0;  // the search ends by then at the latest
    int threads = 2;                 // independent searches side by side
    std::uint64_t seed = 0;          // 0: seeded afresh from the system
    // When given and raised, the build ends as soon as it can, without a
    // wheel if it has none yet and without proving any further one: for a
    // caller that no longer wants the result (a window closing). A plain
    // stop, by contrast, still returns a holding wheel.
    const std::atomic<bool>* abandon = nullptr;
    // The searches' tables together stay within this many bytes; a search
    // whose table does not fit is not started (with none started and no
    // construction, the build reports the lack of memory).
    std::uint64_t memoryBudget = DefaultMemoryBudget;
    // A wheel for params to go on from (a part of a split that an earlier
    // round took further): verified first and kept as the smallest known,
    // so the searches start from it instead of from a wheel of their own.
    // Ignored when it does not hold. Verified on the calling thread, so
    // meant for the small pools of a split's parts.
    Wheel start{};
    // When given, called with each wheel the build keeps as its smallest so
    // far, once proven, on the thread that found it: a split's search of a
    // part offers the whole pool's wheel joined with the part's smaller
    // design at once, instead of at the end of its round.
    std::function<void(const Wheel&)> kept{};
    // Whether the constructions run beside the searches: not for a
    // construction's own search of a wheel it has made (start).
    bool constructions = true;
    // Builds of other pools this one is inside of (a construction's search
    // of a neighbouring pool's design, constructWheel's nesting).
    int nesting = 0;
    // Whether a small pool is split into parts too (constructWheel's
    // splitsSmallPools): not in the build of a split's own part.
    bool splitsSmallPools = true;
};

struct BuildProgress {
    int bestTickets = 0;          // tickets in the smallest verified wheel so far (0: none yet)
    std::int64_t uncovered = 0;   // m-sets the search's current candidate leaves uncovered
    double seconds = 0.0;         // since the build started
};

struct BuildResult {
    Wheel wheel;              // the smallest verified wheel found
    bool cancelled = false;   // the stop flag ended the build before its time limit
    double seconds = 0.0;
    int lowerBound = 0;       // knownLowerBound(params): no wheel is smaller (0: none known)
};

// Builds a wheel for params (checked first with checkWheelParams; bad parameters
// raise before any search). Runs until the time limit, until stop becomes
// true, or until the wheel reaches knownLowerBound(params), the smallest
// possible size. progress, when given, is called from a search thread, never
// from two at once, a few times a second at most. The returned wheel always
// holds; after a stop it may be empty when none was proven yet. A failure in
// a search (lack of memory among them) ends that search only: the build
// returns the best wheel of the others, or raises kestor::Error with the
// reason when there is none.
BuildResult buildWheel(const WheelParams& params, const BuildOptions& options, const std::atomic<bool>& stop,
                       const std::function<void(const BuildProgress&)>& progress = {});

// Programs that build wheels call this once at their start: blocks of 64 kB
// and more then get pages of their own, returned to the system when freed.
// The C library otherwise keeps freed memory for later allocations, raising
// the size from which a block gets pages of its own as large blocks come and
// go, and after a few builds in one process the blocks of the next come from
// what it kept, around what was not freed: 39 numbers "4 из 7" with
// seven-number tickets after 30 numbers "3 из 7" and "4 из 7" peaked at
// 255 MB and held 120 MB between builds. With this, and buildWheel trimming
// what a build freed at its end: 153 MB at the peak, 15 MB between.
void returnFreedMemoryPromptly();

}  // namespace kestor::wheel
