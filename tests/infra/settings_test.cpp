/*
 * Checks how settings travel between memory and a TOML file on a real disk, with a fresh temporary
 * folder in nearly every case. Loading is tested for defaults, accepted text and two kinds of
 * refusal: bad content, and a file that cannot be read as text. Saving is tested for exact output,
 * permissions and leaving the old file whole on failure. SettingsFile adds tickets, reserved
 * before saving, that decide which of several saves wins, and puts a refused file aside before
 * replacing it. The last tests cover temporary files left behind by interrupted saves.
 */
#include "infra/config/settings.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/support/temp_folder.hpp"

namespace zendrift::config {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::TempFolder;
using test::write_file;

// Gives every field a value other than its default, so a field lost in saving or loading shows up
// when the results are compared.
Settings full_settings() {
    return Settings{.steam_api_key = "ABC123def", .account_id = 12345, .language = "fr", .night = true};
}

// The mask keeps only the nine permission bits and drops the file type. If stat fails, the test
// records a failure and the zeroed status gives mode 0.
unsigned mode_of(const fs::path& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 0777;
}

// Directory iteration has no fixed order, so the names are sorted before comparison. Comparing the
// whole list also exposes a stray temporary or side file.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes every write beyond `bytes` fail with EFBIG, as a full disk would; works
// for root too, unlike permission tricks.
class FileSizeLimit {
public:
    // The limit applies to the whole process, so an instance should live only around the save
    // under test.
    explicit FileSizeLimit(rlim_t bytes) {
        // Must come before the limit is lowered: the default action of SIGXFSZ ends the process,
        // while ignoring it lets the write return an error.
        previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        rlimit limited = previous_;
        // Lowers the soft limit only. The hard limit stays as it was, so the destructor can raise
        // the soft one again without privileges.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Undoes the constructor in reverse order. The limit is lifted while the signal is still
    // ignored, so a write in between cannot end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previous_handler_);
    }

private:
    rlimit previous_{};
    void (*previous_handler_)(int) = nullptr;
};

TEST(SettingsLoad, MissingFileOrFolderGivesDefaults) {
    TempFolder folder;
    // The second path lacks its parent folders too, which must count as having no settings yet and
    // not as an error.
    for (const fs::path& path : {folder / "config.toml", folder / "absent" / "deeper" / "config.toml"}) {
        const auto loaded = load(path);
        ASSERT_TRUE(loaded.has_value()) << loaded.error().debug();
        EXPECT_EQ(*loaded, Settings{});
    }
}

TEST(SettingsLoad, ReadsAcceptedFiles) {
    struct Case {
        const char* name;
        std::string text;
        Settings expected;
    };
    // The key is trimmed, Unicode white space included, and one that trims to nothing equals no
    // key at all. The language is kept as written, spaces included. 4294967295 is the largest
    // account accepted, being the maximum of an unsigned 32-bit integer.
    const std::vector<Case> cases = {
        {"empty", "", {}},
        {"only comments", "# nothing set yet\n\n   # still nothing\n", {}},
        {"night only", "night = true\n", {.night = true}},
        {"night false", "night = false\n", {}},
        {"every key", "steam_api_key = \"K1\"\naccount_id = 7\nlanguage = \"fr\"\nnight = true\n",
         {.steam_api_key = "K1", .account_id = 7, .language = "fr", .night = true}},
        {"account bounds", "account_id = 0\n", {.account_id = 0}},
        {"account maximum", "account_id = 4294967295\n", {.account_id = 4294967295u}},
        {"key with spaces around it", "steam_api_key = \"  K2 \\t\"\n", {.steam_api_key = "K2"}},
        {"key with Unicode white space around it", "steam_api_key = \"\u3000K3\u00A0\"\n", {.steam_api_key = "K3"}},
        {"key of spaces only", "steam_api_key = \"   \"\n", {}},
        {"empty key", "steam_api_key = \"\"\n", {}},
        {"language kept as written", "language = \"  xx \"\n", {.language = "  xx "}},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        write_file(folder / "config.toml", c.text);
        const auto loaded = load(folder / "config.toml");
        ASSERT_TRUE(loaded.has_value()) << c.name << ": " << loaded.error().debug();
        EXPECT_EQ(*loaded, c.expected) << c.name;
    }
}

TEST(SettingsLoad, ReadsHandEditedFile) {
    // The fixture holds the upper account bound and sets all four keys, so an edit to that file
    // has to be matched in the values below.
    const auto loaded = load(fs::path(ZENDRIFT_FIXTURES_DIR) / "config" / "hand_edited.toml");
    ASSERT_TRUE(loaded.has_value()) << loaded.error().debug();
    EXPECT_EQ(*loaded, (Settings{.steam_api_key = "0123456789ABCDEF0123456789ABCDEF",
                                 .account_id = 4294967295u,
                                 .language = "en",
                                 .night = true}));
}

TEST(SettingsLoad, RefusedContentIsConfigSyntax) {
    struct Case {
        const char* name;
        std::string text;
        std::string message;  // the reader's error, when it is worth pinning down
    };
    // Types are not converted: 12.0 and "12" are refused as accounts, and "true" as a boolean.
    // 4294967296 is one above the largest accepted account. Unknown keys, tables and names in
    // another case are refused too, so a misspelt setting is reported instead of being ignored.
    const std::vector<Case> cases = {
        {"negative account", "account_id = -1\n", ""},
        {"account beyond 32 bits", "account_id = 4294967296\n", ""},
        {"account as a string", "account_id = \"12\"\n", ""},
        {"account as a float", "account_id = 12.0\n", ""},
        {"night as a string", "night = \"true\"\n", "invalid type for `night`: expected a boolean, found a string"},
        {"key given twice", "night = true\nnight = true\n", ""},
        {"table header of a known name", "[night]\n", ""},
        {"table header", "language = \"en\"\n[display]\nnight = true\n", ""},
        {"dotted key", "language.code = \"en\"\n", ""},
        {"unknown key",
         "theme = \"dark\"\n",
         "unknown field `theme`, expected one of `steam_api_key`, `account_id`, `language`, `night`"},
        {"key names are case-sensitive", "Night = true\n", ""},
        {"not TOML", "night = \n", ""},
        {"unterminated string", "language = \"en\n", ""},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path path = folder / "config.toml";
        write_file(path, c.text);
        const auto loaded = load(path);
        ASSERT_FALSE(loaded.has_value()) << c.name;
        const auto* syntax = loaded.error().get_if<InfraError::ConfigSyntax>();
        ASSERT_NE(syntax, nullptr) << c.name << ": " << loaded.error().debug();
        EXPECT_EQ(syntax->path, path) << c.name;
        // The displayed text names only the file. The reader's own explanation travels in
        // source(), which is why the two are checked apart.
        EXPECT_EQ(loaded.error().display(), "configuration file " + path.string() + " is invalid") << c.name;
        ASSERT_NE(loaded.error().source(), nullptr) << c.name;
        EXPECT_FALSE(loaded.error().source()->message.empty()) << c.name;
        if (!c.message.empty()) {
            EXPECT_EQ(loaded.error().source()->message, c.message) << c.name;
        }
    }
}

TEST(SettingsLoad, FirstFaultInTheFileIsReported) {
    TempFolder folder;
    // The table that holds them is ordered by name, not by line.
    write_file(folder / "config.toml", "zzz = 1\naaa = 2\n");
    const auto loaded = load(folder / "config.toml");
    ASSERT_FALSE(loaded.has_value());
    ASSERT_NE(loaded.error().source(), nullptr);
    // By name `aaa` would come first, but `zzz` stands on the first line, so the message must name
    // `zzz`.
    EXPECT_NE(loaded.error().source()->message.find("`zzz`"), std::string::npos) << loaded.error().source()->message;
}

TEST(SettingsLoad, UnreadableFileIsIo) {
    TempFolder folder;
    const fs::path not_utf8 = folder / "latin1" / "config.toml";
    fs::create_directories(not_utf8.parent_path());
    // The literal is split because a hex escape takes every hex digit that follows, and the "a" of
    // "ais" is one. The byte E7 followed by a plain letter is not valid UTF-8, and this is
    // reported as Io, not as ConfigSyntax.
    write_file(not_utf8, "language = \"fran\xE7" "ais\"\n");
    const fs::path folder_in_place = folder / "folder" / "config.toml";
    // Creates a folder at the very path where the file is expected, so the path exists but has no
    // text to read.
    fs::create_directories(folder_in_place);

    for (const fs::path& path : {not_utf8, folder_in_place}) {
        const auto loaded = load(path);
        ASSERT_FALSE(loaded.has_value()) << path;
        const auto* io = loaded.error().get_if<InfraError::Io>();
        ASSERT_NE(io, nullptr) << loaded.error().debug();
        EXPECT_EQ(io->path, path);
        EXPECT_EQ(loaded.error().display(), "cannot access " + path.string());
    }
}

TEST(SettingsSave, WritesExactText) {
    struct Case {
        const char* name;
        Settings settings;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"defaults", {}, ""},
        {"key, account and language, night off",
         {.steam_api_key = "ABC123def", .account_id = 12345, .language = "fr"},
         "steam_api_key = \"ABC123def\"\naccount_id = 12345\nlanguage = \"fr\"\n"},
        {"night on comes last", full_settings(),
         "steam_api_key = \"ABC123def\"\naccount_id = 12345\nlanguage = \"fr\"\nnight = true\n"},
        {"night only", {.night = true}, "night = true\n"},
        {"account zero", {.account_id = 0}, "account_id = 0\n"},
        {"account maximum", {.account_id = 4294967295u}, "account_id = 4294967295\n"},
        {"key trimmed", {.steam_api_key = " \u2003K \t"}, "steam_api_key = \"K\"\n"},
        {"key of spaces only", {.steam_api_key = "   "}, ""},
        {"plain characters unchanged", {.language = "aZ09 -./:_"}, "language = \"aZ09 -./:_\"\n"},
        {"empty language", {.language = ""}, "language = \"\"\n"},
        {"quote and backslash", {.language = "a\"b\\c"}, "language = \"a\\\"b\\\\c\"\n"},
        {"control characters", {.language = "a\nb\tc\x01\x7F"}, "language = \"a\\nb\\tc\\u0001\\u007F\"\n"},
        {"non-ASCII letters", {.language = "fran\u00E7ais"}, "language = \"fran\u00E7ais\"\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const auto saved = save(folder / "config.toml", c.settings);
        ASSERT_TRUE(saved.has_value()) << c.name << ": " << saved.error().debug();
        EXPECT_EQ(read_file(folder / "config.toml"), c.text) << c.name;
    }
}

TEST(SettingsSave, TextsReadBackUnchanged) {
    // The texts hold what a TOML writer could get wrong: quotes, backslashes, comment signs, line
    // breaks and control characters. The one with a NUL needs its length of 8, as a string built
    // from the pointer alone would stop after "nul".
    const std::vector<std::string> texts = {
        "plain",         "with \"quotes\"", "back\\slash\\",       "'''single'''", "\"\"\"triple\"\"\"",
        "# not a comment", "a = b",        "line\nbreak\r\n",     std::string("nul\0byte", 8),
        "\x1B[31mred",   "\u00E9\u4E2D\U0001F600", "\u00A0inner\u3000white space kept in the language",
    };
    for (const auto& text : texts) {
        TempFolder folder;
        // The key is trimmed on its way through, so a letter on each side shields white space at
        // the ends of the text, such as the final line break of "line\nbreak\r\n". The language
        // needs no such shield.
        const Settings settings{.steam_api_key = "k" + text + "k", .account_id = 1, .language = text};
        ASSERT_TRUE(save(folder / "config.toml", settings).has_value()) << text;
        const auto loaded = load(folder / "config.toml");
        ASSERT_TRUE(loaded.has_value()) << text << ": " << loaded.error().debug();
        EXPECT_EQ(*loaded, settings) << read_file(folder / "config.toml");
    }
}

TEST(SettingsSave, TextThatIsNotUtf8IsConfigWriteAndKeepsTheFile) {
    TempFolder folder;
    const fs::path path = folder / "config.toml";
    ASSERT_TRUE(save(path, full_settings()).has_value());
    // The same broken byte that loading reports as Io is a ConfigWrite error here, because the
    // text to be written is at fault and not the disk.
    const auto saved = save(path, Settings{.language = "fran\xE7" "ais"});
    ASSERT_FALSE(saved.has_value());
    EXPECT_TRUE(saved.error().is<InfraError::ConfigWrite>()) << saved.error().debug();
    EXPECT_EQ(*load(path), full_settings());
    // No temporary file may remain either, so the refusal leaves the folder just as the first save
    // left it.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});
}

TEST(SettingsSave, CreatesMissingFoldersAndFileForTheOwnerOnly) {
    TempFolder folder;
    const fs::path path = folder / "config" / "zendrift" / "config.toml";
    ASSERT_TRUE(save(path, full_settings()).has_value());
    // Both folder levels were missing, and each one created must be closed to others, not just the
    // innermost.
    EXPECT_EQ(mode_of(folder / "config"), 0700u);
    EXPECT_EQ(mode_of(folder / "config" / "zendrift"), 0700u);
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_EQ(*load(path), full_settings());
}

TEST(SettingsSave, ReplacedFileIsOwnerOnlyAndExistingFolderKeepsItsMode) {
    TempFolder folder;
    // Both modes are set explicitly, so the checks below do not depend on the umask. The folder
    // must keep 0755, while the file must go from 0644 to 0600 instead of inheriting the mode of
    // the file it replaces.
    fs::permissions(folder.path(), fs::perms(0755));
    const fs::path path = folder / "config.toml";
    write_file(path, "night = true\n");
    fs::permissions(path, fs::perms(0644));
    ASSERT_TRUE(save(path, full_settings()).has_value());
    EXPECT_EQ(mode_of(path), 0600u);
    EXPECT_EQ(mode_of(folder.path()), 0755u);
}

TEST(SettingsSave, FileInPlaceOfTheFolderIsIoWithTheFolder) {
    TempFolder folder;
    write_file(folder / "config", "a file, not a folder");
    const fs::path path = folder / "config" / "config.toml";
    const auto saved = save(path, full_settings());
    ASSERT_FALSE(saved.has_value());
    const auto* io = saved.error().get_if<InfraError::Io>();
    ASSERT_NE(io, nullptr) << saved.error().debug();
    // The error names the path that blocks the save, the folder, and not the configuration file
    // that was asked for.
    EXPECT_EQ(io->path, folder / "config");
}

TEST(SettingsSave, FailedWriteKeepsTheOldFileWholeAndLeavesNoTemporaryFile) {
    TempFolder folder;
    const fs::path path = folder / "config.toml";
    const std::string old_text = "account_id = 1\nnight = true\n";
    write_file(path, old_text);

    // Declared outside the block so that the result outlives the limit. The checks then run with
    // normal limits, and the test's own output cannot hit the 8 bytes.
    std::expected<void, InfraError> saved;
    {
        // The new text is over 200 bytes long, so its write fails once 8 bytes are out. Writing
        // straight into the existing file would have damaged it by then.
        const FileSizeLimit limit(8);
        saved = save(path, Settings{.steam_api_key = std::string(200, 'K'), .account_id = 2});
    }
    ASSERT_FALSE(saved.has_value());
    const auto* io = saved.error().get_if<InfraError::Io>();
    ASSERT_NE(io, nullptr) << saved.error().debug();
    // The caller gets the path it passed in, not the name of a temporary file it knows nothing
    // about.
    EXPECT_EQ(io->path, path);
    EXPECT_EQ(read_file(path), old_text);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});
}

