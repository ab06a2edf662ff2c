// A player's snapshot served from the cache (read, decode, hand-over) against
// a fresh fetch from a loopback statistics API, and the decoding of a large
// match-metadata answer.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "core/services/player_snapshot.hpp"
#include "core/services/swr.hpp"
#include "infra/api/matches.hpp"
#include "infra/http/client.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/storage.hpp"
#include "infra/support/loopback_http_server.hpp"

namespace zendrift {
namespace {

using testing_support::LoopbackHttpServer;
using testing_support::ScriptedResponse;

// A JSON array of `matches` objects, with ids counting up from 1000, hero ids cycling through 1 to
// 30, starts an hour apart and alternating results. Zero matches give `[]`.
std::string history(int matches) {
    std::string body = "[";
    for (int i = 0; i < matches; ++i) {
        if (i > 0) body += ',';
        body += fmt::format(
            R"({{"match_id":{},"hero_id":{},"start_time":{},"game_mode":1,"match_mode":4,"player_team":0,)"
            R"("player_kills":7,"player_deaths":3,"player_assists":11,"net_worth":31000,"match_duration_s":1900,)"
            R"("match_result":{}}})",
            1000 + i, 1 + i % 30, 1700000000 + i * 3600, i % 2);
    }
    return body + "]";
}

// One match of twelve players, built from the inside out: items, then players, then the enclosing
// object. The doubled braces are fmt's escapes for literal ones.
std::string metadata(int items_per_player) {
    std::string players;
    for (int p = 0; p < 12; ++p) {
        std::string items;
        for (int i = 0; i < items_per_player; ++i) {
            if (i > 0) items += ',';
            // Every seventh item, from the first on, has a sale time of 900; the others have 0.
            // With 40 items that is six sold per player.
            items += fmt::format(R"({{"item_id":{},"game_time_s":{},"sold_time_s":{}}})", 100 + i, i * 30,
                                 i % 7 == 0 ? 900 : 0);
        }
        if (p > 0) players += ',';
        players += fmt::format(
            R"({{"account_id":{},"team":{},"hero_id":{},"kills":5,"deaths":4,"assists":9,"net_worth":25000,)"
            R"("level":28,"player_slot":{},"items":[{}]}})",
            500 + p, p % 2, 1 + p, p, items);
    }
    return fmt::format(R"({{"match_info":{{"match_id":42,"start_time":1700000000,"duration_s":2100,)"
                       R"("winning_team":1,"game_mode":1,"match_mode":4,"players":[{}]}}}})",
                       players);
}

// What a load needs: a scripted server, a runtime, an HTTP client and a database in a folder of
// its own. The members are initialised in the order they are declared, so the client finds its
// runtime made.
struct SnapshotSetup {
    SnapshotSetup() {
        server.route("/v1/players/steam", ScriptedResponse::json(
                                              R"([{"account_id":7,"personaname":"Ana","avatarfull":null}])"));
        server.route("/v1/players/7/rank", ScriptedResponse::json(R"({"badge":74})"));
        server.route("/v1/players/7/match-history", ScriptedResponse::json(history(100)));
        std::filesystem::create_directories(folder);
        auto connection = storage::open_database(folder / "zendrift.sqlite").value();
        db.emplace(storage::Storage::create(std::move(connection), runtime).value());
    }
    // The database and client handles go before their runtime shuts down, and the folder last,
    // once the database in it has been let go.
    ~SnapshotSetup() {
        db.reset();
        http.reset();
        runtime->shutdown();
        std::filesystem::remove_all(folder);
    }

    // One load to its end; the values it sent are read and dropped.
    void load(bool force) {
        // The setup comes in as a parameter rather than a capture: a coroutine's frame keeps its
        // parameters, but not the lambda's closure.
        auto task = [](SnapshotSetup& s, bool force) -> boost::asio::awaitable<std::size_t> {
            auto channel = services::swr::channel<domain::PlayerSnapshot>(s.runtime->executor());
            api::ApiClient api{"english", s.http, s.server.base_url()};
            auto loading = services::player::snapshot(7, force, std::move(api), *s.db, std::move(channel.first));
            // The load is awaited to its end before anything is received, so this relies on the
            // channel holding all it sends until then.
            auto result = co_await std::move(loading);
            (void)result;
            std::size_t received = 0;
            // The sending end was moved into the load, so nothing here keeps it open. The loop
            // ends at the first empty receive.
            while (true) {
                auto receiving = channel.second.receive();
                auto value = co_await std::move(receiving);
                if (!value) break;
                received += value->value.matches.size();
            }
            co_return received;
        };
        // Blocks the calling thread until the task is done, so an iteration covers the whole load
        // and no two loads overlap.
        benchmark::DoNotOptimize(runtime::block_on(*runtime, task(*this, force)));
    }

    // The process id keeps benchmarks that run at the same time in separate folders.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("zendrift-bench-" + std::to_string(::getpid()));
    LoopbackHttpServer server;
    std::shared_ptr<runtime::Runtime> runtime = runtime::Runtime::create().value();
    std::shared_ptr<http::Client> http = http::Client::create(runtime).value();
    // Empty until the constructor's body has created the folder that the database file goes into.
    std::optional<storage::Storage> db;
};

void BM_SnapshotFromCache(benchmark::State& state) {
    SnapshotSetup setup;
    setup.load(true);  // stores a fresh row
    for (auto _ : state) setup.load(false);
}
// Real time, since the work runs on the runtime while this thread waits; its own CPU time would
// leave that out.
BENCHMARK(BM_SnapshotFromCache)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SnapshotFetched(benchmark::State& state) {
    SnapshotSetup setup;
    // Forced each time, so that the row stored by the iteration before does not answer in place of
    // the server.
    for (auto _ : state) setup.load(true);
}
BENCHMARK(BM_SnapshotFetched)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_DecodeMatchMetadata(benchmark::State& state) {
    const std::string body = metadata(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(api::decode_match_metadata(body));
    // Set after the loop, when the iteration count is final; it adds a throughput in bytes per
    // second to the time.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * body.size()));
}
// 40 items for each of twelve players make 480 items to decode per iteration.
BENCHMARK(BM_DecodeMatchMetadata)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace zendrift
