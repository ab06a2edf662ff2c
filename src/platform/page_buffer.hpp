#pragma once
// Zeroed memory mapped straight from the system and unmapped as it goes. For
// large, short-lived buffers: once a buffer of that size has been freed, the
// C library's heap serves the next ones from its arenas and keeps them
// resident after they are freed in turn. Under AddressSanitizer, a touch
// within a page past size() or before data() is reported as one beside a
// heap block is.

#include <cstddef>
#include <utility>

namespace zendrift::platform {

class PageBuffer {
public:
    PageBuffer() = default;
    // Throws std::bad_alloc when the system has no room, as operator new does.
    explicit PageBuffer(std::size_t bytes);
    PageBuffer(PageBuffer&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
    PageBuffer& operator=(PageBuffer&& other) noexcept;
    PageBuffer(const PageBuffer&) = delete;
    PageBuffer& operator=(const PageBuffer&) = delete;
    ~PageBuffer() { release(); }

    void* data() const { return data_; }
    std::size_t size() const { return bytes_; }
    explicit operator bool() const { return data_ != nullptr; }

private:
    void release() noexcept;

    void* data_ = nullptr;
    std::size_t bytes_ = 0;
};

}  // namespace zendrift::platform
