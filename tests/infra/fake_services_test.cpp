// The fake web services: every answer it serves is read by the program's own
// decoders, holds what the end-to-end tests rely on, and its switches and
// request counts do what they say.

#include "infra/support/fake_services.hpp"

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <boost/url/parse.hpp>
#include <gtest/gtest.h>

#include "infra/api/analytics.hpp"
#include "infra/api/assets.hpp"
#include "infra/api/manifest.hpp"
#include "infra/api/matches.hpp"
#include "infra/api/players.hpp"
#include "infra/api/steam_reply.hpp"
#include "infra/http/client.hpp"
#include "infra/http/request.hpp"
#include "infra/images/decode.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/task.hpp"
#include "infra/support/runtime_support.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

using namespace std::chrono_literals;

// Why a body does not decode; nothing when it does.
using Check = std::function<std::optional<std::string>(std::string_view)>;

template <auto decode>
std::optional<std::string> decodes(std::string_view body) {
    auto decoded = decode(body);
    if (decoded) return std::nullopt;
    return decoded.error().debug();
}

std::optional<std::string> decodes_one_build(std::string_view body) {
    auto decoded = api::decode_hero_build(body);
    if (!decoded) return decoded.error().debug();
    if (!decoded->has_value()) return "no build in the answer";
    return std::nullopt;
}

struct Reader {
    std::regex path;
    Check check;
};

const std::vector<Reader>& readers() {
    static const std::vector<Reader> table{
        {std::regex("/v1/assets/heroes"), decodes<api::decode_hero_assets>},
        {std::regex("/v1/assets/items/by-type/upgrade"), decodes<api::decode_item_assets>},
        {std::regex("/v1/assets/ranks"), decodes<api::decode_rank_assets>},
        {std::regex("/v1/builds"), decodes_one_build},
        {std::regex("/v1/players/steam"), decodes<api::decode_steam_profiles>},
        {std::regex("/v1/players/[0-9]+/rank"), decodes<api::decode_player_rank>},
        {std::regex("/v1/players/[0-9]+/mate-stats"), decodes<api::decode_mate_stats>},
        {std::regex("/v1/players/[0-9]+/match-history"), decodes<api::decode_match_history>},
        {std::regex("/v1/players/hero-stats"), decodes<api::decode_player_hero_stats>},
        {std::regex("/v1/matches/[0-9]+/metadata"), decodes<api::decode_match_metadata>},
        {std::regex("/v1/analytics/hero-counter-stats"), decodes<api::decode_hero_counter_stats>},
        {std::regex("/v1/analytics/hero-synergy-stats"), decodes<api::decode_hero_synergy_stats>},
        {std::regex("/v1/analytics/hero-ban-stats"), decodes<api::decode_hero_ban_stats>},
        {std::regex("/v1/analytics/hero-stats"), decodes<api::decode_hero_stats>},
        {std::regex("/v1/analytics/item-stats"), decodes<api::decode_item_stats>},
        {std::regex("/v1/analytics/hero-build-stats"), decodes<api::decode_build_stats>},
        {std::regex("/ISteamUser/ResolveVanityURL/v1/"), decodes<api::decode_vanity_resolution>},
        {std::regex("/latest\\.json"), decodes<api::decode_release>},
    };
    return table;
}

class FakeServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        runtime = make_runtime();
        ASSERT_TRUE(runtime);
        auto client = http::Client::create(runtime);
        ASSERT_TRUE(client);
        http = *client;
    }
    void TearDown() override {
        if (runtime) {
            EXPECT_TRUE(leaves_no_work(*runtime));
        }
        http.reset();
        if (runtime) runtime->shutdown();
    }

    http::RawResponse get(std::string_view target) {
        const std::string address = fake.url(target);
        auto url = boost::urls::parse_uri(address);
        EXPECT_TRUE(url) << address;
        http::SendResult sent = runtime::block_on(*runtime, http::send(http, *url));
        EXPECT_TRUE(sent) << target << ": " << (sent ? "" : sent.error().debug());
        return sent ? std::move(*sent) : http::RawResponse{};
    }

    // The request started on the runtime; its answer is read with wait().
    runtime::JoinHandle<http::SendResult> start(std::string_view target) {
        const std::string address = fake.url(target);
        auto url = boost::urls::parse_uri(address);
        EXPECT_TRUE(url) << address;
        return runtime->spawn(http::send(http, *url));
    }

    static std::uint16_t status_of(runtime::JoinHandle<http::SendResult>& request) {
        auto finished = request.wait();
        if (!finished || !*finished) return 0;
        return (*finished)->status;
    }

    std::string body(std::string_view target) {
        http::RawResponse answer = get(target);
        EXPECT_EQ(answer.status, 200) << target;
        return std::string(http::body_text(answer.body));
    }

    LoopbackHttpServer server;
    FakeServices fake{server};
    std::shared_ptr<runtime::Runtime> runtime;
    std::shared_ptr<http::Client> http;
};

