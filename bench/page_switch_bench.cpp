// How long a click takes to show its page: from the click's event to the
// swap of the first frame that shows the page with its cached data, for
// every sidebar entry and for the rows that open a detail; beside the same
// click on a bare Qt Quick window of the same size in the same run, which
// repaints the whole window (the toolkit's floor). Also the resident memory
// after every page, round after round, the thread count, and the processors
// and heap arenas the process runs with.
//
// The whole program runs in this process against the fake web services, as
// in the end-to-end tests, set up as the program sets itself up
// (startup::prepare_process). The fresh copies the pages ask for answer
// late, so that what is measured is the cached copy: a real network answers
// long after the first frame. Run unpinned, as a user runs the program: the
// heap's arenas and the threads follow the processors it may use, and it
// prints them.
//
// The heap is trimmed once the window is quiet, as in the program (IdleTrim,
// on the real clock); the "trims" column counts those that came between a
// click and the frame that shows its page, which must be none. With --pause=MS each page is left
// shown that long, as a person looks at it: past IdleTrim::QUIET, the heap is
// trimmed before each click, which then pays to fault its pages back in
// (against the same pauses with --no-trim).
//
//   zendrift_page_switch_bench [--rounds=N] [--pause=MS] [--no-trim]   (default 20 rounds, no pause;
//                                                                       offscreen unless QT_QPA_PLATFORM is set)
//   xvfb-run -a -s "-screen 0 2800x1000x24" env QT_QPA_PLATFORM=xcb zendrift_page_switch_bench
//   qmlprofiler -o trace.qtd zendrift_page_switch_bench --rounds=3   (where the QML time goes)

#include <QEventLoop>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickWindow>
#include <QTest>
#include <QTimer>
#include <QtQml/qqmldebug.h>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "app/startup/startup.hpp"
#include "infra/storage/storage.hpp"
#include "figures.hpp"
#include "page_walk.hpp"
#include "scroll_into_view.hpp"
#include "ui/ui.hpp"

Q_IMPORT_QML_PLUGIN(Zendrift_GlobalsPlugin)
ZENDRIFT_IMPORT_UI_PLUGINS()

