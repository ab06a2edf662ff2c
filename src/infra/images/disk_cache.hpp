#pragma once
// The image disk cache: one file per image address in the "images" folder,
// downloaded at most once at a time per file and moved into place whole, so
// a reader sees either no file or a complete one.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/asio/awaitable.hpp>

#include "infra/error.hpp"
#include "infra/images/failed_downloads.hpp"
#include "infra/images/fifo_lock.hpp"

namespace zendrift::http {
class Client;
}
namespace zendrift::runtime {
class Runtime;
}

namespace zendrift::images {

using ImageBytes = std::vector<std::byte>;

// The 16 lower-case hexadecimal digits of the address's 64-bit FNV-1a hash.
std::string cache_file_name(std::string_view address);
std::filesystem::path cache_file_path(const std::filesystem::path& images_folder, std::string_view address);

// Copies share the lock map, the temporary-name counter and the memory of
// failed downloads.
class ImageStore {
public:
    // Touches no file: the folder is created by the first write. `now` is the
    // time the memory of failed downloads reads (the steady clock when empty).
    ImageStore(std::filesystem::path images_folder, std::shared_ptr<http::Client> http,
               std::shared_ptr<runtime::Runtime> runtime, SteadyNow now = {});

    const std::filesystem::path& images_folder() const { return shared_->images_folder; }
    const std::shared_ptr<http::Client>& http() const { return shared_->http; }
    runtime::Runtime& runtime() const { return *shared_->runtime; }
    FailedDownloads& failed_downloads() const { return shared_->failed; }

    // Paths with a fetch between claiming and releasing their lock.
    std::size_t locked_paths() const;
    // Fetches queued behind another fetch of the same path.
    std::size_t waiting_fetches() const;

    const std::shared_ptr<std::atomic<std::uint64_t>>& temp_counter() const { return shared_->temp_counter; }

private:
    friend class FileLockGuard;
    struct Shared {
        explicit Shared(SteadyNow now) : failed(std::move(now)) {}
        std::filesystem::path images_folder;
        std::shared_ptr<http::Client> http;
        std::shared_ptr<runtime::Runtime> runtime;
        std::mutex map_mutex;
        std::map<std::filesystem::path, std::shared_ptr<FifoLock>> locks;
        // Its own allocation, so a blocking write can hold it without holding the store.
        std::shared_ptr<std::atomic<std::uint64_t>> temp_counter = std::make_shared<std::atomic<std::uint64_t>>(0);
        FailedDownloads failed;
    };

    std::shared_ptr<Shared> shared_;
};

// One fetch's claim on the lock-map entry of its path. The entry goes when
// the last claim on it is released, so the map only holds paths in use.
class FileLockGuard {
public:
    FileLockGuard(const ImageStore& store, std::filesystem::path path);
    FileLockGuard(FileLockGuard&& other) noexcept = default;
    FileLockGuard& operator=(FileLockGuard&&) = delete;
    ~FileLockGuard();

    FifoLock& lock() const { return *lock_; }

private:
    std::filesystem::path path_;
    std::shared_ptr<ImageStore::Shared> store_;
    std::shared_ptr<FifoLock> lock_;
};

// Nothing when the file does not exist, else its whole content; Io otherwise.
// Read on the blocking pool.
boost::asio::awaitable<std::expected<std::optional<ImageBytes>, InfraError>> read_cached(runtime::Runtime& runtime,
                                                                                          std::filesystem::path path);

// Judges a download before it is stored, under the file's lock: bytes it
// refuses are never written, so a picture that does not decode is never kept.
using DownloadCheck = std::function<boost::asio::awaitable<std::expected<void, InfraError>>(const ImageBytes&)>;

// The bytes of `address` from its cache file `path`, or else downloaded,
// passed by `check` and stored there. A refusal by `check` is returned as its
// error; a failure to store is logged, never returned. A download that failed
// is not tried again while the store remembers it: its error is returned.
boost::asio::awaitable<std::expected<ImageBytes, InfraError>> fetch(ImageStore store, std::string address,
                                                                     std::filesystem::path path, DownloadCheck check);

}  // namespace zendrift::images
