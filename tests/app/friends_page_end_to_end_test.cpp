// The Friends page through the whole program, against the fake web
// services, driven through the window as a person would: clicks on the
// column heads, the tick boxes, the compare button and a line's remove
// button, the wheel over a long ladder. What the page shows is read from
// the window's items; screenshots are saved at both window sizes in both
// appearances.

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointF>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/features/friends.hpp"
#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "core/view/number_format.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

// Each test prepares the stored follows and the fake answers first, then starts the program, goes
// to page 3 and waits until the refresh task is idle and the screen has settled. It then sends
// input to the window and checks both the state object and the items drawn from it. Items are
// looked up by name inside what a slot has loaded, and an empty slot gives null, which is how a
// hidden banner, ladder or comparison is recognised. Input is handled partly through the event
// loop, so a step that reads the screen has to wait for layout or settling after the step that
// changed it. The parameterised tests at the end measure rectangles in scene coordinates for two
// window sizes, two appearances and two languages.
constexpr std::uint32_t ME = 1001;
const std::vector<std::uint32_t> FIVE{1002, 1003, 1005, 1006, 1008};
// One of the five, failing only in the tests that script a 503 for its history; in the others it
// loads like the rest.
constexpr std::uint32_t FAILING = 1005;

std::string history_path(std::uint32_t account) { return fmt::format("/v1/players/{}/match-history", account); }

// A figure as shown ("1 234", "56,7 %", "2,31"); NaN for "—".
double shown_number(const QString& text) {
    // The separator comes from the number format in force, so a text must be read under the same
    // language it was drawn in.
    const std::string_view decimal = view::number_format().decimal_separator;
    const QString separator = QString::fromUtf8(decimal.data(), static_cast<qsizetype>(decimal.size()));
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isDigit()) plain += text[i];
        // A separator may be longer than one character, so the rest of the text is compared at
        // each position and one point is added where it begins. Digits are kept and anything else
        // is dropped: "56,7 %" becomes "56.7" and "1 234" becomes "1234".
        if (text.mid(i).startsWith(separator)) plain += '.';
    }
    // A text without digits leaves nothing to convert. NaN makes every ordering comparison false,
    // so a dash can't pass for a zero in a sort check.
    return plain.isEmpty() ? std::nan("") : plain.toDouble();
}

class FriendsPageEndToEnd : public EndToEndTest {
protected:
    app::FriendsState* state() { return globals().friends_state(); }


