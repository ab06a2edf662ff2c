#pragma once
// Decoder of the statistics API's match metadata answer.

#include <expected>
#include <string_view>

#include "domain/game_records.hpp"
#include "infra/error.hpp"

namespace zendrift::api {

// "/v1/matches/{}/metadata", label "match metadata". The players leave it
// without names; players on no known side are left out.
std::expected<domain::MatchDetail, InfraError> decode_match_metadata(std::string_view body);

}  // namespace zendrift::api
