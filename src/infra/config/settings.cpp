/*
 * Loads and saves the user's settings as a small TOML document. Loading runs the bytes through a
 * UTF-8 check, the parser and per-field type checks, then normalises the result; saving
 * normalises, builds the text, writes it to a temporary file and renames that over the old one.
 * Both kinds of save end in write_settings, where one process-wide mutex covers clean-up, write
 * and rename. SettingsFile adds its own mutex and ticket numbers, so that an older change cannot
 * replace a newer one, and remembers a failed load until a save has succeeded.
 */
#include "infra/config/settings.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <mutex>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <toml++/toml.h>

#include "domain/text/unicode.hpp"
#include "infra/steam/normalize_key.hpp"
#include "platform/files.hpp"

namespace zendrift::config {

namespace {

namespace fs = std::filesystem;

constexpr fs::perms owner_only_file = fs::perms::owner_read | fs::perms::owner_write;
constexpr mode_t owner_only_folder = 0700;

// Reads errno, so call it before any other call can overwrite the value.
std::error_code last_error() { return {errno, std::generic_category()}; }

InfraError syntax_error(const fs::path& path, std::string message) {
    return InfraError::ConfigSyntax{path, ErrorCause{"toml::Error", std::move(message)}};
}

std::string_view type_name(toml::node_type type) {
    switch (type) {
        case toml::node_type::string: return "a string";
        case toml::node_type::integer: return "an integer";
        case toml::node_type::floating_point: return "a float";
        case toml::node_type::boolean: return "a boolean";
        case toml::node_type::date: return "a date";
        case toml::node_type::time: return "a time";
        case toml::node_type::date_time: return "a date-time";
        case toml::node_type::table: return "a table";
        case toml::node_type::array: return "an array";
        case toml::node_type::none: break;
    }
    return "nothing";
}

std::string_view field_name(SettingsField field) {
    switch (field) {
        case SettingsField::SteamApiKey: return "steam_api_key";
        case SettingsField::AccountId: return "account_id";
        case SettingsField::Language: return "language";
        case SettingsField::Night: return "night";
    }
    return "";
}

toml::node_type expected_type(SettingsField field) {
    switch (field) {
        case SettingsField::SteamApiKey:
        case SettingsField::Language: return toml::node_type::string;
        case SettingsField::AccountId: return toml::node_type::integer;
        case SettingsField::Night: return toml::node_type::boolean;
    }
    return toml::node_type::none;
}

bool source_before(const toml::source_position& a, const toml::source_position& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
}

// Fields of the top-level table, checked in the order they appear in the file
// so that the first fault is the one reported.
std::expected<Settings, std::string> read_fields(const toml::table& table) {
    std::vector<std::pair<const toml::key*, const toml::node*>> entries;
    // toml::table iterates in key order, not file order, hence the sort by where each key begins.
    // With `night = 1` on the first line and `account_id = -1` on the second, the table yields
    // account_id first, yet the error reported is the one for night. The pointers refer into
    // `table`, which outlives them.
    for (const auto& [key, node] : table) {
        entries.emplace_back(&key, &node);
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        return source_before(a.first->source().begin, b.first->source().begin);
    });

