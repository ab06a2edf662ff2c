// The heroes pages through the whole program, against the fake web services:
// the list loaded once at start and warmed ahead once per run, the list per
// period and bracket drawn from the cache and then fresh, a hero page with
// its matchups, items and builds, and a hero opened from a matchup.

#include <QString>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "domain/cache_json.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;

// The fake counts requests by path, so one request here stands for one load of the list and one on
// ITEM_STATS for one load of a hero page.
constexpr const char* HERO_STATS = "/v1/analytics/hero-stats";
constexpr const char* ITEM_STATS = "/v1/analytics/item-stats";

// Starts the real program through the base fixture and talks to the heroes page by its state
// object, without touching the window's items.
class HeroesEndToEnd : public EndToEndTest {
protected:
    app::HeroesState* heroes() { return globals().heroes_state(); }

    std::vector<std::string> column(const QAbstractItemModel* model, const char* role) {
        std::vector<std::string> values;
        for (int row = 0; row < model->rowCount(); ++row) {
            values.push_back(model_value(model, row, role).toString().toStdString());
        }
        return values;
    }

    std::vector<std::string> list_names() { return column(heroes()->hero_list_rows(), "name"); }
};

// The warm-up runs in the background after the list has loaded, so its end is known from a log
// message, and its work from the cache rows and the request counts.
TEST_F(HeroesEndToEnd, TheListLoadsOnceAtStartAndEveryListedHeroIsFetchedAheadOncePerRun) {
    // Created before start(), so the message of a quick warm-up cannot be missed.
    log::Capture capture;
    // Matches the message by its exact text: a change of wording in the program makes the wait
    // below time out.
    const auto warmed = [&] {
        return std::ranges::count_if(capture.events(),
                                     [](const log::Event& event) { return event.message == "hero pages fetched ahead"; });
    };
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
    EXPECT_EQ(fake.count(HERO_STATS), 1u);
    const std::vector<std::string> ids = column(heroes()->hero_list_rows(), "id");
    ASSERT_FALSE(ids.empty());
    ASSERT_TRUE(pump_until([&] { return warmed() == 1; }, 30s));
    for (const std::string& id : ids) {
        // 30d and all are the choices the page starts with, and the warm-up fills the pages under
        // them.
        const auto row = run(storage::cache::get(*storage, fmt::format("meta/hero/{}/30d/all", id)));
        // Two checks: the outer value says that the read worked, the inner one that a row was
        // there.
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->has_value()) << id;
    }
    const std::size_t fetched = fake.count(ITEM_STATS);
    EXPECT_EQ(fetched, ids.size());

    // F5 on the list loads it again (from the cache, still fresh) but warms nothing again.
    Q_EMIT globals().navigation()->refresh_requested(2);
    // The state turns to Loading within the signal itself, so no waiting is needed here.
    EXPECT_EQ(heroes()->hero_list_state(), LoadState::Loading);
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
    // Lets the background work end first; otherwise a second warm-up could still be on its way
    // when it is counted.
    ASSERT_TRUE(settle());
    EXPECT_EQ(warmed(), 1);
    EXPECT_EQ(fake.count(ITEM_STATS), fetched);
}

