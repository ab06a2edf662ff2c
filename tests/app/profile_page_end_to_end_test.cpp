// The Profile page as drawn in the real window, against the fake web
// services: a player opened shows the loading view and then the body, and
// the loading view keeps inside its area at the smallest window; the
// per-hero table is sorted by clicks on its titles; a failed refresh keeps
// the data under the banner; a name that looks like markup is shown as
// text; English stored at start gives English texts; and the loaded page is
// saved as pictures at the two window sizes in both appearances.

#include <QMetaObject>
#include <QPointF>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/model_values.hpp"
#include "domain/cache_json.hpp"
#include "infra/storage/storage.hpp"
#include "platform/clock.hpp"

namespace zendrift::testing_support {
namespace {

namespace LoadState = app::LoadState;
namespace UiErrorCode = app::UiErrorCode;

// Account numbers that the tests open; the fake services answer 1001 under the name "Aster Vale"
// and 1006 under a name written as an image tag.
constexpr std::uint32_t ASTER = 1001;
constexpr std::uint32_t MARKUP = 1006;
// Its server answer has no match; the tests store a history of their own for it.
constexpr std::uint32_t TIES = 1007;

// Tests drive the page through the signals and clicks a user would cause, then compare two views
// of it: the PlayerState values and the items really drawn. The helpers below read the drawn side,
// so a binding that is cut between the two shows up as a difference.
class ProfilePageEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }


    ::testing::AssertionResult drawn(const QString& name) {
        // Holds as soon as an item of this object name exists. It says nothing of where the item
        // stands, so a test that measures geometry or reads row order waits further, on
        // settle_screen or on the measured value itself.
        return eventually_holds([&] { return find(name) != nullptr; }, true);
    }

    ::testing::AssertionResult shows(std::uint32_t account) {
        // The account text and the state are compared as one pair: a Loaded state left by another
        // player, or the right account still loading, does not end the wait. For 1001 the pair is
        // "1001" with Loaded.
        return eventually_holds(
            [&] { return std::pair(player()->current_profile().account_text.toStdString(), player()->view_state()); },
            std::pair(std::to_string(account), LoadState::Loaded));
    }

    // The hero names as the table's rows show them, top to bottom.
    std::vector<std::string> shown_heroes() {
        // The names come from the drawn delegates, not from the model, so the result proves what
        // the screen shows. Without a "rows" item it is empty, which callers must rule out before
        // taking front().
        std::vector<std::string> names;
        QQuickItem* list = find("rows");
        if (list == nullptr) return names;
        // The count is the model's, so the result has one entry for each model row even where the
        // list has built no delegate for it.
        const int count = player()->hero_stats_rows()->rowCount();
        for (int index = 0; index < count; ++index) {
            QQuickItem* row = nullptr;
            // itemAtIndex is a method of the QML list view, reached by name through the
            // meta-object. It gives null for a row whose delegate is not built; that row becomes
            // "<not built>", so a comparison fails at its position instead of on a shorter list.
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(int, index));
            names.push_back(row != nullptr ? text_of("name", row).toStdString() : "<not built>");
        }
        return names;
    }

    // Titles whose chevron shows, with the chevron's drawing.
    std::vector<std::string> chevrons() {
        std::vector<std::string> shown;
        for (const char* title : {"hero_title", "matches_title", "win_rate_title", "kda_title"}) {
            QQuickItem* chevron = find("chevron", find(title));
            // A title may own a chevron that is merely transparent, so existence is not enough.
            // Anything above zero counts, a chevron still fading out included.
            if (chevron != nullptr && chevron->opacity() > 0) {
                const std::string source = chevron->property("source").toString().toStdString();
                // The direction is read from the picture's address: "down" anywhere in it means
                // down, and every other address is reported as up.
                shown.push_back(fmt::format("{} {}", title, source.find("down") != std::string::npos ? "down" : "up"));
            }
        }
        return shown;
    }

    // A stored copy young enough that no request follows it.
    void store_fresh(const domain::PlayerSnapshot& snapshot) {
        // The key carries the account, "player/1007" for TIES, and the time stamp is the present,
        // which makes the copy fresh. A failed assertion leaves just this helper, so callers wrap
        // it in ASSERT_NO_FATAL_FAILURE to stop the test too.
        ASSERT_TRUE(run(storage::cache::put(*storage, fmt::format("player/{}", snapshot.profile.account_id),
                                            domain::write_json(snapshot), platform::unix_now())));
    }
};

