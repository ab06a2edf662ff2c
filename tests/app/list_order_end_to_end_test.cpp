// The lists that sort or filter, through the whole program against the fake
// web services, scrolled halfway down as a person leaves them: a click on a
// sort heading, or another filter, shows the new order from its first row at
// the top of the view; a fresh copy of the rows, or a rebuild that changes
// no order (a friend ticked for the comparison), leaves the list where it
// was scrolled, with the same row under the pointer. The heroes list after
// each sort heading and the per-hero table after "MATCHS" twice are saved as
// pictures at both window sizes in both appearances.

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSize>
#include <QSignalSpy>
#include <QSizeF>
#include <QString>
#include <QTest>
#include <QVariant>

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/features/friends.hpp"
#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;

constexpr std::uint32_t ASTER = 1001;
constexpr const char* HEROES = "/v1/assets/heroes";
constexpr const char* HERO_STATS = "/v1/analytics/hero-stats";
constexpr const char* BAN_STATS = "/v1/analytics/hero-ban-stats";

std::string history_path(std::uint32_t account) { return fmt::format("/v1/players/{}/match-history", account); }

// With the eight heroes of the fixtures, the thirty-two the game has.
const char* const MORE_HEROES[] = {"Arlen", "Bexa",  "Caddis", "Dorrin", "Elsk",   "Fenwa", "Garro", "Hesk",
                                   "Iona",  "Jessop", "Kestrel", "Lumen", "Mirth",  "Nadder", "Orrin", "Pell",
                                   "Quill", "Ravel", "Sable",  "Thorn",  "Umber",  "Varro", "Wisp",  "Yarrow"};
constexpr std::uint32_t FIRST_MORE_ID = 11;
// Of them, the heroes Aster plays: many more than the per-hero table shows at once.
constexpr std::size_t ASTER_HEROES = 26;

// A click on a table's sort heading and the order the table then shows.
struct HeadingClick {
    const char* title;
    int column;
    bool descending;
    const char* picture;  // saved after the click, unless null
};

class ListOrderEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }
    app::HeroesState* heroes() { return globals().heroes_state(); }
    app::FriendsState* friends() { return globals().friends_state(); }

    // The heroes page, listing the 32 heroes of serve_many_heroes.
    void show_many_heroes() {
        serve_many_heroes();
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_state(); }, LoadState::Loaded));
        globals().navigation()->set_current_page(2);
        ASSERT_TRUE(pump_until([&] { return heroes_list() != nullptr; }));
        ASSERT_TRUE(eventually_holds([&] { return heroes()->hero_list_rows()->rowCount(); }, 32));
    }

    // Thirty-two heroes, each with figures of its own, so that every column
    // orders them another way; Aster's matches spread over twenty-six of them.
    void serve_many_heroes() {
        boost::json::array catalogue = boost::json::parse(fake.fixture_body(HEROES)).as_array();
        boost::json::array picks = boost::json::parse(fake.fixture_body(HERO_STATS)).as_array();
        boost::json::array bans = boost::json::parse(fake.fixture_body(BAN_STATS)).as_array();
        const std::size_t known = catalogue.size();
        std::vector<std::uint32_t> ids;
        for (const boost::json::value& hero : catalogue) ids.push_back(hero.at("id").to_number<std::uint32_t>());
        for (std::size_t index = 0; index < std::size(MORE_HEROES); ++index) {
            const auto id = static_cast<std::uint32_t>(FIRST_MORE_ID + index);
            ids.push_back(id);
            boost::json::object hero = catalogue[index % known].as_object();
            hero["id"] = id;
            hero["class_name"] = fmt::format("hero_{}", id);
            hero["name"] = MORE_HEROES[index];
            catalogue.push_back(hero);
            boost::json::object pick = picks[index % picks.size()].as_object();
            const std::int64_t matches = 30'000 + 977 * static_cast<std::int64_t>((index * 7) % 24);
            pick["hero_id"] = id;
            pick["matches"] = matches;
            pick["wins"] = matches * (440 + 5 * static_cast<std::int64_t>((index * 5) % 24)) / 1000;
            picks.push_back(pick);
            boost::json::object ban = bans[index % bans.size()].as_object();
            ban["hero_id"] = id;
            ban["bans"] = 1'000 + 331 * static_cast<std::int64_t>((index * 11) % 24);
            bans.push_back(ban);
        }
        fake.answer(HEROES, boost::json::serialize(catalogue));
        fake.answer(HERO_STATS, boost::json::serialize(picks));
        served_picks = picks;
        fake.answer(BAN_STATS, boost::json::serialize(bans));

        // Over the Ranked and Standard matches, which the table counts: one
        // hero takes what the others leave, the others 1 to 4 matches each.
        boost::json::array matches = boost::json::parse(fake.fixture_body(history_path(ASTER))).as_array();
        std::vector<boost::json::object*> counted;
        for (boost::json::value& match : matches) {
            const auto mode = match.at("match_mode").to_number<int>();
            if (match.at("game_mode").to_number<int>() == 1 && (mode == 1 || mode == 4)) counted.push_back(&match.as_object());
        }
        std::size_t next = 0;
        for (std::size_t hero = ASTER_HEROES; hero-- > 0;) {
            const std::size_t count = hero == 0 ? counted.size() - next : 1 + hero % 4;
            for (std::size_t taken = 0; taken < count; ++taken) (*counted.at(next++))["hero_id"] = ids[hero];
        }
        fake.answer(history_path(ASTER), boost::json::serialize(matches));
        served_history = matches;
    }

    static QQuickItem* item_at_index(QQuickItem* view, int index) {
        QQuickItem* item = nullptr;
        QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
        return item;
    }
    static int index_at(QQuickItem* view, QPointF scene_point) {
        auto* content = view->property("contentItem").value<QQuickItem*>();
        const QPointF at = content->mapFromScene(scene_point);
        int index = -1;
        QMetaObject::invokeMethod(view, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, at.x()), Q_ARG(qreal, at.y()));
        return index;
    }
    static double scrolled_by(QQuickItem* view) {
        return view->property("contentY").toDouble() - view->property("originY").toDouble();
    }
    // Just inside the view's top edge, and a little over halfway down it.
    static QPointF top_point(QQuickItem* view) { return view->mapToScene(QPointF(view->width() / 2, 1)); }
    static QPointF pointer(QQuickItem* view) { return view->mapToScene(QPointF(view->width() / 2, view->height() * 0.6)); }

    // The first row's delegate stands at the top of the view, nothing of the list above it.
    ::testing::AssertionResult first_row_at_top(QQuickItem* view) {
        QQuickItem* first = item_at_index(view, 0);
        QQuickItem* top = row_under(view, top_point(view));
        if (scrolled_by(view) < 0.5 && first != nullptr && top == first) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "scrolled by " << scrolled_by(view) << ", row "
                                             << index_at(view, top_point(view)) << " at the top";
    }

    // Halfway down the rows, away from the first one.
    void scroll_halfway(QQuickItem* view) {
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(pump_until([&] {
            return view->property("contentHeight").toDouble() > view->height() + 200;
        })) << "the list fits in its view";
        const double room = view->property("contentHeight").toDouble() - view->height();
        view->setProperty("contentY", view->property("originY").toDouble() + room / 2);
        ASSERT_TRUE(laid_out());
        ASSERT_FALSE(first_row_at_top(view));
    }

    // Where a list was scrolled: its content's position and the row under
    // the pointer. Rows inserted above the view move its origin, not its content.
    struct Place {
        double content_y = 0;
        QPointer<QQuickItem> row;
        QString key;
    };
    Place place_of(QQuickItem* view, const QAbstractItemModel* model, const char* key_role) {
        const int index = index_at(view, pointer(view));
        return {view->property("contentY").toDouble(), row_under(view, pointer(view)),
                model_value(model, index, key_role).toString()};
    }
    void expect_kept(QQuickItem* view, const QAbstractItemModel* model, const char* key_role, const Place& before) {
        ASSERT_TRUE(laid_out());
        EXPECT_NEAR(view->property("contentY").toDouble(), before.content_y, 0.5);
        ASSERT_FALSE(before.row.isNull()) << "the row under the pointer was rebuilt";
        EXPECT_EQ(row_under(view, pointer(view)), before.row.data()) << "another delegate under the pointer";
        EXPECT_EQ(model_value(model, index_at(view, pointer(view)), key_role).toString(), before.key);
    }

    // What serve_many_heroes() answers the heroes list's figures and Aster's history with.
    boost::json::array served_picks;
    boost::json::array served_history;

    QQuickItem* heroes_list() { return find("rows", loaded("list_slot", loaded("heroes_list_slot"))); }
    QQuickItem* hero_stats_list() { return find("rows", find("heroes_table")); }
    QQuickItem* ladder_lines() { return find("lines", loaded("ladder_slot")); }
    QQuickItem* history_list() { return find("rows", loaded("match_list_slot")); }

    void follow(const std::vector<std::uint32_t>& accounts) {
        std::int64_t added_at = 1'000;
        for (const std::uint32_t account : accounts) {
            ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
        }
    }

    void click_segment(const char* selector, int index, QQuickItem* root = nullptr) {
        ASSERT_NO_FATAL_FAILURE(click(find(QString("segment_%1").arg(index), find(selector, root))));
    }

    void resize(QSize size) {
        quick()->resize(size);
        ASSERT_TRUE(pump_until([&] { return quick()->contentItem()->size() == QSizeF(size); }));
        ASSERT_TRUE(laid_out());
    }

    // Each heading in turn, at both window sizes, with the table's rows
    // scrolled halfway before each click; `order` reads the column and
    // direction the global shows, `list` finds the rows' view, whose
    // headings stand beside it.
    template <class List, class Order>
    void click_each_heading(const std::vector<HeadingClick>& clicks, List list, Order order, const std::string& pictures) {
        for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
            ASSERT_NO_FATAL_FAILURE(resize(size));
            for (const HeadingClick& click_on : clicks) {
                SCOPED_TRACE(fmt::format("{} at {}x{}", click_on.title, size.width(), size.height()));
                QQuickItem* view = list();
                ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
                ASSERT_NO_FATAL_FAILURE(click(find(click_on.title, view->parentItem())));
                ASSERT_TRUE(settle_screen());
                ASSERT_EQ(order(), std::pair(click_on.column, click_on.descending));
                ASSERT_EQ(list(), view) << "the list was made again";
                EXPECT_TRUE(first_row_at_top(view));
                if (click_on.picture == nullptr) continue;
                for (const bool night : {true, false}) {
                    save_screenshot(fmt::format("{}-{}", pictures, click_on.picture), size, night);
                    EXPECT_TRUE(first_row_at_top(view)) << (night ? "night" : "day");
                }
            }
        }
    }
};

