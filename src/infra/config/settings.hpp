#pragma once
// The user's settings and their file, "config.toml".

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "infra/error.hpp"

namespace zendrift::config {

struct Settings {
    std::optional<std::string> steam_api_key;
    std::optional<std::uint32_t> account_id;
    std::optional<std::string> language;
    bool night = false;

    bool operator==(const Settings&) const = default;
};

enum class SettingsField { SteamApiKey, AccountId, Language, Night };

// The reader's key recogniser: the four names, compared exactly. Any other key
// is refused with the reader's "unknown field" message.
std::expected<SettingsField, std::string> visit_field(std::string_view key);

// The Steam key trimmed of white space, and none when nothing is left.
Settings normalize(Settings settings);

// A missing file (or folder on the path) gives the defaults. Io for any other
// read failure or text that is not UTF-8; ConfigSyntax for anything the TOML
// reader or the field rules refuse.
std::expected<Settings, InfraError> load(const std::filesystem::path& path);

// Blocking. Creates the missing folders (owner only), removes the temporary
// files that interrupted saves left beside the file, then replaces the file
// atomically with a new one readable by its owner only: a failure at any
// point leaves the previous file as it was. Saves of a process run one at a
// time, in no set order: saves that must keep their order go through SettingsFile.
std::expected<void, InfraError> save(const std::filesystem::path& path, const Settings& settings);

class SettingsFile;

// A place in the order of saves, taken when the user made the change.
class SaveTicket {
public:
    std::uint64_t sequence() const { return sequence_; }

private:
    friend class SettingsFile;
    explicit SaveTicket(std::uint64_t sequence) : sequence_(sequence) {}
    std::uint64_t sequence_;
};

// The settings file of a running program: saves run on any thread in any
// order, yet the file always ends with the latest change requested.
class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path);
    SettingsFile(const SettingsFile&) = delete;
    SettingsFile& operator=(const SettingsFile&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Removes the temporary files that interrupted saves left, then
    // config::load. A file it refuses is kept aside by the first save instead
    // of being overwritten, as "config.toml.invalid" or, when that name is
    // taken by an earlier one, "config.toml.invalid.1", ".2", …, so that
    // nothing the user wrote there is lost to a typo.
    std::expected<Settings, InfraError> load();

    // Call on the thread where the change is made, in the order of changes.
    SaveTicket reserve_save();

    // Blocking; any thread. A ticket older than the last save written is
    // superseded: nothing is written and the result is success.
    std::expected<void, InfraError> save(SaveTicket ticket, const Settings& settings);

private:
    std::filesystem::path path_;
    std::atomic<std::uint64_t> next_sequence_{1};
    std::mutex mutex_;
    std::uint64_t last_written_ = 0;     // guarded by mutex_
    bool keep_refused_file_ = false;     // guarded by mutex_
};

}  // namespace zendrift::config
