#include "infra/images/load_image.hpp"

#include <exception>
#include <system_error>
#include <unordered_set>
#include <utility>

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/deferred.hpp>
#include <boost/asio/experimental/parallel_group.hpp>
#include <boost/asio/this_coro.hpp>
#include <boost/asio/use_awaitable.hpp>

#include "infra/images/decode.hpp"
#include "infra/runtime/runtime.hpp"
#include "platform/log.hpp"

namespace zendrift::images {

namespace {

namespace asio = boost::asio;

constexpr std::string_view log_target = "zendrift::images";

void log_unavailable(const std::string& url, const InfraError& error) {
    log::warn(log_target, "image unavailable", {log::text("url", url), log::display("error", error.display())});
}

// What the workers of one batch share. They all run on the calling task's
// executor (its strand), so they take turns and need no lock.
struct Batch {
    Batch(ImageStores stores_, std::uint32_t max_edge_) : stores(std::move(stores_)), max_edge(max_edge_) {}

    ImageStores stores;
    std::uint32_t max_edge;
    std::vector<std::string> addresses;
    std::size_t next = 0;
    PictureMap pictures;
};

// One of at most 8: loads the next address not yet taken until none is left,
// so a new load starts as soon as one finishes.
asio::awaitable<void> batch_worker(std::shared_ptr<Batch> batch) {
    while (batch->next < batch->addresses.size()) {
        std::string url = batch->addresses[batch->next++];
        auto loading = load_image(batch->stores, url, batch->max_edge);
        std::optional<Picture> picture = co_await std::move(loading);
        if (picture) batch->pictures.insert_or_assign(std::move(url), std::move(*picture));
    }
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

}  // namespace

asio::awaitable<std::optional<Picture>> load_image(ImageStores stores, std::string url, std::uint32_t max_edge) {
    ImageKey key{url, max_edge};
    if (auto hit = stores.memory->lookup(key)) co_return std::move(*hit);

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
        log_unavailable(url, bytes.error());
        co_return std::nullopt;
    }
    if (downloaded) {
        stores.memory->insert(std::move(key), *downloaded);
        co_return std::move(*downloaded);
    }

    auto decoding = decode(runtime, std::move(*bytes), max_edge);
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
        log_unavailable(url, picture.error());
        co_return std::nullopt;
    }

    stores.memory->insert(std::move(key), *picture);
    co_return std::move(*picture);
}

asio::awaitable<PictureMap> load_many(ImageStores stores, std::vector<std::string> addresses, std::uint32_t max_edge) {
    auto batch = std::make_shared<Batch>(std::move(stores), max_edge);
    std::unordered_set<std::string_view> seen;
    for (const std::string& address : addresses) {
        if (seen.insert(address).second) batch->addresses.push_back(address);
    }
    if (batch->addresses.empty()) co_return PictureMap{};

    const auto executor = co_await asio::this_coro::executor;
    using Worker = decltype(asio::co_spawn(executor, batch_worker(batch), asio::deferred));
    std::vector<Worker> workers;
    const std::size_t count = std::min(max_pending_loads, batch->addresses.size());
    for (std::size_t i = 0; i < count; ++i) workers.push_back(asio::co_spawn(executor, batch_worker(batch), asio::deferred));

    // Waits for every worker; aborting this task cancels each of them.
    auto group = asio::experimental::make_parallel_group(std::move(workers));
    auto waiting = group.async_wait(asio::experimental::wait_for_all(), asio::use_awaitable);
    auto [order, failures] = co_await std::move(waiting);
    for (const std::exception_ptr& failure : failures) {
        if (failure) std::rethrow_exception(failure);
    }
    co_return std::move(batch->pictures);
}

}  // namespace zendrift::images
