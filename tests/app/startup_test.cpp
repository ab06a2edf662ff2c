// Start-up and shut-down of the whole program: in-process with a timer that
// closes the window, and as a child process for the fatal errors.

#include <QEvent>
#include <QGuiApplication>
#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>

#include <sqlite3.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/address_sanitizer.hpp"
#include "platform/build_version.hpp"
#include "app/globals/globals_holder.hpp"
#include "app/startup/startup.hpp"
#include "app/support/child_process.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/support/loopback_http_server.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"
#include "platform/support/fake_env.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::testing_support {
namespace {

// Starts the program against a temporary folder and judges it by what it leaves behind: the values
// read from the globals just before the window closes, the captured log events and the files on
// disk. In-process runs share one helper that prepares the options, waits for a visible window,
// fills the record below and closes the window, which ends the run. Fatal start-up errors are
// checked through a child's exit status and error output instead. Service addresses given to
// in-process runs point at ports that refuse connections, so requests fail quickly without
// reaching a real server.
struct Seen {
    // The indexes start at -1, which is no language, and `night` starts true where a first start
    // gives false, so a record that was not filled in fails those checks.
    int app_language = -1;
    int settings_language = -1;
    int language_at_start = -1;
    bool night = true;
    QString version;
    QString config_path;
};

class StartupTest : public ::testing::Test {
protected:
    // Configuration, data and cache all lie under the test's own folder, so the user's files are
    // neither read nor changed. LANG is a parameter because the system language decides the
    // interface language when none is stored.
    std::map<std::string, std::string> environment(std::string lang = "C") const {
        return {{"XDG_CONFIG_HOME", (folder / "config").string()},
                {"XDG_DATA_HOME", (folder / "data").string()},
                {"XDG_CACHE_HOME", (folder / "cache").string()},
                {"LANG", std::move(lang)},
                {"ZENDRIFT_UPDATE_URL", "http://127.0.0.1:" + std::to_string(refused_loopback_port()) + "/latest.json"},
                {"NO_COLOR", "1"},
                {"QT_QPA_PLATFORM", "offscreen"}};
    }

    std::filesystem::path config_file() const { return folder / "config" / "zendrift" / "config.toml"; }
    std::filesystem::path database_file() const { return folder / "data" / "zendrift" / "zendrift.sqlite"; }

    // Runs the program in this process; the window closes itself once shown
    // (and once `may_close` says so), after reading what the globals hold.
    startup::RunResult run_in_process(const std::map<std::string, std::string>& env, Seen& seen,
                                      std::function<bool()> may_close = {}, startup::Preparation prepared = {}) {
        QTimer closer;
        closer.setInterval(50);
        // Runs on each tick, every 50 ms, until the window has been closed. A run therefore lasts
        // until `may_close` returns true; without one, the first tick that finds a visible window
        // closes it.
        QObject::connect(&closer, &QTimer::timeout, [&seen, &may_close] {
            for (QWindow* shown : QGuiApplication::topLevelWindows()) {
                auto* quick = qobject_cast<QQuickWindow*>(shown);
                // Passes over windows that are not Qt Quick ones and those not shown yet; the next
                // tick looks again.
                if (quick == nullptr || !quick->isVisible()) continue;
                if (may_close && !may_close()) continue;
                // The globals belong to the QML engine the program made, and the window is the way
                // to reach it from here. They are read before close(), because closing ends the
                // run and the engine with it.
                app::GlobalsHolder& globals = app::GlobalsHolder::for_qml(qmlEngine(quick), nullptr);
                seen.app_language = globals.app_info()->language_index();
                seen.settings_language = globals.settings_state()->language_index();
                seen.language_at_start = globals.settings_state()->language_at_start();
                seen.night = globals.theme()->is_night();
                seen.version = globals.app_info()->version();
                seen.config_path = globals.settings_state()->config_path();
                quick->close();
            }
        });
        closer.start();
        startup::Options options;
        options.env = test::fake_env({env.begin(), env.end()});
        // Nothing listens on this port, so the requests made at start are refused at once rather
        // than sent to the public services.
        options.statistics_api_base = "http://127.0.0.1:" + std::to_string(refused_loopback_port());
        options.steam_api_base = options.statistics_api_base;
        int argc = 1;
        // A writable array, since argv holds char* and a string literal is const. It must live as
        // long as the application object, which keeps using argc and argv.
        char name[] = "zendrift";
        char* argv[] = {name, nullptr};
        return startup::run(std::chrono::steady_clock::now(), prepared, options, argc, argv);
    }

