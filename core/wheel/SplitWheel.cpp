#include "SplitWheel.h"

#include "Bounds.h"
#include "WeightedWalk.h"
#include "WheelBuilder.h"
#include "WheelSets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <random>

namespace kestor::wheel {

namespace {

constexpr int Infinite = INT_MAX / 4;

// A search from a part's wheel does better in fresh runs of this much work
// than in one long run (measured on 27 numbers "3 из 4", where it shaves the
// 98-block design built on S(3,6,22)).
constexpr std::int64_t ShaveRunWork = 1'000'000'000;

// A part at hand whose kept design has come out of this many rounds in a row
// no smaller is searched, in the next round, from its own design instead,
// for FreshFactor times the round's seconds; what that fresh start finds
// replaces the kept design when it is no larger. The kept design may be a
// dead end: restarts from some 87-block designs of 27 numbers "3 из 4" never
// reach 86, while from others most searches do. 49 numbers "3 из 6"
// (22 + 27), builds of five minutes: 163 in 15 of 16 (seeds 301 to 309 and
// 401 to 407; nine of them after a fresh start, at 168 to 294 s), against
// 3 of 7 before; seed 301 ends at 164 without fresh starts.
constexpr int FreshAfterRounds = 3;
constexpr double FreshFactor = 3.0;

// The share of a covering part's seconds that goes to the weighted walk
// (buildPart), the rest to the builder's annealing.
constexpr double WalkShare = 0.75;

// Moves a probe judges at least, whatever its work says: moveWork counts
// every m-set a move could touch, while a part small enough to probe keeps
// its sole and uncovered lists and judges a move by them, several times
// faster where m - t = 2. Under 0.1 s at every part size probed (21 numbers
// "3 из 5" with seven-number blocks reaches 12 within them, 16 within the
// 12,000 its work allows).
constexpr std::int64_t ProbeMoves = 50'000;

// Work of one move of a part's search: the m-sets it touches on each side
// (t - 1 more of the block's numbers and m - t outside both), the scan of the
// blocks for the move's candidates, and the rest of the move. A unit is
// about 8 ns in an optimised build (measured on 18 numbers "3 из 3" with
// seven-number blocks and on 27 numbers "3 из 4").
std::int64_t moveWork(int v, int k, int t, int m, std::size_t blocks)
{
    return static_cast<std::int64_t>(binomial(k - 1, t - 1) * binomial(v - k - 1, m - t) + blocks) + 50;
}

// Blocks of k that a part of v numbers with "t из m" needs at least: the
// Schönheim bound for a covering (m = t); otherwise its m-sets over the most
// one block meets in t numbers.
int partLowerBound(int v, int k, int t, int m)
{
    if (m == t) return schonheimBound(v, k, t);
    const std::uint64_t per = coveredPerTicket(v, t, m, k);
    return static_cast<int>((binomial(v, m) + per - 1) / per);
}

// How far above its lower bound a searched part ends, before any part was
// searched, by m - t: a covering close to the Schönheim bound, a lotto
// design well above the count of its m-sets (27 numbers "3 из 4": 41 by the
// count, about 90 found; 49 numbers "3 из 6": 54 by the count, 163 the
// record).
constexpr std::array<double, 6> FirstRatio{1.15, 2.2, 2.7, 3.1, 3.5, 3.9};

// Chooses the split and gathers the parts' wheels.
class Planner {
public:
    Planner(const WheelParams& params, const SplitEffort& effort, const std::atomic<bool>& stop, std::uint64_t seed)
        : n_(params.poolSize), t_(params.t), m_(params.m), k_(params.ticketSize), effort_(effort), stop_(stop),
          rng_(seed)
    {
        for (int v = 1; v <= n_; ++v)
            for (int mm = t_; mm <= m_ && mm <= v; ++mm) {
                Leaf& leaf = leafAt(v, mm);
                leaf.lowerBound = v <= k_ ? 1 : partLowerBound(v, k_, t_, mm);
                if (v <= k_ || (v == n_ && mm == m_)) continue;
                // A design no smaller than the one for a guarantee of fewer
                // is not kept again: that one serves (a covering of the
                // t-sets serves every m), and copies of large coverings for
                // every m would take tens of megabytes.
                Design design = instantPartDesign(v, t_, mm, k_, effort_.searchParts, PartBlockLimit);
                const Design* fewer = mm > t_ ? &leafAt(v, mm - 1).design : nullptr;
                if (fewer == nullptr || fewer->empty() || design.size() < fewer->size()) leaf.design = std::move(design);
            }
    }

