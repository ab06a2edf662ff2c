/*
 * Turns the outcome of a load into the byte codes the interface shows. A failed result goes
 * through error_code, which logs it, or straight to outcome_codes, which decides whether the code
 * lands in `failure` or `stale`. The code itself comes from ui_error_code, which visits the
 * service error and passes a wrapped query error on to query_error_code. No state is kept between
 * calls.
 */
#include "core/view/load_outcome.hpp"

#include <type_traits>
#include <variant>

#include "platform/log.hpp"

namespace zendrift::view {

namespace {

constexpr std::string_view log_target = "zendrift::view";

UiErrorCode query_error_code(const QueryError& error) {
    return std::visit(
        [](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            // An empty query gives None, so a load that failed for it yields codes equal to those
            // of a success. The final else takes every kind not named above it, so a newly added
            // kind would silently become LinkNotRecognised.
            if constexpr (std::is_same_v<Kind, QueryError::Empty>) return UiErrorCode::None;
            else if constexpr (std::is_same_v<Kind, QueryError::NameTooShort>) return UiErrorCode::SearchTooShort;
            else if constexpr (std::is_same_v<Kind, QueryError::InvalidIdentifier>)
                return UiErrorCode::InvalidSteamIdentifier;
            else return UiErrorCode::LinkNotRecognised;
        },
        error.value());
}

}  // namespace

UiErrorCode ui_error_code(const ServiceError& error) {
    return std::visit(
        [](const auto& kind) {
            using Kind = std::decay_t<decltype(kind)>;
            if constexpr (std::is_same_v<Kind, ServiceError::Unreachable>) return UiErrorCode::NoConnection;
            else if constexpr (std::is_same_v<Kind, ServiceError::QuotaExhausted>) return UiErrorCode::TooManyRequests;
            else if constexpr (std::is_same_v<Kind, ServiceError::NotFound>) return UiErrorCode::NotFound;
            else if constexpr (std::is_same_v<Kind, ServiceError::UnexpectedResponse>)
                return UiErrorCode::ServiceUnavailable;
            else if constexpr (std::is_same_v<Kind, ServiceError::LocalStorage>)
                return UiErrorCode::LocalStorageUnavailable;
            else if constexpr (std::is_same_v<Kind, ServiceError::SteamKeyRequired>)
                return UiErrorCode::SteamKeyRequired;
            else if constexpr (std::is_same_v<Kind, ServiceError::SteamKeyRejected>)
                return UiErrorCode::SteamKeyRefused;
            else return query_error_code(kind.error);
        },
        error.value());
}

LoadOutcomeCodes outcome_codes(const services::swr::LoadResult& result) {
    if (result) return {};
    const services::swr::LoadFailure& failure = result.error();
    const UiErrorCode code = ui_error_code(failure.error());
    // One slot is filled and the other stays None: Unreachable gives {NoConnection, None} with
    // nothing to show and {None, NoConnection} otherwise.
    if (failure.is<services::swr::LoadFailure::NothingToShow>()) return {code, UiErrorCode::None};
    return {UiErrorCode::None, code};
}

LoadOutcomeCodes error_code(const services::swr::LoadResult& result) {
    if (!result) {
        const services::swr::LoadFailure& failure = result.error();
        const bool nothing_to_show = failure.is<services::swr::LoadFailure::NothingToShow>();
        log::warn(log_target, nothing_to_show ? "load failed" : "refresh failed, cached data kept",
                  {log::display("error", failure.error().display())});
    }
    return outcome_codes(result);
}

}  // namespace zendrift::view