    // Reads the schema version SQLite stores in the file's header. Returns -1 when the file cannot
    // be opened or queried; opening it read-only also means a missing database is not created by
    // the check itself.
    static int user_version(const std::filesystem::path& file) {
        sqlite3* db = nullptr;
        int version = -1;
        if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            sqlite3_stmt* statement = nullptr;
            if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW) {
                version = sqlite3_column_int(statement, 0);
            }
            // Reached after a failed prepare as well: finalizing a null statement does nothing.
            // Likewise the handle is closed even when the open failed, as SQLite may still have
            // allocated it.
            sqlite3_finalize(statement);
        }
        sqlite3_close(db);
        return version;
    }

    // The result points into `events`, so the caller has to keep that vector alive. Tests that
    // read fields first store capture.events() in a local; those that pass the temporary only ask
    // whether the result is empty.
    static std::vector<const log::Event*> with_message(const std::vector<log::Event>& events, std::string_view message) {
        std::vector<const log::Event*> found;
        for (const auto& event : events) {
            if (event.message == message) found.push_back(&event);
        }
        return found;
    }

    // Made anew for each test, but shared by several runs within one test.
    test::TempFolder folder;
};

TEST_F(StartupTest, AFirstStartCreatesTheDatabaseShowsTheWindowAndEndsCleanlyWhenItCloses) {
    // As main does; here after threads have started, which changes nothing it logs.
    const auto prepared = startup::prepare_process();
    ASSERT_TRUE(prepared);
    log::Capture capture;
    Seen seen;
    // Holds the window open until the page event is logged; closing at the first visible tick
    // could end the run before the frame and page events checked below.
    const auto page_shown = [&capture] { return !with_message(capture.events(), "first page shown").empty(); };
    const startup::RunResult result = run_in_process(environment(), seen, page_shown, *prepared);
    ASSERT_TRUE(result) << startup::report_text(result.error());

    // 1 is the newest schema this build knows, so a new database is created directly at it.
    EXPECT_EQ(user_version(database_file()), 1);
    EXPECT_FALSE(std::filesystem::exists(config_file()));  // only the data folder is created
    EXPECT_EQ(seen.version.toStdString(), platform::build_version);
    EXPECT_EQ(seen.config_path.toStdString(), config_file().string());
    EXPECT_FALSE(seen.night);
    EXPECT_EQ(seen.app_language, 0);

    const std::vector<log::Event> events = capture.events();
    const auto ready = with_message(events, "ready to show the window");
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(ready[0]->target, "zendrift");
    ASSERT_NE(ready[0]->field("elapsed_ms"), nullptr);
    EXPECT_GE(std::stoll(ready[0]->field("elapsed_ms")->value), 0);
    // A missing settings file is a normal first start and must not be reported like an invalid
    // one.
    EXPECT_TRUE(with_message(events, "settings ignored").empty());
    // What the process runs with, as it took effect.
    const auto sized = with_message(events, "threads and heap");
    ASSERT_EQ(sized.size(), 1u);
    EXPECT_EQ(sized[0]->level, log::Level::Debug);
    for (const char* field : {"workers", "blocking_limit", "toolkit_pool_threads", "heap_arenas"}) {
        ASSERT_NE(sized[0]->field(field), nullptr) << field;
    }
    // The expected sizes are computed from this machine's processors with the program's own
    // functions, as fixed numbers would fail on other machines.
    const std::size_t processors = platform::usable_cpu_count();
    EXPECT_EQ(sized[0]->field("workers")->value, std::to_string(runtime::default_worker_threads(processors)));
    EXPECT_EQ(sized[0]->field("toolkit_pool_threads")->value,
              std::to_string(startup::toolkit_pool_threads(processors)));
#if ZENDRIFT_ADDRESS_SANITIZER
    EXPECT_EQ(sized[0]->field("heap_arenas")->value, "default") << "the sanitizer's allocator refuses the limit";
#else
    EXPECT_EQ(sized[0]->field("heap_arenas")->value, "2");
#endif
    // The start-up benchmark's end mark: once, at DEBUG, after the window was ready.
    const auto frame = with_message(events, "first frame shown");
    ASSERT_EQ(frame.size(), 1u);
    EXPECT_EQ(frame[0]->target, "zendrift::window");
    EXPECT_EQ(frame[0]->level, log::Level::Debug);
    ASSERT_NE(frame[0]->field("elapsed_ms"), nullptr);
    // A frame can only follow the moment the window was ready, so its elapsed time is equal or
    // larger.
    EXPECT_GE(std::stoll(frame[0]->field("elapsed_ms")->value), std::stoll(ready[0]->field("elapsed_ms")->value));
    // The page shown at start is made after that frame, and drawn by a later one.
    const auto page = with_message(events, "first page shown");
    ASSERT_EQ(page.size(), 1u);
    EXPECT_EQ(page[0]->target, "zendrift::window");
    EXPECT_EQ(page[0]->level, log::Level::Debug);
    // Gives the event's position in the log. Both messages compared below were already found
    // exactly once, so neither search returns end().
    const auto at = [&events](std::string_view message) {
        return std::find_if(events.begin(), events.end(),
                            [message](const log::Event& event) { return event.message == message; });
    };
    EXPECT_LT(at("first frame shown"), at("first page shown"));
}

