// When the heap is trimmed: once the window has been quiet after a change,
// on the runtime's clock, which the tests move.

#include "app/window/idle_trim.hpp"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStyleHints>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/support/app_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

using app::IdleTrim;

// The fixture puts an IdleTrim on a real window and hands it a fake heap that counts trims and
// reports whatever size a test sets. Tests go in a fixed rhythm: something happens (a key, another
// input, a frame), everything it posted settles, then the clock moves. Moving the clock before
// things settle would let a sleep start at the wrong time and make the exact millisecond checks
// below unreliable.
class IdleTrimTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        // Large enough for both fields, which end at x 62 and y 60, and for the pointer, which
        // stays between x 10 and 49 at y 20.
        quick.resize(64, 64);
        // A steady cursor: a blinking one draws frames on the real clock.
        flash_time = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
        // Two text fields below where the pointer goes, the first with the focus.
        QQmlComponent field(&engine);
        field.setData("import QtQuick\nTextInput { y: 40; width: 30; height: 20 }", QUrl());
        for (int index = 0; index < 2; ++index) {
            auto* made = qobject_cast<QQuickItem*>(field.create());
            ASSERT_NE(made, nullptr) << qPrintable(field.errorString());
            made->setX(32 * index);
            // The QObject parent owns the item, which create() left to the caller; the item parent
            // below is what puts it in the scene. Both are needed.
            made->setParent(quick.contentItem());
            made->setParentItem(quick.contentItem());
            fields[index] = made;
        }
        // Its frames drawn before the watch starts, since a frame any later
        // asks for a trim: the first, and the one an update asked for before
        // it was drawn, which comes a few milliseconds later on the real
        // clock, after the test clock may have moved. Asking again joins it.
        bool exposed = false, active = false;
        // Frames are counted from before show(), so the first one cannot be missed. The two
        // results are kept and asserted afterwards, because an ASSERT inside the lambda would only
        // leave the lambda.
        const bool drawn = frame_drawn_after([&] {
            quick.show();
            exposed = QTest::qWaitForWindowExposed(&quick);
            quick.requestActivate();
            active = QTest::qWaitForWindowActive(&quick);
            // Comes after the activation, as the application's focus object is the focus item of
            // the active window.
            fields[0]->forceActiveFocus();
        });
        ASSERT_TRUE(exposed);
        ASSERT_TRUE(active);
        ASSERT_EQ(QGuiApplication::focusObject(), fields[0]);
        ASSERT_TRUE(drawn);
        ASSERT_TRUE(next_frame_drawn());
        IdleTrim::Heap heap;
        // The fake gives back a fixed 2 MiB and leaves `resident` as it is, so a test alone
        // decides how far the process has grown since the last trim.
        heap.trim = [this] {
            ++trimmed;
            // Once false it stays false, so a single trim on another thread is still seen in
            // TearDown.
            on_interface_thread = on_interface_thread && QThread::currentThread() == quick.thread();
            return platform::HeapTrim{.resident_before_bytes = resident + 2 * MIB, .resident_after_bytes = resident};
        };
        heap.resident = [this] { return resident; };
        trim = std::make_unique<IdleTrim>(&quick, runtime, app::GlobalsHandle(globals()), std::move(heap));
        // Lets the watch start its first sleep before the test moves the clock; otherwise the
        // first quiet period could be counted from too late.
        ASSERT_TRUE(acted());
    }
    void TearDown() override {
        // The watch was built on the window and the runtime, so it goes before the base class
        // tears down.
        trim.reset();
        // The flash time belongs to the whole application and would otherwise stay at zero for
        // later tests.
        QGuiApplication::styleHints()->setCursorFlashTime(flash_time);
        EXPECT_TRUE(on_interface_thread) << "a trim ran off the interface thread";
        AppTest::TearDown();
    }

    // Lets what the clock woke run: the sleep ends, its check is posted and
    // runs, and may start the next sleep.
    bool acted() {
        // When the running tasks equal the sleepers, no task is still between waking and posting
        // its check. The queued call then runs after checks posted before it, so its flag shows
        // they are done. The second pass does the same for a sleep such a check has started.
        for (int pass = 0; pass < 2; ++pass) {
            if (!pump_until([&] { return runtime->running_tasks() == clock->sleepers(); })) return false;
            // Shared with the queued call, which may still run after this function has given up
            // waiting and returned.
            auto reached = std::make_shared<bool>(false);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
            if (!pump_until([&] { return *reached; })) return false;
        }
        return true;
    }
    // False means that things did not settle in time. Callers assert it, since a count read too
    // early could miss a trim still on its way.
    bool after(std::chrono::milliseconds step) {
        clock->advance(step);
        return acted();
    }
    // Shift types no character, so the field keeps its text. Like the other void helpers that
    // assert, this one only returns on failure, hence ASSERT_NO_FATAL_FAILURE around its calls.
    void press_a_key() {
        QTest::keyClick(&quick, Qt::Key_Shift);
        ASSERT_TRUE(acted());
    }

    // A new kind of input needs a branch in both name_of and give, and a row in the table of the
    // test that says which inputs ask for a trim.
    enum class Input {
        MousePress, MouseRelease, PointerMove, Wheel,
        TouchPress, FingerMove, TouchRelease, TouchCancel,
        StylusPress, StylusMove, StylusRelease,
        DragOver, Drop, TouchpadGesture,
        Key, Composing, Committing,
    };
    static std::string name_of(Input input) {
        switch (input) {
            case Input::MousePress: return "a mouse press";
            case Input::MouseRelease: return "a mouse release";
            case Input::PointerMove: return "a pointer move";
            case Input::Wheel: return "a wheel turn";
            case Input::TouchPress: return "a finger down";
            case Input::FingerMove: return "a finger move";
            case Input::TouchRelease: return "a finger up";
            case Input::TouchCancel: return "a touch cancelled";
            case Input::StylusPress: return "a stylus down";
            case Input::StylusMove: return "a stylus move";
            case Input::StylusRelease: return "a stylus up";
            case Input::DragOver: return "a drag over the window";
            case Input::Drop: return "a drop";
            case Input::TouchpadGesture: return "a touchpad pinch";
            case Input::Key: return "a key";
            case Input::Composing: return "text being composed in an input method";
            case Input::Committing: return "text committed by an input method";
        }
        return {};
    }
    // Where the system delivers it: pointers and keys to the window, and
    // text from an input method to the focus object, as the platform's
    // input context sends it.
    void give(Input input) {
        // Successive inputs land on different points, so a move really moves: x is 10 for the
        // first, 49 for the fortieth and 10 again for the next. At y 20 they stay above the text
        // fields, which begin at y 40.
        const QPointF at(10 + given % 40, 20);
        const QPointF global = quick.mapToGlobal(at);
        // sendEvent returns only once the event is handled, so a temporary event lives long
        // enough.
        const auto send = [&](QEvent&& event) { QCoreApplication::sendEvent(&quick, &event); };
        const auto stylus = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
            send(QTabletEvent(type, &pen, at, global, 0.5, 0, 0, 0, 0, 0, {}, button, buttons));
        };
        // The drag events carry only a pointer to this, so it must outlive the sends below.
        QMimeData dragged;
        dragged.setText("dragged");
        switch (input) {
            case Input::MousePress:
                QTest::mousePress(&quick, Qt::LeftButton, {}, at.toPoint());
                break;
            case Input::MouseRelease:
                QTest::mouseRelease(&quick, Qt::LeftButton, {}, at.toPoint());
                break;
            case Input::PointerMove:
                // No button changed and none is held, which makes this a hover and not a drag.
                send(QMouseEvent(QEvent::MouseMove, at, global, Qt::NoButton, Qt::NoButton, {}));
                break;
            case Input::Wheel:
                send(QWheelEvent(at, global, {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase, false));
                break;
            // The touch sequence is a temporary that sends its event when it is destroyed, at the
            // end of the statement. Finger 1 is used throughout, so a move or a release belongs to
            // the press before it.
            case Input::TouchPress: QTest::touchEvent(&quick, touchscreen()).press(1, at.toPoint()); break;
            case Input::FingerMove: QTest::touchEvent(&quick, touchscreen()).move(1, at.toPoint()); break;
            case Input::TouchRelease: QTest::touchEvent(&quick, touchscreen()).release(1, at.toPoint()); break;
            case Input::TouchCancel: send(QTouchEvent(QEvent::TouchCancel, touchscreen())); break;
            // The first button is the one that changed, the second the set still held: a press has
            // left in both, a move holds left without a change, and a release changes left and
            // holds nothing.
            case Input::StylusPress: stylus(QEvent::TabletPress, Qt::LeftButton, Qt::LeftButton); break;
            case Input::StylusMove: stylus(QEvent::TabletMove, Qt::NoButton, Qt::LeftButton); break;
            case Input::StylusRelease: stylus(QEvent::TabletRelease, Qt::LeftButton, Qt::NoButton); break;
            case Input::DragOver:
                // The drag enters, moves and leaves again, so that no drag is still open over the
                // window when the next input comes.
                send(QDragEnterEvent(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {}));
                send(QDragMoveEvent(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {}));
                send(QDragLeaveEvent());
                break;
            case Input::Drop:
                send(QDragEnterEvent(at.toPoint(), Qt::CopyAction, &dragged, Qt::LeftButton, {}));
                send(QDropEvent(at, Qt::CopyAction, &dragged, Qt::LeftButton, {}));
                break;
            case Input::TouchpadGesture:
                send(QNativeGestureEvent(Qt::ZoomNativeGesture, &touchpad, 2, at, at, global, 0.1, {}));
                break;
            case Input::Key:
                QTest::keyClick(&quick, Qt::Key_Down);
                break;
            case Input::Composing:
            case Input::Committing: {
                // It changes what the field shows: wait for that frame, so
                // that it does not come once the clock has moved.
                QInputMethodEvent text(input == Input::Composing ? QString(given % 2 ? "か" : "かな") : QString(), {});
                // Composing alternates between one character and two as `given` goes up, so
                // repeated composing changes the field each time and there is a frame to wait for.
                // A commit has no composed text, only the string set here.
                if (input == Input::Committing) text.setCommitString("é");
                QObject* focus = QGuiApplication::focusObject();
                ASSERT_TRUE(frame_drawn_after([&] { QCoreApplication::sendEvent(focus, &text); }));
                break;
            }
        }
        // Counted after the input, so the next one gets another point and another composed text.
        ++given;
        ASSERT_TRUE(acted());
    }
    // `input`, then `step` on the clock, until `span` has passed.
    void input_every(Input input, std::chrono::milliseconds step, std::chrono::milliseconds span) {
        // The last input comes one step before the end: 400 ms over 4 s gives ten inputs, at 0 to
        // 3.6 s, and the clock stops at 4 s. Tests that measure the quiet afterwards must subtract
        // that step.
        for (auto passed = std::chrono::milliseconds(0); passed < span; passed += step) {
            ASSERT_NO_FATAL_FAILURE(give(input));
            ASSERT_TRUE(after(step));
        }
    }
    // Whether a frame was swapped once `change`, which asks for one, began.
    bool frame_drawn_after(const std::function<void()>& change) {
        int swapped = 0;
        // The window is the context object, so the count goes up on the interface thread even
        // where frames are swapped on a render thread.
        const QMetaObject::Connection counting =
            QObject::connect(&quick, &QQuickWindow::frameSwapped, &quick, [&] { ++swapped; });
        change();
        // A frame asked for before `change` counts too if it is swapped after `change` began.
        // SetUp therefore draws one more after the window is shown.
        const bool drawn = pump_until([&] { return swapped > 0; });
        // The slot writes to a local variable, so the connection must not outlive this call.
        QObject::disconnect(counting);
        return drawn;
    }
    bool next_frame_drawn() {
        return frame_drawn_after([&] { quick.update(); });
    }
    void draw_a_frame() {
        ASSERT_TRUE(next_frame_drawn());
        ASSERT_TRUE(acted());
    }
    // A frame, then `step` on the clock, until `span` has passed.
    void frames_every(std::chrono::milliseconds step, std::chrono::milliseconds span) {
        // As with inputs, the last frame comes one step before the end; a span equal to the step
        // means one frame followed by one step of quiet.
        for (auto passed = std::chrono::milliseconds(0); passed < span; passed += step) {
            ASSERT_NO_FATAL_FAILURE(draw_a_frame());
            ASSERT_TRUE(after(step));
        }
    }

    static constexpr std::int64_t MIB = 1024 * 1024;
    // Registered with the application, as the platform's are, for as long as it runs.
    static QPointingDevice* touchscreen() {
        static QPointingDevice* const device = QTest::createTouchDevice();
        return device;
    }
    // Unlike the touchscreen, this device and the pen are not registered with the application.
    // They belong to the fixture and are only named in events sent straight to the window.
    QPointingDevice touchpad{"touchpad", 12, QInputDevice::DeviceType::TouchPad, QPointingDevice::PointerType::Finger,
                             QInputDevice::Capability::Position, 5, 1};
    QPointingDevice pen{"stylus", 13, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                        QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3};
    int flash_time = 0;
    // Before the window: what it made outlives the window's items.
    QQmlEngine engine;
    QQuickWindow quick;
    // Owned by the window's content item; these pointers only tell which field to focus.
    QQuickItem* fields[2] = {};
    std::unique_ptr<IdleTrim> trim;
    std::size_t trimmed = 0;
    bool on_interface_thread = true;
    int given = 0;  // inputs so far
    // What the fake heap reports as resident. Tests raise it to stand for memory the process has
    // taken since.
    std::int64_t resident = 80 * MIB;
};

