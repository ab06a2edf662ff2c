// Fetching a picture ahead into the disk cache: kept only once it decoded,
// never in memory, and a file already there is not fetched again, whatever
// it holds.

#include <fstream>

#include <gtest/gtest.h>

#include "infra/images/prefetch.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

// Adds the path where a picture's file belongs, so a test can look for the file or put one there
// before a prefetch runs.
class ImagePrefetchTest : public ImageStoresTest {
protected:
    std::filesystem::path file_of(const std::string& url) const { return images::cache_file_path(images_folder(), url); }
};

TEST_F(ImagePrefetchTest, ADecodablePictureIsStoredOnDiskOnlyAndNotFetchedAgain) {
    const Bytes png = pattern_png(12, 8);
    // PNG data contains zero bytes, so the string is built from pointer and length; from the
    // pointer alone it would stop at the first zero.
    server.route("/a.png", ScriptedResponse::text(std::string(reinterpret_cast<const char*>(png.data()), png.size())));
    const std::string url = server.url("/a.png");

    EXPECT_FALSE(run(images::is_cached(store, url)));
    run(images::prefetch(store, url));
    EXPECT_TRUE(run(images::is_cached(store, url)));
    EXPECT_EQ(memory->size(), 0u);
    run(images::prefetch(store, url));
    // Two prefetches, one request: the second call finds the file and ends before the network.
    EXPECT_EQ(server.request_count(), 1u);
}

TEST_F(ImagePrefetchTest, ADownloadThatDoesNotDecodeIsNotStoredAndIsLogged) {
    server.route("/bad.png", ScriptedResponse::text("<html>not a picture</html>"));
    server.route("/gone.png", ScriptedResponse::status_only(404));
    log::Capture capture;

    // One body is no picture and the other answer has a failing status; both must leave no file
    // behind.
    for (const char* path : {"/bad.png", "/gone.png"}) {
        const std::string url = server.url(path);
        run(images::prefetch(store, url));
        EXPECT_FALSE(std::filesystem::exists(file_of(url))) << path;
    }
    int logged = 0;
    for (const log::Event& event : capture.events()) {
        // The capture may hold other events too, so they are told apart by message; the total of 2
        // then means one per failed address.
        if (event.message != "image could not be fetched ahead") continue;
        ++logged;
        EXPECT_EQ(event.level, log::Level::Debug);
        EXPECT_EQ(event.target, "zendrift::images");
        EXPECT_NE(event.field("url"), nullptr);
        EXPECT_NE(event.field("error"), nullptr);
    }
    EXPECT_EQ(logged, 2);
}

TEST_F(ImagePrefetchTest, AFileAlreadyThereIsNeitherReadNorFetchedEvenWhenDamaged) {
    server.route("/damaged.png", ScriptedResponse::text("never asked"));
    const std::string url = server.url("/damaged.png");
    // An output stream does not create missing folders; without this the write would fail silently
    // and no file would be there.
    std::filesystem::create_directories(images_folder());
    // The temporary stream closes at the end of this statement, so the bytes are written before
    // the prefetch looks.
    std::ofstream(file_of(url), std::ios::binary) << "damaged";

    run(images::prefetch(store, url));
    EXPECT_EQ(server.request_count(), 0u);
}

}  // namespace
}  // namespace zendrift::testing_support
