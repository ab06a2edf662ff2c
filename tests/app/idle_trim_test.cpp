// When the heap is trimmed: once the window has been quiet after a change,
// on the runtime's clock, which the tests move.

#include "app/window/idle_trim.hpp"

#include <QInputMethodEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTest>
#include <QThread>
#include <QWheelEvent>

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/support/app_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

using app::IdleTrim;

class IdleTrimTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        quick.resize(64, 64);
        // Its frames drawn before the watch starts, since a frame any later
        // asks for a trim: the first, and the one an update asked for before
        // it was drawn, which comes a few milliseconds later on the real
        // clock, after the test clock may have moved. Asking again joins it.
        int swapped = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&quick, &QQuickWindow::frameSwapped, &quick, [&] { ++swapped; });
        quick.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&quick));
        const bool drawn = pump_until([&] { return swapped > 0; });
        QObject::disconnect(counting);
        ASSERT_TRUE(drawn);
        ASSERT_TRUE(next_frame_drawn());
        IdleTrim::Heap heap;
        heap.trim = [this] {
            ++trimmed;
            on_interface_thread = on_interface_thread && QThread::currentThread() == quick.thread();
            return platform::HeapTrim{.resident_before_bytes = resident + 2 * MIB, .resident_after_bytes = resident};
        };
        heap.resident = [this] { return resident; };
        trim = std::make_unique<IdleTrim>(&quick, runtime, app::GlobalsHandle(globals()), std::move(heap));
        ASSERT_TRUE(acted());
    }
    void TearDown() override {
        trim.reset();
        EXPECT_TRUE(on_interface_thread) << "a trim ran off the interface thread";
        AppTest::TearDown();
    }

    // Lets what the clock woke run: the sleep ends, its check is posted and
    // runs, and may start the next sleep.
    bool acted() {
        for (int pass = 0; pass < 2; ++pass) {
            if (!pump_until([&] { return runtime->running_tasks() == clock->sleepers(); })) return false;
            auto reached = std::make_shared<bool>(false);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
            if (!pump_until([&] { return *reached; })) return false;
        }
        return true;
    }
    bool after(std::chrono::milliseconds step) {
        clock->advance(step);
        return acted();
    }
    void press_a_key() {
        QTest::keyClick(&quick, Qt::Key_Shift);
        ASSERT_TRUE(acted());
    }

    enum class Input { Press, Wheel, Key, Text, PointerMove };
    static std::string name_of(Input input) {
        switch (input) {
            case Input::Press: return "a press";
            case Input::Wheel: return "a wheel turn";
            case Input::Key: return "a key";
            case Input::Text: return "text from an input method";
            case Input::PointerMove: return "a pointer move";
        }
        return {};
    }
    // As the window system delivers it to the window.
    void give(Input input) {
        const QPointF at(10 + moves % 40, 20);
        switch (input) {
            case Input::Press:
                QTest::mouseClick(&quick, Qt::LeftButton, {}, at.toPoint());
                break;
            case Input::Wheel: {
                QWheelEvent wheel(at, quick.mapToGlobal(at), {}, QPoint(0, -120), Qt::NoButton, {}, Qt::NoScrollPhase,
                                  false);
                QCoreApplication::sendEvent(&quick, &wheel);
                break;
            }
            case Input::Key:
                QTest::keyClick(&quick, Qt::Key_Down);
                break;
            case Input::Text: {
                QInputMethodEvent text;
                text.setCommitString("é");
                QCoreApplication::sendEvent(&quick, &text);
                break;
            }
            case Input::PointerMove: {
                QMouseEvent move(QEvent::MouseMove, at, quick.mapToGlobal(at), Qt::NoButton, Qt::NoButton, {});
                QCoreApplication::sendEvent(&quick, &move);
                break;
            }
        }
        ++moves;
        ASSERT_TRUE(acted());
    }
    // `input`, then `step` on the clock, until `span` has passed.
    void input_every(Input input, std::chrono::milliseconds step, std::chrono::milliseconds span) {
        for (auto passed = std::chrono::milliseconds(0); passed < span; passed += step) {
            ASSERT_NO_FATAL_FAILURE(give(input));
            ASSERT_TRUE(after(step));
        }
    }
    bool next_frame_drawn() {
        int swapped = 0;
        const QMetaObject::Connection counting =
            QObject::connect(&quick, &QQuickWindow::frameSwapped, &quick, [&] { ++swapped; });
        quick.update();
        const bool drawn = pump_until([&] { return swapped > 0; });
        QObject::disconnect(counting);
        return drawn;
    }
    void draw_a_frame() {
        ASSERT_TRUE(next_frame_drawn());
        ASSERT_TRUE(acted());
    }
    // A frame, then `step` on the clock, until `span` has passed.
    void frames_every(std::chrono::milliseconds step, std::chrono::milliseconds span) {
        for (auto passed = std::chrono::milliseconds(0); passed < span; passed += step) {
            ASSERT_NO_FATAL_FAILURE(draw_a_frame());
            ASSERT_TRUE(after(step));
        }
    }

    static constexpr std::int64_t MIB = 1024 * 1024;
    QQuickWindow quick;
    std::unique_ptr<IdleTrim> trim;
    std::size_t trimmed = 0;
    bool on_interface_thread = true;
    int moves = 0;
    std::int64_t resident = 80 * MIB;
};