namespace zendrift::testing_support {
namespace {

using Clock = std::chrono::steady_clock;
namespace LoadState = app::LoadState;

int rounds = 20;
std::chrono::milliseconds pause{0};
bool trimmed = true;

constexpr std::uint32_t ASTER = 1001;  // the user's own profile, with every queue kind

// One click, in milliseconds from its event: when the event was handled
// (a page's items are made then), and the steps of the frame that showed its
// result: the polish (layouts), the scene graph's sync, the render, and the
// swap. `frames` counts the frames synced after the click and drawn until then.
struct Timing {
    double handled = 0, frame_begun = 0, polished = 0, synced = 0, rendered = 0, swapped = 0;
    int frames = 0;
    // Heap trims from the click until the sync of the frame that showed its page.
    int trims = 0;
    // For a page that makes what lies below the fold in the frames after its
    // first: the swap of the frame that shows all of it, and the longest
    // time from one swap to the next until then.
    double completed = 0, longest_later_frame = 0;
};

// Times a click at `at` up to the swap of the first frame whose sync found
// `drawn()` holding, then, when `complete` is given, on to the swap of the
// frame whose sync found it holding; none when no such frame came within 10 s.
//
// The checks run as each frame's sync ends: the interface thread is still
// then in both render loops, so walking its items is safe even from a render
// thread of its own (a real window with OpenGL), and a frame synced before
// the click, swapped after it, is not taken for one that shows the page. A
// sync, its render and its swap run in turn on one thread, so a swap is that
// of the latest sync. No sync runs while the interface thread handles the
// click, but a render thread of its own may swap one synced before it
// meanwhile: the click was handled before its page's frames unless a frame
// synced since has been swapped. The interface thread begins the next frame
// while the render thread renders the last one synced, so each frame's
// steps are taken over at its sync. The render thread may still signal once
// this function has returned: what it touches is shared, and taken under a
// lock. `trims` counts the heap trims so far, read at the click and at the
// sync that finds the page drawn.
std::optional<Timing> click_to_frame(QQuickWindow* window, QPoint at, const std::function<bool()>& drawn,
                                     const std::function<bool()>& complete = {},
                                     const std::function<std::size_t()>& trims = {}) {
    struct Shared {
        std::mutex mutex;
        Clock::time_point clicked;
        std::function<bool()> drawn, complete;
        std::function<std::size_t()> trims;
        std::size_t trims_at_click = 0, trims_at_drawn = 0;
        Timing frame;         // the steps of the frame the interface thread has under way
        Timing synced_frame;  // those of the frame synced last, which its render and swap finish
        Timing timing;
        bool drawn_once = false, done = false;
        bool synced_drawn = false, synced_complete = false;  // what the latest sync found
        // Every sync seen here came after the click: none runs before the
        // event loop does, and the connections are made before it runs.
        bool synced_since_click = false, swapped_since_click = false;
        double last_swap = 0;
        QEventLoop* loop = nullptr;
        double since() const { return std::chrono::duration<double, std::milli>(Clock::now() - clicked).count(); }
    };
    const auto shared = std::make_shared<Shared>();
    shared->drawn = drawn;
    shared->complete = complete;
    shared->trims = trims;
    const auto stamp = [shared](Timing Shared::*of, double Timing::*step) {
        return [shared, of, step] {
            std::lock_guard lock(shared->mutex);
            ((*shared).*of).*step = shared->since();
        };
    };
    QEventLoop loop;
    shared->loop = &loop;
    std::vector<QMetaObject::Connection> connections;
    connections.push_back(QObject::connect(window, &QQuickWindow::afterAnimating, window,
                                           stamp(&Shared::frame, &Timing::frame_begun), Qt::DirectConnection));
    connections.push_back(QObject::connect(window, &QQuickWindow::beforeSynchronizing, window,
                                           stamp(&Shared::frame, &Timing::polished), Qt::DirectConnection));
    connections.push_back(QObject::connect(window, &QQuickWindow::beforeRendering, window,
                                           stamp(&Shared::synced_frame, &Timing::synced), Qt::DirectConnection));
    connections.push_back(QObject::connect(window, &QQuickWindow::afterRendering, window,
                                           stamp(&Shared::synced_frame, &Timing::rendered), Qt::DirectConnection));
    connections.push_back(QObject::connect(
        window, &QQuickWindow::afterSynchronizing, window,
        [shared] {
            std::lock_guard lock(shared->mutex);
            shared->synced_since_click = true;
            shared->synced_frame = shared->frame;
            if (shared->done) return;
            shared->synced_drawn = shared->drawn_once || shared->drawn();
            shared->synced_complete = shared->synced_drawn && (!shared->complete || shared->complete());
            if (shared->synced_drawn && !shared->drawn_once && shared->trims) shared->trims_at_drawn = shared->trims();
        },
        Qt::DirectConnection));
    connections.push_back(QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [shared, window] {
            bool finished = false;
            {
                std::lock_guard lock(shared->mutex);
                if (shared->synced_since_click) shared->swapped_since_click = true;
                if (shared->done) return;
                const double now = shared->since();
                Timing& timing = shared->timing;
                if (shared->drawn_once) {
                    timing.longest_later_frame = std::max(timing.longest_later_frame, now - shared->last_swap);
                    shared->last_swap = now;
                    if (shared->synced_complete) {
                        timing.completed = now;
                        finished = true;
                    }
                } else {
                    // A swap is that of the latest sync: one before the click counts for nothing.
                    if (shared->synced_since_click) ++timing.frames;
                    if (shared->synced_drawn) {
                        Timing frame = shared->synced_frame;
                        frame.swapped = now;
                        frame.handled = timing.handled;
                        frame.frames = timing.frames;
                        frame.trims = static_cast<int>(shared->trims_at_drawn - shared->trims_at_click);
                        frame.completed = now;
                        timing = frame;
                        shared->drawn_once = true;
                        shared->last_swap = now;
                        finished = shared->synced_complete;
                    }
                }
                shared->done = finished;
            }
            if (!finished) return;
            // The loop belongs to the interface thread; a late swap finds it gone.
            QMetaObject::invokeMethod(
                window,
                [shared] {
                    if (shared->loop != nullptr) shared->loop->quit();
                },
                Qt::AutoConnection);
        },
        Qt::DirectConnection));
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    {
        std::lock_guard lock(shared->mutex);
        shared->clicked = Clock::now();
        if (shared->trims) shared->trims_at_click = shared->trims();
    }
    // Sent straight to the window: QTest's click runs the event loop after
    // the release, which draws the frame when the handler took long enough,
    // and "handled" then read 0.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), window->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, {});
        QCoreApplication::sendEvent(window, &event);
    }
    bool done = false;
    {
        std::lock_guard lock(shared->mutex);
        if (!shared->swapped_since_click) shared->timing.handled = shared->since();
        done = shared->done;
    }
    if (!done) {
        limit.start(10'000);
        loop.exec();
    }
    for (const QMetaObject::Connection& connection : connections) QObject::disconnect(connection);
    std::lock_guard lock(shared->mutex);
    shared->loop = nullptr;
    if (!shared->done) {
        // Timed out: a swap reported later changes nothing.
        shared->done = true;
        return std::nullopt;
    }
    return shared->timing;
}

// Resident memory of this process, in MB.
double resident_mb() { return static_cast<double>(own_status("VmRSS")) / 1024.0; }

// Every part a page makes after its first frame is made under `root`: each
// tier group and each build entry.
bool all_parts_made(QQuickItem* root) {
    if (root == nullptr) return false;
    if (root->objectName() == "tier_slot" && root->property("group").value<QObject*>() == nullptr) return false;
    if (root->objectName() == "build_entry" && !root->property("made").toBool()) return false;
    const QList<QQuickItem*> children = root->childItems();
    return std::all_of(children.begin(), children.end(), [](QQuickItem* child) { return all_parts_made(child); });
}

// A bare window of the program's size whose click changes the colour of all
// of it, so that its frame repaints as much as a page switch does.
class FloorWindow {
public:
    FloorWindow() {
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setColor(QColor(0x15, 0x17, 0x1B));
        QQmlComponent component(view.engine());
        component.setData(
            "import QtQuick\n"
            "Rectangle {\n"
            "  property bool flipped: false\n"
            "  color: flipped ? \"#2A2E35\" : \"#15171B\"\n"
            "  MouseArea { anchors.fill: parent; onClicked: parent.flipped = !parent.flipped }\n"
            "}\n",
            QUrl("floor.qml"));
        auto* root = qobject_cast<QQuickItem*>(component.create());
        if (root == nullptr) std::fprintf(stderr, "floor window: %s\n", qPrintable(component.errorString()));
        view.setContent(QUrl("floor.qml"), &component, root);
        // Beside the program's window and never active: the program's window
        // keeps the keyboard, which its Escape presses need.
        view.setFlag(Qt::WindowDoesNotAcceptFocus);
        view.setGeometry(1400, 0, 1280, 800);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
    }
    std::optional<Timing> click() {
        const bool before = view.rootObject()->property("flipped").toBool();
        return click_to_frame(&view, QPoint(640, 400),
                              [&] { return view.rootObject()->property("flipped").toBool() != before; });
    }
    QQuickView view;
};

struct Figures {
    std::map<std::string, std::vector<Timing>> clicks;
    std::vector<std::string> order;
    std::set<std::string> completing;  // the clicks timed on to their page's last part
    void add(const std::string& what, std::optional<Timing> timing) {
        if (!clicks.contains(what)) order.push_back(what);
        if (timing) clicks[what].push_back(*timing);
    }
    // The median of one figure of every click of `what`.
    double median_of(const std::string& what, double (*figure)(const Timing&)) {
        std::vector<double> values;
        for (const Timing& timing : clicks[what]) values.push_back(figure(timing));
        return median(std::move(values));
    }
    double worst(const std::string& what) {
        double most = 0;
        for (const Timing& timing : clicks[what]) most = std::max(most, timing.swapped);
        return most;
    }
};

class PageSwitchBench : public PageWalk {
public:
    using PageWalk::PageWalk;

protected:
    void TestBody() override;

