/*
 * Checks that decodes are held to a shared allowance of bytes, first on a DecodeBudget of 100
 * bytes and then through whole batch loads. In the small tests, spawned coroutines reserve bytes
 * and park their grants in a shared record, so the test decides when bytes go back and can read
 * the order in which waiters were served. The load test serves four kinds of large picture over
 * HTTP, runs two batches side by side, and then compares the counted peak of decoded bytes with
 * the budget. Waiting for a queue length or a join handle before each check makes the order of
 * events certain.
 */
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "infra/images/decode.hpp"
#include "infra/images/decode_budget.hpp"
#include "infra/images/load_image.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "infra/support/picture_arrivals.hpp"
#include "platform/log.hpp"

namespace zendrift::images {
namespace {

namespace asio = boost::asio;
using testing_support::Bytes;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

// What the reserving tasks got, in the order they got it.
struct Granted {
    // Guards both vectors, since the tasks write them on the runtime while the test thread reads
    // them.
    std::mutex mutex;
    std::vector<std::uint64_t> order;
    // Holding a grant here keeps its bytes reserved after the coroutine that obtained it has
    // ended.
    std::vector<DecodeBudget::Grant> grants;

    // Returns a copy, so the caller compares it without holding the lock.
    std::vector<std::uint64_t> seen() {
        const std::lock_guard lock(mutex);
        return order;
    }
    // Destroying the grants is what returns their bytes, which may let the next waiter through.
    void release_all() {
        const std::lock_guard lock(mutex);
        grants.clear();
    }
};

// Reserves bytes and records the outcome, with 0 standing for a refusal. The lock is taken after
// the co_await, so the mutex is not held while the coroutine waits for its turn.
asio::awaitable<void> take(DecodeBudget& budget, std::uint64_t bytes, std::shared_ptr<Granted> into) {
    auto reserving = budget.reserve(bytes);
    std::optional<DecodeBudget::Grant> grant = co_await std::move(reserving);
    const std::lock_guard lock(into->mutex);
    into->order.push_back(grant ? bytes : 0);
    if (grant) into->grants.push_back(std::move(*grant));
}

TEST(DecodeBudget, ServesWaitersInArrivalOrderAndRefusesWhatCouldNeverFit) {
    auto rt = testing_support::make_runtime();
    DecodeBudget budget(100);
    auto granted = std::make_shared<Granted>();
    std::optional<DecodeBudget::Grant> first = runtime::block_on(*rt, budget.reserve(60));
    ASSERT_TRUE(first.has_value());

    // 60 are reserved, and 60 + 70 is beyond 100, so this one has to wait. The queue length is
    // awaited before the next task is spawned, which fixes the arrival order.
    auto large = rt->spawn(take(budget, 70, granted));
    ASSERT_TRUE(testing_support::eventually([&] { return budget.waiting() == 1; }));
    // Would fit now, but waits behind the larger one rather than starve it.
    auto small = rt->spawn(take(budget, 40, granted));
    ASSERT_TRUE(testing_support::eventually([&] { return budget.waiting() == 2; }));
    // 101 can't fit even in an empty budget, so it is refused at once. If it queued instead,
    // block_on would hang here behind the two waiters.
    EXPECT_FALSE(runtime::block_on(*rt, budget.reserve(101)).has_value()) << "beyond the whole budget";
    EXPECT_TRUE(granted->seen().empty());
    EXPECT_EQ(budget.reserved(), 60u);

    // Returning the 60 lets the 70 in, but 70 + 40 = 110 still keeps the smaller one waiting until
    // the 70 is released.
    first.reset();
    ASSERT_TRUE(large.wait().has_value());
    EXPECT_EQ(granted->seen(), (std::vector<std::uint64_t>{70}));
    EXPECT_EQ(budget.waiting(), 1u);
    granted->release_all();
    ASSERT_TRUE(small.wait().has_value());
    EXPECT_EQ(granted->seen(), (std::vector<std::uint64_t>{70, 40}));
    EXPECT_EQ(budget.reserved(), 40u);
    granted->release_all();
    EXPECT_EQ(budget.reserved(), 0u);
    EXPECT_EQ(budget.waiting(), 0u);
}

// With 80 of 100 held, 50 does not fit, while the 20 behind it would but has to queue. Aborting
// the 50 must wake the 20 without any grant being returned, which is why the total is then exactly
// 80 + 20 = 100.
TEST(DecodeBudget, AnAbortedWaiterLeavesTheQueueAndLetsTheNextThrough) {
    auto rt = testing_support::make_runtime();
    DecodeBudget budget(100);
    auto granted = std::make_shared<Granted>();
    std::optional<DecodeBudget::Grant> held = runtime::block_on(*rt, budget.reserve(80));

    auto aborted = rt->spawn(take(budget, 50, granted));
    ASSERT_TRUE(testing_support::eventually([&] { return budget.waiting() == 1; }));
    auto behind = rt->spawn(take(budget, 20, granted));
    ASSERT_TRUE(testing_support::eventually([&] { return budget.waiting() == 2; }));

    aborted.abort();
    ASSERT_TRUE(behind.wait().has_value());
    EXPECT_FALSE(aborted.wait().has_value());
    EXPECT_EQ(granted->seen(), (std::vector<std::uint64_t>{20}));
    EXPECT_EQ(budget.reserved(), 100u);
    EXPECT_EQ(budget.waiting(), 0u);
    held.reset();
    granted->release_all();
    EXPECT_EQ(budget.reserved(), 0u);
}

std::string body_of(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Counts the warnings about pictures that could not be decoded. Both the message and the error
// text must match, so other unavailable images are not counted.
std::size_t refusal_logs(const log::Capture& capture) {
    std::size_t count = 0;
    for (const log::Event& event : capture.events()) {
        const log::Field* error = event.field("error");
        if (event.message == "image unavailable" && error != nullptr && error->value == "image could not be decoded") {
            ++count;
        }
    }
    return count;
}

// A hostile server: 200 distinct addresses of large pictures, each a few kB
// on the wire, loaded as two screens' batches at once.
class DecodeBudgetLoadTest : public testing_support::ImageStoresTest {
protected:
    // One family of addresses that share a body: count addresses are made under prefix, and shown
    // tells whether their pictures should arrive.
    struct Kind {
        const char* prefix;
        Bytes body;
        std::size_t count;
        bool shown;
    };

    // Addresses are appended in the order of kinds, and the test below relies on this when it
    // slices the list.
    void SetUp() override {
        for (const Kind& kind : kinds) {
            server.route_prefix(kind.prefix, [body = body_of(kind.body)](const RecordedRequest&) {
                return ScriptedResponse::text(body);
            });
            for (std::size_t i = 0; i < kind.count; ++i) {
                addresses.push_back(server.url(std::string(kind.prefix) + std::to_string(i)));
            }
        }
    }

    // Finds the kind by its prefix inside the full address, so no prefix may be part of another
    // one.
    bool shown(const std::string& address) const {
        for (const Kind& kind : kinds) {
            if (address.find(kind.prefix) != std::string::npos) return kind.shown;
        }
        return false;
    }

    const std::vector<Kind> kinds{
        // Refused from its header: 64 MiB decoded, beyond the pixels allowed.
        {"/png-4096/", testing_support::png_bomb(4096, 4096), 100, false},
        // Decoded at 1/8, straight to 512 px.
        {"/jpeg-4096/", testing_support::flat_jpeg(4096, 4096), 80, true},
        // Decoded at 1/8 too, but libjpeg holds 48 MiB of coefficients meanwhile.
        {"/progressive-4096/", testing_support::flat_jpeg(4096, 4096, true), 12, true},
        // Just within the pixels allowed: 16 MiB decoded whole.
        {"/png-2048/", testing_support::png_bomb(2048, 2048, 8), 8, true},
    };
    std::vector<std::string> addresses;
};

TEST_F(DecodeBudgetLoadTest, DecodedBytesStayWithinTheBudgetAndEveryLoadEnds) {
    ASSERT_EQ(addresses.size(), 200u);
    // The first 100 addresses are exactly the refused /png-4096/ ones; the other batch holds the
    // 80 + 12 + 8 that decode.
    const std::vector<std::string> first(addresses.begin(), addresses.begin() + 100);
    const std::vector<std::string> second(addresses.begin() + 100, addresses.end());
    // The peak is a running maximum, so decodes from earlier tests would otherwise count in this
    // one.
    reset_decoded_bytes_peak();
    log::Capture capture;

    // Two screens at once; a picture refused by its header is as absent as a
    // missing one, so their rows keep the placeholder.
    auto left = rt->spawn(load_many(stores(), first, 184));
    auto right = rt->spawn(load_many(stores(), second, 184));
    auto left_map = left.wait();
    auto right_map = right.wait();
    ASSERT_TRUE(left_map.has_value() && right_map.has_value());
    PictureMap pictures = testing_support::arrived(std::move(*left_map), std::chrono::minutes(2));
    pictures.merge(testing_support::arrived(std::move(*right_map), std::chrono::minutes(2)));

    for (const std::string& address : addresses) {
        const auto found = pictures.find(address);
        ASSERT_EQ(found != pictures.end(), shown(address)) << address;
        // The assertion above has already established that this address was meant to be absent.
        if (found == pictures.end()) continue;
        EXPECT_EQ(found->second.width(), 184u) << address;
        EXPECT_EQ(found->second.height(), 184u) << address;
    }
    const std::uint64_t peak = decoded_bytes_peak();
    EXPECT_LE(peak, decode_budget_bytes);
    // Loaded enough that the budget, not chance, kept the peak down: two
    // progressive decodes at once would already be beyond it.
    EXPECT_GT(peak, decode_budget_bytes / 2);
    EXPECT_EQ(decoded_bytes_in_use(), 0u);
    EXPECT_EQ(process_decode_budget().reserved(), 0u);
    EXPECT_EQ(refusal_logs(capture), 100u) << "one line per refused address";

    // Asked again by another screen: refused again, not logged again.
    const std::vector<std::string> refused(addresses.begin(), addresses.begin() + 3);
    // These three come from the refused kind. Asking at 96 instead of 184 shows that the silence
    // about a known refusal does not depend on the size asked for.
    const PictureMap again = testing_support::arrived(run(load_many(stores(), refused, 96)));
    EXPECT_TRUE(again.empty());
    EXPECT_EQ(refusal_logs(capture), 100u);
    EXPECT_TRUE(testing_support::leaves_no_work(*rt));
}

}  // namespace
}  // namespace zendrift::images