    // Keys absent from the file keep their defaults, so an empty document gives a default
    // Settings.
    Settings settings;
    for (const auto& [key, node] : entries) {
        auto field = visit_field(key->str());
        if (!field) return std::unexpected(std::move(field.error()));
        // Types must match exactly, without conversion: `night = 1` gives "invalid type for
        // `night`: expected a boolean, found an integer". The check also guarantees that the
        // as_string, as_boolean and as_integer calls below do not return null.
        if (node->type() != expected_type(*field)) {
            return std::unexpected(fmt::format("invalid type for `{}`: expected {}, found {}", field_name(*field),
                                               type_name(expected_type(*field)), type_name(node->type())));
        }
        switch (*field) {
            case SettingsField::SteamApiKey: settings.steam_api_key = node->as_string()->get(); break;
            case SettingsField::Language: settings.language = node->as_string()->get(); break;
            case SettingsField::Night: settings.night = node->as_boolean()->get(); break;
            case SettingsField::AccountId: {
                const std::int64_t value = node->as_integer()->get();
                // TOML integers are signed 64-bit, so the range is checked before narrowing: the
                // cast alone would turn 4294967296 into 0 and -1 into 4294967295.
                if (value < 0 || value > std::int64_t{std::numeric_limits<std::uint32_t>::max()}) {
                    return std::unexpected(
                        fmt::format("invalid value for `account_id`: {} is outside 0 to 4294967295", value));
                }
                settings.account_id = static_cast<std::uint32_t>(value);
                break;
            }
        }
    }
    return settings;
}

std::string describe(const toml::parse_error& error) {
    return fmt::format("{} at line {}, column {}", error.description(), error.source().begin.line,
                       error.source().begin.column);
}

// toml++ throws or returns its parse errors depending on TOML_EXCEPTIONS. Both branches give the
// same text through describe, so callers handle one form of failure under either setting.
std::expected<toml::table, std::string> parse_document(std::string_view text, const std::string& source_name) {
#if TOML_EXCEPTIONS
    try {
        return toml::parse(text, std::string_view(source_name));
    } catch (const toml::parse_error& error) {
        return std::unexpected(describe(error));
    }
#else
    toml::parse_result result = toml::parse(text, std::string_view(source_name));
    if (!result) return std::unexpected(describe(result.error()));
    return std::move(result).table();
#endif
}

// Characters that need no escape in a TOML basic string. quoted copies such text whole, so a
// quote, backslash or control character must not be added here. It is only a shortcut: the
// escaping loop would give the same output.
bool is_plain_text(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' ||
               c == '-' || c == '.' || c == '/' || c == ':' || c == '_';
    });
}

// A TOML basic string that reads back to exactly `text`.
std::expected<std::string, std::string> quoted(std::string_view name, std::string_view text) {
    if (!text::is_valid_utf8(text)) {
        return std::unexpected(fmt::format("`{}` is not valid UTF-8 and has no TOML form", name));
    }
    std::string out = "\"";
    if (is_plain_text(text)) {
        out += text;
    } else {
        for (const char c : text) {
            // Where char is signed, a UTF-8 byte such as 0xC3 would be negative and pass the `<
            // 0x20` test; the unsigned value keeps it out of the control characters, and it is
            // copied unchanged.
            const auto byte = static_cast<unsigned char>(c);
            switch (c) {
                case '"': out += "\\\""; break;
                case '\\': out += "\\\\"; break;
                case '\b': out += "\\b"; break;
                case '\t': out += "\\t"; break;
                case '\n': out += "\\n"; break;
                case '\f': out += "\\f"; break;
                case '\r': out += "\\r"; break;
                default:
                    if (byte < 0x20 || byte == 0x7F) {
                        out += fmt::format("\\u{:04X}", static_cast<unsigned>(byte));
                    } else {
                        out += c;
                    }
            }
        }
    }
    out += '"';
    return out;
}

// Unset values and a false `night` get no line, so default settings give an empty text, which load
// reads back as the defaults. Account 42 with night on gives "account_id = 42" and "night = true".
// The text comes from the Settings alone: comments and layout of an earlier file do not survive a
// save.
std::expected<std::string, InfraError> to_text(const Settings& settings) {
    std::string out;
    const auto text_line = [&](std::string_view name, const std::optional<std::string>& value)
        -> std::expected<void, InfraError> {
        if (!value) return {};
        auto form = quoted(name, *value);
        if (!form) return std::unexpected(InfraError::ConfigWrite{ErrorCause{"toml::Error", std::move(form.error())}});
        out += fmt::format("{} = {}\n", name, *form);
        return {};
    };
    if (auto done = text_line("steam_api_key", settings.steam_api_key); !done) return std::unexpected(done.error());
    if (settings.account_id) out += fmt::format("account_id = {}\n", *settings.account_id);
    if (auto done = text_line("language", settings.language); !done) return std::unexpected(done.error());
    if (settings.night) out += "night = true\n";
    return out;
}

