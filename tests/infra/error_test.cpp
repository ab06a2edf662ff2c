#include "infra/error.hpp"

#include <thread>

#include <gtest/gtest.h>

namespace zendrift {
namespace {

using namespace std::chrono_literals;

ErrorCause cause(std::string message) {
    return ErrorCause{"Test", std::move(message)};
}

InfraError status(std::uint16_t code, std::optional<std::chrono::seconds> retry_after = std::nullopt) {
    return InfraError::Status{"api.example.com/v1/players/steam", code, retry_after};
}

TEST(InfraErrorDisplay, NamesWhatFailedAndNeverTheCause) {
    struct Case {
        InfraError error;
        std::string_view text;
    };
    const Case cases[] = {
        {InfraError::Transport{"api.example.com/v1/assets/heroes", cause("Connection refused")},
         "request to api.example.com/v1/assets/heroes failed"},
        {status(503), "api.example.com/v1/players/steam answered with status 503"},
        {InfraError::Decode{"hero assets", cause("missing field `id` at line 1 column 3")},
         "unexpected response for hero assets"},
        {InfraError::Invalid{"release manifest", "the digest is not a SHA-256 in hexadecimal"},
         "unexpected response for release manifest: the digest is not a SHA-256 in hexadecimal"},
        {InfraError::InvalidUrl{"https://api.example.com/v1/x y", "invalid character"},
         "invalid URL for https://api.example.com/v1/x y: invalid character"},
        {InfraError::Database{cause("database is locked")}, "database operation failed"},
        {InfraError::SchemaTooRecent{2, 1}, "the database has schema version 2 but this build only knows up to 1"},
        {InfraError::SchemaTooRecent{4294967295u, 1000000},
         "the database has schema version 4294967295 but this build only knows up to 1000000"},
        {InfraError::Io{"/home/u/.cache/zendrift/images/00ff", cause("Permission denied")},
         "cannot access /home/u/.cache/zendrift/images/00ff"},
        {InfraError::Image{cause("bad PNG signature")}, "image could not be decoded"},
        {InfraError::ConfigSyntax{"/home/u/.config/zendrift/config.toml", cause("expected '='")},
         "configuration file /home/u/.config/zendrift/config.toml is invalid"},
        {InfraError::ConfigWrite{cause("cannot represent")}, "configuration could not be serialized"},
        {InfraError::NoDataDirectory{}, "no per-user data directory is available on this system"},
        {InfraError::Task{cause("cancelled")}, "background task did not complete"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.text);
        EXPECT_EQ(fmt::format("{}", c.error), c.text);
    }
}

TEST(InfraErrorDisplay, ShowsPathBytesWithoutTextFormAsReplacementCharacters) {
    const InfraError error = InfraError::Io{std::filesystem::path("/tmp/a\xFF" "b"), cause("gone")};
    EXPECT_EQ(error.display(), "cannot access /tmp/a\uFFFDb");
}

TEST(InfraErrorSource, IsTheCauseOfTheVariantsThatHaveOne) {
    const InfraError with_cause[] = {
        InfraError::Transport{"h/p", cause("c")}, InfraError::Decode{"hero assets", cause("c")},
        InfraError::Database{cause("c")},         InfraError::Io{"/x", cause("c")},
        InfraError::Image{cause("c")},            InfraError::ConfigSyntax{"/x", cause("c")},
        InfraError::ConfigWrite{cause("c")},      InfraError::Task{cause("c")},
    };
    for (const auto& error : with_cause) {
        ASSERT_NE(error.source(), nullptr) << error.debug();
        EXPECT_EQ(error.source()->message, "c");
    }
    const InfraError without_cause[] = {
        status(500),
        InfraError::Invalid{"release manifest", "r"},
        InfraError::InvalidUrl{"e", "r"},
        InfraError::SchemaTooRecent{2, 1},
        InfraError::NoDataDirectory{},
    };
    for (const auto& error : without_cause) EXPECT_EQ(error.source(), nullptr) << error.debug();
}

TEST(InfraErrorDebug, RendersTheRecordFormWithTheWholeCauseChain) {
    struct Case {
        InfraError error;
        std::string_view text;
    };
    const Case cases[] = {
        {status(429, 30s), R"(Status { endpoint: "api.example.com/v1/players/steam", status: 429, retry_after: Some(30s) })"},
        {status(500), R"(Status { endpoint: "api.example.com/v1/players/steam", status: 500, retry_after: None })"},
        {InfraError::NoDataDirectory{}, "NoDataDirectory"},
        {InfraError::SchemaTooRecent{2, 1}, "SchemaTooRecent { found: 2, supported: 1 }"},
        {InfraError::Database{ErrorCause{"Sqlite", "database is locked"}},
         R"(Database(Sqlite { message: "database is locked" }))"},
        {InfraError::Decode{"hero assets", ErrorCause{"domain::json::Error", "missing field `id`"}},
         R"(Decode { what: "hero assets", source: domain::json::Error { message: "missing field `id`" } })"},
        {InfraError::Invalid{"release manifest", "`a\"b` is not a plain file name"},
         R"(Invalid { what: "release manifest", reason: "`a\"b` is not a plain file name" })"},
        {InfraError::Transport{"h/p", ErrorCause{"Curl", "Timeout was reached"}.as_timeout().caused_by(
                                          ErrorCause{"Io", "line\nbreak"})},
         R"(Transport { endpoint: "h/p", source: Curl { message: "Timeout was reached", timeout: true, source: Io { message: "line\nbreak" } } })"},
        {InfraError::Io{"/tmp/x", ErrorCause{"Io", "gone"}.as_connect_failure()},
         R"(Io { path: "/tmp/x", source: Io { message: "gone", connect_failure: true } })"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.error.debug(), c.text);
}

TEST(ChainTexts, ListsTheErrorThenEveryCauseOutermostFirst) {
    const InfraError error = InfraError::Transport{
        "api.example.com/v1/players/steam",
        ErrorCause{"Curl", "SSL connect error"}.caused_by(ErrorCause{"Tls", "certificate has expired"})};
    EXPECT_EQ(error::chain_texts(error),
              (std::vector<std::string>{"request to api.example.com/v1/players/steam failed", "SSL connect error",
                                        "certificate has expired"}));
    EXPECT_EQ(error::chain_texts(InfraError::NoDataDirectory{}),
              (std::vector<std::string>{"no per-user data directory is available on this system"}));
}

TEST(IoError, CarriesThePathAndTheSystemsTextAndMarksATimeOut) {
    const InfraError denied = error::io_error("/data/zendrift.sqlite", std::make_error_code(std::errc::permission_denied));
    EXPECT_EQ(denied.debug(), R"(Io { path: "/data/zendrift.sqlite", source: io::Error { message: "Permission denied" } })");
    EXPECT_FALSE(denied.source()->chain_has_timeout());
    const InfraError slow = error::io_error("/mnt/share/config.toml", std::make_error_code(std::errc::timed_out));
    EXPECT_TRUE(slow.source()->chain_has_timeout());
    EXPECT_EQ(slow.display(), "cannot access /mnt/share/config.toml");
}

TEST(QueryErrorDisplay, HasTheTextOfEachKind) {
    EXPECT_EQ(QueryError{QueryError::Empty{}}.display(), "the search is empty");
    EXPECT_EQ(QueryError{QueryError::NameTooShort{}}.display(), "a player name needs at least 3 characters");
    EXPECT_EQ(QueryError{QueryError::InvalidIdentifier{"abc"}}.display(), "`abc` is not a valid Steam identifier");
    EXPECT_EQ(QueryError{QueryError::NotAProfileUrl{}}.display(), "this Steam URL does not point to a player profile");
}

TEST(ServiceErrorDisplay, IsTheKindAloneWithoutItsCause) {
    const InfraError infra = InfraError::Decode{"hero assets", cause("secret detail")};
    struct Case {
        ServiceError error;
        std::string_view text;
    };
    const Case cases[] = {
        {ServiceError::NotFound{}, "the requested resource does not exist"},
        {ServiceError::QuotaExhausted{30s}, "the request quota is exhausted"},
        {ServiceError::Unreachable{infra}, "the service cannot be reached"},
        {ServiceError::UnexpectedResponse{infra}, "the service returned an unexpected response"},
        {ServiceError::LocalStorage{infra}, "local storage failed"},
        {ServiceError::SteamKeyRequired{}, "a Steam Web API key is required to resolve custom profile URLs"},
        {ServiceError::SteamKeyRejected{}, "the Steam Web API key was rejected"},
        {ServiceError::InvalidQuery{QueryError::InvalidIdentifier{"abc"}}, "`abc` is not a valid Steam identifier"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.display(), c.text);
        EXPECT_EQ(fmt::format("{}", c.error), c.text);
    }
}

// Which kind a mapping gave, by the order of ServiceError's kinds.
enum class Kind { NotFound, QuotaExhausted, Unreachable, UnexpectedResponse, LocalStorage };

TEST(MapInfraError, ConvertsEveryVariantInTheOrderOfItsTests) {
    struct Case {
        std::string_view name;
        InfraError error;
        Kind kind;
        std::optional<std::chrono::seconds> retry_after = std::nullopt;
    };
    const Case cases[] = {
        {"404", status(404), Kind::NotFound},
        {"404 with Retry-After", status(404, 5s), Kind::NotFound},
        {"429 without Retry-After", status(429), Kind::QuotaExhausted, std::nullopt},
        {"429 with Retry-After", status(429, 30s), Kind::QuotaExhausted, 30s},
        {"503 with Retry-After", status(503, 60s), Kind::QuotaExhausted, 60s},
        {"503 without Retry-After", status(503), Kind::UnexpectedResponse},
        {"500", status(500), Kind::UnexpectedResponse},
        {"500 with Retry-After", status(500, 60s), Kind::UnexpectedResponse},
        {"401", status(401), Kind::UnexpectedResponse},
        {"403", status(403), Kind::UnexpectedResponse},
        {"connect failure", InfraError::Transport{"h/p", ErrorCause{"Curl", "Couldn't connect"}.as_connect_failure()},
         Kind::Unreachable},
        {"time-out", InfraError::Transport{"h/p", ErrorCause{"Curl", "Timeout was reached"}.as_timeout()},
         Kind::Unreachable},
        {"time-out deep in the chain",
         InfraError::Transport{"h/p", ErrorCause{"Curl", "Failure when receiving data"}.caused_by(
                                          ErrorCause{"Http2", "stream error"}.caused_by(
                                              ErrorCause{"Io", "timed out"}.as_timeout()))},
         Kind::Unreachable},
        {"unresolvable host below the client's error",
         InfraError::Transport{"h/p", ErrorCause{"Curl", "request failed"}.caused_by(
                                          ErrorCause{"Curl", "Could not resolve host"}.as_connect_failure())},
         Kind::Unreachable},
        {"connection dropped mid-body",
         InfraError::Transport{"h/p", ErrorCause{"Curl", "Failure when receiving data from the peer"}.caused_by(
                                          ErrorCause{"Io", "Connection reset by peer"})},
         Kind::UnexpectedResponse},
        {"Decode", InfraError::Decode{"hero assets", cause("c")}, Kind::UnexpectedResponse},
        {"Invalid", InfraError::Invalid{"vanity URL resolution", "r"}, Kind::UnexpectedResponse},
        {"InvalidUrl", InfraError::InvalidUrl{"e", "r"}, Kind::UnexpectedResponse},
        {"Database", InfraError::Database{cause("c")}, Kind::LocalStorage},
        {"SchemaTooRecent", InfraError::SchemaTooRecent{2, 1}, Kind::LocalStorage},
        {"Io", InfraError::Io{"/x", cause("c")}, Kind::LocalStorage},
        {"Io timed out", InfraError::Io{"/x", cause("c").as_timeout()}, Kind::LocalStorage},
        {"Image", InfraError::Image{cause("c")}, Kind::LocalStorage},
        {"ConfigSyntax", InfraError::ConfigSyntax{"/x", cause("c")}, Kind::LocalStorage},
        {"ConfigWrite", InfraError::ConfigWrite{cause("c")}, Kind::LocalStorage},
        {"NoDataDirectory", InfraError::NoDataDirectory{}, Kind::LocalStorage},
        {"Task", InfraError::Task{cause("c")}, Kind::LocalStorage},
    };
    for (const auto& c : cases) {
        const std::string original_debug = c.error.debug();
        const ServiceError mapped = error::map_infra_error(c.error);
        ASSERT_EQ(mapped.value().index(), static_cast<std::size_t>(c.kind)) << c.name;
        if (const auto* quota = mapped.get_if<ServiceError::QuotaExhausted>()) {
            EXPECT_EQ(quota->retry_after, c.retry_after) << c.name;
        }
        // Dropped for NotFound and QuotaExhausted, kept whole otherwise.
        if (c.kind == Kind::NotFound || c.kind == Kind::QuotaExhausted) {
            EXPECT_EQ(mapped.cause(), nullptr) << c.name;
        } else {
            ASSERT_NE(mapped.cause(), nullptr) << c.name;
            EXPECT_EQ(mapped.cause()->debug(), original_debug) << c.name;
        }
    }
}

TEST(Errors, CanBeReadFromAnotherThreadAfterTheOriginalIsGone) {
    std::optional<ServiceError> error = error::map_infra_error(InfraError::Transport{
        "h/p", ErrorCause{"Curl", "outer"}.caused_by(ErrorCause{"Io", "inner"}.as_timeout())});
    ServiceError copy = *error;
    error.reset();
    std::string seen;
    std::thread reader([&seen, moved = std::move(copy)] { seen = error::chain_texts(*moved.cause()).back(); });
    reader.join();
    EXPECT_EQ(seen, "inner");
}

}  // namespace
}  // namespace zendrift