// The smallest step the tests take: QUIET - ms stops just short of the limit, and one more ms
// reaches it exactly.
constexpr auto ms = std::chrono::milliseconds(1);

TEST_F(IdleTrimTest, TrimsOnceTheWindowIsQuietAfterStartAndNotAgainWhileNothingHappens) {
    log::Capture capture;
    ASSERT_TRUE(after(IdleTrim::QUIET - ms));
    EXPECT_EQ(trimmed, 0u);
    ASSERT_TRUE(after(ms));
    EXPECT_EQ(trimmed, 1u);
    EXPECT_EQ(trim->trims(), 1u);

    resident += 10 * MIB;
    // Growth alone, with neither a frame nor an input to notice it, must not ask for a trim,
    // however long the wait.
    ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT * 3));
    EXPECT_EQ(trimmed, 1u);
    EXPECT_EQ(runtime->running_tasks(), 0u) << "nothing waits once nothing changes";

    std::size_t logged = 0;
    for (const log::Event& event : capture.events()) {
        if (event.message != "heap trimmed") continue;
        ++logged;
        EXPECT_EQ(event.level, log::Level::Debug);
        ASSERT_NE(event.field("given_back_kib"), nullptr);
        // The fake heap reports 2 MiB more before than after, which is 2 * 1024 = 2048 KiB,
        // whatever `resident` is.
        EXPECT_EQ(event.field("given_back_kib")->value, "2048");
        ASSERT_NE(event.field("took_us"), nullptr);
    }
    EXPECT_EQ(logged, 1u);
}

