// The column titles of every table of the program at the narrowest window,
// in both languages: English titles run longer than the French ones the
// columns were first drawn for ("NO." against "N°", "MATCHES" against
// "MATCHS"), and none may end in an ellipsis. The two ladders among friends
// are saved as pictures at both window sizes in both appearances.

#include <QByteArray>
#include <QMetaObject>
#include <QPointF>
#include <QQuickItem>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/features/friends.hpp"
#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;

constexpr std::uint32_t ASTER = 1001;
const char* const KORRIN = "2";  // a hero that Aster and two followed players play

bool is_heading_label(const QObject* object) {
    for (const QMetaObject* meta = object->metaObject(); meta != nullptr; meta = meta->superClass()) {
        if (QByteArray(meta->className()).startsWith("HeadingLabel_QML")) return true;
    }
    return false;
}

class TableHeadsEndToEnd : public EndToEndTest, public ::testing::WithParamInterface<const char*> {
protected:
    app::PlayerState* player() { return globals().player_state(); }
    app::HeroesState* heroes() { return globals().heroes_state(); }
    app::FriendsState* friends() { return globals().friends_state(); }

    ::testing::AssertionResult drawn(const QString& name) {
        return eventually_holds([&] { return find(name) != nullptr; }, true);
    }

    // The shown titles under `root` whose text ends in an ellipsis, with
    // the names of the items that hold them.
    void collect_cut(QQuickItem* item, const std::string& path, std::vector<std::string>& cut) {
        if (!item->isVisible()) return;
        const std::string here = item->objectName().isEmpty() ? path : path + "/" + item->objectName().toStdString();
        if (is_heading_label(item) && item->property("truncated").toBool()) {
            cut.push_back(here + " \"" + item->property("text").toString().toStdString() + "\"");
        }
        for (QQuickItem* child : item->childItems()) collect_cut(child, here, cut);
    }
    std::vector<std::string> cut_titles(QQuickItem* root) {
        std::vector<std::string> cut;
        if (root != nullptr) collect_cut(root, "", cut);
        return cut;
    }
    // Names the page when a title of the window is cut.
    void expect_whole_titles(const char* page) {
        EXPECT_TRUE(eventually_holds([&] { return cut_titles(quick()->contentItem()); }, std::vector<std::string>{}))
            << page;
    }
    // Pictures of the page at both sizes in both appearances, its titles whole
    // in each; the window is left at the narrowest size.
    void screenshots(const std::string& name) {
        for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
            for (const bool night : {true, false}) {
                quick()->resize(size);
                ASSERT_TRUE(pump_until([&] { return quick()->contentItem()->size() == QSizeF(size); }));
                scroll_to_ladder();
                const std::string language = GetParam();
                save_screenshot(language == "fr" ? name : fmt::format("{}-{}", name, language), size, night);
                EXPECT_EQ(cut_titles(quick()->contentItem()), std::vector<std::string>{}) << name << " " << size.width();
            }
        }
    }

    // Scrolls the page's body so that the ladder stands at its top, or as near as it goes.
    void scroll_to_ladder() {
        QQuickItem* ladder = find("ladder");
        QQuickItem* scroll = ladder;
        while (scroll != nullptr && scroll->objectName() != "scroll_area") scroll = scroll->parentItem();
        if (ladder == nullptr || scroll == nullptr) return;
        QQuickItem* content = scroll->property("contentItem").value<QQuickItem*>();
        const double top = ladder->mapToItem(content, QPointF(0, 0)).y();
        const double end = scroll->property("contentHeight").toDouble() - scroll->height();
        scroll->setProperty("contentY", std::max(0.0, std::min(top, end)));
    }
};

TEST_P(TableHeadsEndToEnd, EveryTableShowsItsTitlesWholeAt1080x700) {
    write_settings({.account_id = ASTER, .language = GetParam()});
    std::int64_t added_at = 1'000;
    for (const std::uint32_t account : {ASTER, 1002u, 1003u, 1005u}) {
        ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
    }
    ASSERT_NO_FATAL_FAILURE(start());
    quick()->resize(1080, 700);
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_TRUE(pump_until([&] { return features->friends->refresh_slot.idle(); }, 20s));

    // The profile's per-hero table, then the player's page on one hero with its ladder.
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, LoadState::Loaded));
    ASSERT_TRUE(drawn("heroes_table"));
    EXPECT_EQ(text_of("title", find("hero_title")), std::string(GetParam()) == "en" ? "HERO" : "HÉROS");
    expect_whole_titles("profile");
    ASSERT_NO_FATAL_FAILURE(click_profile_hero_row(KORRIN));
    ASSERT_TRUE(drawn("ladder"));
    expect_whole_titles("player on a hero");
    screenshots("player-hero-ladder");

    // The history's table and a match's scoreboard.
    globals().navigation()->set_current_page(1);
    ASSERT_TRUE(pump_until([&] { return loaded("match_list_slot") != nullptr; }));
    expect_whole_titles("history");
    Q_EMIT player()->open_match("81000001");
    ASSERT_TRUE(pump_until([&] { return loaded("scoreboard_slot", loaded("detail_slot")) != nullptr; }));
    expect_whole_titles("match detail");

    // The heroes list, then a hero's page with its matchups and its ladder.
    globals().navigation()->set_current_page(2);
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
    ASSERT_TRUE(pump_until([&] { return loaded("list_slot", loaded("heroes_list_slot")) != nullptr; }));
    expect_whole_titles("heroes");
    Q_EMIT heroes()->open_hero(KORRIN);
    ASSERT_TRUE(pump_until([&] { return loaded("ladder_slot", loaded("hero_page_slot")) != nullptr; }));
    expect_whole_titles("hero");
    screenshots("hero-page-ladder");

    // The friends ladder with the own column, then the comparison.
    globals().navigation()->set_current_page(3);
    ASSERT_TRUE(pump_until([&] { return loaded("ladder_slot") != nullptr; }));
    expect_whole_titles("friends ladder");
    for (const char* account : {"1002", "1003", "1005"}) Q_EMIT friends()->compare_with(account);
    Q_EMIT friends()->compare_ticked();
    ASSERT_TRUE(eventually_holds([&] { return friends()->comparison_state(); }, LoadState::Loaded, 20s));
    ASSERT_TRUE(pump_until([&] { return loaded("columns_slot") != nullptr; }));
    expect_whole_titles("comparison");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, TableHeadsEndToEnd, ::testing::Values("fr", "en"));

}  // namespace
}  // namespace zendrift::testing_support