    std::optional<SplitWheel> run()
    {
        int probes = 0;
        for (;;) {
            solve();
            if (cost_[index(n_, m_)] >= Infinite) return std::nullopt;
            // A split far above what a search of the whole pool is likely to
            // reach is not worth its searches ("4 из 6" on 49 numbers: a
            // covering of 47 numbers' 4-sets, some 14,000 blocks).
            if (effort_.worthFactor > 0 && probes == 0 &&
                cost_[index(n_, m_)] > effort_.worthFactor * partLowerBound(n_, k_, t_, m_) * ratio(m_))
                return std::nullopt;
            std::vector<PlanLeaf> leaves;
            collect(n_, m_, 0, leaves);
            bool probed = false;
            for (const PlanLeaf& leaf : leaves) {
                // (a split into equal parts names one part twice)
                if (!leaf.estimated || leafAt(leaf.size, leaf.m).tried) continue;
                if (probes >= effort_.maxProbes) {
                    // Enough searching: the rest is chosen among the parts at hand.
                    for (Leaf& each : leaves_) each.tried = true;
                    break;
                }
                ++probes;
                probe(leaf.size, leaf.m);
                probed = true;
                if (stop_.load()) return std::nullopt;
            }
            if (!probed && std::none_of(leaves.begin(), leaves.end(), [](const PlanLeaf& l) { return l.estimated; })) {
                // The split is made of parts at hand. A part whose estimate
                // kept it out may still do better than estimated: with
                // probes left, the parts of the split that would win if each
                // part not yet searched took only its lower bound are
                // searched too, and the split chosen again (30 numbers
                // "3 из 7" with seven-number tickets: a 21-number "3 из 5"
                // part, estimated at 17 blocks, takes 12, and joined with a
                // 9-number part of 4 it beats three coverings of 19).
                if (probes >= effort_.maxProbes || !probeHopefulParts(probes)) break;
                if (stop_.load()) return std::nullopt;
            }
        }
        std::vector<PlanLeaf> leaves;
        collect(n_, m_, 0, leaves);
        // A split of parts all at hand without search is quickWheel's wheel,
        // offered already: the round only shaves it, and long.
        const bool atHand = std::none_of(leaves.begin(), leaves.end(), [this](const PlanLeaf& leaf) {
            return leaf.from > 0 && leafAt(leaf.size, leaf.from).searched;
        });
        // A stop while the parts are searched (a build's end cutting a long
        // round short) keeps what the searches found so far: every part
        // holds a design by now, the smallest known, so the join holds.
        shave(leaves, atHand);
        return join(leaves);
    }

private:
    struct Leaf {
        Design design;          // the smallest design at hand for the part (empty: none)
        bool tried = false;     // searched already: no more estimate
        bool searched = false;  // the design comes from a search
        int lowerBound = 0;
    };

    // A part in the chosen split, and where its blocks come from.
    struct PlanLeaf {
        int first = 0;
        int size = 0;
        int m = 0;
        int from = 0;          // the design of (size, from) serves it (from <= m); 0: no ticket or one
        bool estimated = false;
    };

    struct Value {
        int blocks = Infinite;
        int from = 0;
        bool estimated = false;
    };

    static std::size_t index(int v, int mm) { return static_cast<std::size_t>(v) * 8 + static_cast<std::size_t>(mm); }
    Leaf& leafAt(int v, int mm) { return leaves_[index(v, mm)]; }
    const Leaf& leafAt(int v, int mm) const { return leaves_[index(v, mm)]; }