TEST(SettingsFileSaves, OlderSaveArrivingLateDoesNotOverwriteANewerOne) {
    TempFolder folder;
    SettingsFile file(folder / "config.toml");
    // Order is fixed when a ticket is reserved, not when save is called. Here `second` is saved
    // before `first`, so `first` is already out of date when it arrives.
    const SaveTicket first = file.reserve_save();
    const SaveTicket second = file.reserve_save();
    const Settings newer{.language = "en"};

    ASSERT_TRUE(file.save(second, newer).has_value());
    // The late save reports success yet writes nothing, and the file must still hold the settings
    // of `second`.
    const auto late = file.save(first, full_settings());
    EXPECT_TRUE(late.has_value()) << "a superseded save is not a failure";
    EXPECT_EQ(*load(file.path()), newer);

    // A ticket reserved afterwards still writes, so skipping the late save has not blocked the
    // file for later ones.
    const SaveTicket third = file.reserve_save();
    ASSERT_TRUE(file.save(third, full_settings()).has_value());
    EXPECT_EQ(*load(file.path()), full_settings());
}

TEST(SettingsFileSaves, ConcurrentSavesEndWithTheLastRequested) {
    TempFolder folder;
    SettingsFile file(folder / "config.toml");
    std::vector<SaveTicket> tickets;
    for (std::uint32_t i = 1; i <= 16; ++i) tickets.push_back(file.reserve_save());

    std::vector<std::thread> threads;
    // The test happens before the decrement, so the body sees indexes 15 down to 0. The newest
    // ticket's thread starts first, which makes it likely that older saves arrive after it.
    for (std::size_t i = tickets.size(); i-- > 0;) {
        threads.emplace_back([&file, ticket = tickets[i], i] {
            EXPECT_TRUE(file.save(ticket, Settings{.account_id = static_cast<std::uint32_t>(i + 1)}).has_value());
        });
    }
    for (auto& thread : threads) thread.join();
    // Ticket index i carries account i + 1, so the last one reserved, index 15, must leave 16
    // whatever order the threads ran in.
    EXPECT_EQ(load(file.path())->account_id, 16u);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});
}

