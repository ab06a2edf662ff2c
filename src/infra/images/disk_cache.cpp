#include "infra/images/disk_cache.hpp"

#include <system_error>
#include <utility>

#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <fmt/format.h>

#include "infra/http/request.hpp"
#include "infra/runtime/runtime.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace zendrift::images {

namespace {

namespace asio = boost::asio;

constexpr std::string_view log_target = "zendrift_infra::images";

// An http(s) address must name a host, as a browser's parser requires.
std::expected<boost::urls::url, std::string> parse_absolute(std::string_view text) {
    auto parsed = boost::urls::parse_uri(text);
    if (!parsed) return std::unexpected(fmt::format("not an absolute URL ({})", parsed.error().message()));
    const auto scheme = parsed->scheme_id();
    const bool needs_host = scheme == boost::urls::scheme::http || scheme == boost::urls::scheme::https;
    if (needs_host && parsed->encoded_host().empty()) return std::unexpected(std::string("the address has no host"));
    return boost::urls::url(*parsed);
}

// Folder, temporary file, then the rename over the cache file. A temporary
// file that could not be finished is removed rather than left to pile up.
std::optional<InfraError> store_body(const std::filesystem::path& folder, const std::filesystem::path& path,
                                     std::atomic<std::uint64_t>& counter, const ImageBytes& body) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code) return error::io_error(folder, code);
    std::filesystem::path temp = path;
    temp += fmt::format(".{}.part", counter.fetch_add(1));
    // write_file_durably removes what it wrote when the write itself fails.
    if (auto written = platform::write_file_durably(temp, std::span<const std::byte>(body)); !written) {
        return error::io_error(temp, written.error());
    }
    if (auto moved = platform::replace_file(temp, path); !moved) {
        std::error_code ignored;
        std::filesystem::remove(temp, ignored);
        return error::io_error(path, moved.error());
    }
    return std::nullopt;
}

}  // namespace

std::string cache_file_name(std::string_view address) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : address) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    return fmt::format("{:016x}", hash);
}

std::filesystem::path cache_file_path(const std::filesystem::path& images_folder, std::string_view address) {
    return images_folder / cache_file_name(address);
}

ImageStore::ImageStore(std::filesystem::path images_folder, std::shared_ptr<http::Client> http,
                       std::shared_ptr<runtime::Runtime> runtime, SteadyNow now)
    : shared_(std::make_shared<Shared>(std::move(now))) {
    shared_->images_folder = std::move(images_folder);
    shared_->http = std::move(http);
    shared_->runtime = std::move(runtime);
}

std::size_t ImageStore::locked_paths() const {
    std::lock_guard lock(shared_->map_mutex);
    return shared_->locks.size();
}

std::size_t ImageStore::waiting_fetches() const {
    std::lock_guard lock(shared_->map_mutex);
    std::size_t waiting = 0;
    for (const auto& [path, file_lock] : shared_->locks) waiting += file_lock->waiting();
    return waiting;
}

FileLockGuard::FileLockGuard(const ImageStore& store, std::filesystem::path path)
    : path_(std::move(path)), store_(store.shared_) {
    std::lock_guard lock(store_->map_mutex);
    auto& entry = store_->locks[path_];
    if (!entry) entry = std::make_shared<FifoLock>();
    lock_ = entry;
}

FileLockGuard::~FileLockGuard() {
    if (!lock_) return;
    // The guard's own reference is dropped under the map's lock too: dropped
    // after it, two guards releasing at once could each see the other and
    // both keep the entry, leaving it in the map for good.
    std::lock_guard lock(store_->map_mutex);
    if (lock_.use_count() < 3) store_->locks.erase(path_);
    lock_.reset();
}

asio::awaitable<std::expected<std::optional<ImageBytes>, InfraError>> read_cached(runtime::Runtime& runtime,
                                                                                   std::filesystem::path path) {
    auto job = [path]() { return platform::read_bytes_if_exists(path); };
    auto outcome = co_await runtime.run_blocking(std::move(job));
    if (!outcome) {
        co_return std::unexpected(InfraError(InfraError::Io{std::move(path), ErrorCause{"Task", "background task failed"}}));
    }
    if (!*outcome) co_return std::unexpected(error::io_error(std::move(path), outcome->error()));
    co_return std::move(**outcome);
}

asio::awaitable<std::expected<ImageBytes, InfraError>> fetch(ImageStore store, std::string address,
                                                              std::filesystem::path path, DownloadCheck check) {
    runtime::Runtime& runtime = store.runtime();
    {
        auto cached = co_await read_cached(runtime, path);
        if (!cached) co_return std::unexpected(std::move(cached.error()));
        if (*cached) co_return std::move(**cached);
    }
    if (std::optional<InfraError> failed = store.failed_downloads().recall(address)) {
        co_return std::unexpected(std::move(*failed));
    }

    // Declared in this order so that unwinding unlocks before releasing the claim.
    FileLockGuard claim(store, path);
    co_await claim.lock().lock();
    FifoLock::Holder holding(claim.lock());

    {
        // Another fetch of the same file may have stored it, or failed, while this one waited.
        auto cached = co_await read_cached(runtime, path);
        if (!cached) co_return std::unexpected(std::move(cached.error()));
        if (*cached) co_return std::move(**cached);
    }
    if (std::optional<InfraError> failed = store.failed_downloads().recall(address)) {
        co_return std::unexpected(std::move(*failed));
    }

    auto url = parse_absolute(address);
    if (!url) co_return std::unexpected(InfraError(InfraError::InvalidUrl{address, std::move(url.error())}));
    const boost::urls::url_view view = *url;
    auto getting = http::get(store.http(), view, http::PICTURE_BODY_LIMIT);
    auto body = co_await std::move(getting);
    if (!body) {
        store.failed_downloads().remember(address, body.error());
        co_return std::unexpected(std::move(body.error()));
    }

    // Judged before anything is written: a picture that fails to decode (or
    // brings the decoder down) is then never read back at a later start.
    auto checking = check(*body);
    auto accepted = co_await std::move(checking);
    if (!accepted) co_return std::unexpected(std::move(accepted.error()));

    ImageBytes copy = *body;  // the caller gets the same bytes
    auto job = [folder = store.images_folder(), path, counter = store.temp_counter(), bytes = std::move(copy)]() {
        return store_body(folder, path, *counter, bytes);
    };
    auto stored = co_await runtime.run_blocking(std::move(job));
    if (!stored || *stored) {
        const InfraError& failure = stored ? **stored : stored.error();
        log::warn(log_target, "downloaded image could not be written to the disk cache",
                  {log::display("error", failure.display())});
    }
    holding.release();
    co_return std::move(*body);
}

}  // namespace zendrift::images
