#pragma once
// Classification of the profile page's search input.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "domain/steam/query_error.hpp"

#include "domain/tagged_union.hpp"

namespace zendrift::domain::steam {

namespace player_query_kinds {
// The 32-bit account number of an individual account, never 0.
struct AccountId {
    std::uint32_t id = 0;
    bool operator==(const AccountId&) const = default;
};
// The custom name of a custom profile address, case as typed.
struct VanityName {
    std::string name;
    bool operator==(const VanityName&) const = default;
};
// The trimmed input, for the player name search.
struct PlayerName {
    std::string name;
    bool operator==(const PlayerName&) const = default;
};
}  // namespace player_query_kinds

class PlayerQuery : public TaggedUnion<player_query_kinds::AccountId, player_query_kinds::VanityName, player_query_kinds::PlayerName> {
public:
    using AccountId = player_query_kinds::AccountId;
    using VanityName = player_query_kinds::VanityName;
    using PlayerName = player_query_kinds::PlayerName;
    using TaggedUnion::TaggedUnion;

};

// The Steam community host with the slash that begins a profile path.
inline constexpr std::string_view COMMUNITY_HOST = "steamcommunity.com/";

std::expected<PlayerQuery, QueryError> parse_query(std::string_view input);

// "[U:1:<account>]"; std::nullopt when the text is not of that form at all.
std::optional<std::expected<std::uint32_t, QueryError>> parse_steam3(std::string_view text);

// A SteamID64 of an individual account, to its 32-bit account number.
std::expected<std::uint32_t, QueryError> parse_steamid64(std::string_view text);

}  // namespace zendrift::domain::steam