// Creates `folder` and its missing parents, each for its owner only. Folders
// that already exist keep their mode.
std::expected<void, std::error_code> create_private_folders(const fs::path& folder) {
    // Walks upwards to the first folder that exists and collects the missing ones, deepest first.
    // For "a/b/c" with only "a" present the list is "a/b/c", "a/b", and the reverse loop below
    // creates "a/b" before "a/b/c", since mkdir makes one level at a time.
    std::vector<fs::path> missing;
    for (fs::path current = folder; !current.empty();) {
        struct stat status {};
        if (::stat(current.c_str(), &status) == 0) {
            if (!S_ISDIR(status.st_mode)) return std::unexpected(std::make_error_code(std::errc::not_a_directory));
            break;
        }
        if (errno != ENOENT) return std::unexpected(last_error());
        missing.push_back(current);
        fs::path parent = current.parent_path();
        // The parent of the root is the root itself, so without this test the walk would not end
        // there. A relative path ends with an empty parent instead.
        if (parent == current) break;
        current = std::move(parent);
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (::mkdir(it->c_str(), owner_only_folder) != 0) {
            struct stat status {};
            // Another process may have made it in the meantime.
            if (errno == EEXIST && ::stat(it->c_str(), &status) == 0 && S_ISDIR(status.st_mode)) continue;
            return std::unexpected(last_error());
        }
    }
    return {};
}

// One settings write at a time in this process: the clean-up below then never
// meets a temporary file of ours that a save is still using.
std::mutex& settings_writes() {
    static std::mutex writes;
    return writes;
}

fs::path temporary_path_for(const fs::path& path) {
    // Unique per process and save, so that no two writers ever share one.
    static std::atomic<std::uint64_t> counter{0};
    // The temporary stays in the target's folder because a rename cannot cross file systems. In
    // process 812 the first call for "config.toml" gives "config.toml.812.0.tmp".
    // is_temporary_name must accept any change to this pattern, or leftovers will stay behind.
    fs::path temporary = path;
    temporary += fmt::format(".{}.{}.tmp", ::getpid(), counter.fetch_add(1));
    return temporary;
}

