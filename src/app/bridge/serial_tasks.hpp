#pragma once
// Detached tasks that must not overtake one another: each starts once the one
// queued before it has ended, so their writes and their continuations keep
// the order in which they were asked for.
//
//   SerialTasks changes;
//   changes.queue(*bridge->runtime, [=] { return toggle_favourite(bridge, account); });

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include <boost/asio/awaitable.hpp>

#include "infra/runtime/runtime.hpp"

namespace zendrift::app {

class SerialTasks {
public:
    using Task = std::move_only_function<boost::asio::awaitable<void>()>;

    SerialTasks();
    SerialTasks(const SerialTasks&) = delete;
    SerialTasks& operator=(const SerialTasks&) = delete;

    // Any thread; never waits. `task()` is made and run on `runtime` after
    // every task queued before it has ended; none is ever aborted.
    void queue(runtime::Runtime& runtime, Task task);

    struct State;

private:
    std::shared_ptr<State> state_;
};

}  // namespace zendrift::app
