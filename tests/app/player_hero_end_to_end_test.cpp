// A player's page on one hero through the whole program, against the fake
// web services: opened from a row of the profile's per-hero table (the
// header at once, then the figures, items and builds), left for the profile,
// failing and retried, and closed by the opening of another player while its
// load is still under way.

#include <QObject>
#include <QString>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "core/view/number_format.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

constexpr std::uint32_t ASTER = 1001;
constexpr std::uint32_t RIDER = 1002;
constexpr const char* ITEM_STATS = "/v1/analytics/item-stats";

class PlayerHeroEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }

    void show(std::uint32_t account) {
        Q_EMIT player()->open_player(QString::number(account));
        ASSERT_TRUE(eventually_holds(
            [&] { return std::pair(player()->current_profile().account_text, player()->view_state()); },
            std::pair(QString::number(account), LoadState::Loaded)));
    }

    // The per-hero table's row of `hero`, or -1.
    int table_row(const char* hero) {
        QAbstractItemModel* table = player()->hero_stats_rows();
        for (int row = 0; row < table->rowCount(); ++row) {
            if (model_value(table, row, "id").toString() == hero) return row;
        }
        return -1;
    }

    // The requests of `path` for one player's statistics; the warm-up of the
    // heroes page asks the same paths for every player.
    std::vector<std::string> player_targets(const char* path) {
        std::vector<std::string> targets = fake.targets(path);
        std::erase_if(targets, [](const std::string& target) { return target.find("account_id=") == std::string::npos; });
        return targets;
    }

    QString grouped(std::uint32_t thousands, std::uint32_t rest) {
        return QString::fromStdString(fmt::format("{}{}{:03}", thousands, view::number_format().group_separator, rest));
    }
};

TEST_F(PlayerHeroEndToEnd, AHeroRowOfTheProfileOpensItsPageWithTheHeaderAtOnceThenTheFiguresItemsAndBuilds) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_NO_FATAL_FAILURE(show(ASTER));
    const int row = table_row("2");
    ASSERT_GE(row, 0);
    QAbstractItemModel* table = player()->hero_stats_rows();

    Q_EMIT player()->open_player_hero("2");
    const app::PlayerHeroSummary header = player()->player_hero();
    EXPECT_TRUE(player()->player_hero_open());
    EXPECT_EQ(player()->player_hero_state(), LoadState::Loading);
    EXPECT_EQ(header.hero_name, "Korrin");
    EXPECT_EQ(header.matches_text, model_value(table, row, "matches").toString());
    EXPECT_EQ(header.win_rate_text, model_value(table, row, "win_rate").toString());
    EXPECT_EQ(header.kda_text, model_value(table, row, "kda").toString());
    EXPECT_EQ(header.hero_icon.isEmpty(), model_value(table, row, "icon").toString().isEmpty());
    EXPECT_FALSE(header.has_last_played);
    EXPECT_TRUE(header.souls_per_min_text.isEmpty());
    EXPECT_EQ(player()->player_hero_items()->rowCount(), 0);
    EXPECT_EQ(player()->player_hero_builds()->rowCount(), 0);
    EXPECT_EQ(player()->player_hero_ladder()->rowCount(), 0);

    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
    const app::PlayerHeroSummary page = player()->player_hero();
    // Korrin's career: 1312.48 souls and 1485.93 damage a minute, 67.29 %, three minutes ago.
    EXPECT_EQ(page.souls_per_min_text, grouped(1, 312));
    EXPECT_EQ(page.damage_per_min_text, grouped(1, 486));
    EXPECT_EQ(page.accuracy_text.toStdString(),
              fmt::format("67{}3{}", view::number_format().decimal_separator, view::number_format().percent_suffix));
    EXPECT_TRUE(page.has_last_played);
    EXPECT_EQ(page.last_played_unit, app::RelativeTimeUnit::Minutes);
    EXPECT_EQ(page.last_played_count, 3);
    EXPECT_EQ(page.hero_name, "Korrin");
    EXPECT_EQ(page.matches_text, header.matches_text);
    ASSERT_GT(player()->player_hero_items()->rowCount(), 0);
    EXPECT_GT(nested_model(player()->player_hero_items(), 0, "items")->rowCount(), 0);
    ASSERT_EQ(player()->player_hero_builds()->rowCount(), 2);
    EXPECT_FALSE(model_value(player()->player_hero_builds(), 0, "name").toString().isEmpty());

    // The player's own statistics on this hero, and nobody else's.
    const std::vector<std::string> items_asked = player_targets(ITEM_STATS);
    ASSERT_EQ(items_asked.size(), 1u);
    EXPECT_NE(items_asked[0].find("hero_id=2&account_id=1001"), std::string::npos);
    const std::vector<std::string> builds_asked = player_targets("/v1/analytics/hero-build-stats");
    ASSERT_EQ(builds_asked.size(), 1u);
    EXPECT_NE(builds_asked[0].find("hero_ids=2&account_id=1001"), std::string::npos);

    // Back to the profile, which stays as it was.
    Q_EMIT player()->back_to_profile();
    EXPECT_FALSE(player()->player_hero_open());
    EXPECT_EQ(player()->view_state(), LoadState::Loaded);
    EXPECT_EQ(player()->current_profile().account_text, QString::number(ASTER));

    // Opened again within five minutes: from the cache, without a request.
    Q_EMIT player()->open_player_hero("2");
    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
    EXPECT_EQ(player()->player_hero().souls_per_min_text, grouped(1, 312));
    EXPECT_EQ(player_targets(ITEM_STATS).size(), 1u);
}

