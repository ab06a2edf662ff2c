/*
 * Checks the cache policy in which a stored row is served according to its age: a fresh row is
 * sent alone, a stale one is sent at once and followed by a fetched value, and a missing or
 * undecodable one leads straight to the fetch. Most tests put a row into the fixture's storage,
 * run load() with a scripted fetch, and then compare the values sent, the row left behind and the
 * log records. A fetched value is written to the table before it is published, and neither a
 * failed write nor a missing receiver fails the load. cached() follows the same freshness rule but
 * returns one value.
 */
#include "core/services/swr.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>

#include "core/services/board_cache.hpp"
#include "core/support/services_fixture.hpp"
#include "infra/storage/statements.hpp"
#include "platform/log.hpp"

namespace zendrift::services::swr {
namespace {

using namespace std::chrono_literals;
using domain::Board;
using testing_support::Loaded;

constexpr std::string_view KEY = "meta/heroes/30d/all";

// Boards differ in nothing but the hero id, so the id alone tells which board a value or row came
// from.
Board board_of(std::uint32_t hero_id) {
    return Board{{domain::HeroPickStats{hero_id, {100, 55}, 1200}}, {domain::HeroBanStat{hero_id, 7, 100}}};
}

// The counter goes up when the coroutine body runs, not when the fetch is created, so a load that
// gets a fetch but does not need it leaves the count alone. Both parameters are taken by value and
// live in the coroutine frame, which keeps them valid after the caller has returned.
Fetch<Board> fetch_giving(std::shared_ptr<std::atomic<int>> runs, std::expected<Board, ServiceError> outcome) {
    ++*runs;
    co_return outcome;
}

// Drops records of other targets, so tests can demand an exact number of events even when the
// storage or the runtime logs something too.
std::vector<log::Event> swr_events(const log::Capture& capture) {
    std::vector<log::Event> events;
    for (log::Event& event : capture.events()) {
        if (event.target == LOG_TARGET) events.push_back(std::move(event));
    }
    return events;
}

class SwrLoadTest : public testing_support::ServicesTest {
protected:
    // Runs one load under KEY and returns its result together with the values it sent, in sending
    // order. Storage and run counter are shared between calls, so a second call in the same test
    // meets the row left by the first.
    Loaded<Board> load_with(std::chrono::nanoseconds ttl, std::expected<Board, ServiceError> outcome) {
        return collect<Board>([&](runtime::Sender<CachedValue<Board>> sender) {
            SwrRequest<Board> request{.ttl = ttl, .key = std::string(KEY), .storage = storage(), .sink = std::move(sender)};
            return load(std::move(request), fetch_giving(runs, std::move(outcome)));
        });
    }

    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    // Rows put in place before a load hold hero 1 and a successful fetch gives hero 2, which lets
    // every assertion tell the cached board from the fetched one.
    const std::string old_payload = domain::write_json(board_of(1));
    const std::expected<Board, ServiceError> fresh = board_of(2);
    const std::expected<Board, ServiceError> failing = std::unexpected(ServiceError(ServiceError::NotFound{}));
};

TEST(SwrStaleness, AgeIsNeverNegativeAndSaturates) {
    EXPECT_EQ(age_of(1000, 1300), 300);
    EXPECT_EQ(age_of(2000, 1300), 0);
    EXPECT_EQ(age_of(1300, 1300), 0);
    // The true difference would be 2^63 + 10, which does not fit into a signed 64-bit integer, so
    // the age stops at the maximum instead of overflowing.
    EXPECT_EQ(age_of(std::numeric_limits<std::int64_t>::min(), 10), std::numeric_limits<std::int64_t>::max());
}

// Age comes in whole seconds and the period in nanoseconds, and a row is stale once its age is
// equal to or above the period. With 300s + 1ns an age of 300 is still below it, while 301 is not;
// cutting the period to whole seconds would get the first of these wrong.
TEST(SwrStaleness, StaleFromTheFreshnessPeriodOnNanosecondsIncluded) {
    struct Case {
        std::int64_t age;
        std::chrono::nanoseconds ttl;
        bool stale;
    };
    // A period of zero or less makes any row stale, even one of age 0. In the last row the longest
    // period is about 9.2 billion seconds, far below the largest age, and turning that age into
    // nanoseconds would overflow.
    const Case cases[] = {
        {299, 300s, false},        {300, 300s, true},         {301, 300s, true},
        {300, 300s + 1ns, false},  {301, 300s + 1ns, true},   {0, 0s, true},
        {0, 1s, false},            {5, -1s, true},
        {std::numeric_limits<std::int64_t>::max(), std::chrono::nanoseconds::max(), true},
    };
    for (const Case& c : cases) EXPECT_EQ(is_stale(c.age, c.ttl), c.stale) << c.age << " " << c.ttl.count();
}

TEST_F(SwrLoadTest, MissingRowFetchesWritesAndSendsTheFreshValue) {
    // Together with the second clock reading at the end this brackets stored_at, since the exact
    // second of the write is not known.
    const std::int64_t before = now();
    const Loaded<Board> loaded = load_with(300s, fresh);
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(*runs, 1);
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value, *fresh);
    EXPECT_FALSE(loaded.values[0].stale);
    const auto written = row(std::string(KEY));
    ASSERT_TRUE(written);
    // Spells out the JSON instead of calling write_json, so a change to the stored format, which
    // would make existing rows undecodable, shows up here.
    EXPECT_EQ(written->payload, R"({"picks":[{"hero_id":2,"record":{"matches":100,"wins":55},"pool_matches":1200}],)"
                                R"("bans":[{"hero_id":2,"bans":7,"matches":100}]})");
    EXPECT_GE(written->stored_at, before);
    EXPECT_LE(written->stored_at, now());
}

TEST_F(SwrLoadTest, FreshRowIsSentAloneWithoutFetching) {
    // Stored in the future counts as age 0.
    for (const std::int64_t stored_at : {now() - 100, now() + 10'000}) {
        put_row(std::string(KEY), old_payload, stored_at);
        const Loaded<Board> loaded = load_with(300s, fresh);
        ASSERT_TRUE(loaded.result);
        ASSERT_EQ(loaded.values.size(), 1u);
        EXPECT_EQ(loaded.values[0].value, board_of(1));
        EXPECT_FALSE(loaded.values[0].stale);
        // Compares the time as well as the payload: serving a row must not renew its stored_at, or
        // a row that is read often would stay fresh forever.
        EXPECT_EQ(row(std::string(KEY)), (storage::CacheRow{old_payload, stored_at}));
    }
    EXPECT_EQ(*runs, 0);
}

TEST_F(SwrLoadTest, StaleRowGoesOutFirstThenTheFreshOne) {
    struct Case {
        const char* name;
        std::int64_t stored_at;
        std::chrono::nanoseconds ttl;
    };
    // Both cases stay stale however long the test takes. The first row is at least 300 seconds old
    // when the load reads it; the second has age 0, which already meets a period of 0.
    const Case cases[] = {{"exactly ttl old", now() - 300, 300s}, {"future with ttl 0", now() + 10'000, 0s}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        put_row(std::string(KEY), old_payload, c.stored_at);
        const Loaded<Board> loaded = load_with(c.ttl, fresh);
        ASSERT_TRUE(loaded.result);
        // The order is part of the contract: the old board goes out marked stale, then the fetched
        // one unmarked.
        ASSERT_EQ(loaded.values.size(), 2u);
        EXPECT_EQ(loaded.values[0].value, board_of(1));
        EXPECT_TRUE(loaded.values[0].stale);
        EXPECT_EQ(loaded.values[1].value, *fresh);
        EXPECT_FALSE(loaded.values[1].stale);
        EXPECT_EQ(row(std::string(KEY))->payload, domain::write_json(*fresh));
    }
    EXPECT_EQ(*runs, 2);
}

TEST_F(SwrLoadTest, FailedFetchKeepsTheRowAndSaysWhetherACachedValueWentOut) {
    // With no row there is nothing to send, so the failure is NothingToShow. The second half has a
    // stale row, which goes out before the fetch fails, and the same error arrives as CachedKept.
    const Loaded<Board> nothing = load_with(300s, failing);
    ASSERT_FALSE(nothing.result);
    EXPECT_TRUE(nothing.result.error().is<LoadFailure::NothingToShow>());
    EXPECT_TRUE(nothing.result.error().error().is<ServiceError::NotFound>());
    EXPECT_TRUE(nothing.values.empty());
    EXPECT_FALSE(row(std::string(KEY)));

    const std::int64_t stored_at = now() - 1000;
    put_row(std::string(KEY), old_payload, stored_at);
    const Loaded<Board> kept = load_with(300s, failing);
    ASSERT_FALSE(kept.result);
    EXPECT_TRUE(kept.result.error().is<LoadFailure::CachedKept>());
    EXPECT_TRUE(kept.result.error().error().is<ServiceError::NotFound>());
    ASSERT_EQ(kept.values.size(), 1u);
    EXPECT_TRUE(kept.values[0].stale);
    // The row keeps its age, so the next load finds it stale again.
    EXPECT_EQ(row(std::string(KEY)), (storage::CacheRow{old_payload, stored_at}));
}

TEST_F(SwrLoadTest, UndecodableRowCountsAsAMissAndStaysInPlace) {
    // One payload is cut off, one is valid JSON without the bans, and one has text after a
    // complete board. The last shows that the decoder must consume the whole payload.
    const std::string payloads[] = {"{\"picks\":[", R"({"picks":[]})", R"({"picks":[],"bans":[]} trailing)"};
    for (const std::string& payload : payloads) {
        SCOPED_TRACE(payload);
        // Stored just now, so the row would be served as fresh if its age alone decided. The
        // failing fetch then leaves no value at all, and nothing overwrites the row.
        put_row(std::string(KEY), payload, now());
        log::Capture capture;
        const Loaded<Board> loaded = load_with(300s, failing);
        ASSERT_FALSE(loaded.result);
        EXPECT_TRUE(loaded.result.error().is<LoadFailure::NothingToShow>());
        EXPECT_TRUE(loaded.values.empty());
        EXPECT_EQ(row(std::string(KEY))->payload, payload);

        const auto events = swr_events(capture);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].level, log::Level::Debug);
        EXPECT_EQ(events[0].message, "cache entry no longer decodes, ignoring it");
        EXPECT_EQ(events[0].field("key")->value, KEY);
        // The error field must say where decoding stopped; the test looks for the word and not for
        // a position, which differs between the payloads.
        EXPECT_NE(events[0].field("error")->value.find("column"), std::string::npos) << events[0].field("error")->value;
    }
}

TEST_F(SwrLoadTest, FailedWriteStillSendsTheFreshValue) {
    put_row(std::string(KEY), old_payload, now() - 1000);
    // Comes after put_row(), because the row has to be in the table before writes to the cache are
    // refused.
    refuse_cache_writes();
    log::Capture capture;
    const Loaded<Board> loaded = load_with(300s, fresh);
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.values.size(), 2u);
    EXPECT_EQ(loaded.values[1].value, *fresh);
    EXPECT_EQ(row(std::string(KEY))->payload, old_payload);

