// One cached row read through storage::cache::get (blocking pool, lock,
// statement, UTF-8 check, hand-back) against a bare SQLite read of the same
// row with a statement prepared once, in one run; prints their ratio per
// payload size. Also the payload's UTF-8 check, and the hand-over to the
// blocking pool and back, each alone.
//
//   build/release/bench/zendrift_storage_bench [--benchmark_repetitions=N]

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/post.hpp>
#include <boost/asio/thread_pool.hpp>
#include <fmt/format.h>

#include "domain/text/unicode.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A cached match history as the services write it: compact JSON, mostly
// ASCII, with some player names beyond it.
std::string payload_of_size(std::size_t size) {
    std::string body = "[";
    for (int i = 0; body.size() < size; ++i) {
        if (i > 0) body += ',';
        body += fmt::format(
            R"({{"match_id":{},"hero_id":{},"start_time":{},"name":"{}","kills":7,"deaths":3,"assists":11,)"
            R"("net_worth":31000,"duration_s":1900,"won":{}}})",
            1000 + i, 1 + i % 30, 1700000000 + i * 3600, i % 3 == 0 ? "Élodie — 日本" : "Haze main", i % 2 ? "true" : "false");
    }
    return body + "]";
}

struct Setup {
    Setup() {
        fs::create_directories(folder);
        storage.emplace(storage::Storage::open(file, runtime).value());
        for (const std::size_t size : sizes) {
            auto put = storage::cache::put(*storage, key(size), payload_of_size(size), 1700000000);
            if (!runtime::block_on(*runtime, std::move(put))) std::abort();
        }
    }
    ~Setup() {
        storage.reset();
        runtime->shutdown();
        fs::remove_all(folder);
    }
    static std::string key(std::size_t size) { return fmt::format("bench/{}", size); }

    static constexpr std::size_t sizes[] = {4 * 1024, 35 * 1024};
    fs::path folder = fs::temp_directory_path() / ("zendrift-storage-bench-" + std::to_string(::getpid()));
    fs::path file = folder / "zendrift.sqlite";
    std::shared_ptr<runtime::Runtime> runtime = runtime::Runtime::create().value();
    std::optional<storage::Storage> storage;
};

// Made by main, so that the runtime shuts down before anything static goes.
Setup* shared_setup = nullptr;
Setup& setup() { return *shared_setup; }

// Each iteration's own time, kept to give the run's median beside Google
// Benchmark's mean: a hand-over between threads has a long tail.
class Times {
public:
    explicit Times(benchmark::State& state) : state_(state) { seconds_.reserve(4096); }
    ~Times() {
        if (seconds_.empty()) return;
        std::sort(seconds_.begin(), seconds_.end());
        const auto at = [this](double q) { return seconds_[static_cast<std::size_t>(q * (seconds_.size() - 1))]; };
        state_.counters["p50_us"] = at(0.5) * 1e6;
        state_.counters["p90_us"] = at(0.9) * 1e6;
    }
    void add(double seconds) {
        state_.SetIterationTime(seconds);
        seconds_.push_back(seconds);
    }

private:
    benchmark::State& state_;
    std::vector<double> seconds_;
};

// Timed inside the task, so that spawning and joining the task stay out.
boost::asio::awaitable<double> timed_get(storage::Storage storage, std::string key) {
    const auto start = Clock::now();
    auto reading = storage::cache::get(std::move(storage), std::move(key));
    auto row = co_await std::move(reading);
    const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (!row || !*row) throw std::runtime_error("the cached row is missing");
    benchmark::DoNotOptimize((*row)->payload.data());
    co_return elapsed;
}

void BM_CachedRead(benchmark::State& state) {
    Setup& s = setup();
    const std::string key = Setup::key(static_cast<std::size_t>(state.range(0)));
    Times times(state);
    for (auto _ : state) times.add(runtime::block_on(*s.runtime, timed_get(*s.storage, key)));
}
BENCHMARK(BM_CachedRead)->Arg(4 * 1024)->Arg(35 * 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);

