// The core's error codes and the globals' copy of them: the table that maps
// one to the other names every code the interface knows, once.

#include <QMetaEnum>

#include <set>

#include <gtest/gtest.h>

#include "app/bridge/ui_error_code.hpp"

namespace zendrift::app::bridge {
namespace {

TEST(UiErrorCodes, TheTableNamesEveryInterfaceCodeOnceAtTheCoresValue) {
    const QMetaEnum codes = QMetaEnum::fromType<UiErrorCode::Value>();
    ASSERT_EQ(static_cast<int>(ui_error_codes.size()), codes.keyCount());
    std::set<int> seen;
    for (const auto& [core, shown] : ui_error_codes) {
        EXPECT_NE(codes.valueToKey(shown), nullptr) << static_cast<int>(shown);
        EXPECT_EQ(to_interface(core), shown) << codes.valueToKey(shown);
        EXPECT_TRUE(seen.insert(shown).second) << codes.valueToKey(shown);
    }
}

TEST(UiErrorCodes, AServiceErrorReachesTheInterfaceAsItsNamedCode) {
    EXPECT_EQ(to_interface(view::ui_error_code(ServiceError(ServiceError::QuotaExhausted{}))),
              UiErrorCode::TooManyRequests);
    EXPECT_EQ(to_interface(view::ui_error_code(ServiceError(ServiceError::SteamKeyRejected{}))),
              UiErrorCode::SteamKeyRefused);
}

}  // namespace
}  // namespace zendrift::app::bridge
