#pragma once
// What the image tests share: a runtime, the HTTP client, a loopback server,
// a fresh images folder and the image stores over them.

#include <algorithm>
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
    images::ImageStore store{images_folder(), client, rt};
    std::shared_ptr<images::ImageMemoryCache> memory = std::make_shared<images::ImageMemoryCache>();
    ShutDownFirst shut_down_first{rt};
};

}  // namespace zendrift::testing_support
