#pragma once
// What the application tests share: the real window of the program with its
// globals, over a runtime, a database file, the HTTP client and a loopback
// server standing in for the web services; and a way to wait for the event
// loop to deliver.

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "app/bridge/bridge.hpp"
#include "app/bridge/post.hpp"
#include "app/features/features.hpp"
#include "app/window/main_window.hpp"
#include "infra/config/settings.hpp"
#include "infra/http/client.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/storage/storage.hpp"
#include "infra/support/loopback_http_server.hpp"
#include "infra/support/test_clock.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::testing_support {

using namespace std::chrono_literals;

// Runs the event loop until `done` holds or `limit` passed; whether it held.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s);
// Runs the event loop for `duration`: only for checking that something does
// not happen within a bound, never to wait for something.
void pump_for(std::chrono::milliseconds duration);

class AppTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The runtime, the HTTP client and the database file of `folder`.
    void open_parts();
    // Releases what open_parts and the tests built, in the program's order.
    void close_parts();

    // Builds the bridge and the feature records; `settings` as if read at start.
    void build_features(config::Settings settings = {}, std::uint8_t language_at_start = 0);
    // Where "config.toml" lives for these tests.
    std::filesystem::path config_file() const { return folder / "config" / "config.toml"; }
    std::string manifest_url() const { return server.url("/latest.json"); }

    app::GlobalsHolder& globals() { return window->globals(); }

    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return runtime::block_on(*runtime, std::move(task));
    }

    // Runs the event loop until the program has nothing left to do: no task
    // on the runtime, no blocking job, and every continuation the tasks
    // posted has run. What a test checks after it is no longer on its way.
    // False when that did not come within `limit`.
    bool settle(std::chrono::milliseconds limit = 10s);
    // Moves the runtime's clock past the next sleep's deadline once one
    // sleeps (the search field's typing pause); false when none came.
    bool pass_next_pause(std::chrono::milliseconds limit = 10s);
    // Runs the event loop until the only tasks left are asleep on the
    // runtime's clock, at most `most` of them: what the last input started
    // has come to rest (an edit of the search field, its typing pause).
    bool resting(std::size_t most = 1, std::chrono::milliseconds limit = 10s);

    test::TempFolder folder;
    LoopbackHttpServer server;
    // The runtime's timers read it: the tests move it, real time does not.
    std::shared_ptr<TestClock> clock = std::make_shared<TestClock>();
    std::shared_ptr<runtime::Runtime> runtime;
    std::shared_ptr<http::Client> http;
    std::optional<storage::Storage> storage;
    std::unique_ptr<app::MainWindow> window;
    std::shared_ptr<app::Bridge> bridge;
    std::optional<app::Features> features;
};

}  // namespace zendrift::testing_support
