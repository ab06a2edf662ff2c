// The load channel: values then the end marker, in order, whoever runs first.

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/runtime/channel.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/sleep.hpp"
#include "support/runtime_support.hpp"

namespace zendrift::runtime {
namespace {

namespace asio = boost::asio;
using namespace std::chrono_literals;
using testing_support::eventually;
using testing_support::flag;
using testing_support::make_runtime;
using Flag = std::shared_ptr<std::atomic<bool>>;

// Everything the receiver got, the end written as "<end>".
asio::awaitable<std::vector<std::string>> drain(Receiver<std::string> receiver, Flag started = nullptr) {
    if (started) started->store(true);
    std::vector<std::string> seen;
    while (true) {
        // An empty optional is the end of the channel, not a value, so the loop can stop on it
        // without reserving any string as a marker.
        std::optional<std::string> value = co_await receiver.receive();
        if (!value) break;
        seen.push_back(std::move(*value));
    }
    // The end goes into the same vector as the values, so one comparison checks the values, their
    // order and that the end was reached. An extra value after the end would add a further entry
    // and fail that comparison.
    seen.push_back("<end>");
    // Past the end, every receive says so again.
    std::optional<std::string> again = co_await receiver.receive();
    if (again) seen.push_back("value after the end");
    co_return seen;
}

// Both sends are awaited before the results are combined, so the second is tried even if the first
// was refused.
asio::awaitable<bool> produce_two(Sender<std::string> sender) {
    const bool first = co_await sender.send("cached");
    const bool second = co_await sender.send("fresh");
    co_return first && second;  // the sender's destruction finishes the channel
}

// Every outcome that should not happen adds a text of its own to the result, so a right run yields
// exactly "cached", "fresh", "<end>". The runtime is held by raw pointer and has to outlive the
// coroutine.
asio::awaitable<std::vector<std::string>> send_then_read_in_one_task(Runtime* rt) {
    auto [sender, receiver] = make_channel<std::string>(rt->executor(), 2);
    std::vector<std::string> seen;
    if (!sender.try_send("cached")) seen.push_back("first refused");
    if (!sender.try_send("fresh")) seen.push_back("second refused");
    // Both slots are taken and nobody reads yet, so a try that waited for room here would hang the
    // task instead of returning false.
    if (sender.try_send("one too many")) seen.push_back("third accepted");
    // The buffer holds 2 of 2 values at this point, so the end has to be recorded without needing
    // a free slot.
    sender.finish();
    if (sender.try_send("after finish")) seen.push_back("accepted after finish");
    auto rest = co_await drain(std::move(receiver));
    seen.insert(seen.end(), rest.begin(), rest.end());
    co_return seen;
}

// The flags say that a send has ended, not that it succeeded. Success travels only in the returned
// bool.
asio::awaitable<bool> send_two(Sender<int> sender, Flag first_sent, Flag second_sent) {
    bool ok = co_await sender.send(1);
    first_sent->store(true);
    // If the first send failed, the short circuit skips this one, yet second_sent is still set
    // below.
    ok = ok && co_await sender.send(2);
    second_sent->store(true);
    sender.finish();
    co_return ok;
}

asio::awaitable<std::vector<int>> read_all(Receiver<int> receiver) {
    std::vector<int> seen;
    while (true) {
        std::optional<int> value = co_await receiver.receive();
        if (!value) break;
        seen.push_back(*value);
    }
    co_return seen;
}

// The flag is set just before the receive, so a test that sees it knows the task has begun, not
// that it is already suspended. The second flag is set only if the receive returns normally, and a
// cancellation that unwinds the frame leaves it false.
asio::awaitable<void> wait_forever(Receiver<int> receiver, Flag started, Flag reached) {
    started->store(true);
    auto value = co_await receiver.receive();
    (void)value;
    reached->store(true);
}

TEST(RuntimeChannel, TwoValuesThenTheEndArriveInOrderWhenTheProducerFinishesFirst) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto [sender, receiver] = make_channel<std::string>(rt->executor(), 2);

    // The producer ends (and drops its sender) before the consumer starts.
    auto producer = rt->spawn(produce_two(std::move(sender)));
    // Two slots for two values let the producer end with no reader. With a smaller buffer this
    // wait would block for good, since the consumer starts only afterwards.
    const auto produced = producer.wait();
    ASSERT_TRUE(produced.has_value());
    EXPECT_TRUE(*produced);

