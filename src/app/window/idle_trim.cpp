#include "app/window/idle_trim.hpp"

#include <QEvent>

#include <algorithm>
#include <utility>

#include <boost/asio/awaitable.hpp>

#include "app/bridge/post.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/sleep.hpp"
#include "platform/log.hpp"

namespace zendrift::app {

// Lives on the interface thread; the waiting task only holds it weakly and
// reaches it through a posted call.
struct IdleTrim::State : std::enable_shared_from_this<State> {
    using time_point = runtime::Clock::time_point;

    std::shared_ptr<runtime::Runtime> runtime;
    GlobalsHandle globals;
    Heap heap;

    time_point last_input;
    time_point last_frame;
    // A trim is asked for, since `due_since`.
    bool due = false;
    time_point due_since;
    // Start-up counts as input.
    bool input_since_trim = true;
    // Not after a trim that ran while frames went on, until the next input.
    bool frames_ask = true;
    std::int64_t resident_after_trim = 0;
    runtime::TaskHandle waiting;  // the sleep until the next check, if one is under way
    std::size_t trims = 0;

    time_point now() const { return runtime->clock().now(); }

    // Input holds the trim off for as long as it goes on; frames without
    // input for LONGEST_WAIT at most.
    time_point deadline() const {
        // Otherwise the cap on frames would end a quiet before it had lasted.
        static_assert(LONGEST_WAIT > QUIET);
        const time_point after_frames = std::min(last_frame + QUIET, std::max(due_since, last_input) + LONGEST_WAIT);
        return std::max(last_input + QUIET, after_frames);
    }

    // A pointer move puts a trim off; the check that was due sees the later deadline.
    void pointer_moved() { last_input = now(); }

    void input() {
        last_input = now();
        input_since_trim = true;
        frames_ask = true;
        ask(last_input);
    }

    void frame() {
        last_frame = now();
        if (frames_ask) ask(last_frame);
    }

    void ask(time_point at) {
        if (!due) {
            due = true;
            due_since = at;
        }
        wait();
    }

    // One task sleeps until the deadline at a time; the check then sees
    // whether input or frames came since and moved it.
    void wait() {
        if (!waiting.empty()) return;
        boost::asio::awaitable<void> sleep = sleep_then_check(deadline(), weak_from_this(), globals);
        waiting = runtime->spawn(std::move(sleep));
    }

    static boost::asio::awaitable<void> sleep_then_check(time_point deadline, std::weak_ptr<State> state,
                                                         GlobalsHandle globals) {
        co_await runtime::sleep_until(deadline);
        bridge::post(std::move(globals), [state = std::move(state)](GlobalsHolder&) {
            if (auto live = state.lock()) live->check();
        });
    }

    void check() {
        waiting = {};
        if (!due) return;
        const time_point at = now();
        if (at < deadline()) return wait();
        due = false;
        if (!input_since_trim && heap.resident() < resident_after_trim + GROWTH) return;
        const platform::HeapTrim done = heap.trim();
        ++trims;
        input_since_trim = false;
        frames_ask = at >= last_frame + QUIET;
        resident_after_trim = done.resident_after_bytes;
        log::debug("zendrift::window", "heap trimmed",
                   {log::number("given_back_kib", done.given_back_bytes() / 1024),
                    log::number("resident_kib", done.resident_after_bytes / 1024),
                    log::number("took_us", done.took.count())});
    }
};

IdleTrim::IdleTrim(QQuickWindow* window, std::shared_ptr<runtime::Runtime> runtime, GlobalsHandle globals)
    : IdleTrim(window, std::move(runtime), std::move(globals), Heap{}) {}

IdleTrim::IdleTrim(QQuickWindow* window, std::shared_ptr<runtime::Runtime> runtime, GlobalsHandle globals, Heap heap)
    : window_(window), state_(std::make_shared<State>()) {
    state_->runtime = std::move(runtime);
    state_->globals = std::move(globals);
    state_->heap = std::move(heap);
    state_->last_input = state_->last_frame = state_->now();
    // Queued from a render thread of its own: the state lives here.
    connect(window, &QQuickWindow::frameSwapped, this, [state = state_.get()] { state->frame(); });
    window->installEventFilter(this);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &IdleTrim::follow_focus);
    follow_focus();
    state_->ask(state_->last_input);
}

IdleTrim::~IdleTrim() {
    if (window_) window_->removeEventFilter(this);
    if (focus_) focus_->removeEventFilter(this);
    state_->waiting.abort();
}

// An input method sends its text to the application's focus object, which in
// a Qt Quick window is the item with active focus; the window never sees it.
void IdleTrim::follow_focus() {
    QQuickItem* focus = window_ ? window_->activeFocusItem() : nullptr;
    if (focus == focus_) return;
    if (focus_) focus_->removeEventFilter(this);
    focus_ = focus;
    if (focus_) focus_->installEventFilter(this);
}

std::size_t IdleTrim::trims() const { return state_->trims; }

bool IdleTrim::eventFilter(QObject* watched, QEvent* event) {
    // The focus item gets the window's keys and pointer again from the
    // window; only the text an input method sends it is its own.
    if (watched != window_) {
        if (event->type() == QEvent::InputMethod) state_->input();
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::TouchUpdate:
        case QEvent::TabletMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::DragLeave:
        case QEvent::NativeGesture:
            state_->pointer_moved();
            break;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletRelease:
        case QEvent::Drop:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
            state_->input();
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace zendrift::app
