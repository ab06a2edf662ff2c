// The Heroes page through the whole program, against the fake web services,
// driven as a person would: clicks on the period and bracket segments, keys
// in the hero search, clicks on the column titles and on a row, the back
// button and Escape. What the page shows is read from the window's items;
// screenshots of the list and of a hero page are saved at both window sizes
// in both appearances.

#include <QAbstractItemModel>
#include <QImage>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "domain/cache_json.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;

constexpr const char* HERO_STATS = "/v1/analytics/hero-stats";
constexpr const char* ITEM_STATS = "/v1/analytics/item-stats";

// Finds items by object name and sends real mouse and key events. loaded() gives what a slot shows
// at the moment, or null, and the tests use that to tell the loading, list, no-match and hero
// views apart.
class HeroesPageEndToEnd : public EndToEndTest {
protected:
    app::HeroesState* heroes() { return globals().heroes_state(); }

    // Looked up again at every call, since the views are swapped as the page changes; a pointer
    // kept from before a swap may no longer be the item on screen.
    QQuickItem* list_area() { return loaded("heroes_list_slot"); }
    QQuickItem* hero_slot() { return loaded("hero_page_slot"); }

    // The segments have the same names in both selectors, so the search starts inside the selector
    // asked for.
    void click_segment(const char* selector, int index) {
        click(find(QString("segment_%1").arg(index), find(selector)));
    }
    // Types as a person would: a click for the focus, then one key per letter. The field is not
    // emptied first, so the letters join the text already there. They must fit in Latin-1, since
    // any other letter turns into a zero character.
    void type_search(const QString& text) {
        ASSERT_NO_FATAL_FAILURE(click(find("input", find("hero_search"))));
        for (const QChar letter : text) QTest::keyClick(quick(), letter.toLatin1());
        // The rows under the new text are built on the worker.
        ASSERT_TRUE(settle_screen());
    }
    // Sorting rebuilds the rows on a worker as searching does, so the screen must settle before
    // anything is read from it.
    void click_title(const char* title) {
        ASSERT_NO_FATAL_FAILURE(click(find(title)));
        ASSERT_TRUE(settle_screen());
    }

    std::vector<std::string> column(const QAbstractItemModel* model, const char* role) {
        std::vector<std::string> values;
        for (int row = 0; row < model->rowCount(); ++row) values.push_back(model_value(model, row, role).toString().toStdString());
        return values;
    }
    std::vector<std::string> names() { return column(heroes()->hero_list_rows(), "name"); }
    // The names the table's rows show, top to bottom.
    std::vector<std::string> shown_names() {
        std::vector<std::string> shown;
        for (QQuickItem* item : shown_name_items()) shown.push_back(item->property("text").toString().toStdString());
        return shown;
    }
    // The name texts of the rows in view, top to bottom.
    std::vector<QQuickItem*> shown_name_items() {
        // The top edge of each text is kept beside it as the key to sort by.
        std::vector<std::pair<double, QQuickItem*>> rows;
        QQuickItem* list = find("rows", loaded("list_slot", list_area()));
        // Without a list on screen there are no names, which lets callers compare with an empty
        // result.
        if (list == nullptr) return {};
        collect_rows(list, list, rows);
        // The order of child items need not be the order on screen, so the rows are put in order
        // by their top edge. Only that edge is compared, not the pointers.
        std::ranges::sort(rows, {}, &std::pair<double, QQuickItem*>::first);
        std::vector<QQuickItem*> items;
        for (const auto& [y, item] : rows) items.push_back(item);
        return items;
    }
    // Gives null for a hero that is in the model but scrolled out of view, since only the rows in
    // view are searched.
    QQuickItem* shown_name_item(const std::string& name) {
        for (QQuickItem* item : shown_name_items())
            if (item->property("text").toString().toStdString() == name) return item;
        return nullptr;
    }
    // Walks the whole tree under the list and keeps the texts that can be seen. The results come
    // in tree order; the caller sorts them.
    void collect_rows(QQuickItem* list, QQuickItem* item, std::vector<std::pair<double, QQuickItem*>>& rows) {
        if (item->objectName() == "name" && item->isVisible()) {
            // Measured against the list itself, so that 0 is its upper edge however far it is
            // scrolled.
            const QRectF in_list = item->mapRectToItem(list, QRectF(0, 0, item->width(), item->height()));
            // A row cut by an edge counts as shown. In a list 400 high, a text from 395 to 411 is
            // kept and one starting at 400 is not.
            if (in_list.bottom() > 0 && in_list.top() < list->height()) rows.emplace_back(in_list.top(), item);
        }
        for (QQuickItem* child : item->childItems()) collect_rows(list, child, rows);
    }

