#include "WheelConstructions.h"

#include "Bounds.h"
#include "CoveringDesigns.h"
#include "Interrupt.h"
#include "SplitWheel.h"
#include "WheelSearch.h"
#include "WheelSets.h"
#include "WheelVerify.h"

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <exception>
#include <limits>
#include <mutex>
#include <numeric>
#include <random>
#include <system_error>
#include <thread>

namespace kestor::wheel {

namespace {

// Pools with fewer m-sets than this get no split construction with searches
// inside another build (constructWheel's splitsSmallPools).
constexpr std::uint64_t SmallSplitTable = 50'000;
// The most blocks (k-sets of the pool) the long search for a Steiner system
// made of orbits walks through, a byte each: 46 numbers with four-number
// tickets (163,185) take it a second; 41 with five (749,398) took six.
constexpr std::uint64_t OrbitSearchSets = 200'000;

// A part of the pool: consecutive positions first..first+size-1.
struct Part {
    int first = 0;
    int size = 0;
};

Design affinePlane(int q);
Design projectivePlane(int q);
bool isPrime(int q);

// Pair coverings of 0..v-1 with blocks of at most k numbers, for every v up
// to n, the smallest each of: the small constructions (pairCovering), the
// finite planes restricted to v points, and a short search for the sizes
// just past the constructions, which ends at the Schönheim bound.
std::vector<Design> pairCoverings(int n, int k, std::uint64_t seed)
{
    std::vector<Design> best(static_cast<std::size_t>(n) + 1);
    std::mt19937_64 rng(seed);
    const std::atomic<bool> never{false};
    for (int v = 2; v <= n; ++v) {
        auto& chosen = best[static_cast<std::size_t>(v)];
        const auto consider = [&](Design design) {
            if (!design.empty() && (chosen.empty() || design.size() < chosen.size())) chosen = std::move(design);
        };
        consider(pairCovering(v, k));
        consider(transversalPairCovering(v, k, best));
        if (isPrime(k) && v <= k * k) consider(restrictDesign(affinePlane(k), v, 2));
        if (isPrime(k - 1) && v <= (k - 1) * (k - 1) + k) consider(restrictDesign(projectivePlane(k - 1), v, 2));
        if (v > largestPairCovering(k) && v <= 2 * k + 2) {
            LottoSearch search;
            search.poolSize = v;
            search.blockSize = k;
            search.t = 2;
            search.m = 2;
            search.startBaseBlocks = schonheimBound(v, k, 2) + 2;
            search.enoughBlocks = schonheimBound(v, k, 2);
            search.moveBudget = 100'000;
            if (auto found = searchLottoDesign(search, rng, never)) consider(std::move(*found));
        }
    }
    return best;
}

// Part sizes (m - 1 parts) summing to n that need the fewest blocks of the
// pair coverings given; empty when no split has a covering for every part.
std::vector<int> pairPartSizes(int n, int parts, const std::vector<Design>& coverings)
{
    const int Largest = n;
    constexpr int Never = std::numeric_limits<int>::max() / 2;
    auto blocks = [&](int size) {
        if (size <= 1) return 0;
        const Design& design = coverings[static_cast<std::size_t>(size)];
        return design.empty() ? Never : static_cast<int>(design.size());
    };
    // best[j][s]: fewest blocks for s numbers in j parts; choice[j][s]: the last part's size.
    std::vector<std::vector<int>> best(static_cast<std::size_t>(parts) + 1, std::vector<int>(static_cast<std::size_t>(n) + 1, Never));
    std::vector<std::vector<int>> choice = best;
    best[0][0] = 0;
    for (std::size_t j = 1; j <= static_cast<std::size_t>(parts); ++j)
        for (int s = 0; s <= n; ++s)
            for (int last = 0; last <= std::min(s, Largest); ++last) {
                const int before = best[j - 1][static_cast<std::size_t>(s - last)];
                if (before == Never || blocks(last) == Never) continue;
                const int total = before + blocks(last);
                if (total < best[j][static_cast<std::size_t>(s)]) {
                    best[j][static_cast<std::size_t>(s)] = total;
                    choice[j][static_cast<std::size_t>(s)] = last;
                }
            }
    if (best[static_cast<std::size_t>(parts)][static_cast<std::size_t>(n)] == Never) return {};
    std::vector<int> sizes;
    for (int j = parts, s = n; j > 0; --j) {
        const int last = choice[static_cast<std::size_t>(j)][static_cast<std::size_t>(s)];
        sizes.push_back(last);
        s -= last;
    }
    return sizes;
}

// Guarantee "2 из m": the pool split into m - 1 parts. Of m winning numbers,
// some part holds two (pigeonhole), and a pair covering of that part has a
// ticket with both.
std::optional<Wheel> pairWheel(const WheelParams& params, std::uint64_t seed)
{
    const std::vector<Design> coverings = pairCoverings(params.poolSize, params.ticketSize, seed);
    const std::vector<int> sizes = pairPartSizes(params.poolSize, params.m - 1, coverings);
    if (sizes.empty()) return std::nullopt;
    Wheel wheel;
    Part part;
    for (int size : sizes) {
        part.size = size;
        if (size > 1)
            appendPart(wheel, coverings[static_cast<std::size_t>(size)], part.first, params.poolSize, params.ticketSize);
        part.first += size;
    }
    removeRepeats(wheel);
    return wheel;
}

}  // namespace

namespace {

bool isPrime(int q)
{
    if (q < 2) return false;
    for (int d = 2; d * d <= q; ++d)
        if (q % d == 0) return false;
    return true;
}

// The lines of the affine plane over the integers modulo a prime q: q^2
// points (x, y) numbered q x + y, the lines y = a x + b and x = c, q points
// each, q^2 + q lines; any two points lie on exactly one.
Design affinePlane(int q)
{
    Design lines;
    for (int a = 0; a < q; ++a)
        for (int b = 0; b < q; ++b) {
            Block line;
            for (int x = 0; x < q; ++x) line.push_back(q * x + (a * x + b) % q);
            std::sort(line.begin(), line.end());
            lines.push_back(line);
        }
    for (int c = 0; c < q; ++c) {
        Block line;
        for (int y = 0; y < q; ++y) line.push_back(q * c + y);
        lines.push_back(line);
    }
    return lines;
}

// The lines of the projective plane over the integers modulo a prime q:
// q^2 + q + 1 points, the nonzero vectors (x, y, z) up to a factor (first
// nonzero coordinate 1), and as many lines, the points orthogonal to one
// such vector; q + 1 points a line, any two points on exactly one.
Design projectivePlane(int q)
{
    std::vector<std::array<int, 3>> points;
    for (int x = 0; x < q; ++x)
        for (int y = 0; y < q; ++y)
            for (int z = 0; z < q; ++z) {
                const int lead = x ? x : (y ? y : z);
                if (lead == 1) points.push_back({x, y, z});
            }
    Design lines;
    for (const auto& line : points) {
        Block block;
        for (std::size_t i = 0; i < points.size(); ++i)
            if ((line[0] * points[i][0] + line[1] * points[i][1] + line[2] * points[i][2]) % q == 0)
                block.push_back(static_cast<int>(i));
        lines.push_back(block);
    }
    return lines;
}

// Guarantee "2 из 2" (every pair on a ticket) from a finite plane with lines
// of k points (the affine plane of order k, or the projective plane of order
// k - 1), when the pool fits in it: 49 numbers "2 из 2" with
// seven-number tickets are the affine plane of order 7, 56 tickets, the
// least possible.
std::optional<Wheel> planeWheel(const WheelParams& params)
{
    const int n = params.poolSize;
    const int k = params.ticketSize;
    std::optional<Wheel> best;
    const auto consider = [&](const Design& plane, int points) {
        if (n > points) return;
        Wheel wheel = wheelOfDesign(restrictDesign(plane, n, 2), n, k);
        if (!best || wheel.size() < best->size()) best = std::move(wheel);
    };
    if (isPrime(k)) consider(affinePlane(k), k * k);
    if (isPrime(k - 1)) consider(projectivePlane(k - 1), (k - 1) * (k - 1) + k);
    // Transversal designs with their groups covered again (the planes of
    // prime power order among them): 49 numbers with six-number tickets in
    // 64 + 6 x 3 = 82 tickets.
    if (const Design joined = quickPairCovering(n, k); !joined.empty()) consider(joined, n);
    return best;
}

// A lotto design (m > t), or a covering of triples, from the design of a
// pool up to NeighbourReach numbers larger or smaller, where no split
// applies. The search does far worse from a wheel of its own than from
// such a design: from a greedy wheel, 27 "3 из 4" stays at 106 to 109
// tickets, against 86 from the affine group's 90; 28 numbers, with no
// design of their own, stayed at 112.
//  - Fewer numbers: a design for w = n + d restricted to the first n numbers
//    (each block keeps its numbers among them and is filled up again; one
//    keeping fewer than t of them meets no m of them in t, and goes).
//  - More numbers: a design for w = n - d and the d new numbers D. Of m
//    winning numbers with j >= 1 in D, the other m - j lie among the w, and
//    meet some block of a design L(w, k - d, m - 1, t - 1) in t - 1 of them
//    (those m - j with j - 1 more of the w), so that block with D added
//    holds t: L(w + d, k, m, t) <= L(w, k, m, t) + L(w, k - d, m - 1, t - 1).
//    28 "3 из 4": 27 numbers' design and L(27, 5, 3, 2) (24 blocks at hand).
// The neighbour's design comes from the rounds before (memory) or the
// constructions at hand; the one giving the fewest tickets is searched
// further with the builder's search for the round's seconds (its build may
// in turn take a neighbour's design), kept for the next round, and joined;
// the joined wheel is searched for half as long. Nothing when no
// neighbouring pool has a design.
constexpr int NeighbourReach = 3;
// The neighbour's own build may take its design from a neighbour in turn
// (30 numbers from 29, and those from 27: 127 to 129 tickets in a minute,
// against 150 from the neighbours' designs at hand), but no further: each build
// inside another runs threads of its own.
constexpr int NeighbourNesting = 2;

std::optional<Wheel> neighbourWheel(const WheelParams& params, const std::atomic<bool>& stop, std::uint64_t seed,
                                    int round, PartMemory* memory, int partThreads,
                                    const std::function<void(const Wheel&)>& offer, int nesting, std::size_t own)
{
    if (nesting >= NeighbourNesting) return std::nullopt;
    const int n = params.poolSize;
    const int k = params.ticketSize;
    const int t = params.t;
    const int m = params.m;
    struct Candidate {
        int w = 0;
        Design base;
        Design added;  // blocks of k - d over the w numbers, for w < n
        std::size_t size = 0;
    };
    std::optional<Candidate> best;
    // For "3 из m" the designs at hand include coverings of the triples
    // standing in (31 numbers "3 из 4": 140 to 146 tickets with them,
    // against 173 by the search alone); for "4 из m" the coverings of the 4-sets come
    // out far above the search (30 and 49 numbers "4 из 6"), and only the
    // orbits' designs are taken.
    const auto designFor = [&](int w) {
        Design design = memory != nullptr ? memory->recall(w, m) : Design{};
        if (!design.empty()) return design;
        design = t == 3 ? instantPartDesign(w, t, m, k, true) : affineLottoDesign(w, k, m, t);
        // For a covering, also the orbits of a pool of q + 1 numbers (a
        // second or two on first use).
        if (m == t)
            if (Design orbits = projectiveOrbitDesign(w, k, m, t);
                !orbits.empty() && (design.empty() || orbits.size() < design.size()))
                design = std::move(orbits);
        return design;
    };
    for (int d = 1; d <= NeighbourReach && !stop.load(); ++d) {
        const int smaller = n - d;
        if (k - d >= MinTicketSize && t - 1 < k - d && smaller > k && smaller >= m) {
            if (Design base = designFor(smaller); !base.empty())
                if (std::optional<Wheel> added = quickWheel(WheelParams{smaller, t - 1, m - 1, k - d})) {
                    const std::size_t size = base.size() + added->size();
                    if (!best || size < best->size)
                        best = Candidate{smaller, std::move(base), Design(added->begin(), added->end()), size};
                }
        }
        const int larger = n + d;
        if (larger <= MaxPoolSize)
            if (Design base = designFor(larger); !base.empty() && (!best || base.size() < best->size)) {
                const std::size_t size = base.size();
                best = Candidate{larger, std::move(base), {}, size};
            }
    }
    // The pool's own design of orbits, when it has one, is left to the
    // builder's searches unless a neighbour's is smaller (25 numbers: the
    // affine group's 125 blocks, against 90 from 27 numbers restricted).
    if (!best || (own > 0 && best->size >= own) || stop.load()) return std::nullopt;
    const auto join = [&](const Design& base) {
        if (best->w > n) return wheelOfDesign(restrictDesign(base, n, t), n, k);
        Design blocks = base;
        for (Block block : best->added) {
            for (int p = best->w; p < n; ++p) block.push_back(p);
            blocks.push_back(block);
        }
        return wheelOfDesign(blocks, n, k);
    };
    // The builder's search, from a wheel, for some seconds: its smallest
    // wheel, and each smaller one on the way to kept (on the search's thread).
    const SplitEffort effort = roundEffort(round);
    const auto search = [&](const WheelParams& searched, const Wheel& start, double seconds,
                            std::function<void(const Wheel&)> kept, bool constructions) -> Wheel {
        // Larger tables are not searched here, as a split's parts are not
        // (and their builds' tables would add to the whole pool's).
        if (binomial(searched.poolSize, m) > effort.setLimit || stop.load()) return start;
        BuildOptions options;
        options.threads = partThreads;
        options.seed = seed | 1;
        options.kept = std::move(kept);
        options.constructions = constructions;
        options.nesting = nesting + 1;
        Wheel built = buildFrom(searched, start, seconds, std::move(options), stop);
        return !built.empty() && built.size() <= start.size() ? built : start;
    };
    // The neighbour's design searched further, from where the rounds before
    // left it, and kept for the next round.
    const WheelParams part{best->w, t, m, k};
    const std::size_t at = best->base.size();
    const Wheel base = search(part, wheelOfDesign(best->base, best->w, k), effort.longPartSeconds,
                              [&join, &offer, at](const Wheel& wheel) {
                                  if (offer && wheel.size() < at) offer(join(Design(wheel.begin(), wheel.end())));
                              },
                              true);
    if (base.size() <= at) {
        best->base = Design(base.begin(), base.end());
        if (memory != nullptr) memory->remember(best->w, m, best->base, knownLowerBound(part));
    }
    // Then the joined wheel, for half as long: restricted or extended, a
    // design has tickets to spare that the search soon finds, and the
    // builder's searches go on from it only once it is their smallest (26
    // numbers: the 27-number design of 90 blocks restricted, 83 within a
    // second, 76 within 15 to 25 s, where the searches alone stay at 88).
    // Its constructions would be this one again, one build inside another.
    return search(params, join(best->base), effort.longPartSeconds / 2, offer, false);
}

// A "3 из 4" design from a Turán system: the pool in three parts as near
// equal as they go (consecutive numbers), and the triples that lie in one
// part, or have two numbers in one part and the third in the next one round
// (the first after the second, the second after the third, the third after
// the first). Any four numbers hold such a triple: three or four of them in
// one part hold one; two in each of two parts hold one, since of two parts
// one comes next after the other; two in one part and one in each of the
// others, the same. So a covering of just those triples by tickets is a
// lotto design, and they are 4/9 of all triples: builds of a minute of 35,
// 40, 45 and 49 numbers had 260, 390, 585 and 768 tickets by the search
// alone, and have 210, 310, 458 and 580 with the covering. Where a
// neighbouring pool has a design (up to 34 numbers), that comes out
// smaller (34 numbers: 187, against 206 from the covering in 20 s).
// Which of three parts, as near equal as they go and of consecutive
// numbers, the number at position p of n lies in.
std::size_t thirdOf(int p, int n) { return static_cast<std::size_t>(p * 3 / n); }

bool turanTriple(std::uint64_t triple, int n)
{
    std::array<int, 3> in{};
    for (; triple != 0; triple &= triple - 1) ++in[thirdOf(std::countr_zero(triple), n)];
    for (std::size_t part = 0; part < 3; ++part)
        if (in[part] == 3 || (in[part] == 2 && in[(part + 1) % 3] == 1)) return true;
    return false;
}

// The numbers of each of the Turán system's three parts.
std::array<std::vector<int>, 3> turanParts(int n)
{
    std::array<std::vector<int>, 3> parts;
    for (int p = 0; p < n; ++p) parts[thirdOf(p, n)].push_back(p);
    return parts;
}

// A "4 из 5" design from a Turán system of 4-sets (Giraud's): the pool in
// two halves A and B, a sign s(a, b) for every a of A and b of B, and the
// 4-sets that lie in one half, or have two numbers a, a' in A and two b, b'
// in B with s(a, b) s(a, b') s(a', b) s(a', b') = 1. Any five numbers hold
// such a 4-set: four or five in one half hold one; three a1, a2, a3 in one
// half and two b, b' in the other give c_i = s(a_i, b) s(a_i, b') for each
// a_i, two of the three c_i are equal, and those two a_i with b, b' have the
// product c_i c_j = 1. They are 5/16 of all 4-sets. The signs are a fixed
// pseudo-random table, so that the rounds go on with the same system. Builds
// of a minute had 2,278 tickets at 35 numbers and 4,200 at 40 by the search
// alone; a covering of the system, 2,024 and 3,516 within 55 s on one thread.
// A fixed pseudo-random sign for every pair of numbers (bit b of row a: the
// sign of a with b is minus), the same from build to build.
const std::array<std::uint64_t, MaxPoolSize>& crossSigns()
{
    static const std::array<std::uint64_t, MaxPoolSize> signs = [] {
        std::array<std::uint64_t, MaxPoolSize> rows{};
        std::mt19937_64 bits(0x6a09e667f3bcc908ull);
        for (std::uint64_t& row : rows) row = bits();
        return rows;
    }();
    return signs;
}

// Whether two numbers of a and two of b (disjoint) have an even count of
// minus signs among their four pairs.
bool evenSigns(std::uint64_t a, std::uint64_t b)
{
    int minus = 0;
    for (std::uint64_t rest = a; rest != 0; rest &= rest - 1)
        minus += std::popcount(crossSigns()[static_cast<std::size_t>(std::countr_zero(rest))] & b);
    return minus % 2 == 0;
}

bool giraudQuadruple(std::uint64_t quadruple, int n)
{
    const std::uint64_t lower = (std::uint64_t{1} << (n / 2)) - 1;
    const std::uint64_t a = quadruple & lower;
    const int inA = std::popcount(a);
    return inA == 0 || inA == 4 || (inA == 2 && evenSigns(a, quadruple & ~lower));
}

// A "4 из 6" design from a Turán system of 4-sets on three parts P0, P1, P2
// (thirdOf): the 4-sets inside a part, those with
// two numbers in P0 and two in P1, and those with two in P0 or P1 and two in
// P2 with an even count of minus signs (as giraudQuadruple). Of six numbers,
// four in a part hold one; two or more in each of P0 and P1 hold one;
// otherwise, with at most three in each part, three in one of the parts and
// two in another or the other way round, and one of the two is P2: as in
// giraudQuadruple, two of the three with the two hold one. They are 15/81 of
// all 4-sets. Builds of a minute of 42, 45 and 49 numbers had 8,795, 13,478
// and 21,037 tickets by the search alone (its table of 6-sets grown to
// millions); the covering has some 3,900, 5,200 and 7,400 within 55 s on one
// thread. Up to 40 numbers the search does better (40: 2,219, against 3,185).
bool threePartQuadruple(std::uint64_t quadruple, int n)
{
    std::array<std::uint64_t, 3> in{};
    for (std::uint64_t rest = quadruple; rest != 0; rest &= rest - 1)
        in[thirdOf(std::countr_zero(rest), n)] |= rest & (~rest + 1);
    std::array<int, 3> count{};
    for (std::size_t part = 0; part < 3; ++part) count[part] = std::popcount(in[part]);
    if (count[0] == 4 || count[1] == 4 || count[2] == 4 || (count[0] == 2 && count[1] == 2)) return true;
    if (count[2] != 2) return false;
    return (count[0] == 2 && evenSigns(in[0], in[2])) || (count[1] == 2 && evenSigns(in[1], in[2]));
}

// The Turán system a lotto design with "t из m" is built on here: for
// "3 из 4" the triples above, for "4 из 5" Giraud's 4-sets, for "4 из 6"
// the three parts' 4-sets; none otherwise.
std::function<bool(std::uint64_t)> turanSystem(const WheelParams& params)
{
    const int n = params.poolSize;
    if (params.t == 3 && params.m == 4) return [n](std::uint64_t set) { return turanTriple(set, n); };
    if (params.t == 4 && params.m == 5) return [n](std::uint64_t set) { return giraudQuadruple(set, n); };
    if (params.t == 4 && params.m == 6) return [n](std::uint64_t set) { return threePartQuadruple(set, n); };
    return {};
}

// Tickets with their triples of two numbers in one part A and one in the
// next B at hand: a ticket of k - j numbers of A and j of B holds
// C(k - j, 2) j of them, the most for j = 2 with six-number tickets (12,
// against 10 for five of A and one of B). B is cut into groups of j, and
// each group goes with every block of a pair covering of A by k - j: every
// pair of A meets every number of B so. The covering is relabelled for each
// group so that its blocks hold triples of A not held yet (the best of a
// few relabellings tried), since those need covering too. The search then
// starts from a wheel of mostly useful triples: 49 numbers "3 из 4", 580 to
// 587 tickets within 20 s from it, against 658 from a greedy wheel.
std::vector<std::uint64_t> turanProductStart(int n, int k, Rng& rng)
{
    constexpr int Relabellings = 300;
    int j = 1;
    for (int g = 2; g <= k - 3; ++g)
        if ((k - g) * (k - g - 1) * g > (k - j) * (k - j - 1) * j) j = g;
    const std::array<std::vector<int>, 3> parts = turanParts(n);
    std::vector<std::uint64_t> tickets;
    for (std::size_t part = 0; part < 3; ++part) {
        const std::vector<int>& a = parts[part];
        std::vector<int> b = parts[(part + 1) % 3];
        const int size = static_cast<int>(a.size());
        if (size < k - j || static_cast<int>(b.size()) < j) continue;
        Design cover = quickPairCovering(size, k - j);
        if (cover.empty()) continue;
        for (Block& block : cover)
            for (int p = 0; static_cast<int>(block.size()) < k - j && p < size; ++p)
                if (std::find(block.begin(), block.end(), p) == block.end()) block.push_back(p);
        // Triples of A held so far, by their numbers' places in A.
        std::vector<bool> held(static_cast<std::size_t>(size * size * size));
        const auto forEachTriple = [&](const std::vector<int>& label, auto&& f) {
            for (const Block& block : cover)
                for (std::size_t x = 0; x < block.size(); ++x)
                    for (std::size_t y = x + 1; y < block.size(); ++y)
                        for (std::size_t z = y + 1; z < block.size(); ++z) {
                            std::array<int, 3> places{label[static_cast<std::size_t>(block[x])],
                                                      label[static_cast<std::size_t>(block[y])],
                                                      label[static_cast<std::size_t>(block[z])]};
                            std::sort(places.begin(), places.end());
                            f(static_cast<std::size_t>((places[0] * size + places[1]) * size + places[2]));
                        }
        };
        std::shuffle(b.begin(), b.end(), rng);
        std::vector<int> label(static_cast<std::size_t>(size));
        std::iota(label.begin(), label.end(), 0);
        for (std::size_t first = 0; first < b.size(); first += static_cast<std::size_t>(j)) {
            std::vector<int> best = label;
            int most = -1;
            for (int attempt = 0; attempt < Relabellings; ++attempt) {
                std::shuffle(label.begin(), label.end(), rng);
                int fresh = 0;
                forEachTriple(label, [&](std::size_t triple) { fresh += !held[triple]; });
                if (fresh > most) {
                    most = fresh;
                    best = label;
                }
            }
            forEachTriple(best, [&](std::size_t triple) { held[triple] = true; });
            // The last group is filled up from the first numbers of B.
            std::uint64_t group = 0;
            for (int r = 0; r < j; ++r) group |= std::uint64_t{1} << b[(first + static_cast<std::size_t>(r)) % b.size()];
            for (const Block& block : cover) {
                std::uint64_t ticket = group;
                for (int p : block) ticket |= std::uint64_t{1} << a[static_cast<std::size_t>(best[static_cast<std::size_t>(p)])];
                tickets.push_back(ticket);
            }
        }
    }
    return tickets;
}

// The fewest m-sets of the pools whose wheels are also built as such a
// covering: "3 из 4" from 28 numbers on and "4 из 5" from 21 (below, the
// search alone and the designs at hand do well); "4 из 6" from 41 numbers,
// where the search's table holds over 4 million 6-sets and its moves slow
// down (40 numbers: 2,219 tickets by the search in a minute, 42: 8,795).
std::uint64_t turanSetLimit(const WheelParams& params)
{
    return params.m == params.t + 1 ? 20'000 : 4'000'000;
}

// The table of the Turán system's t-sets, holding start (when given) or
// else, for "3 из 4", a turanProductStart, filled up by fillByGain (false:
// stopped first).
bool startTuranCovering(CoverState& state, const WheelParams& params, const Wheel& start, Rng& rng,
                        const std::atomic<bool>& stop)
{
    state.requireOnly(turanSystem(params));
    if (!start.empty()) {
        for (const Ticket& ticket : start) state.add(ticketMask(ticket));
    } else if (params.t == 3) {
        for (std::uint64_t ticket : turanProductStart(params.poolSize, params.ticketSize, rng)) state.add(ticket);
    }
    return fillByGain(state, rng, stop);
}

// The tickets of a Turán covering's start, before any search (a few
// milliseconds for "3 из 4", some tenths of a second for "4 из 5" at 40
// numbers): the search takes some 5 to 30 % off it.
std::size_t turanStartSize(const WheelParams& params, std::uint64_t seed, const std::atomic<bool>& stop)
{
    CoverState state(WheelParams{params.poolSize, params.t, params.t, params.ticketSize});
    Rng rng(seed);
    return startTuranCovering(state, params, {}, rng, stop) ? static_cast<std::size_t>(state.ticketCount()) : 0;
}

// The covering of the Turán system's t-sets (turanSystem) searched for the
// round's seconds, by `threads` annealing searches side by side, from the
// design the rounds before kept (memory) or else each from a start of its
// own (startTuranCovering); the smallest is kept for the next round. offer
// takes a smaller wheel at most once a second meanwhile (each is verified
// over every m-set). Nothing when no search covered the system before the
// stop.
std::optional<Wheel> turanWheel(const WheelParams& params, const std::atomic<bool>& stop, std::uint64_t seed,
                                int round, PartMemory* memory, int threads,
                                const std::function<void(const Wheel&)>& offer)
{
    using Clock = std::chrono::steady_clock;
    const int n = params.poolSize;
    const int k = params.ticketSize;
    const Design kept = memory != nullptr ? memory->recall(n, params.m) : Design{};
    const Wheel start = kept.empty() ? Wheel{} : wheelOfDesign(kept, n, k);
    const Clock::time_point deadline =
        Clock::now() + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(roundEffort(round).longPartSeconds));
    std::mutex mutex;
    std::vector<std::uint64_t> best;
    std::size_t offered = start.empty() ? std::numeric_limits<std::size_t>::max() : start.size();
    Clock::time_point lastOffer = Clock::now();
    std::exception_ptr failure;
    const auto search = [&](std::uint64_t searchSeed) {
        try {
            CoverState state(WheelParams{n, params.t, params.t, k});
            Rng rng(searchSeed);
            if (!startTuranCovering(state, params, start, rng, stop)) return;
            SearchHooks hooks;
            hooks.found = [&](const std::vector<std::uint64_t>& wheel) {
                std::optional<Wheel> now;
                int size = 0;
                {
                    const std::lock_guard lock(mutex);
                    if (best.empty() || wheel.size() < best.size()) best = wheel;
                    size = static_cast<int>(best.size());
                    if (offer && best.size() < offered && Clock::now() - lastOffer >= std::chrono::seconds(1)) {
                        offered = best.size();
                        lastOffer = Clock::now();
                        now = wheelOfMasks(best);
                    }
                }
                if (now) offer(*now);
                return size;
            };
            hooks.stopped = [&] { return stop.load() || Clock::now() >= deadline; };
            annealWheel(state, rng, 1, hooks);
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        // A thread that cannot be started means one search fewer.
        std::vector<std::jthread> others;
        for (int i = 1; i < threads; ++i) {
            try {
                others.emplace_back(search, seed + static_cast<std::uint64_t>(i) * 0x9e3779b97f4a7c15ull);
            } catch (const std::system_error&) {
                break;
            }
        }
        search(seed);
    }
    if (best.empty()) {
        if (failure) std::rethrow_exception(failure);
        return std::nullopt;
    }
    Wheel wheel = wheelOfMasks(best);
    if (memory != nullptr) memory->remember(n, params.m, Design(wheel.begin(), wheel.end()), knownLowerBound(params));
    return wheel;
}

}  // namespace

namespace {

// The sum of a set's positions.
int positionSum(std::uint64_t set)
{
    int sum = 0;
    for (; set; set &= set - 1) sum += std::countr_zero(set);
    return sum;
}

// f for each k-set of positions 0..n-1 whose sum is 0 modulo n, each once:
// its k - 1 smallest numbers and the one they lack above the largest.
template <class F>
void forEachZeroSumSet(int n, int k, F&& f)
{
    std::int64_t walked = 0;
    forEachSubset(poolMaskOf(n), k - 1, [&](std::uint64_t smallest) {
        if ((++walked & 0xffff) == 0) checkInterrupt();
        const int missing = (n - positionSum(smallest) % n) % n;
        if (missing > 63 - std::countl_zero(smallest)) f(smallest | std::uint64_t{1} << missing);
    });
}

// The smallest field of odd characteristic with at least n elements.
std::optional<GaloisField> oddFieldFor(int n)
{
    for (int q = std::max(n, 3); q <= MaxPoolSize + 16; ++q)
        if (std::optional<GaloisField> field = GaloisField::of(q); field && field->add(1, 1) != 0) return field;
    return std::nullopt;
}

}  // namespace

std::vector<std::uint64_t> powerSumPacking(int n, int k)
{
    if (k < 3 || k > MaxTicketSize || n <= k || n > MaxPoolSize) return {};
    const std::optional<GaloisField> field = oddFieldFor(n);
    if (!field) return {};
    const GaloisField& f = *field;
    const int q = f.size();
    // The square roots of the field, one of each pair (none: -1).
    std::vector<int> root(static_cast<std::size_t>(q), -1);
    for (int x = q - 1; x >= 0; --x) root[static_cast<std::size_t>(f.multiply(x, x))] = x;
    const int half = f.inverse(f.add(1, 1));
    const int four = f.add(f.add(1, 1), f.add(1, 1));
    std::vector<std::uint64_t> blocks;
    std::int64_t walked = 0;
    // A block is its k - 2 smallest numbers Z and the two y < y' above
    // them with y + y' = -sum(Z) and y^2 + y'^2 = -sum of squares (Z):
    // the roots of x^2 - e x + (e^2 - s) / 2 for e = y + y', s = y^2 + y'^2.
    forEachSubset(poolMaskOf(n), k - 2, [&](std::uint64_t smallest) {
        if ((++walked & 0xffff) == 0) checkInterrupt();
        int sum = 0;
        int squares = 0;
        for (std::uint64_t rest = smallest; rest; rest &= rest - 1) {
            const int x = std::countr_zero(rest);
            sum = f.add(sum, x);
            squares = f.add(squares, f.multiply(x, x));
        }
        const int e = f.negate(sum);
        const int product = f.multiply(f.add(f.multiply(e, e), squares), half);
        // Discriminant e^2 - 4 product, and the roots (e +- its root) / 2.
        const int discriminant = f.add(f.multiply(e, e), f.negate(f.multiply(four, product)));
        const int w = root[static_cast<std::size_t>(discriminant)];
        if (w <= 0) return;  // no roots, or a double one
        const int y = f.multiply(f.add(e, w), half);
        const int z = f.multiply(f.add(e, f.negate(w)), half);
        const int top = 63 - std::countl_zero(smallest);
        if (std::min(y, z) <= top || std::max(y, z) >= n) return;
        blocks.push_back(smallest | std::uint64_t{1} << y | std::uint64_t{1} << z);
    });
    return blocks;
}

std::int64_t sumLottoWheelSize(const WheelParams& params)
{
    const int n = params.poolSize;
    const int k = params.ticketSize;
    if (params.m != k || params.t != k - 1 || k < MinTicketSize || k > MaxTicketSize || n <= k || n > MaxPoolSize)
        return 0;
    return static_cast<std::int64_t>(binomial(n, k) / static_cast<std::uint64_t>(n));
}

std::vector<std::uint64_t> sumLottoWheel(int n, int k)
{
    if (k < MinTicketSize || k > MaxTicketSize || n <= k || n > MaxPoolSize) return {};
    std::vector<std::uint64_t> tickets;
    forEachZeroSumSet(n, k, [&tickets](std::uint64_t set) { tickets.push_back(set); });
    // The k-sets that the translation by their own sum s != 0 keeps, the
    // only ones no ticket meets in k - 1 numbers: unions of cosets of the
    // subgroup of Z_n of some order d > 1 dividing n and k. They are tickets
    // of their own.
    std::vector<std::uint64_t> fixed;
    for (int d = 2; d <= k; ++d) {
        if (n % d != 0 || k % d != 0) continue;
        const int cosets = n / d;
        const auto cosetMask = [n, cosets](int c) {
            std::uint64_t mask = 0;
            for (int p = c; p < n; p += cosets) mask |= std::uint64_t{1} << p;
            return mask;
        };
        forEachSubset(poolMaskOf(cosets), k / d, [&](std::uint64_t chosen) {
            std::uint64_t set = 0;
            for (; chosen; chosen &= chosen - 1) set |= cosetMask(std::countr_zero(chosen));
            const int s = positionSum(set) % n;
            if (s == 0) return;
            for (std::uint64_t rest = set; rest; rest &= rest - 1) {
                const int x = std::countr_zero(rest);
                if ((set >> ((x - s + n) % n) & 1) == 0) return;  // met by a ticket
            }
            fixed.push_back(set);
        });
    }
    std::sort(fixed.begin(), fixed.end());
    fixed.erase(std::unique(fixed.begin(), fixed.end()), fixed.end());
    tickets.insert(tickets.end(), fixed.begin(), fixed.end());
    return tickets;
}

bool powerSumLottoWheelApplies(const WheelParams& params)
{
    const int n = params.poolSize;
    const int k = params.ticketSize;
    return params.m == k && params.t == k - 2 && k >= 5 && k <= MaxTicketSize && n > k && n <= MaxPoolSize &&
           static_cast<std::uint64_t>(binomial(n, k)) >= PowerSumLottoSets;
}

std::vector<std::uint64_t> powerSumLottoWheel(int n, int k)
{
    std::vector<std::uint64_t> tickets = powerSumPacking(n, k);
    if (tickets.empty()) return {};
    const int t = k - 2;
    // The k-sets no block meets in k - 2 numbers, each a ticket of its own
    // unless one added before meets it.
    std::vector<std::uint64_t> added;
    const bool marked =
        forEachUncoveredByMarking(WheelParams{n, t, k, k}, tickets, interruptFlag(), [&added, t](std::uint64_t set) {
            if (std::none_of(added.begin(), added.end(), [set, t](std::uint64_t a) { return std::popcount(a & set) >= t; }))
                added.push_back(set);
        });
    if (!marked) checkInterrupt();
    tickets.insert(tickets.end(), added.begin(), added.end());
    return tickets;
}

std::optional<Wheel> coveringByGain(const WheelParams& params)
{
    constexpr std::uint64_t SetLimit = 14'000'000;  // 49 numbers "6 из 6": 14 million 6-sets
    // Tickets of t + 2 numbers and more are filled only on tables this
    // large: below, the searches do as well or better from their own start
    // (36 numbers "4 из 4" with seven-number tickets, 59,000 4-sets: 3,038
    // filled, 2,988 by a build of 20 s).
    constexpr std::uint64_t FillSetLimit = 90'000;
    // Each filled ticket the best of this many first numbers grown on, a
    // share of the table's size: 12 up to 200,000 t-sets, 3 from 800,000 on
    // (49 numbers "5 из 5" with seven-number tickets: 145,058 tickets in
    // 3 s, against 148,124 in 1.2 s with one; "4 из 4", 49 numbers: 10,347
    // with seven-number tickets and 20,219 with six, against 10,796 and
    // 20,704 with one). The sums' rest gains nothing by it.
    constexpr std::uint64_t FirstChoiceSets = 2'400'000;
    constexpr std::uint64_t FewestFirstChoices = 3;
    constexpr std::uint64_t MostFirstChoices = 12;
    const int n = params.poolSize;
    const int t = params.t;
    const int k = params.ticketSize;
    if (params.m != t || t < 3 || k <= t || n <= k || n > MaxPoolSize) return std::nullopt;
    const std::uint64_t sets = binomial(n, t);
    // Tickets of t + 1 numbers start from the sums (t >= 4), of more only on large tables.
    const bool sums = k == t + 1;
    if (sets > SetLimit || (sums ? t < 4 : sets < FillSetLimit)) return std::nullopt;
    CoverState state(params, CoverState::Owners::Never);
    if (sums) {
        forEachZeroSumSet(n, k, [&state](std::uint64_t set) { state.add(set); });
    } else if (k == t + 2) {
        for (std::uint64_t block : powerSumPacking(n, k)) state.add(block);
    }
    checkInterrupt();
    Rng rng(1);
    const int firstChoices =
        sums ? 1 : static_cast<int>(std::clamp(FirstChoiceSets / sets, FewestFirstChoices, MostFirstChoices));
    if (!fillByGain(state, rng, interruptFlag(), firstChoices)) return std::nullopt;
    return wheelOfMasks(state.tickets());
}

std::optional<Wheel> quickWheel(const WheelParams& params)
{
    const int n = params.poolSize;
    if (n <= params.ticketSize || n > MaxPoolSize) return std::nullopt;
    if (params.t == 2 && params.m == 2) return planeWheel(params);
    if (params.t == 2) return pairWheel(params, 1);
    // For "3 из m", a design at hand for the whole pool: a covering of its
    // triples ("3 из 3" on 22 numbers: the Steiner system S(3,6,22), every
    // triple in exactly one of its 77 blocks, the least possible; on 26 the
    // inversive plane S(3,6,26), 130 blocks; S(3,5,17) and S(3,4,10) for
    // five- and four-number tickets; on fewer numbers their blocks restricted
    // to them), or for m >= 4 the "3 из 4" design on 22 to 27 numbers. With
    // m = 3 no split applies; otherwise the smaller of the design and the
    // split into parts whose wheels are at hand without search ("3 из 6" on
    // 49 numbers: S(3,6,22) and the "3 из 4" design on the other 27). So for
    // "4 из m" and "5 из m" with the Steiner systems from the Golay codes:
    // S(4,7,23), S(4,5,11) and S(5,6,12).
    std::optional<Wheel> best;
    if (params.t >= 3) {
        Design design = instantPartDesign(n, params.t, params.m, params.ticketSize, false,
                                          params.m == params.t ? SIZE_MAX : PartBlockLimit);
        if (!design.empty()) best = wheelOfDesign(std::move(design), n, params.ticketSize);
        // Not when the design is within 5 % of the least any can be (S(5,6,24),
        // S(5,6,48) and 49 numbers "5 из 5" from it): the sums' wheels of all
        // 113 pools they apply to are 8 % or more above it, and at 49 numbers
        // they would take a second and some 30 MB for nothing.
        if (!best || std::int64_t{100} * static_cast<std::int64_t>(best->size()) >
                         std::int64_t{105} * knownLowerBound(params))
            if (std::optional<Wheel> sums = coveringByGain(params); sums && (!best || sums->size() < best->size()))
                best = std::move(sums);
        if (params.m == params.t) return best;
    }
    const std::atomic<bool> never{false};
    if (auto split = splitWheel(params, instantEffort(), never, 1); split && (!best || split->wheel.size() < best->size()))
        best = std::move(split->wheel);
    return best;
}

std::optional<Wheel> constructWheel(const WheelParams& params, const std::atomic<bool>& stop, std::uint64_t seed,
                                    int round, PartMemory* memory, int partThreads,
                                    const std::function<void(const Wheel&)>& offer, int nesting,
                                    bool splitsSmallPools)
{
    if (stop.load() || params.poolSize <= params.ticketSize || params.poolSize > MaxPoolSize) return std::nullopt;
    if (params.t == 2 && params.m >= 3) return pairWheel(params, seed);
    // A covering whose counts allow a Steiner system, the least covering of
    // all: a longer search for one made of orbits than the tables at hand
    // take (S(3,4,26)), once, on tables small enough to walk through in a
    // moment.
    const int v = params.poolSize;
    const int k = params.ticketSize;
    const bool steiner = params.m == params.t && round == 0 && params.t >= 3 && binomial(v, k) <= OrbitSearchSets &&
                         admitsSteinerSystem(v, k, params.t);
    if (steiner) {
        const Design system = orbitSteinerSystem(v, k, params.t, LongOrbitSteps, &stop);
        if (!system.empty()) return wheelOfDesign(system, v, k);
    }
    // Whole orbits of a group: for a lotto design on a pool of p^d numbers,
    // of its affine group (27 numbers "3 из 4": 90 tickets in a second and a
    // half); for a covering on a pool of q + 1 numbers, of a subgroup of the
    // projective line's group (20 numbers "3 из 3": 70 tickets, from a group
    // of 60 elements, where the search alone stays at 72). The projective
    // line's lotto designs came out far above the search's (24 numbers
    // "3 из 4": 80 tickets against 69, 32 numbers: 248 against 186), and
    // are not tried.
    if (round == 0) {
        const Design orbits = params.m > params.t ? affineLottoDesign(v, k, params.m, params.t)
                                                  : projectiveOrbitDesign(v, k, params.m, params.t);
        if (!orbits.empty()) return wheelOfDesign(orbits, v, k);
    }
    // The split does not apply to a covering that may be a Steiner system.
    if (steiner) return std::nullopt;
    // A covering of triples from a neighbouring pool's, as for the lotto
    // designs below: the design of orbits of a pool of q + 1 numbers, or the
    // search's of a neighbour, restricted or extended. Builds of a minute
    // of 19, 31, 33, 35 and 37 numbers "3 из 3", before and after: 67 to 68
    // and 63, 293 to 295 and 281 to 282, 368 and 357, 455 and 440, 540 and
    // 502 (31 numbers: 30's 235 orbit blocks with the new number in a pair
    // covering of 30 by fives, 48 blocks more, then searched); 24 to 29
    // numbers and "4 из 4" unchanged.
    if (params.m == params.t && params.t == 3)
        return neighbourWheel(params, stop, seed, round, memory, partThreads, offer, nesting,
                              projectiveOrbitDesign(v, k, params.m, params.t).size());
    // Nor does the split apply to a lotto design with m < 2t - 1 (no two
    // parts' guarantees add up to it): where no group's orbits give it a
    // design, a neighbouring pool's design does, and for "3 из 4", "4 из 5"
    // and "4 из 6" on larger pools, where the search alone does worst, a
    // covering of a Turán system.
    if (params.m > params.t && params.t >= 3 && params.m < 2 * params.t - 1) {
        const std::size_t own = affineLottoDesign(v, k, params.m, params.t).size();
        // The covering is built where the pool's own design of orbits, if
        // any, is larger than the covering's start (27 numbers: 90 tickets,
        // and the covering gives 102), and not inside the build of another
        // pool, which has its start at hand already.
        const bool large = binomial(v, params.m) >= SmallSplitTable;
        std::size_t startSize = 0;
        if (turanSystem(params) && binomial(v, params.m) >= turanSetLimit(params) && nesting == 0) {
            startSize = turanStartSize(params, seed, stop);
            if (own > 0 && own <= startSize) startSize = 0;
        }
        std::optional<Wheel> turan;
        // On the larger pools (35 numbers and more) the neighbours' designs
        // are far larger: the covering comes first, and a neighbour's design
        // is searched only when it is smaller.
        if (startSize > 0 && large) turan = turanWheel(params, stop, seed, round, memory, partThreads, offer);
        std::optional<Wheel> neighbour = neighbourWheel(params, stop, seed, round, memory, partThreads, offer,
                                                        nesting, turan ? turan->size() : own);
        // On the others the covering is searched only when the neighbour's
        // design came out larger than its start (with six-number tickets the
        // neighbours give 98 to 187 tickets from 28 to 34 numbers, the
        // covering 115 to 206; with five, 32 numbers, 333 against 293); but
        // in the second round all the same, and in the rounds after while
        // what it kept (memory) stays below the neighbour's design. Builds of
        // a minute, 32 to 34 numbers "3 из 4": 182, 199 and 222 tickets from
        // the neighbour alone, 177, 175 and 193 so; 28 to 31 numbers within
        // the seeds' spread either way (29: 109, 116, 113 against 113, 115,
        // 113 for seeds 1 to 3); 22 to 24 numbers "4 из 5": 264, 341, 408
        // against 252, 330, 414.
        const std::size_t turanKept = memory != nullptr ? memory->recall(v, params.m).size() : 0;
        const bool turanTurn =
            round == 1 || (round > 1 && neighbour && turanKept > 0 && turanKept < neighbour->size());
        if (neighbour && !large && neighbour->size() <= startSize && !turanTurn) return neighbour;
        if (startSize > 0 && !large) turan = turanWheel(params, stop, seed, round, memory, partThreads, offer);
        if (neighbour && (!turan || neighbour->size() <= turan->size())) return neighbour;
        return turan;
    }
    // Small tables are split as well, but not inside another build (a
    // neighbouring pool's, or a split's part): the search alone stays above
    // the split there (23 numbers "3 из 5": 33 tickets within a minute,
    // where coverings of 11 and 12 numbers, 11 + 15 blocks, come within a
    // second; 17 to 19 numbers "3 из 6": one ticket fewer), and where the
    // search does better, it keeps its own wheel.
    if (binomial(params.poolSize, params.m) < SmallSplitTable && (nesting > 0 || !splitsSmallPools))
        return std::nullopt;
    SplitEffort effort = roundEffort(round);
    effort.memory = memory;
    effort.partThreads = partThreads;
    effort.offer = offer;
    if (auto split = splitWheel(params, effort, stop, seed)) return std::move(split->wheel);
    return std::nullopt;
}

}  // namespace kestor::wheel