    bool searchable(int v, int mm) const
    {
        return effort_.searchParts && v > k_ && !(v == n_ && mm == m_) && binomial(v, mm) <= effort_.setLimit;
    }

    double ratio(int mm) const
    {
        const auto d = static_cast<std::size_t>(mm - t_);
        if (observed_[d] > 0) return ratioSum_[d] / observed_[d];
        return FirstRatio[std::min(d, FirstRatio.size() - 1)];
    }

    int estimate(int v, int mm) const
    {
        if (hopeful_) return leafAt(v, mm).lowerBound;
        return static_cast<int>(std::ceil(leafAt(v, mm).lowerBound * ratio(mm)));
    }

    // Searches the parts not yet searched of the split that is best when
    // each of them takes only its lower bound, if that split beats the one
    // chosen; true when any was searched.
    bool probeHopefulParts(int& probes)
    {
        const int chosen = cost_[index(n_, m_)];
        hopeful_ = true;
        solve();
        std::vector<PlanLeaf> leaves;
        collect(n_, m_, 0, leaves);
        const bool better = cost_[index(n_, m_)] < chosen;
        hopeful_ = false;
        bool probed = false;
        if (better)
            for (const PlanLeaf& leaf : leaves) {
                if (!leaf.estimated || leafAt(leaf.size, leaf.m).tried || probes >= effort_.maxProbes) continue;
                ++probes;
                probe(leaf.size, leaf.m);
                probed = true;
                if (stop_.load()) break;
            }
        solve();
        return probed;
    }

    // What a part of v numbers with "t из mm" costs as one piece: nothing
    // when it can never hold mm winning numbers, one ticket when it fits on
    // one, else the smallest design at hand for it (or for a smaller m,
    // which serves it too), or the estimate of a search not yet made.
    Value leafValue(int v, int mm) const
    {
        if (mm > v) return {0, 0, false};
        if (mm < t_) return {};
        if (v == n_ && mm == m_) return {};
        if (v <= k_) return {1, 0, false};
        Value value;
        for (int from = t_; from <= mm; ++from) {
            const auto blocks = static_cast<int>(leafAt(v, from).design.size());
            if (blocks > 0 && blocks < value.blocks) value = {blocks, from, false};
        }
        // A search may beat the part's design at hand, too (the "3 из 4"
        // design of 27 numbers has 98 blocks where about 90 are estimated).
        const Leaf& own = leafAt(v, mm);
        if (!own.tried && searchable(v, mm)) {
            const int guess = estimate(v, mm);
            if (guess < value.blocks) value = {guess, mm, true};
        }
        return value;
    }

    // The fewest blocks for every v numbers and guarantee "t из mm", as one
    // part or split in two (m = m1 + m2 - 1; the split of a part is itself
    // split further, which gives splits in any number of parts).
    void solve()
    {
        cost_.assign(leaves_.size(), Infinite);
        choice_.assign(leaves_.size(), 0);
        for (int v = 1; v <= n_; ++v)
            for (int mm = 1; mm <= m_; ++mm) {
                int best = leafValue(v, mm).blocks;
                int chosen = 0;
                for (int v1 = 1; v1 < v; ++v1)
                    for (int m1 = 1; m1 <= mm; ++m1) {
                        const int total = cost_[index(v1, m1)] + cost_[index(v - v1, mm + 1 - m1)];
                        if (total < best) {
                            best = total;
                            chosen = v1 * 8 + m1;
                        }
                    }
                cost_[index(v, mm)] = std::min(best, Infinite);
                choice_[index(v, mm)] = chosen;
            }
    }

    void collect(int v, int mm, int first, std::vector<PlanLeaf>& leaves) const
    {
        const int chosen = choice_[index(v, mm)];
        if (chosen == 0) {
            const Value value = leafValue(v, mm);
            leaves.push_back({first, v, mm, value.from, value.estimated});
            return;
        }
        const int v1 = chosen / 8;
        const int m1 = chosen % 8;
        collect(v1, m1, first, leaves);
        collect(v - v1, mm + 1 - m1, first + v1, leaves);
    }

