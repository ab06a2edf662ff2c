// The History page through the whole program, against the fake web
// services, driven as a person would: clicks on the selectors, keys in the
// hero field, a click on a row, the back link and Escape. What the page
// shows is read from the window's items; screenshots of the history and of
// a match detail are saved at both window sizes in both appearances.

#include <QAbstractItemModel>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;

constexpr std::uint32_t ASTER = 1001;  // 155 matches of every queue kind; 81000001 is its second
constexpr std::uint32_t EMPTY = 1007;  // no matches at all
constexpr int ASTER_MATCHES = 155;

// The queue labels of the French interface, by match kind.
const char* const QUEUE_LABELS[] = {"Classé", "Standard", "Street Brawl", "Privé", "Autre"};

class HistoryPageEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }
    app::MatchDetailState* detail() { return globals().match_detail_state(); }


    void click_segment(const char* selector, int index) {
        QQuickItem* bar = loaded("filter_slot");
        ASSERT_NE(bar, nullptr);
        click(find(QString("segment_%1").arg(index), find(selector, bar)));
        // The rows under the new filter are picked on the worker.
        ASSERT_TRUE(settle_screen());
    }
    int current_segment(const char* selector) { return find(selector, loaded("filter_slot"))->property("current_index").toInt(); }

    void open_history_of(std::uint32_t account) {
        ASSERT_NO_FATAL_FAILURE(start());
        ASSERT_NE(catalog_ready(), nullptr);
        globals().navigation()->set_current_page(1);
        Q_EMIT player()->open_player(QString::number(account));
        ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, LoadState::Loaded));
        ASSERT_TRUE(pump_until([&] { return loaded("list_slot") != nullptr; }));
        // The pictures that come after the rows rebuild them once more.
        ASSERT_TRUE(settle_screen());
    }

    // The rows the table has built for its current model, top to bottom
    // (rows of a replaced model may linger until they are deleted).
    std::vector<QQuickItem*> shown_rows() {
        std::vector<QQuickItem*> rows;
        QQuickItem* table = loaded("match_list_slot");
        if (table == nullptr) return rows;
        QQuickItem* view = find("rows", table);
        const int count = view->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            if (row != nullptr) rows.push_back(row);
        }
        return rows;
    }
    QVariant row_role(QQuickItem* row, const char* role) {
        return row->property("row_data").value<QObject*>()->property(role);
    }
    int history_count() { return player()->history_rows()->rowCount(); }

    void type(const char* text) {
        for (const char* c = text; *c != 0; ++c) QTest::keyClick(quick(), *c);
    }
};

TEST_F(HistoryPageEndToEnd, TheHistoryOfAPlayerWithEveryQueueKindNarrowsByEachFilterClickedOrTyped) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(ASTER));
    ASSERT_NE(loaded("chart_slot"), nullptr);
    ASSERT_NE(loaded("filter_slot"), nullptr);
    ASSERT_NE(loaded("match_list_slot"), nullptr);
    EXPECT_EQ(find("count_tag")->property("text").toString(), "155");
    EXPECT_EQ(find("count_line")->property("text").toString(), "Aster Vale · 155 ENREGISTRÉS");

    std::set<int> kinds;
    for (int row = 0; row < history_count(); ++row) kinds.insert(model_value(player()->history_rows(), row, "queue").toInt());
    EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
    // Every row on screen names its own queue and result, in the stored order.
    std::vector<QQuickItem*> rows = shown_rows();
    ASSERT_GT(rows.size(), 5u);
    EXPECT_EQ(row_role(rows[1], "match_id_text").toString(), "81000001");
    for (QQuickItem* row : rows) {
        const int queue = row_role(row, "queue").toInt();
        EXPECT_EQ(find("queue", row)->property("text").toString(), QUEUE_LABELS[queue]);
        const bool won = row_role(row, "won").toBool();
        EXPECT_EQ(find("word", find("result", row))->property("text").toString(), won ? "VICTOIRE" : "DÉFAITE");
    }

    // Results: wins, then defeats; the shown count and the table follow.
    ASSERT_NO_FATAL_FAILURE(click_segment("result_selector", 1));
    EXPECT_EQ(player()->history_result_filter(), 1);
    const int wins = history_count();
    ASSERT_GT(wins, 0);
    for (QQuickItem* row : shown_rows()) EXPECT_TRUE(row_role(row, "won").toBool());
    EXPECT_EQ(find("count_tag")->property("text").toString(), QString::number(wins));
    ASSERT_NO_FATAL_FAILURE(click_segment("result_selector", 2));
    EXPECT_EQ(history_count(), ASTER_MATCHES - wins);
    for (QQuickItem* row : shown_rows()) EXPECT_FALSE(row_role(row, "won").toBool());
    ASSERT_NO_FATAL_FAILURE(click_segment("result_selector", 0));
    EXPECT_EQ(history_count(), ASTER_MATCHES);

    // Each queue keeps only its kind, and its rows say so.
    for (const int queue : {1, 2, 3}) {
        ASSERT_NO_FATAL_FAILURE(click_segment("queue_selector", queue));
        ASSERT_GT(history_count(), 0) << queue;
        for (QQuickItem* row : shown_rows()) {
            EXPECT_EQ(find("queue", row)->property("text").toString(), QUEUE_LABELS[queue - 1]) << queue;
        }
    }
    ASSERT_NO_FATAL_FAILURE(click_segment("queue_selector", 0));
    EXPECT_EQ(history_count(), ASTER_MATCHES);

    // The hero field, typed in capitals, keeps one hero's matches.
    ASSERT_NO_FATAL_FAILURE(click(find("hero_field")));
    type("VES");
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(player()->history_hero_filter(), "VES");
    ASSERT_GT(history_count(), 0);
    for (QQuickItem* row : shown_rows()) EXPECT_EQ(find("hero_name", row)->property("text").toString(), "Vesper");
}