    // What each page shows once its cached data is drawn.
    bool page_drawn(int index) {
        QQuickItem* shown = page(index);
        if (shown == nullptr) return false;
        switch (index) {
            case 0: return find("heroes_table", shown) != nullptr;
            case 1: return loaded("list_slot", shown) != nullptr;
            case 2: return loaded("list_slot", shown) != nullptr;
            case 3: return loaded("ladder_slot", shown) != nullptr;
            default: return true;
        }
    }

    std::optional<Timing> switch_to(int index) {
        QQuickItem* entry = find(QString("sidebar_entry_%1").arg(index));
        if (entry == nullptr) return std::nullopt;
        return click_to_frame(quick(), centre_of(entry), [&] { return page_drawn(index); }, {}, trims());
    }

    // The program's trims so far, for the clicks on its window.
    std::function<std::size_t()> trims() {
        if (!idle_trim) return {};
        return [trim = idle_trim.get()] { return trim->trims(); };
    }

    // A person looking at the page shown, with --pause.
    void look_at_page() {
        if (pause.count() > 0) pump_for(pause);
    }
    // The history's second row: a match the fake knows in detail.
    QQuickItem* known_history_row() { return row_at(history_rows(), 1); }

    QQuickItem* first_hero_row() { return row_at(hero_rows(), 0); }

