#pragma once
// The memory that decodes in flight may take, shared by the whole process: a
// decode reserves the bytes its buffers will need before it is handed to the
// blocking pool, and waits (suspended, not its thread) until they fit.
// Waiters are served in arrival order, so a large picture is not starved by
// a stream of small ones; aborting a waiting task takes it out of the queue.
//
//   std::optional<DecodeBudget::Grant> grant = co_await budget.reserve(bytes);
//   if (!grant) ... more than the whole budget: refused
//   ... decode, the grant moved into the job; its bytes return when it goes.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <boost/asio/awaitable.hpp>

namespace zendrift::images {

// Room for hundreds of real icons and avatars at once (184 px a side: about
// 270 kB with the reduced copy), so that ordinary loads never wait on each
// other, and for five of the largest 8-bit decodes allowed (a 2048 × 2048 PNG
// takes 16 MiB), two at 16 bits or one progressive 4096 px JPEG (48 MiB of
// coefficients): hostile pictures then add at most this much to the resident
// memory, whatever the number of batches and screens loading.
inline constexpr std::uint64_t decode_budget_bytes = 96 * 1024 * 1024;

class DecodeBudget {
public:
    struct State;

    explicit DecodeBudget(std::uint64_t capacity);
    DecodeBudget(const DecodeBudget&) = delete;
    DecodeBudget& operator=(const DecodeBudget&) = delete;

    // Bytes reserved until it is destroyed; movable, so a job can own it.
    class Grant {
    public:
        Grant(std::shared_ptr<State> state, std::uint64_t bytes) : state_(std::move(state)), bytes_(bytes) {}
        Grant(Grant&& other) noexcept
            : state_(std::move(other.state_)), bytes_(std::exchange(other.bytes_, 0)) {}
        Grant& operator=(Grant&&) = delete;
        ~Grant();
        std::uint64_t bytes() const { return bytes_; }

    private:
        std::shared_ptr<State> state_;
        std::uint64_t bytes_;
    };

    // Returns once `bytes` fit beside the grants alive, after every earlier
    // waiter; none when they exceed the whole budget and so never could.
    // Throws operation_aborted when the task is aborted while it waits.
    boost::asio::awaitable<std::optional<Grant>> reserve(std::uint64_t bytes);

    std::uint64_t capacity() const;
    std::uint64_t reserved() const;
    std::size_t waiting() const;

private:
    std::shared_ptr<State> state_;
};

// The budget that images::decode draws on.
DecodeBudget& process_decode_budget();

}  // namespace zendrift::images
