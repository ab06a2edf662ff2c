#pragma once
// Gives the heap's free memory back to the system once the window has been
// quiet for a moment after it changed: after a page was shown, or pictures
// and fresh copies were drawn. Freed memory otherwise stays resident wherever
// the order of frees left it, which differs from run to run.
//
//   IdleTrim trim(window, runtime, GlobalsHandle(globals));   // on the interface thread
//
// The window is quiet once no input came and no frame was drawn for QUIET.
// Input holds the trim off for as long as it goes on, however long. The trim
// runs on the interface thread, so that it never comes between an input and
// the frame that answers it. Frames that go on without input (an animation)
// put it off for LONGEST_WAIT at most; a trim that ran while they went on
// stops them asking until the next input, a check that skipped the trim for
// want of growth does not. A press or a release of any pointer (mouse,
// finger, stylus, a drop), a wheel turn, a key and text from an input method
// ask for a trim; a move of any pointer (a drag and a touchpad gesture among
// them) only puts it off, since in the real window a trim after each pause of
// the pointer gave back 0 to 20 KiB, against 92 to 720 KiB after each page
// click. Text goes to the item with the focus, not to the window, so the trim
// follows the focus. Frames without input (pictures that came late, a text
// cursor blinking, a row lit under the pointer) ask for one only when the
// process has grown by GROWTH since the last, so that a blinking cursor does
// not trim again and again. The waits are on the runtime's clock.

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/bridge/globals_handle.hpp"
#include "platform/heap_trim.hpp"

namespace zendrift::runtime {
class Runtime;
}

namespace zendrift::app {

class IdleTrim : public QObject {
    Q_OBJECT

public:
    // Within the half second to a second a person looks at a page: in a walk
    // over every page so paced, it trimmed after each page, in 0.7 ms (2.7 ms
    // at most), and the memory after a page was 95.4 MB against 99.6 MB
    // untrimmed, the same within 0.2 MB from run to run; half a second of
    // quiet came after two pages in three, and a second and a half after
    // none. The first click after a trim was as fast as without.
    static constexpr std::chrono::milliseconds QUIET{250};
    static constexpr std::chrono::milliseconds LONGEST_WAIT{10'000};
    // More than a page's late pictures leave to give back, on average.
    static constexpr std::int64_t GROWTH = 1024 * 1024;

    // The heap as the trim sees it; the tests give their own.
    struct Heap {
        std::function<platform::HeapTrim()> trim = platform::trim_heap;
        std::function<std::int64_t()> resident = platform::resident_bytes;
    };

    // Watches `window`, which must outlive it. The first trim follows start-up.
    IdleTrim(QQuickWindow* window, std::shared_ptr<runtime::Runtime> runtime, GlobalsHandle globals);
    IdleTrim(QQuickWindow* window, std::shared_ptr<runtime::Runtime> runtime, GlobalsHandle globals, Heap heap);
    ~IdleTrim() override;
    IdleTrim(const IdleTrim&) = delete;
    IdleTrim& operator=(const IdleTrim&) = delete;

    // Trims so far.
    std::size_t trims() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow_focus();

    struct State;
    QPointer<QQuickWindow> window_;
    QPointer<QQuickItem> focus_;  // the window's active focus item, watched for text
    std::shared_ptr<State> state_;
};

}  // namespace zendrift::app