TEST(SettingsFileSaves, RefusedFileIsKeptAsideByTheFirstSaveOnly) {
    struct Case {
        const char* name;
        std::string text;
    };
    // The two texts are refused for different reasons, one as bad TOML and one as bytes that are
    // not UTF-8. Both may hold the user's only copy of a key, so both must be kept.
    const std::vector<Case> cases = {
        {"TOML typo", "steam_api_key = \"KEY\"\naccount_id = 42\nnight = tru\n"},
        {"not UTF-8", "steam_api_key = \"KEY\"\nlanguage = \"\xFF\"\n"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path path = folder / "config.toml";
        write_file(path, c.text);
        // Takes the plain side name beforehand, so the newly refused file has to go to
        // "config.toml.invalid.1" and this one must stay untouched.
        write_file(folder / "config.toml.invalid", "an older refused file");

        SettingsFile file(path);
        ASSERT_FALSE(file.load().has_value()) << c.name;
        ASSERT_TRUE(file.save(file.reserve_save(), Settings{.night = true}).has_value()) << c.name;
        EXPECT_EQ(read_file(folder / "config.toml.invalid"), "an older refused file") << c.name;
        EXPECT_EQ(read_file(folder / "config.toml.invalid.1"), c.text) << c.name;
        EXPECT_EQ(read_file(path), "night = true\n") << c.name;

        // The file on disk is now one this object wrote, so a second save replaces it without
        // another side copy. The name list below would show a "config.toml.invalid.2".
        ASSERT_TRUE(file.save(file.reserve_save(), Settings{.language = "en"}).has_value()) << c.name;
        EXPECT_EQ(read_file(folder / "config.toml.invalid.1"), c.text) << c.name;
        EXPECT_EQ(read_file(path), "language = \"en\"\n") << c.name;
        EXPECT_EQ(names_in(folder.path()),
                  (std::vector<std::string>{"config.toml", "config.toml.invalid", "config.toml.invalid.1"}))
            << c.name;
    }
}

TEST(SettingsFileSaves, ReadableFileIsNeverKeptAside) {
    TempFolder folder;
    const fs::path path = folder / "config.toml";
    write_file(path, "night = true\n");
    SettingsFile file(path);
    ASSERT_TRUE(file.load().has_value());
    ASSERT_TRUE(file.save(file.reserve_save(), full_settings()).has_value());
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});
}