TEST_F(HistoryPageEndToEnd, FiltersThatKeepNothingShowTheirPanelUnderTheFilterBar) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(ASTER));
    ASSERT_NO_FATAL_FAILURE(click_segment("queue_selector", 3));
    ASSERT_NO_FATAL_FAILURE(click(find("hero_field")));
    type("zzz");
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(player()->history_shown_count(), 0);
    ASSERT_NE(loaded("filtered_out_slot"), nullptr);
    EXPECT_EQ(find("heading", loaded("filtered_out_slot"))->property("text").toString(), "AUCUN MATCH NE CORRESPOND");
    EXPECT_EQ(loaded("match_list_slot"), nullptr);
    ASSERT_NE(loaded("filter_slot"), nullptr);
    EXPECT_NE(loaded("chart_slot"), nullptr);
    EXPECT_EQ(current_segment("queue_selector"), 3);
    EXPECT_EQ(find("input", loaded("filter_slot"))->property("text").toString(), "zzz");
    // The panel stands below the bar.
    EXPECT_GE(scene_rect(loaded("filtered_out_slot")).top(), scene_rect(loaded("filter_slot")).bottom() + 12 - 0.5);
}

TEST_F(HistoryPageEndToEnd, APlayerWithoutMatchesShowsOnlyTheNoMatchPanel) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(EMPTY));
    EXPECT_EQ(player()->history_total_count_text(), "0");
    ASSERT_NE(loaded("no_match_slot"), nullptr);
    EXPECT_EQ(find("heading", loaded("no_match_slot"))->property("text").toString(), "AUCUN MATCH");
    EXPECT_EQ(loaded("chart_slot"), nullptr);
    EXPECT_EQ(loaded("filter_slot"), nullptr);
    EXPECT_EQ(loaded("match_list_slot"), nullptr);
    EXPECT_EQ(loaded("filtered_out_slot"), nullptr);
}

