/*
 * Decides what a search text means and returns the matching PlayerQuery or the reason it is
 * refused. parse_query tries a community address first, then the bracketed account form, then
 * plain digits, and takes what is left as a player name. Once a text has the shape of an address
 * or identifier, a bad value in it is an error and does not fall through to the name search.
 */
#include "domain/steam/player_query.hpp"

#include <algorithm>
#include <vector>

#include <boost/url/grammar/ci_string.hpp>

#include "domain/text/decimal_id.hpp"
#include "domain/text/unicode.hpp"

namespace zendrift::domain::steam {

namespace {

constexpr std::string_view steam3_prefix = "[u:1:";
// The upper 32 bits a SteamID64 must have here; the lower 32 bits are the account number.
constexpr std::uint64_t individual_account_block = 0x1100001;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

using boost::urls::grammar::ci_is_equal;

QueryError invalid_identifier(std::string_view text) { return QueryError::InvalidIdentifier{std::string(text)}; }

std::expected<PlayerQuery, QueryError> to_account(std::expected<std::uint32_t, QueryError> account) {
    if (!account) return std::unexpected(std::move(account.error()));
    return PlayerQuery::AccountId{*account};
}

std::expected<PlayerQuery, QueryError> parse_profile_path(std::string_view path) {
    // find gives npos, the largest size, for an absent mark, so min picks the earlier mark or
    // keeps the whole path.
    path = path.substr(0, std::min(path.find('#'), path.find('?')));
    std::vector<std::string_view> pieces;
    // Empty pieces are skipped and reading stops at two, so "/id//name/games" yields "id" and
    // "name".
    while (pieces.size() < 2 && !path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view piece = path.substr(0, slash);
        if (!piece.empty()) pieces.push_back(piece);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    if (pieces.size() == 2 && ci_is_equal(pieces[0], "id")) {
        return PlayerQuery::VanityName{std::string(pieces[1])};
    }
    if (pieces.size() == 2 && ci_is_equal(pieces[0], "profiles")) {
        // An empty optional means the piece lacks the bracketed form, and only then is it read as
        // a SteamID64. A bare account number is refused here, as its upper half is 0.
        if (auto steam3 = parse_steam3(pieces[1])) return to_account(std::move(*steam3));
        return to_account(parse_steamid64(pieces[1]));
    }
    return std::unexpected(QueryError::NotAProfileUrl{});
}

std::size_t count_characters(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); pos += text::decode_at(text, pos).length) ++count;
    return count;
}

}  // namespace

std::optional<std::expected<std::uint32_t, QueryError>> parse_steam3(std::string_view text) {
    // The length test comes first so that back() is not called on empty text. "[U:1:]" passes and
    // then fails as an invalid identifier, because its number is empty.
    if (text.size() < steam3_prefix.size() + 1 || !ci_is_equal(text.substr(0, steam3_prefix.size()), steam3_prefix) ||
        text.back() != ']') {
        return std::nullopt;
    }
    const std::string_view number = text.substr(steam3_prefix.size(), text.size() - steam3_prefix.size() - 1);
    const auto account = text::parse_u32(number);
    if (!account || *account == 0) return std::unexpected(invalid_identifier(text));
    return *account;
}

std::expected<std::uint32_t, QueryError> parse_steamid64(std::string_view text) {
    const auto value = text::parse_u64(text);
    // 76561197960265728 has the right upper half but account number 0, so it is refused.
    if (!value || (*value >> 32) != individual_account_block || static_cast<std::uint32_t>(*value) == 0) {
        return std::unexpected(invalid_identifier(text));
    }
    return static_cast<std::uint32_t>(*value);
}

std::expected<PlayerQuery, QueryError> parse_query(std::string_view input) {
    const std::string_view trimmed = text::trim_white_space(input);
    if (trimmed.empty()) return std::unexpected(QueryError::Empty{});

    // Lowering maps char to char, so an offset found in the copy also fits the original, which
    // keeps the case of a custom name.
    std::string lowered(trimmed);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), boost::urls::grammar::to_lower);
    if (const std::size_t host = lowered.find(COMMUNITY_HOST); host != std::string::npos) {
        return parse_profile_path(trimmed.substr(host + COMMUNITY_HOST.size()));
    }

    if (auto steam3 = parse_steam3(trimmed)) return to_account(std::move(*steam3));

    if (std::all_of(trimmed.begin(), trimmed.end(), is_digit)) {
        // Digits from 1 to 4294967295 are an account number; 0 and larger values go to the
        // SteamID64 check.
        if (const auto account = text::parse_u32(trimmed); account && *account != 0) {
            return PlayerQuery::AccountId{*account};
        }
        return to_account(parse_steamid64(trimmed));
    }

    if (count_characters(trimmed) < MIN_NAME_LENGTH) return std::unexpected(QueryError::NameTooShort{});
    return PlayerQuery::PlayerName{std::string(trimmed)};
}

}  // namespace zendrift::domain::steam
