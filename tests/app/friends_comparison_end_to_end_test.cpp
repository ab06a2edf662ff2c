// The side-by-side comparison through the whole program, against the fake
// web services: players ticked on the ladder by clicks and by the
// accessibility action, the comparison opened from the compare button, its
// columns read from the window's items, the back button, and screenshots of
// two and of four columns at both window sizes in both appearances.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFont>
#include <QMetaObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTest>

#include <string>
#include <utility>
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

constexpr std::uint32_t ME = 1001;
// Followed in this order, and one more than a comparison takes, so that a fifth tick can be tried.
const std::vector<std::uint32_t> FIVE{1002, 1003, 1005, 1006, 1008};

// The fake's hold and release must name the same path, so both take it from here.
std::string history_path(std::uint32_t account) { return fmt::format("/v1/players/{}/match-history", account); }

// Drives the ladder and the comparison as a user would. open_ladder prepares the data and starts
// the program, tick and compare press what is on screen, and cards and check_regions read what
// came of it. The void helpers assert inside themselves, which ends only the helper, so callers
// wrap them in ASSERT_NO_FATAL_FAILURE to stop the test too.
class FriendsComparisonEndToEnd : public EndToEndTest {
protected:
    app::FriendsState* state() { return globals().friends_state(); }


    // Presses the item through its accessibility interface instead of a pointer event, so a
    // refusal has to hold on this way in as well.
    void press_by_accessibility(QQuickItem* item) {
        ASSERT_NE(item, nullptr);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->actionInterface(), nullptr);
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(laid_out());
    }

    // Settings and favourites are written before start(), so the program finds them on its first
    // load. Pass false when the test holds back an answer: the refresh cannot finish then, and
    // waiting for it would run into the 20 seconds.
    void open_ladder(bool wait_for_refresh = true) {
        write_settings({.account_id = ME});
        // Each player gets a later time than the one before, 1000 to 1004, so no two were added at
        // the same moment.
        std::int64_t added_at = 1'000;
        for (const std::uint32_t account : FIVE) {
            ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
        }
        ASSERT_NO_FATAL_FAILURE(start());
        globals().navigation()->set_current_page(3);
        if (wait_for_refresh) {
            ASSERT_TRUE(pump_until([&] { return features->friends->refresh_slot.idle(); }, 20s));
            ASSERT_TRUE(settle_screen());
        }
        ASSERT_TRUE(pump_until([&] { return loaded("ladder_slot") != nullptr; }));
    }

    // The ladder's row for this account, or null when the list has no item for it. Callers look it
    // up anew for each use instead of keeping the pointer, since a tick rebuilds the ladder.
    QQuickItem* line_of(std::uint32_t account) {
        QQuickItem* view = find("lines", loaded("ladder_slot"));
        if (view == nullptr) return nullptr;
        const int count = view->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* line = nullptr;
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, index));
            // A list view makes items only for rows in or near sight, so an index below the count
            // may still give null.
            if (line != nullptr && line->property("account_id").toString() == QString::number(account)) return line;
        }
        return nullptr;
    }
    // The ladder's last rebuild has ended and its rows are on screen; other
    // loads may still be held.
    bool ladder_shown() { return pump_until([&] { return features->friends->ladder_slot.idle(); }) && laid_out(); }
    // Clicks the box and waits for the ladder alone, not for the whole program, so it also works
    // while an answer is held. It does not check that the tick was accepted: a refused fifth one
    // passes through here too.
    void tick(std::uint32_t account) {
        ASSERT_NO_FATAL_FAILURE(click(find("tick_box", line_of(account))));
        ASSERT_TRUE(ladder_shown());
    }

    // Ticks the players in this order, compares and waits for the columns.
    void compare(const std::vector<std::uint32_t>& accounts) {
        // One at a time, each shown before the next click, because the order of the ticks becomes
        // the order of the columns.
        for (const std::uint32_t account : accounts) ASSERT_NO_FATAL_FAILURE(tick(account));
        ASSERT_NO_FATAL_FAILURE(click(find("compare_button", loaded("ladder_slot"))));
        ASSERT_TRUE(eventually_holds([&] { return state()->comparison_state(); }, LoadState::Loaded, 20s));
        // The state can say Loaded before the window has made the columns, so both are waited for.
        ASSERT_TRUE(pump_until([&] { return loaded("columns_slot") != nullptr; }));
        ASSERT_TRUE(settle_screen());
    }

    // The columns from left to right, in the repeater's order. Empty while there is no repeater,
    // so it can be polled until the columns are there.
    std::vector<QQuickItem*> cards() {
        std::vector<QQuickItem*> shown;
        QQuickItem* repeater = find("cards", loaded("columns_slot"));
        if (repeater == nullptr) return shown;
        for (int index = 0; index < repeater->property("count").toInt(); ++index) {
            QQuickItem* card = nullptr;
            QMetaObject::invokeMethod(repeater, "itemAt", Q_RETURN_ARG(QQuickItem*, card), Q_ARG(int, index));
            if (card != nullptr) shown.push_back(card);
        }
        return shown;
    }
    QString account_of(QQuickItem* card) {
        return card->property("account_id").toString();
    }

    // Every main region inside the page's content column, the columns side
    // by side and none over another.
    void check_regions(QSize size) {
        // Needs the comparison on screen, in a window that already has the given size.
        QQuickItem* comparison = loaded("comparison_slot");
        ASSERT_NE(comparison, nullptr);
        const QRectF header = scene_rect(find("header_row", comparison));
        const QRectF body = scene_rect(find("body", comparison));
        EXPECT_GE(header.top(), scene_rect(find("page_frame")).bottom());
        EXPECT_GE(body.top(), header.bottom() + 16 - 0.5);
        // Half a pixel is allowed for rounding. At 1280x800 a region must lie between 143.5 and
        // 1248.5 across and end by 776.5; at 1080x700 the right and bottom limits become 1048.5
        // and 676.5.
        for (const QRectF& region : {header, body}) {
            EXPECT_GE(region.left(), 104 + 8 + 32 - 0.5);
            EXPECT_LE(region.right(), size.width() - 32 + 0.5);
            EXPECT_LE(region.bottom(), size.height() - 24 + 0.5);
        }
        const std::vector<QQuickItem*> shown = cards();
        for (std::size_t index = 0; index < shown.size(); ++index) {
            const QRectF card = scene_rect(shown[index]);
            EXPECT_GE(card.left(), body.left() - 0.5) << index;
            EXPECT_LE(card.right(), body.right() - 10 + 0.5) << index;
            if (index > 0) {
                // An exact gap rather than a minimum: it shows at once that neighbours do not
                // overlap and that they stand in index order.
                EXPECT_NEAR(card.left(), scene_rect(shown[index - 1]).right() + 24, 0.5) << index;
            }
            // The name and the figures fit in the column, never over its edge.
            for (const char* part : {"name", "rank_name", "favourites_heading"}) {
                EXPECT_LE(scene_rect(find(part, shown[index])).right(), card.right() + 0.5) << part;
            }
        }
    }
};

