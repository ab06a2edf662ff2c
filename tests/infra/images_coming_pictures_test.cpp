// A page's pictures do not wait for their downloads: a batch gives what the
// caches hold at once, and every address still loading as a picture still
// coming that its load fills in, or ends as none when it fails. Letting go
// of those pictures skips the downloads nobody waits for any more.

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "infra/images/load_image.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "infra/support/picture_arrivals.hpp"

namespace zendrift::images {
namespace {

using namespace std::chrono_literals;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

std::string body_of(const testing_support::Bytes& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

class ComingPictureTest : public testing_support::ImageStoresTest {
protected:
    // Answers under /held/ wait for the gate; the server answers nothing
    // else meanwhile.
    void hold_pictures() {
        server.route_prefix("/held/", [gate = gate, png = body_of(testing_support::pattern_png(120, 120))](
                                          const RecordedRequest& request) {
            gate->wait();
            if (request.path() == "/held/missing.png") return ScriptedResponse::status_only(404);
            return ScriptedResponse::text(png);
        });
    }
    void TearDown() override { gate->open(); }

    std::shared_ptr<testing_support::Gate> gate = std::make_shared<testing_support::Gate>();
};

TEST_F(ComingPictureTest, ABatchGivesWhatTheCachesHoldAtOnceAndItsDownloadsAsTheyArrive) {
    hold_pictures();
    const std::string in_memory = server.url("/held/memory.png");
    const std::string on_disk = server.url("/held/disk.png");
    const std::string first = server.url("/held/1.png");
    const std::string second = server.url("/held/2.png");
    const std::string missing = server.url("/held/missing.png");
    memory->insert(ImageKey{in_memory, 96}, *Picture::from_rgba(1, 1, {1, 2, 3, 255}));
    std::filesystem::create_directories(images_folder());
    test::write_file(cache_file_path(images_folder(), on_disk), body_of(testing_support::pattern_png(200, 100)));

    // Given while every download is held.
    const PictureMap pictures = run(load_many(stores(), {in_memory, on_disk, first, second, missing, first}, 96));
    ASSERT_EQ(pictures.size(), 5u);
    EXPECT_EQ(pictures.at(in_memory).width(), 1u);
    EXPECT_EQ(pictures.at(on_disk).width(), 96u);
    EXPECT_EQ(pictures.at(on_disk).arrival(), nullptr);
    EXPECT_EQ(testing_support::still_coming(pictures), 3u);
    for (const std::string& address : {first, second, missing}) {
        EXPECT_EQ(pictures.at(address).width(), 0u) << address;
        EXPECT_TRUE(pictures.at(address).rgba().empty()) << address;
    }

    gate->open();
    const PictureMap came = testing_support::arrived(pictures);
    EXPECT_EQ(came.size(), 4u);
    ASSERT_TRUE(came.contains(first));
    EXPECT_EQ(came.at(first).width(), 96u);
    EXPECT_EQ(came.at(second).width(), 96u);
    EXPECT_FALSE(came.contains(missing)) << "a download that failed arrives as none";
    EXPECT_TRUE(memory->contains(ImageKey{first, 96}));
    EXPECT_EQ(server.request_count(), 3u);
    EXPECT_EQ(store.locked_paths(), 0u);
}

TEST_F(ComingPictureTest, LettingGoOfThePicturesStillComingSkipsTheDownloadsNotYetStarted) {
    hold_pictures();
    std::vector<std::string> addresses;
    for (int i = 0; i < 12; ++i) addresses.push_back(server.url("/held/" + std::to_string(i) + ".png"));

    std::optional<PictureMap> pictures = run(load_many(stores(), addresses, 80));
    ASSERT_EQ(testing_support::still_coming(*pictures), 12u);
    ASSERT_TRUE(testing_support::eventually([&] { return store.locked_paths() == max_pending_loads; }));
    pictures.reset();
    // The downloads under way finish for the caches; the others are never asked for.
    gate->open();
    ASSERT_TRUE(testing_support::eventually([&] { return rt->running_tasks() == 0; }));
    EXPECT_EQ(server.request_count(), max_pending_loads);
    EXPECT_EQ(memory->size(), max_pending_loads);
    EXPECT_EQ(store.locked_paths(), 0u);
}

}  // namespace
}  // namespace zendrift::images