    // Waits for the list's data first and then for its view, because the view is built some time
    // after the page is chosen. Every test here begins with this call.
    void open_heroes_page() {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
        globals().navigation()->set_current_page(2);
        ASSERT_TRUE(pump_until([&] { return loaded("list_slot", list_area()) != nullptr; }));
    }
};

// Each step moves one selector and expects the other to keep its choice. From 30 days and all
// ranks, the pairs become 0/0, 0/2, 2/2 and 2/0, all of them new in this run, so each needs
// exactly one request.
TEST_F(HeroesPageEndToEnd, EachPeriodAndBracketLoadsItsOwnListThroughTheSelectors) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    // The bracket selector is put into its slot later than the page itself, so first the slot and
    // then its content is waited for.
    ASSERT_TRUE(pump_until([&] { return find("rank_bracket_slot") && loaded("rank_bracket_slot") != nullptr; }));
    // Index 1 is 30 days, the period in force at start. No step below asks for it, since its list
    // is already loaded.
    EXPECT_EQ(find("period_selector")->property("current_index").toInt(), 1);

    const struct {
        const char* selector;
        int segment;
        int period;
        int bracket;
        const char* query_part;
    } choices[] = {
        {"period_selector", 0, 0, 0, nullptr},
        {"rank_bracket_slot", 2, 0, 2, "min_average_badge="},
        {"period_selector", 2, 2, 2, "min_average_badge="},
        {"rank_bracket_slot", 0, 2, 0, nullptr},
    };
    for (const auto& choice : choices) {
        SCOPED_TRACE(std::string(choice.selector) + " " + std::to_string(choice.segment));
        const std::size_t before = fake.count(HERO_STATS);
        ASSERT_NO_FATAL_FAILURE(click_segment(choice.selector, choice.segment));
        // The click sets the indexes at once; the list follows later.
        EXPECT_EQ(heroes()->period_index(), choice.period);
        EXPECT_EQ(heroes()->rank_bracket_index(), choice.bracket);
        ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
        ASSERT_TRUE(pump_until([&] { return fake.count(HERO_STATS) == before + 1; }));
        const std::string query = fake.targets(HERO_STATS).back();
        // Compares two yes-or-no answers: the limit is in the query exactly when the step names a
        // query part.
        EXPECT_EQ(query.find("min_average_badge=") != std::string::npos, choice.query_part != nullptr) << query;
        ASSERT_TRUE(pump_until([&] { return loaded("list_slot", list_area()) != nullptr; }));
        // No search is set, so the chip shows the full length of the list just loaded.
        EXPECT_EQ(loaded("count_chip_slot")->property("text").toString().toInt(), heroes()->hero_list_rows()->rowCount());
    }
}

