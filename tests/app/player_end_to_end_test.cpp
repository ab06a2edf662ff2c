// The profile's road through the whole program, against the fake web
// services: the search field in its four forms, a profile opened (loading,
// cached, fresh), a refresh that fails under the banner, a restart with the
// server down, the history and its filters, a match opened and left, the
// profile opened at start, a name that looks like markup, and the latest
// open winning over a slow one.

#include <QObject>
#include <QString>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "domain/cache_json.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

constexpr std::uint32_t ASTER = 1001;  // 155 matches of every queue kind
constexpr std::uint32_t RIDER = 1002;
// The account whose display name is an HTML image tag pointing back at the fake server.
constexpr std::uint32_t MARKUP = 1006;
// ASTER's whole history with no filter set. The win and loss counts have to add up to it, and the
// text "155" in the checks is the same number.
constexpr std::size_t ASTER_MATCHES = 155;
constexpr const char* SEARCH_PATH = "/v1/players/steam-search";

// The tests act as the pages do: they set properties and emit signals on the globals, then wait
// until the globals show the result. What reached the fake services is read from its counters.
class PlayerEndToEnd : public EndToEndTest {
protected:
    // The global is asked for on each call instead of being kept in a member, so the helpers also
    // work after restart().
    app::PlayerState* player() { return globals().player_state(); }
    app::MatchDetailState* detail() { return globals().match_detail_state(); }

    std::string shown_account() { return player()->current_profile().account_text.toStdString(); }
    std::string shown_name() { return player()->current_profile().name.toStdString(); }

    ::testing::AssertionResult shows(std::uint32_t account) {
        // Account and state are compared as one pair. A profile of another account that is still
        // Loaded does not pass, nor does the right account while it is Loading. A copy from the
        // cache is enough, so a test that needs the fresh answer has to wait for something else,
        // such as the name.
        return eventually_holds([&] { return std::pair(shown_account(), player()->view_state()); },
                                std::pair(std::to_string(account), LoadState::Loaded));
    }

    // The names the header showed, in order, and the states it went through.
    struct Seen {
        std::vector<std::string> names;
        std::vector<LoadState::Value> states;
    };
    // Records changes from this call on, so it is called before the open it observes. Both slots
    // write into `seen` by reference, and stay connected while the player lives.
    void watch(Seen& seen) {
        QObject::connect(player(), &app::PlayerState::current_profile_changed, player(),
                         [this, &seen] { seen.names.push_back(shown_name()); });
        QObject::connect(player(), &app::PlayerState::view_state_changed, player(),
                         [this, &seen] { seen.states.push_back(player()->view_state()); });
    }

    int history_count() { return player()->history_rows()->rowCount(); }

    // One role read from each row now listed, top to bottom. The values stay QVariant, so the
    // caller picks the type.
    std::vector<QVariant> history_column(const char* role) {
        std::vector<QVariant> values;
        for (int row = 0; row < history_count(); ++row) values.push_back(model_value(player()->history_rows(), row, role));
        return values;
    }

    // The setters run first and the signal once after them, so the rows are picked with all three
    // values in place. Zero or an empty hero sets no limit. Result 1 keeps wins and 2 the rest,
    // while queue n keeps rows whose "queue" role is n - 1. It returns void because ASSERT_TRUE
    // needs that.
    void filter_history(int result, int queue, const QString& hero) {
        player()->set_history_result_filter(result);
        player()->set_history_queue_filter(queue);
        player()->set_history_hero_filter(hero);
        Q_EMIT player()->history_filters_changed();
        // The rows under the new filter are picked on the worker.
        ASSERT_TRUE(settle());
    }
};