    // Presses through the accessibility interface, with no mouse or key event, so this route into
    // a control is tested on its own. A failed assertion only leaves this helper, so callers wrap
    // it in ASSERT_NO_FATAL_FAILURE to stop the test too.
    void press_by_accessibility(QQuickItem* item) {
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(item);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->actionInterface(), nullptr);
        access->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        ASSERT_TRUE(laid_out());
    }
    // One notch of the wheel over the item: down, or to the right with `sideways`.
    void wheel(QQuickItem* item, bool sideways = false) {
        const QPointF centre = centre_of(item);
        // Qt counts wheel angles in eighths of a degree, so 120 is the usual 15 degree notch. A
        // negative y moves the view down, a negative x to the right.
        const QPoint notch = sideways ? QPoint(-120, 0) : QPoint(0, -120);
        // The pixel delta is left null, so the angle is the only distance the event carries.
        QWheelEvent event(centre, quick()->mapToGlobal(centre.toPoint()), QPoint(), notch, Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // Flickable measures the wheel's speed between events: they need real times.
        wheel_time += 200;
        // The clock is the fixture's own: the first notch is stamped 1000200, the second 1000400,
        // however fast the test really runs.
        event.setTimestamp(wheel_time);
        QGuiApplication::sendEvent(quick(), &event);
        // Until the movement the notch started has ended, in every list it moved.
        ASSERT_TRUE(pump_until([&] {
            // The notch may have moved an ancestor instead of the item itself, so the whole parent
            // chain is checked. An item without a "moving" property yields an invalid value, which
            // reads as false and counts as still.
            for (QQuickItem* moved = item; moved != nullptr; moved = moved->parentItem()) {
                if (moved->property("moving").toBool()) return false;
            }
            return true;
        }));
        ASSERT_TRUE(laid_out());
    }

    quint64 wheel_time = 1'000'000;

    void follow(const std::vector<std::uint32_t>& accounts) {
        // Each player gets a later time than the one before (1000, 1001, 1002...), which records
        // the order of following. Equal times would leave that order undecided.
        std::int64_t added_at = 1'000;
        for (const std::uint32_t account : accounts) {
            ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
        }
    }
    bool refreshed() {
        // An idle slot says only that the task has ended; settling afterwards lets what it posted
        // reach the items. If the slot isn't idle within 20 seconds the result is false and the
        // settling is skipped.
        return pump_until([&] { return features->friends->refresh_slot.idle(); }, 20s) && settle_screen();
    }
    // Starts the program with the followed players and shows the Friends page.
    void open_ladder(const std::vector<std::uint32_t>& accounts, const char* language = "fr") {
        // Settings and follows are written before the start, because the program begins refreshing
        // followed players as it starts up. The default language matters too: the tests that
        // compare captions and labels expect the French texts.
        write_settings({.account_id = ME, .language = language});
        ASSERT_NO_FATAL_FAILURE(follow(accounts));
        ASSERT_NO_FATAL_FAILURE(start());
        globals().navigation()->set_current_page(3);
        ASSERT_TRUE(refreshed());
        // The refresh being over doesn't mean the page's items exist yet, so the slot is waited
        // for separately. Callers can then use its item without a null check.
        ASSERT_TRUE(pump_until([&] { return loaded("ladder_slot") != nullptr; }));
    }

    // The lines the table has built, top to bottom.
    std::vector<QQuickItem*> lines() {
        std::vector<QQuickItem*> shown;
        QQuickItem* view = find("lines", loaded("ladder_slot"));
        if (view == nullptr) return shown;
        // The count covers the whole model, while a list view builds delegates just for the rows
        // in and near its visible part.
        const int count = view->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* line = nullptr;
            // The line stays null for a row without a delegate, and such rows are skipped. In a
            // long ladder a position in the result is therefore not a model row.
            QMetaObject::invokeMethod(view, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, line), Q_ARG(int, index));
            if (line != nullptr) shown.push_back(line);
        }
        return shown;
    }
    // Gives null both for a player who isn't in the ladder and for one whose line is scrolled too
    // far away to be built.
    QQuickItem* line_of(std::uint32_t account) {
        for (QQuickItem* line : lines()) {
            if (line->property("account_id").toString() == QString::number(account)) return line;
        }
        return nullptr;
    }
};

