/*
 * Turns the body of the manifest answer into a Release. decode_release reads the JSON into a
 * Manifest and hands it to check_manifest, which tests the version, the file name and the digest
 * in that order and stops at the first failure. A Decode error thus means a body that did not fit
 * the record, an Invalid error a readable manifest with a refused value.
 */
#include "infra/api/manifest.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "infra/api/decoding.hpp"

namespace zendrift::domain::json {

template <>
struct Schema<api::Manifest> {
    static constexpr std::string_view name = "Manifest";
    static constexpr auto fields = std::tuple{
        field("version", &api::Manifest::version),
        field("installer", &api::Manifest::installer),
        field("sha256", &api::Manifest::sha256),
        field("size", &api::Manifest::size),
    };
};

}  // namespace zendrift::domain::json

namespace zendrift::api {
namespace {

constexpr std::string_view manifest_label = "release manifest";
// A SHA-256 is 32 bytes, written as two digits each.
constexpr std::size_t digest_length = 64;

// The name is joined to the updates folder and then run, so it must not be
// able to leave that folder or name a hidden file.
bool is_plain_file_name(std::string_view name) {
    // The character set below allows dots, so "." and ".." have to be refused here.
    if (name.empty() || name.front() == '.') return false;
    // Slashes, backslashes and colons are outside the set, so "a/b.exe" is refused.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == '_';
    });
}

InfraError invalid(std::string reason) {
    return InfraError::Invalid{manifest_label, std::move(reason)};
}

}  // namespace

std::expected<Manifest, InfraError> decode_manifest(std::string_view body) {
    return detail::read_answer<Manifest>(body, manifest_label);
}

std::expected<Release, InfraError> check_manifest(Manifest manifest) {
    const auto version = updates::parse_version(manifest.version);
    if (!version) return std::unexpected(invalid(version.error().display()));
    if (!is_plain_file_name(manifest.installer)) {
        return std::unexpected(invalid(fmt::format("`{}` is not a plain file name", manifest.installer)));
    }
    std::string digest = std::move(manifest.sha256);
    // "AB" and "ab" end up as the same digest, so equal releases compare equal.
    std::transform(digest.begin(), digest.end(), digest.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    const bool hexadecimal = std::all_of(digest.begin(), digest.end(),
                                         [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
    // The length test also catches an empty digest, for which all_of is true.
    if (digest.size() != digest_length || !hexadecimal) {
        return std::unexpected(invalid("the digest is not a SHA-256 in hexadecimal"));
    }
    // The size goes through as read, zero included.
    return Release{*version, std::move(manifest.installer), std::move(digest), manifest.size};
}

std::expected<Release, InfraError> decode_release(std::string_view body) {
    auto manifest = decode_manifest(body);
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    return check_manifest(std::move(*manifest));
}

}  // namespace zendrift::api