TEST_F(IdleTrimTest, InputAndFramesPutItOffUntilTheWindowIsQuiet) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    // A click's page, its pictures and its fresh copy: each puts the trim off.
    ASSERT_NO_FATAL_FAILURE(press_a_key());
    ASSERT_TRUE(after(IdleTrim::QUIET - ms));
    ASSERT_NO_FATAL_FAILURE(press_a_key());
    ASSERT_TRUE(after(IdleTrim::QUIET - ms));
    ASSERT_NO_FATAL_FAILURE(draw_a_frame());
    // The frame came QUIET - 1 ms after the last key and starts the quiet afresh, so the trim is
    // due 2 * QUIET - 1 ms after that key. This step stops one millisecond before it.
    ASSERT_TRUE(after(IdleTrim::QUIET - ms));
    EXPECT_EQ(trimmed, 1u);
    ASSERT_TRUE(after(ms));
    EXPECT_EQ(trimmed, 2u);
}

TEST_F(IdleTrimTest, FramesWithoutInputAskForATrimOnlyOnceTheProcessHasGrown) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    // A text cursor blinking: a frame every half second, on and on.
    constexpr auto blink = std::chrono::milliseconds(500);
    // The heap's size has not changed since the first trim, so these frames have nothing to ask
    // for.
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, IdleTrim::LONGEST_WAIT * 2));
    EXPECT_EQ(trimmed, 1u);
    // Pictures that came late.
    resident += IdleTrim::GROWTH - 1;
    // One byte short of GROWTH is still too little; the byte added next makes it exactly GROWTH,
    // which is enough.
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, blink * 4));
    EXPECT_EQ(trimmed, 1u);
    resident += 1;
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, blink));
    EXPECT_EQ(trimmed, 2u);
    // `resident` is still GROWTH above its size at the first trim, yet nothing more is trimmed:
    // growth is measured from the latest trim.
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, IdleTrim::LONGEST_WAIT));
    EXPECT_EQ(trimmed, 2u);
}