// Keeps the program's window from ever being drawn, as for a window the
// desktop never shows (minimised, or on another workspace).
class NeverDrawn : public QObject {
protected:
    // Returning true stops the event before the window gets it. Expose and UpdateRequest are what
    // make a Qt Quick window render; everything else passes, so the window still becomes visible
    // and the closing timer can find it.
    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool drawing = event->type() == QEvent::Expose || event->type() == QEvent::UpdateRequest;
        return drawing && qobject_cast<QQuickWindow*>(watched) != nullptr;
    }
};

TEST_F(StartupTest, AWindowThatIsNeverDrawnStillSendsItsRequests) {
    log::Capture capture;
    NeverDrawn never_drawn;
    // Installed on the application rather than on a window, because the program's window does not
    // exist yet; an application filter sees the events of every object in the main thread.
    QGuiApplication::instance()->installEventFilter(&never_drawn);
    Seen seen;
    // The update check's request is refused at once.
    const auto checked = [&capture] { return !with_message(capture.events(), "updates could not be checked").empty(); };
    const startup::RunResult result = run_in_process(environment(), seen, checked);
    QGuiApplication::instance()->removeEventFilter(&never_drawn);
    ASSERT_TRUE(result) << startup::report_text(result.error());
    // Confirms the premise: if a frame had been drawn, the test would show nothing about an
    // undrawn window.
    EXPECT_TRUE(with_message(capture.events(), "first frame shown").empty());
}

TEST_F(StartupTest, AnInvalidSettingsFileIsReportedOnceAndTheDefaultsApply) {
    std::filesystem::create_directories(config_file().parent_path());
    // The first two entries are valid and only `colour` is unknown, yet the whole file is set
    // aside: below, night stays false and the language is 0 despite "en".
    std::ofstream(config_file()) << "language = \"en\"\nnight = true\ncolour = \"blue\"\n";
    log::Capture capture;
    Seen seen;
    ASSERT_TRUE(run_in_process(environment(), seen));
    const std::vector<log::Event> events = capture.events();
    const auto ignored = with_message(events, "settings ignored");
    ASSERT_EQ(ignored.size(), 1u);
    EXPECT_EQ(ignored[0]->level, log::Level::Error);
    EXPECT_NE(ignored[0]->field("error")->value.find("configuration file"), std::string::npos);
    EXPECT_FALSE(seen.night);
    EXPECT_EQ(seen.app_language, 0);
}

TEST_F(StartupTest, TheStoredLanguageDecidesTheInterfaceLanguageOverTheSystems) {
    std::filesystem::create_directories(config_file().parent_path());
    std::ofstream(config_file()) << "language = \"fr\"\n";
    Seen french;
    // The system is English here, so index 0 can only come from the stored "fr".
    ASSERT_TRUE(run_in_process(environment("en_US.UTF-8"), french));
    EXPECT_EQ(french.app_language, 0);
    EXPECT_EQ(french.settings_language, 0);
    EXPECT_EQ(french.language_at_start, 0);

    // Both runs use the same folder, so the stored language has to go before the system's can
    // decide. With en_GB every index becomes 1, including the one the Settings page shows although
    // nothing is stored.
    std::filesystem::remove(config_file());
    Seen english;
    ASSERT_TRUE(run_in_process(environment("en_GB.UTF-8"), english));
    EXPECT_EQ(english.app_language, 1);
    EXPECT_EQ(english.settings_language, 1);
    EXPECT_EQ(english.language_at_start, 1);
}

TEST_F(StartupTest, ADatabaseOfANewerSchemaStopsTheProgramWithItsPath) {
    std::filesystem::create_directories(database_file().parent_path());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database_file().c_str(), &db), SQLITE_OK);
    // Only the version number is set; 7 is above the 1 this build knows, which is enough to be
    // refused.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA user_version = 7", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);

    const ChildOutcome outcome = run_child(ZENDRIFT_PROGRAM, environment());
    EXPECT_EQ(outcome.status, 1);
    const std::string expected = "Error: cannot open " + database_file().string() +
                                 "\n\nCaused by:\n    the database has schema version 7 but this build only knows up to 1\n";
    // Searches for the text rather than comparing all output, so other lines on the error stream
    // do not matter. The path comes first, then the cause with both version numbers.
    EXPECT_NE(outcome.error_output.find(expected), std::string::npos) << outcome.error_output;
}

