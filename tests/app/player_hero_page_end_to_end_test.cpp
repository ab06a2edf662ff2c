// The player's page on one hero as drawn in the real window, against the
// fake web services: a row of the profile's per-hero table clicked opens it
// with its header at once over the pulsing placeholder, then its tiles and
// the ladder of followed players with the shown player's row inert; a
// failed load shows the error panel whose button loads it again; and the
// page, and its error panel, are saved as pictures in both appearances (the
// page in both arrangements).

#include <QMetaObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <chrono>
#include <string>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/features/friends.hpp"
#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

constexpr std::uint32_t ASTER = 1001;
constexpr const char* ITEM_STATS = "/v1/analytics/item-stats";

class PlayerHeroPageEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }

    // A tile of the hero's page: the profile's own stay, hidden, beneath it.
    QString tile_value(const QString& tile) {
        return text_of("label", find("value_box", find(tile, find("player_hero_page"))));
    }

    ::testing::AssertionResult drawn(const QString& name) {
        return eventually_holds([&] { return find(name) != nullptr; }, true);
    }

    // Three followed players, Aster among them, known before the page opens.
    void follow_three() {
        std::int64_t added_at = 1'000;
        for (const std::uint32_t account : {ASTER, 1002u, 1003u}) {
            ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
        }
    }

    void show_aster() {
        ASSERT_NO_FATAL_FAILURE(follow_three());
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NE(catalog_ready(), nullptr);
        ASSERT_TRUE(pump_until([&] { return features->friends->refresh_slot.idle(); }, 20s));
        Q_EMIT player()->open_player(QString::number(ASTER));
        ASSERT_TRUE(eventually_holds(
            [&] { return std::pair(player()->current_profile().account_text, player()->view_state()); },
            std::pair(QString::number(ASTER), LoadState::Loaded)));
        ASSERT_TRUE(drawn("heroes_table"));
    }


    // The rows of the ladder drawn on the page, top to bottom.
    QVariantList ladder_rows() {
        QQuickItem* ladder = find("ladder");
        return ladder != nullptr ? ladder->property("row_items").toList() : QVariantList{};
    }
};

TEST_F(PlayerHeroPageEndToEnd, AHeroRowOpensThePageWithItsHeaderAtOnceThenTheTilesAndTheLadder) {
    ASSERT_NO_FATAL_FAILURE(show_aster());
    fake.hold(ITEM_STATS);
    ASSERT_NO_FATAL_FAILURE(click_profile_hero_row("2"));

    ASSERT_TRUE(drawn("player_hero_page"));
    EXPECT_FALSE(find("header_slot")->isVisible());
    EXPECT_FALSE(find("heroes_played_slot")->isVisible());
    // The header is complete before the load ends; the placeholder pulses under it.
    EXPECT_EQ(text_of("hero_name"), "Korrin");
    EXPECT_EQ(text_of("subtitle", find("player_hero_page")), "Aster Vale");
    EXPECT_EQ(tile_value("matches_tile"), player()->player_hero().matches_text);
    EXPECT_EQ(tile_value("win_rate_tile"), player()->player_hero().win_rate_text);
    EXPECT_EQ(tile_value("kda_tile"), player()->player_hero().kda_text);
    EXPECT_EQ(text_of("caption", find("win_rate_tile", find("player_hero_page"))), "VICTOIRES");
    ASSERT_NE(find("loading_block"), nullptr);
    EXPECT_EQ(find("loading_block")->width(), find("block_area")->width());
    EXPECT_EQ(find("content_block"), nullptr);

    fake.release(ITEM_STATS);
    ASSERT_TRUE(drawn("content_block"));
    EXPECT_EQ(find("loading_block"), nullptr);
    EXPECT_EQ(text_of("subtitle", find("player_hero_page")), "Aster Vale · joué il y a 3 min");
    EXPECT_EQ(tile_value("souls_tile"), player()->player_hero().souls_per_min_text);
    EXPECT_EQ(tile_value("damage_tile"), player()->player_hero().damage_per_min_text);
    EXPECT_EQ(tile_value("accuracy_tile"), player()->player_hero().accuracy_text);
    EXPECT_FALSE(tile_value("souls_tile").isEmpty());

    // The ladder of the followed players, the shown one marked and inert.
    QAbstractItemModel* ladder = player()->player_hero_ladder();
    ASSERT_GE(ladder->rowCount(), 2);
    ASSERT_TRUE(drawn("ladder"));
    const QVariantList rows = ladder_rows();
    ASSERT_EQ(rows.size(), ladder->rowCount());
    EXPECT_EQ(text_of("label", find("notched_label", find("ladder"))), QString::number(ladder->rowCount()));
    EXPECT_EQ(text_of("heading_label", find("ladder")), "CLASSÉ DÈS 10 MATCHS");
    int mine = -1;
    for (int row = 0; row < ladder->rowCount(); ++row) {
        if (model_value(ladder, row, "is_me").toBool()) mine = row;
        auto* drawn_row = rows[row].value<QQuickItem*>();
        EXPECT_EQ(text_of("kda", drawn_row), model_value(ladder, row, "kda").toString()) << row;
    }
    ASSERT_GE(mine, 0);
    EXPECT_EQ(model_value(ladder, mine, "account_id").toString(), QString::number(ASTER));
    ASSERT_NO_FATAL_FAILURE(click(find("name", rows[mine].value<QQuickItem*>())));
    ASSERT_TRUE(settle_screen());
    EXPECT_TRUE(player()->player_hero_open());

    // Another player's row opens that player's profile.
    const int other = mine == 0 ? 1 : 0;
    const QString account = model_value(ladder, other, "account_id").toString();
    ASSERT_NO_FATAL_FAILURE(click(find("name", rows[other].value<QQuickItem*>())));
    EXPECT_TRUE(eventually_holds(
        [&] { return std::pair(player()->current_profile().account_text, player()->view_state()); },
        std::pair(account, LoadState::Loaded)));
    EXPECT_FALSE(player()->player_hero_open());
    EXPECT_TRUE(eventually_holds([&] { return find("header_slot")->isVisible(); }, true));
    EXPECT_EQ(find("player_hero_page"), nullptr);
}