domain::MatchSummary match(std::uint64_t id, std::uint32_t hero, domain::Outcome outcome, domain::Kda kda,
                           domain::MatchKind kind = domain::MatchKind::Ranked) {
    // The start time falls one hour further back for each id: match 1 began an hour ago, match 14
    // fourteen hours ago, so ascending ids run from newest to oldest. Souls and duration are equal
    // throughout and cannot tell two heroes apart.
    return {.match_id = id, .hero_id = hero, .kind = kind, .outcome = outcome, .kda = kda,
            .souls = 20'000, .duration_secs = 1'800, .started_at = platform::unix_now() - static_cast<std::int64_t>(id) * 3'600};
}

TEST_F(ProfilePageEndToEnd, AnOpenedPlayerShowsTheLoadingViewThenTheBody) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_TRUE(drawn("welcome_panel"));
    const std::string aster = fmt::format("/v1/players/{}/*", ASTER);
    // The hold is set before the player is opened. Set later, the answer could arrive first and
    // the loading view would be gone before it is looked for.
    fake.hold(aster);

    // The test raises the same signal the page would, with the account as text.
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(drawn("row_placeholders"));
    // The loading view stands alone: neither the welcome panel before it nor the body after it may
    // exist beside it.
    EXPECT_EQ(find("welcome_panel"), nullptr);
    EXPECT_EQ(find("main_row"), nullptr);
    fake.release(aster);

    ASSERT_TRUE(shows(ASTER));
    ASSERT_TRUE(drawn("main_row"));
    EXPECT_EQ(find("row_placeholders"), nullptr);
    EXPECT_EQ(text_of("name", find("identity")), "Aster Vale");
    // No language was stored, and the expected texts are French.
    EXPECT_EQ(text_of("account_line"), "Compte Steam 1001");
    // The tile and the chip are compared with the state's own texts instead of literals, so this
    // checks the binding and not the figures.
    EXPECT_EQ(text_of("label", find("value_box", find("matches_tile"))), player()->matches_text());
    EXPECT_EQ(text_of("label", find("count_chip")), player()->heroes_played_text());
    // An assertion rather than an expectation, because the next line takes the front of the list,
    // which must not be empty.
    ASSERT_GT(player()->hero_stats_rows()->rowCount(), 0);
    EXPECT_EQ(shown_heroes().front(), model_value(player()->hero_stats_rows(), 0, "name").toString().toStdString());
    EXPECT_EQ(find("stale_banner"), nullptr);
}

TEST_F(ProfilePageEndToEnd, TheLoadingViewAtTheSmallestWindowStaysInsideItsArea) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    // Held to the end: the view is drawn while the player still loads.
    fake.hold(fmt::format("/v1/players/{}/*", ASTER));
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(drawn("row_placeholders"));

    // The placeholders pulse without end, so the picture is taken once the
    // layout has answered the resize rather than once the frames agree.
    const QSize size(1080, 700);
    quick()->resize(size);
    QQuickItem* area = find("view_area");
    // Window size and area height are awaited together, since the window can report its new size
    // before the layout has followed. At a height of 700 the area must come to 528, which leaves
    // 172 outside it.
    ASSERT_TRUE(eventually_holds([&] { return std::pair(quick()->size(), area->height()); }, std::pair(size, 528.0)));
    const std::filesystem::path file = screenshot_folder() / fmt::format("profile-loading-1080x700-{}.png",
                                                                       globals().theme()->is_night() ? "night" : "day");
    std::filesystem::create_directories(file.parent_path());
    // The window is grabbed directly here; the picture is a record, and the checks below do the
    // judging.
    EXPECT_TRUE(quick()->grabWindow().save(QString::fromStdString(file.string()), "PNG")) << file;

    // Confirms that the body did not replace the placeholders while the picture was taken;
    // otherwise the lookups below could find nothing to measure.
    ASSERT_EQ(player()->view_state(), LoadState::Loading);
    // Area and blocks are all measured in scene coordinates, so their different parents do not
    // matter.
    const QRectF area_rect = scene_rect(area);
    for (const char* block : {"header_placeholder", "statistics_placeholder", "row_placeholders"}) {
        const QRectF drawn_block = scene_rect(find(block));
        EXPECT_TRUE(area_rect.contains(drawn_block))
            << block << " reaches " << drawn_block.bottom() << " below an area ending at " << area_rect.bottom();
    }
    // Being inside the area proves little if the area itself runs past the window, so its own
    // bottom is checked against the height of 700.
    EXPECT_LE(area_rect.bottom(), size.height());
    // Released after the last measurement, so all of them are of the loading view.
    fake.release(fmt::format("/v1/players/{}/*", ASTER));
}