// The heroes list: every sort heading, then the search field, each asked
// while the list is scrolled halfway, at both sizes; then the cached copy of
// another period, scrolled, and its fresh copy arrives.
TEST_F(ListOrderEndToEnd, TheHeroesListShowsEachOrderAskedForFromItsTopAndKeepsItsPlaceForAFreshCopy) {
    ASSERT_NO_FATAL_FAILURE(show_many_heroes());

    // The start order is by win rate, larger first; each title's first
    // click picks its own column, a second one turns the direction.
    ASSERT_NO_FATAL_FAILURE(click_each_heading(
        {
            {"pick_rate_title", 2, true, "pick-rate"},
            {"ban_rate_title", 3, true, "ban-rate"},
            {"matches_title", 4, true, "matches"},
            {"matches_title", 4, false, "matches-ascending"},
            {"hero_title", 0, false, "hero"},
            {"hero_title", 0, true, "hero-descending"},
            {"win_rate_title", 1, true, "win-rate"},
        },
        [&] { return heroes_list(); },
        [&] { return std::pair(heroes()->hero_sort_column(), heroes()->hero_sort_descending()); },
        "list-order-heroes"));

    // A letter typed in the search field, then taken back.
    ASSERT_NO_FATAL_FAILURE(click(find("input", find("hero_search"))));
    // "\b" stands for the backspace key.
    for (const char key : {'e', '\b', 'a', '\b'}) {
        SCOPED_TRACE(key == '\b' ? std::string("backspace") : std::string(1, key));
        ASSERT_NO_FATAL_FAILURE(scroll_halfway(heroes_list()));
        if (key == '\b') {
            QTest::keyClick(quick(), Qt::Key_Backspace);
        } else {
            QTest::keyClick(quick(), key);
        }
        ASSERT_TRUE(settle_screen());
        ASSERT_EQ(heroes()->hero_list_rows()->rowCount() == 32, key == '\b');
        EXPECT_TRUE(first_row_at_top(heroes_list()));
    }

    // Seven days, stored an hour ago: the stored copy shows while the fresh
    // one loads, in which every hero has played twice as many matches at the
    // same win rate, so that the order stays.
    const auto stored = run(storage::cache::get(*storage, "meta/heroes/30d/all"));
    ASSERT_TRUE(stored.has_value() && stored->has_value());
    ASSERT_TRUE(run(storage::cache::put(*storage, "meta/heroes/7d/all", (*stored)->payload, platform::unix_now() - 3600)));
    boost::json::array picks = served_picks;
    for (boost::json::value& pick : picks) {
        boost::json::object& figures = pick.as_object();
        figures["matches"] = figures.at("matches").to_number<std::int64_t>() * 2;
        figures["wins"] = figures.at("wins").to_number<std::int64_t>() * 2;
    }
    fake.answer(HERO_STATS, boost::json::serialize(picks));
    fake.hold(HERO_STATS);
    ASSERT_NO_FATAL_FAILURE(click(find("segment_0", find("period_selector"))));
    ASSERT_TRUE(pump_until([&] { return fake.in_flight(HERO_STATS) == 1 && heroes_list() != nullptr; }));
    ASSERT_EQ(heroes()->hero_list_state(), LoadState::Loaded);
    ASSERT_TRUE(laid_out());
    QQuickItem* view = heroes_list();
    EXPECT_TRUE(first_row_at_top(view));
    ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
    const Place before = place_of(view, heroes()->hero_list_rows(), "id");
    const QString matches_before = before.row->property("matches").toString();
    fake.release(HERO_STATS);
    ASSERT_TRUE(pump_until([&] { return before.row.isNull() || before.row->property("matches").toString() != matches_before; }));
    ASSERT_TRUE(settle_screen());
    expect_kept(view, heroes()->hero_list_rows(), "id", before);
}

