// The peak memory (VmHWM) of a session whose server answers every picture
// the pages ask for with a picture bomb, a file of a few kilobytes that
// decodes to as much as a picture may (a PNG of 2048 x 2048, or a
// progressive JPEG of 4096 x 4096, whose decoder keeps all its
// coefficients), beside the peak of the same session with ordinary pictures
// at the same addresses (256 x 256 PNGs, as large as a service's icons and
// portraits, so that both sessions keep pictures of the sizes shown), in the
// same run.
//
// A session runs the whole program against the fake web services, set up as
// the program sets itself up (startup::prepare_process), in a process of its
// own, so that neither starts from the heap the other left. It opens, by
// clicks, the heroes list and every hero's page (its items and builds), the
// detail of the eight newest matches, the player-hero page of the profile's
// three first heroes and the friends ladder; then it starts the program
// again over the same folders, where the pictures come from the disk cache,
// and opens them all again. Each picture of the catalogue has an address of
// its own, as the real service's have, so that each is downloaded and
// decoded at each size it is shown at. Sessions alternate, several of each;
// the medians are printed, and the bombs' peak as a ratio to the ordinary
// one. Run unpinned, as a user runs the program.
//
//   zendrift_picture_memory_bench [--rounds=N]   (default 3 of each; offscreen unless QT_QPA_PLATFORM is set)
//   zendrift_picture_memory_bench --session=ordinary|bombs   (one session, its figures alone)

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/startup/startup.hpp"
#include "catalogue_pictures.hpp"
#include "child_session.hpp"
#include "figures.hpp"
#include "infra/images/decode.hpp"
#include "infra/storage/storage.hpp"
#include "infra/support/image_encoding.hpp"
#include "page_walk.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

namespace zendrift::testing_support {
namespace {

constexpr std::uint32_t ASTER = 1001;  // the user's own profile

// The session this process runs; empty: it runs sessions as children.
std::string session;
int rounds = 3;

std::string as_text(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

class PictureMemoryBench : public PageWalk {
public:
    using PageWalk::PageWalk;

protected:
    void TestBody() override;

    void serve_pictures(const PictureBytes& picture, std::optional<std::string> others) {
        addresses = serve_catalogue_pictures(fake, picture, std::move(others));
        ASSERT_FALSE(addresses.empty()) << "a catalogue picture that is no PNG";
    }

    // Once `opened` holds, the page shown is counted and left.
    void count_then_back(const std::function<bool()>& opened, const std::string& what) {
        ASSERT_TRUE(pump_until(opened)) << what << " did not open";
        ASSERT_TRUE(at_rest());
        after_page();
        ASSERT_NO_FATAL_FAILURE(press_back());
    }

    // Opens each of the first `count` rows of a list in turn, and leaves it.
    void open_each_row(const std::function<QQuickItem*()>& rows, int count, const std::function<bool()>& opened,
                       const char* list) {
        for (int index = 0; index < count; ++index) {
            QQuickItem* row = row_in_view(rows(), index);
            ASSERT_NE(row, nullptr) << "no row " << index << " in the " << list;
            ASSERT_NO_FATAL_FAILURE(click(row));
            ASSERT_NO_FATAL_FAILURE(count_then_back(opened, fmt::format("{} row {}", list, index)));
        }
    }

    // What the pages the session opens show, from the page each opens from.
    void walk() {
        ASSERT_NO_FATAL_FAILURE(rest_on(2));
        ASSERT_NO_FATAL_FAILURE(open_each_row([&] { return hero_rows(); }, heroes()->hero_list_rows()->rowCount(),
                                              [&] { return heroes()->hero_page_open(); }, "heroes list"));

        ASSERT_NO_FATAL_FAILURE(rest_on(1));
        ASSERT_NO_FATAL_FAILURE(open_each_row([&] { return history_rows(); }, 8,
                                              [&] { return detail()->detail_open(); }, "history"));

        ASSERT_NO_FATAL_FAILURE(rest_on(0));
        QAbstractItemModel* table = player()->hero_stats_rows();
        const int id_role = table->roleNames().key("id");
        for (int index = 0; index < std::min(3, table->rowCount()); ++index) {
            const std::string id = table->data(table->index(index, 0), id_role).toString().toStdString();
            ASSERT_NO_FATAL_FAILURE(click_profile_hero_row(id.c_str()));
            ASSERT_NO_FATAL_FAILURE(
                count_then_back([&] { return player()->player_hero_open(); }, "profile hero " + id));
        }

        ASSERT_NO_FATAL_FAILURE(rest_on(3));
        after_page();
    }

    void wait_for_profile() {
        ASSERT_NE(catalog_ready(), nullptr);
        ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, app::LoadState::Loaded));
        ASSERT_TRUE(at_rest());
        after_page();
    }

