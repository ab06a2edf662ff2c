#pragma once
// The infrastructure error, the service error that the services report
// upwards, the search-input error, and the one mapping between them.
//
// All of them are plain values: they own their texts, share their causes
// through shared_ptr<const>, and can be moved to and read from any thread.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>

#include "domain/steam/query_error.hpp"
#include "domain/tagged_union.hpp"

namespace zendrift {

// A label that can only be made from a constant (a string literal or a
// constexpr string_view), so an error holding it can never dangle.
class StaticText {
public:
    consteval StaticText(std::string_view text) : text_(text) {}
    template <std::size_t N>
    consteval StaticText(const char (&text)[N]) : text_(text, N - 1) {}

    constexpr std::string_view view() const { return text_; }
    constexpr operator std::string_view() const { return text_; }

private:
    std::string_view text_;
};

// One link of a cause chain below an infrastructure error: the error of a
// library or of the system (HTTP client, JSON reader, SQLite, I/O, TOML,
// image decoder, runtime), reduced to what the program needs from it.
struct ErrorCause {
    // The producer's error type, shown by the debug rendering only (e.g. "Curl").
    std::string kind;
    // Display text of this link alone; must never hold a request's query.
    std::string message;
    // Set by the HTTP layer: the failure happened while establishing the
    // connection (name resolution, TCP connect, TLS handshake).
    bool connect_failure = false;
    // Set by the HTTP layer or the I/O layer: a time-out elapsed.
    bool timeout = false;
    std::shared_ptr<const ErrorCause> source;

    ErrorCause() = default;
    ErrorCause(std::string kind_, std::string message_) : kind(std::move(kind_)), message(std::move(message_)) {}

    // Builder style, for the producers: ErrorCause{"Curl", text}.caused_by(inner).
    ErrorCause caused_by(ErrorCause inner) &&;
    ErrorCause as_connect_failure() &&;
    ErrorCause as_timeout() &&;

    const ErrorCause* next() const { return source.get(); }
    // This link and everything below it.
    bool chain_has_connect_failure() const;
    bool chain_has_timeout() const;
    std::string debug() const;
};

namespace infra_error_kinds {
struct Transport {
    std::string endpoint;
    ErrorCause source;
};
struct Status {
    std::string endpoint;
    std::uint16_t status = 0;
    std::optional<std::chrono::seconds> retry_after;
};
struct Decode {
    StaticText what;
    ErrorCause source;
};
struct Invalid {
    StaticText what;
    std::string reason;
};
struct InvalidUrl {
    std::string endpoint;
    std::string reason;
};
struct Database {
    ErrorCause source;
};
struct SchemaTooRecent {
    std::uint32_t found = 0;
    std::uint32_t supported = 0;
};
struct Io {
    std::filesystem::path path;
    ErrorCause source;
};
struct Image {
    ErrorCause source;
};
struct ConfigSyntax {
    std::filesystem::path path;
    ErrorCause source;
};
struct ConfigWrite {
    ErrorCause source;
};
struct NoDataDirectory {};
struct Task {
    ErrorCause source;
};
}  // namespace infra_error_kinds

class InfraError : public TaggedUnion<infra_error_kinds::Transport, infra_error_kinds::Status, infra_error_kinds::Decode, infra_error_kinds::Invalid, infra_error_kinds::InvalidUrl, infra_error_kinds::Database, infra_error_kinds::SchemaTooRecent, infra_error_kinds::Io, infra_error_kinds::Image, infra_error_kinds::ConfigSyntax, infra_error_kinds::ConfigWrite, infra_error_kinds::NoDataDirectory, infra_error_kinds::Task> {
public:
    using Transport = infra_error_kinds::Transport;
    using Status = infra_error_kinds::Status;
    using Decode = infra_error_kinds::Decode;
    using Invalid = infra_error_kinds::Invalid;
    using InvalidUrl = infra_error_kinds::InvalidUrl;
    using Database = infra_error_kinds::Database;
    using SchemaTooRecent = infra_error_kinds::SchemaTooRecent;
    using Io = infra_error_kinds::Io;
    using Image = infra_error_kinds::Image;
    using ConfigSyntax = infra_error_kinds::ConfigSyntax;
    using ConfigWrite = infra_error_kinds::ConfigWrite;
    using NoDataDirectory = infra_error_kinds::NoDataDirectory;
    using Task = infra_error_kinds::Task;
    using TaggedUnion::TaggedUnion;

    // Never includes the cause: that is source().
    std::string display() const;
    const ErrorCause* source() const;
    // Record form for developers, causes included.
    std::string debug() const;
};

namespace service_error_kinds {
struct NotFound {};
struct QuotaExhausted {
    std::optional<std::chrono::seconds> retry_after;
};
struct Unreachable {
    InfraError cause;
};
struct UnexpectedResponse {
    InfraError cause;
};
struct LocalStorage {
    InfraError cause;
};
struct SteamKeyRequired {};
struct SteamKeyRejected {};
struct InvalidQuery {
    QueryError error;
};
}  // namespace service_error_kinds

class ServiceError : public TaggedUnion<service_error_kinds::NotFound, service_error_kinds::QuotaExhausted, service_error_kinds::Unreachable, service_error_kinds::UnexpectedResponse, service_error_kinds::LocalStorage, service_error_kinds::SteamKeyRequired, service_error_kinds::SteamKeyRejected, service_error_kinds::InvalidQuery> {
public:
    using NotFound = service_error_kinds::NotFound;
    using QuotaExhausted = service_error_kinds::QuotaExhausted;
    using Unreachable = service_error_kinds::Unreachable;
    using UnexpectedResponse = service_error_kinds::UnexpectedResponse;
    using LocalStorage = service_error_kinds::LocalStorage;
    using SteamKeyRequired = service_error_kinds::SteamKeyRequired;
    using SteamKeyRejected = service_error_kinds::SteamKeyRejected;
    using InvalidQuery = service_error_kinds::InvalidQuery;
    using TaggedUnion::TaggedUnion;

    // The kind's text alone; the kept cause is never printed with it.
    std::string display() const;
    // The infrastructure error kept by Unreachable, UnexpectedResponse and LocalStorage.
    const InfraError* cause() const;
};

namespace error {

ServiceError map_infra_error(InfraError error);

// The error's display text followed by the texts of its causes, outermost
// first, for the start-up error report.
std::vector<std::string> chain_texts(const InfraError& error);

// A path as text; what the system's path holds that has no text form becomes U+FFFD.
std::string path_text(const std::filesystem::path& path);

// Io for a failed file operation on `path`: the system's text for `code`,
// marked as a time-out when it is one.
InfraError io_error(std::filesystem::path path, std::error_code code);

}  // namespace error

}  // namespace zendrift

template <>
struct fmt::formatter<zendrift::InfraError> : fmt::formatter<std::string_view> {
    auto format(const zendrift::InfraError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.display(), ctx);
    }
};

template <>
struct fmt::formatter<zendrift::ServiceError> : fmt::formatter<std::string_view> {
    auto format(const zendrift::ServiceError& e, fmt::format_context& ctx) const {
        return fmt::formatter<std::string_view>::format(e.display(), ctx);
    }
};