// Follows one search text through the list, the no-match panel and a slow load, checking both the
// model and what is on screen.
TEST_F(HeroesPageEndToEnd, SearchAndSortReorderTheShownRowsAndTypingDuringALoadKeepsTheLoadingView) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    const std::vector<std::string> all = names();
    ASSERT_GE(all.size(), 3u);
    // The start order is by win rate, its title bright with a chevron.
    EXPECT_TRUE(find("win_rate_title")->property("selected").toBool());

    // The hero column sorts by name from A, then from Z.
    ASSERT_NO_FATAL_FAILURE(click_title("hero_title"));
    std::vector<std::string> sorted = all;
    // The expected order ignores case, as the page's own order by name does.
    std::ranges::sort(sorted, [](const std::string& a, const std::string& b) {
        return QString::fromStdString(a).toLower() < QString::fromStdString(b).toLower();
    });
    EXPECT_EQ(names(), sorted);
    // The model holds all the rows but the screen only those in view, so just the first one is
    // compared.
    const std::vector<std::string> top = shown_names();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.front(), sorted.front());
    EXPECT_TRUE(find("hero_title")->property("selected").toBool());
    EXPECT_FALSE(find("win_rate_title")->property("selected").toBool());
    ASSERT_NO_FATAL_FAILURE(click_title("hero_title"));
    // The second click on the same title turns the order over, which puts the last name on top.
    EXPECT_EQ(shown_names().front(), sorted.back());

    // A part of one name keeps the heroes that contain it, and the count follows.
    const QString part = QString::fromStdString(sorted.front()).left(3);
    ASSERT_NO_FATAL_FAILURE(type_search(part));
    EXPECT_EQ(heroes()->hero_search_text(), part);
    const std::vector<std::string> kept = names();
    ASSERT_FALSE(kept.empty());
    // A filter that let everything through would also pass the check of the names, so the list
    // must have become shorter.
    EXPECT_LT(kept.size(), all.size());
    for (const std::string& name : kept) EXPECT_TRUE(QString::fromStdString(name).contains(part, Qt::CaseInsensitive)) << name;
    EXPECT_EQ(loaded("count_chip_slot")->property("text").toString().toInt(), static_cast<int>(kept.size()));
    // The few heroes kept fit in view together, so here the shown rows can be counted as well.
    EXPECT_EQ(shown_names().size(), kept.size());

    // Nothing matches: the no-match panel; its title is the page's.
    ASSERT_NO_FATAL_FAILURE(type_search("qqq"));
    ASSERT_TRUE(pump_until([&] { return loaded("no_match_slot", list_area()) != nullptr; }));
    // The panel takes the place of the list; the two are not shown together.
    EXPECT_EQ(loaded("list_slot", list_area()), nullptr);

    // A slow load: typing meanwhile leaves the loading view in place.
    fake.hold(HERO_STATS);
    ASSERT_NO_FATAL_FAILURE(click_segment("period_selector", 0));
    // Nothing is stored for 7 days yet and the answer is held back, so the list has to stay in its
    // loading view.
    ASSERT_EQ(heroes()->hero_list_state(), LoadState::Loading);
    ASSERT_NE(loaded("loading_slot", list_area()), nullptr);
    QQuickItem* input = find("input", find("hero_search"));
    ASSERT_NE(input, nullptr);
    // The field gets the focus directly, without another click and the wait for a settled screen
    // that type_search() adds.
    input->forceActiveFocus();
    // Three keys take back the "qqq". The text that is left matches a hero again, which the last
    // check needs for the list to return.
    QTest::keyClick(quick(), Qt::Key_Backspace);
    QTest::keyClick(quick(), Qt::Key_Backspace);
    QTest::keyClick(quick(), Qt::Key_Backspace);
    ASSERT_TRUE(laid_out());
    EXPECT_EQ(heroes()->hero_list_state(), LoadState::Loading);
    EXPECT_NE(loaded("loading_slot", list_area()), nullptr);
    // An empty result under the typed text must not replace the loading view, since the rows are
    // not there yet.
    EXPECT_EQ(loaded("no_match_slot", list_area()), nullptr);
    EXPECT_EQ(loaded("list_slot", list_area()), nullptr);
    fake.release(HERO_STATS);
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
    fake.all_normal();
    ASSERT_TRUE(pump_until([&] { return loaded("list_slot", list_area()) != nullptr; }));
}

