#pragma once
// Watch<T>: a single-value cell with a version. set() from any thread,
// get() a copy, and coroutines wait for a newer value or for a value that
// satisfies a predicate. Copies of a Watch share one cell (the shared
// catalogue is built over it). Only the latest value is kept.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

#include <boost/asio/awaitable.hpp>

#include "infra/runtime/notifier.hpp"

namespace zendrift::runtime {

template <class T>
struct Versioned {
    T value;
    std::uint64_t version = 0;
};

template <class T>
class Watch {
public:
    // Version 0 holds `initial`.
    explicit Watch(T initial = T{}) : cell_(std::make_shared<Cell>(std::move(initial))) {}

    // Replaces the value, bumps the version and resumes every waiter.
    void set(T value) {
        {
            std::lock_guard lock(cell_->mutex);
            cell_->value = std::move(value);
            ++cell_->version;
        }
        cell_->notifier.notify();
    }

    T get() const {
        std::lock_guard lock(cell_->mutex);
        return cell_->value;
    }

    Versioned<T> get_versioned() const {
        std::lock_guard lock(cell_->mutex);
        return Versioned<T>{cell_->value, cell_->version};
    }

    std::uint64_t version() const {
        std::lock_guard lock(cell_->mutex);
        return cell_->version;
    }

    // Resumes once a value newer than version `seen` is set (at once when
    // there already is one) and returns the current value with its version.
    // Cancellation-aware.
    boost::asio::awaitable<Versioned<T>> changed(std::uint64_t seen) const {
        const std::shared_ptr<Cell> cell = cell_;
        while (true) {
            // The notifier's version is read before the value, so a set() in
            // between makes wait_past return at once instead of being missed.
            const std::uint64_t notified = cell->notifier.version();
            std::optional<Versioned<T>> current;
            {
                std::lock_guard lock(cell->mutex);
                if (cell->version > seen) current.emplace(Versioned<T>{cell->value, cell->version});
            }
            if (current) co_return std::move(*current);
            co_await cell->notifier.wait_past(notified);
        }
    }

    // Returns the first value (the current one included) for which `pred`
    // holds. `pred` runs under the cell's lock: keep it short and do not
    // touch the watch from it. Cancellation-aware. As with every co_await on
    // g++ 12, name a capturing predicate before the co_await expression.
    template <class Pred>
    boost::asio::awaitable<T> wait_until(Pred pred) const {
        const std::shared_ptr<Cell> cell = cell_;
        while (true) {
            const std::uint64_t notified = cell->notifier.version();
            std::optional<T> current;
            {
                std::lock_guard lock(cell->mutex);
                if (pred(std::as_const(cell->value))) current.emplace(cell->value);
            }
            if (current) co_return std::move(*current);
            co_await cell->notifier.wait_past(notified);
        }
    }

    // How many coroutines are waiting on this cell now.
    std::size_t waiting() const { return cell_->notifier.waiting(); }

private:
    struct Cell {
        explicit Cell(T initial) : value(std::move(initial)) {}
        mutable std::mutex mutex;
        T value;
        std::uint64_t version = 0;
        detail::Notifier notifier;
    };
    std::shared_ptr<Cell> cell_;
};

}  // namespace zendrift::runtime