TEST_F(PlayerHeroEndToEnd, FiguresTheStatisticsDoNotGiveShowAsUnknownFreshAndFromTheCache) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_NO_FATAL_FAILURE(show(ASTER));
    const QString unknown = QString::fromUtf8("\u2014");
    // Aster's statistics on hero 1 give its souls, a null accuracy and no damage.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        Q_EMIT player()->open_player_hero("1");
        ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
        const app::PlayerHeroSummary page = player()->player_hero();
        EXPECT_EQ(page.souls_per_min_text, grouped(1, 307));
        EXPECT_EQ(page.damage_per_min_text, unknown);
        EXPECT_EQ(page.accuracy_text, unknown);
        Q_EMIT player()->back_to_profile();
    }
    EXPECT_EQ(player_targets(ITEM_STATS).size(), 1u);  // the second opening read the cache
}

TEST_F(PlayerHeroEndToEnd, APageThatCannotLoadShowsItsErrorAndItsRetryLoadsIt) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_NO_FATAL_FAILURE(show(ASTER));
    fake.fail(ITEM_STATS, 429, "{}", {{"Retry-After", "30"}});

    Q_EMIT player()->open_player_hero("3");
    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Failed));
    EXPECT_EQ(player()->player_hero_error(), UiErrorCode::TooManyRequests);
    EXPECT_TRUE(player()->player_hero_open());
    EXPECT_EQ(player()->player_hero().hero_name, "Maelis");
    // The profile itself is untouched.
    EXPECT_EQ(player()->view_state(), LoadState::Loaded);
    EXPECT_EQ(player()->stale_error(), UiErrorCode::None);

    fake.normal(ITEM_STATS);
    Q_EMIT player()->retry_player_hero();
    EXPECT_EQ(player()->player_hero_state(), LoadState::Loading);
    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
    EXPECT_GT(player()->player_hero_items()->rowCount(), 0);
    EXPECT_TRUE(player()->player_hero().has_last_played);
}

TEST_F(PlayerHeroEndToEnd, AnotherPlayerOpenedWhileThePageLoadsClosesItAndItsResultNeverShows) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_NO_FATAL_FAILURE(show(ASTER));
    fake.hold(ITEM_STATS);

    int items_drawn = 0;
    QObject::connect(player(), &app::PlayerState::player_hero_items_changed, player(), [&] { ++items_drawn; });
    Q_EMIT player()->open_player_hero("2");
    ASSERT_EQ(items_drawn, 1);  // emptied by the opening
    ASSERT_TRUE(pump_until([&] { return player_targets(ITEM_STATS).size() == 1; }));
    ASSERT_NO_FATAL_FAILURE(show(RIDER));
    EXPECT_FALSE(player()->player_hero_open());
    fake.release(ITEM_STATS);
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(items_drawn, 1);
    EXPECT_EQ(player()->player_hero_state(), LoadState::Loading);

    // The new player's page on a hero opens from the new table.
    fake.normal(ITEM_STATS);
    Q_EMIT player()->open_player_hero("3");
    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
    EXPECT_EQ(player()->player_hero().hero_name, "Maelis");
    EXPECT_EQ(player()->player_hero().matches_text,
              model_value(player()->hero_stats_rows(), table_row("3"), "matches").toString());
    EXPECT_NE(player_targets(ITEM_STATS).back().find("hero_id=3&account_id=1002"), std::string::npos);
}

}  // namespace
}  // namespace zendrift::testing_support