// Goes from a row to its hero page, through a change of period, on to a matchup's hero and back to
// the list.
TEST_F(HeroesPageEndToEnd, AHeroOpensWithItsMatchupsItemsAndBuildsAndAFilterChangeReloadsBoth) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    const std::string first = shown_names().at(0);
    QQuickItem* row_name = shown_name_item(first);
    ASSERT_NO_FATAL_FAILURE(click(row_name));
    ASSERT_TRUE(heroes()->hero_page_open());
    ASSERT_TRUE(pump_until([&] { return hero_slot() != nullptr; }));
    EXPECT_EQ(find("hero_name", hero_slot())->property("text").toString().toStdString(), first);
    // The search field still exists while a hero is open and can be found, so its visibility is
    // checked rather than its absence.
    EXPECT_FALSE(find("hero_search")->isVisible());
    // The header appears before the data; the body comes once the page has loaded.
    ASSERT_TRUE(pump_until([&] { return loaded("body_slot", hero_slot()) != nullptr; }));
    QQuickItem* body = loaded("body_slot", hero_slot());
    for (const char* name : {"strong_against", "weak_against", "best_with"}) {
        QQuickItem* column = find(name, body);
        ASSERT_NE(column, nullptr) << name;
        EXPECT_GT(column->property("row_count").toInt(), 0) << name;
    }
    // This slot is filled even when there are no items, so the name of its content tells the two
    // cases apart.
    EXPECT_NE(loaded("items_slot", body)->objectName(), QString("items_empty"));
    ASSERT_NE(loaded("builds_slot", body), nullptr);
    EXPECT_EQ(loaded("builds_empty_slot", body), nullptr);

    // Another period with the hero open reloads the list and the hero page.
    const std::size_t lists = fake.count(HERO_STATS);
    const std::size_t items = fake.count(ITEM_STATS);
    // Held so that the loading view can be looked at before the new page arrives.
    fake.hold(ITEM_STATS);
    ASSERT_NO_FATAL_FAILURE(click_segment("period_selector", 2));
    EXPECT_EQ(heroes()->hero_page_state(), LoadState::Loading);
    EXPECT_NE(loaded("loading_slot", hero_slot()), nullptr);
    // The old body goes away during the reload, so the items of one period are not shown under the
    // title of another.
    EXPECT_EQ(loaded("body_slot", hero_slot()), nullptr);
    fake.release(ITEM_STATS);
    ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_page_state(); }, LoadState::Loaded));
    fake.all_normal();
    // Asks for more requests and not for exactly one more, because the fetching ahead of hero
    // pages uses the item path too.
    ASSERT_TRUE(pump_until([&] { return fake.count(HERO_STATS) > lists && fake.count(ITEM_STATS) > items; }));
    EXPECT_NE(fake.targets(ITEM_STATS).back().find("min_unix_timestamp="), std::string::npos);

    // A matchup row opens that hero in the same place.
    ASSERT_TRUE(pump_until([&] { return loaded("body_slot", hero_slot()) != nullptr; }));
    // The click is aimed at a place on screen, so the layout must have come to rest before the row
    // is looked for.
    ASSERT_TRUE(settle_screen());
    // The first match inside the column belongs to its first row, the same one that is read from
    // the model below.
    QQuickItem* matchup = find("touch", find("strong_against", loaded("body_slot", hero_slot())));
    ASSERT_NE(matchup, nullptr);
    // Read before the click, since opening the other hero replaces these rows.
    const std::string other = model_value(heroes()->strong_against_rows(), 0, "name").toString().toStdString();
    ASSERT_NO_FATAL_FAILURE(click(matchup));
    EXPECT_EQ(find("hero_name", hero_slot())->property("text").toString().toStdString(), other);

    // The back button brings the list back.
    ASSERT_NO_FATAL_FAILURE(click(find("back_button", hero_slot())));
    EXPECT_FALSE(heroes()->hero_page_open());
    ASSERT_TRUE(pump_until([&] { return list_area() != nullptr; }));
    EXPECT_TRUE(find("hero_search")->isVisible());
}

// The same key does two things: it empties the search while the list is shown and closes the page
// while a hero is open.
TEST_F(HeroesPageEndToEnd, EscapeEmptiesTheSearchAndClosesTheHeroPage) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    const std::size_t all = names().size();
    ASSERT_NO_FATAL_FAILURE(type_search("qqq"));
    ASSERT_TRUE(pump_until([&] { return loaded("no_match_slot", list_area()) != nullptr; }));
    QTest::keyClick(quick(), Qt::Key_Escape);
    ASSERT_TRUE(settle_screen());
    // The state and the text field are checked apart, because the field holds a text of its own
    // that could stay behind.
    EXPECT_EQ(heroes()->hero_search_text(), QString());
    EXPECT_EQ(find("input", find("hero_search"))->property("text").toString(), QString());
    ASSERT_TRUE(pump_until([&] { return loaded("list_slot", list_area()) != nullptr; }));
    EXPECT_EQ(names().size(), all);

    // The way in is not the subject here, so the page is opened by the signal without a click.
    Q_EMIT heroes()->open_hero(QString::fromStdString(column(heroes()->hero_list_rows(), "id").at(0)));
    ASSERT_TRUE(pump_until([&] { return hero_slot() != nullptr; }));
    QTest::keyClick(quick(), Qt::Key_Escape);
    ASSERT_TRUE(laid_out());
    EXPECT_FALSE(heroes()->hero_page_open());
    ASSERT_TRUE(pump_until([&] { return loaded("list_slot", list_area()) != nullptr; }));
}

