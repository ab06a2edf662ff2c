#pragma once
// What the image tests share: a runtime, the HTTP client, a loopback server,
// a fresh images folder and the image stores over them, whose memory of
// failed downloads reads a clock that only the test moves.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/http/client.hpp"
#include "infra/images/load_image.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/support/image_encoding.hpp"
#include "infra/support/loopback_http_server.hpp"
#include "infra/support/runtime_support.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::testing_support {

// Stands still from its start until advanced.
class MovableClock {
public:
    images::SteadyNow now() const {
        return [state = state_] { return state->start + std::chrono::nanoseconds(state->moved.load()); };
    }
    void advance(std::chrono::nanoseconds by) { state_->moved += by.count(); }

private:
    struct State {
        const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
        std::atomic<std::chrono::nanoseconds::rep> moved{0};
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

class ImageStoresTest : public ::testing::Test {
protected:
    std::filesystem::path images_folder() const { return temp.path() / "cache" / "images"; }

    images::ImageStores stores() const { return {store, memory}; }

    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return runtime::block_on(*rt, std::move(task));
    }

    // Every file name in the images folder, sorted; empty when it does not exist.
    std::vector<std::string> folder_entries() const {
        std::vector<std::string> names;
        std::error_code ignored;
        for (const auto& entry : std::filesystem::directory_iterator(images_folder(), ignored)) {
            names.push_back(entry.path().filename().string());
        }
        std::ranges::sort(names);
        return names;
    }

    static std::string as_text(const images::ImageBytes& bytes) {
        return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
    }

    test::TempFolder temp;
    LoopbackHttpServer server;
    std::shared_ptr<runtime::Runtime> rt = make_runtime();
    std::shared_ptr<http::Client> client = http::Client::create(rt).value();
    MovableClock clock;
    images::ImageStore store{images_folder(), client, rt, clock.now()};
    std::shared_ptr<images::ImageMemoryCache> memory = std::make_shared<images::ImageMemoryCache>();
    ShutDownFirst shut_down_first{rt};
};

}  // namespace zendrift::testing_support
