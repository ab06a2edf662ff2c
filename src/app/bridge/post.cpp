#include "app/bridge/post.hpp"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>

#include <memory>
#include <optional>
#include <utility>

#include "app/window/main_window.hpp"

namespace zendrift::app::bridge {
namespace {

void queue(WindowHandle window, std::optional<RequestTicket> ticket, Continuation continuation) {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr) return;
    // Shared so that the queued call is copyable; it runs at most once.
    auto payload = std::make_shared<Continuation>(std::move(continuation));
    QMetaObject::invokeMethod(
        app,
        [window = std::move(window), ticket = std::move(ticket), payload = std::move(payload)] {
            MainWindow* live = window.upgrade();
            if (live == nullptr) return;
            if (ticket && !ticket->current()) return;
            if (*payload) std::exchange(*payload, Continuation{})(*live);
        },
        Qt::QueuedConnection);
}

}  // namespace

void post(WindowHandle window, Continuation continuation) {
    queue(std::move(window), std::nullopt, std::move(continuation));
}

void post(WindowHandle window, RequestTicket ticket, Continuation continuation) {
    queue(std::move(window), std::move(ticket), std::move(continuation));
}

void request_quit() {
    if (QCoreApplication::instance() != nullptr) QCoreApplication::quit();
}

void drop_pending() {
    if (QCoreApplication* app = QCoreApplication::instance()) QCoreApplication::removePostedEvents(app, QEvent::MetaCall);
}

}  // namespace zendrift::app::bridge
