#include "WheelBuilder.h"

#include "text/Errors.h"
#include "Interrupt.h"
#include "WheelConstructions.h"
#include "SplitWheel.h"
#include "WeightedWalk.h"
#include "WheelSearch.h"
#include "WheelSets.h"
#include "WheelVerify.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <bit>
#include <chrono>
#include <climits>
#include <cmath>
#include <mutex>
#include <new>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace kestor::wheel {

namespace {

using Clock = std::chrono::steady_clock;

// A table of at most this many m-sets is filled up to a wheel even after a
// stop (a fraction of a second at most); a larger one gives up at once.
constexpr std::int64_t QuickFillSets = 1'000'000;

// A search still filling its first wheel at this share of the time limit,
// in percent, tries one ticket a step instead of the best of a few: at 49
// numbers "5 из 7" with seven-number tickets the careful fill takes 137 s
// (31,000 tickets) and the hurried one 24 s (42,000), so that a build of a
// minute has a wheel, and one of five minutes the better one.
constexpr int HurryShare = 50;

// After a stop, a construction round cut short may still offer its wheel
// (offer's afterStop): its proof is given up this long after the stop, so
// that the build returns within a few tenths of a second whatever the wheel.
constexpr auto LateProofTime = std::chrono::milliseconds(200);

const char* const NoMemoryMessage = "Не хватило памяти для построения системы.";

// A search makes its own first fill even with a wheel at hand where the
// wheel has at most this many tickets by its lower bound (and the table at
// most a million m-sets). Larger wheels take the fill seconds that the
// search from a construction's wheel uses better: builds of 20 s (one
// each) with the fill made for every wheel came out 0.1 to 0.7 % larger at
// 33 numbers "5 из 5" (48,084 tickets against 47,746), 36 and 40 numbers
// "5 из 5" with seven-number tickets and 30 numbers "6 из 6" with seven.
constexpr int OwnFillTickets = 2'000;

// The share of the time limit, in percent, the second search spends on
// wheels with symmetry before it goes on ticket by ticket.
constexpr int GroupedShare = 40;
// It hands over sooner when it has found no smaller wheel for this long.
constexpr auto GroupedPatience = std::chrono::seconds(3);
// Pools below this size are searched ticket by ticket from the start: their
// wheels are few tickets, which rarely fall into orbits...
constexpr int GroupedPoolSize = 18;
// ...unless the pool has this many numbers at least and its wheel is this
// many whole orbits of the pool at least, by its lower bound. Builds of a
// minute, seeds 2, 3 and 4, with the orbits from 18 numbers only, against
// those with them from 14 (the bound's orbits in brackets):
//   16 numbers "5 из 5" with six-number tickets (45): 873, 875, 872 against
//   808, 864, 808; 15 "5 из 5" (36): 611, 610, 612 against 596, 609, 596;
//   16 "6 из 6" with seven (78): 1475, 1475, 1481 against 1455, 1464, 1465;
//   16 "5 из 5" with seven (13): 338, 337, 337 against 280, 330, 330;
//   17 "4 из 4" with six (10): 200, 200, 200 against 188, 200, 188;
//   16 "4 из 4" with six (9): 173, 172, 171 against 155, 159, 159;
//   17 "4 из 4" with seven (4.6): 105, 113, 103 against 112, 112, 112;
//   15 "4 из 4" with six (6.2): 117, 117, 117 against 117, 117, 118.
// The other pools of 14 to 17 numbers tried (4 with 15 to 28 orbits, 2
// with 4 to 5) came out within two tickets either way, or up to four
// better with the orbits (17 "4 из 4" with five-number tickets, 28 orbits:
// 529, 529, 531 against 527 each time). Below 8 orbits nothing gained,
// and the search ticket by ticket, handed the orbits' wheel, stays near it.
// Builds of 20 s on 12 and 13 numbers came out the same either way. With
// every pool from 14 numbers, 16 "3 из 6" (the fixed system's 5 tickets,
// its bound) took two minutes instead of a moment.
constexpr int SmallGroupedPoolSize = 14;
constexpr int SmallGroupedOrbits = 8;
// How far above the smallest wheel known, in percent, a group's search may
// stay for GroupedPatience before it is left.
constexpr int GroupedLag = 5;

// Memory for the searches, by the expected wheel: ExpectedWheelShare times
// the smallest possible size (a first wheel at 49 numbers "5 из 5" with
// seven-number tickets is twice its bound). Bytes a ticket takes in a search
// (its mask, its sole list: about 100 measured at 49 numbers "5 из 5"); in
// the build, WheelBytesPerTicket.
constexpr std::uint64_t ExpectedWheelShare = 2;
constexpr std::uint64_t SearchBytesPerTicket = 100;
// Beyond the budget, the memory the searches' lists of the sets each ticket
// alone covers may take together (at 12 bytes a set, with the lists' room to
// grow): 40 MB keeps the process under 200 MB with everything else, and the
// lists of 49 numbers "3 из 6" at 173 tickets (4.1 million sets) within it.
constexpr std::uint64_t SoleListBytes = std::uint64_t{40} << 20;
constexpr std::uint64_t SoleEntryBytes = 12;
// Bytes a ticket takes in each search besides its table's cells: its mask in
// the search's wheel, in the annealing's and in the search's smallest
// (46 numbers "6 из 7" with seven-number tickets, two searches, 989,000
// tickets: 65 MiB beyond the tables and the lists of uncovered sets, 16 of
// them the build's).
constexpr std::uint64_t SearchCopyBytesPerTicket = 28;
// Tickets between two looks at how many new sets a greedy ticket covers.
constexpr std::int64_t GreedySample = 4096;

// A search's careful fills (refillCarefully): on tables of this many m-sets
// and more, for first wheels of this many tickets and more, each fill with
// CarefulFillCare times the tickets tried of the one before, up to
// MostFillCare times the first's. On smaller wheels the steps do better
// with the time (builds of a minute, before and after: 40 numbers "5 из 6"
// with seven-number tickets, 21,000 tickets, 21,028 and 21,081; 49 "4 из 6",
// 5,047 and 5,063).
constexpr std::int64_t CarefulFillSets = 1'000'000;
constexpr int CarefulFillTickets = 65'536;
constexpr int CarefulFillCare = 4;
constexpr int MostFillCare = 256;

// Progress is reported at most this often.
constexpr auto ReportEvery = std::chrono::milliseconds(250);

// A build ends at a wheel of this size.
int smallestPossible(const WheelParams& params) { return std::max(1, knownLowerBound(params)); }

std::uint64_t mix(std::uint64_t x)
{
    x += 0x9e3779b97f4a7c15u;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9u;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebu;
    return x ^ (x >> 31);
}

Wheel wheelOf(const std::vector<std::uint64_t>& masks)
{
    // In the order of the tickets' numbers. Sorting the masks so, before any
    // list is made, takes a tenth of the time at hundreds of thousands of
    // tickets.
    std::vector<std::uint64_t> sorted = masks;
    std::sort(sorted.begin(), sorted.end(), listBefore);
    return wheelOfMasks(sorted);
}

// One build: the searches side by side and the smallest verified wheel.
class Build {
public:
    Build(const WheelParams& params, const BuildOptions& options, const std::atomic<bool>& stop,
          const std::function<void(const BuildProgress&)>& progress)
        : params_(params), options_(options), stop_(stop), progress_(progress), start_(Clock::now()),
          deadline_(start_ + std::chrono::duration_cast<Clock::duration>(
                                 std::chrono::duration<double>(std::max(0.0, options.timeLimitSeconds)))),
          smallest_(smallestPossible(params)),
          seed_(options.seed != 0 ? options.seed : (std::uint64_t{std::random_device{}()} << 32) ^ std::random_device{}()),
          quickFill_(static_cast<std::int64_t>(binomial(params.poolSize, params.m)) <= QuickFillSets)
    {
        giveUp_ = abandoned() || ((stop_ || stopped()) && !quickFill_);
    }

