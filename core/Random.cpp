#include "Random.h"

#include <chrono>

namespace kestor {

SystemRandom::SystemRandom() { reseed(); }

SystemRandom::SystemRandom(std::uint64_t fixedSeed) : fixed_(true), fixedSeed_(fixedSeed)
{
    reseed();
}

void SystemRandom::reseed()
{
    if (fixed_) {
        engine_.seed(fixedSeed_);
        return;
    }
    std::random_device device;
    const auto clock = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seq{device(), device(), device(), device(),
                      static_cast<std::uint32_t>(clock), static_cast<std::uint32_t>(clock >> 32)};
    engine_.seed(seq);
}

std::int64_t SystemRandom::below(std::int64_t n)
{
    std::uniform_int_distribution<std::int64_t> dist(0, n - 1);
    return dist(engine_);
}

RandomSource& programRandom()
{
    static SystemRandom source;
    return source;
}

}  // namespace kestor