constexpr auto ms = std::chrono::milliseconds(1);

TEST_F(IdleTrimTest, TrimsOnceTheWindowIsQuietAfterStartAndNotAgainWhileNothingHappens) {
    log::Capture capture;
    ASSERT_TRUE(after(IdleTrim::QUIET - ms));
    EXPECT_EQ(trimmed, 0u);
    ASSERT_TRUE(after(ms));
    EXPECT_EQ(trimmed, 1u);
    EXPECT_EQ(trim->trims(), 1u);

    resident += 10 * MIB;
    ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT * 3));
    EXPECT_EQ(trimmed, 1u);
    EXPECT_EQ(runtime->running_tasks(), 0u) << "nothing waits once nothing changes";

    std::size_t logged = 0;
    for (const log::Event& event : capture.events()) {
        if (event.message != "heap trimmed") continue;
        ++logged;
        EXPECT_EQ(event.level, log::Level::Debug);
        ASSERT_NE(event.field("given_back_kib"), nullptr);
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
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, IdleTrim::LONGEST_WAIT * 2));
    EXPECT_EQ(trimmed, 1u);
    // Pictures that came late.
    resident += IdleTrim::GROWTH - 1;
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, blink * 4));
    EXPECT_EQ(trimmed, 1u);
    resident += 1;
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, blink));
    EXPECT_EQ(trimmed, 2u);
    ASSERT_NO_FATAL_FAILURE(frames_every(blink, IdleTrim::LONGEST_WAIT));
    EXPECT_EQ(trimmed, 2u);
}

TEST_F(IdleTrimTest, AnAnimationPutsItOffUpToTheLongestWaitAndThenOnlyInputAsksForAnother) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    ASSERT_NO_FATAL_FAILURE(press_a_key());
    constexpr auto frame = std::chrono::milliseconds(100);
    ASSERT_NO_FATAL_FAILURE(frames_every(frame, IdleTrim::LONGEST_WAIT - frame));
    EXPECT_EQ(trimmed, 1u);
    ASSERT_NO_FATAL_FAILURE(frames_every(frame, frame));
    EXPECT_EQ(trimmed, 2u);
    // On and on, through what it loads.
    resident += 10 * IdleTrim::GROWTH;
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
    for (const Input input : {Input::Key, Input::Wheel, Input::PointerMove}) {
        SCOPED_TRACE(name_of(input));
        ASSERT_NO_FATAL_FAILURE(press_a_key());
        ASSERT_NO_FATAL_FAILURE(input_every(input, step, IdleTrim::LONGEST_WAIT * 3));
        EXPECT_EQ(trimmed, expected) << "trimmed while input went on";
        ASSERT_TRUE(after(IdleTrim::QUIET - step - ms));
        EXPECT_EQ(trimmed, expected);
        ASSERT_TRUE(after(ms));
        EXPECT_EQ(trimmed, ++expected);
    }
}

TEST_F(IdleTrimTest, PressesWheelTurnsKeysAndTextAskForATrimAndPointerMovesDoNot) {
    ASSERT_TRUE(after(IdleTrim::QUIET));
    ASSERT_EQ(trimmed, 1u);
    const struct {
        Input input;
        bool asks;
    } cases[] = {{Input::Press, true}, {Input::Wheel, true}, {Input::Key, true}, {Input::Text, true},
                 {Input::PointerMove, false}};
    for (const auto& c : cases) {
        const std::size_t before = trimmed;
        ASSERT_NO_FATAL_FAILURE(give(c.input));
        ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT));
        EXPECT_EQ(trimmed, before + (c.asks ? 1 : 0)) << name_of(c.input);
    }
    // Nor do many of them, a moment apart.
    ASSERT_NO_FATAL_FAILURE(input_every(Input::PointerMove, std::chrono::milliseconds(400), std::chrono::seconds(4)));
    ASSERT_TRUE(after(IdleTrim::LONGEST_WAIT));
    EXPECT_EQ(trimmed, 5u);
}

}  // namespace
}  // namespace zendrift::testing_support
