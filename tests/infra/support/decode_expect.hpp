#pragma once
// Helpers shared by the decoder tests: fixture bodies and the Decode check.

#include <expected>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "infra/error.hpp"

namespace zendrift::testing_support {

inline std::string api_fixture(std::string_view name) {
    const std::string path = std::string(ZENDRIFT_FIXTURES_DIR) + "/api/" + std::string(name);
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << "missing fixture " << path;
    std::ostringstream content;
    content << file.rdbuf();
    return content.str();
}

// The decoder failed as a whole with Decode, its label, and the reader's message as source.
template <class T>
::testing::AssertionResult is_decode_failure(const std::expected<T, InfraError>& result, std::string_view label) {
    if (result.has_value()) return ::testing::AssertionFailure() << "decoded although it should fail";
    const auto* decode = result.error().template get_if<InfraError::Decode>();
    if (decode == nullptr) return ::testing::AssertionFailure() << "not Decode: " << result.error().debug();
    if (decode->what.view() != label) return ::testing::AssertionFailure() << "label " << decode->what.view();
    if (result.error().source() == nullptr || result.error().source()->message.empty()) {
        return ::testing::AssertionFailure() << "no reader message as source";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace zendrift::testing_support