    const auto events = swr_events(capture);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, log::Level::Warn);
    EXPECT_EQ(events[0].message, "cache write failed");
    EXPECT_EQ(events[0].field("key")->value, KEY);
    EXPECT_EQ(events[0].field("error")->value, "local storage failed");
}

TEST_F(SwrLoadTest, UnreadableCacheFallsBackToTheSource) {
    // Without the table both the read and the later write fail, which is why two warnings are
    // expected below, in that order.
    auto drop = [](storage::Connection& connection) { return connection.execute("DROP TABLE cache"); };
    ASSERT_TRUE(run(storage().run(std::move(drop))));
    log::Capture capture;
    const Loaded<Board> loaded = load_with(300s, fresh);
    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_FALSE(loaded.values[0].stale);

    const auto events = swr_events(capture);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].message, "cache read failed, falling back to the source");
    EXPECT_EQ(events[0].level, log::Level::Warn);
    EXPECT_EQ(events[0].field("error")->value, "local storage failed");
    EXPECT_EQ(events[1].message, "cache write failed");
}

TEST_F(SwrLoadTest, GoneReceiverStillGetsTheRowWritten) {
    // The receiving half is moved into the inner scope and destroyed there, before the load
    // starts, so each value is sent to a closed channel.
    auto channel = swr::channel<Board>(runtime->executor());
    { auto gone = std::move(channel.second); }
    SwrRequest<Board> request{.ttl = 300s, .key = std::string(KEY), .storage = storage(), .sink = std::move(channel.first)};
    const LoadResult result = run(load(std::move(request), fetch_giving(runs, fresh)));
    EXPECT_TRUE(result);
    EXPECT_EQ(row(std::string(KEY))->payload, domain::write_json(*fresh));
}