    void after_page() {
        ++pages;
        most_resident = std::max(most_resident, own_status("VmRSS"));
        most_threads = std::max(most_threads, own_status("Threads"));
    }

    std::set<std::string> addresses;
    std::int64_t most_resident = 0, most_threads = 0;
    int pages = 0;
};

void PictureMemoryBench::TestBody() {
    ASSERT_TRUE(session == "ordinary" || session == "bombs") << "no session " << session;
    std::int64_t added_at = 1'000;
    for (const std::uint32_t account : {1002u, 1003u, 1004u, 1006u}) {
        ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
    }
    write_settings({.account_id = ASTER});
    if (session == "bombs") {
        // The most pixels a PNG may decode to, and a progressive JPEG whose
        // decoder keeps the coefficients of 4096 × 4096 pixels.
        const std::string png = as_text(png_bomb(2048, 2048));
        const std::string jpeg = as_text(flat_jpeg(4096, 4096, true));
        std::printf("picture bombs: a %zu-byte PNG of 2048 x 2048 and a %zu-byte progressive JPEG of 4096 x 4096\n",
                    png.size(), jpeg.size());
        ASSERT_NO_FATAL_FAILURE(serve_pictures(
            [&](const std::string&, std::size_t serial) { return serial % 2 ? png : jpeg; }, png));
    } else {
        const std::string ordinary = as_text(pattern_png(256, 256));
        ASSERT_NO_FATAL_FAILURE(serve_pictures([&](const std::string&, std::size_t) { return ordinary; }, ordinary));
    }
    // The bombs were made in this process: the peak starts after them.
    ASSERT_TRUE(reset_peak_memory());
    images::reset_decoded_bytes_peak();
    const auto began = std::chrono::steady_clock::now();

    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NO_FATAL_FAILURE(trim_when_quiet());
    ASSERT_NO_FATAL_FAILURE(wait_for_profile());
    const std::int64_t at_start = own_status("VmRSS");
    const std::int64_t threads_at_start = own_status("Threads");
    ASSERT_NO_FATAL_FAILURE(walk());
    idle_trim.reset();
    ASSERT_NO_FATAL_FAILURE(restart());
    ASSERT_NO_FATAL_FAILURE(trim_when_quiet());
    ASSERT_NO_FATAL_FAILURE(wait_for_profile());
    ASSERT_NO_FATAL_FAILURE(walk());

    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    // The kernel folds each thread's count of resident pages into the
    // process's now and then: a reading can be above the peak it has.
    const std::int64_t peak = std::max(own_status("VmHWM"), most_resident);
    std::printf("%s", process_settings(*runtime, prepared).c_str());
    std::printf("%s peak_kib=%lld start_kib=%lld page_max_kib=%lld threads_start=%lld threads_max=%lld "
                "arenas=%d decoded_peak_kib=%llu pictures=%zu addresses=%zu pages=%d seconds=%.1f\n",
                FIGURES.data(), static_cast<long long>(peak), static_cast<long long>(at_start),
                static_cast<long long>(most_resident), static_cast<long long>(threads_at_start),
                static_cast<long long>(most_threads), heap_arenas_in_use(),
                static_cast<unsigned long long>(images::decoded_bytes_peak() / 1024), fake.count("/pictures/*"),
                addresses.size(), pages, seconds);
}

using Figures = std::map<std::string, double>;

struct Outcome {
    std::optional<Figures> figures;
    std::string output;  // what the session wrote on its standard output
};

// Runs this program as one session, with this process's environment; its
// standard error passes through.
Outcome run_session(const std::string& kind) {
    Outcome outcome;
    const std::optional<ChildSession> child = spawn_self({"--session=" + kind});
    if (!child) return outcome;
    ::close(child->to_child);
    std::array<char, 4096> buffer;
    for (ssize_t got = 0; (got = ::read(child->from_child, buffer.data(), buffer.size())) > 0;) {
        outcome.output.append(buffer.data(), static_cast<std::size_t>(got));
    }
    ::close(child->from_child);
    int status = 0;
    ::waitpid(child->pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return outcome;
    std::istringstream lines(outcome.output);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(FIGURES)) outcome.figures = parse_figures(line);
    }
    return outcome;
}

