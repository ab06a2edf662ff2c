// The rules every decoder of an outside answer shares, checked on each one.

#include <functional>

#include <gtest/gtest.h>

#include "infra/api/analytics.hpp"
#include "infra/api/assets.hpp"
#include "infra/api/manifest.hpp"
#include "infra/api/matches.hpp"
#include "infra/api/players.hpp"
#include "infra/api/steam_reply.hpp"
#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using testing_support::is_decode_failure;

// One decoder behind a common shape, so that decoders with different result types fit in one list.
// The label serves both as the expected failure label and as the name in test messages.
struct Decoder {
    std::string_view label;
    // Runs the decoder and checks a failure; true when it decoded.
    std::function<::testing::AssertionResult(std::string_view body)> fails;
    // Tells only whether the body was accepted; the decoded value is dropped.
    std::function<bool(std::string_view body)> decodes;
};

// The decoder is a template argument, so F is known at compile time and the lambdas need to
// capture no more than the label.
template <auto F>
Decoder decoder(std::string_view label) {
    return Decoder{label, [label](std::string_view body) { return is_decode_failure(F(body), label); },
                   [](std::string_view body) { return F(body).has_value(); }};
}

// Decoders whose answer is an array at the top. The label must be the one the decoder reports, or
// its failures will not match. A new decoder gets these checks only once it is added here.
std::vector<Decoder> list_decoders() {
    return {
        decoder<decode_hero_assets>("hero assets"),
        decoder<decode_item_assets>("item assets"),
        decoder<decode_rank_assets>("rank assets"),
        decoder<decode_hero_build>("hero build"),
        decoder<decode_steam_profiles>("Steam profiles"),
        decoder<decode_mate_stats>("teammate statistics"),
        decoder<decode_player_hero_stats>("player hero statistics"),
        decoder<decode_match_history>("match history"),
        decoder<decode_hero_counter_stats>("hero matchup statistics"),
        decoder<decode_hero_synergy_stats>("hero synergy statistics"),
        decoder<decode_hero_ban_stats>("hero ban statistics"),
        decoder<decode_hero_stats>("hero statistics"),
        decoder<decode_item_stats>("item statistics"),
        decoder<decode_build_stats>("build statistics"),
    };
}

// Decoders whose answer is one object. decode_manifest and decode_release report the same label,
// so a message does not tell which of them failed.
std::vector<Decoder> object_decoders() {
    return {
        decoder<decode_player_rank>("player rank"),
        decoder<decode_match_metadata>("match metadata"),
        decoder<decode_vanity_resolution>("vanity URL resolution"),
        decoder<decode_manifest>("release manifest"),
        decoder<decode_release>("release manifest"),
    };
}

TEST(ListAnswers, RefuseEverythingButOneArrayOfRecords) {
    // Covers empty input, other JSON types, text after the array, an unclosed array, and arrays
    // whose elements are not records.
    const std::string_view bad_bodies[] = {
        "", "  \n", "{}", "null", "\"[]\"", "7", "true", "[] []", "[]x", "[],", "[", "[1]", "[null]", "[\"a\"]",
    };
    for (const auto& decoder : list_decoders()) {
        for (const auto body : bad_bodies) EXPECT_TRUE(decoder.fails(body)) << decoder.label << " body: " << body;
    }
}

TEST(ListAnswers, AcceptAnEmptyArrayWithWhiteSpaceAround) {
    for (const auto& decoder : list_decoders()) {
        // White space is allowed before, inside and after the array, whereas other text after it
        // is refused above.
        EXPECT_TRUE(decoder.decodes(" \t[ ]\r\n  ")) << decoder.label;
    }
}

TEST(ObjectAnswers, RefuseListsAndScalarsAtTheTop) {
    // Even the well-formed {} is refused, as each of these answers has something it cannot do
    // without. An empty list, by contrast, is a valid list answer.
    const std::string_view bad_bodies[] = {"", "null", "[]", "[[]]", "\"x\"", "1", "{} {}", "{}x", "{", "{}"};
    for (const auto& decoder : object_decoders()) {
        for (const auto body : bad_bodies) EXPECT_TRUE(decoder.fails(body)) << decoder.label << " body: " << body;
    }
}

}  // namespace
}  // namespace zendrift::api
