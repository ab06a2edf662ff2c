/*
 * Drives load_image from end to end and checks whether memory, the disk folder or the server
 * answered. A load looks for the address and size in memory, then for the downloaded file, and
 * asks the server last; request counts, folder listings and shared pixel buffers reveal which of
 * them was used. Content that does not decode yields no picture, stays in neither cache and leaves
 * the address free to be downloaded again. Captured log events show what is reported of a failure.
 */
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

// Copies by length, so that zero bytes inside a picture do not cut the body short.
std::string body_of(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Selects by message, so that other events logged during a load do not upset the counts.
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
    // Both sizes are counted at four bytes a pixel: 76,544 + 57,600 = 134,144 bytes.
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
        // The server counts on through the cases, so each one is measured from its own start.
        const std::size_t before = server.request_count();

        log::Capture capture;
        EXPECT_FALSE(load(url, 96).has_value());
        const auto events = unavailable_events(capture);
        // Has to stop the test on failure, since events[0] is read right after.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].level, log::Level::Warn);
        EXPECT_EQ(events[0].target, "zendrift::images");
        ASSERT_NE(events[0].field("url"), nullptr);
        EXPECT_EQ(events[0].field("url")->value, url);
        ASSERT_NE(events[0].field("error"), nullptr);
        EXPECT_EQ(events[0].field("error")->value, "image could not be decoded");
        EXPECT_FALSE(std::filesystem::exists(cache_file_path(images_folder(), url)));

        EXPECT_FALSE(load(url, 96).has_value());
        // Both loads went to the server: unlike a failed request, a picture that does not decode
        // sets no wait for its address.
        EXPECT_EQ(server.request_count(), before + 2);
    }
    EXPECT_EQ(memory->size(), 0u);
}

TEST_F(ImageLoadTest, AGoodPictureIsKeptOnDiskAndServedFromThereAtTheNextStart) {
    const std::string url = server.url("/avatar.png");
    const Bytes png = testing_support::pattern_png(300, 200);
    server.route("/avatar.png", ScriptedResponse::text(body_of(png)));

    ASSERT_TRUE(load(url, 184).has_value());
    EXPECT_EQ(folder_entries(), std::vector<std::string>{cache_file_name(url)});
    // The file keeps the bytes as they were downloaded, not the reduced pixels, so that another
    // size can be made from it later.
    EXPECT_EQ(test::read_file(cache_file_path(images_folder(), url)), body_of(png));

    // A later run: new stores over the same folder, an empty memory cache.
    const ImageStores next_run{ImageStore(images_folder(), client, rt), std::make_shared<ImageMemoryCache>()};
    const auto picture = run(load_image(next_run, url, 184));
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 184u);
    // 200 × 184 / 300 = 122.7, rounded to the nearest whole pixel.
    EXPECT_EQ(picture->height(), 123u);
    EXPECT_EQ(server.request_count(), 1u);
}

