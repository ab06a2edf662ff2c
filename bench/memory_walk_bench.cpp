// The resident memory of the program after every page of a walk a person
// makes, run as the program runs: its own start-up (startup::run) on the
// real clock, in the real window, against stand-ins of both web services in
// a process of their own, reached over HTTPS through the loopback server's
// TLS front as the real services are, with a pause after each page. The
// heap's size and its free chunks (mallinfo2's arena and fordblks) are read
// beside it. A free chunk counts whether or not a trim gave its pages back,
// since malloc_trim leaves the chunk in its bin: its figure is no measure of
// what is resident.
//
// A round opens, by clicks and Escape, the history and a match's detail,
// the heroes list and a hero's page, the friends ladder and the comparison
// of three friends, the settings, the about page, the profile, a player-hero
// page and its first build: eleven pages. Each session is a process of its
// own with fresh folders, so that none starts from the heap another left;
// sessions run one after the other, and the spread of their figures is
// printed, since the heap keeps what the order of frees leaves it.
//
//   zendrift_memory_walk_bench [--sessions=N] [--rounds=N] [--pause=MS] [--plain] [--no-comparison]
//                              [--screenshots=DIR]
//   xvfb-run -a -s "-screen 0 1920x1200x24" env QT_QPA_PLATFORM=xcb QT_QUICK_BACKEND=software
//       zendrift_memory_walk_bench   (one command)
//
// Defaults: 3 sessions of 10 rounds, pauses of 500 to 1000 ms. --pause=0
// walks without pausing; --plain serves the stand-ins over plain HTTP;
// --no-comparison leaves out the comparison; --screenshots grabs the window
// after each page into DIR, as a person taking screenshots would not (the
// grab is the process's own). Set ZENDRIFT_LOG (for example zendrift=debug)
// to see the program's log. Run unpinned, as a user runs the program.

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/startup/startup.hpp"
#include "app/support/app_fixture.hpp"
#include "catalogue_pictures.hpp"
#include "child_session.hpp"
#include "figures.hpp"
#include "own_status.hpp"
#include "page_walk.hpp"
#include "scroll_into_view.hpp"
#include "infra/config/settings.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/storage.hpp"
#include "infra/support/fake_services.hpp"
#include "infra/support/image_encoding.hpp"
#include "infra/support/loopback_http_server.hpp"
#include "infra/support/loopback_tls_front.hpp"
#include "platform/folders.hpp"
#include "platform/process.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