    const auto seen = block_on(*rt, drain(std::move(receiver)));
    EXPECT_EQ(seen, (std::vector<std::string>{"cached", "fresh", "<end>"}));
}

TEST(RuntimeChannel, TrySendNeverWaitsAndTheEndFitsAFullBuffer) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    const auto seen = block_on(*rt, send_then_read_in_one_task(rt.get()));
    EXPECT_EQ(seen, (std::vector<std::string>{"cached", "fresh", "<end>"}));
}

TEST(RuntimeChannel, ConsumerWaitingFirstGetsEverything) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto [sender, receiver] = make_channel<std::string>(rt->executor(), 2);
    auto started = flag();
    auto consumer = rt->spawn(drain(std::move(receiver), started));
    // Holding the sends back until the consumer runs gives the opposite order to the test where
    // the producer finishes first.
    ASSERT_TRUE(eventually([&] { return started->load(); }));
    EXPECT_TRUE(sender.try_send("cached"));
    EXPECT_TRUE(sender.try_send("fresh"));
    sender.finish();
    const auto seen = consumer.wait();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<std::string>{"cached", "fresh", "<end>"}));
}

TEST(RuntimeChannel, SendWaitsOnlyWhenTheBufferIsFull) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    // One slot for two values: 1 fits at once, and 2 has to wait until 1 has been read.
    auto [sender, receiver] = make_channel<int>(rt->executor(), 1);
    auto first_sent = flag();
    auto second_sent = flag();
    auto producer = rt->spawn(send_two(std::move(sender), first_sent, second_sent));
    // Room for one: the first send ends with nobody reading.
    ASSERT_TRUE(eventually([&] { return first_sent->load(); }));
    // Checks that the second send does not end within a bound.
    std::this_thread::sleep_for(30ms);
    // A right channel passes this however slow the machine is. The pause only gives a send that
    // wrongly returns early the time to show itself.
    EXPECT_FALSE(second_sent->load());

    // Reading 1 frees the slot, which lets the second send end and the producer finish. That
    // finish in turn ends the read loop, so both waits below can return.
    auto consumer = rt->spawn(read_all(std::move(receiver)));
    const auto sent = producer.wait();
    ASSERT_TRUE(sent.has_value());
    EXPECT_TRUE(*sent);
    const auto seen = consumer.wait();
    ASSERT_TRUE(seen.has_value());
    EXPECT_EQ(*seen, (std::vector<int>{1, 2}));
}

TEST(RuntimeChannel, AValueRefusedForLackOfRoomIsLeftForTheNextTry) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    using State = detail::ChannelState<std::string>;
    // The state is used directly because its result tells a full buffer from a closed channel,
    // where try_send gives one bool for both.
    State state(rt->executor(), 1);
    // Longer than any short-string buffer, so that a move would empty it.
    std::string first(64, 'a');
    std::string second(64, 'b');
    ASSERT_EQ(state.try_push(first), State::Push::Sent);
    EXPECT_EQ(state.try_push(second), State::Push::Full);
    EXPECT_EQ(second, std::string(64, 'b'));
    state.channel.close();
    // The first value still fills the only slot, so this also fixes the precedence: a channel that
    // is both full and closed reports Closed.
    EXPECT_EQ(state.try_push(second), State::Push::Closed);
    EXPECT_EQ(second, std::string(64, 'b'));
}

TEST(RuntimeChannel, SendsFailOnceTheReceiverIsGone) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto [sender, receiver] = make_channel<int>(rt->executor(), 4);
    { auto gone = std::move(receiver); }
    // All 4 slots are free, so the refusal can come only from the missing receiver.
    EXPECT_FALSE(sender.try_send(1));
}

TEST(RuntimeChannel, AnAbortedReceiverEndsAtOnce) {
    auto rt = make_runtime();
    ASSERT_TRUE(rt);
    auto [sender, receiver] = make_channel<int>(rt->executor(), 2);
    auto started = flag();
    auto reached = flag();
    // The receiver moves into the task's frame, so it lives exactly as long as that frame does.
    auto handle = rt->spawn(wait_forever(std::move(receiver), started, reached));
    ASSERT_TRUE(eventually([&] { return started->load(); }));
    handle.abort();
    EXPECT_FALSE(handle.wait().has_value());
    // The sender is still alive and has sent nothing, so the receive had neither a value nor an
    // end to return with. Only the abort can have ended the task.
    EXPECT_FALSE(reached->load());
    EXPECT_TRUE(eventually([&] { return handle.is_finished(); }));
    // The receiver went with the task.
    EXPECT_FALSE(sender.try_send(1));
}

}  // namespace
}  // namespace zendrift::runtime