// Pictures made to crash the former decoder or to exhaust memory: refused
// with the program alive, whether downloaded or left on disk by an earlier
// version, and never kept.
TEST_F(ImageLoadTest, HostilePicturesAreRefusedAndNothingIsKept) {
    // The two JPEGs aim at the decoder's Huffman tables, the two PNGs at memory. At four bytes a
    // pixel both bombs come to just under 512 MiB: 65535 × 2048 gives 536,862,720 bytes and 11585
    // × 11585 gives 536,848,900. One is very wide, the other has moderate sides, so a limit on the
    // side length alone would not do for both.
    const struct {
        const char* path;
        Bytes body;
    } cases[] = {
        {"/overrun.jpg", testing_support::image_fixture("jpeg-huffman-table-overrun.jpg")},
        {"/272-codes.jpg", testing_support::image_fixture("jpeg-huffman-272-codes.jpg")},
        {"/wide-bomb.png", testing_support::png_bomb(65535, 2048)},
        {"/square-bomb.png", testing_support::png_bomb(11585, 11585)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string url = server.url(c.path);
        server.route(c.path, ScriptedResponse::text(body_of(c.body)));

        // The second attempt shows that a refusal does not stop a new download but is not logged
        // again.
        for (int attempt = 1; attempt <= 2; ++attempt) {
            const std::size_t before = server.request_count();
            log::Capture capture;
            EXPECT_FALSE(load(url, 184).has_value());
            EXPECT_EQ(server.request_count(), before + 1) << "attempt " << attempt;
            // Logged at the first refusal of the address only.
            const auto events = unavailable_events(capture);
            ASSERT_EQ(events.size(), attempt == 1 ? 1u : 0u);
            if (attempt == 1) {
                ASSERT_NE(events[0].field("error"), nullptr);
                EXPECT_EQ(events[0].field("error")->value, "image could not be decoded");
            }
            EXPECT_EQ(folder_entries(), std::vector<std::string>{}) << "neither the file nor a temporary one";
        }

        std::filesystem::create_directories(images_folder());
        // Puts the same bytes where a finished download would be, so that the load meets them on
        // disk before it thinks of the server.
        test::write_file(cache_file_path(images_folder(), url), body_of(c.body));
        const std::size_t before = server.request_count();
        EXPECT_FALSE(load(url, 184).has_value());
        // A load that finds a bad file removes it and ends without a picture; it does not go on to
        // download in the same call.
        EXPECT_EQ(server.request_count(), before);
        EXPECT_EQ(folder_entries(), std::vector<std::string>{});
    }
    EXPECT_EQ(memory->size(), 0u);
    // Refusals must release the path's lock too, or a later load of the address would wait for
    // good.
    EXPECT_EQ(store.locked_paths(), 0u);
}

// Decoded before it is written, a refused picture is never on disk even for
// a moment: a load waiting for the same address finds no file and downloads
// it itself.
TEST_F(ImageLoadTest, ARefusedDownloadIsNeverSeenByAWaitingLoad) {
    const std::string url = server.url("/overrun.jpg");
    const Bytes jpeg = testing_support::image_fixture("jpeg-huffman-table-overrun.jpg");
    server.route("/overrun.jpg", ScriptedResponse::text(body_of(jpeg)).held("overrun"));

    auto first = rt->spawn(load_image(stores(), url, 184));
    // The first load must hold the path before the second starts, or it would be open which of
    // them waits.
    ASSERT_TRUE(testing_support::eventually([&] { return server.held("overrun") == 1; }));
    auto second = rt->spawn(load_image(stores(), url, 96));
    // The answer may be released only once the second load is waiting. Otherwise it could start
    // after the first had ended, and the test would no longer cover the handover.
    ASSERT_TRUE(testing_support::eventually([&] { return store.waiting_fetches() == 1; }));
    server.release("overrun");
    const auto a = first.wait();
    const auto b = second.wait();
    ASSERT_TRUE(a.has_value() && b.has_value());
    EXPECT_FALSE(a->has_value());
    EXPECT_FALSE(b->has_value());
    EXPECT_EQ(server.request_count(), 2u);
    EXPECT_EQ(folder_entries(), std::vector<std::string>{});
}

TEST_F(ImageLoadTest, AnUndecodableFileAlreadyOnDiskIsReplacedByADownload) {
    const std::string url = server.url("/hero.png");
    server.route("/hero.png", ScriptedResponse::text(body_of(testing_support::pattern_png(100, 100))));
    std::filesystem::create_directories(images_folder());
    // An empty file is enough to be found in the cache, but it cannot be decoded.
    test::write_file(cache_file_path(images_folder(), url), "");

    // The first load only clears the bad file away; the second finds none and downloads.
    EXPECT_FALSE(load(url, 96).has_value());
    EXPECT_EQ(server.request_count(), 0u);
    const auto picture = load(url, 96);
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->width(), 96u);
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(ImageLoadTest, AFetchFailureIsLoggedWithItsErrorAndCachesNothing) {
    // Nothing accepts connections on this port, so the request fails at once and without any HTTP
    // answer.
    const std::string url = "http://127.0.0.1:" + std::to_string(testing_support::refused_loopback_port()) + "/x.png";
    log::Capture capture;
    EXPECT_FALSE(load(url, 96).has_value());
    const auto events = unavailable_events(capture);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_NE(events[0].field("error"), nullptr);
    // The logged text names host and path but leaves out the port, so it is the same whichever
    // port was picked.
    EXPECT_EQ(events[0].field("error")->value, "request to 127.0.0.1/x.png failed");
    EXPECT_EQ(memory->size(), 0u);
}

}  // namespace
}  // namespace zendrift::images