TEST_F(PlayerEndToEnd, TheSearchFieldFindsPlayersByNameAndOpensIdentifiersWithoutARequest) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);

    // Typed quickly: one request, for the whole name, once the typing paused.
    for (const char* typed : {"a", "ab", "abc", "abcd"}) {
        Q_EMIT player()->search_edited(QString::fromUtf8(typed));
        ASSERT_TRUE(resting()) << typed;
        // Moves the test's clock less than the typing pause: four steps make 160 ms in all, yet a
        // single request may result, because each edit starts the wait again.
        clock->advance(40ms);
    }
    ASSERT_TRUE(pass_next_pause());
    ASSERT_TRUE(eventually_holds([&] { return player()->search_results()->rowCount(); }, 2));
    EXPECT_EQ(fake.count(SEARCH_PATH), 1u);
    ASSERT_EQ(fake.targets(SEARCH_PATH).size(), 1u);
    // The count alone would also pass if the one request had gone out early for "a" or "ab".
    EXPECT_NE(fake.targets(SEARCH_PATH)[0].find("search_query=abcd"), std::string::npos);
    std::vector<std::string> found;
    for (int row = 0; row < 2; ++row) {
        found.push_back(model_value(player()->search_results(), row, "account_text").toString().toStdString());
    }
    // Sorted as text, since the order of the results is not what is checked here.
    std::ranges::sort(found);
    EXPECT_EQ(found, (std::vector<std::string>{"1002", "1008"}));

    // An account number, a SteamID64 and a profile address name one account.
    const struct {
        const char* text;
        std::uint32_t account;
    } identifiers[] = {
        {"1002", RIDER},
        {"76561197960266729", ASTER},
        {"https://steamcommunity.com/profiles/76561197960266730", RIDER},
    };
    // The accounts go 1002, 1001, 1002, so shows() cannot pass on the profile left by the entry
    // before. A SteamID64 is the account number plus 76561197960265728, so the one ending in 6729
    // gives 1001 and the one ending in 6730 gives 1002.
    for (const auto& identifier : identifiers) {
        SCOPED_TRACE(identifier.text);
        // The fake's counters run on through the test and already hold the search for "abcd", so
        // each entry is compared with the counts just before it.
        const std::size_t searches = fake.count(SEARCH_PATH);
        const std::size_t resolves = fake.count("/ISteamUser/ResolveVanityURL/v1/");
        Q_EMIT player()->search_edited(QString::fromUtf8(identifier.text));
        // Read with no wait in between: the edit itself has to clear the two names found earlier.
        EXPECT_EQ(player()->search_results()->rowCount(), 0);
        Q_EMIT player()->search_submitted(QString::fromUtf8(identifier.text));
        EXPECT_TRUE(shows(identifier.account));
        EXPECT_EQ(fake.count(SEARCH_PATH), searches);
        EXPECT_EQ(fake.count("/ISteamUser/ResolveVanityURL/v1/"), resolves);
    }
}

