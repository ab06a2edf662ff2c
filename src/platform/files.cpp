/*
 * Reads, writes and moves files through POSIX calls, returning errno values as error codes instead
 * of throwing. Writing durably and then renaming over the target with replace_file gives an update
 * that readers see either whole or not at all. The moves also sync the target's folder, so that
 * the new name survives a crash.
 */
#include "platform/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

namespace zendrift::platform {
namespace {

// Must be called before anything else that may change errno, such as close.
std::error_code last_error() { return {errno, std::generic_category()}; }

// write may take fewer bytes than asked: if 4 of 10 go out, the loop goes on with the remaining 6.
// A call interrupted by a signal is repeated.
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
    // A bare name such as "app.db" has no parent path and lies in the working directory.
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

template <class Bytes>
std::expected<std::optional<Bytes>, std::error_code> read_if_exists(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // Only a missing file gives an empty optional; an existing empty file gives empty content,
        // and other failures are errors.
        if (errno == ENOENT) return std::optional<Bytes>{};
        return std::unexpected(last_error());
    }
    Bytes content;
    struct stat status {};
    // The size is only a hint to save reallocations. The loop reads until end of file, since the
    // file may grow meanwhile and some, such as those under /proc, report size 0.
    if (::fstat(fd, &status) == 0 && status.st_size > 0) content.reserve(static_cast<std::size_t>(status.st_size));
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) continue;
            // Saved first, because close may overwrite errno.
            const std::error_code code = last_error();
            ::close(fd);
            return std::unexpected(code);
        }
        if (got == 0) break;
        const auto* begin = reinterpret_cast<const typename Bytes::value_type*>(buffer.data());
        content.insert(content.end(), begin, begin + got);
    }
    ::close(fd);
    return std::optional<Bytes>(std::move(content));
}

}  // namespace

std::expected<std::optional<std::string>, std::error_code> read_file_if_exists(const std::filesystem::path& path) {
    return read_if_exists<std::string>(path);
}

std::expected<std::optional<std::vector<std::byte>>, std::error_code> read_bytes_if_exists(
    const std::filesystem::path& path) {
    return read_if_exists<std::vector<std::byte>>(path);
}

std::expected<void, std::error_code> replace_file(const std::filesystem::path& from,
                                                  const std::filesystem::path& to) {
    // rename replaces an existing target in one step, but both paths must be on the same file
    // system.
    if (::rename(from.c_str(), to.c_str()) != 0) {
        return std::unexpected(last_error());
    }
    sync_folder_of(to);
    return {};
}

std::expected<void, std::error_code> move_file_no_replace(const std::filesystem::path& from,
                                                          const std::filesystem::path& to) {
    // The kernel checks and renames in one step, so a file that appears at the target at the last
    // moment is refused, not overwritten.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return std::unexpected(last_error());
        // File systems without the flag (some network ones): a hard link is
        // just as unable to replace a name, and the old name then goes.
        if (::link(from.c_str(), to.c_str()) != 0) return std::unexpected(last_error());
        // The old name goes only after the new one exists, so the content always has at least one
        // name.
        if (::unlink(from.c_str()) != 0) return std::unexpected(last_error());
    }
    sync_folder_of(to);
    return {};
}

std::expected<void, std::error_code> write_file_durably(const std::filesystem::path& path,
                                                        std::span<const std::byte> bytes,
                                                        std::filesystem::perms mode) {
    // An existing file is emptied at once, so the write is not atomic by itself. The mode applies
    // only to a newly created file, and the umask still narrows it.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                          static_cast<mode_t>(mode));
    if (fd < 0) {
        return std::unexpected(last_error());
    }

    auto result = write_all(fd, bytes);
    // Without fsync the data could still be only in the page cache when success is reported. The
    // first error is the one kept, here and at close.
    if (result && ::fsync(fd) != 0) {
        result = std::unexpected(last_error());
    }
    // close() can report a delayed write error (NFS, quota): it counts.
    if (::close(fd) != 0 && result && errno != EINTR) {
        result = std::unexpected(last_error());
    }
    // No partial file stays behind; older content at this path was already lost when it was
    // opened.
    if (!result) {
        ::unlink(path.c_str());
    }
    return result;
}

std::expected<void, std::error_code> write_file_durably(const std::filesystem::path& path,
                                                        std::string_view bytes,
                                                        std::filesystem::perms mode) {
    // Views the characters as bytes without copying them; no terminating null is written.
    return write_file_durably(path, std::as_bytes(std::span(bytes.data(), bytes.size())), mode);
}

}  // namespace zendrift::platform