TEST_F(HistoryPageEndToEnd, AMatchOpenedRightAfterAnotherShowsOnlyTheSecond) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(ASTER));
    fake.hold("/v1/matches/81000001/*");
    Q_EMIT player()->open_match("81000001");
    ASSERT_TRUE(pump_until([&] { return fake.in_flight("/v1/matches/81000001/*") == 1; }));
    Q_EMIT player()->open_match("81000002");
    ASSERT_TRUE(pump_until([&] { return loaded("detail_slot") != nullptr; }));
    QQuickItem* page = loaded("detail_slot");
    EXPECT_EQ(find("title", page)->property("text").toString(), "Match 81000002");
    ASSERT_TRUE(eventually_holds([&] { return detail()->match_state(); }, LoadState::Loaded));
    fake.release("/v1/matches/81000001/*");
    ASSERT_TRUE(settle_screen());  // the first match's late answer has come and gone
    EXPECT_EQ(detail()->match_id_text(), "81000002");
    EXPECT_EQ(find("title", page)->property("text").toString(), "Match 81000002");
    ASSERT_NE(loaded("queue_slot", page), nullptr);
    EXPECT_EQ(loaded("queue_slot", page)->property("text").toString(), "Standard");

    // While a third match loads, its title shows at once and no queue at all.
    fake.hold("/v1/matches/81000003/*");
    Q_EMIT player()->open_match("81000003");
    ASSERT_TRUE(laid_out());
    EXPECT_EQ(find("title", page)->property("text").toString(), "Match 81000003");
    EXPECT_EQ(loaded("queue_slot", page), nullptr);
    QQuickItem* bars = loaded("loading_slot", page);
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->width(), find("body", page)->width());
    fake.release("/v1/matches/81000003/*");
    ASSERT_TRUE(eventually_holds([&] { return detail()->match_state(); }, LoadState::Loaded));
    EXPECT_EQ(loaded("queue_slot", page)->property("text").toString(), "Street Brawl");
}

TEST_F(HistoryPageEndToEnd, BackFromARowsMatchKeepsTheFiltersAndEscapeClearsThem) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(ASTER));
    ASSERT_NO_FATAL_FAILURE(click_segment("queue_selector", 1));
    ASSERT_NO_FATAL_FAILURE(click_segment("result_selector", 2));
    const int shown = history_count();
    std::vector<QQuickItem*> rows = shown_rows();
    ASSERT_FALSE(rows.empty());
    const QString clicked = row_role(rows[0], "match_id_text").toString();
    ASSERT_NO_FATAL_FAILURE(click(rows[0]));
    EXPECT_TRUE(detail()->detail_open());
    EXPECT_EQ(detail()->match_id_text(), clicked);
    ASSERT_TRUE(pump_until([&] { return loaded("detail_slot") != nullptr; }));
    EXPECT_EQ(loaded("history_slot"), nullptr);
    // The header stays above the detail.
    EXPECT_EQ(find("page_frame")->property("title").toString(), "HISTORIQUE");

    ASSERT_NO_FATAL_FAILURE(click(find("back_button", loaded("detail_slot"))));
    EXPECT_FALSE(detail()->detail_open());
    ASSERT_TRUE(pump_until([&] { return loaded("filter_slot") != nullptr; }));
    EXPECT_EQ(current_segment("queue_selector"), 1);
    EXPECT_EQ(current_segment("result_selector"), 2);
    EXPECT_EQ(history_count(), shown);

    // Escape on the history: every filter back to all, and the whole list.
    Q_EMIT player()->open_match(clicked);
    ASSERT_TRUE(pump_until([&] { return loaded("detail_slot") != nullptr; }));
    QTest::keyClick(quick(), Qt::Key_Escape);
    ASSERT_TRUE(settle_screen());
    EXPECT_FALSE(detail()->detail_open());
    ASSERT_TRUE(pump_until([&] { return loaded("filter_slot") != nullptr; }));
    EXPECT_EQ(current_segment("queue_selector"), 0);
    EXPECT_EQ(current_segment("result_selector"), 0);
    EXPECT_EQ(history_count(), ASTER_MATCHES);
    EXPECT_EQ(find("count_tag")->property("text").toString(), "155");
}