TEST_F(PlayerEndToEnd, AnOpenedProfileShowsLoadingThenTheCachedCopyThenTheFreshOne) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    // A copy stored 20 minutes ago: shown at once, then fetched again.
    domain::PlayerSnapshot cached;
    cached.profile.account_id = ASTER;
    cached.profile.persona_name = "Aster (stored)";
    ASSERT_TRUE(run(storage::cache::put(*storage, fmt::format("player/{}", ASTER), domain::write_json(cached),
                                        platform::unix_now() - 1'200)));

    Seen seen;
    watch(seen);
    Q_EMIT player()->open_player(QString::number(ASTER));
    // No events are processed between the signal and this check, so the state has to change while
    // the signal is handled.
    EXPECT_EQ(player()->view_state(), LoadState::Loading);
    // Waits for the fresh name and not for shows(), which the stored copy would already satisfy.
    ASSERT_TRUE(eventually_holds([&] { return shown_name(); }, std::string("Aster Vale")));
    EXPECT_EQ(seen.names, (std::vector<std::string>{"Aster (stored)", "Aster Vale"}));
    // Loaded comes once for two names: the fresh profile replaces the stored one in place, without
    // a second Loading.
    EXPECT_EQ(seen.states, (std::vector<LoadState::Value>{LoadState::Loading, LoadState::Loaded}));
    // The stored copy was given just an id and a name, so these rows come from the services'
    // answers.
    EXPECT_EQ(history_count(), static_cast<int>(ASTER_MATCHES));
    EXPECT_EQ(player()->history_total_count_text(), "155");
    EXPECT_EQ(player()->activity_months()->rowCount(), 12);
    EXPECT_TRUE(player()->current_profile().has_avatar);
    EXPECT_TRUE(player()->current_profile().has_rank_image);
    EXPECT_EQ(player()->stale_error(), UiErrorCode::None);
}

TEST_F(PlayerEndToEnd, ARefreshThatFailsKeepsTheProfileUnderTheBannerAlsoWhenItsCacheRowIsGone) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    // Set after the first load, which needs the services to have a profile to keep.
    fake.fail("/v1/players/*", 503);

    for (const bool row_gone : {false, true}) {
        SCOPED_TRACE(row_gone ? "cache row gone" : "cache row kept");
        if (row_gone) {
            // The cutoff lies ten seconds ahead, so a row written in this very second is deleted
            // too.
            ASSERT_TRUE(run(storage::cache::delete_older_than(*storage, platform::unix_now() + 10)));
        }
        Q_EMIT globals().navigation()->refresh_requested(0);
        // The flag is up as soon as the signal returns. Without that, the wait below could pass
        // before the refresh had begun.
        EXPECT_TRUE(player()->refreshing());
        ASSERT_TRUE(eventually_holds([&] { return player()->refreshing(); }, false));
        EXPECT_EQ(player()->view_state(), LoadState::Loaded);
        EXPECT_EQ(player()->stale_error(), UiErrorCode::ServiceUnavailable);
        EXPECT_EQ(shown_name(), "Aster Vale");
        EXPECT_EQ(history_count(), static_cast<int>(ASTER_MATCHES));
    }

    // Back in service: the banner goes with the next refresh.
    fake.all_normal();
    // Asked from the history page this time, which refreshes the same player.
    Q_EMIT globals().navigation()->refresh_requested(1);
    ASSERT_TRUE(eventually_holds([&] { return player()->refreshing(); }, false));
    EXPECT_EQ(player()->stale_error(), UiErrorCode::None);
}

TEST_F(PlayerEndToEnd, TheOwnAccountOpensAtStartAndAgainFromTheCacheWithTheServerDown) {
    config::Settings settings;
    settings.account_id = ASTER;
    ASSERT_NO_FATAL_FAILURE(write_settings(settings));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(shows(ASTER));
    EXPECT_TRUE(player()->current_profile().is_me);
    EXPECT_TRUE(globals().navigation()->my_profile_set());

    // Every path fails from here on, so what the restarted program shows can come only from its
    // storage.
    fake.fail("*", 503);
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_TRUE(shows(ASTER));
    EXPECT_EQ(shown_name(), "Aster Vale");
    EXPECT_EQ(history_count(), static_cast<int>(ASTER_MATCHES));
}

TEST_F(PlayerEndToEnd, WithoutAnOwnAccountTheEarliestFavouriteOpensAtStart) {
    // ASTER is added first but with the later time, 100 against 50. RIDER opening therefore shows
    // that the stored time decides, not the order of adding.
    ASSERT_TRUE(run(storage::favorites::add(*storage, ASTER, 100)));
    ASSERT_TRUE(run(storage::favorites::add(*storage, RIDER, 50)));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(shows(RIDER));
    EXPECT_TRUE(player()->current_profile().is_favourite);
    EXPECT_FALSE(player()->current_profile().is_me);
    EXPECT_FALSE(globals().navigation()->my_profile_set());
}

TEST_F(PlayerEndToEnd, TheHistoryFiltersAndAMatchOpenedAndLeftKeepThem) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));

    // Each filter alone keeps only what it names; together they narrow further.
    filter_history(1, 0, {});
    ASSERT_GT(history_count(), 0);
    for (const QVariant& won : history_column("won")) EXPECT_TRUE(won.toBool());
    const int wins = history_count();
    filter_history(2, 0, {});
    // Wins and the rest split the history without overlap, so the second count is 155 minus the
    // first.
    EXPECT_EQ(history_count(), static_cast<int>(ASTER_MATCHES) - wins);
    EXPECT_EQ(player()->history_shown_count(), history_count());
    EXPECT_EQ(player()->history_total_count_text(), "155");
    for (const int queue : {1, 2, 3}) {
        filter_history(0, queue, {});
        ASSERT_GT(history_count(), 0) << queue;
        for (const QVariant& kind : history_column("queue")) EXPECT_EQ(kind.toInt(), queue - 1);
    }
    // Part of a name in lower case is enough: "ves" finds "Vesper".
    filter_history(0, 0, "ves");
    ASSERT_GT(history_count(), 0);
    for (const QVariant& hero : history_column("hero_name")) EXPECT_EQ(hero.toString(), "Vesper");
    filter_history(0, 0, {});
    EXPECT_EQ(history_count(), static_cast<int>(ASTER_MATCHES));

    // A match opened from the filtered list, and left by its back link.
    filter_history(1, 1, {});
    const int shown = history_count();
    Q_EMIT player()->open_match("81000001");
    EXPECT_TRUE(detail()->detail_open());
    EXPECT_EQ(detail()->match_id_text(), "81000001");
    ASSERT_TRUE(eventually_holds([&] { return detail()->match_state(); }, LoadState::Loaded));
    ASSERT_EQ(detail()->teams()->rowCount(), 2);
    for (int team = 0; team < 2; ++team) {
        EXPECT_EQ(nested_model(detail()->teams(), team, "players")->rowCount(), 6) << team;
    }
    // The detail's own back link keeps the filters, unlike the Escape further down, which clears
    // them.
    Q_EMIT detail()->back_to_history();
    EXPECT_FALSE(detail()->detail_open());
    EXPECT_EQ(player()->history_result_filter(), 1);
    EXPECT_EQ(player()->history_queue_filter(), 1);
    EXPECT_EQ(history_count(), shown);

    // A match the service does not know shows its error.
    Q_EMIT player()->open_match("80000404");
    ASSERT_TRUE(eventually_holds([&] { return detail()->match_state(); }, LoadState::Failed));
    EXPECT_EQ(detail()->match_error(), UiErrorCode::NotFound);

    // Escape on the history leaves the detail and lists the whole history again.
    Q_EMIT globals().navigation()->back_requested(1);
    ASSERT_TRUE(settle());
    EXPECT_FALSE(detail()->detail_open());
    EXPECT_EQ(player()->history_result_filter(), 0);
    // The full 155 also shows that the queue filter is gone, since each queue alone lists fewer.
    EXPECT_EQ(history_count(), static_cast<int>(ASTER_MATCHES));
}