TEST(SettingsFileSaves, FailedFirstSaveLeavesTheRefusedFileForTheNextSave) {
    TempFolder folder;
    const fs::path path = folder / "config.toml";
    // This is valid TOML, refused only for its unknown key.
    const std::string refused = "theme = \"dark\"\n";
    write_file(path, refused);
    SettingsFile file(path);
    ASSERT_FALSE(file.load().has_value());

    std::expected<void, InfraError> saved;
    {
        // The new text is longer than 4 bytes, so the save fails while writing. The refused file
        // must then still be under its own name, with no side copy made.
        const FileSizeLimit limit(4);
        saved = file.save(file.reserve_save(), full_settings());
    }
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(read_file(path), refused);
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});

    // The same object saves again without a new load, so a failed save must not make it forget
    // that the file on disk was refused.
    ASSERT_TRUE(file.save(file.reserve_save(), full_settings()).has_value());
    EXPECT_EQ(read_file(folder / "config.toml.invalid"), refused);
    EXPECT_EQ(*load(path), full_settings());
}

TEST(SettingsFileSaves, EveryRefusedFileIsKeptUnderAFreeName) {
    struct Case {
        const char* name;
        std::vector<std::string> earlier;  // names taken before the save, each holding its own name
        std::string kept_as;
    };
    // The names are tried in the order .invalid, .invalid.1, .invalid.2, and the first free one is
    // taken. With .invalid and .invalid.2 in use the file goes to .invalid.1, so the numbers do
    // not tell which file is newest.
    const std::vector<Case> cases = {
        {"none before", {}, "config.toml.invalid"},
        {"one before", {"config.toml.invalid"}, "config.toml.invalid.1"},
        {"two before", {"config.toml.invalid", "config.toml.invalid.1"}, "config.toml.invalid.2"},
        {"a gap is filled", {"config.toml.invalid", "config.toml.invalid.2"}, "config.toml.invalid.1"},
        {"only a later one", {"config.toml.invalid.1"}, "config.toml.invalid"},
    };
    for (const auto& c : cases) {
        TempFolder folder;
        const fs::path path = folder / "config.toml";
        const std::string refused = "steam_api_key = \"ONLY-COPY\"\nnight = tru\n";
        write_file(path, refused);
        // Each earlier file holds its own name as content, so one that was overwritten or renamed
        // is caught by the comparison below.
        for (const auto& name : c.earlier) write_file(folder / name, name);

        SettingsFile file(path);
        ASSERT_FALSE(file.load().has_value()) << c.name;
        ASSERT_TRUE(file.save(file.reserve_save(), full_settings()).has_value()) << c.name;
        EXPECT_EQ(read_file(folder / c.kept_as), refused) << c.name;
        for (const auto& name : c.earlier) EXPECT_EQ(read_file(folder / name), name) << c.name;
        EXPECT_EQ(*load(path), full_settings()) << c.name;
    }
}

