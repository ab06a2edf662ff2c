/*
 * Measures resident memory before and after a malloc_trim call and times the call itself, so that
 * the result shows both gain and cost.
 */
#include "platform/heap_trim.hpp"

#include <malloc.h>
#include <unistd.h>

#include <cstdio>

namespace zendrift::platform {

std::int64_t resident_bytes() {
    // The second field of statm: resident pages, cheaper to read than status.
    FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr) return 0;
    long long size = 0;
    long long resident = 0;
    const bool read = std::fscanf(statm, "%lld %lld", &size, &resident) == 2;
    std::fclose(statm);
    // The kernel counts pages: 500 resident pages of 4096 bytes give 2,048,000.
    return read ? resident * sysconf(_SC_PAGESIZE) : 0;
}

HeapTrim trim_heap() {
    HeapTrim trim;
    trim.resident_before_bytes = resident_bytes();
    // Started after the first reading, so reading statm is not timed.
    const auto began = std::chrono::steady_clock::now();
    malloc_trim(0);
    trim.took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    trim.resident_after_bytes = resident_bytes();
    return trim;
}

}  // namespace zendrift::platform
