#include "WeightedWalk.h"

#include "Bounds.h"
#include "WheelSets.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <vector>

namespace kestor::wheel {

namespace {

// Weights grow by one a step at most: halved all together long before they
// could overflow, which keeps their proportions.
constexpr std::uint32_t HeaviestWeight = std::uint32_t{1} << 30;

// Work between two looks at the stop and at other searches' wheels,
// counted in m-sets judged or weighed: a step judges a few hundred, and one
// that raises the weights of many uncovered sets (the first steps from
// random tickets, hundreds of thousands at 40 numbers "5 из 5") counts them
// all, so that a stop is heeded within a few milliseconds.
constexpr std::int64_t LookEvery = 100'000;

std::uint64_t randomTicket(Rng& rng, int poolSize, int ticketSize)
{
    std::uint64_t ticket = 0;
    while (std::popcount(ticket) < ticketSize) ticket |= std::uint64_t{1} << (rng() % static_cast<std::uint64_t>(poolSize));
    return ticket;
}

class Walk {
public:
    Walk(const WheelParams& params, Rng& rng, const SearchHooks& hooks)
        : params_(params), rng_(rng), hooks_(hooks), state_(params, CoverState::Owners::Never),
          weights_(static_cast<std::size_t>(state_.setCount())),
          judgedSets_(static_cast<std::int64_t>(binomial(params.ticketSize - 1, params.t - 1)))
    {
    }

    // Walks at `size` tickets until they cover: true, or false on a stop,
    // the move limit, or (with `below` set to its size) a wheel of at most
    // `size` tickets from another search.
    bool at(int size, std::vector<std::uint64_t>& below)
    {
        const int n = params_.poolSize;
        state_.clear();
        for (int i = 0; i < size; ++i) state_.add(randomTicket(rng_, n, params_.ticketSize));
        std::fill(weights_.begin(), weights_.end(), 1);
        // Per ticket and number: the step until which the number may not
        // come back to the ticket.
        bannedUntil_.assign(static_cast<std::size_t>(size) * static_cast<std::size_t>(n), 0);
        std::vector<int> nearest;
        std::int64_t work = 0;
        for (std::int64_t step = 1; state_.uncovered() > 0; ++step) {
            if (work >= LookEvery) {
                work = 0;
                if (hooks_.stopped() || judged_ >= hooks_.moveLimit) return false;
                if (hooks_.progress) hooks_.progress(state_.uncovered());
                if (hooks_.better) {
                    below = hooks_.better(size + 1);
                    if (!below.empty()) return false;
                }
            }
            const std::uint64_t target = state_.randomUncovered(rng_);
            int most = -1;
            nearest.clear();
            for (int i = 0; i < size; ++i) {
                const int meet = std::popcount(state_.ticket(i) & target);
                if (meet > most) {
                    most = meet;
                    nearest.clear();
                }
                if (meet == most) nearest.push_back(i);
            }
            std::int64_t bestDelta = INT64_MAX;
            int bestAt = -1;
            std::uint64_t bestGone = 0;
            std::uint64_t bestCome = 0;
            int ties = 0;
            for (int i : nearest) {
                const std::uint64_t ticket = state_.ticket(i);
                moves_.judge(state_, weights_, ticket, target & ~ticket, ticket & ~target);
                for (std::uint64_t come = target & ~ticket; come; come &= come - 1) {
                    const std::uint64_t in = come & (~come + 1);
                    if (bannedUntil_[slot(i, in)] > step) continue;
                    for (std::uint64_t gone = ticket & ~target; gone; gone &= gone - 1) {
                        const std::uint64_t out = gone & (~gone + 1);
                        const std::int64_t delta = moves_.delta(out, in);
                        ++judged_;
                        work += judgedSets_;
                        if (delta < bestDelta) {
                            bestDelta = delta;
                            ties = 1;
                        } else if (delta > bestDelta || rng_() % static_cast<std::uint64_t>(++ties) != 0) {
                            continue;
                        }
                        bestAt = i;
                        bestGone = out;
                        bestCome = in;
                    }
                }
            }
            if (bestAt < 0) continue;  // every change banned
            state_.change(bestAt, (state_.ticket(bestAt) & ~bestGone) | bestCome);
            bannedUntil_[slot(bestAt, bestGone)] = step + 2 + static_cast<std::int64_t>(rng_() % static_cast<std::uint64_t>(n - 1));
            work += nearest.size() + 1;
            if (bestDelta >= 0) {
                bool heavy = false;
                state_.forEachUncovered([&](std::uint32_t index) { heavy |= ++weights_[index] >= HeaviestWeight; });
                work += state_.uncovered();
                if (heavy)
                    for (std::uint32_t& weight : weights_) weight = std::max<std::uint32_t>(1, weight / 2);
            }
        }
        return true;
    }