TEST(SettingsFileSaves, ARefusedFileAtEachStartKeepsTheEarlierOnes) {
    TempFolder folder;
    const fs::path path = folder / "config.toml";
    const std::vector<std::string> refused = {"steam_api_key = \"FIRST\"\ntheme = 1\n",
                                              "steam_api_key = \"SECOND\"\nnight = 1\n",
                                              "steam_api_key = \"THIRD\"\n[x]\n"};
    // A new SettingsFile in each round stands for a new start of the program, so the choice of
    // name can rest only on what is in the folder. The three texts end up under .invalid,
    // .invalid.1 and .invalid.2 in that order.
    for (const auto& text : refused) {
        write_file(path, text);  // the user's hand edit between two starts
        SettingsFile file(path);
        ASSERT_FALSE(file.load().has_value());
        ASSERT_TRUE(file.save(file.reserve_save(), Settings{.night = true}).has_value());
    }
    EXPECT_EQ(read_file(folder / "config.toml.invalid"), refused[0]);
    EXPECT_EQ(read_file(folder / "config.toml.invalid.1"), refused[1]);
    EXPECT_EQ(read_file(folder / "config.toml.invalid.2"), refused[2]);
    EXPECT_EQ(read_file(path), "night = true\n");
}

// What a crash between writing and renaming leaves, and names that only look like it.
struct Leftovers {
    // The shape is the file name, two decimal numbers and ".tmp". The last entry has the largest
    // signed 32-bit and unsigned 64-bit values, so a matcher with narrower numbers would miss it.
    std::vector<std::string> removed = {
        "config.toml.4242.0.tmp",
        "config.toml.1.17.tmp",
        "config.toml." + std::to_string(::getpid()) + ".3.tmp",  // an earlier process with our pid
        "config.toml.2147483647.18446744073709551615.tmp",
    };
    // Each name breaks the pattern in one way, such as a leading zero in 012, an empty or negative
    // number, a third number, another suffix or a different start. A looser match would delete
    // files that are not leftovers.
    std::vector<std::string> kept = {
        "config.toml.12.tmp",       "config.toml.12.3.tmp.bak", "config.toml.a.3.tmp",
        "config.toml.012.3.tmp",    "config.toml..3.tmp",       "config.toml.12.3.TMP",
        "config.toml.1.2.3.tmp",    "config.toml.12.-3.tmp",    "other.toml.12.3.tmp",
        "xconfig.toml.12.3.tmp",    "config.toml.tmp",          "config.toml.invalid",
        "config.toml.99999999999.1.tmp",  // more digits than any pid
    };