    BuildResult run()
    {
        const int wanted = std::clamp(options_.threads, 1, 8);
        // Besides its table, a search holds each ticket with the list of
        // the sets it alone covers, and the build the smallest wheel and the
        // one being proven: for the largest wheels (hundreds of thousands of
        // tickets) these weigh as much as the tables.
        // A lotto design's bound (t from 3 up, below m) counts the t-sets
        // its tickets must hold, and its wheels are far larger (27 "3 из 4":
        // 49 against 86; 49 "6 из 7" with seven-number tickets: 325,381
        // against millions): the plan counts on none of it.
        const int expected = params_.t >= 3 && params_.t < params_.m ? 1 : smallest_;
        const std::uint64_t tickets = ExpectedWheelShare * static_cast<std::uint64_t>(expected);
        const std::uint64_t wheels = tickets * WheelBytesPerTicket;
        // A search's bytes with a table of these bytes, and how many fit beside the wheels.
        const auto perSearchOf = [&](std::uint64_t table) { return table + tickets * SearchBytesPerTicket; };
        const auto fitting = [&](std::uint64_t table) {
            return std::min(wanted, wheels >= options_.memoryBudget
                                        ? 0
                                        : static_cast<int>((options_.memoryBudget - wheels) / perSearchOf(table)));
        };
        // The searches keep each m-set's owners (a move's loss is then a
        // scan of one ticket's list) while the tables of as many as wanted
        // take at most half the budget, and go without them otherwise: the
        // lists of the sets each ticket alone covers, which owners bring,
        // take as much again (40 numbers "5 из 6": 67 MB of tables, 45 MB of
        // lists), and the constructions beside the searches some 60 MB more.
        // Past that the process grew beyond 200 MB: 44 numbers "5 из 6"
        // (123 MB of tables with owners, 15 without) peaked at 219 MiB and
        // 49 "4 из 6" (one search, 128 MB with owners) at 197 MiB, against
        // 85 and 79 MiB without owners, the wheels the same within 0.5 %;
        // in the window, which holds 38 MiB of its own, 49 "4 из 6" and
        // "3 из 6" peaked at 222 and 220 MiB, and now at 116 and 66.
        // Without owners no more searches run than would with them: at 49
        // numbers "x из 6" one, so that the constructions keep half the
        // cores until the searches yield (two searches left a third of them
        // to the split's parts, and 49 "3 из 6" reached 164 where it reaches 163).
        // The wheels count in that half too: a wheel near its bound covers
        // almost every m-set once, and the lists then hold nearly every set
        // (49 numbers "5 из 5" from S(5,6,48), a wheel of 325,374 over 1.9
        // million 5-sets: 181 MB with owners, 141 without; 36 "6 из 6" with
        // seven-number tickets, 147 and 94 MB, the wheels within 0.01 %).
        const std::uint64_t owned = CoverState::tableBytes(params_);
        int searches = fitting(owned);
        if (owned * static_cast<std::uint64_t>(wanted) + wheels > options_.memoryBudget / 2) {
            owners_ = CoverState::Owners::Never;
            searches = std::min(std::max(searches, 1), fitting(CoverState::tableBytes(params_, owners_)));
        }
        const std::uint64_t table = CoverState::tableBytes(params_, owners_);
        const std::uint64_t perSearch = perSearchOf(table);
        // The most tickets the memory left beside the tables of s searches
        // holds, each in the build and in every search. A search whose first
        // wheel grows beyond that is given up (a greedy one at 49 numbers
        // "6 из 7" with seven-number tickets runs to millions of tickets:
        // minutes to fill, minutes more to prove, twice the memory allowed).
        const auto ticketRoom = [&](int s) {
            const std::uint64_t tables = table * static_cast<std::uint64_t>(s);
            return static_cast<std::int64_t>((options_.memoryBudget - std::min(options_.memoryBudget, tables)) /
                                             (WheelBytesPerTicket + SearchCopyBytesPerTicket * static_cast<std::uint64_t>(s)));
        };
        // "t из k" with t = k - 1 has wheels of about C(n, k) / n tickets,
        // as many as the sums give (sumLottoWheel) and a fifth more than a
        // search's: searches that would leave no room for such a wheel give
        // way to fewer, and where none has room, the sums are the wheel. For
        // "6 из 7" with seven-number tickets, one search from 44 to 47
        // numbers (two give up for lack of memory), none on 48 and 49.
        if (options_.constructions) {
            sums_ = sumLottoWheelSize(params_);
            while (searches > 0 && ticketRoom(searches) < sums_) --searches;
        }
        if (searches > 0) {
            const std::uint64_t tables = table * static_cast<std::uint64_t>(searches);
            ticketLimit_ = ticketRoom(searches);
            const std::uint64_t room = options_.memoryBudget + SoleListBytes;
            const std::uint64_t used = std::min(room, tables + wheels);
            soleLimit_ = static_cast<std::int64_t>((room - used) / static_cast<std::uint64_t>(searches) / SoleEntryBytes);
        }
        searches_ = searches;
        walks_ = searches >= 2 && walkSuits(params_);
        const bool orbitsPay = params_.poolSize >= GroupedPoolSize ||
                               (params_.poolSize >= SmallGroupedPoolSize &&
                                smallest_ >= SmallGroupedOrbits * params_.poolSize);
        withGroup_ = searches >= 2 && orbitsPay &&
                     static_cast<std::int64_t>(binomial(params_.poolSize, params_.m)) <= CoverState::GroupedSetLimit &&
                     wheels + CoverState::groupedTableBytes(params_) + perSearch * static_cast<std::uint64_t>(searches) <=
                         options_.memoryBudget;
        if (!options_.start.empty() && std::all_of(options_.start.begin(), options_.start.end(), [this](const Ticket& ticket) {
                return validTicket(params_, ticket);
            }))
            offerWheel(options_.start);
        {
            std::vector<std::jthread> threads;
            // A thread that cannot be started means one search fewer; with
            // none at all, the construction runs on this thread.
            const auto start = [&](auto&& body) {
                ++running_;
                try {
                    threads.emplace_back([this, body] { guarded(body); });
                } catch (const std::system_error&) {
                    --running_;
                    return false;
                }
                return true;
            };
            if (options_.constructions) start([this] { construct(); });
            for (int k = 0; k < searches; ++k) start([this, k] { search(k); });
            if (threads.empty() && options_.constructions) {
                ++running_;
                guarded([this] { construct(); });
            }
            std::optional<Clock::time_point> quitAt;
            while (running_ > 0) {
                if (stopped()) quit_ = true;
                if (quit_ && !quitAt) quitAt = Clock::now();
                giveUp_ = abandoned() || (quit_ && (bestSize_ < INT_MAX || !quickFill_));
                lateGiveUp_ = abandoned() || (quitAt && Clock::now() - *quitAt > LateProofTime);
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
            quit_ = true;
            giveUp_ = true;
        }
        BuildResult result;
        // The result as lists, made only now: the build keeps its smallest
        // wheel as masks alone (a copy as lists took 18 MB more at 48
        // numbers "5 из 5").
        if (!bestMasks_.empty()) result.wheel = wheelOf(bestMasks_);
        std::vector<std::uint64_t>().swap(bestMasks_);
        result.cancelled = (stop_ || abandoned()) && Clock::now() < deadline_;
        result.seconds = elapsed();
        result.lowerBound = knownLowerBound(params_);
        // With no search for lack of memory, no wheel is for lack of memory
        // once the constructions have done all they can (or there are none);
        // ended by the time or a stop, it is for lack of time (49 numbers
        // "6 из 6" with seven-number tickets, whose sums take 4 s, in a build
        // of 3 s).
        if (searches == 0 && sums_ == 0 && (!options_.constructions || constructionsDone_))
            setError(NoMemoryMessage);
        if (result.wheel.empty() && !abandoned() && !error_.empty()) throw Error(error_);
        return result;
    }

private:
    double elapsed() const { return std::chrono::duration<double>(Clock::now() - start_).count(); }

    // Runs one search or the constructions: whatever it raises ends it
    // alone, and is kept as the build's error in case no wheel comes.
    template <class F>
    void guarded(F&& body)
    {
        try {
            body();
        } catch (const Interrupted&) {
            // Stopped in the middle of building a table: nothing to report.
        } catch (const std::bad_alloc&) {
            setError(NoMemoryMessage);
        } catch (const std::exception& error) {
            setError(error.what());
        } catch (...) {
            setError("Построение системы прервано ошибкой.");
        }
        --running_;
    }

    void setError(const std::string& message)
    {
        std::lock_guard lock(bestMutex_);
        if (error_.empty()) error_ = message;
    }

    bool abandoned() const { return options_.abandon != nullptr && options_.abandon->load(); }

    bool stopped() const
    {
        return quit_ || stop_ || abandoned() || bestSize_ <= smallest_ || Clock::now() >= deadline_;
    }

    // Verifies a covering wheel and keeps it when it is the smallest yet;
    // returns the size of the smallest kept. Once the build stops, wheels
    // are given up, except a construction round's cut short by the stop
    // (afterStop): its split holds what the parts' searches found by then.
    // Its proof takes hundredths of a second at 49 numbers "3 из 6", and is
    // given up on an abandon or LateProofTime after the stop.
    int offer(const std::vector<std::uint64_t>& masks, bool afterStop = false)
    {
        const int size = static_cast<int>(masks.size());
        const std::atomic<bool>& giveUp = afterStop ? lateGiveUp_ : giveUp_;
        // A wheel beyond the memory left beside the tables is not kept, a
        // construction's neither.
        if (size >= bestSize_ || giveUp || size > ticketLimit_) return bestSize_;
        if (!verifyMasks(params_, masks, VerifyMethod::Automatic, &giveUp).holds) return bestSize_;
        bool kept = false;
        {
            std::lock_guard lock(bestMutex_);
            if (size < bestSize_) {
                bestMasks_ = masks;
                bestSize_ = size;
                kept = true;
            }
        }
        if (kept && options_.kept) options_.kept(wheelOf(masks));
        return bestSize_;
    }

    // offer for a wheel of tickets (each a valid ticket of params).
    int offerWheel(const Wheel& wheel, bool afterStop = false)
    {
        std::vector<std::uint64_t> masks;
        masks.reserve(wheel.size());
        for (const Ticket& ticket : wheel) masks.push_back(ticketMask(ticket));
        return offer(masks, afterStop);
    }

    std::vector<std::uint64_t> smallerThan(int size)
    {
        if (bestSize_ >= size) return {};
        std::lock_guard lock(bestMutex_);
        return bestMasks_;
    }

    void report(std::int64_t uncovered)
    {
        if (!progress_) return;
        std::lock_guard lock(progressMutex_);
        const auto now = Clock::now();
        if (reported_ && now - lastReport_ < ReportEvery) return;
        reported_ = true;
        lastReport_ = now;
        const int best = bestSize_;
        progress_(BuildProgress{best == INT_MAX ? 0 : best, uncovered, elapsed()});
    }

    void search(int k)
    {
        Rng rng(mix(seed_ + static_cast<std::uint64_t>(k)));
        const auto isStopped = [this] { return stopped() || yielded_; };
        const auto hurry = [this] { return stopped() || Clock::now() >= hurryAt(); };
        if (k == 1 && withGroup_) searchWithGroup(rng);
        {
            CoverState state(params_, owners_);
            state.limitSoleEntries(soleLimit_);
            // Too many tickets, or on the way there. The sets a greedy ticket
            // newly covers fall about in proportion to the sets left, so
            // that covering u sets left at g a ticket takes some (u / g) ln u
            // tickets more: 5.3 million by the first tickets at 49 numbers
            // "6 из 7" with seven-number tickets, which ends at 3.2 million.
            // A quarter of that estimate is taken, so that a wheel within
            // reach is never given up (49 "5 из 5": 1.15 million by the
            // first tickets, against 460,000 in the end and 1.8 million
            // allowed).
            std::int64_t sampledTickets = 0;
            std::int64_t sampledUncovered = state.uncovered();
            bool hopeless = false;
            const auto tooMany = [this, &state, &sampledTickets, &sampledUncovered, &hopeless] {
                const std::int64_t tickets = state.ticketCount();
                hopeless = tickets > ticketLimit_;
                if (tickets >= sampledTickets + GreedySample) {
                    const std::int64_t perTicket = (sampledUncovered - state.uncovered()) / (tickets - sampledTickets);
                    const double left = static_cast<double>(state.uncovered());
                    hopeless = hopeless || (perTicket > 0 && static_cast<double>(tickets) +
                                                                     left / static_cast<double>(perTicket) *
                                                                         std::log(std::max(left, 1.0)) / 4 >
                                                                 static_cast<double>(ticketLimit_));
                    sampledTickets = tickets;
                    sampledUncovered = state.uncovered();
                }
                if (hopeless) setError(NoMemoryMessage);
                return hopeless;
            };
            // A wheel found meanwhile by another search or a construction
            // (other than the sums') makes this one's own start needless; so
            // does a stop, unless the wheel is quickly completed. Except for
            // small wheels on small tables (OwnFillTickets), where the fill
            // takes a moment and is made anyway: a construction's wheel can
            // be a worse place to search from than the search's own, and
            // the search goes on from the smaller of the two (a wheel at
            // hand that is smaller is taken at its first steps). 16 numbers
            // "3 из 6" after a build of 26 numbers "3 из 3" in the same
            // process (which built the table of triple coverings the
            // constructions then draw on) had a wheel of 7 tickets from them
            // at once, and the searches from it took 17 s to the fixed
            // system's 5, where from their own fill they take 0.01 s.
            const bool ownStart =
                state.setCount() <= QuickFillSetLimit && smallest_ <= OwnFillTickets;
            if (greedyFill(state, rng, hurry, [this, &tooMany, ownStart] {
                    return (bestSize_ < sumsSize_ && !ownStart) || giveUp_ || tooMany();
                })) {
                offer(state.tickets());
                refillCarefully(state, rng, hurry);
            } else if (hopeless) {
                return;
            } else if (!stopped()) {
                loadSmallest(state);
            }
            report(0);
            SearchHooks hooks;
            hooks.found = [this](const std::vector<std::uint64_t>& masks) {
                const int size = offer(masks);
                report(0);
                return size;
            };
            hooks.stopped = isStopped;
            hooks.progress = [this](std::int64_t uncovered) { report(uncovered); };
            hooks.better = [this](int size) { return smallerThan(size); };
            if (isStopped()) return;
            if (walks_ && k == searches_ - 1) {
                walkWheel(params_, std::min(bestSize_.load(), state.ticketCount()) - 1, rng, smallest_, hooks);
            } else {
                annealWheel(state, rng, smallest_, hooks);
            }
        }
    }

    // On a large table the search's steps shave little from its first wheel
    // (49 numbers "5 из 6": 191,659 tickets after the fill, 191,693 after a
    // minute), and a fill trying four times the tickets gives some 6 % fewer
    // (179,977, and 172,263 with sixteen times; 33 numbers "6 из 7" with
    // seven-number tickets 73,344 and 70,087 against 78,424). So while the
    // next fill, four times as careful as the last and so some four times as
    // long, would end before the hurry, the search fills again from nothing
    // and offers that wheel; the time is the steps'. A refill that runs into
    // the hurry anyway is given up.
    void refillCarefully(CoverState& state, Rng& rng, const std::function<bool()>& hurry)
    {
        if (state.setCount() < CarefulFillSets || state.ticketCount() < CarefulFillTickets) return;
        auto lastFill = Clock::now() - start_;
        for (int care = CarefulFillCare; care <= MostFillCare; care *= CarefulFillCare) {
            const auto begun = Clock::now();
            if (hurry() || begun + lastFill * CarefulFillCare > hurryAt()) break;
            state.clear();
            const bool filled = greedyFill(
                state, rng, [] { return false; },
                [this, &state, &hurry] { return giveUp_ || hurry() || state.ticketCount() >= bestSize_; }, care);
            if (!filled) break;
            offer(state.tickets());
            lastFill = Clock::now() - begun;
        }
        if (state.uncovered() == 0 && state.ticketCount() <= bestSize_) return;
        loadSmallest(state);
    }

    // The smallest wheel known, loaded into state. Loading a large wheel
    // takes seconds at 49 numbers: a stop meanwhile leaves it unfinished
    // (the search ends anyway).
    void loadSmallest(CoverState& state)
    {
        state.clear();
        for (std::uint64_t ticket : smallerThan(INT_MAX)) {
            if (stopped()) break;
            state.add(ticket);
        }
    }

    // When a search still filling its first wheel hurries (HurryShare).
    Clock::time_point hurryAt() const { return start_ + (deadline_ - start_) * HurryShare / 100; }

    // The first part of the time, the second search looks among wheels made
    // of whole orbits of a group of the pool: a far smaller search space,
    // where good wheels come sooner. It tries one group after another: the
    // whole pool turned round as one cycle (the cyclic designs: S(2,4,37),
    // S(2,5,41) and S(2,4,49) come out within a second), one cycle with a
    // number fixed, and two cycles of half the pool each (27 "3 из 4": 104
    // against 108 without). Each group is left when it has found no smaller
    // wheel for a while. Its wheels go to the other search (as the smallest
    // known), which takes them further ticket by ticket; so does this one
    // afterwards.
    void searchWithGroup(Rng& rng)
    {
        // Gathering the orbits of a large pool takes a while: a Stop
        // interrupts it, and the search goes on as it would after a stop.
        const InterruptScope interrupt(quit_);
        try {
            searchGroups(rng);
        } catch (const Interrupted&) {
        }
    }

    void searchGroups(Rng& rng)
    {
        const int n = params_.poolSize;
        const auto until = start_ + (deadline_ - start_) * GroupedShare / 100;
        for (const int length : {n, n - 1, n / 2}) {
            if (stopped() || Clock::now() >= until) return;
            searchOrbits(rng, cyclePermutation(n, length), until);
        }
    }

    void searchOrbits(Rng& rng, const std::vector<int>& cycles, Clock::time_point until)
    {
        auto improved = Clock::now();
        auto begun = improved;
        int own = INT_MAX;
        // A group is also left once its smallest wheel is still far above the
        // smallest known GroupedPatience after its start: 27 numbers "3 из 4"
        // has 90 tickets from the affine group's orbits within 3 s, where the
        // cyclic groups' searches stay above 100 for the whole of their share
        // of the time (40 % of the build, on one of its two threads).
        const auto isStopped = [this, until, &improved, &begun, &own] {
            const auto now = Clock::now();
            const bool behind = std::int64_t{own} * 100 > std::int64_t{bestSize_.load()} * (100 + GroupedLag);
            return stopped() || yielded_ || now >= until || now - improved > GroupedPatience ||
                   (now - begun > GroupedPatience && behind);
        };
        CoverState state(params_, CoverState::Owners::WhenSmall, PoolGroup{cycles});
        const auto late = [this, until] { return stopped() || Clock::now() >= until; };
        if (!greedyFill(state, rng, late, [this, &late] { return giveUp_ || late(); })) return;
        improved = begun = Clock::now();
        SearchHooks hooks;
        hooks.found = [this, &own, &improved](const std::vector<std::uint64_t>& masks) {
            if (static_cast<int>(masks.size()) < own) {
                own = static_cast<int>(masks.size());
                improved = Clock::now();
            }
            const int size = offer(masks);
            report(0);
            return size;
        };
        hooks.stopped = isStopped;
        hooks.progress = [this](std::int64_t uncovered) { report(uncovered); };
        annealWheel(state, rng, smallest_, hooks);
    }

    // Constructions, one after another with fresh seeds while they keep
    // giving different wheels (a construction that repeats itself is done).
    void construct()
    {
        constructRounds();
        constructionsDone_ = !quit_;
    }

    void constructRounds()
    {
        // Tables built on a pool's first use take up to a second: a Stop
        // interrupts them (they are built again on the next use).
        const InterruptScope interrupt(quit_);
        // The sums' wheel for "t из k" with t = k - 1: the wheel where no
        // search has room, and otherwise a first wheel within a second or
        // two, where a search's own first fill takes longer (49 numbers
        // "5 из 6": 6.9 s; 44 numbers "6 из 7" with seven-number tickets:
        // some 20 s).
        // The searches' first fills go on past it (sumsSize_): their wheels
        // are smaller.
        if (sums_ > 0 && sums_ <= ticketLimit_) {
            const std::vector<std::uint64_t> sums = sumLottoWheel(params_.poolSize, params_.ticketSize);
            sumsSize_ = static_cast<int>(sums.size());
            offer(sums);
            report(0);
        }
        if (powerSumLottoWheelApplies(params_)) {
            offer(powerSumLottoWheel(params_.poolSize, params_.ticketSize));
            report(0);
        }
        if (std::optional<Wheel> quick = quickWheel(params_)) {
            offerWheel(*quick);
            report(0);
        }
        // A split's part that shrinks during a round gives its wheel at once.
        const auto early = [this](const Wheel& split) {
            offerWheel(split, quit_);
            report(0);
        };
        std::optional<Wheel> previous;
        for (std::uint64_t round = 0; !quit_; ++round) {
            std::optional<Wheel> wheel = constructWheel(params_, quit_, mix(seed_ ^ (0x5eed + round)),
                                                        static_cast<int>(round), &partMemory_,
                                                        yielded_ ? std::max(1, options_.threads) : 1, early,
                                                        options_.nesting, options_.splitsSmallPools);
            // A round that gives nothing, or once its effort has grown all it
            // may, repeats the one before, is the last, unless partsGoOn.
            if (!wheel || (wheel == previous && round >= EscalatingRounds && !partsGoOn(*wheel))) return;
            offerWheel(*wheel, quit_);
            report(0);
            // Once the rounds have grown all they may, with the split still
            // the smallest wheel and a part of it still able to shrink, the
            // searches of the whole pool have shown they do not come near
            // it: they end, and the parts' searches take their threads.
            if (round >= EscalatingRounds && partsGoOn(*wheel)) yielded_ = true;
            previous = std::move(wheel);
        }
    }

    // Whether a split's rounds go on after repeating themselves: while the
    // split is still the build's smallest wheel and one of its parts is
    // above its lower bound. Each round's searches of the parts go on from
    // their smallest designs (PartMemory), so a round that repeats the one
    // before only found nothing smaller yet. 49 numbers "3 из 6" (22 + 27
    // numbers): the rounds used to end after 50 s, leaving the rest of a
    // longer build to the searches of all 49 numbers, which never came near
    // the split's 167.
    bool partsGoOn(const Wheel& wheel) const
    {
        return static_cast<int>(wheel.size()) <= bestSize_ && partMemory_.unfinished();
    }

    const WheelParams params_;
    const BuildOptions options_;
    const std::atomic<bool>& stop_;
    const std::function<void(const BuildProgress&)>& progress_;
    const Clock::time_point start_;
    const Clock::time_point deadline_;
    const int smallest_;
    const std::uint64_t seed_;
    const bool quickFill_;

    int searches_ = 0;
    CoverState::Owners owners_ = CoverState::Owners::WhenSmall;  // whether the searches' tables keep owners
    // On a covering with a small table (walkSuits), the last of two or more
    // searches is the weighted walk, the others anneal. Against two
    // annealing searches, same seed, in 26 builds (17 coverings of 12 to 30
    // numbers with four- to seven-number tickets at 10 s, 9 of them again
    // at 20 s): better in 6, worse in 5, as good in 15; the gains up to 11
    // tickets (22 numbers "4 из 4": 693 against 704; 30 "3 из 3" with
    // seven-number tickets: 174 against 180; 15 "4 из 4" with seven: 57
    // against 58), the losses 1 or 2.
    bool walks_ = false;
    bool withGroup_ = false;  // the second search starts among wheels with symmetry
    std::int64_t ticketLimit_ = INT64_MAX;  // the most tickets a search's wheel may grow to
    std::int64_t sums_ = 0;                 // sumLottoWheelSize, when the constructions run
    std::atomic<bool> constructionsDone_{false};  // they ended by themselves, not by a stop or the time
    std::atomic<int> sumsSize_{INT_MAX};          // the sums' wheel's size, once made: no end to a first fill
    std::int64_t soleLimit_ = INT64_MAX;    // the most sets in a search's lists of sets a ticket alone covers
    std::atomic<bool> quit_{false};
    std::atomic<bool> yielded_{false};  // the searches gave their threads to a split's parts
    PartMemory partMemory_;  // the split's parts, from one construction round to the next
    // Set once the build no longer wants a wheel it has not proven yet: the
    // fills and proofs under way give up.
    std::atomic<bool> giveUp_{false};
    std::atomic<bool> lateGiveUp_{false};  // the same for a wheel offered after the stop
    std::string error_;
    std::atomic<int> running_{0};
    std::mutex bestMutex_;
    std::vector<std::uint64_t> bestMasks_;
    std::atomic<int> bestSize_{INT_MAX};
    std::mutex progressMutex_;
    bool reported_ = false;
    Clock::time_point lastReport_{};
};

}  // namespace

namespace {

// What a build freed goes back to the system at its end (see
// returnFreedMemoryPromptly).
struct TrimOnExit {
    TrimOnExit() = default;
    TrimOnExit(const TrimOnExit&) = delete;
    TrimOnExit& operator=(const TrimOnExit&) = delete;
    ~TrimOnExit()
    {
#if defined(__GLIBC__)
        malloc_trim(0);
#endif
    }
};

}  // namespace

BuildResult buildWheel(const WheelParams& params, const BuildOptions& options, const std::atomic<bool>& stop,
                       const std::function<void(const BuildProgress&)>& progress)
{
    checkWheelParams(params);
    const TrimOnExit trim;  // after the build below is gone
    Build build(params, options, stop, progress);
    return build.run();
}

void returnFreedMemoryPromptly()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
#endif
}

}  // namespace kestor::wheel
