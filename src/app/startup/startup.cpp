/*
 * Prepares the process, builds the application in a fixed order and runs its window.
 * prepare_process comes first, because it sets limits that later threads fall under. run owns a
 * Program that run_program fills step by step: the services are made on a second thread while the
 * window is built on the calling one, then the bridge joins both and the features are connected
 * and started. A step that cannot be done without returns a StartupError, and the Program releases
 * whatever exists by then. report turns the result into text on stderr and an exit status.
 */
#include "app/startup/startup.hpp"

#include <QGuiApplication>
#include <QString>
#include <QThreadPool>
#include <QUrl>

#include <malloc.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "app/bridge/bridge.hpp"
#include "app/bridge/post.hpp"
#include "app/features/features.hpp"
#include "app/features/start.hpp"
#include "app/features/update.hpp"
#include "app/features/wiring.hpp"
#include "app/window/idle_trim.hpp"
#include "app/window/language.hpp"
#include "app/window/main_window.hpp"
#include "domain/text/unicode.hpp"
#include "core/services/catalog_service.hpp"
#include "core/view/number_format.hpp"
#include "infra/api/requests.hpp"
#include "infra/config/settings.hpp"
#include "infra/error.hpp"
#include "infra/http/client.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/storage.hpp"
#include "infra/version.hpp"
#include "platform/clock.hpp"
#include "platform/error_report.hpp"
#include "platform/folders.hpp"
#include "platform/languages.hpp"
#include "platform/log.hpp"
#include "platform/process.hpp"

namespace zendrift::startup {
namespace {

// The walk begins at `cause` itself, so the list has at least one text, outermost first: a cause
// with two further links gives three.
std::vector<std::string> cause_texts(const ErrorCause& cause) {
    std::vector<std::string> texts;
    for (const ErrorCause* link = &cause; link != nullptr; link = link->next()) texts.push_back(link->message);
    return texts;
}

// Names the step that failed and keeps the whole chain of the error beneath it as the causes to
// report.
StartupError over(std::string context, const InfraError& error) {
    return StartupError{std::move(context), error::chain_texts(error)};
}

// A text from the environment only when it is UTF-8; anything else counts as unset.
std::optional<std::string> unicode_env(const platform::EnvLookup& env, std::string_view name) {
    std::optional<std::string> value = env(name);
    if (value && !text::is_valid_utf8(*value)) return std::nullopt;
    return value;
}

std::expected<storage::Storage, InfraError> open_storage(const std::filesystem::path& data_dir,
                                                         const std::filesystem::path& file,
                                                         std::shared_ptr<runtime::Runtime> runtime) {
    std::error_code ec;
    // Missing parents are made too, and a folder that already exists is no error, so a second
    // start passes here. With `ec` a file system failure comes back as a value instead of an
    // exception.
    std::filesystem::create_directories(data_dir, ec);
    if (ec) return std::unexpected(error::io_error(data_dir, ec));
    return storage::Storage::open(file, std::move(runtime));
}

// Everything start-up built, released in the program's order whatever step
// it stopped at: feature records, the bridge, the window, and last the
// runtime, which cancels the tasks and waits for the blocking jobs under way.
struct Program {
    // Stays null when the process already had a Qt application; that one is used but not destroyed
    // here.
    std::unique_ptr<QGuiApplication> own_application;
    std::shared_ptr<runtime::Runtime> runtime;
    std::optional<app::Features> features;
    std::shared_ptr<app::Bridge> bridge;
    std::unique_ptr<app::MainWindow> window;
    std::unique_ptr<app::IdleTrim> idle_trim;

