#include "infra/images/load_image.hpp"

#include <algorithm>
#include <mutex>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <boost/asio/experimental/awaitable_operators.hpp>

#include "infra/images/decode.hpp"
#include "infra/runtime/limited.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/runtime/sleep.hpp"
#include "infra/runtime/watch.hpp"
#include "platform/log.hpp"

namespace zendrift::images {

namespace {

namespace asio = boost::asio;

constexpr std::string_view log_target = "zendrift::images";

// A refused picture is logged once per address: every row and page showing
// it asks for it again, and the first line says all there is.
void log_unavailable(const ImageStore& store, const std::string& url, const InfraError& error) {
    if (error.is<InfraError::Image>() && !store.failed_downloads().first_refusal(url)) return;
    log::warn(log_target, "image unavailable", {log::text("url", url), log::display("error", error.display())});
}

// The check of a download: its picture is kept in `picture`, so the bytes
// that were just decoded are not decoded again.
asio::awaitable<std::expected<void, InfraError>> decode_download(runtime::Runtime& runtime, ImageBytes bytes,
                                                                 std::uint32_t max_edge,
                                                                 std::optional<Picture>& picture) {
    auto decoding = decode(runtime, std::move(bytes), max_edge);
    auto decoded = co_await std::move(decoding);
    if (!decoded) co_return std::unexpected(std::move(decoded.error()));
    picture = std::move(*decoded);
    co_return std::expected<void, InfraError>{};
}

// The bytes of a cache file decoded into the memory cache.
asio::awaitable<std::optional<Picture>> decode_cached(ImageStores stores, ImageBytes bytes, std::filesystem::path path,
                                                      std::string url, std::uint32_t max_edge) {
    runtime::Runtime& runtime = stores.disk.runtime();
    auto decoding = decode(runtime, std::move(bytes), max_edge);
    auto picture = co_await std::move(decoding);
    if (!picture) {
        if (picture.error().is<InfraError::Image>()) {
            // A cached file that no longer decodes: the next request downloads it again.
            auto removal = [path] {
                std::error_code ignored;
                std::filesystem::remove(path, ignored);
            };
            co_await runtime.run_blocking(std::move(removal));
        }
        log_unavailable(stores.disk, url, picture.error());
        co_return std::nullopt;
    }
    stores.memory->insert(ImageKey{std::move(url), max_edge}, *picture);
    co_return std::move(*picture);
}

struct CachedRead {
    // The caches had the address: its picture, or none when it could not be
    // read or no longer decodes.
    bool found = false;
    std::optional<Picture> picture;
};

asio::awaitable<CachedRead> read_from_caches(ImageStores stores, std::string url, std::uint32_t max_edge) {
    if (auto hit = stores.memory->lookup(ImageKey{url, max_edge})) co_return CachedRead{true, std::move(*hit)};
    std::filesystem::path path = cache_file_path(stores.disk.images_folder(), url);
    auto reading = read_cached(stores.disk.runtime(), path);
    auto cached = co_await std::move(reading);
    if (!cached) {
        log_unavailable(stores.disk, url, cached.error());
        co_return CachedRead{true, std::nullopt};
    }
    if (!*cached) co_return CachedRead{};
    auto decoding = decode_cached(std::move(stores), std::move(**cached), std::move(path), std::move(url), max_edge);
    std::optional<Picture> picture = co_await std::move(decoding);
    co_return CachedRead{true, std::move(picture)};
}

// The file is read once more under its lock: another load may have stored it meanwhile.
asio::awaitable<std::optional<Picture>> download(ImageStores stores, std::string url, std::uint32_t max_edge) {
    runtime::Runtime& runtime = stores.disk.runtime();
    std::filesystem::path path = cache_file_path(stores.disk.images_folder(), url);
    // Set only when the bytes were downloaded (and so decoded by the check).
    std::optional<Picture> downloaded;
    DownloadCheck check = [&runtime, max_edge, &downloaded](const ImageBytes& bytes) {
        return decode_download(runtime, bytes, max_edge, downloaded);
    };
    auto fetching = fetch(stores.disk, url, path, std::move(check));
    auto bytes = co_await std::move(fetching);
    if (!bytes) {
        log_unavailable(stores.disk, url, bytes.error());
        co_return std::nullopt;
    }
    if (downloaded) {
        stores.memory->insert(ImageKey{std::move(url), max_edge}, *downloaded);
        co_return std::move(*downloaded);
    }
    auto decoding = decode_cached(std::move(stores), std::move(*bytes), std::move(path), std::move(url), max_edge);
    co_return co_await std::move(decoding);
}

// What the loads of one batch share, across the task that loads and the one
// that waits for the caches' part; every member below the lock is under it.
struct Batch {
    Batch(ImageStores stores_, std::uint32_t max_edge_, std::vector<std::string> addresses_)
        : stores(std::move(stores_)), max_edge(max_edge_), addresses(std::move(addresses_)),
          done(addresses.size(), false), arrivals(addresses.size()) {}
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;
    ~Batch() { end(); }