    explicit Leftovers(const TempFolder& folder) : folder_(folder) {
        for (const auto& name : removed) write_file(folder / name, "steam_api_key = \"SECRET\"\n");
        for (const auto& name : kept) write_file(folder / name, name);
        // Of our pattern, yet no file of ours: a folder, and a link to a file outside.
        fs::create_directories(folder / "config.toml.77.1.tmp" / "inside");
        // The target lives in a second temporary folder, and its content is read back later, so a
        // cleanup that followed the link would be noticed.
        write_file(outside_.path() / "target", "outside");
        fs::create_symlink(outside_.path() / "target", folder / "config.toml.78.1.tmp");
        fs::create_directories(folder / "sub");
        write_file(folder / "sub" / "config.toml.79.1.tmp", "another folder");
    }

    // Expects "config.toml" as well, so the occasion under test must have left one in the folder.
    void expect_only_removed_ones_gone() const {
        std::vector<std::string> expected = kept;
        expected.insert(expected.end(), {"config.toml", "config.toml.77.1.tmp", "config.toml.78.1.tmp", "sub"});
        // `kept` is not listed in sorted order, while names_in returns sorted names, so the lists
        // could not be compared without this.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(names_in(folder_.path()), expected);
        for (const auto& name : kept) EXPECT_EQ(read_file(folder_ / name), name);
        EXPECT_TRUE(fs::is_directory(folder_ / "config.toml.77.1.tmp" / "inside"));
        EXPECT_TRUE(fs::is_symlink(folder_ / "config.toml.78.1.tmp"));
        EXPECT_EQ(read_file(outside_.path() / "target"), "outside");
        EXPECT_EQ(read_file(folder_ / "sub" / "config.toml.79.1.tmp"), "another folder");
    }

