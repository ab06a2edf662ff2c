#pragma once
// Where the load of a picture still coming leaves its outcome, for whoever
// shows it: delivered once, from any thread, and read or waited for from any
// other.
//
//   arrival->when_arrived([](const std::optional<Picture>& picture) { ... });  // the interface
//   arrival->deliver(std::move(decoded));                                      // the load
//
// Plain standard C++ in this header alone, as picture.hpp: the interface
// globals use it without linking the image stores.

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "infra/images/picture.hpp"

namespace zendrift::images {

class PictureArrival {
public:
    // None: the load failed, or was given up.
    using Outcome = std::optional<Picture>;
    using Then = std::move_only_function<void(const Outcome&)>;

    PictureArrival() = default;
    PictureArrival(const PictureArrival&) = delete;
    PictureArrival& operator=(const PictureArrival&) = delete;

    // Whoever still waits is told that nothing comes, so that every wait ends.
    ~PictureArrival() { deliver(std::nullopt); }

    // The first call counts: it runs the waiting callbacks on this thread.
    void deliver(Outcome outcome) {
        std::vector<Then> waiting;
        {
            std::lock_guard lock(mutex_);
            if (outcome_) return;
            outcome_.emplace(std::move(outcome));
            waiting.swap(waiting_);
        }
        // Run outside the lock: a callback may read outcome() or drop the last
        // reference to something that holds this arrival.
        for (Then& then : waiting) then(*outcome_);
    }

    // The outcome once delivered.
    std::optional<Outcome> outcome() const {
        std::lock_guard lock(mutex_);
        return outcome_;
    }

    // Calls `then` once with the outcome: at once on this thread when it is
    // there, else on the thread that delivers it.
    void when_arrived(Then then) {
        {
            std::lock_guard lock(mutex_);
            if (!outcome_) {
                waiting_.push_back(std::move(then));
                return;
            }
        }
        then(*outcome_);
    }

private:
    mutable std::mutex mutex_;
    std::optional<Outcome> outcome_;  // written once, under the lock
    std::vector<Then> waiting_;
};

}  // namespace zendrift::images