    const ImageStores stores;
    const std::uint32_t max_edge;
    const std::vector<std::string> addresses;
    // How many addresses were read from the caches or found missing there.
    runtime::Watch<std::size_t> read{0};

    std::optional<std::size_t> take_read() {
        const std::lock_guard lock(mutex);
        if (next_read == addresses.size()) return std::nullopt;
        return next_read++;
    }

    void read_done(std::size_t index, CachedRead cached) {
        std::size_t count = 0;
        {
            const std::lock_guard lock(mutex);
            if (!cached.found) downloads.push_back(index);
            count = ++read_count;
        }
        if (cached.found) finish(index, std::move(cached.picture));
        read.set(count);
    }

    // A download nobody waits for any more is skipped; one under way is let
    // finish, for the caches (a page shown again soon wants the same pictures).
    std::optional<std::size_t> take_download() {
        const std::lock_guard lock(mutex);
        while (next_download < downloads.size()) {
            const std::size_t index = downloads[next_download++];
            if (handed_over && arrivals[index].expired()) {
                done[index] = true;
                continue;
            }
            return index;
        }
        return std::nullopt;
    }

    void finish(std::size_t index, std::optional<Picture> picture) {
        std::shared_ptr<PictureArrival> arrival;
        {
            const std::lock_guard lock(mutex);
            done[index] = true;
            if (!handed_over) {
                if (picture) pictures.insert_or_assign(addresses[index], std::move(*picture));
                return;
            }
            arrival = arrivals[index].lock();
        }
        if (arrival) arrival->deliver(std::move(picture));
    }

    // What is there now, and a picture still coming for each address still loading.
    PictureMap hand_over() {
        const std::lock_guard lock(mutex);
        handed_over = true;
        PictureMap shown = std::move(pictures);
        if (ended) return shown;
        for (std::size_t index = 0; index < addresses.size(); ++index) {
            if (done[index]) continue;
            auto arrival = std::make_shared<PictureArrival>();
            arrivals[index] = arrival;
            shown.insert_or_assign(addresses[index], Picture::coming(std::move(arrival)));
        }
        return shown;
    }

    bool is_handed_over() {
        const std::lock_guard lock(mutex);
        return handed_over;
    }