// F5 brings a fresh copy of the history with a new match and changed rows,
// as the fresh copy that follows a cached one does: the list stays where it
// was scrolled, with the same row and the same delegate under the pointer.
TEST_F(HistoryPageEndToEnd, AFreshCopyWithANewMatchAndChangedRowsLeavesTheListWhereItWasScrolled) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(ASTER));
    QQuickItem* view = find("rows", loaded("match_list_slot"));
    ASSERT_NE(view, nullptr);
    const QRectF box = scene_rect(view);
    const QPointF pointer(box.center().x(), box.top() + box.height() * 0.6);
    const auto row_index = [&](QQuickItem* row) {
        const QString id = row_role(row, "match_id_text").toString();
        for (int index = 0; index < history_count(); ++index) {
            if (model_value(player()->history_rows(), index, "match_id_text").toString() == id) return index;
        }
        return -1;
    };
    view->setProperty("contentY", 2000.0);
    ASSERT_TRUE(pump_until([&] {
        QQuickItem* row = row_under(view, pointer);
        return row != nullptr && row_index(row) > 20;
    }));
    QPointer<QQuickItem> row = row_under(view, pointer);
    const QString under = row_role(row, "match_id_text").toString();
    const QString first = model_value(player()->history_rows(), 0, "match_id_text").toString();
    const double scrolled = view->property("contentY").toDouble();
    const QString kills_before = find("kda_line", row)->property("text").toString();

    // The world moves on: a match newer than all, and two more kills in the
    // match under the pointer and in the newest one until now.
    const std::string history = fmt::format("/v1/players/{}/match-history", ASTER);
    boost::json::array matches = boost::json::parse(fake.fixture_body(history)).as_array();
    for (boost::json::value& match : matches) {
        const std::string id = std::to_string(match.at("match_id").to_number<std::uint64_t>());
        if (id == under.toStdString() || id == first.toStdString()) {
            match.as_object()["player_kills"] = match.at("player_kills").to_number<std::int64_t>() + 2;
        }
    }
    boost::json::object newest = matches.front().as_object();
    newest["match_id"] = 70600000;
    newest["start_time"] = fake.served_time(FakeServices::FIXTURE_NOW);
    matches.insert(matches.begin(), newest);
    fake.answer(history, boost::json::serialize(matches));

    Q_EMIT globals().navigation()->refresh_requested(1);
    ASSERT_TRUE(pump_until([&] { return history_count() == ASTER_MATCHES + 1 && !player()->refreshing(); }));
    EXPECT_EQ(model_value(player()->history_rows(), 0, "match_id_text").toString(), "70600000");
    ASSERT_FALSE(row.isNull()) << "the row under the pointer was rebuilt";
    EXPECT_EQ(row_under(view, pointer), row.data()) << "another delegate under the pointer";
    EXPECT_EQ(row_role(row, "match_id_text").toString(), under);
    EXPECT_NE(find("kda_line", row)->property("text").toString(), kills_before) << "the row under the pointer changed in place";
    EXPECT_NEAR(view->property("contentY").toDouble(), scrolled, 0.5);
}

TEST_F(HistoryPageEndToEnd, ScreenshotsOfTheHistoryAndOfAMatchDetail) {
    ASSERT_NO_FATAL_FAILURE(open_history_of(ASTER));
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            save_screenshot("history", size, night);
            const std::vector<std::pair<const char*, QRectF>> regions{
                {"header", scene_rect(find("page_frame"))},
                {"chart", scene_rect(find("chart_slot"))},
                {"filters", scene_rect(find("filter_slot"))},
                {"list", scene_rect(find("match_list_slot"))},
            };
            expect_stacked(regions, size);
            EXPECT_DOUBLE_EQ(scene_rect(find("match_list_slot")).width(), std::min(size.width() - 112 - 64, 1180));
            EXPECT_GE(shown_rows().size(), 8u) << size.width();
        }
    }

    Q_EMIT player()->open_match("81000001");
    ASSERT_TRUE(eventually_holds([&] { return detail()->match_state(); }, LoadState::Loaded));
    ASSERT_TRUE(pump_until([&] { return loaded("scoreboard_slot", loaded("detail_slot")) != nullptr; }));
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            save_screenshot("match-detail", size, night);
            QQuickItem* page = loaded("detail_slot");
            const std::vector<std::pair<const char*, QRectF>> regions{
                {"header", scene_rect(find("page_frame"))},
                {"heading", scene_rect(find("heading", page))},
                {"body", scene_rect(find("body", page))},
            };
            expect_stacked(regions, size);
            QQuickItem* board = loaded("scoreboard_slot", page);
            ASSERT_NE(board, nullptr);
            // The viewed player's line carries the mark.
            int viewed = 0;
            std::function<void(QQuickItem*)> count_viewed = [&](QQuickItem* item) {
                if (item->objectName() == "viewed_stripe" && item->parentItem()->property("viewed").toBool()) ++viewed;
                for (QQuickItem* child : item->childItems()) count_viewed(child);
            };
            count_viewed(board);
            EXPECT_EQ(viewed, 1);
        }
    }
}

}  // namespace
}  // namespace zendrift::testing_support