// Escape on the heroes page shows the whole list from its first row, scrolled
// halfway before: with nothing to clear, and with a search to clear that
// keeps half the rows, so that the others come back in place around them.
TEST_F(ListOrderEndToEnd, EscapeShowsTheHeroesListFromItsFirstRow) {
    ASSERT_NO_FATAL_FAILURE(show_many_heroes());
    ASSERT_TRUE(settle_screen());
    // The smallest window, where half the heroes still reach below the view.
    ASSERT_NO_FATAL_FAILURE(resize({1080, 700}));

    const struct {
        const char* name;
        const char* search;
        int rows;  // that the search keeps
    } cases[] = {{"nothing to clear", "", 32}, {"a search that keeps half the heroes", "e", 16}};
    for (const auto& escape : cases) {
        SCOPED_TRACE(escape.name);
        if (*escape.search != '\0') {
            ASSERT_NO_FATAL_FAILURE(click(find("input", find("hero_search"))));
            for (const char* key = escape.search; *key != '\0'; ++key) QTest::keyClick(quick(), *key);
            ASSERT_TRUE(settle_screen());
        }
        QAbstractItemModel* rows = heroes()->hero_list_rows();
        ASSERT_EQ(rows->rowCount(), escape.rows);
        QQuickItem* view = heroes_list();
        ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
        // A reset would take the view to its top by itself.
        QSignalSpy resets(rows, &QAbstractItemModel::modelReset);
        QTest::keyClick(quick(), Qt::Key_Escape);
        ASSERT_TRUE(settle_screen());
        ASSERT_EQ(heroes()->hero_search_text(), "");
        ASSERT_EQ(heroes()->hero_list_rows(), rows);
        ASSERT_EQ(rows->rowCount(), 32);
        ASSERT_EQ(resets.count(), 0) << "the rows were replaced, not updated in place";
        ASSERT_EQ(heroes_list(), view) << "the list was made again";
        EXPECT_TRUE(first_row_at_top(view));
    }
}