namespace zendrift::bench {
namespace {

namespace fs = std::filesystem;
using testing_support::centre_of;
using testing_support::FIGURES;
using testing_support::find_in;
using testing_support::laid_out_in;
using testing_support::loaded_in;
using testing_support::median;
using testing_support::own_status;
using testing_support::row_in_view;
using testing_support::pump_for;
using testing_support::pump_until;
using testing_support::scroll_into_view;
using namespace std::chrono_literals;

struct Flags {
    int sessions = 3;
    int rounds = 10;
    std::optional<int> pause_ms;  // none: 500 to 1000 ms
    bool plain = false;
    bool comparison = true;
    std::string screenshots;
    std::string stand_ins_folder;  // set: this process serves the stand-ins for a session there
    bool session = false;          // this process is one session
};

Flags flags;

constexpr std::uint32_t ME = 1001;  // every queue kind, mates, a long history
constexpr std::array<std::uint32_t, 5> FRIENDS{1002, 1003, 1004, 1006, 1008};
constexpr std::array<std::uint32_t, 3> COMPARED{1002, 1006, 1008};

std::optional<std::string> lookup_in(const std::map<std::string, std::string, std::less<>>& values,
                                     std::string_view name) {
    if (auto found = values.find(name); found != values.end()) return found->second;
    return platform::process_env(name);
}

// The environment a session's program reads: its folders under `root`, the
// update manifest at the stand-ins.
platform::EnvLookup session_env(const fs::path& root, const std::string& base) {
    std::map<std::string, std::string, std::less<>> values{
        {"HOME", root.string()},
        {"XDG_CONFIG_HOME", (root / "config").string()},
        {"XDG_DATA_HOME", (root / "data").string()},
        {"XDG_CACHE_HOME", (root / "cache").string()},
        {"ZENDRIFT_UPDATE_URL", base + "/latest.json"},
    };
    return [values = std::move(values)](std::string_view name) { return lookup_in(values, name); };
}

// ---- the stand-ins' process ----

// The settings and the favourites a user who follows five friends has.
bool seed(const platform::UserFolders& folders) {
    config::SettingsFile settings_file(folders.config_dir / "config.toml");
    config::Settings settings;
    settings.account_id = ME;
    if (!settings_file.save(settings_file.reserve_save(), settings)) return false;
    auto runtime = runtime::Runtime::create();
    if (!runtime) return false;
    bool added = true;
    {
        std::error_code ignored;
        fs::create_directories(folders.data_dir, ignored);
        auto storage = storage::Storage::open(folders.data_dir / "zendrift.sqlite", *runtime);
        if (!storage) return false;
        std::int64_t added_at = 1'000;
        for (const std::uint32_t account : FRIENDS) {
            added = added && runtime::block_on(**runtime, storage::favorites::add(*storage, account, added_at++));
        }
    }
    (*runtime)->shutdown();
    return added;
}

// Serves both services until its standard input closes. Writes the base
// address, then the certificate to trust (PEM, over HTTPS), then "end".
int serve_stand_ins(const fs::path& root) {
    testing_support::LoopbackHttpServer server;
    std::optional<testing_support::LoopbackTlsFront> front;
    if (!flags.plain) front.emplace(server.port());
    const std::string base = front ? front->base_url() : server.base_url();
    testing_support::FakeServices fake(server, testing_support::FakeServices::default_folder(), base);
    // As the services serve them: the catalogue's icons and portraits as
    // PNGs of 256 px, the players' avatars as JPEGs of 184 px, each reduced to
    // the sizes shown.
    const auto text_of = [](const testing_support::Bytes& bytes) {
        return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    };
    const std::string picture = text_of(testing_support::pattern_png(256, 256));
    const std::string avatar = text_of(testing_support::pattern_jpeg(184, 184));
    if (testing_support::serve_catalogue_pictures(fake, [&](const std::string&, std::size_t) { return picture; },
                                                  avatar)
            .empty()) {
        std::fprintf(stderr, "memory_walk_bench: a catalogue picture is no PNG\n");
        return 1;
    }
    const std::optional<platform::UserFolders> folders = platform::user_folders(session_env(root, base));
    if (!folders || !seed(*folders)) {
        std::fprintf(stderr, "memory_walk_bench: the session's folders could not be set up\n");
        return 1;
    }
    std::printf("%s\n%send\n", base.c_str(), front ? front->certificate_pem().c_str() : "");
    std::fflush(stdout);
    char ignored[256];
    while (read(STDIN_FILENO, ignored, sizeof ignored) > 0) {
    }
    return 0;
}

// ---- a session's process ----

struct StandIns {
    pid_t pid = -1;
    int to_child = -1;  // closed: the stand-ins stop
    std::string base;
    std::string certificate_pem;

