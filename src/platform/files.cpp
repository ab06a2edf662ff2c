#include "platform/files.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace zendrift::platform {
namespace {

std::error_code last_error() { return {errno, std::generic_category()}; }

std::expected<void, std::error_code> write_all(int fd, std::span<const std::byte> bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::unexpected(last_error());
        }
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return {};
}

// Makes the new directory entry itself survive a crash. Best effort: the
// rename has happened either way, and some file systems refuse fsync on a
// directory.
void sync_folder_of(const std::filesystem::path& file) {
    auto folder = file.parent_path();
    if (folder.empty()) {
        folder = ".";
    }
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return;
    }
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::expected<void, std::error_code> replace_file(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return std::unexpected(last_error());
    }
    sync_folder_of(to);
    return {};
}

std::expected<void, std::error_code> move_file_no_replace(const std::filesystem::path& from,
                                                          const std::filesystem::path& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return std::unexpected(last_error());
        // File systems without the flag (some network ones): a hard link is
        // just as unable to replace a name, and the old name then goes.
        if (::link(from.c_str(), to.c_str()) != 0) return std::unexpected(last_error());
        if (::unlink(from.c_str()) != 0) return std::unexpected(last_error());
    }
    sync_folder_of(to);
    return {};
}

std::expected<void, std::error_code> write_file_durably(const std::filesystem::path& path,
                                                        std::span<const std::byte> bytes,
                                                        std::filesystem::perms mode) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        return std::unexpected(last_error());
    }

    auto result = write_all(fd, bytes);
    if (result && ::fsync(fd) != 0) {
        result = std::unexpected(last_error());
    }
    // close() can report a delayed write error (NFS, quota): it counts.
    if (::close(fd) != 0 && result && errno != EINTR) {
        result = std::unexpected(last_error());
    }
    if (!result) {
        ::unlink(path.c_str());
    }
    return result;
}

std::expected<void, std::error_code> write_file_durably(const std::filesystem::path& path,
                                                        std::string_view bytes,
                                                        std::filesystem::perms mode) {
    return write_file_durably(path, std::as_bytes(std::span(bytes.data(), bytes.size())), mode);
}

}  // namespace zendrift::platform