    // Only a reference, so the folder must be declared before this object and outlive it.
    const TempFolder& folder_;
    TempFolder outside_;
};

TEST(SettingsLeftovers, TemporaryFilesOfInterruptedSavesGoBeforeASaveAndAtStart) {
    struct Case {
        const char* name;
        // Returns void because the ASSERT macros leave the function they stand in. A failed one
        // ends only the lambda, and the leftovers are still checked afterwards.
        std::function<void(const fs::path&)> occasion;
    };
    const std::vector<Case> cases = {
        {"save", [](const fs::path& path) { ASSERT_TRUE(save(path, full_settings()).has_value()); }},
        {"ordered save",
         [](const fs::path& path) {
             SettingsFile file(path);
             ASSERT_TRUE(file.save(file.reserve_save(), full_settings()).has_value());
         }},
        {"start",
         [](const fs::path& path) {
             // Loading creates no file, so this case has to supply the "config.toml" that the
             // final name list expects.
             write_file(path, "account_id = 12345\n");
             SettingsFile file(path);
             ASSERT_EQ(file.load().value(), Settings{.account_id = 12345});
         }},
    };
    for (const auto& c : cases) {
        // The occasions and the shared check do not print the case name, so the trace adds it to
        // their failures.
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const Leftovers leftovers(folder);
        c.occasion(folder / "config.toml");
        leftovers.expect_only_removed_ones_gone();
    }
}

TEST(SettingsLeftovers, ConcurrentSavesNeverRemoveEachOthersTemporaryFile) {
    TempFolder folder;
    const fs::path path = folder / "config.toml";
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (std::uint32_t t = 0; t < 8; ++t) {
        // Each save clears leftovers first, while other threads have temporary files of the same
        // pattern in the same folder. Removing one of those would make its owner's save fail and
        // be counted. The process id alone cannot protect them, since Leftovers expects a stale
        // file bearing our own pid to go.
        threads.emplace_back([&, t] {
            for (std::uint32_t i = 0; i < 25; ++i) {
                if (!save(path, Settings{.account_id = t * 100 + i}).has_value()) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);
    // After 200 saves only the final file may remain, so each save also has to clear up its own
    // temporary file.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});
}

}  // namespace
}  // namespace zendrift::config