TEST_F(SwrLoadTest, FreshValueIsStoredBeforeItIsPublished) {
    put_row(std::string(KEY), old_payload, now() - 1000);
    // The publisher runs inside the load: a second connection shows what the table holds at that moment.
    std::vector<std::string> rows_seen;
    // Called once for each published value. The ASSERTs leave just this lambda, but a missed row
    // makes rows_seen shorter, so the comparison at the end fails as well.
    auto peek = [&, file = database_file()](Board) {
        auto connection = storage::open_database(file);
        ASSERT_TRUE(connection);
        auto current = storage::statements::cache_get(*connection, KEY);
        // The outer check is for a failed read and the inner one for a missing row.
        ASSERT_TRUE(current && *current);
        rows_seen.push_back((*current)->payload);
    };
    SwrRequest<Board> request{
        .ttl = 300s, .key = std::string(KEY), .storage = storage(), .sink = Sink<Board>::publishing(std::move(peek))};
    ASSERT_TRUE(run(load(std::move(request), fetch_giving(runs, fresh))));
    // The stale value is published while the table still holds the old row; by the time the fresh
    // one is published, the table already holds it.
    EXPECT_EQ(rows_seen, (std::vector<std::string>{old_payload, domain::write_json(*fresh)}));
}

TEST_F(SwrLoadTest, SingleValueFormFetchesUnlessFreshAndNeverFallsBack) {
    auto cached_with = [&](std::expected<Board, ServiceError> outcome) {
        return run(cached(300s, std::string(KEY), storage(), fetch_giving(runs, std::move(outcome))));
    };

    const auto fetched = cached_with(fresh);
    ASSERT_TRUE(fetched);
    EXPECT_EQ(*fetched, *fresh);
    EXPECT_EQ(row(std::string(KEY))->payload, domain::write_json(*fresh));
    EXPECT_EQ(*runs, 1);

    // A fetch that would fail is handed in on purpose: success proves that the value came from the
    // row, and the counter stays at 1.
    const auto from_cache = cached_with(failing);
    ASSERT_TRUE(from_cache);
    EXPECT_EQ(*from_cache, *fresh);
    EXPECT_EQ(*runs, 1);

    // The row is exactly as old as the period and so counts as stale. Unlike load(), this form
    // returns the fetch error and does not hand out the old board.
    put_row(std::string(KEY), old_payload, now() - 300);
    const auto failed = cached_with(failing);
    ASSERT_FALSE(failed);
    EXPECT_TRUE(failed.error().is<ServiceError::NotFound>());
    EXPECT_EQ(*runs, 2);
}

TEST_F(SwrLoadTest, WriteBackStampsTheRowOrLogsWhyItCannot) {
    const std::int64_t before = now();
    run(store_payload(board::write_cache(board_of(3), "meta/heroes/7d/all", storage())));
    const auto written = row("meta/heroes/7d/all");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->payload, domain::write_json(board_of(3)));
    EXPECT_GE(written->stored_at, before);

    log::Capture capture;
    // A payload can carry a serialization error instead of text. Then no row is written, and the
    // error appears in the log under the key that was meant to be stored.
    run(store_payload(storage(), "meta/pairs/7d/all", Payload(std::unexpected(domain::json::Error{"bad number"}))));
    EXPECT_FALSE(row("meta/pairs/7d/all"));
    const auto events = swr_events(capture);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].level, log::Level::Warn);
    EXPECT_EQ(events[0].message, "value cannot be serialized for the cache");
    EXPECT_EQ(events[0].field("key")->value, "meta/pairs/7d/all");
    EXPECT_EQ(events[0].field("error")->value, "bad number");
}

}  // namespace
}  // namespace zendrift::services::swr