TEST_F(PlayerEndToEnd, APlayerOfAMatchAndTheOwnProfileOpenFromAnotherPage) {
    config::Settings settings;
    settings.account_id = ASTER;
    ASSERT_NO_FATAL_FAILURE(write_settings(settings));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(shows(ASTER));
    globals().navigation()->set_current_page(1);
    Q_EMIT player()->open_match("81000001");
    ASSERT_TRUE(eventually_holds([&] { return detail()->match_state(); }, LoadState::Loaded));

    // Text that is no account is ignored: the detail stays open.
    Q_EMIT detail()->open_player("not an account");
    EXPECT_TRUE(detail()->detail_open());
    Q_EMIT detail()->open_player(QString::number(RIDER));
    EXPECT_FALSE(detail()->detail_open());
    EXPECT_EQ(globals().navigation()->current_page(), 0);
    ASSERT_TRUE(shows(RIDER));
    // The settings still name ASTER, yet this is false: the flag follows the profile being shown,
    // and turns true again below once ASTER is back.
    EXPECT_FALSE(globals().navigation()->my_profile_set());

    globals().navigation()->set_current_page(3);
    Q_EMIT globals().navigation()->open_my_profile();
    EXPECT_EQ(globals().navigation()->current_page(), 0);
    EXPECT_EQ(player()->view_state(), LoadState::Loading);
    ASSERT_TRUE(shows(ASTER));
    EXPECT_TRUE(globals().navigation()->my_profile_set());
}

TEST_F(PlayerEndToEnd, ANameThatLooksLikeMarkupReachesTheGlobalsAsTextAndIsNeverFetched) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(MARKUP));
    ASSERT_TRUE(shows(MARKUP));
    // The address in the name is the fake's own, so a fetch of it would be counted there under
    // /probe.
    EXPECT_EQ(shown_name(), fmt::format(R"(<img src="{}/probe">)", fake.base_url()));
    ASSERT_TRUE(settle_screen());
    // Checks that no picture request for the name comes within a bound: the
    // window's own loader would fetch it outside the runtime.
    pump_for(500ms);
    EXPECT_EQ(fake.count("/probe"), 0u);
}

TEST_F(PlayerEndToEnd, TheLatestOpenWinsOverASlowerOneOpenedBefore) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    const std::string aster = fmt::format("/v1/players/{}/*", ASTER);
    fake.hold(aster);
    Seen seen;
    watch(seen);
    Q_EMIT player()->open_player(QString::number(ASTER));
    // Waits until a request for ASTER is really out. Otherwise the second open could replace the
    // first before there was any late answer to test.
    ASSERT_TRUE(pump_until([&] { return fake.in_flight(aster) > 0; }));
    Q_EMIT player()->open_player(QString::number(RIDER));
    ASSERT_TRUE(shows(RIDER));
    // Released only once RIDER is shown, so ASTER's answers are sure to come last.
    fake.release(aster);
    ASSERT_TRUE(settle_screen());  // the late answers have come and gone
    EXPECT_EQ(shown_account(), std::to_string(RIDER));
    // The recorded names also catch a profile that flashed up and was replaced, which the check of
    // the final account would miss.
    for (const std::string& name : seen.names) EXPECT_NE(name, "Aster Vale");
}

}  // namespace
}  // namespace zendrift::testing_support