TEST_F(FriendsComparisonEndToEnd, ThreeTickedPlayersAreComparedInTickOrderWithTheBestValuesFlagged) {
    ASSERT_NO_FATAL_FAILURE(open_ladder());
    // Neither the order of the account numbers nor the order they were followed in, so only the
    // tick order can give these columns.
    const std::vector<std::uint32_t> order{1008, 1002, 1006};
    ASSERT_NO_FATAL_FAILURE(compare(order));
    // The ladder is unloaded while the comparison shows, so its items must not be used from here
    // on.
    EXPECT_EQ(loaded("ladder_slot"), nullptr);

    const std::vector<QQuickItem*> shown = cards();
    ASSERT_EQ(shown.size(), 3u);
    // The window is compared with the model's own values, not with fixed figures, so the test
    // checks that each column shows its row.
    const QAbstractItemModel* rows = state()->comparison_rows();
    int flagged = 0;
    for (std::size_t index = 0; index < shown.size(); ++index) {
        SCOPED_TRACE(index);
        const int row = static_cast<int>(index);
        EXPECT_EQ(account_of(shown[index]), QString::number(order[index]));
        // Ties each stat's item in the column to the model's role for the best flag and the role
        // for its text.
        const struct {
            const char* stat;
            const char* best_role;
            const char* value_role;
        } stats[] = {{"win_rate_row", "best_win_rate", "win_rate_text"},
                     {"matches_row", "best_matches", "matches_text"},
                     {"kda_row", "best_kda", "kda_text"}};
        for (const auto& stat : stats) {
            QQuickItem* stat_row = find(stat.stat, shown[index]);
            const bool best = model_value(rows, row, stat.best_role).toBool();
            flagged += best ? 1 : 0;
            QQuickItem* chip = find("chip", stat_row);
            QQuickItem* plain = find("plain_value", stat_row);
            // The best value is drawn as a chip and the others as plain text. Exactly one of the
            // two exists, and its text is read below whichever it is.
            EXPECT_EQ(chip != nullptr, best) << stat.stat;
            EXPECT_EQ(plain == nullptr, best) << stat.stat;
            QQuickItem* value = best ? chip : plain;
            ASSERT_NE(value, nullptr);
            EXPECT_EQ(value->property("text").toString(), model_value(rows, row, stat.value_role).toString());
        }
        // The KDA's detail line under its value.
        EXPECT_EQ(find("detail", find("kda_row", shown[index]))->property("text").toString(),
                  model_value(rows, row, "kda_detail").toString());
        // The heroes in common with this player's figures, bold where they are the best.
        const QAbstractItemModel* common = nested_model(rows, row, "common_heroes");
        ASSERT_NE(common, nullptr);
        QQuickItem* common_lines = find("lines", loaded("common_slot", shown[index]));
        // The list exists only when there are heroes in common. With none the loop below does not
        // run, so the null list is not touched.
        ASSERT_EQ(common_lines != nullptr, common->rowCount() > 0);
        for (int hero = 0; hero < common->rowCount(); ++hero) {
            QQuickItem* line = nullptr;
            QMetaObject::invokeMethod(common_lines, "itemAt", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, hero));
            ASSERT_NE(line, nullptr);
            const QString figures = model_value(common, hero, "text").toString();
            EXPECT_EQ(find("hero_name", line)->property("text").toString(),
                      model_value(common, hero, "hero_name").toString());
            // An empty text in the model means this player never played the hero, and the line
            // says so in words instead of staying blank.
            EXPECT_EQ(find("figures", line)->property("text").toString(),
                      figures.isEmpty() ? QString::fromUtf8("jamais joué") : figures);
            const bool best = model_value(common, hero, "best").toBool();
            EXPECT_EQ(find("figures", line)->property("font").value<QFont>().weight(), best ? 700 : 500) << hero;
        }
    }
    // These three players differ in every figure: each stat has its holder.
    EXPECT_EQ(flagged, 3);
}