    StandIns() = default;
    StandIns(StandIns&& other) noexcept
        : pid(std::exchange(other.pid, -1)),
          to_child(std::exchange(other.to_child, -1)),
          base(std::move(other.base)),
          certificate_pem(std::move(other.certificate_pem)) {}
    StandIns& operator=(StandIns&&) = delete;
    ~StandIns() {
        if (to_child >= 0) close(to_child);
        if (pid > 0) waitpid(pid, nullptr, 0);
    }
};

std::optional<StandIns> start_stand_ins(const fs::path& root) {
    std::vector<std::string> arguments{fmt::format("--stand-ins={}", root.string())};
    if (flags.plain) arguments.push_back("--plain");
    const std::optional<testing_support::ChildSession> child = testing_support::spawn_self(arguments);
    if (!child) return std::nullopt;
    StandIns stand_ins;
    stand_ins.pid = child->pid;
    stand_ins.to_child = child->to_child;
    FILE* from_child = fdopen(child->from_child, "r");
    if (from_child == nullptr) return std::nullopt;
    std::vector<std::string> lines;
    char line[4096];
    while (std::fgets(line, sizeof line, from_child) != nullptr) {
        if (std::string_view(line) == "end\n") break;
        lines.emplace_back(line);
    }
    std::fclose(from_child);
    if (lines.empty()) return std::nullopt;
    stand_ins.base = lines.front().substr(0, lines.front().size() - 1);
    for (std::size_t index = 1; index < lines.size(); ++index) stand_ins.certificate_pem += lines[index];
    return stand_ins;
}

struct Reading {
    double resident_mb = 0;
    double anonymous_mb = 0;
    double free_chunks_mb = 0;  // the heap's free chunks, given back to the system or not
    double heap_mb = 0;         // what the heap's arenas hold, free chunks included
    std::int64_t threads = 0;
};

Reading read_memory() {
    const struct mallinfo2 heap = mallinfo2();
    constexpr double mib = 1024.0 * 1024.0;
    return Reading{
        .resident_mb = static_cast<double>(own_status("VmRSS")) / 1024.0,
        .anonymous_mb = static_cast<double>(own_status("RssAnon")) / 1024.0,
        .free_chunks_mb = static_cast<double>(heap.fordblks) / mib,
        .heap_mb = static_cast<double>(heap.arena) / mib,
        .threads = own_status("Threads"),
    };
}

// Walks the program's window as a person does, reading the memory after each page.
class Walk {
public:
    // Every page's readings, by page, in the order of the walk.
    std::vector<std::string> order;
    std::map<std::string, std::vector<Reading>> after_page;
    // After the last page of each round, as after every other: once looked at.
    std::vector<Reading> after_round;
    std::int64_t most_threads = 0;  // after any page
    bool failed = false;

    void run() {
        if (!find_window()) return fail("the window did not show");
        if (!pump_until([&] { return find_in(page(0), "heroes_table") != nullptr; })) {
            return fail("the profile did not show");
        }
        for (int round = 0; round < flags.rounds && !failed; ++round) {
            one_round();
            if (!failed) after_round.push_back(last);
        }
    }

private:
    QQuickWindow* window = nullptr;
    std::size_t pauses = 0;
    Reading last;

    void fail(const std::string& what) {
        std::fprintf(stderr, "memory_walk_bench: %s\n", what.c_str());
        failed = true;
    }

    bool find_window() {
        return pump_until([&] {
            for (QWindow* shown : QGuiApplication::topLevelWindows()) {
                if (auto* quick = qobject_cast<QQuickWindow*>(shown); quick != nullptr && quick->isExposed()) {
                    window = quick;
                }
            }
            return window != nullptr;
        });
    }

    QQuickItem* root() { return window->contentItem(); }
    QQuickItem* page(int index) { return loaded_in(root(), QString("page_slot_%1").arg(index)); }

    bool laid_out() { return laid_out_in(window, std::chrono::seconds(20)); }

    void click(QQuickItem* item) { QTest::mouseClick(window, Qt::LeftButton, {}, centre_of(item)); }

    void press_escape() {
        window->requestActivate();
        pump_until([&] { return window->isActive(); }, 5s);
        QTest::keyClick(window, Qt::Key_Escape);
    }

    // Once `shown()` holds and the page is laid out: the pause, then the readings.
    void rest_on(const char* what, const std::function<bool()>& shown) {
        if (failed) return;
        if (!pump_until(shown) || !laid_out()) return fail(fmt::format("{} did not show", what));
        // 500, 750, 1000 ms in turn: a person who looks at each page a moment.
        const int pause_ms = flags.pause_ms.value_or(500 + 250 * static_cast<int>(pauses++ % 3));
        if (pause_ms > 0) pump_for(std::chrono::milliseconds(pause_ms));  // a person looking at the page
        if (!flags.screenshots.empty()) {
            window->grabWindow().save(QString::fromStdString((fs::path(flags.screenshots) / what).string() + ".png"));
        }
        if (!after_page.contains(what)) order.emplace_back(what);
        last = read_memory();
        most_threads = std::max(most_threads, last.threads);
        after_page[what].push_back(last);
    }