    std::vector<std::uint64_t> wheel() const { return state_.tickets(); }

private:
    std::size_t slot(int i, std::uint64_t number) const
    {
        return static_cast<std::size_t>(i) * static_cast<std::size_t>(params_.poolSize) +
               static_cast<std::size_t>(std::countr_zero(number));
    }

    const WheelParams params_;
    Rng& rng_;
    const SearchHooks& hooks_;
    CoverState state_;
    std::vector<std::uint32_t> weights_;
    std::vector<std::int64_t> bannedUntil_;
    TicketMoves moves_;
    const std::int64_t judgedSets_;  // m-sets judge() walks for a number out or in, about
    std::int64_t judged_ = 0;
};

}  // namespace

void TicketMoves::judge(const CoverState& state, const std::vector<std::uint32_t>& weights, std::uint64_t ticket,
                        std::uint64_t ins, std::uint64_t outs)
{
    const int t = state.params().t;
    for (std::uint64_t gone = outs; gone; gone &= gone - 1) {
        const std::uint64_t out = gone & (~gone + 1);
        std::int64_t loss = 0;
        forEachSubset(ticket & ~out, t - 1, [&](std::uint64_t rest) {
            const std::uint32_t index = msetIndex(out | rest);
            if (state.coveredOnceAt(index)) loss += weights[index];
        });
        loss_[static_cast<std::size_t>(std::countr_zero(out))] = loss;
    }
    for (std::uint64_t come = ins; come; come &= come - 1) {
        const std::uint64_t in = come & (~come + 1);
        auto& without = gainWithout_[static_cast<std::size_t>(std::countr_zero(in))];
        std::int64_t gain = 0;
        for (std::uint64_t gone = outs; gone; gone &= gone - 1) without[static_cast<std::size_t>(std::countr_zero(gone))] = 0;
        forEachSubset(ticket, t - 1, [&](std::uint64_t rest) {
            const std::uint32_t index = msetIndex(in | rest);
            if (!state.uncoveredAt(index)) return;
            const std::uint32_t weight = weights[index];
            gain += weight;
            for (std::uint64_t held = rest & outs; held; held &= held - 1)
                without[static_cast<std::size_t>(std::countr_zero(held))] += weight;
        });
        gain_[static_cast<std::size_t>(std::countr_zero(in))] = gain;
    }
}

std::int64_t TicketMoves::delta(std::uint64_t out, std::uint64_t in) const
{
    const auto x = static_cast<std::size_t>(std::countr_zero(out));
    const auto y = static_cast<std::size_t>(std::countr_zero(in));
    return loss_[x] - (gain_[y] - gainWithout_[y][x]);
}

bool walkSuits(const WheelParams& params)
{
    return params.t == params.m && static_cast<std::int64_t>(binomial(params.poolSize, params.m)) <= WalkSetLimit &&
           schonheimBound(params.poolSize, params.ticketSize, params.t) <= WalkTicketLimit;
}

void walkWheel(const WheelParams& params, int size, Rng& rng, int lowerBound, const SearchHooks& hooks)
{
    Walk walk(params, rng, hooks);
    std::vector<std::uint64_t> below;
    while (size >= std::max(1, lowerBound) && !hooks.stopped()) {
        if (walk.at(size, below)) {
            const int known = hooks.found(walk.wheel());
            size = std::min(size, known) - 1;
        } else if (!below.empty()) {
            size = static_cast<int>(below.size()) - 1;
            below.clear();
        } else {
            return;
        }
    }
}

}  // namespace kestor::wheel
