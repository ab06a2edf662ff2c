// The settings handlers, raised as the Settings page raises them: what shows
// at once, what reaches "config.toml", and how a failed write is reported.

#include <QSignalSpy>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "platform/build_version.hpp"
#include "app/features/settings.hpp"
#include "app/features/wiring.hpp"
#include "app/support/app_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

// Raises the page's signals and checks the places a change has to reach: the state the page shows,
// the file on disk and the copy held by the settings feature. The features are built and wired
// before a signal is raised, since the wiring connects the handlers. Saving goes on after the
// signal returns, so tests pump until the awaited value appears and only then assert. One test
// calls the save function directly, to control when a change runs and throws.
class SettingsTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        build_features();
        app::features::wiring::connect(*features, globals());
    }

    app::SettingsState* state() { return globals().settings_state(); }

    // The settings once the file holds `done`.
    config::Settings stored_when(const std::function<bool(const config::Settings&)>& done) {
        // Keeps the last settings that loaded, so when the wait gives up the caller's EXPECT
        // prints what the file really held, or the defaults if nothing loaded.
        config::Settings found;
        pump_until([&] {
            auto loaded = config::load(config_file());
            // A failed load counts as "not yet" and polling goes on.
            if (!loaded) return false;
            found = *loaded;
            return done(found);
        });
        return found;
    }
};

TEST_F(SettingsTest, AppearanceSwitchesAtOnceAndIsSaved) {
    Q_EMIT state()->appearance_selected(1);
    // Nothing is pumped between the signal and this check, so the handler has to switch the theme
    // inside the emit itself.
    EXPECT_TRUE(globals().theme()->is_night());  // before anything is written
    EXPECT_TRUE(stored_when([](const config::Settings& s) { return s.night; }).night);
    // The copy in memory is waited for separately: the new value can be seen in the file before
    // the copy has followed.
    EXPECT_TRUE(pump_until([&] { return features->settings->copy().night; }));
}

TEST_F(SettingsTest, LanguageIsSavedAsEnForOneAndFrForAnythingElse) {
    Q_EMIT state()->language_selected(1);
    EXPECT_EQ(stored_when([](const config::Settings& s) { return s.language == "en"; }).language, "en");
    // 7 stands for an index that names no language. Storing "en" first makes the fallback to "fr"
    // a visible change of the file.
    Q_EMIT state()->language_selected(7);
    EXPECT_EQ(stored_when([](const config::Settings& s) { return s.language == "fr"; }).language, "fr");
    EXPECT_EQ(globals().app_info()->language_index(), 0);  // the interface keeps its language until a restart
}

TEST_F(SettingsTest, ChangesMadeInQuickSuccessionAreAllKept) {
    // The three signals follow one another without pumping, so the later ones arrive before the
    // first save is reported. A save that started from an outdated record would lose the changes
    // before it.
    Q_EMIT state()->language_selected(1);
    Q_EMIT state()->appearance_selected(1);
    Q_EMIT state()->steam_key_submitted(" key ");
    // The key is the last change raised, so once it is in the file the two others must be there
    // too.
    const config::Settings stored = stored_when([](const config::Settings& s) { return s.steam_api_key.has_value(); });
    pump_until([&] { return state()->key_status() == app::KeyStatus::Written; });
    const config::Settings latest = *config::load(config_file());
    EXPECT_EQ(latest.language, "en");
    EXPECT_TRUE(latest.night);
    EXPECT_EQ(latest.steam_api_key, "key");
    EXPECT_EQ(stored.steam_api_key, "key");
}

TEST_F(SettingsTest, AKeyIsTrimmedAndEffacerRemovesIt) {
    // Besides tab, space and newline, the key is followed by a no-break space and an ideographic
    // space, so trimming ASCII blanks alone would not leave "ABC123".
    Q_EMIT state()->steam_key_submitted(QString::fromUtf8("\t ABC123\u00A0\u3000\n"));
    ASSERT_TRUE(pump_until([&] { return state()->key_status() == app::KeyStatus::Written; }));
    EXPECT_TRUE(state()->steam_key_saved());
    EXPECT_EQ(config::load(config_file())->steam_api_key, "ABC123");

    // Blanks only: trimming leaves nothing, and an empty key removes the stored one instead of
    // saving "".
    Q_EMIT state()->steam_key_submitted(QString::fromUtf8("\u00A0 "));
    // Waits on the saved flag, because the status may still read Written from the first key and
    // would end the wait too early.
    ASSERT_TRUE(pump_until([&] { return !state()->steam_key_saved(); }));
    EXPECT_EQ(state()->key_status(), app::KeyStatus::Written);
    EXPECT_FALSE(config::load(config_file())->steam_api_key.has_value());
}

TEST_F(SettingsTest, AFailedKeyWriteReportsTwoAndKeepsTheState) {
    // A file where the configuration folder should be: nothing can be written.
    { std::ofstream(folder / "config") << "not a folder"; }
    log::Capture capture;
    Q_EMIT state()->steam_key_submitted("ABC");
    ASSERT_TRUE(pump_until([&] { return state()->key_status() == app::KeyStatus::WriteFailed; }));
    // A refused write leaves both the page's flag and the copy in memory as they were, here
    // without a key.
    EXPECT_FALSE(state()->steam_key_saved());
    EXPECT_FALSE(features->settings->copy().steam_api_key.has_value());
    bool reported = false;
    for (const auto& event : capture.events()) reported = reported || event.message == "settings could not be saved";
    EXPECT_TRUE(reported);
}

