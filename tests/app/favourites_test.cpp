// The favourite star, the ladder's removal and the own profile, raised as the
// screens raise them: what the header, the Settings page and the favourites
// table end with, and what a failure leaves.

#include <QString>

#include <filesystem>
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "app/features/wiring.hpp"
#include "app/support/app_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

using storage::FavoriteRow;

class FavouritesTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        build_features();
        features->favourites->refresh_ladder = [this](app::GlobalsHolder&) { ++ladder_refreshes; };
        app::features::wiring::connect(*features, globals());
    }

    app::PlayerState* player() { return globals().player_state(); }
    app::FriendsState* friends() { return globals().friends_state(); }

    // The header of `account` on screen, as a loaded view leaves it.
    void show_player(std::uint32_t account, bool is_favourite = false) {
        {
            std::lock_guard lock(features->player->mutex);
            features->player->state.account = account;
        }
        app::ProfileHeader header;
        header.account_text = QString::number(account);
        header.is_favourite = is_favourite;
        player()->set_current_profile(header);
    }

    bool star() { return player()->current_profile().is_favourite; }
    std::vector<std::uint32_t> followed() {
        std::vector<std::uint32_t> accounts;
        const std::vector<FavoriteRow> rows = run(storage::favorites::list(*storage)).value();
        for (const FavoriteRow& row : rows) accounts.push_back(row.account_id);
        return accounts;
    }
    // Runs the event loop until `count` ladder refreshes came in and the
    // program has nothing left to do, so that an extra one would show.
    bool refreshed(int count) {
        const bool reached = pump_until([&] { return ladder_refreshes >= count; });
        return reached && settle() && ladder_refreshes == count;
    }

    int ladder_refreshes = 0;
};

TEST_F(FavouritesTest, TheStarFollowsAndUnfollowsTheShownPlayer) {
    show_player(42);
    Q_EMIT player()->toggle_favourite();
    EXPECT_FALSE(star());  // only the task's result changes it
    ASSERT_TRUE(refreshed(1));
    EXPECT_TRUE(star());
    EXPECT_EQ(followed(), (std::vector<std::uint32_t>{42}));

    Q_EMIT player()->toggle_favourite();
    ASSERT_TRUE(refreshed(2));
    EXPECT_FALSE(star());
    EXPECT_TRUE(followed().empty());
}

TEST_F(FavouritesTest, QuickPressesEndAsTheLastOne) {
    show_player(42);
    for (const int presses : {2, 3, 4, 5}) {
        const int before = ladder_refreshes;
        for (int i = 0; i < presses; ++i) Q_EMIT player()->toggle_favourite();
        ASSERT_TRUE(refreshed(before + presses)) << presses;
        const bool pressed_on = presses % 2 == 1;
        EXPECT_EQ(star(), pressed_on) << presses;
        EXPECT_EQ(followed().size(), pressed_on ? 1u : 0u) << presses;
        if (pressed_on) Q_EMIT player()->toggle_favourite();
        if (pressed_on) {
            ASSERT_TRUE(refreshed(before + presses + 1));
        }
    }
}

TEST_F(FavouritesTest, NoPlayerShownMeansNoChange) {
    Q_EMIT player()->toggle_favourite();
    EXPECT_TRUE(refreshed(0));
    EXPECT_TRUE(followed().empty());
}

TEST_F(FavouritesTest, TheLaddersRemovalClearsTheStarOfThatPlayerOnly) {
    ASSERT_TRUE(run(storage::favorites::add(*storage, 7, 1)));
    ASSERT_TRUE(run(storage::favorites::add(*storage, 8, 2)));
    show_player(7, true);

    // Texts that are no account change nothing; the tasks run in order, so
    // the one that counts comes last.
    for (const char* text : {"", "abc", "+", "7 ", "4294967296"}) Q_EMIT friends()->remove_favourite(text);
    Q_EMIT friends()->remove_favourite("8");
    ASSERT_TRUE(refreshed(1));
    EXPECT_TRUE(star());
    EXPECT_EQ(followed(), (std::vector<std::uint32_t>{7}));

    Q_EMIT friends()->remove_favourite("+7");
    Q_EMIT friends()->remove_favourite("7");  // pressed twice: it stays removed
    ASSERT_TRUE(refreshed(3));
    EXPECT_FALSE(star());
    EXPECT_TRUE(followed().empty());
}

TEST_F(FavouritesTest, AFailingTableIsLoggedAndChangesNothingOnScreen) {
    show_player(42);
    auto drop = [](storage::Connection& db) { return db.execute("DROP TABLE favorites"); };
    ASSERT_TRUE(run(storage->run(std::move(drop))));

    const struct {
        std::function<void()> press;
        std::string_view message;
    } cases[] = {
        {[&] { Q_EMIT player()->toggle_favourite(); }, "favourite could not be changed"},
        {[&] { Q_EMIT friends()->remove_favourite("42"); }, "favourite could not be removed"},
        {[&] { Q_EMIT player()->set_as_me(); }, "the user could not be followed"},
    };
    for (const auto& c : cases) {
        log::Capture capture;
        c.press();
        EXPECT_TRUE(pump_until([&] {
            for (const auto& event : capture.events()) {
                if (event.message == c.message) return true;
            }
            return false;
        })) << c.message;
    }
    // The own-profile save is written on its own: its refresh may come after the failure's log.
    ASSERT_TRUE(settle());
    EXPECT_FALSE(star());
    // Only the own-profile save refreshed the ladder.
    EXPECT_EQ(ladder_refreshes, 1);
}