TEST_F(FriendsPageEndToEnd, FivePlayersSortByEachHeadAndAFailedRefreshShowsTheBannerWithNoLineWaiting) {
    // Scripted before the program starts, since the start-up refresh already asks for this
    // history.
    fake.fail(history_path(FAILING), 503);
    ASSERT_NO_FATAL_FAILURE(open_ladder(FIVE));
    QQuickItem* ladder = loaded("ladder_slot");
    EXPECT_EQ(text_of("count_chip", ladder), "5");

    // One player failed: the banner says why, and no line is left waiting.
    ASSERT_NE(loaded("banner_slot", ladder), nullptr);
    EXPECT_EQ(text_of("message", loaded("banner_slot", ladder)),
              "Certains joueurs n'ont pas pu être actualisés — Service indisponible");
    ASSERT_EQ(lines().size(), 5u);
    for (QQuickItem* line : lines()) {
        EXPECT_FALSE(line->property("pending").toBool());
        // Reads the drawn text as well as the property: a line could stop being pending and still
        // draw the ellipsis.
        EXPECT_NE(text_of("win_rate", line), QString::fromUtf8("\u2026"));
    }
    EXPECT_EQ(text_of("matches", line_of(FAILING)), QString::fromUtf8("\u2014"));
    // The markup name stays text, and nothing asked for what it names.
    EXPECT_EQ(text_of("name", line_of(1006)).left(4), "<img");
    EXPECT_EQ(fake.count("/probe"), 0u);

    // Rank comes last and twice. The first click returns to it from another key; the second hits
    // the head that is already active, and the key and caption must stay the same.
    const struct {
        const char* head;
        int key;
        const char* figure;  // empty: not a number
        const char* caption;
    } keys[] = {{"win_rate_head", 1, "win_rate", "PAR TAUX DE VICTOIRE"},
                {"kda_head", 2, "kda", "PAR KDA"},
                {"matches_head", 3, "matches", "PAR NOMBRE DE MATCHS"},
                {"rank_head", 0, "", "PAR RANG"},
                {"rank_head", 0, "", "PAR RANG"}};
    for (const auto& sort : keys) {
        SCOPED_TRACE(sort.head);
        ASSERT_NO_FATAL_FAILURE(click(find(sort.head, ladder)));
        ASSERT_TRUE(settle_screen());
        EXPECT_EQ(state()->sort_key(), sort.key);
        EXPECT_EQ(text_of("sort_caption", ladder), sort.caption);
        EXPECT_DOUBLE_EQ(find("chevron", find(sort.head, ladder))->opacity(), 1.0);
        const std::vector<QQuickItem*> shown = lines();
        ASSERT_EQ(shown.size(), 5u);
        // The lines in the model's order, numbered from 1, the failed player last.
        for (int row = 0; row < 5; ++row) {
            // Compares the drawn order with the model's, so a view still showing the previous sort
            // fails here even when the key has changed.
            EXPECT_EQ(shown[row]->property("account_id").toString(),
                      model_value(state()->ladder_rows(), row, "account_id").toString());
            EXPECT_EQ(text_of("position", shown[row]), QString::number(row + 1));
        }
        EXPECT_EQ(shown[4]->property("account_id").toString(), QString::number(FAILING));
        // The rank entry has an empty figure, whose first character is the terminating zero, so it
        // skips the numeric check.
        if (*sort.figure != 0) {
            // Compares rows 0 to 3 as three neighbouring pairs. Row 4 is the failed player, whose
            // dash reads as NaN and would fail any comparison. Equal figures are accepted, as two
            // players may show the same one.
            for (int row = 1; row < 4; ++row) {
                EXPECT_GE(shown_number(text_of(sort.figure, shown[row - 1])),
                          shown_number(text_of(sort.figure, shown[row])))
                    << row;
            }
        }
    }

    // "Réessayer" once the player answers: the banner goes and its figures come.
    fake.normal(history_path(FAILING));
    ASSERT_NO_FATAL_FAILURE(click(find("retry_button", loaded("banner_slot", ladder))));
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(state()->refresh_error(), UiErrorCode::None);
    // The slot must be empty again: a banner that was merely blank would still be loaded.
    EXPECT_EQ(loaded("banner_slot", ladder), nullptr);
    ASSERT_NE(line_of(FAILING), nullptr);
    EXPECT_NE(text_of("matches", line_of(FAILING)), QString::fromUtf8("\u2014"));
}

