// A player's items by tier and builds through the whole program, against the
// fake web services, in a small host over the page area of the real window:
// the bought items and the builds of the player on a hero, a build opened in
// the overlay that keeps its sections while a fresh copy of the builds
// arrives, and Escape, which closes the overlay and nothing else. Screenshots
// of the sections and of the overlay are saved at both window sizes in both
// appearances.

#include <QAbstractItemModel>
#include <QPointF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QString>
#include <QTest>
#include <QUrl>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;

constexpr std::uint32_t ASTER = 1001;

// The player-hero page's two blocks, as that page places them, over whatever
// the page area shows.
constexpr const char* SECTIONS_HOST = R"(import QtQuick
import Zendrift.Common
import Zendrift.Profile
Rectangle {
    anchors.fill: parent
    color: PageAccent.tint
    Flickable {
        objectName: "sections_scroll"
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: sections.implicitHeight
        clip: true
        Column {
            id: sections
            width: parent.width
            spacing: 32
            PlayerHeroItemsBlock { objectName: "items_block"; width: parent.width }
            PlayerHeroBuildsBlock { objectName: "builds_block"; width: parent.width }
        }
    }
}
)";

class ItemsAndBuildsEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }

    std::vector<QQuickItem*> find_all(const QString& name, QQuickItem* root) {
        std::vector<QQuickItem*> found;
        if (root == nullptr) return found;
        if (root->objectName() == name) found.push_back(root);
        for (QQuickItem* child : root->childItems()) {
            for (QQuickItem* each : find_all(name, child)) found.push_back(each);
        }
        return found;
    }
    // The sections as the host places them (the page beneath shows them too).
    QQuickItem* placed() { return find("sections_scroll"); }
    // The viewer's sections as "TITLE/count".
    std::vector<std::string> viewer_sections() {
        std::vector<std::string> shown;
        for (QQuickItem* section : find_all("build_section", loaded("build_overlay"))) {
            shown.push_back((text_of("title", section) + "/" + text_of("count_chip", section)).toStdString());
        }
        return shown;
    }

    void open_the_page_on_hero_2() {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NE(catalog_ready(), nullptr);
        Q_EMIT player()->open_player(QString::number(ASTER));
        ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, LoadState::Loaded));
        Q_EMIT player()->open_player_hero("2");
        ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
    }

    void place_the_sections() {
        QQuickItem* page_area = find("page_area");
        ASSERT_NE(page_area, nullptr);
        QQmlEngine* engine = qmlEngine(quick()->contentItem());
        ASSERT_NE(engine, nullptr);
        component = std::make_unique<QQmlComponent>(engine);
        component->setData(SECTIONS_HOST, QUrl("qrc:/sections_host.qml"));
        ASSERT_TRUE(component->isReady()) << component->errorString().toStdString();
        host.reset(qobject_cast<QQuickItem*>(component->beginCreate(engine->rootContext())));
        ASSERT_NE(host, nullptr);
        host->setParentItem(page_area);
        component->completeCreate();
        ASSERT_TRUE(laid_out());
    }

    void scroll_to_builds() {
        QQuickItem* scroll = find("sections_scroll");
        ASSERT_NE(scroll, nullptr);
        auto* content = scroll->property("contentItem").value<QQuickItem*>();
        scroll->setProperty("contentY", find("builds_block")->mapToItem(content, QPointF(0, 0)).y());
        ASSERT_TRUE(laid_out());
    }

    void save_at_every_size(const char* name) {
        for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
            for (const bool night : {true, false}) save_screenshot(name, size, night);
        }
    }

    void TearDown() override {
        host.reset();
        component.reset();
        EndToEndTest::TearDown();
    }

    std::unique_ptr<QQmlComponent> component;
    std::unique_ptr<QQuickItem> host;
};

