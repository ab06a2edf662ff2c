/*
 * Turns the JSON answer to a vanity URL resolution into a Resolution. The two schemas tell the
 * generic reader which JSON key fills which member, and the decoder strips the outer object.
 */
#include "infra/api/steam_reply.hpp"

#include "infra/api/decoding.hpp"

namespace zendrift::api {
namespace {

struct Envelope {
    Resolution response;
};

}  // namespace
}  // namespace zendrift::api

namespace zendrift::domain::json {

template <>
struct Schema<api::Resolution> {
    static constexpr std::string_view name = "Resolution";
    static constexpr auto fields =
        std::tuple{field("success", &api::Resolution::success), field("steamid", &api::Resolution::steamid)};
};

template <>
struct Schema<api::Envelope> {
    static constexpr std::string_view name = "Envelope";
    static constexpr auto fields = std::tuple{field("response", &api::Envelope::response)};
};

}  // namespace zendrift::domain::json

namespace zendrift::api {

std::expected<Resolution, InfraError> decode_vanity_resolution(std::string_view body) {
    auto envelope = detail::read_answer<Envelope>(body, "vanity URL resolution");
    // Only an unreadable body is an error here: a `success` of 42 decodes normally, so callers
    // must check that number themselves.
    if (!envelope) return std::unexpected(std::move(envelope.error()));
    return std::move(envelope->response);
}

}  // namespace zendrift::api