    // The profile's per-hero row of the hero played most, in view.
    QQuickItem* first_profile_hero_row() { return row_in_view(profile_hero_rows(), 0); }

    // The first build of the player-hero page, scrolled into the window.
    QQuickItem* first_build_entry() {
        QQuickItem* entry = find("build_entry", find("player_hero_page"));
        if (entry == nullptr) return nullptr;
        scroll_into_view(entry);
        laid_out();
        return entry;
    }

    // The floor's click, then a click on `target` until `drawn()` holds.
    void measure(Figures& figures, FloorWindow& floor, const std::string& what, QQuickItem* target,
                 const std::function<bool()>& drawn, const std::function<bool()>& complete = {}) {
        figures.add("floor", floor.click());
        if (target == nullptr) {
            std::fprintf(stderr, "page_switch_bench: nothing to click for %s\n", what.c_str());
            figures.add(what, std::nullopt);
            return;
        }
        figures.add(what, click_to_frame(quick(), centre_of(target), drawn, complete, trims()));
        if (complete) figures.completing.insert(what);
        ASSERT_TRUE(at_rest());
        look_at_page();
    }

    // One of each click, from the page the previous one left.
    void one_round(Figures& figures, FloorWindow& floor, std::vector<double>& memory) {
        // Every detail closed, as a round leaves them.
        ASSERT_FALSE(detail()->detail_open() || heroes()->hero_page_open() || player()->player_hero_open());
        static const char* const names[] = {"Profile", "History", "Heroes", "Friends", "Settings", "About"};
        for (const int index : {1, 2, 3, 4, 5, 0}) {
            const int from = navigation()->current_page();
            figures.add("floor", floor.click());
            figures.add(fmt::format("{} -> {}", names[from], names[index]), switch_to(index));
            ASSERT_TRUE(at_rest());
            look_at_page();
            after_page(memory);
        }
        // The rows that open a detail, each from its page.
        ASSERT_NO_FATAL_FAILURE(rest_on(1));
        measure(figures, floor, "history row -> match detail", known_history_row(), [&] {
            return detail()->match_state() == LoadState::Loaded && loaded("detail_slot") != nullptr;
        });
        ASSERT_NO_FATAL_FAILURE(press_back());

        ASSERT_NO_FATAL_FAILURE(rest_on(2));
        measure(
            figures, floor, "heroes row -> hero page", first_hero_row(),
            [&] { return heroes()->hero_page_state() == LoadState::Loaded && loaded("hero_page_slot") != nullptr; },
            // Under the ladder the builds card itself comes after the first frame.
            [&] {
                QQuickItem* slot = loaded("hero_page_slot");
                return loaded("builds_slot", slot) != nullptr && all_parts_made(slot);
            });
        ASSERT_NO_FATAL_FAILURE(press_back());

        ASSERT_NO_FATAL_FAILURE(rest_on(0));
        measure(
            figures, floor, "profile hero row -> player-hero page", first_profile_hero_row(),
            [&] {
                return player()->player_hero_state() == LoadState::Loaded && find("player_hero_page") != nullptr &&
                       find("build_entry", find("player_hero_page")) != nullptr;
            },
            [&] { return all_parts_made(find("player_hero_page")); });
        measure(figures, floor, "build -> build viewer", first_build_entry(),
                [&] { return loaded("build_overlay") != nullptr; });
        ASSERT_NO_FATAL_FAILURE(press_back());
        ASSERT_NO_FATAL_FAILURE(press_back());
        after_page(memory);
    }

