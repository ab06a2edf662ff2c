#pragma once
// The one way from a task back to the interface: a one-shot continuation run
// later on the interface thread, only while the window exists (and, with a
// ticket, only while the request is current).

#include <functional>

#include "app/bridge/task_slot.hpp"
#include "app/window/window_handle.hpp"

namespace zendrift::app {

class MainWindow;

using Continuation = std::move_only_function<void(MainWindow& window)>;

namespace bridge {

// Any thread. Without an application object the continuation is destroyed
// unrun; once the event loop is gone it is destroyed with the queue.
void post(WindowHandle window, Continuation continuation);
void post(WindowHandle window, RequestTicket ticket, Continuation continuation);

// Asks the interface's event loop to stop; nothing without one.
void request_quit();

// Destroys every continuation still queued, unrun. For the shut-down, after
// the runtime stopped, so that what they hold goes in a known order.
void drop_pending();

}  // namespace bridge
}  // namespace zendrift::app