// The per-hero table: "MATCHS" twice (the fewest matches first, then the
// most), then every other heading, at both sizes; then a refresh in which
// the player has played one match more.
TEST_F(ListOrderEndToEnd, ThePerHeroTableShowsEachOrderAskedForFromItsTopAndKeepsItsPlaceForARefresh) {
    serve_many_heroes();
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, LoadState::Loaded));
    ASSERT_TRUE(pump_until([&] { return hero_stats_list() != nullptr; }));
    ASSERT_TRUE(settle_screen());
    ASSERT_EQ(player()->hero_stats_rows()->rowCount(), static_cast<int>(ASTER_HEROES));

    // The start order is by matches, the most first: "MATCHS" turns it to
    // the fewest first, then back.
    ASSERT_NO_FATAL_FAILURE(click_each_heading(
        {
            {"matches_title", 1, false, "matches-ascending"},
            {"matches_title", 1, true, "matches"},
            {"win_rate_title", 2, true, nullptr},
            {"kda_title", 3, true, nullptr},
            {"hero_title", 0, false, nullptr},
            {"matches_title", 1, true, nullptr},
        },
        [&] { return hero_stats_list(); },
        [&] { return std::pair(player()->hero_stats_sort_column(), player()->hero_stats_descending()); },
        "list-order-hero-stats"));

    // One match more, the newest, on the hero with the most, who stays first.
    QQuickItem* view = hero_stats_list();
    ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
    const Place before = place_of(view, player()->hero_stats_rows(), "id");
    const QVariant most_played = model_value(player()->hero_stats_rows(), 0, "id");
    const QVariant matches_before = model_value(player()->hero_stats_rows(), 0, "matches");
    boost::json::array matches = served_history;
    boost::json::object newest = matches.front().as_object();
    newest["match_id"] = 70600000;
    newest["hero_id"] = most_played.toString().toUInt();
    newest["start_time"] = fake.served_time(FakeServices::FIXTURE_NOW);
    matches.insert(matches.begin(), newest);
    fake.answer(history_path(ASTER), boost::json::serialize(matches));
    Q_EMIT globals().navigation()->refresh_requested(0);
    ASSERT_TRUE(pump_until([&] {
        return !player()->refreshing() && model_value(player()->hero_stats_rows(), 0, "matches") != matches_before;
    }));
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(model_value(player()->hero_stats_rows(), 0, "id"), most_played);
    expect_kept(view, player()->hero_stats_rows(), "id", before);
}