    // The memory and threads of the process once a page has come to rest.
    void after_page(std::vector<double>& memory) {
        memory.push_back(resident_mb());
        most_threads = std::max(most_threads, own_status("Threads"));
    }
    std::int64_t most_threads = 0;
};

void PageSwitchBench::TestBody() {
    std::int64_t added_at = 1'000;
    for (const std::uint32_t account : {1002u, 1003u, 1004u, 1006u}) {
        ASSERT_TRUE(run(storage::favorites::add(*storage, account, added_at++)));
    }
    write_settings({.account_id = ASTER});
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_NE(catalog_ready(), nullptr);
    ASSERT_TRUE(eventually_holds([&] { return player()->view_state(); }, LoadState::Loaded));
    ASSERT_TRUE(at_rest());
    if (trimmed) {
        ASSERT_NO_FATAL_FAILURE(trim_when_quiet());
    }
    const double at_start = resident_mb();
    const std::int64_t threads_at_start = own_status("Threads");
    FloorWindow floor;

    // The first round fetches and caches what every page shows; the
    // measured ones show the cached copies while the fresh ones come late.
    Figures warm_up;
    std::vector<double> memory;
    ASSERT_NO_FATAL_FAILURE(one_round(warm_up, floor, memory));
    fake.slow("*", std::chrono::milliseconds(400));

    Figures figures;
    std::vector<double> after_round;
    for (int round = 0; round < rounds; ++round) {
        ASSERT_NO_FATAL_FAILURE(one_round(figures, floor, memory));
        after_round.push_back(resident_mb());
    }
    fake.all_normal();
    ASSERT_TRUE(at_rest());

    const double floor_ms = figures.median_of("floor", [](const Timing& t) { return t.swapped; });
    std::printf("%s", process_settings(*runtime, prepared).c_str());
    std::printf("click to the swap of the frame that shows it, medians of %d rounds (ms), %s platform\n", rounds,
                qPrintable(QGuiApplication::platformName()));
    std::printf("%-38s %7s %7s %8s %6s | %7s %7s %7s %7s %7s %6s %6s\n", "what", "median", "worst", "- floor", "goal",
                "handled", "begun", "polish", "sync", "render", "frames", "trims");
    for (const std::string& what : figures.order) {
        if (figures.clicks[what].empty()) {
            std::printf("%-38s %7s\n", what.c_str(), "none");
            continue;
        }
        const double value = figures.median_of(what, [](const Timing& t) { return t.swapped; });
        const bool floor_line = what == "floor";
        int trims = 0;
        for (const Timing& timing : figures.clicks[what]) trims += timing.trims;
        std::printf("%-38s %7.1f %7.1f %+8.1f %6s | %7.1f %7.1f %7.1f %7.1f %7.1f %6.0f %6d\n",
                    floor_line ? "floor: a bare window repainted" : what.c_str(), value, figures.worst(what),
                    value - floor_ms, floor_line ? "" : value <= floor_ms + 16 ? "met" : "MISSED",
                    figures.median_of(what, [](const Timing& t) { return t.handled; }),
                    figures.median_of(what, [](const Timing& t) { return t.frame_begun; }),
                    figures.median_of(what, [](const Timing& t) { return t.polished - t.frame_begun; }),
                    figures.median_of(what, [](const Timing& t) { return t.synced - t.polished; }),
                    figures.median_of(what, [](const Timing& t) { return t.rendered - t.synced; }),
                    figures.median_of(what, [](const Timing& t) { return static_cast<double>(t.frames); }), trims);
    }
    std::printf("the pages that make what lies below the fold in the frames after their first (ms):\n");
    std::printf("%-38s %7s %7s | %-30s %8s %6s\n", "what", "all of", "worst", "longest frame after the first",
                "- floor", "goal");
    for (const std::string& what : figures.order) {
        if (!figures.completing.contains(what) || figures.clicks[what].empty()) continue;
        double worst_complete = 0;
        for (const Timing& timing : figures.clicks[what]) worst_complete = std::max(worst_complete, timing.completed);
        const double later = figures.median_of(what, [](const Timing& t) { return t.longest_later_frame; });
        std::printf("%-38s %7.1f %7.1f | %-30.1f %+8.1f %6s\n", what.c_str(),
                    figures.median_of(what, [](const Timing& t) { return t.completed; }), worst_complete, later,
                    later - floor_ms, later <= floor_ms + 16 ? "met" : "MISSED");
    }
    const double most = *std::max_element(memory.begin(), memory.end());
    const double growth = after_round.size() > 1
                              ? (after_round.back() - after_round.front()) / static_cast<double>(after_round.size() - 1)
                              : 0;
    if (idle_trim) {
        std::printf("heap trimmed once the window was quiet for %lld ms: %zu times in the run, pauses of %lld ms; "
                    "trims: those between a click and its frame, over the rounds\n",
                    static_cast<long long>(app::IdleTrim::QUIET.count()), idle_trim->trims(),
                    static_cast<long long>(pause.count()));
    } else {
        std::printf("the heap was not trimmed (--no-trim), pauses of %lld ms\n", static_cast<long long>(pause.count()));
    }
    idle_trim.reset();
    std::printf("threads in the process: %lld at start, %lld at most after a page%s\n",
                static_cast<long long>(threads_at_start), static_cast<long long>(most_threads),
                trimmed ? ", the worker of the trim's real clock among them" : "");
    std::printf("resident memory: %.1f MB at start, %.1f MB at most after a page, "
                "%.1f MB after the last round, growth %+.2f MB a round\n",
                at_start, most, after_round.back(), growth);
    std::printf("after each round (MB):");
    for (const double value : after_round) std::printf(" %.1f", value);
    std::printf("\n");
}

}  // namespace
}  // namespace zendrift::testing_support

int main(int argc, char** argv) {
    // As the program does, before anything starts a thread.
    const auto prepared = zendrift::startup::prepare_process();
    if (!prepared) return zendrift::startup::report(std::unexpected(prepared.error()));
    // Lets the QML profiler attach when it starts the benchmark (qmlprofiler -o trace.qtd page_switch_bench).
    QQmlDebuggingEnabler::enableDebugging(false);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    namespace bench = zendrift::testing_support;
    for (int index = 1; index < argc; ++index) {
        const std::string argument = argv[index];
        if (argument.rfind("--rounds=", 0) == 0) bench::rounds = std::stoi(argument.substr(9));
        if (argument.rfind("--pause=", 0) == 0) bench::pause = std::chrono::milliseconds(std::stoi(argument.substr(8)));
        if (argument == "--no-trim") bench::trimmed = false;
    }
    QGuiApplication application(argc, argv);
    return bench::run_walk<bench::PageSwitchBench>("PageSwitchBench", "ClickToFrame", *prepared);
}