    // Searches a part from random blocks; its wheel joins the parts at hand,
    // and its size teaches the estimate of the parts not yet searched.
    void probe(int v, int mm)
    {
        Leaf& leaf = leafAt(v, mm);
        leaf.tried = true;
        const int guess = estimate(v, mm);
        LottoSearch search;
        search.poolSize = v;
        search.blockSize = k_;
        search.t = t_;
        search.m = mm;
        search.startBaseBlocks = guess + guess / 2 + 2;
        // A greedy wheel leaves the search its whole budget for shaving
        // (21 numbers "3 из 5" with seven-number blocks: 12 within the
        // budget, against 17 from random blocks).
        search.greedyStart = true;
        search.enoughBlocks = leaf.lowerBound;
        search.moveBudget = std::max<std::int64_t>(
            ProbeMoves, effort_.probeWork / moveWork(v, k_, t_, mm, static_cast<std::size_t>(guess)));
        std::optional<Design> found = searchLottoDesign(search, rng_, stop_);
        // A search that found nothing says the part needs more blocks than
        // it started with.
        const auto d = static_cast<std::size_t>(mm - t_);
        const double blocks = found ? static_cast<double>(found->size()) : 1.25 * search.startBaseBlocks;
        ratioSum_[d] += blocks / std::max(1, leaf.lowerBound);
        ++observed_[d];
        if (!found) return;
        if (leaf.design.empty() || found->size() < leaf.design.size()) {
            leaf.design = std::move(*found);
            leaf.searched = true;
        }
    }

    // The builder's own search on a part (leaf, one of the split's leaves),
    // for its own guarantee, for the seconds given at most, going on from
    // `start` (the smallest design of the part known to the build, kept from
    // round to round in its PartMemory). On many coverings
    // of a few dozen numbers it does better than a short searchLottoDesign
    // run (17 numbers "3 из 3" with five-number tickets: 86 blocks against
    // about 100), on some worse (15 numbers with seven-number tickets, where
    // the part search finds the 15 planes of the projective space of order 2
    // at once), so it only improves on what the part search found.
    //
    // A covering part small enough for the weighted walk (walkSuits) gives
    // WalkShare of the seconds to the walk, below the smaller of what the
    // build found and `below` blocks: the 15-number part of 30 numbers
    // "4 из 7" with seven-number tickets takes 57 blocks within a few
    // seconds of the walk in most walks, where the annealing mostly stops
    // at 58. With half the seconds for the walk, a build of a minute of
    // that case reached 114 in 5 of 9 benchmark runs; with three quarters,
    // in 9 of 9.
    std::optional<Design> buildPart(const std::vector<PlanLeaf>& leaves, const PlanLeaf& leaf, double seconds, int below,
                                    const Design& start)
    {
        const int v = leaf.size;
        const WheelParams params{v, t_, leaf.m, k_};
        const bool walks = walkSuits(params);
        BuildOptions options;
        options.threads = effort_.partThreads;
        options.seed = rng_() | 1;
        options.splitsSmallPools = false;
        // Each smaller design of the part goes out at once, joined with the
        // other parts (this thread waits in the build meanwhile, so the
        // parts' designs stay as they are).
        if (effort_.offer)
            options.kept = [this, &leaves, &leaf, below](const Wheel& wheel) {
                if (static_cast<int>(wheel.size()) >= below) return;
                const Design design(wheel.begin(), wheel.end());
                effort_.offer(join(leaves, &leaf, &design).wheel);
            };
        std::optional<Design> design;
        if (const Wheel built = buildFrom(params, wheelOfDesign(start, v, k_), walks ? seconds * (1 - WalkShare) : seconds,
                                          std::move(options), stop_);
            !built.empty())
            design = Design(built.begin(), built.end());
        if (!walks || stop_.load()) return design;
        if (design) below = std::min(below, static_cast<int>(design->size()));
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                  std::chrono::duration<double>(seconds * WalkShare));
        SearchHooks hooks;
        hooks.found = [&design](const std::vector<std::uint64_t>& masks) {
            design = designOfMasks(masks);
            return static_cast<int>(masks.size());
        };
        hooks.stopped = [this, deadline] { return stop_.load() || std::chrono::steady_clock::now() >= deadline; };
        try {
            walkWheel(params, below - 1, rng_, leafAt(v, leaf.m).lowerBound, hooks);
        } catch (const std::bad_alloc&) {
        }
        return design;
    }

