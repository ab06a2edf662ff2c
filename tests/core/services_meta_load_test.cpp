/*
 * Checks how the heroes board, the sources of a hero page, the hero page and a player's page on
 * one hero are loaded, cached and refreshed. Tests script endpoints on a loopback server, plant
 * cache rows with a chosen age, run a load, then compare the values sent, the stored rows and the
 * requests noted. To prove that requests go out together, answers can be held back until a whole
 * group has arrived; such groups must be set up before the load starts. The pages build on each
 * other: shared board and pairs rows feed the hero page, whose build statistics decide which
 * builds are asked for.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "core/services/meta_board.hpp"
#include "core/services/meta_hero_insights.hpp"
#include "core/services/player_hero_insights.hpp"
#include "core/support/services_fixture.hpp"
#include "infra/api/assets.hpp"
#include "infra/support/runtime_support.hpp"

namespace zendrift::services {
namespace {

using namespace std::chrono_literals;
using domain::Board;
using domain::HeroInsights;
using domain::Pairs;
using domain::PlayerHeroInsights;
using testing_support::Loaded;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

// The requests that reached the server and, for a test that checks which of
// them go out together, the groups they come in: the answers of the first
// `sizes[0]` requests wait until all of them have come, then those of the
// next `sizes[1]`, and so on; a request past the groups is answered at once.
// Requests sent together then all come before any answer; requests sent one
// after the other never make up a group.
class Arrivals {
public:
    explicit Arrivals(testing_support::LoopbackHttpServer& server) : server_(server) {}
    // A std::thread destroyed while still joinable ends the program, so the releaser is joined
    // here if nobody did it earlier.
    ~Arrivals() { finish(); }

    // Before the load: lets each group go once it has come whole, or when it
    // did not come whole within the limit (the test then fails on together()).
    void group(std::vector<std::size_t> sizes) {
        {
            // Filled in before the releaser starts: it writes complete_[index], and note() hands
            // out holds by these sizes.
            const std::lock_guard lock(mutex_);
            sizes_ = sizes;
            complete_.assign(sizes.size(), false);
        }
        // The thread works on its own copy of the sizes and so needs no lock to read them. Groups
        // are let go strictly in order; a later one is not looked at until the one before has been
        // released.
        releaser_ = std::thread([this, sizes] {
            for (std::size_t index = 0; index < sizes.size(); ++index) {
                const std::string hold = hold_of(index);
                // Waits without holding mutex_. The requests it waits for pass through note(),
                // which takes that mutex, so a lock held here would keep them from ever arriving.
                const bool whole = testing_support::eventually([&] { return server_.held(hold) == sizes[index]; });
                {
                    const std::lock_guard lock(mutex_);
                    complete_[index] = whole;
                }
                // Released even if the group did not come whole, so that the load can end and the
                // test fails on together() instead of hanging.
                server_.release(hold);
            }
        });
    }
    void finish() {
        // May be called again: after the first join the thread is no longer joinable. TearDown and
        // the destructor both rely on this.
        if (releaser_.joinable()) releaser_.join();
    }

    // Notes the request; the hold its answer waits on (empty: none).
    std::string note(const RecordedRequest& request) {
        const std::lock_guard lock(mutex_);
        seen_.push_back({std::string(request.path()), std::string(request.query())});
        // The place in the order of arrival decides the group. With sizes {3, 6}, requests 1 to 3
        // wait on "group 0", 4 to 9 on "group 1", and the 10th gets the empty hold.
        std::size_t first = 0;
        for (std::size_t index = 0; index < sizes_.size(); ++index) {
            if (seen_.size() <= first + sizes_[index]) return hold_of(index);
            first += sizes_[index];
        }
        return {};
    }

    // Group `index` came whole before any of its answers went, and it held
    // one request of each of these paths.
    bool together(std::size_t index, std::vector<std::string> paths) const {
        const std::lock_guard lock(mutex_);
        if (index >= sizes_.size() || !complete_[index]) return false;
        std::size_t first = 0;
        // Skips the requests of earlier groups: with sizes {3, 6}, group 1 starts at index 3 and
        // ends before 9.
        for (std::size_t before = 0; before < index; ++before) first += sizes_[before];
        std::vector<std::string> came;
        for (std::size_t at = first; at < first + sizes_[index] && at < seen_.size(); ++at) came.push_back(seen_[at].path);
        // Requests sent together arrive in no fixed order, so both sides are sorted. Repeats still
        // count: six times the same path asks for six requests.
        std::ranges::sort(came);
        std::ranges::sort(paths);
        return came == paths;
    }

    std::vector<std::string> queries_of(std::string_view path) const {
        const std::lock_guard lock(mutex_);
        std::vector<std::string> queries;
        for (const Seen& seen : seen_) {
            if (seen.path == path) queries.push_back(seen.query);
        }
        return queries;
    }

    std::size_t count() const {
        const std::lock_guard lock(mutex_);
        return seen_.size();
    }

private:
    // note() and the releaser both take the name from here; a hold is let go only if the two agree
    // on it.
    static std::string hold_of(std::size_t index) { return fmt::format("group {}", index); }

    struct Seen {
        std::string path;
        std::string query;
    };
    testing_support::LoopbackHttpServer& server_;
    // Guards seen_, sizes_ and complete_, which are shared between the test, the releaser and the
    // server's handlers.
    mutable std::mutex mutex_;
    std::vector<Seen> seen_;
    std::vector<std::size_t> sizes_;
    // True for a group whose full number of answers was held at the server before its release.
    std::vector<bool> complete_;
    std::thread releaser_;
};

// Doubled braces are how fmt writes a literal brace. Name and ability follow from the identifier
// (build 40 has ability 40), so definitions of different builds can be told apart.
std::string build_answer(std::uint32_t build_id) {
    return fmt::format(
        R"([{{"hero_build":{{"hero_build_id":{},"hero_id":7,"name":"build {}","details":{{"mod_categories":)"
        R"([{{"name":"Early","mods":[{{"ability_id":{}}}]}}]}}}}}}])",
        build_id, build_id, build_id % 100);
}

// Decodes the same text the server sends, so expected and loaded builds come from one source. The
// first value() opens the decoding result, the second the build, which may be absent.
domain::HeroBuild build_definition(std::uint32_t build_id) {
    return api::decode_hero_build(build_answer(build_id)).value().value();
}

class MetaLoadTest : public testing_support::ServicesTest {
protected:
    void TearDown() override {
        // The releaser uses the server, so it has to be done before the base class takes the
        // fixture down.
        arrivals->finish();
        ServicesTest::TearDown();
    }

    // Answers `path`, noting the request, in its group when the test has some.
    void answer(const std::string& path, ScriptedResponse response) {
        // The handler keeps its own shared pointer, so the Arrivals lives as long as the route
        // that notes into it.
        auto arrivals = this->arrivals;
        server.route(path, [arrivals, response](const RecordedRequest& request) {
            // The captured response is const inside the handler and serves every request to the
            // path, so a copy is moved into held().
            ScriptedResponse grouped = response;
            return std::move(grouped).held(arrivals->note(request));
        });
    }

    // The builds endpoint: the definition of every asked build, none for `missing`,
    // a failure status for `failing`.
    void answer_builds(std::set<std::uint32_t> missing = {}, std::set<std::uint32_t> failing = {}) {
        auto arrivals = this->arrivals;
        server.route("/v1/builds", [arrivals, missing, failing](const RecordedRequest& request) {
            // Noted before the outcome is chosen, so that requests answered with a failure or an
            // empty list also count and take their place in a group.
            std::string hold = arrivals->note(request);
            const std::string query(request.query());
            // The identifier is the first parameter: the text after the first '=' is parsed, and
            // stoul stops at the '&'. "build_id=50&only_latest=true" gives 50.
            const std::uint32_t id = std::stoul(query.substr(query.find('=') + 1));
            if (failing.contains(id)) return ScriptedResponse::status_only(500).held(std::move(hold));
            const std::string body = missing.contains(id) ? "[]" : build_answer(id);
            return ScriptedResponse::json(body).held(std::move(hold));
        });
    }

    std::vector<std::uint32_t> asked_builds() const {
        std::vector<std::uint32_t> ids;
        for (const std::string& query : arrivals->queries_of("/v1/builds")) {
            EXPECT_TRUE(query.ends_with("&only_latest=true")) << query;
            ids.push_back(std::stoul(query.substr(query.find('=') + 1)));
        }
        // The build requests go out together and arrive in no fixed order; sorting makes the list
        // comparable.
        std::ranges::sort(ids);
        return ids;
    }

    // The wire start of a window opened between `before` and now: the hour may turn meanwhile.
    static std::set<std::string> window_starts(const meta::MetaFilter& filter, std::int64_t before) {
        return {fmt::to_string(filter.query(before).min_unix_timestamp),
                fmt::to_string(filter.query(now()).min_unix_timestamp)};
    }

    // The server belongs to the base class and so already exists when this initialiser takes a
    // reference to it.
    std::shared_ptr<Arrivals> arrivals = std::make_shared<Arrivals>(server);
};

// ---- the heroes board ----

const std::string hero_stats_body =
    R"([{"hero_id":7,"wins":110,"matches":200,"bucket_matches_since_first_day":2400},)"
    R"({"hero_id":3,"wins":40,"matches":90,"bucket_matches_since_first_day":2400}])";
const std::string ban_stats_body = R"([{"hero_id":3,"bans":9,"matches":90},{"hero_id":7,"bans":5,"matches":200}])";
// What the two bodies above decode to. Records are written {matches, wins}, the reverse of the
// JSON: 110 wins in 200 matches become {200, 110}.
const Board fetched_board{{{7, {200, 110}, 2400}, {3, {90, 40}, 2400}}, {{3, 9, 90}, {7, 5, 200}}};
// Shares no numbers with the fetched board, so a test can tell which of the two it was given.
const Board old_board{{{7, {10, 5}, 100}}, {}};

class MetaBoardTest : public MetaLoadTest {
protected:
    Loaded<Board> load_board(const meta::MetaFilter& filter) {
        return collect<Board>([&](runtime::Sender<CachedValue<Board>> sender) {
            return meta::board(filter, storage(), api(), std::move(sender));
        });
    }
};

TEST_F(MetaBoardTest, MissingRowSendsBothRequestsAtOnceAndWritesTheBoardAsFetched) {
    answer("/v1/analytics/hero-stats", ScriptedResponse::json(hero_stats_body));
    answer("/v1/analytics/hero-ban-stats", ScriptedResponse::json(ban_stats_body));
    // Tiers 10 to 11 become badges 100 to 116 in the query: ten times the lower tier, and ten
    // times the upper plus 6. Window 1 is the one written "30d" in the key.
    const meta::MetaFilter filter{meta::TierBracket{10, 11}, 1};
    const std::int64_t before = now();
    // One group of two: if the second request waited for the first answer, the group would never
    // come whole and together() would be false.
    arrivals->group({2});

    const Loaded<Board> loaded = load_board(filter);

    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value, fetched_board);
    EXPECT_FALSE(loaded.values[0].stale);
    EXPECT_TRUE(arrivals->together(0, {"/v1/analytics/hero-stats", "/v1/analytics/hero-ban-stats"}));
    for (const char* path : {"/v1/analytics/hero-stats", "/v1/analytics/hero-ban-stats"}) {
        const auto queries = arrivals->queries_of(path);
        ASSERT_EQ(queries.size(), 1u);
        std::set<std::string> expected;
        // The start of the window depends on the hour in which the load ran, so either of the two
        // possible starts is accepted.
        for (const std::string& start : window_starts(filter, before)) {
            expected.insert(fmt::format("min_unix_timestamp={}&min_average_badge=100&max_average_badge=116", start));
        }
        EXPECT_TRUE(expected.contains(queries[0])) << queries[0];
    }
    const auto written = row("meta/heroes/30d/tiers-10-11");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->payload, domain::write_json(fetched_board));
    EXPECT_GE(written->stored_at, before);
}

TEST_F(MetaBoardTest, CachedBoardAloneWhileFreshThenFollowedByTheFetchedOne) {
    answer("/v1/analytics/hero-stats", ScriptedResponse::json(hero_stats_body));
    answer("/v1/analytics/hero-ban-stats", ScriptedResponse::json(ban_stats_body));
    const meta::MetaFilter filter{std::nullopt, 0};
    const std::string key = "meta/heroes/7d/all";

    // Ten seconds short of an hour is still fresh. At exactly 3600 seconds, further down, the row
    // is stale and a fetch follows.
    put_row(key, domain::write_json(old_board), now() - 3590);
    const Loaded<Board> fresh = load_board(filter);
    ASSERT_TRUE(fresh.result);
    ASSERT_EQ(fresh.values.size(), 1u);
    EXPECT_EQ(fresh.values[0].value, old_board);
    EXPECT_FALSE(fresh.values[0].stale);
    EXPECT_EQ(arrivals->count(), 0u);

    put_row(key, domain::write_json(old_board), now() - 3600);
    const Loaded<Board> stale = load_board(filter);
    ASSERT_TRUE(stale.result);
    ASSERT_EQ(stale.values.size(), 2u);
    EXPECT_EQ(stale.values[0].value, old_board);
    EXPECT_TRUE(stale.values[0].stale);
    EXPECT_EQ(stale.values[1].value, fetched_board);
    EXPECT_FALSE(stale.values[1].stale);
    EXPECT_EQ(row(key)->payload, domain::write_json(fetched_board));
    // One request over both loads, since the fresh one sent none.
    EXPECT_EQ(arrivals->queries_of("/v1/analytics/hero-stats").size(), 1u);
}

TEST_F(MetaBoardTest, AFailedBanRequestFailsTheLoadWithItsErrorAndWritesNothing) {
    answer("/v1/analytics/hero-stats", ScriptedResponse::json(hero_stats_body));
    answer("/v1/analytics/hero-ban-stats", ScriptedResponse::status_only(404));
    const meta::MetaFilter filter{std::nullopt, 2};
    const std::string key = "meta/heroes/90d/all";

    const Loaded<Board> nothing = load_board(filter);
    ASSERT_FALSE(nothing.result);
    EXPECT_TRUE(nothing.result.error().is<swr::LoadFailure::NothingToShow>());
    EXPECT_TRUE(nothing.result.error().error().is<ServiceError::NotFound>());
    EXPECT_TRUE(nothing.values.empty());
    // The hero statistics did arrive, but a board without its bans is not stored.
    EXPECT_FALSE(row(key));

    const std::int64_t stored_at = now() - 5000;
    put_row(key, domain::write_json(old_board), stored_at);
    const Loaded<Board> kept = load_board(filter);
    ASSERT_FALSE(kept.result);
    EXPECT_TRUE(kept.result.error().is<swr::LoadFailure::CachedKept>());
    ASSERT_EQ(kept.values.size(), 1u);
    EXPECT_TRUE(kept.values[0].stale);
    // Compares the time as well as the payload: a failed refresh must not make the old row look
    // new.
    EXPECT_EQ(row(key), (storage::CacheRow{domain::write_json(old_board), stored_at}));
}

// ---- the sources of a hero page ----

const std::string counter_body =
    R"([{"hero_id":7,"enemy_hero_id":3,"wins":70,"matches_played":100},)"
    R"({"hero_id":3,"enemy_hero_id":7,"wins":30,"matches_played":100},)"
    R"({"hero_id":7,"enemy_hero_id":4,"wins":50,"matches_played":99}])";
// Hero 7 stands second in one pair and first in the other, so the page has to look for it on both
// sides.
const std::string synergy_body =
    R"([{"hero_id1":2,"hero_id2":7,"wins":80,"matches_played":120},)"
    R"({"hero_id1":7,"hero_id2":5,"wins":60,"matches_played":150}])";
// The pairs as stored for all heroes: records again {matches, wins}, and the heroes of a pair in
// the order of the answer. Turning them towards one hero comes later, on the page.
const Pairs fetched_pairs{
    {{7, 3, {100, 70}}, {3, 7, {100, 30}}, {7, 4, {99, 50}}},
    {{2, 7, {120, 80}}, {7, 5, {150, 60}}},
};
// A single matchup, against hero 9, whom the scripted answers never name.
const Pairs old_pairs{{{7, 9, {500, 400}}}, {}};
// Item 12 has few matches and 99 is not in the test catalogue. Both come through as a source and
// are dropped when the page is computed.
const std::string item_stats_body =
    R"([{"item_id":11,"wins":60,"matches":100},{"item_id":12,"wins":3,"matches":3},)"
    R"({"item_id":13,"wins":20,"matches":30},{"item_id":99,"wins":1,"matches":50}])";

class HeroSourcesTest : public MetaLoadTest {
protected:
    std::expected<meta::HeroSources, ServiceError> gather(const meta::MetaQuery& query) {
        // The cache keys are passed in and not derived from the query, so a test may combine these
        // 30 day rows with a query of its own. The hero is always 7.
        return run(meta::hero_sources("meta/heroes/30d/all", "meta/pairs/30d/all", meta::META_TTL, storage(), api(),
                                      query, 7));
    }
};

TEST_F(HeroSourcesTest, FreshSharedRowsLeaveOnlyTheTwoHeroRequests) {
    answer("/v1/analytics/item-stats", ScriptedResponse::json(item_stats_body));
    answer("/v1/analytics/hero-build-stats",
           ScriptedResponse::json(R"([{"hero_build_id":5,"wins":3,"matches":4,"players":2}])"));
    const std::int64_t stored_at = now() - 3590;
    put_row("meta/heroes/30d/all", domain::write_json(old_board), stored_at);
    put_row("meta/pairs/30d/all", domain::write_json(old_pairs), stored_at);

    // Tiers 1 to 3 become badges 10 to 36 by the same rule as above. The query carries a fixed
    // start, so the requests can be compared exactly.
    const auto sources = gather(meta::MetaQuery{1'700'000'000, meta::TierBracket{1, 3}});

    ASSERT_TRUE(sources) << sources.error().display();
    EXPECT_EQ(sources->board, old_board);
    EXPECT_EQ(sources->pairs, old_pairs);
    // All four items, since neither the catalogue nor the floor for rare items has been applied
    // yet.
    EXPECT_EQ(sources->items.size(), 4u);
    EXPECT_EQ(sources->builds, (std::vector<meta::HeroBuildStat>{{5, {4, 3}, 2}}));
    // The board and the pairs came from their rows; item and build statistics are not cached here
    // and are asked for even so.
    EXPECT_EQ(arrivals->count(), 2u);
    EXPECT_EQ(arrivals->queries_of("/v1/analytics/item-stats"),
              std::vector<std::string>{"hero_id=7&min_unix_timestamp=1700000000&min_average_badge=10&max_average_badge=36"});
    EXPECT_EQ(arrivals->queries_of("/v1/analytics/hero-build-stats"),
              std::vector<std::string>{"hero_ids=7&min_unix_timestamp=1700000000&min_average_badge=10&max_average_badge=36"});
    // Reading a fresh row does not renew its age.
    EXPECT_EQ(row("meta/heroes/30d/all")->stored_at, stored_at);
    EXPECT_EQ(row("meta/pairs/30d/all")->stored_at, stored_at);
}

TEST_F(HeroSourcesTest, AFailedPairsRefreshFailsTheWholeAndKeepsTheStaleRow) {
    answer("/v1/analytics/hero-counter-stats", ScriptedResponse::json(counter_body));
    answer("/v1/analytics/hero-synergy-stats", ScriptedResponse::status_only(429));
    answer("/v1/analytics/item-stats", ScriptedResponse::json(item_stats_body));
    answer("/v1/analytics/hero-build-stats", ScriptedResponse::json("[]"));
    // The board is fresh, so the pairs are the one shared source that needs a refresh, and the
    // failure can be laid to them.
    put_row("meta/heroes/30d/all", domain::write_json(old_board), now());
    const std::int64_t stale_at = now() - 3600;
    put_row("meta/pairs/30d/all", domain::write_json(old_pairs), stale_at);

    const auto sources = gather(meta::MetaQuery{1'700'000'000, std::nullopt});

    ASSERT_FALSE(sources);
    // The counter answer was good, but pairs need both halves: the 429 of the synergy request
    // becomes the error of the whole.
    EXPECT_TRUE(sources.error().is<ServiceError::QuotaExhausted>()) << sources.error().display();
    // Unlike a page load, gathering sources does not fall back on the stale row. It fails, and the
    // row stays for a later try.
    EXPECT_EQ(row("meta/pairs/30d/all"), (storage::CacheRow{domain::write_json(old_pairs), stale_at}));
    EXPECT_EQ(arrivals->queries_of("/v1/analytics/hero-counter-stats"),
              std::vector<std::string>{"same_lane_filter=false&min_unix_timestamp=1700000000"});
}

TEST_F(HeroSourcesTest, MissingAndUndecodableRowsAreFetchedTogetherAndOverwritten) {
    answer("/v1/analytics/hero-stats", ScriptedResponse::json(hero_stats_body));
    answer("/v1/analytics/hero-ban-stats", ScriptedResponse::json(ban_stats_body));
    answer("/v1/analytics/hero-counter-stats", ScriptedResponse::json(counter_body));
    answer("/v1/analytics/hero-synergy-stats", ScriptedResponse::json(synergy_body));
    answer("/v1/analytics/item-stats", ScriptedResponse::json(item_stats_body));
    answer("/v1/analytics/hero-build-stats", ScriptedResponse::json("[]"));
    // Stored just now, but the payload does not decode as Pairs. Such a row is treated like a
    // missing one whatever its age, and is overwritten below.
    put_row("meta/pairs/30d/all", R"({"matchups":[]})", now());
    // Two requests for the board, two for the pairs, and the item and build statistics of the
    // hero, none waiting for another.
    arrivals->group({6});

    const auto sources = gather(meta::MetaQuery{1'700'000'000, std::nullopt});

    ASSERT_TRUE(sources) << sources.error().display();
    EXPECT_EQ(sources->board, fetched_board);
    EXPECT_EQ(sources->pairs, fetched_pairs);
    EXPECT_TRUE(arrivals->together(0, {"/v1/analytics/hero-stats", "/v1/analytics/hero-ban-stats",
                                       "/v1/analytics/hero-counter-stats", "/v1/analytics/hero-synergy-stats",
                                       "/v1/analytics/item-stats", "/v1/analytics/hero-build-stats"}));
    EXPECT_EQ(row("meta/heroes/30d/all")->payload, domain::write_json(fetched_board));
    EXPECT_EQ(row("meta/pairs/30d/all")->payload, domain::write_json(fetched_pairs));
}

// ---- the hero page ----

// Eight builds: the six most played are 10, 20, 30, 40, 50, 60 (matches tie between 30 and 40).
const std::string build_stats_body =
    R"([{"hero_build_id":80,"wins":1,"matches":2,"players":1},{"hero_build_id":40,"wins":5,"matches":30,"players":4},)"
    R"({"hero_build_id":10,"wins":30,"matches":90,"players":20},{"hero_build_id":70,"wins":1,"matches":3,"players":1},)"
    R"({"hero_build_id":30,"wins":10,"matches":30,"players":9},{"hero_build_id":20,"wins":20,"matches":60,"players":8},)"
    R"({"hero_build_id":60,"wins":2,"matches":10,"players":2},{"hero_build_id":50,"wins":4,"matches":20,"players":3}])";

// Items 11 and 12 are in tier 1 and 13 in tier 2. Item 99 is left out, though the statistics name
// it, so a ranking must leave it out too.
std::shared_ptr<const domain::CatalogData> catalog_with_items() {
    auto catalog = std::make_shared<domain::CatalogData>();
    for (const auto& [id, tier] : std::vector<std::pair<std::uint32_t, std::uint8_t>>{{11, 1}, {12, 1}, {13, 2}}) {
        catalog->items.push_back(domain::Item{id, "item", std::nullopt, domain::ItemSlot::Spirit, tier, 500});
    }
    return catalog;
}

class HeroInsightsTest : public MetaLoadTest {
protected:
    // The build statistics can be replaced because they decide the second step, which builds are
    // asked for.
    void answer_sources(std::string build_stats = build_stats_body) {
        answer("/v1/analytics/hero-stats", ScriptedResponse::json(hero_stats_body));
        answer("/v1/analytics/hero-ban-stats", ScriptedResponse::json(ban_stats_body));
        answer("/v1/analytics/hero-counter-stats", ScriptedResponse::json(counter_body));
        answer("/v1/analytics/hero-synergy-stats", ScriptedResponse::json(synergy_body));
        answer("/v1/analytics/item-stats", ScriptedResponse::json(item_stats_body));
        answer("/v1/analytics/hero-build-stats", ScriptedResponse::json(std::move(build_stats)));
    }

    Loaded<HeroInsights> load_insights() {
        return collect<HeroInsights>([&](runtime::Sender<CachedValue<HeroInsights>> sender) {
            // No bracket and window 1, hence the rows "30d/all" that the tests below plant and
            // read.
            return meta::hero_insights(storage(), api(), 7, meta::MetaFilter{std::nullopt, 1}, catalog,
                                       std::move(sender));
        });
    }

    std::shared_ptr<const domain::CatalogData> catalog = catalog_with_items();
    // One match, one win and no lists, which no computed page here equals.
    const HeroInsights old_insights{7, {1, 1}, {}, {}, {}};
};

TEST_F(HeroInsightsTest, AFetchComputesThePageFromTheSourcesThenTheBuilds) {
    answer_sources();
    // Build 30 is among the six most played, but its definition is missing. It is asked for, then
    // dropped, and build 70 does not move up in its place.
    answer_builds({30});
    const std::int64_t before = now();
    // The second group can form only after the first has been answered, because the builds to ask
    // for come out of the build statistics.
    arrivals->group({6, 6});

    const Loaded<HeroInsights> loaded = load_insights();

    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_FALSE(loaded.values[0].stale);
    const HeroInsights& page = loaded.values[0].value;
    EXPECT_EQ(page.hero_id, 7u);
    EXPECT_EQ(page.record, (domain::Record{200, 110}));
    // Item 12 is bought in 3 of 200 matches: 0.015, under the floor; 99 is not in the catalogue.
    const std::vector<domain::TierRanking> tiers{
        {1, {{11, {100, 60}, 0.5}}},
        {2, {{13, {30, 20}, 0.15}}},
    };
    // The share is the item's matches over the hero's 200: 100 / 200 = 0.5 for item 11 and 30 /
    // 200 = 0.15 for item 13.
    EXPECT_EQ(page.item_tiers, tiers);
    // Hero 4, met in 99 matches with 50 wins, appears in neither list.
    EXPECT_EQ(page.relations.strong_against, (std::vector<domain::HeroPairStat>{{7, 3, {100, 70}}}));
    EXPECT_TRUE(page.relations.weak_against.empty());
    // The stored pair {2, 7} is turned round so that hero 7 stands first. 80 wins of 120 come
    // before 60 of 150.
    EXPECT_EQ(page.relations.best_with,
              (std::vector<domain::HeroPairStat>{{7, 2, {120, 80}}, {7, 5, {150, 60}}}));
    const std::vector<domain::PopularBuild> builds{
        {build_definition(10), {90, 30}, 20}, {build_definition(20), {60, 20}, 8},
        {build_definition(40), {30, 5}, 4},   {build_definition(50), {20, 4}, 3},
        {build_definition(60), {10, 2}, 2},
    };
    EXPECT_EQ(page.popular_builds, builds);

    // Six requests though five builds are shown. Builds 70 and 80, with 3 and 2 matches, are not
    // asked for.
    EXPECT_EQ(asked_builds(), (std::vector<std::uint32_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(arrivals->together(0, {"/v1/analytics/hero-stats", "/v1/analytics/hero-ban-stats",
                                       "/v1/analytics/hero-counter-stats", "/v1/analytics/hero-synergy-stats",
                                       "/v1/analytics/item-stats", "/v1/analytics/hero-build-stats"}));
    EXPECT_TRUE(arrivals->together(1, std::vector<std::string>(6, "/v1/builds")));
    const std::set<std::string> starts = window_starts(meta::MetaFilter{std::nullopt, 1}, before);
    const auto item_queries = arrivals->queries_of("/v1/analytics/item-stats");
    ASSERT_EQ(item_queries.size(), 1u);
    // 19 is the length of "min_unix_timestamp=". Without a bracket no badge limits follow it, so
    // the rest of the query is the bare time.
    EXPECT_TRUE(starts.contains(item_queries[0].substr(item_queries[0].find("min_unix_timestamp=") + 19)))
        << item_queries[0];

    EXPECT_EQ(row("meta/hero/7/30d/all")->payload, domain::write_json(page));
    // A hero page also writes the shared board and pairs it had to fetch, so later loads can use
    // them.
    EXPECT_EQ(row("meta/heroes/30d/all")->payload, domain::write_json(fetched_board));
    EXPECT_EQ(row("meta/pairs/30d/all")->payload, domain::write_json(fetched_pairs));
}

TEST_F(HeroInsightsTest, AFreshCopyIsTheOnlyMessage) {
    answer_sources();
    answer_builds();
    put_row("meta/hero/7/30d/all", domain::write_json(old_insights), now() - 3590);

    const Loaded<HeroInsights> loaded = load_insights();

    ASSERT_TRUE(loaded.result);
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value, old_insights);
    EXPECT_FALSE(loaded.values[0].stale);
    EXPECT_EQ(arrivals->count(), 0u);
}

TEST_F(HeroInsightsTest, OneFailedBuildRequestFailsTheRefreshAndKeepsTheCachedCopy) {
    answer_sources();
    // Build 40 is one of the six chosen, so a single failure among otherwise good answers decides
    // the load.
    answer_builds({}, {40});
    const std::int64_t stored_at = now() - 3600;
    put_row("meta/hero/7/30d/all", domain::write_json(old_insights), stored_at);

    const Loaded<HeroInsights> loaded = load_insights();

    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.error().is<swr::LoadFailure::CachedKept>());
    // The status 500 of the build request is reported as UnexpectedResponse, while the cached page
    // stays on view.
    EXPECT_TRUE(loaded.result.error().error().is<ServiceError::UnexpectedResponse>());
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_EQ(loaded.values[0].value, old_insights);
    EXPECT_TRUE(loaded.values[0].stale);
    EXPECT_EQ(row("meta/hero/7/30d/all"), (storage::CacheRow{domain::write_json(old_insights), stored_at}));
}

TEST_F(HeroInsightsTest, TheFirstFailedBuildRequestAbandonsTheSlowOnes) {
    answer_sources();
    server.route("/v1/builds", [](const RecordedRequest& request) {
        // Build 50 is among the six, so exactly one of the requests sent together is answered, and
        // that with a failure.
        if (request.query().starts_with("build_id=50&")) return ScriptedResponse::status_only(404);
        // No one releases the hold "never", so these five answers do not come. The load can end
        // soon only if it stops waiting at the first failure.
        return ScriptedResponse::json(build_answer(1)).held("never");
    });
    const auto started = std::chrono::steady_clock::now();

    const Loaded<HeroInsights> loaded = load_insights();

    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.error().is<swr::LoadFailure::NothingToShow>());
    EXPECT_TRUE(loaded.result.error().error().is<ServiceError::NotFound>());
    // A generous limit: the scripted answers need far less, while waiting for the held ones would
    // run past it.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_FALSE(row("meta/hero/7/30d/all"));
}

TEST_F(HeroInsightsTest, NoBuildStatisticsSendNoBuildRequest) {
    answer_sources("[]");
    answer_builds();

    const Loaded<HeroInsights> loaded = load_insights();

    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_TRUE(loaded.values[0].value.popular_builds.empty());
    // An empty list of builds is no failure; the parts drawn from the other sources are still
    // computed.
    EXPECT_FALSE(loaded.values[0].value.relations.strong_against.empty());
    EXPECT_TRUE(arrivals->queries_of("/v1/builds").empty());
}

// ---- the player's page on one hero ----

const std::string player_hero_stats_body =
    R"([{"hero_id":3,"matches_played":50,"wins":20,"last_played":1700000000},)"
    R"({"hero_id":7,"matches_played":40,"wins":25,"last_played":1710000000,"networth_per_min":700.5,)"
    R"("damage_per_min":1200,"accuracy":0.5}])";
// Item 99 has the most matches here, 80, though the catalogue does not know it. It serves as the
// base when the player has no career on the hero.
const std::string player_item_body =
    R"([{"item_id":13,"wins":30,"matches":60},{"item_id":11,"wins":10,"matches":12},)"
    R"({"item_id":12,"wins":5,"matches":5},{"item_id":99,"wins":50,"matches":80}])";

class PlayerHeroTest : public MetaLoadTest {
protected:
    void answer_player(std::string hero_stats = player_hero_stats_body) {
        answer("/v1/players/hero-stats", ScriptedResponse::json(std::move(hero_stats)));
        answer("/v1/analytics/item-stats", ScriptedResponse::json(player_item_body));
        // The same statistics as for the hero page, so the same six builds are chosen.
        answer("/v1/analytics/hero-build-stats", ScriptedResponse::json(build_stats_body));
    }

    Loaded<PlayerHeroInsights> load_player() {
        return collect<PlayerHeroInsights>([&](runtime::Sender<CachedValue<PlayerHeroInsights>> sender) {
            return player::hero_insights(storage(), api(), 123456, 7, catalog, std::move(sender));
        });
    }

    std::shared_ptr<const domain::CatalogData> catalog = catalog_with_items();
    // Has no career, which tells it from a page fetched with the default answers.
    const PlayerHeroInsights old_page{7, std::nullopt, {}, {}};
};

TEST_F(PlayerHeroTest, AFetchSendsTheThreeRequestsTogetherThenTheChosenBuilds) {
    answer_player();
    answer_builds({30});
    // Three sources first, then the six builds chosen from them. No board or pairs are needed for
    // a player's page.
    arrivals->group({3, 6});

    const Loaded<PlayerHeroInsights> loaded = load_player();

    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    EXPECT_FALSE(loaded.values[0].stale);
    const PlayerHeroInsights& page = loaded.values[0].value;
    EXPECT_EQ(page.hero_id, 7u);
    ASSERT_TRUE(page.career);
    // Taken from the entry for hero 7, the second in the answer; the one for hero 3 is passed
    // over.
    EXPECT_EQ(*page.career, (domain::HeroCareer{7, {40, 25}, 700.5, 1200, 0.5, 1'710'000'000}));
    // Base 40 matches: item 13 (60 matches) is capped at 1.0; 11 has more matches than 12 and comes first.
    const std::vector<domain::TierRanking> tiers{
        {1, {{11, {12, 10}, 0.3}, {12, {5, 5}, 0.125}}},
        {2, {{13, {60, 30}, 1.0}}},
    };
    // 12 / 40 = 0.3 and 5 / 40 = 0.125, while 60 / 40 = 1.5 is cut to 1.0. Item 12 is kept here,
    // unlike on the hero page, where its share was under the floor.
    EXPECT_EQ(page.item_tiers, tiers);
    ASSERT_EQ(page.builds.size(), 5u);
    EXPECT_EQ(page.builds[0], (domain::PopularBuild{build_definition(10), {90, 30}, 20}));
    // Build 30 would stand third, but has no definition, so 40 moves up to index 2.
    EXPECT_EQ(page.builds[2].build.id, 40u);

    EXPECT_TRUE(arrivals->together(0, {"/v1/players/hero-stats", "/v1/analytics/item-stats",
                                       "/v1/analytics/hero-build-stats"}));
    EXPECT_EQ(arrivals->queries_of("/v1/players/hero-stats"), std::vector<std::string>{"account_ids=123456"});
    // The start is a fixed 0 and not a moving window, so the query can be compared exactly.
    EXPECT_EQ(arrivals->queries_of("/v1/analytics/item-stats"),
              std::vector<std::string>{"hero_id=7&account_id=123456&min_matches=1&min_unix_timestamp=0"});
    EXPECT_EQ(arrivals->queries_of("/v1/analytics/hero-build-stats"),
              std::vector<std::string>{"hero_ids=7&account_id=123456&min_matches=1&min_unix_timestamp=0"});
    EXPECT_EQ(asked_builds(), (std::vector<std::uint32_t>{10, 20, 30, 40, 50, 60}));
    EXPECT_TRUE(arrivals->together(1, std::vector<std::string>(6, "/v1/builds")));
    EXPECT_EQ(row("player/123456/hero/7")->payload, domain::write_json(page));
}

TEST_F(PlayerHeroTest, WithoutACareerTheLargestItemCountIsTheBase) {
    // The answer is good but names another hero only. That gives a page without a career, not an
    // error.
    answer_player(R"([{"hero_id":3,"matches_played":50,"wins":20,"last_played":1700000000}])");
    answer_builds();

    const Loaded<PlayerHeroInsights> loaded = load_player();

    ASSERT_TRUE(loaded.result) << loaded.result.error().display();
    ASSERT_EQ(loaded.values.size(), 1u);
    const PlayerHeroInsights& page = loaded.values[0].value;
    EXPECT_EQ(page.hero_id, 7u);
    EXPECT_FALSE(page.career);
    // The base is item 99's 80 matches, though the catalogue does not know it.
    ASSERT_EQ(page.item_tiers.size(), 2u);
    // Index 1 is tier 2, where item 13 gets 60 / 80 = 0.75.
    EXPECT_EQ(page.item_tiers[1].items, (std::vector<domain::RankedItem>{{13, {60, 30}, 0.75}}));
    // The absent career is written out as null and not left out of the stored row.
    EXPECT_TRUE(row("player/123456/hero/7")->payload.find(R"("career":null)") != std::string::npos);
}

TEST_F(PlayerHeroTest, CachedCopyFreshForLessThanFiveMinutes) {
    answer_player();
    answer_builds();

    // This page is fresh for 300 seconds, not for the hour of the hero pages; 290 is just inside,
    // and exactly 300 is already stale.
    put_row("player/123456/hero/7", domain::write_json(old_page), now() - 290);
    const Loaded<PlayerHeroInsights> fresh = load_player();
    ASSERT_TRUE(fresh.result);
    ASSERT_EQ(fresh.values.size(), 1u);
    EXPECT_FALSE(fresh.values[0].stale);
    EXPECT_EQ(arrivals->count(), 0u);

    put_row("player/123456/hero/7", domain::write_json(old_page), now() - 300);
    const Loaded<PlayerHeroInsights> stale = load_player();
    ASSERT_TRUE(stale.result);
    ASSERT_EQ(stale.values.size(), 2u);
    EXPECT_EQ(stale.values[0].value, old_page);
    EXPECT_TRUE(stale.values[0].stale);
    // The old page has no career, so finding one shows that the second value is the fetched page.
    EXPECT_TRUE(stale.values[1].value.career);
    EXPECT_FALSE(stale.values[1].stale);
}

TEST_F(PlayerHeroTest, AFailedRequestEndsAsNothingToShowOrCachedKept) {
    answer("/v1/players/hero-stats", ScriptedResponse::json(player_hero_stats_body));
    // A 503 that carries Retry-After is reported as QuotaExhausted, the same error a 429 gives.
    answer("/v1/analytics/item-stats", ScriptedResponse::status_only(503).with_header("Retry-After", "30"));
    answer("/v1/analytics/hero-build-stats", ScriptedResponse::json(build_stats_body));
    answer_builds();

    const Loaded<PlayerHeroInsights> nothing = load_player();
    ASSERT_FALSE(nothing.result);
    EXPECT_TRUE(nothing.result.error().is<swr::LoadFailure::NothingToShow>());
    EXPECT_TRUE(nothing.result.error().error().is<ServiceError::QuotaExhausted>());
    EXPECT_TRUE(nothing.values.empty());
    EXPECT_FALSE(row("player/123456/hero/7"));
    // The sources failed, so the load ended before its second step.
    EXPECT_TRUE(arrivals->queries_of("/v1/builds").empty());

    // Mends the first step and breaks build 50 instead, so the second load fails one step later.
    // The cached copy must survive that just the same.
    answer("/v1/analytics/item-stats", ScriptedResponse::json(player_item_body));
    answer_builds({}, {50});
    const std::int64_t stored_at = now() - 1000;
    put_row("player/123456/hero/7", domain::write_json(old_page), stored_at);
    const Loaded<PlayerHeroInsights> kept = load_player();
    ASSERT_FALSE(kept.result);
    EXPECT_TRUE(kept.result.error().is<swr::LoadFailure::CachedKept>());
    ASSERT_EQ(kept.values.size(), 1u);
    EXPECT_TRUE(kept.values[0].stale);
    EXPECT_EQ(row("player/123456/hero/7"), (storage::CacheRow{domain::write_json(old_page), stored_at}));
}

}  // namespace
}  // namespace zendrift::services