// Decimal as fmt writes it: digits only, no leading zero.
bool is_plain_decimal(std::string_view digits, std::size_t max_length) {
    if (digits.empty() || digits.size() > max_length || (digits.size() > 1 && digits.front() == '0')) return false;
    return std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Exactly the names temporary_path_for makes for `file_name`: "<name>.<pid>.<n>.tmp".
bool is_temporary_name(std::string_view name, std::string_view file_name) {
    constexpr std::string_view suffix = ".tmp";
    if (!name.starts_with(file_name)) return false;
    name.remove_prefix(file_name.size());
    // Something must stand between the leading dot and the suffix: "config.toml.tmp" leaves only
    // ".tmp" and is rejected here. "config.toml.812.0.tmp" goes on as "812.0", which splits into
    // "812" and "0".
    if (name.size() <= 1 + suffix.size() || name.front() != '.' || !name.ends_with(suffix)) return false;
    name = name.substr(1, name.size() - 1 - suffix.size());
    const std::size_t dot = name.find('.');
    if (dot == std::string_view::npos) return false;
    // Ten digits hold the largest 32-bit pid and twenty the largest 64-bit counter. A further dot
    // stays in the second part and fails its digit test.
    return is_plain_decimal(name.substr(0, dot), 10) && is_plain_decimal(name.substr(dot + 1), 20);
}

// Temporary files that a crash left between write and rename, often holding
// the Steam key. Best effort: a folder that cannot be read only keeps them.
// Every pid's leftovers go: pids repeat across starts, and a live instance
// that loses one only sees that save fail, reported, with its file intact.
void remove_stale_temporaries(const fs::path& path) {
    // A bare file name has an empty parent, which open would refuse; "." names the same folder.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    const std::string file_name = path.filename().string();
    const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return;
    // On success the stream owns folder_fd and closedir closes it, so only the failure branch
    // closes it by hand. The descriptor stays usable for the fstatat and unlinkat calls until
    // then.
    DIR* listing = ::fdopendir(folder_fd);
    if (listing == nullptr) {
        ::close(folder_fd);
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        if (!is_temporary_name(entry->d_name, file_name)) continue;
        struct stat status {};
        // Only plain files: a symbolic link or a folder of that name is not ours,
        // and unlinkat without AT_REMOVEDIR never takes a folder either.
        if (::fstatat(folder_fd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(status.st_mode)) {
            continue;
        }
        ::unlinkat(folder_fd, entry->d_name, 0);
    }
    ::closedir(listing);
}

// A bound only against a folder that answers "exists" to every name.
constexpr int max_refused_files = 1000;

// "config.toml.invalid", then "config.toml.invalid.1", ".2", …
fs::path refused_path_for(const fs::path& path, int number) {
    fs::path refused = path;
    refused += number == 0 ? std::string(".invalid") : fmt::format(".invalid.{}", number);
    return refused;
}

// Moves the refused file to the first free name, never over an earlier one,
// which may hold the only copy of the key. A file already gone is fine.
std::expected<void, std::error_code> move_refused_file_aside(const fs::path& path) {
    for (int number = 0; number < max_refused_files; ++number) {
        // A taken name makes the loop try the next number; any other error ends it at once. After
        // "config.toml.invalid.999" it gives up with file_exists, and the save stops with the
        // refused file still in place.
        auto moved = platform::move_file_no_replace(path, refused_path_for(path, number));
        // The file may also be gone because an earlier save moved it and then failed at the
        // rename; the retry must pass this step.
        if (moved || moved.error() == std::errc::no_such_file_or_directory) return {};
        if (moved.error() != std::errc::file_exists) return moved;
    }
    return std::unexpected(std::make_error_code(std::errc::file_exists));
}

// What a save does with the file already at the path: let the rename replace it, or first move it
// to an ".invalid" name.
enum class RefusedFile { Overwrite, KeepAside };

// Step order keeps the old file whole until the new one is on disk: write a
// temporary file, flush it, (keep the refused file aside,) rename over.
std::expected<void, InfraError> write_settings(const fs::path& path, const Settings& settings, RefusedFile refused) {
    if (const fs::path folder = path.parent_path(); !folder.empty()) {
        if (auto made = create_private_folders(folder); !made) {
            return std::unexpected(error::io_error(folder, made.error()));
        }
    }
    // The text is built before any file is touched, so a key that is not valid UTF-8 fails the
    // save with the old file and its leftovers unchanged.
    auto text = to_text(normalize(settings));
    if (!text) return std::unexpected(std::move(text.error()));

    // Held until the function returns. Released any earlier, it would let another save's clean-up
    // delete this temporary before the rename, as the clean-up matches names from every pid,
    // including ours.
    const std::lock_guard writing(settings_writes());
    remove_stale_temporaries(path);
    const fs::path temporary = temporary_path_for(path);
    if (auto written = platform::write_file_durably(temporary, *text, owner_only_file); !written) {
        return std::unexpected(error::io_error(path, written.error()));
    }
    // Comes after the durable write, so that a full disk, for example, leaves the refused file
    // under its own name.
    if (refused == RefusedFile::KeepAside) {
        if (auto moved = move_refused_file_aside(path); !moved) {
            ::unlink(temporary.c_str());
            return std::unexpected(error::io_error(path, moved.error()));
        }
    }
    if (auto replaced = platform::replace_file(temporary, path); !replaced) {
        ::unlink(temporary.c_str());
        return std::unexpected(error::io_error(path, replaced.error()));
    }
    return {};
}

}  // namespace

// A new setting needs an entry here and in this message, and also in field_name, expected_type,
// read_fields and to_text; otherwise it is refused on load or lost on save.
std::expected<SettingsField, std::string> visit_field(std::string_view key) {
    if (key == "steam_api_key") return SettingsField::SteamApiKey;
    if (key == "account_id") return SettingsField::AccountId;
    if (key == "language") return SettingsField::Language;
    if (key == "night") return SettingsField::Night;
    return std::unexpected(fmt::format(
        "unknown field `{}`, expected one of `steam_api_key`, `account_id`, `language`, `night`", key));
}

// Runs after each successful parse and before each write, so stray white space typed into the file
// does not reach callers, and a blank key is not written.
Settings normalize(Settings settings) {
    if (settings.steam_api_key) {
        settings.steam_api_key = steam::normalize_key(std::string_view(*settings.steam_api_key));
    }
    return settings;
}

std::expected<Settings, InfraError> load(const fs::path& path) {
    auto content = platform::read_file_if_exists(path);
    if (!content) return std::unexpected(error::io_error(path, content.error()));
    // Two layers: the outer result tells a read failure, the inner one whether there was a file at
    // all.
    if (!*content) return Settings{};
    const std::string& text = **content;
    if (!text::is_valid_utf8(text)) {
        return std::unexpected(InfraError::Io{path, ErrorCause{"io::Error", "stream did not contain valid UTF-8"}});
    }

    auto document = parse_document(text, error::path_text(path));
    if (!document) return std::unexpected(syntax_error(path, std::move(document.error())));
    auto settings = read_fields(*document);
    if (!settings) return std::unexpected(syntax_error(path, std::move(settings.error())));
    return normalize(std::move(*settings));
}

// Replaces even a file that load would refuse; only SettingsFile remembers a refusal and keeps
// that file aside.
std::expected<void, InfraError> save(const fs::path& path, const Settings& settings) {
    return write_settings(path, settings, RefusedFile::Overwrite);
}

SettingsFile::SettingsFile(fs::path path) : path_(std::move(path)) {}

std::expected<Settings, InfraError> SettingsFile::load() {
    {
        // The scope ends before mutex_ is taken. SettingsFile::save locks mutex_ first and this
        // one inside write_settings, so holding both here in the opposite order could deadlock.
        const std::lock_guard writing(settings_writes());
        remove_stale_temporaries(path_);
    }
    auto loaded = config::load(path_);
    const std::lock_guard lock(mutex_);
    // Any failed load sets this, a read error as much as a syntax error, and a later successful
    // load clears it.
    keep_refused_file_ = !loaded.has_value();
    return loaded;
}

// Atomic, so a ticket can be taken without waiting for a save that holds mutex_. The first ticket
// is 1, above the initial last_written_ of 0.
SaveTicket SettingsFile::reserve_save() { return SaveTicket(next_sequence_.fetch_add(1)); }

std::expected<void, InfraError> SettingsFile::save(SaveTicket ticket, const Settings& settings) {
    // Held across the whole write, so that the ticket check and the rename act as one step.
    // Otherwise ticket 1 could pass the check, wait, and then rename its file over the one from
    // ticket 2.
    const std::lock_guard lock(mutex_);
    // If ticket 2 was written first, last_written_ is 2 and ticket 1 returns success without
    // writing. The comparison is strict, so the same ticket may be saved again.
    if (ticket.sequence_ < last_written_) return {};
    auto written =
        write_settings(path_, settings, keep_refused_file_ ? RefusedFile::KeepAside : RefusedFile::Overwrite);
    // A failure changes neither field: the next attempt still keeps the refused file aside, and an
    // older ticket still waiting may yet be written.
    if (!written) return written;
    keep_refused_file_ = false;
    last_written_ = ticket.sequence_;
    return {};
}

}  // namespace zendrift::config