// What the row costs SQLite itself: one statement, prepared once, on a
// connection of its own to the same file.
void BM_BareSqliteRead(benchmark::State& state) {
    Setup& s = setup();
    const std::string key = Setup::key(static_cast<std::size_t>(state.range(0)));
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(s.file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT payload, stored_at FROM cache WHERE key = ?1", -1, &stmt, nullptr);
    Times times(state);
    for (auto _ : state) {
        const auto start = Clock::now();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
        if (sqlite3_step(stmt) != SQLITE_ROW) {
            state.SkipWithError("the row is missing");
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        std::string payload(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
        const std::int64_t stored_at = sqlite3_column_int64(stmt, 1);
        sqlite3_reset(stmt);
        times.add(std::chrono::duration<double>(Clock::now() - start).count());
        benchmark::DoNotOptimize(payload.data());
        benchmark::DoNotOptimize(stored_at);
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
}
BENCHMARK(BM_BareSqliteRead)->Arg(4 * 1024)->Arg(35 * 1024)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The payload's UTF-8 check alone, as the cached read runs it.
void BM_Utf8Check(benchmark::State& state) {
    const std::string payload = payload_of_size(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(text::is_valid_utf8(payload));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * payload.size()));
}
BENCHMARK(BM_Utf8Check)->Arg(4 * 1024)->Arg(35 * 1024)->Unit(benchmark::kMicrosecond);

boost::asio::awaitable<double> timed_hop(std::shared_ptr<runtime::Runtime> runtime) {
    const auto start = Clock::now();
    auto hop = runtime->run_blocking([] { return 1; });
    auto value = co_await std::move(hop);
    const auto elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    benchmark::DoNotOptimize(value);
    co_return elapsed;
}

// An empty job: the hand-over to the blocking pool and back alone.
void BM_BlockingHop(benchmark::State& state) {
    Setup& s = setup();
    Times times(state);
    for (auto _ : state) times.add(runtime::block_on(*s.runtime, timed_hop(s.runtime)));
}
BENCHMARK(BM_BlockingHop)->UseManualTime()->Unit(benchmark::kMicrosecond);

boost::asio::awaitable<int> empty_task() { co_return 1; }

// A task spawned from a thread outside the runtime and awaited there, as the
// interface thread does: onto a worker and back, both hand-overs timed.
void BM_TaskAwait(benchmark::State& state) {
    Setup& s = setup();
    Times times(state);
    for (auto _ : state) {
        const auto start = Clock::now();
        benchmark::DoNotOptimize(runtime::block_on(*s.runtime, empty_task()));
        times.add(std::chrono::duration<double>(Clock::now() - start).count());
    }
}
BENCHMARK(BM_TaskAwait)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The floor of the hand-overs: the same trip, onto a bare Asio pool of as many
// threads and back to a thread that sleeps on a condition variable, with
// nothing of ours in between.
void BM_BareAsioRoundTrip(benchmark::State& state) {
    boost::asio::thread_pool pool(setup().runtime->worker_threads());
    std::mutex mutex;
    std::condition_variable done;
    bool ready = false;
    Times times(state);
    for (auto _ : state) {
        const auto start = Clock::now();
        boost::asio::post(pool, [&] {
            {
                std::lock_guard lock(mutex);
                ready = true;
            }
            done.notify_one();
        });
        {
            std::unique_lock lock(mutex);
            done.wait(lock, [&] { return ready; });
            ready = false;
        }
        times.add(std::chrono::duration<double>(Clock::now() - start).count());
    }
    pool.join();
}
BENCHMARK(BM_BareAsioRoundTrip)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Prints the console table, then cached / bare per size from the iterations'
// medians and means; with repetitions, from the medians of the repetitions.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type == Run::RT_Aggregate && !median) continue;
            auto& slot = times_[run.run_name.function_name][run.run_name.args];
            if (median || !slot.from_median) {
                const auto p50 = run.counters.find("p50_us");
                slot = {run.GetAdjustedRealTime(), p50 == run.counters.end() ? 0.0 : p50->second.value, median};
            }
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto floor = find("BM_BareAsioRoundTrip");
        for (const char* name : {"BM_TaskAwait", "BM_BlockingHop"}) {
            const auto hop = find(name);
            if (!hop) continue;
            std::printf("%s: median %.1f us, mean %.1f us", name + 3, hop->p50, hop->mean);
            if (floor && floor->p50 > 0 && floor->mean > 0) {
                std::printf(" (bare Asio round trip: median %.1f us, mean %.1f us)", floor->p50, floor->mean);
            }
            std::printf("\n");
        }
        const auto cached = times_.find("BM_CachedRead");
        const auto bare = times_.find("BM_BareSqliteRead");
        if (cached == times_.end() || bare == times_.end()) return;
        for (const auto& [args, time] : cached->second) {
            const auto other = bare->second.find(args);
            if (other == bare->second.end() || other->second.mean <= 0 || other->second.p50 <= 0) continue;
            std::printf("cached read / bare SQLite read, %s bytes: median %.1fx (%.1f us against %.1f us), "
                        "mean %.1fx (%.1f us against %.1f us)\n",
                        args.c_str(), time.p50 / other->second.p50, time.p50, other->second.p50,
                        time.mean / other->second.mean, time.mean, other->second.mean);
        }
    }

private:
    struct Time {
        double mean = 0;
        double p50 = 0;
        bool from_median = false;
    };
    // A benchmark without arguments.
    const Time* find(const std::string& name) const {
        const auto found = times_.find(name);
        if (found == times_.end() || found->second.empty()) return nullptr;
        return &found->second.begin()->second;
    }
    std::map<std::string, std::map<std::string, Time>> times_;
};

}  // namespace
}  // namespace zendrift

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    zendrift::RatioReporter reporter;
    {
        zendrift::Setup setup;
        zendrift::shared_setup = &setup;
        benchmark::RunSpecifiedBenchmarks(&reporter);
        zendrift::shared_setup = nullptr;
    }
    benchmark::Shutdown();
    return 0;
}
