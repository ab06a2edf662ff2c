#pragma once
// A small typed channel for the values a load sends while it still runs
// (a cached copy, then a fresh one), over Asio's concurrent_channel.
//
// concurrent_channel::close() drops the messages still in its buffer, so the
// end is an explicit marker: finish() (or the Sender's destruction) queues it
// after every value, and receive() gives std::nullopt once it is reached.
// The buffer holds one slot more than `capacity`, kept for the marker, so
// finish() never waits and never fails for lack of room.
//
// The channel lives on the runtime's worker pool: drop both ends before the
// runtime is destroyed.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/awaitable.hpp>
#include <boost/asio/experimental/concurrent_channel.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/system/error_code.hpp>

#include "infra/runtime/notifier.hpp"

namespace zendrift::runtime {

namespace detail {

template <class T>
struct ChannelState {
    ChannelState(boost::asio::any_io_executor executor, std::size_t values)
        : capacity(values == 0 ? 1 : values), channel(std::move(executor), capacity + 1) {}

    enum class Push { Sent, Full, Closed };

    // Leaves `value` as it was when the channel is full or closed beforehand,
    // so that send() can try again with it; once the send is attempted the
    // value is taken, and a receiver that went away meanwhile drops it
    // (Closed). Sender's calls take their value by copy, so no caller keeps it.
    Push try_push(T& value) {
        if (finished.load(std::memory_order_acquire) || !channel.is_open()) return Push::Closed;
        if (pending.fetch_add(1, std::memory_order_acq_rel) >= capacity) {
            pending.fetch_sub(1, std::memory_order_acq_rel);
            return Push::Full;
        }
        std::optional<T> message(std::move(value));
        if (!channel.try_send(boost::system::error_code{}, std::move(message))) {
            pending.fetch_sub(1, std::memory_order_acq_rel);
            return Push::Closed;
        }
        return Push::Sent;
    }

    const std::size_t capacity;
    // Values sent and not yet taken by the receiver: never above `capacity`,
    // which keeps the marker's slot free.
    std::atomic<std::size_t> pending{0};
    std::atomic<bool> finished{false};
    boost::asio::experimental::concurrent_channel<void(boost::system::error_code, std::optional<T>)> channel;
    Notifier room;  // bumped whenever the receiver takes a value or goes away
};

}  // namespace detail

template <class T>
class Receiver;

// The sending end: one producer. Moving is allowed; destroying it finishes
// the channel.
template <class T>
class Sender {
public:
    Sender() = default;
    Sender(Sender&&) noexcept = default;
    Sender& operator=(Sender&& other) noexcept {
        if (this != &other) {
            finish();
            state_ = std::move(other.state_);
        }
        return *this;
    }
    ~Sender() { finish(); }

    // Never waits: false when the buffer is full, the channel is finished or
    // the receiver is gone (the value is then dropped).
    bool try_send(T value) {
        if (!state_) return false;
        return state_->try_push(value) == detail::ChannelState<T>::Push::Sent;
    }

    // Does not wait while there is room; waits for room otherwise.
    // Cancellation-aware. False when the channel is finished or the receiver
    // is gone.
    boost::asio::awaitable<bool> send(T value) {
        const auto state = state_;
        if (!state) co_return false;
        while (true) {
            const std::uint64_t seen = state->room.version();
            const auto outcome = state->try_push(value);
            if (outcome == detail::ChannelState<T>::Push::Sent) co_return true;
            if (outcome == detail::ChannelState<T>::Push::Closed) co_return false;
            co_await state->room.wait_past(seen);
        }
    }

    // Queues the end marker after every value sent so far; later sends fail.
    // Idempotent, never waits.
    void finish() {
        if (!state_) return;
        if (!state_->finished.exchange(true, std::memory_order_acq_rel)) {
            state_->channel.try_send(boost::system::error_code{}, std::optional<T>{});
        }
    }

    bool is_finished() const { return !state_ || state_->finished.load(std::memory_order_acquire); }

private:
    explicit Sender(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel(boost::asio::any_io_executor, std::size_t);

    std::shared_ptr<detail::ChannelState<T>> state_;
};

// The receiving end: one consumer. Destroying it closes the channel, which
// makes the sender's later sends fail.
template <class T>
class Receiver {
public:
    Receiver() = default;
    Receiver(Receiver&&) noexcept = default;
    Receiver& operator=(Receiver&& other) noexcept {
        if (this != &other) {
            close();
            state_ = std::move(other.state_);
            ended_ = other.ended_;
        }
        return *this;
    }
    ~Receiver() { close(); }

    // The next value in sending order, or std::nullopt once the end marker is
    // reached (and on every call after it). Cancellation-aware: an aborted
    // task's receive throws.
    boost::asio::awaitable<std::optional<T>> receive() {
        const auto state = state_;
        if (ended_ || !state) co_return std::nullopt;
        std::optional<T> message = co_await state->channel.async_receive(boost::asio::use_awaitable);
        if (!message) {
            ended_ = true;
            co_return std::nullopt;
        }
        state->pending.fetch_sub(1, std::memory_order_acq_rel);
        state->room.notify();
        co_return message;
    }

private:
    explicit Receiver(std::shared_ptr<detail::ChannelState<T>> state) : state_(std::move(state)) {}
    template <class U>
    friend std::pair<Sender<U>, Receiver<U>> make_channel(boost::asio::any_io_executor, std::size_t);

    void close() {
        if (!state_) return;
        state_->channel.close();
        state_->room.notify();
        state_.reset();
    }

    std::shared_ptr<detail::ChannelState<T>> state_;
    bool ended_ = false;
};

// `capacity` values may wait in the channel before try_send fails or send
// waits; at least 1. Pass the runtime's executor().
template <class T>
std::pair<Sender<T>, Receiver<T>> make_channel(boost::asio::any_io_executor executor, std::size_t capacity = 16) {
    auto state = std::make_shared<detail::ChannelState<T>>(std::move(executor), capacity);
    return {Sender<T>(state), Receiver<T>(state)};
}

}  // namespace zendrift::runtime
