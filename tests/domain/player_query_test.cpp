/*
 * Checks how typed text is sorted into an account number, a vanity name, a player name or an
 * error. The first test sends a table through parse_query and compares each answer with one made
 * by the small builder functions; same decides equality, and describe words both sides when a row
 * fails. The second test calls parse_steam3 and parse_steamid64 directly, for rules that
 * parse_query's answers don't show.
 */
#include "domain/steam/player_query.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zendrift::domain::steam {
namespace {

using Result = std::expected<PlayerQuery, QueryError>;

Result account(std::uint32_t id) { return PlayerQuery::AccountId{id}; }
Result vanity(std::string name) { return PlayerQuery::VanityName{std::move(name)}; }
Result player(std::string name) { return PlayerQuery::PlayerName{std::move(name)}; }
// Takes any QueryError alternative by conversion, so rows can pass QueryError::Empty{} directly.
Result refused(QueryError error) { return std::unexpected(std::move(error)); }
Result invalid(std::string input) { return refused(QueryError::InvalidIdentifier{std::move(input)}); }

std::string describe(const Result& result) {
    if (!result) return "error: " + result.error().display();
    return std::visit(
        [](const auto& q) -> std::string {
            using Q = std::decay_t<decltype(q)>;
            // The branches must be if constexpr, because the account alternative is read through
            // id and the others through name. The last else takes whatever is left, so a further
            // alternative with a name would print as a player.
            if constexpr (std::is_same_v<Q, PlayerQuery::AccountId>) return "account " + std::to_string(q.id);
            else if constexpr (std::is_same_v<Q, PlayerQuery::VanityName>) return "vanity " + q.name;
            else return "player " + q.name;
        },
        result->value());
}

bool same(const Result& a, const Result& b) {
    if (a.has_value() != b.has_value()) return false;
    if (a) return *a == *b;
    // Errors match when they hold the same alternative and display the same text, so a difference
    // in payload counts only if display shows it.
    return a.error().value().index() == b.error().value().index() && a.error().display() == b.error().display();
}

TEST(ParseQuery, ClassifiesInput) {
    struct Case {
        // Owns its text because some rows are concatenated: a view of ids + "SomeName/" would
        // dangle once the table is built.
        std::string input;
        Result expected;
    };
    const std::string profiles = "https://steamcommunity.com/profiles/";
    const std::string ids = "https://steamcommunity.com/id/";
    // A SteamID64 is the account number plus 76561197960265728, so 76561197960278073 gives 12345.
    // The base itself would be account 0 and base + 2^32 overflows 32 bits; both are invalid. The
    // form decides the rule: 12345 is an account on its own but invalid after /profiles/, and a
    // plus sign is accepted inside [U:1:...] but makes bare +12345 a player name. Name length
    // counts characters, not bytes: two accented letters take four bytes and are still too short.
    const std::vector<Case> cases = {
        // Empty input.
        {"", refused(QueryError::Empty{})},
        {" \t\n\u3000\u00A0", refused(QueryError::Empty{})},
        // Plain account numbers.
        {"12345", account(12345)},
        {"  12345\t", account(12345)},
        {"0", invalid("0")},
        {"000", invalid("000")},
        {"0000012345", account(12345)},
        {"4294967295", account(4294967295u)},
        {"4294967296", invalid("4294967296")},
        {"99999999999999999999999", invalid("99999999999999999999999")},
        {"+12345", player("+12345")},
        // SteamID64.
        {"76561197960278073", account(12345)},
        {"76561197960265729", account(1)},
        {"76561202255233023", account(4294967295u)},
        {"76561197960265728", invalid("76561197960265728")},
        {"76561202255233024", invalid("76561202255233024")},
        // Steam3.
        {"[U:1:12345]", account(12345)},
        {"[u:1:12345]", account(12345)},
        {"[U:1:+12345]", account(12345)},
        {"[U:1:0]", invalid("[U:1:0]")},
        {"[U:1:]", invalid("[U:1:]")},
        {"[U:1:abc]", invalid("[U:1:abc]")},
        {"[U:1:-5]", invalid("[U:1:-5]")},
        {"[U:1:+]", invalid("[U:1:+]")},
        {"[U:1:4294967296]", invalid("[U:1:4294967296]")},
        {" [U:1:12345] ", account(12345)},
        {"[U:1:12345", player("[U:1:12345")},
        {"[U:2:12345]", player("[U:2:12345]")},
        {"STEAM_0:1:6172", player("STEAM_0:1:6172")},
        // Custom profile addresses.
        {ids + "SomeName/", vanity("SomeName")},
        {ids + "SomeName?l=french", vanity("SomeName")},
        {ids + "SomeName#top", vanity("SomeName")},
        {"https://steamcommunity.com/ID/SomeName", vanity("SomeName")},
        {"HTTPS://STEAMCOMMUNITY.COM/id/SomeName", vanity("SomeName")},
        {"steamcommunity.com//id//SomeName/extra/pieces", vanity("SomeName")},
        {"see www.steamcommunity.com/id/Some%20Name/ please", vanity("Some%20Name")},
        {ids + "?x=/id/Other", refused(QueryError::NotAProfileUrl{})},
        {ids, refused(QueryError::NotAProfileUrl{})},
        {"https://steamcommunity.com/groups/name", refused(QueryError::NotAProfileUrl{})},
        {"https://steamcommunity.com/", refused(QueryError::NotAProfileUrl{})},
        // Profile addresses by number.
        {profiles + "76561197960278073", account(12345)},
        {profiles + "76561197960278073/?xml=1", account(12345)},
        {profiles + "[U:1:12345]", account(12345)},
        {profiles + "12345", invalid("12345")},
        {profiles + "[U:1:0]", invalid("[U:1:0]")},
        {profiles + "name", invalid("name")},
        {profiles, refused(QueryError::NotAProfileUrl{})},
        // The host only counts with its slash; other hosts are names.
        {"https://steamcommunity.com", player("https://steamcommunity.com")},
        {"https://example.com/id/SomeName", player("https://example.com/id/SomeName")},
        // Player names.
        {"ab", refused(QueryError::NameTooShort{})},
        {"abc", player("abc")},
        {"  abc  ", player("abc")},
        {"\u00E9\u00E8", refused(QueryError::NameTooShort{})},
        {"\u00E9\u00E8\u00EA", player("\u00E9\u00E8\u00EA")},
        {"a b", player("a b")},
        {"12a", player("12a")},
    };
    for (const auto& c : cases) {
        const Result result = parse_query(c.input);
        EXPECT_TRUE(same(result, c.expected))
            << "input [" << c.input << "]: got " << describe(result) << ", expected " << describe(c.expected);
    }
}

TEST(ParseQuery, HelpersAnswerOnTheirOwnForm) {
    // No value means the text isn't in the bracketed form at all: a bare number, a missing close,
    // or a parenthesis in its place.
    EXPECT_FALSE(parse_steam3("12345").has_value());
    EXPECT_FALSE(parse_steam3("[U:1:").has_value());
    EXPECT_FALSE(parse_steam3("[U:1:5)").has_value());
    const auto steam3 = parse_steam3("[u:1:4294967295]");
    // Stops the test on failure, since the next line dereferences steam3.
    ASSERT_TRUE(steam3.has_value());
    EXPECT_EQ(steam3->value(), 4294967295u);

    EXPECT_EQ(parse_steamid64("+76561197960278073").value(), 12345u);
    // The helper doesn't trim, so the leading space is refused here although parse_query accepts
    // padded input. 12345 lies below the SteamID64 base, and 18446744073709551616 is 2^64, too
    // large for 64 bits.
    for (const char* text : {"", "+", " 76561197960278073", "-76561197960278073", "18446744073709551616", "12345"}) {
        const auto result = parse_steamid64(text);
        ASSERT_FALSE(result.has_value()) << text;
        ASSERT_TRUE(result.error().is<QueryError::InvalidIdentifier>()) << text;
        // The error carries the text exactly as given, even when it is empty.
        EXPECT_EQ(result.error().get_if<QueryError::InvalidIdentifier>()->input, text);
    }
}

}  // namespace
}  // namespace zendrift::domain::steam
