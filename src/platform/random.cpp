#include "platform/random.hpp"

#include <sys/random.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace zendrift::platform {
namespace {

std::uint64_t mix(std::uint64_t value) {
    // splitmix64's finaliser: spreads every input bit over the output.
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

// Only for kernels without getrandom: a seed need not be secret, only
// different from one run to the next.
std::uint64_t weak_seed() {
    timespec real{};
    timespec mono{};
    ::clock_gettime(CLOCK_REALTIME, &real);
    ::clock_gettime(CLOCK_MONOTONIC, &mono);
    int local = 0;
    std::uint64_t seed = mix(static_cast<std::uint64_t>(real.tv_sec) * 1'000'000'000ULL +
                             static_cast<std::uint64_t>(real.tv_nsec));
    seed = mix(seed ^ (static_cast<std::uint64_t>(mono.tv_sec) << 32) ^
               static_cast<std::uint64_t>(mono.tv_nsec));
    seed = mix(seed ^ reinterpret_cast<std::uintptr_t>(&local));
    return mix(seed ^ static_cast<std::uint64_t>(::getpid()));
}

}  // namespace

std::uint64_t random_seed() {
    std::uint64_t seed = 0;
    auto* bytes = reinterpret_cast<unsigned char*>(&seed);
    std::size_t filled = 0;
    while (filled < sizeof seed) {
        const ssize_t got = ::getrandom(bytes + filled, sizeof seed - filled, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return weak_seed();
        }
        filled += static_cast<std::size_t>(got);
    }
    return seed;
}

}  // namespace zendrift::platform
