#pragma once
// Gives the heap's free memory back to the system, through the C library's
// malloc_trim: what the program freed otherwise stays resident wherever the
// order of frees left free chunks between the blocks still in use.

#include <chrono>
#include <cstdint>

namespace zendrift::platform {

struct HeapTrim {
    // The process's resident memory around the trim.
    std::int64_t resident_before_bytes = 0;
    std::int64_t resident_after_bytes = 0;
    std::chrono::microseconds took{0};

    std::int64_t given_back_bytes() const {
        return resident_before_bytes > resident_after_bytes ? resident_before_bytes - resident_after_bytes : 0;
    }
};

// Holds the heap's locks while it walks the heap, an arena at a time.
HeapTrim trim_heap();

// The process's resident memory in bytes; 0 when it cannot be read.
std::int64_t resident_bytes();

}  // namespace zendrift::platform
