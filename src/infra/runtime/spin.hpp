#pragma once
// A short busy wait, for hand-overs between threads that usually complete
// within microseconds: cheaper than putting a thread to sleep and waking it.

#include <chrono>

namespace zendrift::runtime::detail {

inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Looks at `ready()` until it holds or `limit` has passed; gives its last answer.
template <class Ready>
bool spin_until(Ready&& ready, std::chrono::nanoseconds limit) {
    if (ready()) return true;
    if (limit <= std::chrono::nanoseconds::zero()) return false;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (true) {
        for (int i = 0; i < 64; ++i) {
            cpu_relax();
            if (ready()) return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) return ready();
    }
}

}  // namespace zendrift::runtime::detail