TEST_F(IdleTrimTest, AnAnimationPutsItOffUpToTheLongestWaitAndThenOnlyInputAsksForAnother) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    ASSERT_NO_FATAL_FAILURE(press_a_key());
    constexpr auto frame = std::chrono::milliseconds(100);
    // The key asked for a trim and the frames hold it off. This stops 100 ms before the longest
    // wait since the key is over; one more frame and step reach it.
    ASSERT_NO_FATAL_FAILURE(frames_every(frame, IdleTrim::LONGEST_WAIT - frame));
    EXPECT_EQ(trimmed, 1u);
    ASSERT_NO_FATAL_FAILURE(frames_every(frame, frame));
    EXPECT_EQ(trimmed, 2u);
    // On and on, through what it loads.
    resident += 10 * IdleTrim::GROWTH;
    // The process has grown far beyond GROWTH, but after a trim made at the longest wait, frames
    // that never stopped do not ask again.
    ASSERT_NO_FATAL_FAILURE(frames_every(frame, IdleTrim::LONGEST_WAIT * 2));
    EXPECT_EQ(trimmed, 2u);

    ASSERT_NO_FATAL_FAILURE(press_a_key());
    ASSERT_TRUE(after(IdleTrim::QUIET));
    EXPECT_EQ(trimmed, 3u);
}

