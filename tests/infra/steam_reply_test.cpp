/*
 * Feeds literal JSON bodies to decode_vanity_resolution and checks both outcomes. One table lists
 * bodies that must decode to an exact code and optional id, the other lists bodies that must end
 * in a decode failure labelled "vanity URL resolution".
 */
#include "infra/api/steam_reply.hpp"

#include <gtest/gtest.h>

#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using testing_support::is_decode_failure;

TEST(VanityResolution, ReadsTheResultUnderResponse) {
    struct Case {
        std::string_view body;
        Resolution resolution;
    };
    // Objects may also arrive as arrays read by position, so [1,"7"] is code 1 with id "7". An
    // absent or null id becomes nullopt.
    const Case cases[] = {
        {R"({"response":{"steamid":"76561197960278073","success":1}})", {1, "76561197960278073"}},
        {R"({"response":{"success":42,"message":"No match"}})", {42, std::nullopt}},
        {R"({"response":{"success":42,"steamid":null}})", {42, std::nullopt}},
        {R"({"response":[1,"7"]})", {1, "7"}},
        {R"([{"success":2}])", {2, std::nullopt}},
    };
    for (const auto& c : cases) {
        const auto resolution = decode_vanity_resolution(c.body);
        ASSERT_TRUE(resolution.has_value()) << c.body << ": " << resolution.error().debug();
        EXPECT_EQ(*resolution, c.resolution) << c.body;
    }
}

TEST(VanityResolution, RefusesAnAnswerWithoutAUsableResponse) {
    // No value is converted: a quoted code and a numeric id both fail. [1] fails too, although an
    // object may leave the id out.
    const std::string_view bodies[] = {
        R"({"result":{"success":1}})",
        R"({"response":null})",
        R"({"response":{"success":"1"}})",
        R"({"response":{"steamid":"7"}})",
        R"({"response":{"success":1,"steamid":76561197960278073}})",
        R"({"response":{"success":1},"response":{"success":1}})",
        R"({"response":[1]})",
    };
    for (const auto body : bodies) {
        EXPECT_TRUE(is_decode_failure(decode_vanity_resolution(body), "vanity URL resolution")) << body;
    }
}

}  // namespace
}  // namespace zendrift::api