    // The loading is over, whether it ended or was dropped: nothing more comes.
    void end() {
        std::vector<std::shared_ptr<PictureArrival>> waiting;
        {
            const std::lock_guard lock(mutex);
            ended = true;
            for (const std::weak_ptr<PictureArrival>& arrival : arrivals) {
                if (auto live = arrival.lock()) waiting.push_back(std::move(live));
            }
        }
        for (const auto& arrival : waiting) arrival->deliver(std::nullopt);
    }

private:
    std::mutex mutex;
    std::size_t next_read = 0;
    std::size_t read_count = 0;
    std::vector<std::size_t> downloads;
    std::size_t next_download = 0;
    std::vector<bool> done;
    PictureMap pictures;  // until the hand-over
    bool handed_over = false;
    bool ended = false;
    std::vector<std::weak_ptr<PictureArrival>> arrivals;  // from the hand-over
};

// A parameter of the loading task, so that the batch ends even when the
// runtime destroys the task before it started.
class BatchEnd {
public:
    explicit BatchEnd(std::shared_ptr<Batch> batch) : batch_(std::move(batch)) {}
    BatchEnd(BatchEnd&& other) noexcept = default;
    BatchEnd& operator=(BatchEnd&&) = delete;
    ~BatchEnd() {
        if (batch_) batch_->end();
    }

private:
    std::shared_ptr<Batch> batch_;
};

// One of at most 8: reads the next address from the caches until none is
// left, then downloads what they lacked, so that no read waits behind a
// download.
asio::awaitable<void> batch_worker(std::shared_ptr<Batch> batch) {
    while (const std::optional<std::size_t> index = batch->take_read()) {
        auto reading = read_from_caches(batch->stores, batch->addresses[*index], batch->max_edge);
        CachedRead cached = co_await std::move(reading);
        batch->read_done(*index, std::move(cached));
    }
    while (const std::optional<std::size_t> index = batch->take_download()) {
        auto loading = download(batch->stores, batch->addresses[*index], batch->max_edge);
        std::optional<Picture> picture = co_await std::move(loading);
        batch->finish(*index, std::move(picture));
    }
}

asio::awaitable<void> run_batch(std::shared_ptr<Batch> batch, [[maybe_unused]] BatchEnd end) {
    // Each worker takes the batch's next address itself: the jobs are the workers.
    const std::size_t count = std::min(max_pending_loads, batch->addresses.size());
    auto worker = [batch](std::size_t) { return batch_worker(batch); };
    auto working = runtime::run_limited(count, count, std::move(worker));
    co_await std::move(working);
}

// Aborts the loading task when the waiting one unwinds before the hand-over.
class StopUnlessHandedOver {
public:
    StopUnlessHandedOver(std::shared_ptr<Batch> batch, runtime::TaskHandle task)
        : batch_(std::move(batch)), task_(std::move(task)) {}
    StopUnlessHandedOver(const StopUnlessHandedOver&) = delete;
    StopUnlessHandedOver& operator=(const StopUnlessHandedOver&) = delete;
    ~StopUnlessHandedOver() {
        if (!batch_->is_handed_over()) task_.abort();
    }

private:
    std::shared_ptr<Batch> batch_;
    runtime::TaskHandle task_;
};

}  // namespace

asio::awaitable<std::optional<Picture>> load_image(ImageStores stores, std::string url, std::uint32_t max_edge) {
    auto reading = read_from_caches(stores, url, max_edge);
    CachedRead cached = co_await std::move(reading);
    if (cached.found) co_return std::move(cached.picture);
    auto loading = download(std::move(stores), std::move(url), max_edge);
    co_return co_await std::move(loading);
}

asio::awaitable<PictureMap> load_many(ImageStores stores, std::vector<std::string> addresses, std::uint32_t max_edge,
                                      std::chrono::milliseconds wait_limit) {
    using namespace asio::experimental::awaitable_operators;
    std::vector<std::string> distinct;
    {
        std::unordered_set<std::string_view> seen;
        for (const std::string& address : addresses) {
            if (seen.insert(address).second) distinct.push_back(address);
        }
    }
    if (distinct.empty()) co_return PictureMap{};

    runtime::Runtime& runtime = stores.disk.runtime();
    auto batch = std::make_shared<Batch>(std::move(stores), max_edge, std::move(distinct));
    BatchEnd end(batch);
    asio::awaitable<void> loading = run_batch(batch, std::move(end));
    const runtime::TaskHandle task = runtime.spawn(std::move(loading));
    const StopUnlessHandedOver stop(batch, task);

    const std::size_t count = batch->addresses.size();
    auto all_read = batch->read.wait_until([count](std::size_t read) { return read >= count; });
    auto limit = runtime::sleep_for(wait_limit);
    auto first = std::move(all_read) || std::move(limit);
    co_await std::move(first);
    co_return batch->hand_over();
}

asio::awaitable<std::optional<Picture>> load_one(ImageStores stores, std::string url, std::uint32_t max_edge) {
    std::vector<std::string> addresses{url};
    auto loading = load_many(std::move(stores), std::move(addresses), max_edge);
    PictureMap pictures = co_await std::move(loading);
    const auto found = pictures.find(url);
    if (found == pictures.end()) co_return std::nullopt;
    co_return std::move(found->second);
}

}  // namespace zendrift::images