TEST_F(ItemsAndBuildsEndToEnd, ThePlayerHeroPageShowsTheItemsByTierAndTheBuilds) {
    ASSERT_NO_FATAL_FAILURE(open_the_page_on_hero_2());
    ASSERT_NO_FATAL_FAILURE(place_the_sections());
    QAbstractItemModel* tiers = player()->player_hero_items();
    ASSERT_GT(tiers->rowCount(), 0);

    QQuickItem* section = loaded("bought_items_slot", placed());
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(loaded("items_empty_slot", placed()), nullptr);
    // The groups and builds below the fold are made in the frames after the first.
    ASSERT_TRUE(eventually_holds([&] { return find_all("tier_group", section).size(); },
                                 static_cast<std::size_t>(tiers->rowCount())));
    const std::vector<QQuickItem*> groups = find_all("tier_group", section);
    for (int row = 0; row < tiers->rowCount(); ++row) {
        SCOPED_TRACE(row);
        const int tier = model_value(tiers, row, "tier").toInt();
        EXPECT_EQ(text_of("title", groups[row]), QString("PALIER %1").arg(tier));
        EXPECT_EQ(find("experts_caption", groups[row]) != nullptr, tier >= 4);
        EXPECT_EQ(find_all("bought_item", groups[row]).size(),
                  static_cast<std::size_t>(nested_model(tiers, row, "items")->rowCount()));
        // Each card counts the player's own matches.
        const QString first_matches = model_value(nested_model(tiers, row, "items"), 0, "matches_text").toString();
        EXPECT_TRUE(text_of("second_line", groups[row]).startsWith(first_matches + " match"));
    }

    QAbstractItemModel* builds = player()->player_hero_builds();
    QQuickItem* block = loaded("played_builds_slot", placed());
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(loaded("builds_empty_slot", placed()), nullptr);
    const std::vector<QQuickItem*> entries = find_all("build_entry", block);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(builds->rowCount()));
    ASSERT_TRUE(eventually_holds(
        [&] { return std::ranges::all_of(entries, [](QQuickItem* entry) { return entry->property("made").toBool(); }); },
        true));
    EXPECT_EQ(text_of("label", block), QString::number(builds->rowCount()));
    for (int row = 0; row < builds->rowCount(); ++row) {
        EXPECT_EQ(text_of("title", entries[row]), model_value(builds, row, "name").toString());
        EXPECT_EQ(find("tiles", entries[row])->property("count").toInt(),
                  nested_model(builds, row, "preview_icons")->rowCount());
    }

    save_at_every_size("player-hero-items");
    ASSERT_NO_FATAL_FAILURE(scroll_to_builds());
    save_at_every_size("player-hero-builds");
}

TEST_F(ItemsAndBuildsEndToEnd, AnOpenBuildKeepsItsSectionsWhenTheFreshValueArrivesAndEscapeClosesOnlyIt) {
    ASSERT_NO_FATAL_FAILURE(open_the_page_on_hero_2());
    ASSERT_NO_FATAL_FAILURE(place_the_sections());
    QAbstractItemModel* builds = player()->player_hero_builds();
    ASSERT_GT(builds->rowCount(), 0);
    const QString name = model_value(builds, 0, "name").toString();
    QAbstractItemModel* sections = nested_model(builds, 0, "sections");
    ASSERT_GT(sections->rowCount(), 0);

    ASSERT_NO_FATAL_FAILURE(scroll_to_builds());
    click(find("build_entry", loaded("played_builds_slot", placed())));
    ASSERT_TRUE(eventually_holds([&] { return loaded("build_overlay") != nullptr; }, true));
    QQuickItem* viewer = loaded("build_overlay");
    EXPECT_EQ(text_of("build_title", viewer), name);
    const std::vector<std::string> shown = viewer_sections();
    ASSERT_EQ(shown.size(), static_cast<std::size_t>(sections->rowCount()));
    EXPECT_EQ(shown[0], QString("%1/%2")
                            .arg(model_value(sections, 0, "name").toString().toUpper())
                            .arg(nested_model(sections, 0, "items")->rowCount())
                            .toStdString());
    save_at_every_size("build-viewer");

    // The page loads again: cached value first, then the fresh one, each a
    // new model that replaces the one the card was opened from.
    Q_EMIT player()->retry_player_hero();
    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_builds() != builds; }, true));
    ASSERT_TRUE(eventually_holds([&] { return player()->player_hero_state(); }, LoadState::Loaded));
    ASSERT_TRUE(settle_screen());
    qmlEngine(quick()->contentItem())->collectGarbage();
    ASSERT_TRUE(laid_out());
    ASSERT_EQ(loaded("build_overlay"), viewer);
    EXPECT_EQ(text_of("build_title", viewer), name);
    EXPECT_EQ(viewer_sections(), shown);

    // Escape closes the overlay only; the next one steps back from the page.
    ASSERT_TRUE(player()->player_hero_open());
    QTest::keyClick(quick(), Qt::Key_Escape);
    ASSERT_TRUE(eventually_holds([&] { return loaded("build_overlay") == nullptr; }, true));
    ASSERT_TRUE(laid_out());
    EXPECT_TRUE(player()->player_hero_open());
    QTest::keyClick(quick(), Qt::Key_Escape);
    EXPECT_TRUE(eventually_holds([&] { return player()->player_hero_open(); }, false));
}

}  // namespace
}  // namespace zendrift::testing_support
