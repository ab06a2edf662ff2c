// The settings, the own profile, the favourite star and the update through
// the whole program, against the fake web services: quick star presses end
// as pressed, the choices survive a restart, and an update is found,
// downloaded, checked and handed over to its installer; a download that
// fails keeps the installer fetched before it.

#include <QByteArray>
#include <QCoreApplication>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/support/end_to_end_fixture.hpp"
#include "app/support/update_release.hpp"
#include "infra/storage/storage.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::testing_support {
namespace {

namespace fs = std::filesystem;
namespace LoadState = app::LoadState;

// Starts the whole program against the fake services, raises the signals its pages would raise,
// and waits for the state objects to show the result. What must last is checked twice: in the
// running program, then after restart() or in the table or folder itself. The update tests add a
// published release and run the real event loop, because handing over to the installer ends by
// asking that loop to quit.
constexpr std::uint32_t ASTER = 1001;

class SettingsEndToEnd : public EndToEndTest {
protected:
    app::PlayerState* player() { return globals().player_state(); }
    app::SettingsState* settings() { return globals().settings_state(); }

    ::testing::AssertionResult shows(std::uint32_t account) {
        // Account and load state are compared as one pair, so a Loaded state left by another
        // profile does not count.
        return eventually_holds(
            [&] { return std::pair(player()->current_profile().account_text.toStdString(), player()->view_state()); },
            std::pair(std::to_string(account), LoadState::Loaded));
    }
    // Reads the favourites table directly, so a star that only looks right on the page is not
    // enough.
    std::vector<std::uint32_t> followed() {
        std::vector<std::uint32_t> accounts;
        const std::vector<storage::FavoriteRow> rows = run(storage::favorites::list(*storage)).value();
        for (const storage::FavoriteRow& row : rows) accounts.push_back(row.account_id);
        return accounts;
    }
};

TEST_F(SettingsEndToEnd, QuickStarPressesEndAsPressed) {
    ASSERT_NO_FATAL_FAILURE(start());
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    ASSERT_FALSE(player()->current_profile().is_favourite);

    // Every result the star shows, in order: each press flips what the one
    // before it left, so the star goes on, off, on… and stops at the last.
    std::vector<bool> seen;
    QObject::connect(player(), &app::PlayerState::current_profile_changed, player(),
                     [&] { seen.push_back(player()->current_profile().is_favourite); });

    // No wait between the presses: the second arrives before the first has been seen to finish. If
    // both started from the star as first shown, the result would be on, on instead of on, off.
    Q_EMIT player()->toggle_favourite();
    Q_EMIT player()->toggle_favourite();
    ASSERT_TRUE(eventually_holds([&] { return seen.size(); }, 2u));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_TRUE(followed().empty());

    // The star is off again after the two presses, so three more give on, off, on and leave one
    // row in the table.
    seen.clear();
    for (int i = 0; i < 3; ++i) Q_EMIT player()->toggle_favourite();
    ASSERT_TRUE(eventually_holds([&] { return seen.size(); }, 3u));
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(followed(), (std::vector<std::uint32_t>{ASTER}));

    // Read back from the table at the next start.
    ASSERT_NO_FATAL_FAILURE(restart());
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    EXPECT_TRUE(player()->current_profile().is_favourite);
}

TEST_F(SettingsEndToEnd, LanguageAppearanceKeyAndOwnProfileSurviveARestart) {
    ASSERT_NO_FATAL_FAILURE(start());
    Q_EMIT player()->open_player(QString::number(ASTER));
    ASSERT_TRUE(shows(ASTER));
    // Nothing here presses the star: choosing the own profile is what makes the player a
    // favourite, as awaited below.
    Q_EMIT player()->set_as_me();
    Q_EMIT settings()->language_selected(1);
    Q_EMIT settings()->appearance_selected(1);
    // The blanks around the key are deliberate; the request checked at the end must carry it
    // without them.
    Q_EMIT settings()->steam_key_submitted(" E2EKEY\t");
    // These three waits let the key, the account and the favourite take effect before the restart;
    // otherwise it could come too soon and lose them.
    ASSERT_TRUE(eventually_holds([&] { return settings()->key_status(); }, app::KeyStatus::Written));
    ASSERT_TRUE(eventually_holds([&] { return settings()->my_account().toStdString(); }, std::string("1001")));
    ASSERT_TRUE(eventually_holds([&] { return player()->current_profile().is_favourite; }, true));
    EXPECT_TRUE(globals().navigation()->my_profile_set());
    EXPECT_EQ(globals().app_info()->language_index(), 0);  // French until the next start

    ASSERT_NO_FATAL_FAILURE(restart());
    // app_info gives the language in use and settings the one chosen. They differed before the
    // restart, 0 against 1, and now agree.
    EXPECT_EQ(globals().app_info()->language_index(), 1);
    EXPECT_EQ(settings()->language_index(), 1);
    EXPECT_EQ(settings()->language_at_start(), 1);
    EXPECT_EQ(settings()->appearance_index(), 1);
    EXPECT_TRUE(globals().theme()->is_night());
    EXPECT_TRUE(settings()->steam_key_saved());
    EXPECT_EQ(settings()->my_account(), "1001");
    // Start-up opens the own profile, marked as the user's and followed.
    ASSERT_TRUE(shows(ASTER));
    EXPECT_TRUE(player()->current_profile().is_me);
    EXPECT_TRUE(player()->current_profile().is_favourite);
    EXPECT_TRUE(globals().navigation()->my_profile_set());

    // Custom addresses are resolved with the stored key.
    Q_EMIT player()->search_submitted("https://steamcommunity.com/id/astervale");
    // No profile needs to open here; it is enough that the resolving request was sent, so that its
    // key can be read.
    ASSERT_TRUE(eventually_holds([&] { return fake.count("/ISteamUser/*") > 0; }, true));
    const std::vector<std::string> resolutions = fake.targets("/ISteamUser/*");
    EXPECT_NE(resolutions.front().find("key=E2EKEY"), std::string::npos) << resolutions.front();
}

class UpdateEndToEnd : public SettingsEndToEnd {
protected:
    // `announced` is the content the release is described by, `served` is what the download really
    // answers. A sound release uses the same bytes for both; the failure cases make them differ.
    void publish(std::string_view version, std::string_view installer, const std::string& announced,
                 ScriptedResponse served) {
        publish_release(server, version, installer, announced, std::move(served));
    }