TEST_F(FakeServicesTest, EveryAnswerItServesDecodesWithTheProgramsReaders) {
    const std::vector<std::string> targets = fake.fixture_targets();
    ASSERT_GT(targets.size(), 60u);
    std::set<std::size_t> readers_used;
    std::map<std::string, std::uint16_t> refused;
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        const std::string path(target.substr(0, target.find('?')));
        const auto reader = std::ranges::find_if(readers(), [&](const Reader& r) { return std::regex_match(path, r.path); });
        ASSERT_NE(reader, readers().end()) << "no reader for " << path;
        readers_used.insert(static_cast<std::size_t>(reader - readers().begin()));

        const http::RawResponse answer = get(target);
        if (answer.status != 200) refused[target] = answer.status;
        // A refusal without a body carries nothing to read.
        if (answer.status != 200 && answer.body.empty()) continue;
        const std::optional<std::string> failure = reader->check(http::body_text(answer.body));
        EXPECT_FALSE(failure) << *failure;
    }
    EXPECT_EQ(readers_used.size(), readers().size()) << "a reader with no fixture";
    const std::map<std::string, std::uint16_t> expected_refusals{{"/v1/players/1003/rank", 403},
                                                                 {"/v1/players/1004/match-history", 429}};
    EXPECT_EQ(refused, expected_refusals);
}