    void open_entry(int index, const char* what, const std::function<bool()>& shown) {
        if (failed) return;
        QQuickItem* entry = find_in(root(), QString("sidebar_entry_%1").arg(index));
        if (entry == nullptr) return fail(fmt::format("no sidebar entry {}", index));
        click(entry);
        rest_on(what, shown);
    }

    void open(QQuickItem* target, const char* what, const std::function<bool()>& shown) {
        if (failed) return;
        if (target == nullptr) return fail(fmt::format("nothing to click for {}", what));
        click(target);
        rest_on(what, shown);
    }

    void back_from(const char* what, const std::function<bool()>& gone) {
        if (failed) return;
        press_escape();
        if (!pump_until(gone)) fail(fmt::format("Escape did not leave {}", what));
    }

    QQuickItem* ladder_line(std::uint32_t account) {
        QQuickItem* lines = find_in(loaded_in(page(3), "ladder_slot"), "lines");
        if (lines == nullptr) return nullptr;
        for (int index = 0; index < lines->property("count").toInt(); ++index) {
            QQuickItem* line = row_in_view(lines, index);
            if (line != nullptr && line->property("account_id").toString() == QString::number(account)) return line;
        }
        return nullptr;
    }

    void compare_three() {
        for (const std::uint32_t account : COMPARED) {
            if (failed) return;
            QQuickItem* line = ladder_line(account);
            if (line == nullptr) return fail(fmt::format("no ladder line for {}", account));
            if (!line->property("ticked").toBool()) {
                click(find_in(line, "tick_box"));
                if (!pump_until([&] {
                        QQuickItem* now = ladder_line(account);
                        return now != nullptr && now->property("ticked").toBool();
                    })) {
                    return fail(fmt::format("{} was not ticked", account));
                }
            }
        }
        open(find_in(loaded_in(page(3), "ladder_slot"), "compare_button"), "friends comparison",
             [&] { return loaded_in(loaded_in(page(3), "comparison_slot"), "columns_slot") != nullptr; });
        if (failed) return;
        click(find_in(loaded_in(page(3), "comparison_slot"), "back_button"));
        if (!pump_until([&] { return loaded_in(page(3), "comparison_slot") == nullptr; })) {
            fail("the comparison was not left");
        }
    }

    QQuickItem* first_build_entry() {
        QQuickItem* entry = find_in(root(), "build_entry");
        if (entry == nullptr) return nullptr;
        scroll_into_view(entry);
        laid_out();
        return entry;
    }