TEST_F(ProfilePageEndToEnd, TheHeroTableSortsByEachTitleBothWaysAndTiesKeepTheDefaultOrder) {
    using domain::Outcome;
    // Worked figures: heroes 1 and 2 have 4 matches, 50 % and a KDA of (8+4)/4 and (4+8)/4, both
    // 3. Maelis has 2 matches, 50 % and 6/2 = 3. Oduin has 2 matches, 100 % and (1+1)/2 = 1. Tavik
    // has 1 match, 0 % and 3, the divisor being 1 when there is no death.
    domain::PlayerSnapshot snapshot;
    snapshot.profile.account_id = TIES;
    snapshot.profile.persona_name = "Ties";
    // Vesper and Korrin tie on every figure, Maelis ties them on the win
    // rate and the KDA, Tavik on the KDA (no death); a street brawl on
    // Oduin counts nowhere.
    snapshot.matches = {
        match(1, 1, Outcome::Win, {2, 1, 1}),  match(2, 1, Outcome::Win, {2, 1, 1}),
        match(3, 1, Outcome::Loss, {2, 1, 1}), match(4, 1, Outcome::Loss, {2, 1, 1}),
        match(5, 2, Outcome::Win, {1, 1, 2}),  match(6, 2, Outcome::Loss, {1, 1, 2}),
        match(7, 2, Outcome::Win, {1, 1, 2}),  match(8, 2, Outcome::Loss, {1, 1, 2}),
        match(9, 3, Outcome::Win, {3, 1, 0}),  match(10, 3, Outcome::Loss, {3, 1, 0}),
        match(11, 4, Outcome::Win, {1, 1, 0}), match(12, 4, Outcome::Win, {0, 1, 1}),
        match(13, 6, Outcome::Loss, {2, 0, 1}),
        match(14, 4, Outcome::Loss, {0, 9, 0}, domain::MatchKind::StreetBrawl),
    };
    // Stored before start(), so the copy is already there when the application opens the player.
    ASSERT_NO_FATAL_FAILURE(store_fresh(snapshot));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(TIES));
    ASSERT_TRUE(shows(TIES));
    ASSERT_TRUE(drawn("rows"));
    ASSERT_TRUE(settle_screen());

    using Names = std::vector<std::string>;
    // Default order, most matches first: 4, 4, 2, 2, 1. Were the street brawl counted, Oduin would
    // have 3 matches and stand above Maelis.
    EXPECT_EQ(shown_heroes(), (Names{"Vesper", "Korrin", "Maelis", "Oduin", "Tavik"}));
    EXPECT_EQ(chevrons(), Names{"matches_title down"});
    EXPECT_EQ(text_of("label", find("count_chip")), "5");

    // The steps form a chain and cannot be reordered: a click on the sorted title flips its
    // direction, while a click on another title starts that one afresh, figures downwards and
    // names upwards. Ties keep the default order both ways. Matches upwards gives Tavik, Maelis,
    // Oduin, Vesper, Korrin, where a plain reversal would put Oduin before Maelis and Korrin
    // before Vesper.
    const struct {
        const char* title;
        Names order;
        const char* chevron;
    } clicks[] = {
        {"matches_title", {"Tavik", "Maelis", "Oduin", "Vesper", "Korrin"}, "matches_title up"},
        {"win_rate_title", {"Oduin", "Vesper", "Korrin", "Maelis", "Tavik"}, "win_rate_title down"},
        {"win_rate_title", {"Tavik", "Vesper", "Korrin", "Maelis", "Oduin"}, "win_rate_title up"},
        {"kda_title", {"Vesper", "Korrin", "Maelis", "Tavik", "Oduin"}, "kda_title down"},
        {"kda_title", {"Oduin", "Vesper", "Korrin", "Maelis", "Tavik"}, "kda_title up"},
        {"hero_title", {"Korrin", "Maelis", "Oduin", "Tavik", "Vesper"}, "hero_title up"},
        {"hero_title", {"Vesper", "Tavik", "Oduin", "Maelis", "Korrin"}, "hero_title down"},
        {"matches_title", {"Vesper", "Korrin", "Maelis", "Oduin", "Tavik"}, "matches_title down"},
    };
    for (const auto& step : clicks) {
        SCOPED_TRACE(fmt::format("{} -> {}", step.title, step.chevron));
        // The title is looked up again for each step, so no pointer from before a re-sort is used.
        ASSERT_NO_FATAL_FAILURE(click(find(step.title)));
        // The wait is on the drawn rows, which may follow the model a little later; the chevrons
        // are read once the order is right.
        EXPECT_TRUE(eventually_holds([&] { return shown_heroes(); }, step.order, 2s));
        EXPECT_EQ(chevrons(), Names{step.chevron});
    }

    // The plain title sorts nothing.
    ASSERT_NO_FATAL_FAILURE(click(find("average_kda_title")));
    // Waiting for the expected order would succeed at once here, as it is already shown. Settling
    // first gives an unwanted sort the time to appear.
    ASSERT_TRUE(settle_screen());
    EXPECT_EQ(shown_heroes(), (Names{"Vesper", "Korrin", "Maelis", "Oduin", "Tavik"}));
    // The last step of the chain left the matches column sorted, and 1 is its index.
    EXPECT_EQ(player()->hero_stats_sort_column(), 1);
}

