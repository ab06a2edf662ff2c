/*
 * Reads memory, thread and heap figures of the running process, and drives the window's pages by
 * clicks and keys. Each move between pages ends in at_rest, so that a figure read afterwards
 * belongs to a settled page. trim_when_quiet makes a runtime and the trim that runs on it;
 * TearDown takes them down in the opposite order, before the fixture's own teardown.
 */
#include "page_walk.hpp"

#include <QMetaObject>
#include <QTest>
#include <QThreadPool>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <fmt/format.h>

#include "app/startup/startup.hpp"
#include "platform/process.hpp"

namespace zendrift::testing_support {

bool reset_peak_memory() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // The stream buffers the write, so a refusal by the kernel shows in its state only after the
    // flush. A failed open also ends in false.
    clear.flush();
    return static_cast<bool>(clear);
}

int heap_arenas_in_use() {
    char* text = nullptr;
    std::size_t size = 0;
    FILE* stream = open_memstream(&text, &size);
    if (stream == nullptr) return -1;
    const bool written = malloc_info(0, stream) == 0;
    // The stream's text and size are only sure to be up to date after a flush or close, so it is
    // closed before they are read.
    std::fclose(stream);
    int heaps = 0;
    if (written) {
        for (std::string_view rest(text, size); rest.find("<heap nr=") != std::string_view::npos;) {
            // Steps one character past the match, so that the next search finds the next heap: two
            // `<heap nr=` elements give 2.
            rest.remove_prefix(rest.find("<heap nr=") + 1);
            ++heaps;
        }
    }
    // The buffer belongs to the caller and outlives the stream, so it is freed here even when
    // malloc_info failed.
    std::free(text);
    return written ? heaps : -1;
}

std::string process_settings(const runtime::Runtime& runtime, const startup::Preparation& prepared) {
    // glibc reads GLIBC_TUNABLES at start; prepare_process's mallopt overrides its arena limit.
    const char* tunables = std::getenv("GLIBC_TUNABLES");
    std::string text = fmt::format("processors: {} usable (nproc), {} in the machine\n", platform::usable_cpu_count(),
                                   std::thread::hardware_concurrency());
    const std::string limit = prepared.heap_arenas
                                  ? fmt::format("at most {} (set by prepare_process)", *prepared.heap_arenas)
                                  : std::string("the C library's default (no limit took effect)");
    text += fmt::format("heap arenas: {}{}, {} in use now\n", limit,
                        tunables != nullptr ? fmt::format(", GLIBC_TUNABLES={}", tunables) : std::string(),
                        heap_arenas_in_use());
    text += fmt::format("threads: runtime workers {}, toolkit pool at most {}, {} in the process now; where the heap "
                        "is trimmed, one of them is the worker of the runtime of the real clock that times the trim\n",
                        runtime.worker_threads(), QThreadPool::globalInstance()->maxThreadCount(),
                        own_status("Threads"));
    return text;
}

void PageWalk::TearDown() {
    // The trim goes while the runtime it was given still runs. Both are null in a walk that never
    // called trim_when_quiet.
    idle_trim.reset();
    if (real_clock_) real_clock_->shutdown();
    EndToEndTest::TearDown();
}

void PageWalk::trim_when_quiet() {
    auto made = runtime::Runtime::create({.worker_threads = 1});
    ASSERT_TRUE(made) << made.error().message;
    real_clock_ = *made;
    idle_trim = std::make_unique<app::IdleTrim>(quick(), real_clock_, app::GlobalsHandle(globals()));
}

bool PageWalk::at_rest() {
    if (!settle_screen()) return false;
    return pump_until(
        [&] { return !colour_gliding(find("content_background")) && !colour_gliding(find("accent_strip")); });
}

void PageWalk::rest_on(int index) {
    QQuickItem* entry = find(QString("sidebar_entry_%1").arg(index));
    ASSERT_NE(entry, nullptr) << "no sidebar entry " << index;
    ASSERT_NO_FATAL_FAILURE(click(entry));
    // Waits for the page to change first: at_rest alone could be satisfied by the old page, still
    // at rest.
    ASSERT_TRUE(pump_until([&] { return navigation()->current_page() == index; }));
    ASSERT_TRUE(at_rest());
}

void PageWalk::press_back() {
    quick()->requestActivate();
    ASSERT_TRUE(pump_until([&] { return quick()->isActive(); }));
    QTest::keyClick(quick(), Qt::Key_Escape);
    ASSERT_TRUE(at_rest());
}

}  // namespace zendrift::testing_support
