/*
 * Loads pictures whose answers are too big to accept from a local scripted server, and checks that
 * each load gives no picture, logs one event and leaves nothing on disk or in memory. One answer
 * is too long as it is sent, the other only once its gzip encoding is undone. For the second, the
 * server's own count of bytes sent shows that the transfer stopped early.
 */
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "infra/http/request.hpp"
#include "infra/images/load_image.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::images {
namespace {

using namespace std::chrono_literals;
using testing_support::ScriptedResponse;

class ImageDownloadLimitTest : public testing_support::ImageStoresTest {};

TEST_F(ImageDownloadLimitTest, APictureLargerThanItsLimitIsCutOffAndNeverStored) {
    // A PNG signature in front, so that only the size can be what refuses it.
    std::string oversized = "\x89PNG\r\n\x1a\n";
    // One byte past the limit, the smallest body that is too large.
    oversized.resize(http::PICTURE_BODY_LIMIT + 1, '\0');
    // About 1 MB on the wire that would inflate to 1 GiB.
    const std::string bomb = testing_support::gzip_zeros(std::size_t{1} << 30);
    const struct {
        std::string path;
        ScriptedResponse answer;
        // Whether the server must have been stopped before its last byte.
        bool cut_off;
    } cases[] = {
        {"/oversized.png", ScriptedResponse::text(oversized), false},
        {"/bomb.png",
         ScriptedResponse::text(bomb).with_header("Content-Encoding", "gzip").with_send_buffer(16 * 1024), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        server.route(c.path, c.answer);
        // Taken before the load, so that the wait below is for this case's answer and not for an
        // earlier one.
        const std::size_t answered = server.answers().size();
        log::Capture capture;
        EXPECT_FALSE(run(load_image(stores(), server.url(c.path), 96)).has_value());

        std::vector<log::Event> unavailable;
        for (const log::Event& event : capture.events()) {
            if (event.message == "image unavailable") unavailable.push_back(event);
        }
        ASSERT_EQ(unavailable.size(), 1u);
        ASSERT_NE(unavailable[0].field("error"), nullptr);
        EXPECT_EQ(unavailable[0].field("error")->value, "request to 127.0.0.1" + c.path + " failed");
        EXPECT_TRUE(folder_entries().empty());

        // The server may still be finishing its answer when the load returns, so back() is read
        // only once the count has grown.
        ASSERT_TRUE(server.wait_for_answers(answered + 1, 10s));
        if (c.cut_off) {
            EXPECT_LT(server.answers().back().body_sent, bomb.size() / 2);
        }
    }
    EXPECT_EQ(memory->size(), 0u);
}

}  // namespace
}  // namespace zendrift::images