TEST_F(FriendsComparisonEndToEnd, BackToTheLadderWhileTheComparisonLoadsDropsIt) {
    // 1003's figures come only once the comparison was left: it has to load them itself.
    fake.hold(history_path(1003));
    // Without waiting for the refresh, which cannot end while 1003's history is held.
    ASSERT_NO_FATAL_FAILURE(open_ladder(false));
    // The rows are there before all the figures are, so both players can be ticked already.
    ASSERT_TRUE(pump_until([&] { return line_of(1002) != nullptr && line_of(1003) != nullptr; }));
    ASSERT_NO_FATAL_FAILURE(tick(1002));
    ASSERT_NO_FATAL_FAILURE(tick(1003));
    ASSERT_NO_FATAL_FAILURE(click(find("compare_button", loaded("ladder_slot"))));
    ASSERT_TRUE(pump_until([&] { return loaded("comparison_slot") != nullptr; }));
    // Makes sure the comparison is still waiting for 1003; otherwise going back would not be a
    // return in the middle of a load.
    ASSERT_EQ(state()->comparison_state(), LoadState::Loading);
    ASSERT_NE(loaded("loading_slot", loaded("comparison_slot")), nullptr);

    ASSERT_NO_FATAL_FAILURE(click(find("back_button", loaded("comparison_slot"))));
    EXPECT_FALSE(state()->comparing());
    ASSERT_TRUE(pump_until([&] { return loaded("ladder_slot") != nullptr; }));
    EXPECT_EQ(loaded("comparison_slot"), nullptr);
    // Once the late answer is in, nothing of the dropped comparison shows.
    fake.release(history_path(1003));
    // The released answer has to be worked through first, or the checks below could pass simply
    // because it had not arrived yet.
    ASSERT_TRUE(settle_screen());
    EXPECT_FALSE(state()->comparing());
    EXPECT_NE(state()->comparison_state(), LoadState::Loaded);
    EXPECT_EQ(state()->comparison_rows()->rowCount(), 0);
    EXPECT_NE(loaded("ladder_slot"), nullptr);
}

