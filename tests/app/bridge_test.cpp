// Latest request wins, and the post back to the interface thread.

#include <QSignalSpy>
#include <QStringList>

#include <atomic>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "app/bridge/post.hpp"
#include "app/bridge/task_slot.hpp"
#include "app/support/app_fixture.hpp"
#include "infra/runtime/sleep.hpp"
#include "infra/support/runtime_support.hpp"

namespace zendrift::testing_support {
namespace {

// Sets its flag when the task frame that owns it is destroyed.
struct FrameProbe {
    explicit FrameProbe(std::shared_ptr<std::atomic<bool>> gone) : gone(std::move(gone)) {}
    // Moving empties the source's pointer, so the temporaries a probe passes through on its way
    // into the coroutine frame die without setting the flag.
    FrameProbe(FrameProbe&& other) noexcept : gone(std::move(other.gone)) {}
    ~FrameProbe() {
        if (gone) gone->store(true);
    }
    std::shared_ptr<std::atomic<bool>> gone;
};

void show_matches(app::GlobalsHandle handle, app::RequestTicket ticket, QString text) {
    app::bridge::post(std::move(handle), std::move(ticket), [text](app::GlobalsHolder& live) {
        live.player_state()->set_matches_text(text);
    });
}

// Posts once before and once after a 30 s sleep, the point where a cancellation can catch it. The
// body never reads the probe: as a parameter taken by value it lives in the coroutine frame and is
// destroyed with it, whether the load finishes or is cancelled.
boost::asio::awaitable<void> slow_load(app::RequestTicket ticket, app::GlobalsHandle handle,
                                       std::shared_ptr<std::atomic<bool>> posted_early,
                                       [[maybe_unused]] FrameProbe probe) {
    show_matches(handle, ticket, "A, early");
    // Set only after the post, so whoever reads true knows that the early result has already been
    // handed over.
    posted_early->store(true);
    co_await runtime::sleep_for(30s);
    show_matches(handle, ticket, "A, late");
}

boost::asio::awaitable<void> quick_load(app::RequestTicket ticket, app::GlobalsHandle handle) {
    show_matches(std::move(handle), std::move(ticket), "B");
    co_return;
}

using BridgeTest = AppTest;

TEST_F(BridgeTest, StartingTwiceMovesTheCounterOnceEachAndAbortOnceMore) {
    app::TaskSlot slot;
    std::vector<app::RequestTicket> tickets;
    // Not a coroutine itself: the ticket is stored as soon as this is called, not when the empty
    // task it returns first runs. The count can therefore be checked right after the two starts,
    // without a wait.
    auto keep = [&tickets](app::RequestTicket ticket) -> boost::asio::awaitable<void> {
        tickets.push_back(ticket);
        return []() -> boost::asio::awaitable<void> { co_return; }();
    };
    slot.start(*runtime, keep);
    slot.start(*runtime, keep);
    ASSERT_EQ(tickets.size(), 2u);
    EXPECT_EQ(tickets[0].number, 1u);
    EXPECT_EQ(tickets[1].number, 2u);
    EXPECT_EQ(slot.current_number(), 2u);
    EXPECT_FALSE(tickets[0].current());
    EXPECT_TRUE(tickets[1].current());

    // Moves the counter from 2 to 3 without handing out a ticket, so the newest one, number 2,
    // goes stale as well.
    slot.abort();
    EXPECT_EQ(slot.current_number(), 3u);
    EXPECT_FALSE(tickets[1].current());

    app::TaskSlot empty;
    empty.abort();  // also on an empty slot every earlier number goes stale
    EXPECT_EQ(empty.current_number(), 1u);
}

TEST_F(BridgeTest, NothingOfASupersededLoadReachesTheGlobals) {
    app::PlayerState* player = globals().player_state();
    // Collects every change and not just the last text, so an A shown briefly before B would still
    // fail the comparison at the end.
    QStringList shown;
    QObject::connect(player, &app::PlayerState::matches_text_changed, player,
                     [&] { shown << player->matches_text(); });
    const app::GlobalsHandle handle(globals());
    app::TaskSlot slot;

    auto posted_early = std::make_shared<std::atomic<bool>>(false);
    auto a_gone = std::make_shared<std::atomic<bool>>(false);
    slot.start(*runtime, [&](app::RequestTicket ticket) {
        return slow_load(std::move(ticket), handle, posted_early, FrameProbe(a_gone));
    });
    // A's first result waits in the event queue before B is even asked for:
    // wait without running the event loop.
    ASSERT_TRUE(eventually([&] { return posted_early->load(); }));
    // Makes A's ticket stale while its early result is still undelivered: the ticket has to be
    // checked on delivery, not only when posting.
    slot.start(*runtime, [&](app::RequestTicket ticket) { return quick_load(std::move(ticket), handle); });

    ASSERT_TRUE(pump_until([&] { return player->matches_text() == "B"; }));
    // A was cancelled at its sleep, not left to run its 30 s.
    EXPECT_TRUE(pump_until([&] { return a_gone->load(); }, 5s));
    // Seeing B once is not enough: the list is compared after settling, so that a straggling post
    // would show up as an extra entry.
    ASSERT_TRUE(settle());
    EXPECT_EQ(shown, QStringList{"B"});
}

TEST_F(BridgeTest, APostAfterTheWindowClosedDoesNothingAndReleasesItsPayload) {
    const app::GlobalsHandle handle(globals());
    bool ran = false;
    // The closure becomes the payload's only owner, so the weak pointer expires exactly when the
    // closure is destroyed, whether it ran or not.
    auto payload = std::make_shared<int>(7);
    std::weak_ptr<int> watch = payload;
    app::bridge::post(handle, [&ran, payload = std::move(payload)](app::GlobalsHolder&) { ran = true; });
    // The window goes before this test has pumped the event loop, so the post is still waiting at
    // that moment.
    window.reset();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(ran);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(handle.upgrade(), nullptr);
}

TEST_F(BridgeTest, ContinuationsRunOnTheInterfaceThreadAndHandlesUpgradeOnlyThere) {
    const app::GlobalsHandle handle(globals());
    // Starts as true, so the false expected below can only come from the worker's store.
    std::atomic<bool> upgraded_on_worker{true};
    std::thread::id ran_on;
    // Captures nothing: a coroutine lambda's captures stay in the lambda object, whereas
    // parameters are copied into the frame.
    auto task = [](app::GlobalsHandle handle, std::atomic<bool>* upgraded,
                   std::thread::id* ran_on) -> boost::asio::awaitable<void> {
        upgraded->store(handle.upgrade() != nullptr);
        app::bridge::post(handle, [ran_on](app::GlobalsHolder&) { *ran_on = std::this_thread::get_id(); });
        co_return;
    };
    run(task(handle, &upgraded_on_worker, &ran_on));
    EXPECT_FALSE(upgraded_on_worker.load());
    // A default thread id stands for no thread, so it serves as "not run yet". The plain variable
    // needs no atomic as long as the continuation runs on this thread, which the next check
    // confirms.
    ASSERT_TRUE(pump_until([&] { return ran_on != std::thread::id{}; }));
    EXPECT_EQ(ran_on, std::this_thread::get_id());
    EXPECT_EQ(handle.upgrade(), &globals());
}

}  // namespace
}  // namespace zendrift::testing_support