TEST_F(ProfilePageEndToEnd, ARefreshThatFailsKeepsTheDataUnderTheBannerAndF5ReloadsWhileTheButtonIsOff) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    ASSERT_TRUE(drawn("refresh"));
    // Remembered so that the table can be shown to have lost no row after the failure.
    const int rows = player()->hero_stats_rows()->rowCount();

    const std::string profile_path = fmt::format("/v1/players/{}/*", ASTER);
    // Held while the disabled button is clicked: ended, the refresh would enable it again.
    fake.hold(profile_path);
    // The hold decides when the requests end and the 503 decides how; both must be in place before
    // the click.
    fake.fail(profile_path, 503);
    const std::size_t before = fake.count(profile_path);
    ASSERT_NO_FATAL_FAILURE(click(find("refresh")));
    // Read without waiting: the click itself must have set the state to refreshing.
    ASSERT_TRUE(player()->refreshing());
    EXPECT_TRUE(eventually_holds([&] { return find("refresh")->isEnabled(); }, false, 1s));
    // While a refresh runs, this line of the header carries the progress text; the account number
    // returns to it once the refresh has ended.
    EXPECT_EQ(text_of("account_line"), "Actualisation\u2026");
    // A click on the disabled button starts nothing; F5 still reloads. The
    // refresh's own rank and history requests are counted first.
    ASSERT_TRUE(pump_until([&] { return fake.count(profile_path) >= before + 2; }, 3s));
    const std::size_t asked = fake.count(profile_path);
    const std::uint64_t loads = features->player->view_slot.current_number();
    ASSERT_NO_FATAL_FAILURE(click(find("refresh")));
    // The slot's number is compared as well as the requests, since a load could have begun without
    // its request having reached the server yet.
    EXPECT_EQ(features->player->view_slot.current_number(), loads) << "the disabled button started a load";
    EXPECT_EQ(fake.count(profile_path), asked) << ::testing::PrintToString(fake.targets(profile_path));
    // The key goes to the window and not to the button, so the button being disabled does not stop
    // it.
    QTest::keyClick(quick(), Qt::Key_F5);
    EXPECT_TRUE(pump_until([&] { return fake.count(profile_path) > asked; }, 3s));
    // With the hold lifted the requests can end, and as the path still answers 503 the refresh
    // fails.
    fake.release(profile_path);

    ASSERT_TRUE(eventually_holds([&] { return player()->refreshing(); }, false));
    ASSERT_TRUE(drawn("stale_banner"));
    EXPECT_EQ(text_of("sentence", find("stale_banner")),
              "Données enregistrées lors de la dernière consultation \u2014 Service indisponible");
    EXPECT_EQ(text_of("name", find("identity")), "Aster Vale");
    EXPECT_EQ(text_of("account_line"), "Compte Steam 1001");
    EXPECT_TRUE(find("refresh")->isEnabled());
    // A failed refresh may change the banner and nothing else: name, account line and row count
    // are as before, and the button works again.
    EXPECT_EQ(player()->hero_stats_rows()->rowCount(), rows);
    ASSERT_NE(find("heroes_table"), nullptr);
    // The banner pushes the card down by its height and the gap.
    EXPECT_TRUE(eventually_holds([&] { return find("header_slot")->y(); }, 32.0 + 24));

    // The services must answer normally again before the click, or this second refresh would fail
    // like the first and the banner would stay.
    fake.all_normal();
    ASSERT_NO_FATAL_FAILURE(click(find("refresh")));
    ASSERT_TRUE(eventually_holds([&] { return player()->refreshing(); }, false));
    EXPECT_TRUE(eventually_holds([&] { return find("stale_banner") == nullptr; }, true));
    EXPECT_TRUE(eventually_holds([&] { return find("header_slot")->y(); }, 0.0));
}