    Program() = default;
    // The destructor shuts the runtime down, so a Program must have one owner. Deleting the copies
    // also leaves it without moves, hence it is passed by reference.
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    ~Program() {
        // Goes first because it was made from the window, the runtime and a handle to the globals.
        idle_trim.reset();
        features.reset();
        // The bridge was given a handle to the globals, which are reached through the window, so
        // it is let go before the window.
        bridge.reset();
        window.reset();
        // Null when start-up stopped before the backend was joined. The shutdown comes before the
        // queue is emptied, since a task still running could otherwise queue another continuation
        // afterwards.
        if (runtime) runtime->shutdown();
        // Continuations still queued hold references into the services.
        app::bridge::drop_pending();
        runtime.reset();
        // Qt needs its application object to outlive the windows, so it is released after
        // everything else.
        own_application.reset();
    }
};

// What start-up builds without the toolkit.
struct Backend {
    std::shared_ptr<runtime::Runtime> runtime;
    app::Services services;
    app::Images images;
};

// Each step returns at its first failure and leaves the runtime running; make_backend, which keeps
// its own reference, shuts it down then.
std::expected<Backend, StartupError> make_services(std::shared_ptr<runtime::Runtime> runtime,
                                                   const platform::UserFolders& folders, const config::Settings& settings,
                                                   const std::string& language_long_name,
                                                   const std::string& manifest_address, const Options& options) {
    const std::filesystem::path database_file = folders.data_dir / "zendrift.sqlite";
    const std::filesystem::path images_dir = folders.cache_dir / "images";
    const std::filesystem::path updates_dir = folders.cache_dir / "updates";

    http::ClientOptions http_options;
    http_options.trusted_certificates_pem = options.trusted_certificates_pem;
    auto http = http::Client::create(runtime, std::move(http_options));
    if (!http) {
        return std::unexpected(
            over("the HTTP client could not be built", InfraError::Transport{"client setup", std::move(http.error())}));
    }

    auto storage = open_storage(folders.data_dir, database_file, runtime);
    if (!storage) return std::unexpected(over(fmt::format("cannot open {}", error::path_text(database_file)), storage.error()));

    {
        // Entries older than this moment go: at a clock of 1000 with a maximum age of 100 seconds,
        // the cutoff would be 900.
        const std::int64_t cutoff = platform::unix_now() - CACHE_MAX_AGE_SECS;
        // The coroutine takes its storage by value, so its frame holds a copy that outlasts this
        // function. Start-up does not wait for the deletion.
        boost::asio::awaitable<void> purge = purge_cache(*storage, cutoff);
        runtime->spawn(std::move(purge));
    }

    auto running = updates::parse_version(VERSION);
    if (!running) return std::unexpected(StartupError{"the version of the application", {running.error().display()}});

    // The address may come from the environment, so an unusable one ends start-up with the address
    // named in the report.
    auto source = api::UpdateSource::create(*http, manifest_address, updates_dir);
    if (!source) {
        return std::unexpected(over(fmt::format("{} is not where updates can be read from", manifest_address), source.error()));
    }

    api::ApiClient api{language_long_name, *http};
    // An empty override leaves the base address that the client already has.
    if (!options.statistics_api_base.empty()) api.base = options.statistics_api_base;
    const std::string steam_base =
        options.steam_api_base.empty() ? std::string(steam::STEAM_WEB_API_BASE) : options.steam_api_base;
    // The view points into `settings`, which must therefore stay alive and unchanged while the
    // client is made. Having no saved key is not an error.
    const std::optional<std::string_view> key =
        settings.steam_api_key ? std::optional<std::string_view>(*settings.steam_api_key) : std::nullopt;
    // Designated initializers must follow the order in which Services declares its fields.
    // `source` is moved from here and cannot be used afterwards.
    app::Services services{
        .api = api,
        .storage = *storage,
        .steam = steam::SteamClient::create(*http, key, steam_base),
        .update = services::update::UpdateClient(std::move(*source), runtime),
        .running = *running,
        .catalog_key = services::catalog::cache_key(language_long_name),
    };
    app::Images images{images::ImageStore(images_dir, *http, runtime),
                       std::make_shared<images::ImageMemoryCache>(images::ImageMemoryCache::default_budget_bytes)};
    return Backend{runtime, std::move(services), std::move(images)};
}

// Runs on the thread that run_program starts, so it must not touch the window or other toolkit
// objects.
std::expected<Backend, StartupError> make_backend(const platform::UserFolders& folders, const config::Settings& settings,
                                                  const std::string& language_long_name, const std::string& manifest_address,
                                                  const Options& options) {
    auto runtime = runtime::Runtime::create();
    if (!runtime) return std::unexpected(StartupError{"the async runtime could not start", cause_texts(runtime.error())});
    // The pointer is copied into the call, not moved, so that the runtime can still be reached
    // here after a failure.
    auto made = make_services(*runtime, folders, settings, language_long_name, manifest_address, options);
    // The cache purge may hold the runtime by now: shut it down here, off its
    // threads, so that the purge does not drop its last reference on one.
    if (!made) (*runtime)->shutdown();
    return made;
}

// Fills `program` in place, so that an early return leaves the finished parts with the caller,
// whose Program then releases them in order.
RunResult run_program(Program& program, std::chrono::steady_clock::time_point start, const Preparation& prepared,
                      const Options& options, int& argc, char** argv) {
    const platform::EnvLookup& env = options.env;
    {
        // The two strings own the text that the views below point into, so they must live until
        // log::init returns. Logging is set up before the steps that may log.
        const std::optional<std::string> directives = env("ZENDRIFT_LOG");
        const std::optional<std::string> no_color = env("NO_COLOR");
        log::init(log::Filter::from_setting(directives ? std::optional<std::string_view>(*directives) : std::nullopt),
                  log::colors_from_setting(no_color ? std::optional<std::string_view>(*no_color) : std::nullopt));
    }

    const std::optional<platform::UserFolders> folders = platform::user_folders(env);
    if (!folders) return std::unexpected(over("no place to store the application's data", InfraError::NoDataDirectory{}));
    const std::filesystem::path config_file = folders->config_dir / "config.toml";

    auto settings_file = std::make_shared<config::SettingsFile>(config_file);
    config::Settings settings;
    // A file that cannot be loaded does not stop start-up: the error is logged and the
    // default-constructed settings stay in use.
    if (auto loaded = settings_file->load()) {
        settings = config::normalize(std::move(*loaded));
    } else {
        log::error(LOG_TARGET, "settings ignored", {log::display("error", loaded.error().display())});
    }

    // An unset language compares unequal to "en", so both an unset language and "fr" give "french"
    // below.
    const bool english = settings.language == "en";
    view::set_number_format(settings.language ? std::optional<std::string_view>(*settings.language) : std::nullopt);
    const std::string language_long_name = english ? "english" : "french";

    // The runtime, the HTTP client and the database need nothing of the
    // toolkit: they are made on a thread of their own while the toolkit
    // starts and the window is built, and joined before the bridge.
    const std::string manifest_address =
        unicode_env(env, "ZENDRIFT_UPDATE_URL").value_or(std::string(api::DEFAULT_MANIFEST_URL));
    // The lambda captures locals by reference: they must not change until the join. If something
    // throws before then, the future's destructor waits for the thread, and being declared after
    // those locals it is destroyed before them. launch::async forces a real thread; a deferred
    // call would run only at get().
    std::future<std::expected<Backend, StartupError>> backend = std::async(std::launch::async, [&] {
        return make_backend(*folders, settings, language_long_name, manifest_address, options);
    });

    // Must exist before a window is made. QGuiApplication keeps a reference to `argc`, which is
    // why it travels as `int&` from the caller instead of as a copy.
    if (QCoreApplication::instance() == nullptr) program.own_application = std::make_unique<QGuiApplication>(argc, argv);
    const std::vector<std::string> preferred = platform::preferred_ui_languages(env);
    // The saved language and the environment's preferences together give one index, used for both
    // the window and the features.
    const int language = app::interface_language_index(settings.language, preferred);
    app::MainWindow::Options window_options;
    window_options.language_index = language;
    if (!options.window_source.empty()) window_options.source = QUrl(QString::fromStdString(options.window_source));
    // A failure is held in `window` and not returned yet, because the backend has to be joined
    // first.
    auto window = app::MainWindow::create(window_options);
    // Waits for the other thread and rethrows here an exception that escaped it. After this the
    // captured locals are no longer shared.
    std::expected<Backend, StartupError> made = backend.get();
    // Its failures come first, as when it was made before the window.
    if (!made) return std::unexpected(std::move(made.error()));
    // Stored before the window is checked, so that a window failure still shuts the runtime down
    // through the Program's destructor.
    program.runtime = made->runtime;
    log::debug(LOG_TARGET, "threads and heap",
               {log::number("workers", program.runtime->worker_threads()),
                log::number("blocking_limit", program.runtime->blocking_thread_limit()),
                log::number("toolkit_pool_threads", QThreadPool::globalInstance()->maxThreadCount()),
                prepared.heap_arenas ? log::number("heap_arenas", *prepared.heap_arenas)
                                     : log::text("heap_arenas", "default")});
    if (!window) return std::unexpected(StartupError{"the window could not be created", {window.error()}});
    program.window = std::move(*window);
    // A missing translation is not fatal: the window is kept and the log names "en" as the
    // translation.
    if (const auto& failed = program.window->translation_error()) {
        log::error(LOG_TARGET, "translation unavailable", {log::display("error", *failed), log::text("translation", "en")});
    }

    app::GlobalsHolder& globals = program.window->globals();
    // The services and images are moved out of `made`, so the bridge is their holder from here on.
    // The window must already be stored, as the bridge takes a handle to its globals.
    program.bridge = std::make_shared<app::Bridge>(program.runtime, std::move(made->services), std::move(made->images),
                                                   app::GlobalsHandle(globals));
    program.features = app::Features::create(program.bridge, settings_file, settings, static_cast<std::uint8_t>(language));
    // The features are connected to the globals before their first work starts, and both happen
    // before the window runs.
    app::features::wiring::connect(*program.features, globals);
    app::features::start(*program.features, globals);
    app::features::update::start_check(program.features->update, globals, true);
    program.idle_trim =
        std::make_unique<app::IdleTrim>(program.window->window(), program.runtime, app::GlobalsHandle(globals));

    // Counted from the time point that main takes on entry; the cast drops fractions, so 1.9 ms is
    // logged as 1.
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    log::info(LOG_TARGET, "ready to show the window", {log::number("elapsed_ms", elapsed.count())});

    // Runs while the caller still owns the Program, so the services and features stay alive until
    // the interface has stopped.
    return ui_stopped_context(program.window->run(start));
}

}  // namespace

// Runs as a background task whose outcome reaches only the log: a failure is a warning, and a
// purge that removed nothing stays silent. `storage` is a value so that it lives in the
// coroutine's frame across the wait.
boost::asio::awaitable<void> purge_cache(storage::Storage storage, std::int64_t cutoff) {
    auto deleting = storage::cache::delete_older_than(storage, cutoff);
    std::expected<std::uint64_t, InfraError> removed = co_await std::move(deleting);
    if (!removed) {
        log::warn(LOG_TARGET, "cache could not be purged", {log::display("error", removed.error().display())});
    } else if (*removed > 0) {
        log::info(LOG_TARGET, "old cache entries deleted", {log::number("removed", *removed)});
    }
}

RunResult ui_stopped_context(std::expected<void, std::string> ran) {
    if (ran) return {};
    return std::unexpected(StartupError{"the interface stopped unexpectedly", {std::move(ran.error())}});
}

// With a cap of 4, for example, 0 processors give 1 thread, 2 give 2 and 16 give 4. The cap must
// be at least 1, or std::clamp has no defined result.
int toolkit_pool_threads(std::size_t processors) {
    return static_cast<int>(std::clamp<std::size_t>(processors, 1, TOOLKIT_POOL_THREADS));
}

std::expected<Preparation, StartupError> prepare_process(LibrarySetUp set_up_http) {
    Preparation made;
    // mallopt returns 1 on success; otherwise `heap_arenas` stays unset and the start-up log says
    // "default". The limit is set before threads exist because glibc adds arenas as threads
    // allocate.
    if (mallopt(M_ARENA_MAX, HEAP_ARENAS) == 1) made.heap_arenas = HEAP_ARENAS;
    QThreadPool::globalInstance()->setMaxThreadCount(toolkit_pool_threads(platform::usable_cpu_count()));
    // A caller may pass its own set-up function; null selects the HTTP library's. A failure here
    // means that run must not be called, as there is no Preparation to give it.
    auto set_up = set_up_http != nullptr ? set_up_http() : http::set_up_library();
    if (!set_up) return std::unexpected(StartupError{"the HTTP client could not be built", cause_texts(set_up.error())});
    return made;
}

// The Program lives in this frame, so its destructor runs after run_program has returned, on
// success and failure alike, with the result already made.
RunResult run(std::chrono::steady_clock::time_point start, const Preparation& prepared, const Options& options,
              int& argc, char** argv) {
    Program program;
    return run_program(program, start, prepared, options, argc, argv);
}

std::string report_text(const StartupError& error) { return log::format_error_report(error.context, error.causes); }

// Success writes nothing and gives 0; a failure gives 1 after its text is flushed to stderr.
int report(const RunResult& result) {
    if (result) return 0;
    const std::string text = report_text(result.error());
    std::fwrite(text.data(), 1, text.size(), stderr);
    std::fflush(stderr);
    return 1;
}

}  // namespace zendrift::startup
