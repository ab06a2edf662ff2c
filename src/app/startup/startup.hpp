#pragma once
// The program's life: start-up in its fixed order, the event loop, and the
// release of everything in order on the way out.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "infra/error.hpp"
#include "platform/build_version.hpp"
#include "platform/environment.hpp"

namespace zendrift::storage {
class Storage;
}

namespace zendrift::startup {

inline constexpr std::string_view LOG_TARGET = "zendrift";
inline constexpr std::string_view VERSION = platform::build_version;
inline constexpr std::int64_t CACHE_MAX_AGE_SECS = 3'888'000;  // 45 days

// A start-up or event-loop failure: its context phrase over the chain of
// causes, outermost first.
struct StartupError {
    std::string context;
    std::vector<std::string> causes;
};

using RunResult = std::expected<void, StartupError>;

// Where the program looks outside itself. The defaults are the real ones.
struct Options {
    platform::EnvLookup env = platform::process_env;
    std::string statistics_api_base;  // empty: the real statistics API
    std::string steam_api_base;       // empty: the real Steam Web API
    // PEM certificates trusted in place of the system's store, for stand-ins
    // of the services over TLS on loopback; empty: the system's store.
    std::string trusted_certificates_pem;
    std::string window_source;        // empty: the interface module's Main.qml
};

// The heap's arenas: glibc otherwise gives each thread that allocates one of
// its own, up to eight per processor, and each keeps what was freed in it.
// On 15 processors, two keep a session of picture bombs at a peak of 208 MB
// against 273 MB, and an ordinary one at 95 MB against 109 MB. One saves
// 20 MB more under bombs, but in a window drawn by Mesa's software OpenGL,
// whose threads then wait on its lock, it made clicks up to 5 to 8 ms slower.
inline constexpr int HEAP_ARENAS = 2;
// The most threads of the toolkit's global pool, which it otherwise sizes by
// the processor count: the software renderer's painter splits large fills
// over it, and four threads paint the pages as fast.
inline constexpr int TOOLKIT_POOL_THREADS = 4;

// The toolkit pool's threads on `processors`: one a processor, up to
// TOOLKIT_POOL_THREADS.
int toolkit_pool_threads(std::size_t processors);

// What prepare_process set, as it took effect; the toolkit pool tells its own size.
struct Preparation {
    // None when the C library refused the limit (a sanitizer's allocator
    // does): each thread may then have an arena of its own.
    std::optional<int> heap_arenas;
};

using LibrarySetUp = std::expected<void, ErrorCause> (*)();

// What must happen before any other thread starts, first thing in main: the
// heap's arena limit, the toolkit pool's size and libcurl's set-up, which
// fails as "the HTTP client could not be built".
std::expected<Preparation, StartupError> prepare_process(LibrarySetUp set_up_http = nullptr);

// Runs the program on the calling thread, which becomes the interface
// thread. Creates the toolkit's application object from argc/argv unless
// one exists already. `prepared` is what prepare_process did, for the log.
RunResult run(std::chrono::steady_clock::time_point start, const Preparation& prepared, const Options& options,
              int& argc, char** argv);

// The error report on stderr, and the exit status: 0, or 1 after an error.
int report(const RunResult& result);

// The text of the error report ("Error: " and the context, then the causes).
std::string report_text(const StartupError& error);

// Detached: deletes the cache rows stored before `cutoff`, and only logs.
boost::asio::awaitable<void> purge_cache(storage::Storage storage, std::int64_t cutoff);

// An event-loop error becomes the start-up error "the interface stopped unexpectedly".
RunResult ui_stopped_context(std::expected<void, std::string> ran);

}  // namespace zendrift::startup
