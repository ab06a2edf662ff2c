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
#include "platform/support/temp_folder.hpp"

namespace zendrift::testing_support {

using namespace std::chrono_literals;

// Runs the event loop until `done` holds or `limit` passed; whether it held.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s);
// Runs the event loop for `duration`.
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

    test::TempFolder folder;
    LoopbackHttpServer server;
    std::shared_ptr<runtime::Runtime> runtime;
    std::shared_ptr<http::Client> http;
    std::optional<storage::Storage> storage;
    std::unique_ptr<app::MainWindow> window;
    std::shared_ptr<app::Bridge> bridge;
    std::optional<app::Features> features;
};

}  // namespace zendrift::testing_support
