/*
 * Turns failures into the texts and categories that the rest of the program reads. Low-level code
 * builds an ErrorCause, chained through `source`, and wraps it in an InfraError; map_infra_error()
 * then folds that into a ServiceError, which keeps the InfraError for three of its kinds.
 * display() gives one line without causes, debug() a nested record, chain_texts() one text per
 * link. The functions hold no shared state; most of them dispatch with std::visit over the
 * alternatives of the union.
 */
#include "infra/error.hpp"

#include "domain/text/unicode.hpp"

namespace zendrift {

namespace {

// A text in double quotes with the escapes a developer needs to see it whole.
std::string debug_quoted(std::string_view text) {
    // Works byte by byte: the bytes of a multi-byte UTF-8 character are 0x80 or above and pass
    // through unchanged.
    std::string out = "\"";
    for (const char c : text) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // The cast matters where char is signed: 0xC3 would be -61 there, compare below
                // 0x20 and be escaped, which would tear UTF-8 characters apart.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
                    out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(static_cast<unsigned char>(c)));
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string debug_delay(const std::optional<std::chrono::seconds>& delay) {
    return delay ? fmt::format("Some({}s)", delay->count()) : std::string("None");
}

}  // namespace

// Moves `inner` into a shared const node, so copies of this error share the links below instead of
// duplicating them. A second call replaces the earlier chain. It needs an rvalue, hence the
// std::move at callers that hold a named cause.
ErrorCause ErrorCause::caused_by(ErrorCause inner) && {
    source = std::make_shared<const ErrorCause>(std::move(inner));
    // Inside an && method *this is still an lvalue; without the move both texts would be copied.
    return std::move(*this);
}

ErrorCause ErrorCause::as_connect_failure() && {
    connect_failure = true;
    return std::move(*this);
}

ErrorCause ErrorCause::as_timeout() && {
    timeout = true;
    return std::move(*this);
}

bool ErrorCause::chain_has_connect_failure() const {
    for (const ErrorCause* link = this; link != nullptr; link = link->next()) {
        if (link->connect_failure) return true;
    }
    return false;
}

// A flag on one link is enough, so a wrapper need not repeat the flags of what it wraps: an
// unmarked "Curl" link above an "Io" link marked as a time-out gives true.
bool ErrorCause::chain_has_timeout() const {
    for (const ErrorCause* link = this; link != nullptr; link = link->next()) {
        if (link->timeout) return true;
    }
    return false;
}

// Recurses down the chain and prints a flag only when it is set, for example: Curl { message: "x",
// timeout: true }.
std::string ErrorCause::debug() const {
    std::string out = kind.empty() ? std::string("Error") : kind;
    out += " { message: " + debug_quoted(message);
    if (connect_failure) out += ", connect_failure: true";
    if (timeout) out += ", timeout: true";
    if (source) out += ", source: " + source->debug();
    out += " }";
    return out;
}

// There is no catch-all lambda, so a new alternative breaks the build here until it has a text.
// Invalid and InvalidUrl print their reason because it is a plain field that source() does not
// return.
std::string InfraError::display() const {
    return std::visit(
        Overloaded{
            [](const Transport& e) { return fmt::format("request to {} failed", e.endpoint); },
            [](const Status& e) { return fmt::format("{} answered with status {}", e.endpoint, e.status); },
            [](const Decode& e) { return fmt::format("unexpected response for {}", e.what.view()); },
            [](const Invalid& e) { return fmt::format("unexpected response for {}: {}", e.what.view(), e.reason); },
            [](const InvalidUrl& e) { return fmt::format("invalid URL for {}: {}", e.endpoint, e.reason); },
            [](const Database&) { return std::string("database operation failed"); },
            [](const SchemaTooRecent& e) {
                return fmt::format("the database has schema version {} but this build only knows up to {}", e.found,
                                   e.supported);
            },
            [](const Io& e) { return fmt::format("cannot access {}", error::path_text(e.path)); },
            [](const Image&) { return std::string("image could not be decoded"); },
            [](const ConfigSyntax& e) {
                return fmt::format("configuration file {} is invalid", error::path_text(e.path));
            },
            [](const ConfigWrite&) { return std::string("configuration could not be serialized"); },
            [](const NoDataDirectory&) { return std::string("no per-user data directory is available on this system"); },
            [](const Task&) { return std::string("background task did not complete"); },
        },
        value());
}

// Finds the cause by member name: an alternative with a `source` field yields its address, the
// others nullptr. A cause stored under another name would compile and be lost silently. The
// pointer leads into this error and must not outlive it.
const ErrorCause* InfraError::source() const {
    return std::visit(
        [](const auto& e) -> const ErrorCause* {
            if constexpr (requires { e.source; }) return &e.source;
            else return nullptr;
        },
        value());
}

// Alternatives that hold just a cause print as Database(...), those with named fields as a record
// in braces.
std::string InfraError::debug() const {
    return std::visit(
        Overloaded{
            [](const Transport& e) {
                return fmt::format("Transport {{ endpoint: {}, source: {} }}", debug_quoted(e.endpoint), e.source.debug());
            },
            [](const Status& e) {
                return fmt::format("Status {{ endpoint: {}, status: {}, retry_after: {} }}", debug_quoted(e.endpoint),
                                   e.status, debug_delay(e.retry_after));
            },
            [](const Decode& e) {
                return fmt::format("Decode {{ what: {}, source: {} }}", debug_quoted(e.what), e.source.debug());
            },
            [](const Invalid& e) {
                return fmt::format("Invalid {{ what: {}, reason: {} }}", debug_quoted(e.what), debug_quoted(e.reason));
            },
            [](const InvalidUrl& e) {
                return fmt::format("InvalidUrl {{ endpoint: {}, reason: {} }}", debug_quoted(e.endpoint), debug_quoted(e.reason));
            },
            [](const Database& e) { return fmt::format("Database({})", e.source.debug()); },
            [](const SchemaTooRecent& e) {
                return fmt::format("SchemaTooRecent {{ found: {}, supported: {} }}", e.found, e.supported);
            },
            [](const Io& e) {
                return fmt::format("Io {{ path: {}, source: {} }}", debug_quoted(error::path_text(e.path)), e.source.debug());
            },
            [](const Image& e) { return fmt::format("Image({})", e.source.debug()); },
            [](const ConfigSyntax& e) {
                return fmt::format("ConfigSyntax {{ path: {}, source: {} }}", debug_quoted(error::path_text(e.path)),
                                   e.source.debug());
            },
            [](const ConfigWrite& e) { return fmt::format("ConfigWrite({})", e.source.debug()); },
            [](const NoDataDirectory&) { return std::string("NoDataDirectory"); },
            [](const Task& e) { return fmt::format("Task({})", e.source.debug()); },
        },
        value());
}

// QuotaExhausted leaves out its retry_after here; a caller that wants the delay must read it from
// the value.
std::string ServiceError::display() const {
    return std::visit(
        Overloaded{
            [](const NotFound&) { return std::string("the requested resource does not exist"); },
            [](const QuotaExhausted&) { return std::string("the request quota is exhausted"); },
            [](const Unreachable&) { return std::string("the service cannot be reached"); },
            [](const UnexpectedResponse&) { return std::string("the service returned an unexpected response"); },
            [](const LocalStorage&) { return std::string("local storage failed"); },
            [](const SteamKeyRequired&) {
                return std::string("a Steam Web API key is required to resolve custom profile URLs");
            },
            [](const SteamKeyRejected&) { return std::string("the Steam Web API key was rejected"); },
            [](const InvalidQuery& e) { return e.error.display(); },
        },
        value());
}

// Picks the kinds by their `cause` member. InvalidQuery names its payload `error`, so it yields
// nullptr.
const InfraError* ServiceError::cause() const {
    return std::visit(
        [](const auto& e) -> const InfraError* {
            if constexpr (requires { e.cause; }) return &e.cause;
            else return nullptr;
        },
        value());
}

namespace error {

// Goes from the specific cases to the general ones; the first match decides. Taking the error by
// value lets the kinds that keep it move it in.
ServiceError map_infra_error(InfraError error) {
    if (const auto* status = error.get_if<InfraError::Status>()) {
        if (status->status == 404) return ServiceError::NotFound{};
        if (status->status == 429) return ServiceError::QuotaExhausted{status->retry_after};
        // A 503 counts as an exhausted quota only when it names a delay; without one it falls
        // through to UnexpectedResponse.
        if (status->status == 503 && status->retry_after) return ServiceError::QuotaExhausted{status->retry_after};
    }
    if (const auto* transport = error.get_if<InfraError::Transport>()) {
        // A transport failure with neither flag, such as an answer over its size limit, drops
        // through to UnexpectedResponse.
        if (transport->source.chain_has_connect_failure() || transport->source.chain_has_timeout()) {
            // `transport` points into `error`, so it must not be read after this move.
            return ServiceError::Unreachable{std::move(error)};
        }
    }
    const bool from_the_answer = error.is<InfraError::Transport>() || error.is<InfraError::Status>() ||
                                 error.is<InfraError::Decode>() || error.is<InfraError::Invalid>() ||
                                 error.is<InfraError::InvalidUrl>();
    if (from_the_answer) return ServiceError::UnexpectedResponse{std::move(error)};
    // The catch-all: a new InfraError alternative lands here unless it is added to the test above.
    return ServiceError::LocalStorage{std::move(error)};
}

std::vector<std::string> chain_texts(const InfraError& error) {
    // The result has at least this one entry, even for an error without a cause.
    std::vector<std::string> texts{error.display()};
    for (const ErrorCause* link = error.source(); link != nullptr; link = link->next()) {
        texts.push_back(link->message);
    }
    return texts;
}

std::string path_text(const std::filesystem::path& path) {
#ifdef _WIN32
    // wchar_t is 16 bits wide on Windows, so the units can be read as UTF-16 in place.
    const std::wstring& native = path.native();
    return text::utf16_lossy(std::u16string_view(reinterpret_cast<const char16_t*>(native.data()), native.size()));
#else
    return text::utf8_lossy(path.native());
#endif
}

InfraError io_error(std::filesystem::path path, std::error_code code) {
    ErrorCause cause{"io::Error", code.message()};
    // Comparing with std::errc goes through the category's mapping, so the system's own code for a
    // time-out matches too. map_infra_error() reads the flag on Transport alone; an Io error stays
    // LocalStorage either way.
    if (code == std::errc::timed_out) cause = std::move(cause).as_timeout();
    return InfraError::Io{std::move(path), std::move(cause)};
}

}  // namespace error

}  // namespace zendrift
