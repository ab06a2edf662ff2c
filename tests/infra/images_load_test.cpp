#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/images/load_image.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::images {
namespace {

using namespace std::chrono_literals;
using testing_support::Bytes;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

std::string body_of(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

std::vector<log::Event> unavailable_events(const log::Capture& capture) {
    std::vector<log::Event> found;
    for (const log::Event& event : capture.events()) {
        if (event.message == "image unavailable") found.push_back(event);
    }
    return found;
}

class ImageLoadTest : public testing_support::ImageStoresTest {
protected:
    std::optional<Picture> load(const std::string& url, std::uint32_t edge) {
        return run(load_image(stores(), url, edge));
    }
};

TEST_F(ImageLoadTest, DecodesReducesAndKeepsOneEntryPerSize) {
    const std::string url = server.url("/avatar.png");
    server.route("/avatar.png", ScriptedResponse::text(body_of(testing_support::pattern_png(460, 260))));

    const auto first = load(url, 184);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->width(), 184u);
    EXPECT_EQ(first->height(), 104u);
    EXPECT_TRUE(std::filesystem::is_regular_file(cache_file_path(images_folder(), url)));

    // From memory: the same buffer, and no request.
    const auto again = load(url, 184);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->shares_pixels_with(*first));

    // Another size is another entry, decoded from the disk cache.
    const auto smaller = load(url, 160);
    ASSERT_TRUE(smaller.has_value());
    EXPECT_EQ(smaller->width(), 160u);
    EXPECT_EQ(smaller->height(), 90u);
    EXPECT_EQ(server.request_count(), 1u);
    EXPECT_EQ(memory->size(), 2u);
    EXPECT_EQ(memory->used_bytes(), (184u * 104u + 160u * 90u) * 4u);
}

TEST_F(ImageLoadTest, UndecodableContentIsLoggedDeletedAndDownloadedAgain) {
    const struct {
        const char* path;
        Bytes body;
    } cases[] = {
        {"/pixel.gif", testing_support::image_fixture("pixel.gif")},
        {"/pixel.webp", testing_support::image_fixture("pixel.webp")},
        {"/page.png", testing_support::image_fixture("error_page.html")},
        {"/empty.png", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = server.url(c.path);
        server.route(c.path, ScriptedResponse::text(body_of(c.body)));
        const std::size_t before = server.request_count();

        log::Capture capture;
        EXPECT_FALSE(load(url, 96).has_value());
        const auto events = unavailable_events(capture);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].level, log::Level::Warn);
        EXPECT_EQ(events[0].target, "zendrift::images");
        ASSERT_NE(events[0].field("url"), nullptr);
        EXPECT_EQ(events[0].field("url")->value, url);
        ASSERT_NE(events[0].field("error"), nullptr);
        EXPECT_EQ(events[0].field("error")->value, "image could not be decoded");
        EXPECT_FALSE(std::filesystem::exists(cache_file_path(images_folder(), url)));

        EXPECT_FALSE(load(url, 96).has_value());
        EXPECT_EQ(server.request_count(), before + 2);
    }
    EXPECT_EQ(memory->size(), 0u);
}

TEST_F(ImageLoadTest, AnUndecodableFileAlreadyOnDiskIsReplacedByADownload) {
    const std::string url = server.url("/hero.png");
    server.route("/hero.png", ScriptedResponse::text(body_of(testing_support::pattern_png(100, 100))));
    std::filesystem::create_directories(images_folder());
    test::write_file(cache_file_path(images_folder(), url), "");

    EXPECT_FALSE(load(url, 96).has_value());
    EXPECT_EQ(server.request_count(), 0u);
    const auto picture = load(url, 96);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 96u);
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(ImageLoadTest, AFetchFailureIsLoggedWithItsErrorAndCachesNothing) {
    const std::string url = "http://127.0.0.1:" + std::to_string(testing_support::refused_loopback_port()) + "/x.png";
    log::Capture capture;
    EXPECT_FALSE(load(url, 96).has_value());
    const auto events = unavailable_events(capture);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_NE(events[0].field("error"), nullptr);
    EXPECT_EQ(events[0].field("error")->value, "request to 127.0.0.1/x.png failed");
    EXPECT_EQ(memory->size(), 0u);
}

}  // namespace
}  // namespace zendrift::images