    // Improves the chosen parts' designs, the work shared by their sizes. A
    // part that was searched goes to the builder's search on the part; a
    // part at hand to searchLottoDesign, in runs from its design, the
    // smallest kept, and when the whole split was at hand (a long round)
    // first to the builder's search, the runs then going on from what that
    // found.
    void shave(std::vector<PlanLeaf>& leaves, bool atHand)
    {
        const std::int64_t work = atHand ? effort_.longShaveWork : effort_.shaveWork;
        std::int64_t total = 0;
        for (const PlanLeaf& leaf : leaves)
            if (leaf.from > 0) total += static_cast<std::int64_t>(leafAt(leaf.size, leaf.from).design.size());
        if (total == 0 || work <= 0 || !effort_.searchParts) return;
        for (PlanLeaf& leaf : leaves) {
            if (leaf.from == 0 || binomial(leaf.size, leaf.m) > effort_.setLimit) continue;
            const Leaf& source = leafAt(leaf.size, leaf.from);
            const std::size_t own = source.design.size();
            const bool searched = source.searched;
            // An earlier round of the same build may have taken the part
            // further: the search goes on from the smaller design.
            Design start = source.design;
            const bool fresh = atHand && effort_.memory != nullptr &&
                               effort_.memory->fruitlessRounds(leaf.size, leaf.m) >= FreshAfterRounds;
            if (effort_.memory != nullptr && !fresh)
                if (Design earlier = effort_.memory->recall(leaf.size, leaf.m);
                    !earlier.empty() && earlier.size() < start.size())
                    start = std::move(earlier);
            Leaf& target = leafAt(leaf.size, leaf.m);
            if (static_cast<int>(start.size()) <= target.lowerBound) {
                // Nothing smaller exists; kept all the same, since a later
                // round's own search may do worse.
                keepShaved(leaf, std::move(start), own, fresh);
                continue;
            }
            const std::int64_t share = work / total * static_cast<std::int64_t>(start.size());
            Design best = start;
            if (effort_.partSeconds > 0 && (searched || atHand)) {
                const double seconds =
                    atHand ? effort_.longPartSeconds * (fresh ? FreshFactor : 1.0)
                           : effort_.partSeconds * static_cast<double>(share) / static_cast<double>(effort_.probeWork);
                if (auto found = buildPart(leaves, leaf, seconds, static_cast<int>(best.size()), start);
                    found && found->size() < best.size())
                    best = std::move(*found);
            }
            const std::int64_t perMove = moveWork(leaf.size, k_, t_, leaf.m, start.size());
            for (std::int64_t left = searched && effort_.partSeconds > 0 ? 0 : share; left > 0 && !stop_.load();
                 left -= ShaveRunWork) {
                LottoSearch search;
                search.poolSize = leaf.size;
                search.blockSize = k_;
                search.t = t_;
                search.m = leaf.m;
                search.startDesign = best;
                search.enoughBlocks = target.lowerBound;
                search.moveBudget = std::max<std::int64_t>(1, std::min(left, ShaveRunWork) / perMove);
                if (auto found = searchLottoDesign(search, rng_, stop_); found && found->size() < best.size())
                    best = std::move(*found);
            }
            keepShaved(leaf, std::move(best), own, fresh);
        }
    }

    // The part's design after shaving: offered to the build's shared parts
    // (fresh: shaved from the part's own design, not the kept one), and
    // taken for the part's own guarantee when smaller than the `own` blocks
    // the part came with.
    void keepShaved(PlanLeaf& leaf, Design design, std::size_t own, bool fresh)
    {
        Leaf& target = leafAt(leaf.size, leaf.m);
        if (effort_.memory != nullptr) effort_.memory->remember(leaf.size, leaf.m, design, target.lowerBound, fresh);
        if (design.size() >= own) return;
        target.design = std::move(design);
        target.searched = true;
        leaf.from = leaf.m;
    }

