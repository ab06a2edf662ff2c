#include "app/support/app_fixture.hpp"

#include <QElapsedTimer>
#include <QEvent>
#include <QMetaObject>
#include <QTimer>

#include <optional>

#include "app/features/search.hpp"
#include "core/services/catalog_service.hpp"
#include "infra/api/requests.hpp"
#include "infra/steam/steam_client.hpp"

namespace zendrift::testing_support {

namespace {

// Runs the events there are, or sleeps until one comes or the tick wakes it.
// What the loops below wait on may change on another thread without an event,
// so the tick (started by the caller) keeps them looking without spinning.
void pump_once() { QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents); }

}  // namespace

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(1);
    while (!done()) {
        if (timer.elapsed() > limit.count()) return false;
        pump_once();
    }
    return true;
}

void pump_for(std::chrono::milliseconds duration) {
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(1);
    while (timer.elapsed() < duration.count()) pump_once();
}

void AppTest::SetUp() {
    open_parts();
    if (HasFatalFailure()) return;
    auto made = app::MainWindow::create({});
    ASSERT_TRUE(made) << made.error();
    window = std::move(*made);
}

namespace {

// Counts the queued calls the application object runs: the continuations
// that tasks post back, among others.
class QueuedCalls : public QObject {
public:
    QueuedCalls() { QCoreApplication::instance()->installEventFilter(this); }
    ~QueuedCalls() override { QCoreApplication::instance()->removeEventFilter(this); }
    std::size_t count = 0;

protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (target == QCoreApplication::instance() && event->type() == QEvent::MetaCall) ++count;
        return false;
    }
};

}  // namespace

bool AppTest::settle(std::chrono::milliseconds limit) {
    if (!runtime) return true;
    const auto idle = [this] {
        const runtime::BlockingPool::Stats blocking = runtime->blocking_stats();
        return runtime->running_tasks() == 0 && blocking.busy == 0 && blocking.queued == 0;
    };
    QueuedCalls calls;
    QElapsedTimer timer;
    timer.start();
    QTimer tick;
    tick.start(1);
    while (timer.elapsed() <= limit.count()) {
        if (idle()) {
            // Queued calls run in order: once this one has, so has every
            // continuation posted before it, and those may have started tasks.
            // A task short enough to end before the check below has posted its
            // own continuation after this call: so only a round that ran
            // nothing but this call proves that nothing is on its way.
            const std::size_t before = calls.count;
            auto reached = std::make_shared<bool>(false);
            QMetaObject::invokeMethod(QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
            while (!*reached) pump_once();
            if (idle() && calls.count == before + 1) return true;
            continue;
        }
        pump_once();
    }
    return false;
}

bool AppTest::pass_next_pause(std::chrono::milliseconds limit) {
    // The typing pause's sleep, not any other: a batch of pictures sleeps on
    // the clock for its longer wait limit, and may be asleep before the search is.
    std::optional<TestClock::time_point> deadline;
    const auto pause_due = [&] {
        deadline = clock->next_deadline();
        return deadline && *deadline <= clock->now() + app::features::search::typing_pause;
    };
    if (!pump_until(pause_due, limit)) return false;
    clock->advance(*deadline - clock->now());
    return true;
}

bool AppTest::resting(std::size_t most, std::chrono::milliseconds limit) {
    return pump_until(
        [&] {
            const std::size_t sleeping = clock->sleepers();
            return sleeping <= most && runtime->running_tasks() == sleeping;
        },
        limit);
}

void AppTest::open_parts() {
    auto created = runtime::Runtime::create({.clock = clock});
    ASSERT_TRUE(created);
    runtime = *created;
    auto client = http::Client::create(runtime);
    ASSERT_TRUE(client);
    http = *client;
    auto connection = storage::open_database(folder / "zendrift.sqlite");
    ASSERT_TRUE(connection) << connection.error().display();
    auto opened = storage::Storage::create(std::move(*connection), runtime);
    ASSERT_TRUE(opened) << opened.error().display();
    storage.emplace(std::move(*opened));
}

void AppTest::build_features(config::Settings settings, std::uint8_t language_at_start) {
    auto source = api::UpdateSource::create(http, manifest_url(), folder / "updates");
    ASSERT_TRUE(source);
    app::Services services{
        .api = api::ApiClient{"french", http, server.base_url()},
        .storage = *storage,
        .steam = steam::SteamClient::create(http, std::nullopt, server.base_url()),
        .update = services::update::UpdateClient(std::move(*source), runtime),
        .running = Version{0, 4, 0},
        .catalog_key = services::catalog::cache_key("french"),
    };
    app::Images images{images::ImageStore(folder / "images", http, runtime),
                       std::make_shared<images::ImageMemoryCache>()};
    bridge = std::make_shared<app::Bridge>(runtime, std::move(services), std::move(images),
                                           app::GlobalsHandle(globals()));
    features = app::Features::create(bridge, std::make_shared<config::SettingsFile>(config_file()), std::move(settings),
                                     language_at_start);
}

void AppTest::TearDown() {
    // Only the shut-down would end what is left, hiding that the test never waited for it.
    if (runtime && !runtime->is_shut_down()) {
        EXPECT_TRUE(settle()) << "work left on the runtime at the end of the test: " << runtime->running_tasks()
                              << " tasks running";
    }
    close_parts();
}

void AppTest::close_parts() {
    features.reset();
    bridge.reset();
    window.reset();
    storage.reset();
    http.reset();
    if (runtime) runtime->shutdown();
    app::bridge::drop_pending();
    runtime.reset();
}

}  // namespace zendrift::testing_support
