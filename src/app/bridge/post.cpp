/*
 * Hands continuations from tasks to the Qt event loop. Both post overloads go through queue, which
 * wraps the continuation in a queued call on the application object. The globals and the ticket
 * are checked when that call runs, not when it is posted.
 */
#include "app/bridge/post.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <memory>
#include <optional>
#include <utility>

#include "app/globals/globals_holder.hpp"

namespace zendrift::app::bridge {
namespace {

void queue(GlobalsHandle globals, std::optional<RequestTicket> ticket, Continuation continuation) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    // Shared so that the queued call is copyable; it runs at most once.
    auto payload = std::make_shared<Continuation>(std::move(continuation));
    QMetaObject::invokeMethod(
        app,
        [globals = std::move(globals), ticket = std::move(ticket), payload = std::move(payload)] {
            GlobalsHolder* live = globals.upgrade();
            if (live == nullptr) return;
            // A request overtaken while its call sat in the queue is dropped here; without a
            // ticket only the globals matter.
            if (ticket && !ticket->current()) return;
            // The callable is moved out first, so the shared one is already empty while it runs.
            if (*payload) std::exchange(*payload, Continuation{})(*live);
        },
        Qt::QueuedConnection);
}

}  // namespace

void post(GlobalsHandle globals, Continuation continuation) {
    queue(std::move(globals), std::nullopt, std::move(continuation));
}

void post(GlobalsHandle globals, RequestTicket ticket, Continuation continuation) {
    queue(std::move(globals), std::move(ticket), std::move(continuation));
}

void request_quit() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
}

void drop_pending() {
    if (QCoreApplication* app = QCoreApplication::instance()) QCoreApplication::removePostedEvents(app, QEvent::MetaCall);
}

}  // namespace zendrift::app::bridge
