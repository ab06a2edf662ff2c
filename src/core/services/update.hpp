#pragma once
// The update check (the release manifest, validated and compared with the
// running version) and the installer download into the updates folder.
//
// Both requests go over https only (plain http is accepted for a loopback
// host alone) and their redirects may not leave https. The installer is
// streamed to a temporary file while its digest is computed, never held in
// memory, and the transfer stops as soon as it outgrows the announced size.

#include <chrono>
#include <expected>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <boost/asio/awaitable.hpp>
#include <boost/url/url_view.hpp>

#include "infra/api/manifest.hpp"
#include "infra/api/requests.hpp"
#include "infra/error.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/version.hpp"

namespace zendrift::services::update {

// The installer request alone gets this whole-request time-out.
inline constexpr std::chrono::seconds INSTALLER_TIMEOUT{600};

// Another download holds the updates folder; it reports its own outcome.
struct AlreadyDownloading {
    bool operator==(const AlreadyDownloading&) const = default;
};
using DownloadError = std::variant<AlreadyDownloading, InfraError>;

// Shared by copies: they read the same source and share the one download slot.
class UpdateClient {
public:
    // The file work of the download runs on the runtime's blocking pool.
    UpdateClient(api::UpdateSource source, std::shared_ptr<runtime::Runtime> runtime);

    // The manifest decoded and checked into a Release.
    boost::asio::awaitable<std::expected<api::Release, InfraError>> fetch_release() const;

    // Streams the installer into the updates folder under its temporary name
    // and checks its size and SHA-256; only then empties the folder of what
    // earlier downloads left and moves the new file to its final name, which
    // is returned. On failure the folder holds what it held before.
    boost::asio::awaitable<std::expected<std::filesystem::path, DownloadError>> download(api::Release release) const;

    struct Shared;

private:
    std::shared_ptr<Shared> shared_;
};

// The release when its version is strictly greater than `running`, else none.
boost::asio::awaitable<std::expected<std::optional<api::Release>, ServiceError>> check(const UpdateClient& client,
                                                                                       Version running);

// https, or http to a loopback address (127.0.0.0/8, ::1, localhost).
bool is_allowed_address(boost::urls::url_view url);

// The name with the text after its last "." replaced by "part"; "." and
// "part" appended when the name has no dot or only a leading one.
std::string part_file_name(std::string_view installer);

}  // namespace zendrift::services::update