    // The split of the leaves' designs, the one of `replaced` (one of
    // leaves) by `with` when given.
    SplitWheel join(const std::vector<PlanLeaf>& leaves, const PlanLeaf* replaced = nullptr,
                    const Design* with = nullptr) const
    {
        SplitWheel split;
        for (const PlanLeaf& leaf : leaves) {
            SplitPart part{leaf.first, leaf.size, leaf.m, 0};
            if (leaf.m > leaf.size) {
                // never holds m winning numbers: no ticket
            } else if (leaf.size <= k_) {
                Block whole(static_cast<std::size_t>(leaf.size));
                for (int p = 0; p < leaf.size; ++p) whole[static_cast<std::size_t>(p)] = p;
                appendPart(split.wheel, {whole}, leaf.first, n_, k_);
                part.tickets = 1;
            } else {
                const Design& design = &leaf == replaced ? *with : leafAt(leaf.size, leaf.from).design;
                appendPart(split.wheel, design, leaf.first, n_, k_);
                part.tickets = static_cast<int>(design.size());
            }
            split.parts.push_back(part);
        }
        removeRepeats(split.wheel);
        return split;
    }

    const int n_, t_, m_, k_;
    const SplitEffort effort_;
    const std::atomic<bool>& stop_;
    std::mt19937_64 rng_;
    std::vector<Leaf> leaves_ = std::vector<Leaf>(index(MaxPoolSize + 1, 0));
    std::array<double, 8> ratioSum_{};
    std::array<int, 8> observed_{};
    std::vector<int> cost_;
    std::vector<int> choice_;
    bool hopeful_ = false;  // estimates are the parts' lower bounds
};

}  // namespace

Design instantPartDesign(int v, int t, int m, int k, bool withOrbits, std::size_t most)
{
    if (m < t) return {};
    if (withOrbits && m > t) {
        Design best = instantPartDesign(v, t, m, k, false, most);
        Design orbits = affineLottoDesign(v, k, m, t);
        return !orbits.empty() && (best.empty() || orbits.size() < best.size()) ? orbits : best;
    }
    // Any t of m >= t numbers lie in a block of a covering of the t-sets.
    if (t == 4 || t == 5) return quickHigherCovering(v, k, t, most);
    if (t != 3) return {};
    // Any three of m >= 3 numbers lie in a block of a covering of the
    // triples: Steiner systems restricted, and their extensions.
    Design best = quickTripleCovering(v, k);
    if (best.size() > most) best.clear();
    if (k != TicketSize) return best;
    // Built once: the split asks for them part size by part size.
    static const std::array<Design, 6> threeOfFour = [] {
        std::array<Design, 6> designs;
        for (int w = 22; w <= 27; ++w) designs[static_cast<std::size_t>(w - 22)] = threeOfFourDesign(w);
        return designs;
    }();
    if (m >= 4 && v >= 22 && v <= 27 && (best.empty() || threeOfFour[static_cast<std::size_t>(v - 22)].size() < best.size()))
        return threeOfFour[static_cast<std::size_t>(v - 22)];
    return best;
}

void appendPart(Wheel& wheel, const Design& design, int first, int poolSize, int k)
{
    for (const Block& block : design) {
        std::uint64_t mask = 0;
        for (int p : block) mask |= std::uint64_t{1} << (first + p);
        for (int p = 0; p < poolSize && std::popcount(mask) < k; ++p) mask |= std::uint64_t{1} << p;
        wheel.push_back(maskTicket(mask));
    }
}

void removeRepeats(Wheel& wheel)
{
    std::sort(wheel.begin(), wheel.end());
    wheel.erase(std::unique(wheel.begin(), wheel.end()), wheel.end());
}