TEST_F(ProfilePageEndToEnd, ANameThatLooksLikeMarkupIsShownAsTextInTheHeaderAndTheSearchResults) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    // The image address points at the fake server on purpose. If some text item treated the name
    // as rich text, it would try to load the picture, and the request for /probe would be counted
    // there.
    const QString markup = QString::fromStdString(fmt::format(R"(<img src="{}/probe">)", fake.base_url()));

    Q_EMIT player()->search_edited(QStringLiteral("probe"));
    ASSERT_TRUE(pass_next_pause());
    ASSERT_TRUE(drawn("result_rows"));
    QQuickItem* result_name = nullptr;
    // The lookup is limited to the results slot because other parts of the page also have an item
    // called "name". The found item is kept from the wait for the checks and the click.
    ASSERT_TRUE(pump_until([&] { return (result_name = find("name", find("search_results_slot"))) != nullptr; }));
    EXPECT_EQ(result_name->property("text").toString(), markup);
    // Equal text alone proves nothing, since a Text item returns its source string whatever way it
    // draws it. The format is what rules out markup.
    EXPECT_EQ(result_name->property("textFormat").toInt(), Qt::PlainText);

    // The row opens its player, and the list goes.
    ASSERT_NO_FATAL_FAILURE(click(result_name));
    ASSERT_TRUE(shows(MARKUP));
    EXPECT_TRUE(eventually_holds([&] { return find("result_rows") == nullptr; }, true));
    ASSERT_TRUE(drawn("identity"));
    QQuickItem* name = find("name", find("identity"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->property("text").toString(), markup);
    EXPECT_EQ(name->property("textFormat").toInt(), Qt::PlainText);
    // The picture has the page drawn with the name in its header before the requests are counted.
    save_screenshot("profile-markup-name", {1280, 800}, true);
    EXPECT_EQ(fake.count("/probe"), 0u);
}

