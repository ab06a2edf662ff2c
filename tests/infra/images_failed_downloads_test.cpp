// A picture whose download fails is not asked for again before its wait has
// passed: the server's Retry-After, else a short while. Loads of it at once
// and one after another, at any size and ahead of a page, all make do with
// the one request.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/images/failed_downloads.hpp"
#include "infra/images/load_image.hpp"
#include "infra/images/prefetch.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "infra/support/picture_arrivals.hpp"

namespace zendrift::images {
namespace {

using namespace std::chrono_literals;
using testing_support::ScriptedResponse;

// Passes the length along, as a PNG contains zero bytes that would end a plain C string.
std::string body_of(const testing_support::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

InfraError status(std::uint16_t code, std::optional<std::chrono::seconds> retry_after = std::nullopt) {
    return InfraError(InfraError::Status{"127.0.0.1/x.png", code, retry_after});
}

// Addresses a and b take two places and the loop, starting at 2, fills the rest, so the memory is
// exactly full and a is still known. One more address empties it, and a counts as a first refusal
// again.
TEST(FailedDownloads, ARefusedPictureIsFirstOncePerAddressWithinABoundedMemory) {
    FailedDownloads failures;
    EXPECT_TRUE(failures.first_refusal("http://127.0.0.1/a.png"));
    EXPECT_FALSE(failures.first_refusal("http://127.0.0.1/a.png"));
    EXPECT_TRUE(failures.first_refusal("http://127.0.0.1/b.png"));
    // Ever new addresses: past the bound the memory starts afresh.
    for (std::size_t i = 2; i < FailedDownloads::most_refusals_kept; ++i) {
        EXPECT_TRUE(failures.first_refusal("http://127.0.0.1/" + std::to_string(i)));
    }
    EXPECT_FALSE(failures.first_refusal("http://127.0.0.1/a.png"));
    EXPECT_TRUE(failures.first_refusal("http://127.0.0.1/one-more.png"));
    EXPECT_TRUE(failures.first_refusal("http://127.0.0.1/a.png"));
}

TEST(FailedDownloads, AFailureOfTheRequestIsRecalledUntilItsWaitHasPassed) {
    // The wait is the Retry-After if there is one, cut down to longest_wait, else default_wait. An
    // undecodable picture and an invalid address are not failures of the request, so like a
    // Retry-After of 0 they hold nothing back.
    const struct {
        const char* name;
        InfraError error;
        std::chrono::seconds wait;  // 0: never recalled
    } cases[] = {
        {"503 with Retry-After", status(503, 30s), 30s},
        {"429 with Retry-After", status(429, 5s), 5s},
        {"503 without", status(503), FailedDownloads::default_wait},
        {"404", status(404), FailedDownloads::default_wait},
        {"no answer", InfraError(InfraError::Transport{"127.0.0.1/x.png", ErrorCause{"Curl", "refused"}}),
         FailedDownloads::default_wait},
        {"a Retry-After beyond the longest wait", status(503, 86'400s), FailedDownloads::longest_wait},
        {"Retry-After 0", status(503, 0s), 0s},
        {"a download that does not decode", InfraError(InfraError::Image{ErrorCause{"ImageError", "bad"}}), 0s},
        {"an address that is no URL", InfraError(InfraError::InvalidUrl{"x", "no host"}), 0s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::MovableClock clock;
        // The time comes from the movable clock, so waits of many seconds pass without sleeping.
        FailedDownloads failures(clock.now());
        failures.remember("http://127.0.0.1/x.png", c.error);
        // One failed address must not hold back another on the same host.
        EXPECT_FALSE(failures.recall("http://127.0.0.1/y.png"));
        if (c.wait == 0s) {
            EXPECT_FALSE(failures.recall("http://127.0.0.1/x.png"));
            continue;
        }
        const std::optional<InfraError> recalled = failures.recall("http://127.0.0.1/x.png");
        ASSERT_TRUE(recalled);
        EXPECT_EQ(recalled->display(), c.error.display());
        // The end of the wait is exclusive: with 30 s the failure is still recalled at 29.999 s
        // and forgotten at exactly 30 s.
        clock.advance(c.wait - 1ms);
        EXPECT_TRUE(failures.recall("http://127.0.0.1/x.png"));
        clock.advance(1ms);
        EXPECT_FALSE(failures.recall("http://127.0.0.1/x.png"));
    }
}

class FailedPictureTest : public testing_support::ImageStoresTest {};

TEST_F(FailedPictureTest, APictureAnswering503IsAskedForOnceUntilItsRetryAfterHasPassed) {
    const std::string url = server.url("/busy.png");
    // The answer is held back until release("busy"), so the first request stays open while the
    // other loads start.
    server.route("/busy.png", ScriptedResponse::status_only(503).with_header("Retry-After", "30").held("busy"));

    // Several at once while the first request is out: rows of two sizes, a
    // batch, and a fetch ahead of a page.
    std::vector<runtime::JoinHandle<std::optional<Picture>>> loads;
    for (const std::uint32_t edge : {96u, 96u, 96u, 184u, 184u}) loads.push_back(rt->spawn(load_image(stores(), url, edge)));
    auto batch = rt->spawn(load_many(stores(), {url, url}, 80));
    auto ahead = rt->spawn(prefetch(store, url));
    // Waits until the first request has reached the server. A load that starts only after the
    // release must not ask either, as it then finds the failure remembered.
    ASSERT_TRUE(testing_support::eventually([&] { return server.held("busy") == 1; }));
    server.release("busy");
    for (auto& load : loads) {
        // There are two layers to check: the outer value tells that the task ended with a result,
        // the inner one whether that result holds a picture.
        const auto picture = load.wait();
        ASSERT_TRUE(picture.has_value());
        EXPECT_FALSE(picture->has_value());
    }
    const auto batched = batch.wait();
    ASSERT_TRUE(batched.has_value());
    EXPECT_TRUE(testing_support::arrived(*batched).empty());
    EXPECT_TRUE(ahead.wait().has_value());
    // Five single loads, a batch naming the address twice and a prefetch, all answered by one
    // request.
    EXPECT_EQ(server.request_count(), 1u);

    // One after another, until the wait has passed.
    EXPECT_FALSE(run(load_image(stores(), url, 96)).has_value());
    run(prefetch(store, url));
    // One second of the 30 is left, so the load still has to make do with the remembered failure.
    clock.advance(29s);
    EXPECT_FALSE(run(load_image(stores(), url, 184)).has_value());
    EXPECT_EQ(server.request_count(), 1u);
    // Failed loads must give back their hold on the file's path, or locks would pile up with each
    // address.
    EXPECT_EQ(store.locked_paths(), 0u);

    // The route is changed while the wait still runs, so the first load allowed through meets a
    // good picture. The next advance brings the clock to exactly 30 s.
    server.route("/busy.png", ScriptedResponse::text(body_of(testing_support::pattern_png(100, 100))));
    clock.advance(1s);
    const auto picture = run(load_image(stores(), url, 96));
    ASSERT_TRUE(picture.has_value());
    // The 100 × 100 picture reduced to an edge of 96, which shows that it was decoded anew.
    EXPECT_EQ(picture->width(), 96u);
    EXPECT_EQ(server.request_count(), 2u);
}

}  // namespace
}  // namespace zendrift::images