TEST_F(SettingsTest, AChangeThatThrowsDoesNotHoldBackTheChangesAfterIt) {
    const struct {
        const char* name;
        bool queued_behind;  // made while the throwing one runs, or after it ended
        // Differs between the cases, so the second cannot pass on the "en" the first one left in
        // the file.
        std::string language;
    } cases[] = {{"queued behind it", true, "en"}, {"made after it ended", false, "fr"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log::Capture capture;
        std::promise<void> next_queued;
        std::shared_future<void> gate = next_queued.get_future().share();
        // With `wait` set, the throwing change blocks until the second save has been queued behind
        // it. It has to run off this thread, which opens the gate further down.
        app::features::settings::save(features->settings, [gate, wait = c.queued_behind](config::Settings&) {
            if (wait) gate.wait();
            throw std::runtime_error("no memory left");
        });
        if (!c.queued_behind) {
            // The logged failure shows that the throwing change has ended. The capture is new for
            // each case, so the first case's event cannot satisfy this wait.
            ASSERT_TRUE(pump_until([&] {
                for (const auto& event : capture.events()) {
                    if (event.message == "task failed") return true;
                }
                return false;
            }));
        }
        // Shared with the callback, which may still run after a failed ASSERT has left this scope.
        auto outcome = std::make_shared<std::atomic<int>>(0);  // 1 written, 2 refused
        app::features::settings::save(
            features->settings, [language = c.language](config::Settings& record) { record.language = language; },
            [outcome](const config::Settings&, bool written) { outcome->store(written ? 1 : 2); });
        // Releases the throwing change of the first case; in the second nothing waits on it.
        next_queued.set_value();
        ASSERT_TRUE(pump_until([&] { return outcome->load() != 0; }));
        EXPECT_EQ(outcome->load(), 1);
        EXPECT_EQ(config::load(config_file())->language, c.language);
        EXPECT_EQ(features->settings->copy().language, c.language);
    }
}

TEST_F(SettingsTest, TheKeyInUseChangesWithTheFileAndOnlyWhenItWasWritten) {
    server.route("/ISteamUser/ResolveVanityURL/v1/", ScriptedResponse::json(R"({"response":{"success":42}})"));
    // The key a custom address is resolved with, from the request the resolution sends.
    auto key_sent = [&](std::size_t nth) -> std::string {
        Q_EMIT globals().player_state()->search_submitted("https://steamcommunity.com/id/someone");
        // `nth` counts all requests since the test began, so the calls must be numbered 1, then 2.
        if (!pump_until([&] { return server.request_count() == nth; })) return "no request";
        const std::string query(server.requests().back().query());
        const std::size_t at = query.find("key=");
        // For "key=FIRST&x=1", `at` is 0 and '&' is at 9, so 9 - 0 - 4 = 5 characters are taken.
        // Without a '&' the count is huge and substr stops at the end.
        return at == std::string::npos ? "no key" : query.substr(at + 4, query.find('&', at) - at - 4);
    };

    Q_EMIT state()->steam_key_submitted(" FIRST ");
    ASSERT_TRUE(pump_until([&] { return state()->key_status() == app::KeyStatus::Written; }));
    EXPECT_EQ(key_sent(1), "FIRST");

    // The folder becomes a file: the next write fails.
    std::filesystem::remove_all(folder / "config");
    { std::ofstream(folder / "config") << "not a folder"; }
    Q_EMIT state()->steam_key_submitted("SECOND");
    ASSERT_TRUE(pump_until([&] { return state()->key_status() == app::KeyStatus::WriteFailed; }));
    // Still true, since the first key remains in use after the second was refused.
    EXPECT_TRUE(state()->steam_key_saved());
    EXPECT_EQ(features->settings->copy().steam_api_key, "FIRST");
    EXPECT_EQ(key_sent(2), "FIRST");
}

// No signal is raised and nothing is pumped, so these values must be in place when connect
// returns.
TEST_F(SettingsTest, TheWiringWritesTheFirstValues) {
    EXPECT_EQ(globals().app_info()->version().toStdString(), platform::build_version);
    EXPECT_EQ(state()->config_path().toStdString(), config_file().string());
    EXPECT_EQ(state()->my_account(), "");
    EXPECT_FALSE(state()->steam_key_saved());
    EXPECT_EQ(globals().player_state()->ladder_min_matches(), 10);
    EXPECT_EQ(globals().heroes_state()->hero_min_matches(), 100);
    EXPECT_EQ(globals().heroes_state()->hero_ladder_min_matches(), 10);
    EXPECT_TRUE(globals().update_state()->can_install());
    EXPECT_TRUE(globals().update_state()->download_url().startsWith("https://"));
}

// Derives from AppTest directly, because SettingsTest would already have built the features
// without the stored values.
class StoredSettingsTest : public AppTest {};

TEST_F(StoredSettingsTest, StoredValuesGiveTheFirstValuesOfTheSettingsPage) {
    config::Settings settings;
    settings.steam_api_key = "k";
    settings.account_id = 1234567;
    settings.language = "en";
    settings.night = true;
    build_features(settings, 1);
    app::features::wiring::connect(*features, globals());
    app::SettingsState* state = globals().settings_state();
    EXPECT_TRUE(state->steam_key_saved());
    EXPECT_EQ(state->my_account(), "1234567");
    EXPECT_EQ(state->language_index(), 1);
    EXPECT_EQ(state->language_at_start(), 1);
    EXPECT_EQ(state->appearance_index(), 1);
    EXPECT_TRUE(globals().theme()->is_night());
}

}  // namespace
}  // namespace zendrift::testing_support