TEST_F(ProfilePageEndToEnd, EnglishStoredAtStartGivesTheEnglishTexts) {
    config::Settings settings;
    settings.language = "en";
    // Written before start(), because the language is to be taken from the stored settings as the
    // application comes up.
    ASSERT_NO_FATAL_FAILURE(write_settings(settings));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(drawn("welcome_panel"));
    // Checked before a player is opened, as the welcome panel goes away then.
    EXPECT_EQ(text_of("heading", find("welcome_panel")), "OPEN A PROFILE");
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    ASSERT_TRUE(drawn("heroes_table"));

    EXPECT_EQ(text_of("title", find("page_frame")), "PROFILE");
    EXPECT_EQ(text_of("account_line"), "Steam account 1001");
    EXPECT_EQ(text_of("caption", find("own_profile")), "THAT'S ME");
    EXPECT_EQ(text_of("caption", find("matches_tile")), "MATCHES");
    EXPECT_EQ(text_of("caption", find("rate_tile")), "WIN RATE");
    EXPECT_EQ(text_of("detail", find("matches_tile")),
              QStringLiteral("%1 wins · %2 defeats").arg(player()->wins_text(), player()->losses_text()));
    EXPECT_EQ(text_of("heading", find("recent_form")), "RECENT FORM");
    EXPECT_EQ(text_of("title", find("heroes_played_slot")), "HEROES PLAYED");
    EXPECT_EQ(text_of("title", find("hero_title")), "HERO");
    EXPECT_EQ(text_of("caption", find("average_kda_title")), "AVERAGE K / D / A");
    EXPECT_EQ(find("refresh")->property("label").toString(), "Refresh (F5)");
}

TEST_F(ProfilePageEndToEnd, TheLoadedProfileAtBothWindowSizesInBothAppearances) {
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    ASSERT_TRUE(drawn("heroes_table"));

    for (const QSize size : {QSize(1280, 800), QSize(1080, 700)}) {
        for (const bool night : {true, false}) {
            SCOPED_TRACE(fmt::format("{}x{} {}", size.width(), size.height(), night ? "night" : "day"));
            // The size and the appearance are handed over here, so the items measured below are
            // looked up afterwards, anew in each of the four rounds.
            const auto file = save_screenshot("profile-loaded", size, night);
            EXPECT_TRUE(std::filesystem::exists(file)) << file;

            // Body column: the page less 64, at most 1180; the three sections
            // stacked 24 apart, the table ending inside the window.
            const qreal page_width = size.width() - 104 - 8;
            // At 1280 the page is 1168 wide and the column 1104; at 1080 they are 968 and 904.
            // Both stay under the cap of 1180, so the width tested is the one that follows the
            // window.
            const qreal column = std::min(page_width - 64, 1180.0);
            QQuickItem* header = find("header_slot");
            QQuickItem* stats = find("statistics_slot");
            QQuickItem* heroes = find("heroes_played_slot");
            // All three pointers are needed by the arithmetic below, so a missing section ends the
            // test here.
            ASSERT_TRUE(header && stats && heroes);
            EXPECT_EQ(header->width(), column);
            EXPECT_EQ(stats->y(), header->y() + header->height() + 24);
            EXPECT_EQ(heroes->y(), stats->y() + stats->height() + 24);
            QQuickItem* table = find("heroes_table");
            const QPointF table_end = table->mapToScene(QPointF(table->width(), table->height()));
            // The table's lower right corner, in scene coordinates, must lie within 1232.5 by
            // 760.5 in the large window and 1032.5 by 660.5 in the small one. The half pixel
            // allows for fractional positions.
            EXPECT_LE(table_end.y(), size.height() - 24 - 16 + 0.5);
            EXPECT_LE(table_end.x(), size.width() - 32 - 16 + 0.5);
            // A lower bound, so that a table squeezed to nothing cannot pass the two checks above.
            EXPECT_GE(table->height(), 82);
            // The thumb shows exactly when the rows overflow the list.
            QQuickItem* list = find("rows");
            // Each row is 44 high: ten rows need 440, so a list 400 high overflows and one of 440
            // does not.
            const bool overflows = 44.0 * player()->hero_stats_rows()->rowCount() > list->height();
            EXPECT_EQ(find("thumb") != nullptr, overflows);
        }
    }
}

}  // namespace
}  // namespace zendrift::testing_support
