#pragma once

#include <cstddef>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace zendrift::platform {

// Moves a finished file under its final name, replacing an older one in a
// single step: readers see either the old file or the new one, never a mix.
// Both names are expected in the same folder.
std::expected<void, std::error_code> replace_file(const std::filesystem::path& from,
                                                  const std::filesystem::path& to);

// Renames `from` to `to` only when nothing is called `to` yet: EEXIST
// otherwise, and the file already there is left alone. Same folder expected.
std::expected<void, std::error_code> move_file_no_replace(const std::filesystem::path& from,
                                                          const std::filesystem::path& to);

inline constexpr std::filesystem::perms default_file_perms =
    std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
    std::filesystem::perms::group_read | std::filesystem::perms::others_read;

// Creates or truncates `path`, writes all of `bytes`, and flushes them to the
// disk before closing. Meant for a temporary name that replace_file then
// finishes; on failure after the file was opened, the partial file is removed.
std::expected<void, std::error_code> write_file_durably(const std::filesystem::path& path,
                                                        std::span<const std::byte> bytes,
                                                        std::filesystem::perms mode = default_file_perms);
std::expected<void, std::error_code> write_file_durably(const std::filesystem::path& path,
                                                        std::string_view bytes,
                                                        std::filesystem::perms mode = default_file_perms);

// The whole content of a file: none when it (or a folder on its path) does
// not exist, the system's error for any other failure.
std::expected<std::optional<std::string>, std::error_code> read_file_if_exists(const std::filesystem::path& path);
std::expected<std::optional<std::vector<std::byte>>, std::error_code> read_bytes_if_exists(
    const std::filesystem::path& path);

}  // namespace zendrift::platform