TEST_F(HeroesEndToEnd, EachPeriodAndBracketDrawsItsCachedRowsThenTheFreshOnesFromItsOwnQuery) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
    // The fresh list has the same length for every choice below. It must exceed 1, the length of
    // the cached list, or the two drawings could not be told apart.
    const std::size_t fresh_count = list_names().size();
    ASSERT_GT(fresh_count, 1u);
    ASSERT_EQ(heroes()->rank_brackets().size(), 4);

    // Null bounds mean that the query must carry no badge limits. Otherwise tiers 1 to 3 become 10
    // to 36: ten times the first tier, and ten times the last one plus 6.
    const struct {
        int period;
        int bracket;
        const char* key;
        const char* bounds;
    } choices[] = {
        {0, 0, "meta/heroes/7d/all", nullptr},
        {2, 1, "meta/heroes/90d/tiers-1-3", "min_average_badge=10&max_average_badge=36"},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(choice.key);
        // One hero stored an hour ago under this choice's key only.
        const domain::Board cached{{{2, {10, 4}, 100}}, {}};
        // An hour is old enough for the row to be drawn and then refreshed, where a row just
        // written would be used without a request.
        ASSERT_TRUE(run(storage::cache::put(*storage, choice.key, domain::write_json(cached), platform::unix_now() - 3600)));
        std::vector<std::size_t> drawn;
        // The handler writes to a vector that lives for one turn of the loop, so it is
        // disconnected below before the vector goes.
        const auto connection = QObject::connect(heroes(), &app::HeroesState::hero_list_rows_changed, heroes(),
                                                 [&] { drawn.push_back(list_names().size()); });
        const std::size_t before = fake.count(HERO_STATS);

        // Both indexes are set before the signal, because the load it starts reads them; setting
        // them loads nothing.
        heroes()->set_period_index(choice.period);
        heroes()->set_rank_bracket_index(choice.bracket);
        Q_EMIT heroes()->meta_filter_changed();
        ASSERT_TRUE(pump_until([&] { return drawn.size() >= 2 && heroes()->hero_list_state() == LoadState::Loaded; }));
        QObject::disconnect(connection);
        // One cached hero first, then the whole fresh list, and no drawing besides.
        EXPECT_EQ(drawn, (std::vector<std::size_t>{1, fresh_count}));

        ASSERT_EQ(fake.count(HERO_STATS), before + 1);
        const std::string query = fake.targets(HERO_STATS).back();
        EXPECT_NE(query.find("min_unix_timestamp="), std::string::npos) << query;
        if (choice.bounds) {
            EXPECT_NE(query.find(choice.bounds), std::string::npos) << query;
        } else {
            // The shared part of both names is searched for, so neither a lower nor an upper limit
            // gets by.
            EXPECT_EQ(query.find("average_badge"), std::string::npos) << query;
        }
    }
}

TEST_F(HeroesEndToEnd, AHeroPageShowsItsMatchupsItemsAndBuildsAndAMatchupOpensItsOwnHero) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
    globals().navigation()->set_current_page(2);
    const std::string first_id = column(heroes()->hero_list_rows(), "id").at(0);
    const std::string first_name = list_names().at(0);

    Q_EMIT heroes()->open_hero(QString::fromStdString(first_id));
    EXPECT_TRUE(heroes()->hero_page_open());
    // Checked before the page has loaded: the name comes from what the program already holds.
    EXPECT_EQ(heroes()->hero().name.toStdString(), first_name);
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_page_state(); }, LoadState::Loaded));
    EXPECT_GT(heroes()->hero_item_tiers()->rowCount(), 0);
    EXPECT_GT(heroes()->hero_builds()->rowCount(), 0);
    EXPECT_GT(heroes()->strong_against_rows()->rowCount(), 0);
    EXPECT_GT(heroes()->weak_against_rows()->rowCount(), 0);
    EXPECT_GT(heroes()->best_with_rows()->rowCount(), 0);
    const QAbstractItemModel* tier_items = nested_model(heroes()->hero_item_tiers(), 0, "items");
    ASSERT_NE(tier_items, nullptr);
    EXPECT_GT(tier_items->rowCount(), 0);

    // A matchup opens that hero: its own name at once, never the one before.
    const QAbstractItemModel* matchups = heroes()->strong_against_rows();
    const std::string other_id = model_value(matchups, 0, "hero_id_text").toString().toStdString();
    const std::string other_name = model_value(matchups, 0, "name").toString().toStdString();
    // If the matchup were the same hero, the checks below would pass without any change of page.
    ASSERT_NE(other_id, first_id);
    Q_EMIT heroes()->open_hero(QString::fromStdString(other_id));
    EXPECT_EQ(heroes()->hero().name.toStdString(), other_name);
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_page_state(); }, LoadState::Loaded));
    // Looked at again after the load, whose result must not bring the earlier hero back.
    EXPECT_EQ(heroes()->hero().id.toStdString(), other_id);

    // Escape leaves the page for the whole list, with the search emptied.
    heroes()->set_hero_search_text("zz");
    Q_EMIT globals().navigation()->back_requested(2);
    EXPECT_FALSE(heroes()->hero_page_open());
    EXPECT_EQ(heroes()->hero_search_text(), QString());
    // hero_count() ignores the search, so the rows reach it only once they are rebuilt without the
    // text. The rebuild runs on a worker, hence the wait.
    EXPECT_TRUE(eventually_holds([&] { return list_names().size(); }, static_cast<std::size_t>(heroes()->hero_count())));
}

}  // namespace
}  // namespace zendrift::testing_support
