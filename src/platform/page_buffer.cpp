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

// AddressSanitizer knows nothing of a mapping, so an overflow past the asked
// bytes would go unseen. It gets one page more, poisoned from the end of the
// asked bytes: rather than the heap, so that the sanitizer build still runs
// (and tests) the mappings and their release that the program uses.
std::size_t mapped_bytes(std::size_t bytes) {
#if ZENDRIFT_ADDRESS_SANITIZER
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    if (bytes > SIZE_MAX - 2 * page) throw std::bad_alloc();
    return (bytes + page - 1) / page * page + page;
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
#if ZENDRIFT_ADDRESS_SANITIZER
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(mapped) + bytes, mapping - bytes);
#endif
    data_ = mapped;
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
        const std::size_t mapping = mapped_bytes(bytes_);
#if ZENDRIFT_ADDRESS_SANITIZER
        // The poison outlives the mapping: the next one at this address would
        // be reported where its bytes met this tail.
        ASAN_UNPOISON_MEMORY_REGION(data_, mapping);
#endif
        munmap(data_, mapping);
    }
    data_ = nullptr;
    bytes_ = 0;
}

}  // namespace zendrift::platform