TEST_F(FakeServicesTest, TheAnswersHoldWhatTheEndToEndTestsRelyOn) {
    const std::string pictures = fake.base_url() + "/pictures/";

    auto heroes = api::decode_hero_assets(body("/v1/assets/heroes?only_active=true&language=french"));
    ASSERT_TRUE(heroes);
    EXPECT_GE(heroes->size(), 6u);
    EXPECT_EQ(std::ranges::count_if(*heroes, [](const auto& hero) { return !hero.icon_url; }), 1);
    auto items = api::decode_item_assets(body("/v1/assets/items/by-type/upgrade?language=french"));
    ASSERT_TRUE(items);
    std::set<domain::ItemSlot> slots;
    std::set<int> tiers;
    std::set<std::uint32_t> costs;
    for (const auto& item : *items) {
        slots.insert(item.slot);
        tiers.insert(item.tier);
        costs.insert(item.cost);
    }
    EXPECT_EQ(slots.size(), 3u);
    EXPECT_GE(tiers.size(), 4u);
    EXPECT_GE(costs.size(), 4u);
    EXPECT_EQ(std::ranges::count_if(*items, [](const auto& item) { return !item.icon_url; }), 1);
    auto ranks = api::decode_rank_assets(body("/v1/assets/ranks?language=french"));
    ASSERT_TRUE(ranks);
    ASSERT_GE(ranks->size(), 12u);
    ASSERT_TRUE(ranks->at(7).badge_url);
    EXPECT_EQ(ranks->at(7).division_badge_urls.size(), 6u);

    // Every picture the catalogue names is a real one, served by the fake.
    std::set<std::string> addresses;
    for (const auto& hero : *heroes) {
        if (hero.icon_url) addresses.insert(*hero.icon_url);
    }
    for (const auto& item : *items) {
        if (item.icon_url) addresses.insert(*item.icon_url);
    }
    for (const auto& rank : *ranks) {
        if (rank.badge_url) addresses.insert(*rank.badge_url);
    }
    ASSERT_GE(addresses.size(), 4u);
    for (const std::string& address : addresses) {
        ASSERT_TRUE(address.starts_with(pictures)) << address;
        const http::RawResponse answer = get(address.substr(fake.base_url().size()));
        ASSERT_EQ(answer.status, 200) << address;
        auto picture = images::decode_now(answer.body, 64);
        ASSERT_TRUE(picture) << address;
        EXPECT_EQ(picture->width(), 16u);
    }

    // The long history: every queue kind, more than a year, the newest three
    // minutes old now, whenever the test runs.
    auto history = api::decode_match_history(body("/v1/players/1001/match-history"));
    ASSERT_TRUE(history);
    std::set<domain::MatchKind> kinds;
    for (const auto& match : *history) kinds.insert(match.kind);
    EXPECT_EQ(kinds.size(), 5u);
    ASSERT_GE(history->size(), 100u);
    const std::int64_t newest = history->front().started_at;
    EXPECT_GT(newest - history->back().started_at, 400 * 86'400);
    EXPECT_GE(platform::unix_now() - newest, 180);
    EXPECT_LE(platform::unix_now() - newest, 240);

    auto match = api::decode_match_metadata(body("/v1/matches/81000001/metadata"));
    ASSERT_TRUE(match);
    ASSERT_EQ(match->players.size(), 12u);
    EXPECT_EQ(std::ranges::count(match->players, domain::Team::HiddenKing, &domain::MatchPlayer::team), 6);
    for (const auto& player : match->players) EXPECT_GE(player.owned.size(), 12u) << player.account_id;
    EXPECT_EQ(match->started_at, fake.served_time(FakeServices::FIXTURE_NOW - 3 * 3600));

    auto markup = api::decode_steam_profiles(body("/v1/players/steam?account_ids=1006"));
    ASSERT_TRUE(markup);
    ASSERT_EQ(markup->size(), 1u);
    EXPECT_EQ(markup->front().persona_name, "<img src=\"" + fake.base_url() + "/probe\">");
}

TEST_F(FakeServicesTest, AnswersPickedByQueryKeys) {
    struct Case {
        std::string target;
        std::vector<std::uint32_t> accounts;
    };
    const std::vector<Case> cases{
        {"/v1/players/steam?account_ids=1002%2C1001%2C2020", {1002, 1001}},  // asked order; 2020 has no profile
        {"/v1/players/steam-search?search_query=ABCD&limit=8", {1002, 1008}},
        {"/v1/players/steam-search?search_query=abcd&limit=1", {1002}},
        {"/v1/players/steam-search?search_query=aster+vale&limit=8", {1001}},
        {"/v1/players/steam-search?search_query=zzz&limit=8", {}},
    };
    for (const Case& c : cases) {
        auto profiles = api::decode_steam_profiles(body(c.target));
        ASSERT_TRUE(profiles) << c.target;
        std::vector<std::uint32_t> accounts;
        for (const auto& profile : *profiles) accounts.push_back(profile.account_id);
        EXPECT_EQ(accounts, c.accounts) << c.target;
    }

    auto player_items = api::decode_item_stats(
        body("/v1/analytics/item-stats?hero_id=2&account_id=1002&min_matches=1&min_unix_timestamp=0"));
    auto hero_items = api::decode_item_stats(body("/v1/analytics/item-stats?hero_id=2&min_unix_timestamp=0"));
    ASSERT_TRUE(player_items && hero_items);
    EXPECT_NE(*player_items, *hero_items);
    auto build = api::decode_hero_build(body("/v1/builds?build_id=5033&only_latest=true"));
    ASSERT_TRUE(build && *build);
    EXPECT_EQ((*build)->id, 5033u);
    EXPECT_EQ((*build)->hero_id, 3u);

    auto resolved = api::decode_vanity_resolution(body("/ISteamUser/ResolveVanityURL/v1/?key=k&vanityurl=astervale"));
    ASSERT_TRUE(resolved);
    EXPECT_EQ(resolved->steamid, "76561197960266729");
    EXPECT_EQ(get("/v1/matches/80000404/metadata").status, 404);
}

TEST_F(FakeServicesTest, SwitchesFailOrSlowAPathUntilItIsNormalAgain) {
    fake.fail("/v1/players/1001/*", 503, R"({"error":"down"})", {{"Retry-After", "7"}});
    fake.fail("/v1/players/1001/rank", 500);
    // The delay itself is checked, by a lower bound that a loaded machine only exceeds.
    fake.slow("/v1/players/1001/match-history", 300ms);

    http::RawResponse rank = get("/v1/players/1001/rank");
    EXPECT_EQ(rank.status, 500);  // the exact path wins over the prefix
    EXPECT_TRUE(rank.body.empty());

    const auto started = std::chrono::steady_clock::now();
    http::RawResponse history = get("/v1/players/1001/match-history");
    EXPECT_GE(std::chrono::steady_clock::now() - started, 300ms);
    EXPECT_EQ(history.status, 503);
    EXPECT_EQ(http::body_text(history.body), R"({"error":"down"})");
    EXPECT_EQ(history.retry_after, std::chrono::seconds(7));
    EXPECT_EQ(get("/v1/players/1002/rank").status, 200);  // another player is untouched

    fake.normal("/v1/players/1001/*");
    EXPECT_EQ(get("/v1/players/1001/mate-stats?min_matches_played=2").status, 200);
    EXPECT_EQ(get("/v1/players/1001/rank").status, 500);  // its own switch still holds
    fake.all_normal();
    EXPECT_EQ(get("/v1/players/1001/rank").status, 200);
    fake.fail("*", 429);
    EXPECT_EQ(get("/v1/assets/ranks?language=french").status, 429);
    fake.normal("*");

    EXPECT_EQ(fake.count("/v1/players/1001/rank"), 3u);
    EXPECT_EQ(fake.count("/v1/players/1001/*"), 5u);
    EXPECT_EQ(fake.count("/v1/players/*"), 6u);
    EXPECT_EQ(fake.count("*"), 7u);
    EXPECT_EQ(fake.count("/probe"), 0u);
    EXPECT_EQ(fake.targets("/v1/players/1001/mate-stats"),
              std::vector<std::string>{"/v1/players/1001/mate-stats?min_matches_played=2"});
}

TEST_F(FakeServicesTest, AHeldAnswerWaitsUntilItsReleaseAndTheRestPass) {
    fake.hold("/v1/players/1001/*");
    fake.hold("/v1/players/1001/rank");
    fake.fail("/v1/players/1001/mate-stats", 503);
    auto history = start("/v1/players/1001/match-history");
    auto mates = start("/v1/players/1001/mate-stats?min_matches_played=2");
    auto rank = start("/v1/players/1001/rank");
    ASSERT_TRUE(eventually([&] { return fake.in_flight("/v1/players/1001/*") == 3; }));
    EXPECT_EQ(fake.in_flight("/v1/players/1001/rank"), 1u);
    EXPECT_EQ(fake.in_flight("/v1/players/1002/*"), 0u);

    // Other paths pass while these wait.
    EXPECT_EQ(get("/v1/players/1002/rank").status, 200);
    EXPECT_FALSE(history.is_finished() || mates.is_finished() || rank.is_finished());

    // The exact path has a hold of its own, as it has a switch of its own.
    fake.release("/v1/players/1001/rank");
    EXPECT_EQ(status_of(rank), 200);
    EXPECT_TRUE(eventually([&] { return fake.in_flight("/v1/players/1001/*") == 2; }));
    EXPECT_FALSE(history.is_finished() || mates.is_finished());

    fake.release("/v1/players/1001/*");
    EXPECT_EQ(status_of(history), 200);
    EXPECT_EQ(status_of(mates), 503);  // a held failure is still the failure
    EXPECT_TRUE(eventually([&] { return fake.in_flight("*") == 0; }));
    EXPECT_EQ(get("/v1/players/1001/match-history").status, 200);  // released: later answers pass

    // A new hold of the same pattern holds again, until its own release.
    fake.hold("/v1/players/1001/*");
    fake.hold("/v1/players/1001/*");  // no second hold that would keep the first one's answers
    auto again = start("/v1/players/1001/match-history");
    ASSERT_TRUE(eventually([&] { return fake.in_flight("/v1/players/1001/match-history") == 1; }));
    EXPECT_FALSE(again.is_finished());
    fake.release("/v1/players/1001/*");
    EXPECT_EQ(status_of(again), 200);
    fake.release("/v1/players/1001/*");  // nothing held: nothing to do
    EXPECT_EQ(fake.count("/v1/players/1001/match-history"), 3u);
}

// A test changes the world between two answers from the fixture as served.
TEST_F(FakeServicesTest, AChangedAnswerReplacesTheFixtureUntilThePathIsNormalAgain) {
    const std::string served = fake.fixture_body("/v1/players/1001/match-history");
    EXPECT_EQ(served, body("/v1/players/1001/match-history"));  // times moved, addresses filled in
    EXPECT_NE(fake.fixture_body("/v1/players/1001/rank").find("\"badge\": 73"), std::string::npos);
    EXPECT_NE(fake.fixture_body("/nowhere").find("no fixture for /nowhere"), std::string::npos);

    fake.answer("/v1/players/1001/match-history", R"([{"match_id": 1}])");
    const http::RawResponse changed = get("/v1/players/1001/match-history?limit=10");
    EXPECT_EQ(changed.status, 200);
    EXPECT_EQ(http::body_text(changed.body), R"([{"match_id": 1}])");
    EXPECT_EQ(body("/v1/players/1002/match-history"), fake.fixture_body("/v1/players/1002/match-history"));
    fake.normal("/v1/players/1001/match-history");
    EXPECT_EQ(body("/v1/players/1001/match-history"), served);
}

}  // namespace
}  // namespace zendrift::testing_support
