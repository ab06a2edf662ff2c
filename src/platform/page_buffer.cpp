#include "platform/page_buffer.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <new>

#include "platform/address_sanitizer.hpp"

#if ZENDRIFT_ADDRESS_SANITIZER
#include <sanitizer/asan_interface.h>
#endif

namespace zendrift::platform {

namespace {

// AddressSanitizer knows nothing of a mapping, so an overflow on either side
// of the asked bytes would go unseen. It gets a page more on each side,
// poisoned: rather than the heap, so that the sanitizer build still runs (and
// tests) the mappings and their release that the program uses.
#if ZENDRIFT_ADDRESS_SANITIZER
std::size_t guard_bytes() { return static_cast<std::size_t>(sysconf(_SC_PAGESIZE)); }
#else
constexpr std::size_t guard_bytes() { return 0; }
#endif

std::size_t mapped_bytes(std::size_t bytes) {
#if ZENDRIFT_ADDRESS_SANITIZER
    const std::size_t page = guard_bytes();
    if (bytes > SIZE_MAX - 3 * page) throw std::bad_alloc();
    return page + (bytes + page - 1) / page * page + page;
#else
    return bytes;
#endif
}

}  // namespace

PageBuffer::PageBuffer(std::size_t bytes) {
    if (bytes == 0) return;
    const std::size_t mapping = mapped_bytes(bytes);
    void* mapped = mmap(nullptr, mapping, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    char* const start = static_cast<char*>(mapped) + guard_bytes();
#if ZENDRIFT_ADDRESS_SANITIZER
    // Code that unmapped its pages without lifting its poison may have left
    // some at this address.
    ASAN_UNPOISON_MEMORY_REGION(mapped, mapping);
    ASAN_POISON_MEMORY_REGION(mapped, guard_bytes());
    ASAN_POISON_MEMORY_REGION(start + bytes, static_cast<char*>(mapped) + mapping - (start + bytes));
#endif
    data_ = start;
    bytes_ = bytes;
}

PageBuffer& PageBuffer::operator=(PageBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        bytes_ = std::exchange(other.bytes_, 0);
    }
    return *this;
}

void PageBuffer::release() noexcept {
    if (data_ != nullptr) {
        void* const mapped = static_cast<char*>(data_) - guard_bytes();
        const std::size_t mapping = mapped_bytes(bytes_);
#if ZENDRIFT_ADDRESS_SANITIZER
        // The poison outlives the mapping: the next one at this address would
        // be reported where its bytes met these guards.
        ASAN_UNPOISON_MEMORY_REGION(mapped, mapping);
#endif
        munmap(mapped, mapping);
    }
    data_ = nullptr;
    bytes_ = 0;
}

}  // namespace zendrift::platform