TEST_F(IdleTrimTest, InputHoldsItOffForAsLongAsItGoesOn) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    // Scrolling, or holding a key down, for longer than frames could put it off.
    constexpr auto step = std::chrono::milliseconds(100);
    std::size_t expected = trimmed;
    for (const Input input : {Input::Key, Input::Wheel, Input::Composing, Input::PointerMove}) {
        SCOPED_TRACE(name_of(input));
        // The key asks for the trim, because pointer moves would not ask for one themselves; they
        // only hold back one already asked for.
        ASSERT_NO_FATAL_FAILURE(press_a_key());
        ASSERT_NO_FATAL_FAILURE(input_every(input, step, IdleTrim::LONGEST_WAIT * 3));
        EXPECT_EQ(trimmed, expected) << "trimmed while input went on";
        // One step of quiet has already passed since the last input, so QUIET - step remains, and
        // this stops one millisecond short of it.
        ASSERT_TRUE(after(IdleTrim::QUIET - step - ms));
        EXPECT_EQ(trimmed, expected);
        ASSERT_TRUE(after(ms));
        // Raised before the comparison and kept for the next kind of input.
        EXPECT_EQ(trimmed, ++expected);
    }
}

TEST_F(IdleTrimTest, PressesReleasesWheelTurnsKeysAndTextAskForATrimAndMovesOfAnyPointerDoNot) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    const struct {
        Input input;
        bool asks;
    } cases[] = {
        {Input::MousePress, true},   {Input::MouseRelease, true},  {Input::PointerMove, false},
        {Input::Wheel, true},        {Input::TouchPress, true},    {Input::FingerMove, false},
        {Input::TouchRelease, true}, {Input::TouchCancel, true},   {Input::StylusPress, true},
        {Input::StylusMove, false},  {Input::StylusRelease, true}, {Input::DragOver, false},
        {Input::Drop, true},         {Input::TouchpadGesture, false}, {Input::Key, true},
        {Input::Composing, true},    {Input::Committing, true},
    };
    // The rows share one window and run in order, so a release or a move follows its own press.
    // `resident` never changes here, so frames drawn because of an input cannot ask for a trim
    // through growth.
    for (const auto& c : cases) {
        const std::size_t before = trimmed;
        ASSERT_NO_FATAL_FAILURE(give(c.input));
        // The longest wait, not just QUIET, leaves time for a trim that frames have put off.
        ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT));
        EXPECT_EQ(trimmed, before + (c.asks ? 1 : 0)) << name_of(c.input);
    }
    // Nor do many of them, a moment apart.
    const std::size_t before = trimmed;
    ASSERT_NO_FATAL_FAILURE(input_every(Input::PointerMove, std::chrono::milliseconds(400), std::chrono::seconds(4)));
    ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT));
    EXPECT_EQ(trimmed, before);
}

