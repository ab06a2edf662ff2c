/*
 * Fills the disk cache ahead of use. prefetch first asks is_cached and ends there on a hit;
 * otherwise it hands the fetch a check that decodes the downloaded bytes at a very small size.
 * Only the verdict of that decoding counts, and the bytes that come back are not used here.
 */
#include "infra/images/prefetch.hpp"

#include <filesystem>
#include <system_error>
#include <utility>

#include "infra/images/decode.hpp"
#include "infra/runtime/runtime.hpp"
#include "platform/log.hpp"

namespace zendrift::images {

namespace {

namespace asio = boost::asio;

constexpr std::string_view log_target = "zendrift::images";

// The decoding only judges the download, so its picture may be tiny.
constexpr std::uint32_t check_edge = 16;

// Takes the bytes by value so that the coroutine frame holds them across the wait. The picture is
// dropped and only an error is passed on.
asio::awaitable<std::expected<void, InfraError>> decodes(runtime::Runtime& runtime, ImageBytes bytes) {
    auto decoding = decode(runtime, std::move(bytes), check_edge);
    auto decoded = co_await std::move(decoding);
    if (!decoded) co_return std::unexpected(std::move(decoded.error()));
    co_return std::expected<void, InfraError>{};
}

}  // namespace

asio::awaitable<bool> is_cached(ImageStore store, std::string address) {
    // The path is worked out before the job is handed over, so the job owns all it needs.
    auto job = [path = cache_file_path(store.images_folder(), address)] {
        std::error_code error;
        const bool exists = std::filesystem::exists(path, error);
        return exists && !error;
    };
    auto testing = store.runtime().run_blocking(std::move(job));
    std::expected<bool, InfraError> exists = co_await std::move(testing);
    // False both when the job could not run and when it found no file.
    co_return exists && *exists;
}

asio::awaitable<void> prefetch(ImageStore store, std::string address) {
    auto testing = is_cached(store, address);
    if (co_await std::move(testing)) co_return;

    runtime::Runtime& runtime = store.runtime();
    DownloadCheck check = [&runtime](const ImageBytes& bytes) { return decodes(runtime, bytes); };
    std::filesystem::path path = cache_file_path(store.images_folder(), address);
    auto fetching = fetch(store, address, std::move(path), std::move(check));
    std::expected<ImageBytes, InfraError> fetched = co_await std::move(fetching);
    if (!fetched) {
        log::debug(log_target, "image could not be fetched ahead",
                   {log::text("url", address), log::display("error", fetched.error().display())});
    }
}

}  // namespace zendrift::images
