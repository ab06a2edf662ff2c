/*
 * Checks the file helpers in a real temporary folder: durable writes, the move of a finished file
 * over an old one, and reads that tell a missing file from a failure. The first test shows the
 * order of a full replacement: write_file_durably fills a ".part" file next to the target, then
 * replace_file moves it onto the final name. Failures come back in the result and are compared
 * with std::errc values.
 */
#include "platform/files.hpp"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/support/temp_folder.hpp"

namespace zendrift::platform {
namespace {

// directory_iterator gives the entries in no fixed order, so comparing the result with a list is
// only dependable for a folder of one entry.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

TEST(ReplaceFile, PutsTheNewFileInPlaceOfTheOldOne) {
    test::TempFolder folder;
    const auto final_name = folder / "config.toml";
    const auto temporary = folder / "config.toml.part";
    test::write_file(final_name, "language = \"fr\"\n");
    const std::string content = "language = \"en\"\nnight = true\n";

    ASSERT_TRUE(write_file_durably(temporary, content));
    const auto replaced = replace_file(temporary, final_name);
    ASSERT_TRUE(replaced) << replaced.error().message();

    EXPECT_EQ(test::read_file(final_name), content);
    // Comparing the whole listing also proves that the ".part" name is gone after the move.
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"config.toml"});
}

TEST(ReplaceFile, LeavesTheOldFileWhenThereIsNothingToMove) {
    test::TempFolder folder;
    const auto final_name = folder / "image";
    test::write_file(final_name, "old");

    const auto replaced = replace_file(folder / "missing.part", final_name);
    ASSERT_FALSE(replaced);
    EXPECT_EQ(replaced.error(), std::errc::no_such_file_or_directory);
    EXPECT_EQ(test::read_file(final_name), "old");
}

TEST(WriteFileDurably, ReplacesOlderContentWithExactlyTheBytes) {
    test::TempFolder folder;
    const auto path = folder / "image.part";
    // A NUL, two bytes above ASCII and a line break: content that any handling as text or as a C
    // string would cut or change.
    const std::vector<std::byte> bytes{std::byte{0}, std::byte{0xff}, std::byte{'\n'}, std::byte{0x80}};
    // Longer than the four new bytes, so a write that did not shorten the file would leave a tail
    // behind.
    test::write_file(path, "a much longer older content that must not survive");

    const auto written = write_file_durably(path, bytes);
    ASSERT_TRUE(written) << written.error().message();
    // The explicit length matters: without it the string would end at the leading NUL and be
    // empty.
    EXPECT_EQ(test::read_file(path), std::string("\0\xff\n\x80", 4));
}

TEST(WriteFileDurably, CreatesANewFileWithTheGivenMode) {
    test::TempFolder folder;
    const auto path = folder / "config.toml.part";
    ASSERT_TRUE(write_file_durably(path, std::string_view("steam_api_key = \"k\"\n"),
                                   std::filesystem::perms::owner_read | std::filesystem::perms::owner_write));
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits of st_mode; owner read (0400) and owner write (0200) make
    // 0600.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(test::read_file(path), "steam_api_key = \"k\"\n");
}

TEST(WriteFileDurably, FailsInAFolderThatDoesNotExist) {
    test::TempFolder folder;
    const auto written = write_file_durably(folder / "no-folder" / "file", std::string_view("x"));
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), std::errc::no_such_file_or_directory);
}

TEST(ReadFileIfExists, GivesTheWholeContentOrNoneForAMissingFile) {
    test::TempFolder folder;
    // Longer than one read and with a NUL byte inside.
    std::string content(200'000, 'z');
    content[70'000] = '\0';
    test::write_file(folder / "long", content);
    test::write_file(folder / "empty", "");

    // The result has two layers: the outer one holds a value or an error, the inner optional is
    // empty when there is no file.
    EXPECT_EQ(read_file_if_exists(folder / "long").value(), content);
    const auto bytes = read_bytes_if_exists(folder / "long").value();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), content);
    EXPECT_EQ(read_file_if_exists(folder / "empty").value(), std::string());

    EXPECT_EQ(read_file_if_exists(folder / "missing").value(), std::nullopt);
    // A missing parent folder counts as a missing file, not as an error.
    EXPECT_EQ(read_bytes_if_exists(folder / "no-folder" / "missing").value(), std::nullopt);
    // A folder exists but has no content to read, so this must be an error and not the empty
    // optional.
    const auto folder_itself = read_file_if_exists(folder.path());
    ASSERT_FALSE(folder_itself);
    EXPECT_EQ(folder_itself.error(), std::errc::is_a_directory);
}

}  // namespace
}  // namespace zendrift::platform