// The friends ladder of eighteen players, each with a history of its own
// length: every sortable head, asked while scrolled halfway; then a tick of
// the player under the pointer, which rebuilds the ladder in the same order.
TEST_F(ListOrderEndToEnd, TheFriendsLadderShowsEachOrderAskedForFromItsTopAndKeepsItsPlaceForATick) {
    const boost::json::array played = boost::json::parse(fake.fixture_body(history_path(1002))).as_array();
    std::vector<std::uint32_t> followed;
    for (std::uint32_t index = 0; index < 18; ++index) {
        const std::uint32_t account = 2001 + index;
        followed.push_back(account);
        fake.answer(fmt::format("/v1/players/{}/rank", account), fake.fixture_body("/v1/players/1002/rank"));
        const std::size_t length = 4 + (index * 7) % 37;
        const boost::json::array history(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(length));
        fake.answer(history_path(account), boost::json::serialize(history));
    }
    write_settings({.account_id = ASTER});
    ASSERT_NO_FATAL_FAILURE(follow(followed));
    ASSERT_NO_FATAL_FAILURE(start());
    globals().navigation()->set_current_page(3);
    ASSERT_TRUE(pump_until([&] { return features->friends->refresh_slot.idle(); }, 20s));
    ASSERT_TRUE(settle_screen());
    ASSERT_TRUE(pump_until([&] { return ladder_lines() != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(resize({1080, 700}));
    ASSERT_EQ(friends()->ladder_rows()->rowCount(), 18);

    const struct {
        const char* head;
        int key;
    } clicks[] = {{"matches_head", 3}, {"win_rate_head", 1}, {"kda_head", 2}, {"rank_head", 0}, {"matches_head", 3}};
    for (const auto& click_on : clicks) {
        SCOPED_TRACE(click_on.head);
        QQuickItem* view = ladder_lines();
        ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
        ASSERT_NO_FATAL_FAILURE(click(find(click_on.head, loaded("ladder_slot"))));
        ASSERT_TRUE(settle_screen());
        ASSERT_EQ(friends()->sort_key(), click_on.key);
        EXPECT_TRUE(first_row_at_top(view));
    }

    QQuickItem* view = ladder_lines();
    ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
    const Place before = place_of(view, friends()->ladder_rows(), "account_id");
    ASSERT_NO_FATAL_FAILURE(click(find("tick_box", before.row)));
    ASSERT_TRUE(settle_screen());
    ASSERT_EQ(friends()->ticked_count(), 1);
    EXPECT_TRUE(before.row.isNull() || before.row->property("ticked").toBool());
    expect_kept(view, friends()->ladder_rows(), "account_id", before);
}

// The history of 155 matches: the result and queue filters and the hero
// field, each changed while scrolled halfway; then a refresh that brings a
// newer match.
TEST_F(ListOrderEndToEnd, TheHistoryShowsEachFilterAskedForFromItsTopAndKeepsItsPlaceForARefresh) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    globals().navigation()->set_current_page(1);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, LoadState::Loaded));
    ASSERT_TRUE(pump_until([&] { return history_list() != nullptr; }));
    ASSERT_TRUE(settle_screen());

    const struct {
        const char* selector;
        int segment;
    } choices[] = {{"result_selector", 1}, {"queue_selector", 1}, {"result_selector", 0}, {"queue_selector", 0},
                   {"result_selector", 2}, {"result_selector", 0}};
    for (const auto& choice : choices) {
        SCOPED_TRACE(fmt::format("{} {}", choice.selector, choice.segment));
        ASSERT_NO_FATAL_FAILURE(scroll_halfway(history_list()));
        ASSERT_NO_FATAL_FAILURE(click_segment(choice.selector, choice.segment, loaded("filter_slot")));
        ASSERT_TRUE(settle_screen());
        ASSERT_NE(history_list(), nullptr);
        EXPECT_TRUE(first_row_at_top(history_list()));
    }
    ASSERT_NO_FATAL_FAILURE(scroll_halfway(history_list()));
    ASSERT_NO_FATAL_FAILURE(click(find("input", find("hero_field", loaded("filter_slot")))));
    QTest::keyClick(quick(), 'o');
    ASSERT_TRUE(settle_screen());
    ASSERT_EQ(player()->history_hero_filter(), "o");
    EXPECT_TRUE(first_row_at_top(history_list()));
    QTest::keyClick(quick(), Qt::Key_Backspace);
    ASSERT_TRUE(settle_screen());

    // Escape clears the filters, and the whole history shows from its top:
    // the losses are more than half of it, so its rows move in place.
    ASSERT_NO_FATAL_FAILURE(click_segment("result_selector", 2, loaded("filter_slot")));
    ASSERT_TRUE(settle_screen());
    ASSERT_NO_FATAL_FAILURE(scroll_halfway(history_list()));
    QTest::keyClick(quick(), Qt::Key_Escape);
    ASSERT_TRUE(settle_screen());
    ASSERT_EQ(player()->history_result_filter(), 0);
    EXPECT_TRUE(first_row_at_top(history_list()));

    QQuickItem* view = history_list();
    ASSERT_NO_FATAL_FAILURE(scroll_halfway(view));
    const Place before = place_of(view, player()->history_rows(), "match_id_text");
    boost::json::array matches = boost::json::parse(fake.fixture_body(history_path(ASTER))).as_array();
    boost::json::object newest = matches.front().as_object();
    newest["match_id"] = 70600000;
    newest["start_time"] = fake.served_time(FakeServices::FIXTURE_NOW);
    matches.insert(matches.begin(), newest);
    fake.answer(history_path(ASTER), boost::json::serialize(matches));
    const int shown = player()->history_rows()->rowCount();
    Q_EMIT globals().navigation()->refresh_requested(1);
    ASSERT_TRUE(pump_until([&] { return !player()->refreshing() && player()->history_rows()->rowCount() == shown + 1; }));
    ASSERT_TRUE(settle_screen());
    expect_kept(view, player()->history_rows(), "match_id_text", before);
}

}  // namespace
}  // namespace zendrift::testing_support