    void one_round() {
        open_entry(1, "history", [&] { return loaded_in(page(1), "list_slot") != nullptr; });
        open(row_in_view(find_in(loaded_in(page(1), "match_list_slot"), "rows"), 1), "match detail",
             [&] { return loaded_in(root(), "detail_slot") != nullptr; });
        back_from("the match detail", [&] { return loaded_in(root(), "detail_slot") == nullptr; });

        open_entry(2, "heroes", [&] { return loaded_in(page(2), "list_slot") != nullptr; });
        open(row_in_view(find_in(loaded_in(page(2), "list_slot"), "rows"), 0), "hero page",
             [&] { return loaded_in(root(), "hero_page_slot") != nullptr; });
        back_from("the hero page", [&] { return loaded_in(root(), "hero_page_slot") == nullptr; });

        open_entry(3, "friends", [&] { return loaded_in(page(3), "ladder_slot") != nullptr; });
        if (flags.comparison) compare_three();

        open_entry(4, "settings", [&] { return page(4) != nullptr; });
        open_entry(5, "about", [&] { return page(5) != nullptr; });
        open_entry(0, "profile", [&] { return find_in(page(0), "heroes_table") != nullptr; });
        open(row_in_view(find_in(find_in(page(0), "heroes_table"), "rows"), 0), "player-hero page",
             [&] { return find_in(find_in(root(), "player_hero_page"), "build_entry") != nullptr; });
        open(failed ? nullptr : first_build_entry(), "build viewer",
             [&] { return loaded_in(root(), "build_overlay") != nullptr; });
        back_from("the build viewer", [&] { return loaded_in(root(), "build_overlay") == nullptr; });
        back_from("the player-hero page", [&] { return find_in(root(), "player_hero_page") == nullptr; });
    }
};

// The line of figures the parent reads: the median resident memory after
// every page of every round; the growth a round; after the last round the
// resident memory, its anonymous part, the heap and its free chunks; and the
// most threads after any page.
std::string figures_line(const Walk& walk) {
    std::vector<double> every_page;
    for (const auto& [what, readings] : walk.after_page) {
        for (const Reading& reading : readings) every_page.push_back(reading.resident_mb);
    }
    const auto& rounds = walk.after_round;
    const double growth =
        rounds.size() > 1 ? (rounds.back().resident_mb - rounds.front().resident_mb) / double(rounds.size() - 1) : 0;
    return fmt::format("{} every_page={:.1f} growth={:.3f} last_round={:.1f} free_chunks={:.1f} anonymous={:.1f} "
                       "heap={:.1f} threads={}",
                       FIGURES, median(every_page), growth, rounds.back().resident_mb, rounds.back().free_chunks_mb,
                       rounds.back().anonymous_mb, rounds.back().heap_mb, walk.most_threads);
}

void print_session(const Walk& walk) {
    std::printf("after each page, medians of %d rounds (MB):\n", flags.rounds);
    std::printf("  %-22s %8s %9s %9s %11s\n", "page", "VmRSS", "RssAnon", "heap", "free chunks");
    for (const std::string& what : walk.order) {
        const auto& readings = walk.after_page.at(what);
        const auto of = [&](double Reading::*field) {
            std::vector<double> values;
            for (const Reading& reading : readings) values.push_back(reading.*field);
            return median(std::move(values));
        };
        std::printf("  %-22s %8.1f %9.1f %9.1f %11.1f\n", what.c_str(), of(&Reading::resident_mb),
                    of(&Reading::anonymous_mb), of(&Reading::heap_mb), of(&Reading::free_chunks_mb));
    }
    std::printf("(free chunks: the heap's, given back to the system or not)\n");
    std::printf("after each round, VmRSS / free chunks (MB):");
    for (const Reading& reading : walk.after_round) std::printf(" %.1f/%.1f", reading.resident_mb, reading.free_chunks_mb);
    std::printf("\n");
}

int run_session(int& argc, char** argv) {
    const auto start = std::chrono::steady_clock::now();
    const auto prepared = startup::prepare_process();
    if (!prepared) return startup::report(std::unexpected(prepared.error()));
    char pattern[] = "/tmp/zendrift-walk-XXXXXX";
    if (mkdtemp(pattern) == nullptr) return 1;
    const fs::path root = pattern;
    int status = 1;
    {
        std::optional<StandIns> stand_ins = start_stand_ins(root);
        if (!stand_ins) {
            std::fprintf(stderr, "memory_walk_bench: the stand-ins did not start\n");
        } else {
            QGuiApplication application(argc, argv);
            startup::Options options;
            options.env = session_env(root, stand_ins->base);
            options.statistics_api_base = stand_ins->base;
            options.steam_api_base = stand_ins->base;
            options.trusted_certificates_pem = stand_ins->certificate_pem;
            Walk walk;
            QTimer::singleShot(0, [&] {
                walk.run();
                QCoreApplication::quit();
            });
            const startup::RunResult ran = startup::run(start, *prepared, options, argc, argv);
            if (!ran) {
                startup::report(ran);
            } else if (!walk.failed && !walk.after_round.empty()) {
                print_session(walk);
                std::printf("%s\n", figures_line(walk).c_str());
                status = 0;
            }
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return status;
}

// ---- the parent: sessions one after the other ----

int run_sessions(int argc, char** argv) {
    std::printf("processors: %zu usable (nproc); %d sessions of %d rounds, pauses %s, %s, %s\n",
                platform::usable_cpu_count(), flags.sessions, flags.rounds,
                flags.pause_ms ? fmt::format("of {} ms", *flags.pause_ms).c_str() : "of 500 to 1000 ms",
                flags.plain ? "plain HTTP" : "HTTPS", flags.comparison ? "with the comparison" : "no comparison");
    std::fflush(stdout);
    std::vector<std::map<std::string, double>> sessions;
    for (int session = 0; session < flags.sessions; ++session) {
        std::vector<std::string> arguments{"--session"};
        for (int index = 1; index < argc; ++index) arguments.emplace_back(argv[index]);
        const std::optional<testing_support::ChildSession> child = testing_support::spawn_self(arguments);
        if (!child) return 1;
        close(child->to_child);
        FILE* output = fdopen(child->from_child, "r");
        std::string figures;
        char line[4096];
        std::printf("session %d:\n", session + 1);
        while (output != nullptr && std::fgets(line, sizeof line, output) != nullptr) {
            if (std::string_view(line).starts_with(FIGURES)) {
                figures = line;
            } else {
                std::fputs(line, stdout);
            }
        }
        if (output != nullptr) std::fclose(output);
        int status = 0;
        waitpid(child->pid, &status, 0);
        if (figures.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "memory_walk_bench: session %d failed\n", session + 1);
            return 1;
        }
        sessions.push_back(testing_support::parse_figures(figures));
        std::fflush(stdout);
    }
    const auto line_of = [&](const char* title, const char* key, const char* format) {
        std::vector<double> values;
        for (const auto& figures : sessions) values.push_back(figures.at(key));
        std::printf("%-44s", title);
        for (const double value : values) std::printf(format, value);
        const auto [least, most] = std::minmax_element(values.begin(), values.end());
        std::printf(" | median ");
        std::printf(format, median(values));
        std::printf(", spread ");
        std::printf(format, *most - *least);
        std::printf("\n");
    };
    std::printf("each session's figures, then their median and spread:\n");
    line_of("after every page, median (MB)", "every_page", " %.1f");
    line_of("growth a round (MB)", "growth", " %+.3f");
    line_of("after the last round (MB)", "last_round", " %.1f");
    line_of("  of it anonymous (MB)", "anonymous", " %.1f");
    line_of("  heap, free chunks included (MB)", "heap", " %.1f");
    line_of("  heap's free chunks, given back or not (MB)", "free_chunks", " %.1f");
    line_of("threads at most, after any page", "threads", " %.0f");
    return 0;
}

}  // namespace
}  // namespace zendrift::bench

int main(int argc, char** argv) {
    using zendrift::bench::flags;
    for (int index = 1; index < argc; ++index) {
        const std::string_view argument = argv[index];
        const auto value = [&](std::string_view name) { return std::string(argument.substr(name.size())); };
        if (argument.starts_with("--sessions=")) flags.sessions = std::stoi(value("--sessions="));
        if (argument.starts_with("--rounds=")) flags.rounds = std::max(1, std::stoi(value("--rounds=")));
        if (argument.starts_with("--pause=")) flags.pause_ms = std::stoi(value("--pause="));
        if (argument.starts_with("--screenshots=")) flags.screenshots = value("--screenshots=");
        if (argument.starts_with("--stand-ins=")) flags.stand_ins_folder = value("--stand-ins=");
        if (argument == "--plain") flags.plain = true;
        if (argument == "--no-comparison") flags.comparison = false;
        if (argument == "--session") flags.session = true;
    }
    if (!flags.stand_ins_folder.empty()) return zendrift::bench::serve_stand_ins(flags.stand_ins_folder);
    if (flags.session) return zendrift::bench::run_session(argc, argv);
    return zendrift::bench::run_sessions(argc, argv);
}