TEST_F(HeroesPageEndToEnd, AFailedRefreshBehindCachedRowsShowsTheBannerAboveThem) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    // One hero stored an hour ago for 7 days, all ranks; its refresh fails.
    const domain::Board cached{{{2, {10, 4}, 100}}, {}};
    // Stored before the period is chosen, since the cache is read at the start of the load.
    ASSERT_TRUE(run(storage::cache::put(*storage, "meta/heroes/7d/all", domain::write_json(cached), platform::unix_now() - 3600)));
    fake.fail(HERO_STATS, 503);
    ASSERT_NO_FATAL_FAILURE(click_segment("period_selector", 0));
    // The cached row already makes the list read as loaded, so the wait is for the error that
    // comes with the failed refresh.
    ASSERT_TRUE(pump_until([&] { return heroes()->hero_list_stale_error() != app::UiErrorCode::None; }));
    EXPECT_EQ(heroes()->hero_list_state(), LoadState::Loaded);
    ASSERT_TRUE(pump_until([&] { return loaded("stale_slot", list_area()) != nullptr; }));
    QQuickItem* banner = loaded("stale_slot", list_area());
    QQuickItem* panel = loaded("list_slot", list_area());
    ASSERT_NE(panel, nullptr);
    // The banner's arrival moves the list down in the next layout pass.
    ASSERT_TRUE(eventually_holds([&] { return scene_rect(panel).top() - scene_rect(banner).bottom(); }, 12.0));
    // Only the fixed start of the sentence is compared; what follows the dash is left open.
    EXPECT_TRUE(find("sentence", banner)->property("text").toString().startsWith("Données enregistrées lors de la dernière consultation — "));
    EXPECT_DOUBLE_EQ(scene_rect(banner).height(), 32);
    // The chip counts the single cached hero, which shows that those rows are still the ones in
    // use.
    EXPECT_EQ(loaded("count_chip_slot")->property("text").toString(), "1");
    save_screenshot("heroes-stale", {1280, 800}, true);
}

// Scrolled to its end at the smallest size, then enlarged: the page header
// looks as it did before, with nothing of the scrolled body left over it.
TEST_F(HeroesPageEndToEnd, AHeroPageScrolledToItsEndThenEnlargedLeavesTheHeaderClean) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    Q_EMIT heroes()->open_hero(QString::fromStdString(column(heroes()->hero_list_rows(), "id").at(0)));
    ASSERT_TRUE(pump_until([&] { return hero_slot() && loaded("body_slot", hero_slot()) != nullptr; }));
    ASSERT_TRUE(pump_until([&] { return find("item_tiers", loaded("body_slot", hero_slot())) != nullptr; }));
    // Cuts the header out of a screenshot. The picture is taken before the call, so the header is
    // measured at the window size the picture has. The rectangle is widened to whole pixels, so no
    // edge is lost.
    auto header_of = [&](const QImage& frame) { return frame.copy(scene_rect(find("page_frame")).toAlignedRect()); };
    const QImage before = header_of(QImage(QString::fromStdString(save_screenshot("hero-page-before-resize", {1280, 800}, true).string())));

    quick()->resize(1080, 700);
    // The window takes its new size through events, so the change is waited for before anything is
    // laid out or measured.
    ASSERT_TRUE(eventually_holds([&] { return quick()->size(); }, QSize(1080, 700)));
    ASSERT_TRUE(laid_out());
    QQuickItem* scroll = find("scroll_area", loaded("body_slot", hero_slot()));
    ASSERT_NE(scroll, nullptr);
    // The furthest scroll position is the content's height less the visible height: 1500 of
    // content in an area of 600 gives 900.
    const double end = scroll->property("contentHeight").toDouble() - scroll->height();
    // With a shorter way to scroll, little of the body would pass the header and the comparison
    // would prove nothing.
    ASSERT_GT(end, 200);
    scroll->setProperty("contentY", end);
    save_screenshot("hero-page-scrolled", {1080, 700}, true);

    // Taken at the size of the first picture, which is needed for the two to be compared pixel by
    // pixel.
    const QImage after = header_of(QImage(QString::fromStdString(save_screenshot("hero-page-enlarged", {1280, 800}, true).string())));
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after == before) << "the page header changed after the resize";
}