class OwnProfileTest : public FavouritesTest {
protected:
    app::SettingsState* settings() { return globals().settings_state(); }
    std::optional<std::uint32_t> stored_account() {
        auto loaded = config::load(config_file());
        return loaded ? loaded->account_id : std::nullopt;
    }
};

TEST_F(OwnProfileTest, CestMoiChoosesAndFollowsThenClearsAndKeepsFollowing) {
    show_player(1234567);
    Q_EMIT player()->set_as_me();
    EXPECT_FALSE(bridge->own_account.get().has_value());  // only once the file holds it
    // The save's report and the follow's: two refreshes.
    ASSERT_TRUE(refreshed(2));
    EXPECT_EQ(bridge->own_account.get(), 1234567u);
    EXPECT_EQ(settings()->my_account(), "1234567");
    EXPECT_TRUE(player()->current_profile().is_me);
    EXPECT_TRUE(globals().navigation()->my_profile_set());
    EXPECT_TRUE(star());
    EXPECT_EQ(followed(), (std::vector<std::uint32_t>{1234567}));
    EXPECT_EQ(stored_account(), 1234567u);

    Q_EMIT player()->set_as_me();
    ASSERT_TRUE(refreshed(3));  // no follow this time
    EXPECT_FALSE(bridge->own_account.get().has_value());
    EXPECT_EQ(settings()->my_account(), "");
    EXPECT_FALSE(player()->current_profile().is_me);
    EXPECT_FALSE(globals().navigation()->my_profile_set());
    EXPECT_EQ(followed(), (std::vector<std::uint32_t>{1234567}));
    EXPECT_FALSE(stored_account().has_value());
    EXPECT_TRUE(config::load(config_file()).has_value());
}

TEST_F(OwnProfileTest, AnAccountAlreadyFollowedKeepsItsPlaceAndPostsNoFollow) {
    ASSERT_TRUE(run(storage::favorites::add(*storage, 5, 100)));
    ASSERT_TRUE(run(storage::favorites::add(*storage, 6, 200)));
    show_player(5, true);
    Q_EMIT player()->set_as_me();
    ASSERT_TRUE(refreshed(1));
    EXPECT_EQ(run(storage::favorites::list(*storage)).value(), (std::vector<FavoriteRow>{{5, 100}, {6, 200}}));
    EXPECT_EQ(settings()->my_account(), "5");
}

TEST_F(OwnProfileTest, OublierClearsWhateverIsShownAndFollowsNobody) {
    show_player(9);
    Q_EMIT player()->set_as_me();
    ASSERT_TRUE(refreshed(2));
    show_player(10);
    Q_EMIT settings()->forget_my_profile();
    ASSERT_TRUE(refreshed(3));
    EXPECT_EQ(settings()->my_account(), "");
    EXPECT_FALSE(bridge->own_account.get().has_value());
    EXPECT_EQ(followed(), (std::vector<std::uint32_t>{9}));
    EXPECT_FALSE(stored_account().has_value());
}

TEST_F(OwnProfileTest, AChoiceThatCannotBeWrittenIsNotMadeAndTheSettingsPageSaysSo) {
    const auto reported = [](const log::Capture& capture) {
        for (const auto& event : capture.events()) {
            if (event.message == "settings could not be saved") return true;
        }
        return false;
    };
    // A file where the configuration folder should be: nothing can be written.
    { std::ofstream(folder / "config") << "not a folder"; }
    show_player(77);
    {
        log::Capture capture;
        Q_EMIT player()->set_as_me();
        ASSERT_TRUE(refreshed(1));  // the save's report, and no follow
        EXPECT_TRUE(reported(capture));
    }
    EXPECT_TRUE(settings()->my_account_write_failed());
    EXPECT_EQ(settings()->my_account(), "");
    EXPECT_FALSE(player()->current_profile().is_me);
    EXPECT_FALSE(globals().navigation()->my_profile_set());
    EXPECT_FALSE(bridge->own_account.get().has_value());
    EXPECT_FALSE(features->settings->copy().account_id.has_value());
    EXPECT_TRUE(followed().empty());

    // Once the folder can be written, the same press makes the choice and the note goes.
    std::filesystem::remove(folder / "config");
    Q_EMIT player()->set_as_me();
    ASSERT_TRUE(refreshed(3));
    EXPECT_FALSE(settings()->my_account_write_failed());
    EXPECT_EQ(settings()->my_account(), "77");
    EXPECT_TRUE(player()->current_profile().is_me);
    EXPECT_EQ(stored_account(), 77u);

    // A folder where the file should be: "Oublier" cannot be written either, and the choice stays.
    std::filesystem::remove(config_file());
    std::filesystem::create_directory(config_file());
    {
        log::Capture capture;
        Q_EMIT settings()->forget_my_profile();
        ASSERT_TRUE(refreshed(4));
        EXPECT_TRUE(reported(capture));
    }
    EXPECT_TRUE(settings()->my_account_write_failed());
    EXPECT_EQ(settings()->my_account(), "77");
    EXPECT_TRUE(player()->current_profile().is_me);
    EXPECT_EQ(bridge->own_account.get(), 77u);
    EXPECT_EQ(features->settings->copy().account_id, 77u);
}

}  // namespace
}  // namespace zendrift::testing_support