TEST_F(FriendsPageEndToEnd, TheCompareButtonOpensTheComparisonOnlyFromTwoToFourTickedPlayers) {
    ASSERT_NO_FATAL_FAILURE(open_ladder(FIVE));
    QQuickItem* ladder = loaded("ladder_slot");
    QQuickItem* button = find("compare_button", ladder);
    ASSERT_NE(button, nullptr);

    ASSERT_NO_FATAL_FAILURE(click(find("tick_box", line_of(1002))));
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(state()->ticked_count(), 1);
    EXPECT_TRUE(find("tick_box", line_of(1002))->property("checked").toBool());
    EXPECT_EQ(button->property("label").toString(), "Comparer (1)");
    EXPECT_FALSE(button->isEnabled());
    // Refused from the pointer, the keys and the accessibility action alike.
    ASSERT_NO_FATAL_FAILURE(click(button));
    // Key events go to the window and from there to the item with active focus, so the button is
    // given focus before Return and Space are sent.
    button->forceActiveFocus();
    QTest::keyClick(quick(), Qt::Key_Return);
    QTest::keyClick(quick(), Qt::Key_Space);
    ASSERT_TRUE(laid_out());
    ASSERT_NO_FATAL_FAILURE(press_by_accessibility(button));
    // One check covers the click, both keys and the accessibility press, since any of them getting
    // through would have opened the comparison.
    EXPECT_FALSE(state()->comparing());

    // Ticking again unticks; the tick box's accessibility action ticks too.
    ASSERT_NO_FATAL_FAILURE(click(find("tick_box", line_of(1002))));
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(state()->ticked_count(), 0);
    ASSERT_NO_FATAL_FAILURE(press_by_accessibility(find("tick_box", line_of(1008))));
    ASSERT_NO_FATAL_FAILURE(click(find("tick_box", line_of(1006))));
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(state()->ticked_count(), 2);
    EXPECT_TRUE(button->isEnabled());
    // The same route that was refused with one player ticked must work with two, which shows that
    // the earlier refusal came from the count and not from a dead action.
    ASSERT_NO_FATAL_FAILURE(press_by_accessibility(button));
    EXPECT_TRUE(state()->comparing());
    ASSERT_TRUE(pump_until([&] { return loaded("comparison_slot") != nullptr; }));
    // The comparison takes the ladder's place, so the ladder and button pointers taken above must
    // not be used from here on.
    EXPECT_EQ(loaded("ladder_slot"), nullptr);
    EXPECT_EQ(find("page_frame")->property("title").toString(), "AMIS");
}

TEST_F(FriendsPageEndToEnd, ATwentyPlayerLadderScrollsToItsLastLineAt1080x700WhoseRemoveButtonWorks) {
    std::vector<std::uint32_t> twenty{1002, 1003, 1005, 1006, 1008};
    // Adds 2001 to 2015 to the five, which makes twenty.
    for (std::uint32_t account = 2001; twenty.size() < 20; ++account) twenty.push_back(account);
    ASSERT_NO_FATAL_FAILURE(open_ladder(twenty));
    quick()->resize(1080, 700);
    ASSERT_TRUE(laid_out());
    ASSERT_EQ(state()->ladder_rows()->rowCount(), 20);
    QQuickItem* ladder = loaded("ladder_slot");
    QQuickItem* view = find("lines", ladder);
    const QRectF card = scene_rect(find("card", ladder));
    // The card must end by 676, that is 24 above the window's lower edge; the half pixel allows
    // for rounding.
    EXPECT_LE(card.bottom(), 700 - 24 + 0.5);

    // Taken from the model, because the sort decides who is last, not the order of following.
    const QString last = model_value(state()->ladder_rows(), 19, "account_id").toString();
    // True only when the line's top and bottom both lie inside the view. A line with no delegate
    // yet is not found and counts as out of view.
    auto last_line_in_view = [&] {
        for (QQuickItem* line : lines()) {
            if (line->property("account_id").toString() != last) continue;
            const QRectF shown = scene_rect(line);
            return shown.top() >= scene_rect(view).top() - 0.5 && shown.bottom() <= scene_rect(view).bottom() + 0.5;
        }
        return false;
    };
    // Without this the scrolling below could pass on a list that never needed it.
    EXPECT_FALSE(last_line_in_view());
    // On a loaded machine a notch may move the list less: keep turning until it is in view.
    for (int turn = 0; turn < 160 && !last_line_in_view(); ++turn) wheel(view);
    ASSERT_TRUE(last_line_in_view()) << view->property("contentY").toDouble() << " of " << view->property("contentHeight").toDouble() << " h " << view->height() << " table " << find("table", ladder)->property("contentX").toDouble();

    // Even with the own column, the line's right end is in view without scrolling sideways.
    QQuickItem* remove = nullptr;
    for (QQuickItem* line : lines()) {
        if (line->property("account_id").toString() == last) remove = find("remove_button", line);
    }
    ASSERT_NE(remove, nullptr);
    const QRectF table = scene_rect(find("table", ladder));
    // A sideways notch must change nothing: the table stays at 0 and, as checked after it, the
    // last line stays in view.
    wheel(view, true);
    EXPECT_DOUBLE_EQ(find("table", ladder)->property("contentX").toDouble(), 0);
    EXPECT_LE(scene_rect(remove).right(), table.right() + 0.5);
    EXPECT_TRUE(last_line_in_view());
    // The click needs the button on screen, which is why the list was scrolled to its end first.
    ASSERT_NO_FATAL_FAILURE(click(remove));
    ASSERT_TRUE(eventually_holds([&] { return state()->ladder_rows()->rowCount(); }, 19));
    std::vector<QString> left;
    for (int row = 0; row < 19; ++row) left.push_back(model_value(state()->ladder_rows(), row, "account_id").toString());
    // The row count alone would also fit if the wrong player had been removed.
    EXPECT_EQ(std::find(left.begin(), left.end(), last), left.end());
    ASSERT_TRUE(refreshed());
    EXPECT_EQ(text_of("count_chip", loaded("ladder_slot")), "19");
}