// Measures the layout besides saving the pictures, so a region that overlaps or grows too wide
// fails without anyone looking at them.
TEST_F(HeroesPageEndToEnd, ScreenshotsOfTheListAndOfAHeroPage) {
    ASSERT_NO_FATAL_FAILURE(open_heroes_page());
    ASSERT_TRUE(pump_until([&] { return loaded("rank_bracket_slot") != nullptr; }));
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            save_screenshot("heroes", size, night);
            // Listed from top to bottom, as they should be stacked; the width check below relies
            // on the list being at index 2.
            const std::vector<std::pair<const char*, QRectF>> regions{
                {"header", scene_rect(find("page_frame"))},
                {"filters", scene_rect(find("filter_block"))},
                {"list", scene_rect(loaded("list_slot", list_area()))},
            };
            expect_stacked(regions, size);
            // This gives 1104 in the window 1280 wide and 904 in the one 1080 wide, so the limit
            // of 1180 is not reached at either size.
            EXPECT_DOUBLE_EQ(regions[2].second.width(), std::min(size.width() - 112 - 64, 1180));
            // Rows cut by the list's edge are included in this count.
            EXPECT_GE(shown_names().size(), 8u) << size.width();
        }
    }

    Q_EMIT heroes()->open_hero(QString::fromStdString(column(heroes()->hero_list_rows(), "id").at(0)));
    ASSERT_TRUE(pump_until([&] { return hero_slot() && loaded("body_slot", hero_slot()) != nullptr; }));
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            save_screenshot("hero-page", size, night);
            // Looked up again for every picture, since the size and the appearance have just
            // changed.
            QQuickItem* body = loaded("body_slot", hero_slot());
            const std::vector<std::pair<const char*, QRectF>> regions{
                {"header", scene_rect(find("page_frame"))},
                {"filters", scene_rect(find("filter_row"))},
                {"hero header", scene_rect(find("hero_header", hero_slot()))},
                {"matchups", scene_rect(find("matchups", body))},
            };
            expect_stacked(regions, size);
            // The builds keep the width their entries need beside the items.
            QQuickItem* builds = loaded("builds_slot", body);
            ASSERT_NE(builds, nullptr);
            EXPECT_GE(builds->width(), builds->property("minimum_width").toDouble()) << size.width();
            // The half pixel here and below allows for rounding. In a window 1280 wide, the right
            // edge may reach 1248.5.
            EXPECT_LE(scene_rect(builds).right(), size.width() - 32 + 0.5);
            // Nothing of the items runs under the builds.
            const QRectF items = scene_rect(loaded("items_slot", body));
            // The cards can reach further right than the slot they are in, so both edges are
            // measured.
            const QRectF tier = scene_rect(find("cards", loaded("items_slot", body)));
            // Builds beside the items need a gap of 24: with the items ending at 700, they may
            // start from 723.5.
            const bool beside = std::max(items.right(), tier.right()) <= scene_rect(builds).left() - 24 + 0.5;
            // Builds under the items need a gap of 16. Either arrangement passes, as the narrower
            // window may call for the second.
            const bool below = scene_rect(builds).top() >= items.bottom() + 16 - 0.5;
            EXPECT_TRUE(beside || below) << size.width();
            const QRectF tiles = scene_rect(find("matches_tile", hero_slot()));
            // Index 2 is the hero header here, and the row of tiles has to end inside it.
            EXPECT_LE(tiles.right(), regions[2].second.right() + 0.5);
        }
    }
}

}  // namespace
}  // namespace zendrift::testing_support