// The lines of a session's output that say what it ran with.
std::string settings_of(const std::string& output) {
    std::string kept;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        for (const std::string_view start : {"processors:", "heap arenas:", "threads:", "picture bombs:"}) {
            if (line.starts_with(start)) kept += line + "\n";
        }
    }
    return kept;
}

int run_sessions() {
    std::map<std::string, std::vector<Figures>> runs;
    std::map<std::string, std::string> settings;
    for (int round = 0; round < rounds; ++round) {
        for (const std::string kind : {"ordinary", "bombs"}) {
            Outcome outcome = run_session(kind);
            if (!outcome.figures) {
                std::fprintf(stderr, "picture_memory_bench: the %s session failed:\n%s", kind.c_str(),
                             outcome.output.c_str());
                return 1;
            }
            if (!settings.contains(kind)) settings[kind] = settings_of(outcome.output);
            runs[kind].push_back(std::move(*outcome.figures));
        }
    }
    const auto mb = [](double kib) { return kib / 1024.0; };
    const auto medians = [&](const std::string& kind, const std::string& key) {
        std::vector<double> values;
        for (const Figures& figures : runs[kind]) values.push_back(figures.at(key));
        return median(std::move(values));
    };
    std::printf("peak memory (VmHWM) of a session, ordinary pictures and picture bombs, medians of %d alternating "
                "sessions of each, %s platform\n",
                rounds, qPrintable(qEnvironmentVariable("QT_QPA_PLATFORM")));
    std::printf("%s", settings["bombs"].c_str());
    std::printf("%-18s %7s %7s %7s %8s %7s %7s %8s %8s | %s\n", "session (MB)", "peak", "start", "pages",
                "threads", "arenas", "decoder", "pictures", "seconds", "peak of each");
    for (const std::string kind : {"ordinary", "bombs"}) {
        std::string each;
        for (const Figures& figures : runs[kind]) each += fmt::format(" {:.1f}", mb(figures.at("peak_kib")));
        const std::string threads =
            fmt::format("{:.0f}-{:.0f}", medians(kind, "threads_start"), medians(kind, "threads_max"));
        std::printf("%-18s %7.1f %7.1f %7.1f %8s %7.0f %7.1f %8.0f %8.1f |%s\n",
                    kind == "bombs" ? "picture bombs" : "ordinary pictures", mb(medians(kind, "peak_kib")),
                    mb(medians(kind, "start_kib")), mb(medians(kind, "page_max_kib")), threads.c_str(),
                    medians(kind, "arenas"), mb(medians(kind, "decoded_peak_kib")), medians(kind, "pictures"),
                    medians(kind, "seconds"), each.c_str());
    }
    std::printf("(peak: VmHWM over the session; start: resident once the first page is at rest; pages: resident at "
                "most after a page; threads: after start, and at most after a page, the trim's real clock's worker "
                "among them; arenas: the heap's in use at the end; decoder: the decoders' buffers at most at once; "
                "pictures: downloads served)\n");
    const double ratio = medians("bombs", "peak_kib") / medians("ordinary", "peak_kib");
    std::printf("picture bombs' peak / ordinary peak: %.2f x (goal: within 2 x, %s); %.0f pages shown, %.0f "
                "picture addresses\n",
                ratio, ratio <= 2.0 ? "met" : "MISSED", medians("bombs", "pages"), medians("bombs", "addresses"));
    return 0;
}

}  // namespace
}  // namespace zendrift::testing_support

int main(int argc, char** argv) {
    // As the program does, before anything starts a thread.
    const auto prepared = zendrift::startup::prepare_process();
    if (!prepared) return zendrift::startup::report(std::unexpected(prepared.error()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    namespace bench = zendrift::testing_support;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.starts_with("--rounds=")) bench::rounds = std::max(1, std::stoi(argument.substr(9)));
        if (argument.starts_with("--session=")) bench::session = argument.substr(10);
    }
    if (bench::session.empty()) return bench::run_sessions();
    QGuiApplication application(argc, argv);
    return bench::run_walk<bench::PictureMemoryBench>("PictureMemoryBench", "Session", *prepared);
}
