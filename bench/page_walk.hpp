#pragma once
// What the benchmarks that run the whole program in their process share:
// its pages driven as a user drives them, and the figures of the process
// itself (memory, threads, and the processors and heap arenas it runs with).
//
//   class MyBench : public PageWalk {
//   public:
//       using PageWalk::PageWalk;
//       void TestBody() override {
//           ASSERT_NO_FATAL_FAILURE(start());
//           ASSERT_NO_FATAL_FAILURE(trim_when_quiet());  // the heap, as the program trims it
//           ASSERT_NO_FATAL_FAILURE(rest_on(2));  // the heroes list
//           std::printf("%s", process_settings(*runtime, prepared).c_str());
//       }
//   };
//   int main(int argc, char** argv) {
//       const auto prepared = startup::prepare_process();  // first, as the program's main
//       ...
//       return run_walk<MyBench>("MyBench", "Case", *prepared);
//   }
//
// Each benchmark's main prepares the process as the program's does, so that
// what is measured runs as the program runs, and hands what that did to its
// walk for process_settings.

#include <QQuickItem>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "app/globals/heroes_state.hpp"
#include "app/globals/match_detail_state.hpp"
#include "app/globals/navigation.hpp"
#include "app/globals/player_state.hpp"
#include "app/support/end_to_end_fixture.hpp"
#include "app/startup/startup.hpp"
#include "app/window/idle_trim.hpp"
#include "infra/runtime/runtime.hpp"
#include "own_status.hpp"

namespace zendrift::testing_support {

// Starts the peak resident memory (VmHWM) over from what is resident now.
bool reset_peak_memory();

// The heap arenas glibc has made so far (malloc_info's heaps).
int heap_arenas_in_use();

// The processors, the heap's arena limit (`prepared`) and the threads the
// process runs with, one item a line: what the figures printed beside them
// depend on.
std::string process_settings(const runtime::Runtime& runtime, const startup::Preparation& prepared);

class PageWalk : public EndToEndTest {
public:
    explicit PageWalk(startup::Preparation prepared) : prepared(prepared) {}

protected:
    void TearDown() override;

    // What the benchmark's main had prepare_process do.
    const startup::Preparation prepared;

    // Trims the heap once the window is quiet, as the program does: on a
    // runtime of the real clock, since the fixture's own stands still, whose
    // worker is one more thread in the process. After start().
    void trim_when_quiet();
    std::unique_ptr<app::IdleTrim> idle_trim;

    app::PlayerState* player() { return globals().player_state(); }
    app::HeroesState* heroes() { return globals().heroes_state(); }
    app::MatchDetailState* detail() { return globals().match_detail_state(); }
    app::Navigation* navigation() { return globals().navigation(); }

    QQuickItem* page(int index) { return loaded(QString("page_slot_%1").arg(index)); }

    // Nothing left moving: the data came, the layout is done, and the
    // page colours' animation is over.
    bool at_rest();
    // Shows sidebar entry `index` (0 profile, 1 history, 2 heroes, 3 friends,
    // 4 settings, 5 about) and waits until it has come to rest.
    void rest_on(int index);
    // Escape, as the window's keyboard takes it, then at rest.
    void press_back();

    // The row lists of the heroes list, the history and the profile's per-hero table.
    QQuickItem* hero_rows() { return find("rows", loaded("list_slot", find("list_area"))); }
    QQuickItem* history_rows() {
        QQuickItem* table = loaded("match_list_slot");
        return table ? find("rows", table) : nullptr;
    }
    QQuickItem* profile_hero_rows() { return find("rows", find("heroes_table")); }

private:
    std::shared_ptr<runtime::Runtime> real_clock_;
};

// Runs `Walk` as the process's one test, built with what main's
// prepare_process did; the exit status of the run.
template <class Walk>
int run_walk(const char* suite, const char* name, const startup::Preparation& prepared) {
    ::testing::RegisterTest(suite, name, nullptr, nullptr, __FILE__, __LINE__,
                            [prepared]() -> Walk* { return new Walk(prepared); });
    return RUN_ALL_TESTS();
}

}  // namespace zendrift::testing_support