Wheel wheelOfDesign(const Design& design, int n, int k) { return wheelOfDesign(Design(design), n, k); }

Wheel wheelOfDesign(Design&& design, int n, int k)
{
    // The same tickets as appendPart makes. The design goes as the wheel
    // grows: its lists take 72 bytes a block, the wheel's tickets 8 (48
    // numbers "5 из 5": 285,384 blocks).
    Wheel wheel;
    wheel.reserve(design.size());
    for (Block& block : design) {
        std::uint64_t mask = ticketMask(block);
        for (int p = 0; p < n && std::popcount(mask) < k; ++p) mask |= std::uint64_t{1} << p;
        wheel.push_back(maskTicket(mask));
        Block().swap(block);
    }
    Design().swap(design);
    removeRepeats(wheel);
    return wheel;
}

Wheel buildFrom(const WheelParams& params, Wheel start, double seconds, BuildOptions options, const std::atomic<bool>& stop)
{
    options.timeLimitSeconds = seconds;
    options.start = std::move(start);
    options.abandon = &stop;
    try {
        return buildWheel(params, options, stop).wheel;
    } catch (const std::exception&) {
        return {};
    }
}

Design PartMemory::recall(int v, int m) const
{
    const std::lock_guard lock(mutex_);
    const auto at = designs_.find({v, m});
    return at == designs_.end() ? Design{} : at->second.design;
}

void PartMemory::remember(int v, int m, const Design& design, int lowerBound, bool fresh)
{
    const std::lock_guard lock(mutex_);
    Kept& kept = designs_[{v, m}];
    if (kept.design.empty() || design.size() < kept.design.size() || (fresh && design.size() <= kept.design.size())) {
        kept.design = design;
        kept.fruitless = 0;
    } else {
        ++kept.fruitless;
    }
    kept.lowerBound = std::max(kept.lowerBound, lowerBound);
}

int PartMemory::fruitlessRounds(int v, int m) const
{
    const std::lock_guard lock(mutex_);
    const auto at = designs_.find({v, m});
    return at == designs_.end() ? 0 : at->second.fruitless;
}

bool PartMemory::unfinished() const
{
    const std::lock_guard lock(mutex_);
    return std::any_of(designs_.begin(), designs_.end(), [](const auto& entry) {
        return static_cast<int>(entry.second.design.size()) > entry.second.lowerBound;
    });
}

std::optional<SplitWheel> splitWheel(const WheelParams& params, const SplitEffort& effort, const std::atomic<bool>& stop,
                                     std::uint64_t seed)
{
    if (stop.load() || params.t < 3 || params.m < params.t || params.poolSize > MaxPoolSize ||
        params.poolSize <= params.ticketSize || params.m > 7)
        return std::nullopt;
    return Planner(params, effort, stop, seed).run();
}

SplitEffort roundEffort(int round)
{
    SplitEffort effort;
    effort.probeWork = 15'000'000;
    effort.partSeconds = 0.25 * static_cast<double>(1 << std::clamp(round, 0, EscalatingRounds));
    effort.maxProbes = 6;
    effort.shaveWork = 100'000'000;
    effort.longShaveWork = 6'000'000'000;
    // A part at hand (27 numbers "3 из 4" inside 49 "3 из 6") goes on from
    // its smallest design round after round: the first rounds are short, so
    // that the first wheel comes soon, the later ones 20 s each. The
    // annealing takes that 27-number part from 90 blocks to 89 in some 10 to
    // 20 s: 49 "3 из 6" reached 165 (77 + 88) in builds of five minutes,
    // with 20 s rounds as with 80 s ones, against 167 with 5 s rounds.
    effort.longPartSeconds = 5.0 * static_cast<double>(1 << std::clamp(round, 0, 2));
    effort.setLimit = 40'000;  // a part's own build never splits it again (splitsSmallPools in buildPart)
    effort.worthFactor = 1.5;
    return effort;
}

SplitEffort instantEffort()
{
    SplitEffort effort;
    effort.searchParts = false;
    return effort;
}

}  // namespace kestor::wheel
