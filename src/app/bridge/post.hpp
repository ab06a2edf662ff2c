#pragma once
// The one way from a task back to the interface: a one-shot continuation run
// later on the interface thread, only while the window's globals exist (and,
// with a ticket, only while the request is current).

#include <functional>

#include "app/bridge/task_slot.hpp"
#include "app/bridge/globals_handle.hpp"

namespace zendrift::app {

class GlobalsHolder;

using Continuation = std::move_only_function<void(GlobalsHolder& globals)>;

namespace bridge {

// Any thread. Without an application object the continuation is destroyed
// unrun; once the event loop is gone it is destroyed with the queue.
void post(GlobalsHandle globals, Continuation continuation);
void post(GlobalsHandle globals, RequestTicket ticket, Continuation continuation);

// Asks the interface's event loop to stop; nothing without one.
void request_quit();

// Destroys every continuation still queued, unrun. For the shut-down, after
// the runtime stopped, so that what they hold goes in a known order.
void drop_pending();

}  // namespace bridge
}  // namespace zendrift::app