// F5 refreshes every line of a long ladder, and one player has played a
// match since, as on any refresh of the ladder: the lines stay where they
// were scrolled, with the same line and the same delegate under the pointer.
TEST_F(FriendsPageEndToEnd, ARefreshWithNewFiguresLeavesALongLadderWhereItWasScrolled) {
    // Twenty players who all load, in followed order: the others play as 1002 does.
    std::vector<std::uint32_t> twenty{1002, 1005, 1006, 1008};
    // Adds 2001 to 2016 to the four. Their answers are copies of 1002's and are set before the
    // start, so the first refresh already loads them.
    for (std::uint32_t account = 2001; twenty.size() < 20; ++account) {
        twenty.push_back(account);
        fake.answer(fmt::format("/v1/players/{}/rank", account), fake.fixture_body("/v1/players/1002/rank"));
        fake.answer(history_path(account), fake.fixture_body(history_path(1002)));
    }
    ASSERT_NO_FATAL_FAILURE(open_ladder(twenty));
    quick()->resize(1080, 700);
    QQuickItem* view = find("lines", loaded("ladder_slot"));
    ASSERT_NE(view, nullptr);
    // Leaves at least 300 to scroll, so the position of 250 set below is within the list's range.
    ASSERT_TRUE(pump_until([&] { return view->property("contentHeight").toDouble() > view->height() + 300; }));
    const QRectF box = scene_rect(view);
    const QPointF pointer(box.center().x(), box.top() + box.height() * 0.6);
    // Sets the position directly instead of turning the wheel, so no movement is still running
    // when it is compared later.
    view->setProperty("contentY", 250.0);
    const auto line_index = [&](QQuickItem* line) {
        for (int row = 0; row < state()->ladder_rows()->rowCount(); ++row) {
            if (model_value(state()->ladder_rows(), row, "account_id") == line->property("account_id")) return row;
        }
        return -1;
    };
    // The new position takes effect with the next layout, so this waits until the pointer is over
    // row 6 or later.
    ASSERT_TRUE(pump_until([&] {
        QQuickItem* line = row_under(view, pointer);
        return line != nullptr && line_index(line) > 5;
    }));
    // A QPointer turns null when its item is destroyed. A plain pointer would dangle if the
    // refresh rebuilt the line, and the test could not tell.
    QPointer<QQuickItem> line = row_under(view, pointer);
    const std::uint32_t under = line->property("account_id").toUInt();
    // The new history below is 1002's plus one match, so it means one match more only for a player
    // who was given 1002's history.
    ASSERT_GE(under, 2001u) << "a player who plays as 1002";
    const double scrolled = view->property("contentY").toDouble();
    const QString matches_before = text_of("matches", line);

    // The player under the pointer has played one match more.
    boost::json::array matches = boost::json::parse(fake.fixture_body(history_path(1002))).as_array();
    // A copy of the first match keeps all its other fields valid; a new id and start time make it
    // a separate match.
    boost::json::object newest = matches.front().as_object();
    newest["match_id"] = 82000001;
    newest["start_time"] = fake.served_time(FakeServices::FIXTURE_NOW);
    matches.insert(matches.begin(), newest);
    fake.answer(history_path(under), boost::json::serialize(matches));
    // Counted before the refresh, so the wait below can tell a new request from the start-up one.
    const std::size_t asked = fake.count(history_path(under));

    Q_EMIT globals().navigation()->refresh_requested(3);
    // An idle slot alone could be seen before the refresh has begun, so a new request and a
    // changed figure are required as well. A destroyed line ends the wait at once, before its text
    // is read, and the assertion after it reports the cause.
    ASSERT_TRUE(pump_until([&] {
        return line.isNull() || (fake.count(history_path(under)) > asked && features->friends->refresh_slot.idle() &&
                                 text_of("matches", line) != matches_before);
    }));
    ASSERT_FALSE(line.isNull()) << "the line under the pointer was rebuilt";
    EXPECT_EQ(row_under(view, pointer), line.data()) << "another delegate under the pointer";
    // The same delegate could have been given another player's data, so the account is checked
    // besides the pointer.
    EXPECT_EQ(line->property("account_id").toUInt(), under);
    // The conversion accepts plain digits only, so this holds while the count is small enough to
    // be shown without grouping.
    EXPECT_EQ(text_of("matches", line), QString::number(matches_before.toInt() + 1));
    EXPECT_NEAR(view->property("contentY").toDouble(), scrolled, 0.5);
    EXPECT_EQ(state()->ladder_rows()->rowCount(), 20);
}