    app::UpdateState* update() { return globals().update_state(); }
    fs::path updates() const { return folder / "updates"; }
    // A set makes the comparison independent of the order in which the folder is listed. The
    // folder must exist, as directory_iterator throws otherwise.
    std::set<std::string> updates_content() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(updates())) names.insert(entry.path().filename().string());
        return names;
    }

    // Runs the event loop as the program does, raising install_update once it
    // runs; what the loop returned: 0 when the hand-over asked it to quit.
    int install_inside_the_event_loop() {
        // Bounds the wait: if nothing quits the loop within 20 seconds, it returns 1 and the
        // caller's comparison with 0 fails. As a local, the timer stops when the function returns
        // and cannot end a later loop.
        QTimer limit;
        limit.setSingleShot(true);
        QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        limit.start(20'000);
        // Raised from inside the loop because a request to quit has no effect before exec() is
        // running.
        QTimer::singleShot(0, update(), [this] { Q_EMIT update()->install_update(); });
        return QCoreApplication::exec();
    }
};

TEST_F(UpdateEndToEnd, ANewerReleaseIsDownloadedVerifiedAndHandedToItsInstaller) {
    // The installer is a script that writes the arguments it was given to a file beside itself,
    // which lets the test see how it was started.
    const std::string script = recording_installer_script();
    publish("9.0.0", "zendrift-setup-9.0.0.exe", script, ScriptedResponse::text(script));
    ASSERT_NO_FATAL_FAILURE(start());
    // The quiet check at start-up finds it.
    ASSERT_TRUE(eventually_holds([&] { return update()->update_status(); }, app::UpdateStatus::Available));
    EXPECT_EQ(update()->available_version(), "9.0.0");
    EXPECT_TRUE(globals().navigation()->update_available());

    EXPECT_EQ(install_inside_the_event_loop(), 0);
    EXPECT_EQ(update()->update_status(), app::UpdateStatus::Downloading);  // until the program ends
    const fs::path arguments = updates() / "zendrift-setup-9.0.0.exe.arguments";
    // The installer runs on its own, so its record may appear only after the event loop has
    // returned.
    ASSERT_TRUE(pump_until([&] { return fs::exists(arguments); }));
    EXPECT_EQ(test::read_file(arguments), "/SILENT\n/RELAUNCH\n");
    EXPECT_EQ(test::read_file(updates() / "zendrift-setup-9.0.0.exe"), script);
}

TEST_F(UpdateEndToEnd, AFailedDownloadKeepsTheInstallerFetchedBefore) {
    const std::string script = recording_installer_script();
    publish("9.0.0", "zendrift-setup-9.0.0.exe", script, ScriptedResponse::text(script));
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(eventually_holds([&] { return update()->update_status(); }, app::UpdateStatus::Available));
    EXPECT_EQ(install_inside_the_event_loop(), 0);
    ASSERT_TRUE(pump_until([&] { return fs::exists(updates() / "zendrift-setup-9.0.0.exe.arguments"); }));
    // Taken once the first installer has run, so the snapshot includes its arguments file as well
    // as the installer.
    const std::set<std::string> before = updates_content();

    // The first case swaps this ending for one of equal length, so only the content differs; the
    // second drops the first byte, so the length is wrong too.
    const std::string newer = script + "# 9.1.0\n";
    const struct {
        std::string_view name;
        ScriptedResponse served;
    } cases[] = {
        {"another digest", ScriptedResponse::text(script + "# 9.1.1\n")},
        {"one byte short", ScriptedResponse::text(newer.substr(1))},
        {"not found", ScriptedResponse::status_only(404)},
        {"cut mid-body", ScriptedResponse::text(newer).dropped_after(10)},
    };
    for (const auto& c : cases) {
        // Published anew in each round, since every case serves a different answer for the same
        // announced installer.
        publish("9.1.0", "zendrift-setup-9.1.0.exe", newer, c.served);
        Q_EMIT update()->check_for_update();
        // The status before this check is Downloading in the first round and Failed in the later
        // ones, so Available comes from the check just asked for.
        ASSERT_TRUE(eventually_holds([&] { return update()->update_status(); }, app::UpdateStatus::Available)) << c.name;
        EXPECT_EQ(update()->available_version(), "9.1.0");
        // Raised without exec(), since a failed download hands nothing over and no quit is
        // expected.
        Q_EMIT update()->install_update();
        ASSERT_TRUE(eventually_holds([&] { return update()->update_status(); }, app::UpdateStatus::Failed)) << c.name;
        // Equal names mean that no part of the 9.1.0 download stays behind. They say nothing of
        // the contents, so the older installer is also compared byte for byte.
        EXPECT_EQ(updates_content(), before) << c.name;
        EXPECT_EQ(test::read_file(updates() / "zendrift-setup-9.0.0.exe"), script) << c.name;
    }
}

}  // namespace
}  // namespace zendrift::testing_support