TEST_F(StartupTest, WhatACrashLeftBehindDoesNotStopTheNextStart) {
    std::filesystem::create_directories(database_file().parent_path());
    // 4096 bytes of 'x' lack the SQLite header, so the file exists but is no database.
    std::ofstream(database_file()) << std::string(4096, 'x');
    std::filesystem::create_directories(config_file().parent_path());
    std::ofstream(config_file()) << "night = true\n";
    // Named after the settings file with a suffix, like a temporary file whose write was cut
    // short. It may hold the key, so the next start has to delete it.
    const std::filesystem::path leftover = config_file().string() + ".4242.0.tmp";
    std::ofstream(leftover) << "steam_api_key = \"SECRET\"\n";

    log::Capture capture;
    Seen seen;
    const startup::RunResult result = run_in_process(environment(), seen);
    ASSERT_TRUE(result) << startup::report_text(result.error());

    // The real settings file next to the leftover is still read and applied.
    EXPECT_TRUE(seen.night);
    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(user_version(database_file()), 1);
    const std::filesystem::path moved = database_file().string() + ".corrupt";
    // The unchanged size shows that the damaged file was moved whole, while a new database at
    // version 1 took its place.
    EXPECT_EQ(std::filesystem::file_size(moved), 4096u);
    const std::vector<log::Event> events = capture.events();
    const auto logged = with_message(events, "damaged database moved aside");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0]->level, log::Level::Error);
    EXPECT_EQ(logged[0]->field("moved_to")->value, moved.string());
}

TEST_F(StartupTest, AnEmptyUpdateAddressIsFatal) {
    auto env = environment();
    // Set but empty, which is not the same as unset: it is taken as the address and refused.
    env["ZENDRIFT_UPDATE_URL"] = "";
    const ChildOutcome outcome = run_child(ZENDRIFT_PROGRAM, env);
    EXPECT_EQ(outcome.status, 1);
    // The two spaces after "Error:" are where the address would stand; it is empty, so nothing is
    // printed between them.
    EXPECT_NE(outcome.error_output.find("Error:  is not where updates can be read from\n\nCaused by:\n"),
              std::string::npos)
        << outcome.error_output;
}

TEST(StartupProcess, ALibcurlThatCannotBeSetUpStopsStartUpWithItsMessage) {
    // The set-up step is passed in, so its failure can be produced without breaking the real
    // library.
    const auto prepared = startup::prepare_process(
        [] { return std::expected<void, ErrorCause>(std::unexpected(ErrorCause{"Curl", "Failed initialization"})); });
    ASSERT_FALSE(prepared);
    EXPECT_EQ(startup::report_text(prepared.error()),
              "Error: the HTTP client could not be built\n\nCaused by:\n    Failed initialization\n");
    // Called without an argument it uses the real set-up, and the failure before must not have
    // left anything that blocks it.
    EXPECT_TRUE(startup::prepare_process()) << "the real set-up succeeds";
}

TEST(StartupProcess, TheToolkitPoolHasAThreadAProcessorUpToItsLimit) {
    // One thread for each processor until the limit: 1 gives 1 and 2 gives 2, while 4 and 15 both
    // give TOOLKIT_POOL_THREADS.
    const struct {
        std::size_t processors;
        int threads;
    } cases[] = {{1, 1}, {2, 2}, {4, startup::TOOLKIT_POOL_THREADS}, {15, startup::TOOLKIT_POOL_THREADS}};
    for (const auto& c : cases) EXPECT_EQ(startup::toolkit_pool_threads(c.processors), c.threads) << c.processors;
}

TEST_F(StartupTest, NoPlaceForTheDataIsFatal) {
    // The environment names neither a data folder nor a home directory to derive one from.
    const ChildOutcome outcome = run_child(ZENDRIFT_PROGRAM, {{"QT_QPA_PLATFORM", "offscreen"}});
    EXPECT_EQ(outcome.status, 1);
    // rfind with position 0 matches only at the very start, so this message has to be the first
    // thing printed.
    EXPECT_EQ(outcome.error_output.rfind("Error: no place to store the application's data\n", 0), 0u)
        << outcome.error_output;
}

}  // namespace
}  // namespace zendrift::testing_support