TEST_F(PlayerHeroPageEndToEnd, AFailedLoadShowsTheErrorPanelAndItsButtonLoadsThePageAgain) {
    ASSERT_NO_FATAL_FAILURE(show_aster());
    fake.fail(ITEM_STATS, 429, "{}", {{"Retry-After", "30"}});
    ASSERT_NO_FATAL_FAILURE(click_profile_hero_row("3"));

    ASSERT_TRUE(drawn("error_block"));
    EXPECT_EQ(player()->player_hero_error(), UiErrorCode::TooManyRequests);
    EXPECT_EQ(text_of("hero_name"), "Maelis");
    EXPECT_EQ(text_of("title", find("error_block")), "TROP DE REQUÊTES");
    EXPECT_FALSE(text_of("message", find("error_block")).isEmpty());
    EXPECT_EQ(find("content_block"), nullptr);
    for (const bool night : {true, false}) save_screenshot("player-hero-error", {1280, 800}, night);

    fake.normal(ITEM_STATS);
    ASSERT_NO_FATAL_FAILURE(click(find("retry_button", find("error_block"))));
    ASSERT_TRUE(drawn("content_block"));
    EXPECT_EQ(find("error_block"), nullptr);
    EXPECT_EQ(player()->player_hero_state(), LoadState::Loaded);

    // Back to the profile through the page's own button.
    ASSERT_NO_FATAL_FAILURE(click(find("back_button")));
    EXPECT_FALSE(player()->player_hero_open());
    EXPECT_TRUE(drawn("heroes_table"));
}

TEST_F(PlayerHeroPageEndToEnd, ThePageInBothArrangementsAndBothAppearances) {
    ASSERT_NO_FATAL_FAILURE(show_aster());
    ASSERT_NO_FATAL_FAILURE(click_profile_hero_row("2"));
    ASSERT_TRUE(drawn("content_block"));
    ASSERT_TRUE(drawn("ladder"));

    struct Case {
        QSize size;
        bool wide;
    };
    for (const Case& shot : {Case{{1280, 800}, true}, Case{{1080, 700}, false}}) {
        for (const bool night : {true, false}) {
            SCOPED_TRACE(fmt::format("{}x{} {}", shot.size.width(), shot.size.height(), night ? "night" : "day"));
            const auto file = save_screenshot("player-hero", shot.size, night);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;

            // The page is the profile column: the page less 64, at most 1180.
            const qreal page_width = shot.size.width() - 104 - 8;
            QQuickItem* page = find("player_hero_page");
            ASSERT_NE(page, nullptr);
            EXPECT_EQ(page->width(), std::min(page_width - 64, 1180.0));
            EXPECT_EQ(find("wide_slot")->property("active").toBool(), shot.wide);
            EXPECT_EQ(find("narrow_items_slot")->property("active").toBool(), !shot.wide);
            // Header, then the tiles and the data blocks, inside the window.
            QQuickItem* header = find("player_hero_header");
            QQuickItem* area = find("block_area");
            EXPECT_EQ(area->y(), header->height() + 16);
            const QPointF area_end = area->mapToScene(QPointF(area->width(), area->height()));
            EXPECT_LE(area_end.y(), shot.size.height() + 0.5);
            EXPECT_LE(area_end.x(), shot.size.width() + 0.5);
            QQuickItem* kda = find("kda_tile", page);
            EXPECT_NEAR(kda->mapToItem(header, QPointF(kda->width(), 0)).x(), header->width(), 0.5);
            QQuickItem* ladder = find("ladder");
            ASSERT_NE(ladder, nullptr);
            if (shot.wide) {
                EXPECT_GT(ladder->mapToItem(area, QPointF(0, 0)).x(), find("wide_items")->width());
            } else {
                EXPECT_EQ(ladder->mapToItem(area, QPointF(0, 0)).x(), 0);
            }
        }
    }
}

}  // namespace
}  // namespace zendrift::testing_support
