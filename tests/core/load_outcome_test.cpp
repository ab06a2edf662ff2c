/*
 * Checks how service errors and failed loads turn into the codes the interface shows, and what is
 * logged on the way. ui_error_code maps a single service error; error_code takes a whole load
 * result, sorts its code into one of two fields and logs a warning on failure. The last test
 * covers the display texts of the failures themselves.
 */
#include "core/view/load_outcome.hpp"

#include <gtest/gtest.h>

#include "platform/log.hpp"

namespace zendrift::view {
namespace {

using services::swr::LoadFailure;
using services::swr::LoadResult;

// Used inside both Unreachable and UnexpectedResponse, which map to different codes, so the outer
// kind decides and not the wrapped cause.
InfraError transport() {
    return InfraError::Transport{"api.example.com/v1/players/7/rank", ErrorCause{"Test", "refused"}};
}

TEST(UiErrorCodeOf, MapsEveryServiceErrorKind) {
    struct Case {
        ServiceError error;
        UiErrorCode code;
    };
    // InvalidQuery is the one kind split further by its inner error; an empty query gives None.
    const Case cases[] = {
        {ServiceError::Unreachable{transport()}, UiErrorCode::NoConnection},
        {ServiceError::QuotaExhausted{std::chrono::seconds{30}}, UiErrorCode::TooManyRequests},
        {ServiceError::NotFound{}, UiErrorCode::NotFound},
        {ServiceError::UnexpectedResponse{transport()}, UiErrorCode::ServiceUnavailable},
        {ServiceError::LocalStorage{InfraError::Database{ErrorCause{"Test", "locked"}}},
         UiErrorCode::LocalStorageUnavailable},
        {ServiceError::SteamKeyRequired{}, UiErrorCode::SteamKeyRequired},
        {ServiceError::SteamKeyRejected{}, UiErrorCode::SteamKeyRefused},
        {ServiceError::InvalidQuery{QueryError::Empty{}}, UiErrorCode::None},
        {ServiceError::InvalidQuery{QueryError::NameTooShort{}}, UiErrorCode::SearchTooShort},
        {ServiceError::InvalidQuery{QueryError::InvalidIdentifier{"7656x"}}, UiErrorCode::InvalidSteamIdentifier},
        {ServiceError::InvalidQuery{QueryError::NotAProfileUrl{}}, UiErrorCode::LinkNotRecognised},
    };
    for (const auto& c : cases) EXPECT_EQ(ui_error_code(c.error), c.code) << c.error.display();
    // Pins the number itself: inserting or reordering enumerators before this one makes the test
    // fail.
    EXPECT_EQ(static_cast<int>(UiErrorCode::LinkNotRecognised), 10);
}

TEST(ErrorCode, SuccessReportsNothingAndLogsNothing) {
    log::Capture capture;
    // A default-constructed result holds success, and the default codes stand for no error.
    EXPECT_EQ(error_code(LoadResult{}), (LoadOutcomeCodes{}));
    EXPECT_TRUE(capture.events().empty());
}

TEST(ErrorCode, TellsAFailedPageFromAKeptCachedCopyAndLogsOnce) {
    struct Case {
        LoadFailure failure;
        LoadOutcomeCodes codes;
        std::string_view message;
        std::string_view error;
    };
    // The first code belongs to a load with nothing to show, the second to a failed refresh over
    // cached data. The same kind of error thus lands in a different field depending on the
    // failure.
    const Case cases[] = {
        {LoadFailure::CachedKept{ServiceError::QuotaExhausted{}}, {UiErrorCode::None, UiErrorCode::TooManyRequests},
         "refresh failed, cached data kept", "the request quota is exhausted"},
        {LoadFailure::NothingToShow{ServiceError::NotFound{}}, {UiErrorCode::NotFound, UiErrorCode::None},
         "load failed", "the requested resource does not exist"},
        // An empty search has no code, yet the failed load is still logged.
        {LoadFailure::NothingToShow{ServiceError::InvalidQuery{QueryError::Empty{}}}, {},
         "load failed", "the search is empty"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, made before the call, so the count of one below covers this
        // case alone.
        log::Capture capture;
        // std::unexpect builds the result in its error state from the failure.
        EXPECT_EQ(error_code(LoadResult{std::unexpect, c.failure}), c.codes) << c.message;
        const auto events = capture.events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].level, log::Level::Warn);
        EXPECT_EQ(events[0].target, "zendrift::view");
        EXPECT_EQ(events[0].message, c.message);
        // Has to stop the test when the field is absent, since the next line dereferences the
        // pointer.
        ASSERT_NE(events[0].field("error"), nullptr);
        EXPECT_EQ(events[0].field("error")->value, c.error);
    }
}

TEST(LoadFailureDisplay, SaysWhetherCachedDataStayed) {
    // The text is a prefix chosen by the kind of failure, followed by the display text of the
    // wrapped error.
    const LoadFailure nothing = LoadFailure::NothingToShow{ServiceError::NotFound{}};
    const LoadFailure kept = LoadFailure::CachedKept{ServiceError::SteamKeyRejected{}};
    EXPECT_EQ(nothing.display(), "nothing to show: the requested resource does not exist");
    EXPECT_EQ(kept.display(), "showing cached data, the refresh failed: the Steam Web API key was rejected");
}

}  // namespace
}  // namespace zendrift::view