TEST_F(FriendsComparisonEndToEnd, OneOrFiveTickedPlayersAreRefusedByTheButtonAndItsAccessibilityAction) {
    ASSERT_NO_FATAL_FAILURE(open_ladder());
    // Kept for the whole test: the ladder stays loaded until the comparison opens, and the button
    // is not part of the rows a tick rebuilds.
    QQuickItem* button = find("compare_button", loaded("ladder_slot"));
    ASSERT_NE(button, nullptr);

    ASSERT_NO_FATAL_FAILURE(tick(1005));
    EXPECT_FALSE(button->isEnabled());
    // The button is pressed although it is disabled, by pointer and by action, to show that
    // neither opens a comparison of one.
    ASSERT_NO_FATAL_FAILURE(click(button));
    ASSERT_NO_FATAL_FAILURE(press_by_accessibility(button));
    EXPECT_FALSE(state()->comparing());

    // A fifth tick is refused, by the pointer and by the tick box's action.
    for (const std::uint32_t account : {1002, 1003, 1006}) ASSERT_NO_FATAL_FAILURE(tick(account));
    EXPECT_EQ(state()->ticked_count(), 4);
    ASSERT_NO_FATAL_FAILURE(tick(1008));
    ASSERT_NO_FATAL_FAILURE(press_by_accessibility(find("tick_box", line_of(1008))));
    ASSERT_TRUE(ladder_shown());
    EXPECT_EQ(state()->ticked_count(), 4);
    // The box itself must stay unticked as well, not just the count, or the screen would show a
    // choice the program does not hold.
    EXPECT_FALSE(find("tick_box", line_of(1008))->property("checked").toBool());

    // Four compare, through the accessibility action too.
    ASSERT_NO_FATAL_FAILURE(press_by_accessibility(button));
    ASSERT_TRUE(eventually_holds([&] { return state()->comparison_state(); }, LoadState::Loaded, 20s));
    ASSERT_TRUE(pump_until([&] { return cards().size() == 4u; }));
    // 1005 was ticked first, so it leads although 1002 has the lower number.
    EXPECT_EQ(account_of(cards()[0]), "1005");
}

TEST_F(FriendsComparisonEndToEnd, ScreenshotsOfTwoAndOfFourColumns) {
    ASSERT_NO_FATAL_FAILURE(open_ladder());
    const std::vector<std::pair<const char*, std::vector<std::uint32_t>>> comparisons{
        {"friends-comparison-2", {1002, 1006}}, {"friends-comparison-4", {1008, 1002, 1003, 1006}}};
    for (const auto& [name, accounts] : comparisons) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(compare(accounts));
        ASSERT_EQ(cards().size(), accounts.size());
        for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
            for (const bool night : {true, false}) {
                save_screenshot(name, size, night);
                // Measured right after the picture, while the window still has the size and
                // appearance it was taken in.
                ASSERT_NO_FATAL_FAILURE(check_regions(size));
            }
        }
        ASSERT_NO_FATAL_FAILURE(click(find("back_button", loaded("comparison_slot"))));
        ASSERT_TRUE(pump_until([&] { return loaded("ladder_slot") != nullptr; }));
        // Ticks outlast the comparison, so pressing the same boxes again takes them off. If 1002
        // and 1006 stayed ticked, the second round's press on 1002 would remove it instead of
        // adding it.
        for (const std::uint32_t account : accounts) ASSERT_NO_FATAL_FAILURE(tick(account));
        ASSERT_TRUE(eventually_holds([&] { return state()->ticked_count(); }, 0));
    }
}

}  // namespace
}  // namespace zendrift::testing_support