// The ladder with the own column at both window sizes: every column whole
// beside the others, with no sideways scrolling and no title or figure cut.
class FriendsLadderScreenshots : public FriendsPageEndToEnd, public ::testing::WithParamInterface<const char*> {};

TEST_P(FriendsLadderScreenshots, EveryColumnShowsWholeWithTheOwnColumn) {
    const std::string language = GetParam();
    // The failure brings up the banner, which is one of the regions measured below.
    fake.fail(history_path(FAILING), 503);
    ASSERT_NO_FATAL_FAILURE(open_ladder(FIVE, language.c_str()));
    // Without the own profile there would be no shared-matches column, and the widest layout would
    // go unmeasured.
    ASSERT_TRUE(state()->has_my_profile());
    for (const char* account : {"1002", "1008"}) Q_EMIT state()->compare_with(account);
    ASSERT_TRUE(settle_screen());
    // French keeps the bare name and another language is appended, so English gives
    // "friends-ladder-en" and the two runs don't overwrite each other's pictures.
    const std::string name = language == "fr" ? "friends-ladder" : "friends-ladder-" + language;
    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            SCOPED_TRACE(fmt::format("{}x{} {}", size.width(), size.height(), night ? "night" : "day"));
            // Comes before the measuring: it is handed the size and appearance that the rectangles
            // below are checked against.
            save_screenshot(name, size, night);
            QQuickItem* ladder = loaded("ladder_slot");
            ASSERT_NE(ladder, nullptr);
            // Listed from top to bottom, because the loop requires each region to start no higher
            // than the previous one ends.
            const std::vector<std::pair<const char*, QRectF>> regions{
                {"header", scene_rect(find("page_frame"))},
                {"help line", scene_rect(find("help_line", ladder))},
                {"banner", scene_rect(loaded("banner_slot", ladder))},
                {"card", scene_rect(find("card", ladder))},
            };
            for (std::size_t index = 0; index < regions.size(); ++index) {
                const auto& [region, rect] = regions[index];
                EXPECT_FALSE(rect.isEmpty()) << region;
                // The left limit is 144 at both sizes. At 1280x800 the right and bottom limits are
                // 1248 and 776, at 1080x700 they are 1048 and 676, each with half a pixel of
                // tolerance.
                EXPECT_GE(rect.left(), 104 + 8 + 32 - 0.5) << region;
                EXPECT_LE(rect.right(), size.width() - 32 + 0.5) << region;
                EXPECT_LE(rect.bottom(), size.height() - 24 + 0.5) << region;
                if (index > 0) {
                    EXPECT_GE(rect.top(), regions[index - 1].second.bottom()) << region;
                }
            }
            // The help line must stop at least 12 short of the compare button, so a longer
            // translation can't run into it.
            EXPECT_LE(scene_rect(find("help_line", ladder)).right(),
                      scene_rect(find("compare_button", ladder)).left() - 12 + 0.5);

            // Nothing to scroll sideways: every head and every cell inside the table, none cut.
            QQuickItem* table = find("table", ladder);
            const QRectF shown = scene_rect(table);
            EXPECT_FALSE(table->property("interactive").toBool());
            EXPECT_LE(table->property("contentWidth").toDouble(), table->width());
            EXPECT_DOUBLE_EQ(table->property("contentX").toDouble(), 0);
            // A failed assertion in here leaves just the lambda, so the remaining heads and cells
            // are still checked and reported.
            auto expect_whole = [&](QQuickItem* item, const char* what) {
                ASSERT_NE(item, nullptr) << what;
                const QRectF rect = scene_rect(item);
                EXPECT_GE(rect.left(), shown.left() - 0.5) << what;
                EXPECT_LE(rect.right(), shown.right() + 0.5) << what;
                // The text may be the item itself or a caption or title inside it. A missing child
                // is null, and an item without a "truncated" property is passed over.
                for (QQuickItem* text : {item, find("caption", item), find("title", item)}) {
                    if (text != nullptr && text->property("truncated").isValid()) {
                        EXPECT_FALSE(text->property("truncated").toBool()) << what << " " << text->property("text").toString().toStdString();
                    }
                }
            };
            for (const char* head : {"position_head", "player_head", "rank_head", "win_rate_head", "kda_head",
                                     "matches_head", "with_me_head"}) {
                expect_whole(find(head, ladder), head);
            }
            // A line that wasn't built would otherwise escape the cell checks below unnoticed.
            ASSERT_EQ(lines().size(), FIVE.size());
            for (QQuickItem* line : lines()) {
                for (const char* cell : {"position", "player_cell", "rank_cell", "rank", "win_rate", "kda", "matches",
                                         "with_me", "profile_button", "remove_button"}) {
                    expect_whole(find(cell, line), cell);
                }
                EXPECT_LE(scene_rect(find("name_column", line)).right(), scene_rect(find("rank_cell", line)).left());
                // With five players the lines must also fit in height, down to the last one.
                EXPECT_LE(scene_rect(line).bottom(), shown.bottom() + 0.5);
            }
        }
    }
}

// Runs the measurements once per language, since the width of heads and labels depends on the
// translation.
INSTANTIATE_TEST_SUITE_P(BothLanguages, FriendsLadderScreenshots, ::testing::Values("fr", "en"));

}  // namespace
}  // namespace zendrift::testing_support