TEST_F(IdleTrimTest, TextFromAnInputMethodAsksForATrimAtTheFieldTheFocusMovedTo) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    // The first field already has the focus from SetUp, so the second goes first and both turns
    // really move it.
    for (QQuickItem* field : {fields[1], fields[0]}) {
        field->forceActiveFocus();
        ASSERT_EQ(QGuiApplication::focusObject(), field);
        ASSERT_NO_FATAL_FAILURE(draw_a_frame());
        // Whatever the change of focus asked for is over before the count is taken, so the trim
        // counted below comes from the text alone.
        ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT));
        const std::size_t before = trimmed;
        ASSERT_NO_FATAL_FAILURE(give(Input::Composing));
        ASSERT_TRUE(after(IdleTrim::QUIET));
        EXPECT_EQ(trimmed, before + 1) << "text at the field " << field->x();
    }
}

TEST_F(IdleTrimTest, FramesKeepAskingAfterACheckThatSkippedTheTrim) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    // A loading bar while the network is slow, past the longest wait twice.
    constexpr auto frame = std::chrono::milliseconds(100);
    // No growth, so the trim is skipped. Unlike a trim made at the longest wait, a skipped one
    // must leave later frames able to ask.
    ASSERT_NO_FATAL_FAILURE(frames_every(frame, IdleTrim::LONGEST_WAIT * 2));
    EXPECT_EQ(trimmed, 1u);
    // Then the page and its pictures come, and the frames stop.
    resident += IdleTrim::GROWTH;
    // This single frame has to notice the growth, exactly GROWTH since the last trim, and its trim
    // comes one full QUIET later.
    ASSERT_NO_FATAL_FAILURE(draw_a_frame());
    ASSERT_TRUE(after(IdleTrim::QUIET - ms));
    EXPECT_EQ(trimmed, 1u);
    ASSERT_TRUE(after(ms));
    EXPECT_EQ(trimmed, 2u);
}

}  // namespace
}  // namespace zendrift::testing_support
