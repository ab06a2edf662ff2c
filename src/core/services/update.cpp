/*
 * Reads the release manifest, compares its version with the running one, and downloads the
 * installer it names. A download claims the slot in the shared state, resolves the installer's
 * address against the manifest's, and then takes one PartFile through preparation, receiving,
 * verification and the final rename. Creating, flushing, renaming and discarding the file run on
 * the blocking pool, while the received pieces are written from the HTTP body sink. The order
 * matters: nothing already in the updates folder is cleared before the new file has passed verify.
 */
#include "core/services/update.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <system_error>
#include <utility>
#include <vector>

#include <boost/url/grammar/ci_string.hpp>
#include <boost/url/ipv4_address.hpp>
#include <boost/url/ipv6_address.hpp>
#include <boost/url/parse.hpp>
#include <boost/url/url.hpp>
#include <fmt/format.h>
#include <openssl/evp.h>

#include "infra/http/request.hpp"
#include "platform/files.hpp"

namespace zendrift::services::update {

namespace asio = boost::asio;
namespace fs = std::filesystem;

struct UpdateClient::Shared {
    api::UpdateSource source;
    std::shared_ptr<runtime::Runtime> runtime;
    // True from the exchange in download until the DownloadSlot is destroyed; copies of a client
    // see the same flag.
    std::atomic<bool> downloading{false};
};

namespace {

constexpr StaticText INSTALLER_LABEL = "installer";
// The installer is a program the user will start: owner-only, executable.
constexpr mode_t INSTALLER_MODE = 0700;

// Call it directly after the failing system call, before another call can change errno.
std::error_code last_error() { return {errno, std::generic_category()}; }

InfraError refused_address(boost::urls::url_view url) {
    return InfraError::InvalidUrl{std::string(url.buffer()), "updates are only read over https"};
}

InfraError invalid_installer(std::string reason) { return InfraError::Invalid{INSTALLER_LABEL, std::move(reason)}; }

// The same rule as the manifest check: a Release built by other means must
// still not be able to name anything outside the updates folder.
bool is_plain_file_name(std::string_view name) {
    // Refusing a leading dot rules out "." and ".."; the character list below rules out separators
    // and the colon. "setup-1.2.exe" passes, "../x" fails here, and "a/b" fails in the loop.
    if (name.empty() || name.front() == '.') return false;
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '.' || c == '_';
        if (!allowed) return false;
    }
    return true;
}

std::string hex_lower(std::span<const unsigned char> bytes) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const unsigned char b : bytes) {
        // High half first, so the byte 0xAF becomes "af". The letters are lower case because
        // verify compares the digest as exact text.
        out += digits[b >> 4];
        out += digits[b & 0x0F];
    }
    return out;
}

// Incremental digest over the pieces of a download. The first OpenSSL failure clears ok_ for good,
// so callers need not check each update: finish then gives none. Finishing closes the digest, so
// call it once, after the last update.
class Sha256 {
public:
    Sha256() : ctx_(EVP_MD_CTX_new()) {
        ok_ = ctx_ != nullptr && EVP_DigestInit_ex(ctx_.get(), EVP_sha256(), nullptr) == 1;
    }
    void update(std::span<const std::byte> piece) {
        ok_ = ok_ && EVP_DigestUpdate(ctx_.get(), piece.data(), piece.size()) == 1;
    }
    // Lower-case hexadecimal; none when OpenSSL failed at any step.
    std::optional<std::string> finish() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        if (!ok_ || EVP_DigestFinal_ex(ctx_.get(), digest.data(), &length) != 1) return std::nullopt;
        return hex_lower(std::span(digest.data(), length));
    }

private:
    struct Free {
        void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> ctx_;
    bool ok_ = false;
};

// The temporary file being received. Unless committed, it is closed and
// removed when the last holder lets go, so an aborted or failed download
// leaves nothing behind.
class PartFile {
public:
    // Takes ownership of fd, which must be open for writing. limit is the announced size of the
    // installer.
    PartFile(int fd, fs::path path, std::uint64_t limit) : fd_(fd), path_(std::move(path)), limit_(limit) {}
    // A copy would close the same descriptor and unlink the same path a second time.
    PartFile(const PartFile&) = delete;
    PartFile& operator=(const PartFile&) = delete;
    ~PartFile() {
        close_fd();
        if (!committed_) ::unlink(path_.c_str());
    }

    // The body sink: runs on the HTTP client's strand. Writes go to the page
    // cache; the flush to the disk happens later on the blocking pool.
    bool receive(std::span<const std::byte> piece) {
        // While pieces are accepted, received_ stays at or below limit_, so the subtraction cannot
        // wrap, whereas a sum could overflow. With a limit of 100 and 90 received, a piece of 16
        // is refused because only 10 remain.
        if (piece.size() > limit_ - received_) {
            // The refused piece is counted though not written, so that the message in verify shows
            // a size above the announced one, 106 against 100 in that case.
            received_ += piece.size();
            oversized_ = true;
            return false;
        }
        while (!piece.empty()) {
            // A write may take only part of the piece. Just the bytes that were written are hashed
            // and counted, and the loop goes on with the rest, so digest, count and file contents
            // stay in step.
            const ssize_t written = ::write(fd_, piece.data(), piece.size());
            if (written < 0) {
                // Interrupted before anything was written, so the same bytes are tried again.
                if (errno == EINTR) continue;
                // The sink can only answer false, so the cause is kept here for verify to report.
                write_error_ = last_error();
                return false;
            }
            digest_.update(piece.first(static_cast<std::size_t>(written)));
            received_ += static_cast<std::size_t>(written);
            piece = piece.subspan(static_cast<std::size_t>(written));
        }
        return true;
    }

    // fsync and close; blocking.
    std::expected<void, InfraError> flush() {
        std::expected<void, InfraError> result;
        if (::fsync(fd_) != 0) result = std::unexpected(error::io_error(path_, last_error()));
        // The member is cleared before closing, so neither discard nor the destructor closes the
        // descriptor again. It is closed even when fsync failed.
        const int fd = std::exchange(fd_, -1);
        // An fsync error takes precedence over one from close. An interrupted close is not counted
        // as a failure, since fsync has already given its verdict on the data.
        if (::close(fd) != 0 && result && errno != EINTR) {
            result = std::unexpected(error::io_error(path_, last_error()));
        }
        return result;
    }

    // Call it once the file has been moved: the destructor then leaves the temporary name alone,
    // which may by then belong to a later download.
    void commit() { committed_ = true; }
    // Closes and removes now rather than whenever the last holder goes; blocking.
    void discard() {
        close_fd();
        if (!committed_) ::unlink(path_.c_str());
        // Nothing is left to remove. Other holders, such as the body sink, may let go later, and
        // their destructor must not unlink a new file of the same name.
        committed_ = true;
    }

    const fs::path& path() const { return path_; }
    std::uint64_t received() const { return received_; }
    bool oversized() const { return oversized_; }
    const std::optional<std::error_code>& write_error() const { return write_error_; }
    std::optional<std::string> digest() { return digest_.finish(); }

private:
    void close_fd() {
        // Does nothing once the descriptor is gone, so it can follow flush or an earlier discard.
        if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    }

    int fd_;
    fs::path path_;
    std::uint64_t limit_;
    std::uint64_t received_ = 0;
    bool oversized_ = false;
    bool committed_ = false;
    std::optional<std::error_code> write_error_;
    Sha256 digest_;
};

// Creates the updates folder when missing and opens the temporary file; what
// earlier downloads left stays until the new installer has passed its checks.
std::expected<std::shared_ptr<PartFile>, InfraError> prepare_part_file(const fs::path& folder, const fs::path& part,
                                                                      std::uint64_t size) {
    std::error_code code;
    fs::create_directories(folder, code);
    if (code) return std::unexpected(error::io_error(folder, code));
    // O_TRUNC empties a file left under the same name, so that the contents start at zero bytes
    // like received_ and the digest. O_CLOEXEC keeps the descriptor out of programs started
    // meanwhile.
    const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, INSTALLER_MODE);
    if (fd < 0) return std::unexpected(error::io_error(part, last_error()));
    return std::make_shared<PartFile>(fd, part, size);
}

// Best effort: an earlier installer that cannot be removed only takes room.
void remove_all_but(const fs::path& folder, const fs::path& keep) {
    // The paths are collected first and removed afterwards, because the standard does not say
    // whether an open directory iterator notices entries deleted during the walk.
    std::vector<fs::path> earlier;
    std::error_code code;
    for (fs::directory_iterator entry(folder, code), end; !code && entry != end; entry.increment(code)) {
        // Paths are compared by their spelling, not by the file they name, so keep has to be built
        // from the same folder path as the entries.
        if (entry->path() != keep) earlier.push_back(entry->path());
    }
    for (const fs::path& path : earlier) {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
}

// Only a verified installer gets here: the folder is emptied of what earlier
// downloads left, then the new one takes its final name.
std::expected<fs::path, InfraError> finish_part_file(const std::shared_ptr<PartFile>& file, const fs::path& target) {
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // on an incomplete file. A failure here returns before anything earlier is removed.
    if (auto flushed = file->flush(); !flushed) return std::unexpected(std::move(flushed.error()));
    remove_all_but(target.parent_path(), file->path());
    if (auto moved = platform::replace_file(file->path(), target); !moved) {
        return std::unexpected(error::io_error(target, moved.error()));
    }
    file->commit();
    return target;
}

// The verdict on a finished transfer, in the order: what the sink saw, the
// transport, the status, then size and digest.
std::expected<void, InfraError> verify(PartFile& file, http::SendResult response, const api::Release& release) {
    // The sink's findings come before the response, so that the real cause is reported even when
    // the stopped transfer also shows up as a transport error.
    if (file.oversized()) {
        return std::unexpected(invalid_installer(
            fmt::format("{} bytes were received, {} announced", file.received(), release.size)));
    }
    if (file.write_error()) return std::unexpected(error::io_error(file.path(), *file.write_error()));
    if (!response) return std::unexpected(std::move(response.error()));
    // Checked before the size, so that an error page is reported by its status and not as an
    // installer of the wrong length.
    if (auto body = http::check_status(std::move(*response)); !body) return std::unexpected(std::move(body.error()));
    // Larger transfers were caught above, so this finds the short ones, such as 800 bytes of 1000.
    if (file.received() != release.size) {
        return std::unexpected(invalid_installer(
            fmt::format("{} bytes were received, {} announced", file.received(), release.size)));
    }
    const auto digest = file.digest();
    // A digest that OpenSSL could not compute is treated as a mismatch. The release must hold its
    // digest in lower-case hexadecimal to match.
    if (!digest || *digest != release.sha256) {
        return std::unexpected(invalid_installer("its digest is not the one of the release"));
    }
    return {};
}

// Owns the downloading flag and clears it on destruction. As a parameter of run_download it lives
// in the coroutine frame, so the flag is also cleared when the awaitable is dropped without being
// awaited.
class DownloadSlot {
public:
    explicit DownloadSlot(std::shared_ptr<UpdateClient::Shared> shared) : shared_(std::move(shared)) {}
    // The moved-from slot is left with a null pointer, so its destructor does nothing and the flag
    // is cleared only once.
    DownloadSlot(DownloadSlot&& other) noexcept : shared_(std::move(other.shared_)) {}
    DownloadSlot& operator=(DownloadSlot&&) = delete;
    ~DownloadSlot() {
        if (shared_) shared_->downloading.store(false);
    }

private:
    std::shared_ptr<UpdateClient::Shared> shared_;
};

using DownloadResult = std::expected<fs::path, DownloadError>;

DownloadResult failed(InfraError error) { return std::unexpected(DownloadError(std::move(error))); }

asio::awaitable<DownloadResult> run_download(std::shared_ptr<UpdateClient::Shared> shared, DownloadSlot slot,
                                             api::Release release) {
    (void)slot;  // held until the frame goes, abort included
    if (!is_plain_file_name(release.installer)) {
        co_return failed(invalid_installer(fmt::format("`{}` is not a plain file name", release.installer)));
    }
    auto reference = boost::urls::parse_relative_ref(release.installer);
    if (!reference) {
        co_return failed(InfraError::InvalidUrl{release.installer, reference.error().message()});
    }
    boost::urls::url address;
    // The name replaces the last segment of the manifest's path: with a manifest at
    // /app/latest.json, "setup.exe" resolves to /app/setup.exe.
    if (auto resolved = boost::urls::resolve(shared->source.manifest_url, *reference, address); !resolved) {
        co_return failed(InfraError::InvalidUrl{release.installer, resolved.error().message()});
    }
    if (!is_allowed_address(address)) co_return failed(refused_address(address));

    const fs::path folder = shared->source.updates_dir;
    const fs::path target = folder / release.installer;
    // In the same folder as the target, so the final move stays within one directory.
    const fs::path part = folder / part_file_name(release.installer);
    const std::uint64_t size = release.size;
    // Captures copies rather than references, so the work on the pool does not depend on this
    // coroutine's frame.
    auto preparing = [folder, part, size] { return prepare_part_file(folder, part, size); };
    auto prepared = co_await shared->runtime->run_blocking(std::move(preparing));
    // Two layers of result: the outer error comes from running the work on the pool, the inner one
    // from the file work itself.
    if (!prepared) co_return failed(std::move(prepared.error()));
    if (!*prepared) co_return failed(std::move(prepared->error()));
    std::shared_ptr<PartFile> file = std::move(**prepared);

    http::SendOptions options;
    options.timeout = std::chrono::duration_cast<std::chrono::milliseconds>(INSTALLER_TIMEOUT);
    // The sink shares ownership of the file, so the descriptor stays valid for as long as the HTTP
    // client keeps the sink, even if this coroutine is gone.
    options.body_sink = [file](std::span<const std::byte> piece) { return file->receive(piece); };
    options.https_redirects_only = true;
    auto sending = http::send(shared->source.http, address, std::move(options));
    http::SendResult response = co_await std::move(sending);

    if (auto verified = verify(*file, std::move(response), release); !verified) {
        auto discarding = [file] { file->discard(); };
        // Awaited before returning, so the removal has been attempted by the time the caller sees
        // the error. The outcome of this step is not examined; the error from verify is the one
        // reported.
        co_await shared->runtime->run_blocking(std::move(discarding));
        co_return failed(std::move(verified.error()));
    }
    auto finishing = [file, target] { return finish_part_file(file, target); };
    auto finished = co_await shared->runtime->run_blocking(std::move(finishing));
    if (!finished) co_return failed(std::move(finished.error()));
    if (!*finished) co_return failed(std::move(finished->error()));
    co_return std::move(**finished);
}

asio::awaitable<std::expected<api::Release, InfraError>> fetch_release_from(std::shared_ptr<http::Client> http,
                                                                            boost::urls::url url) {
    http::SendOptions options;
    options.https_redirects_only = true;
    auto sending = http::send(http, url, std::move(options));
    http::SendResult response = co_await std::move(sending);
    if (!response) co_return std::unexpected(std::move(response.error()));
    auto body = http::check_status(std::move(*response));
    if (!body) co_return std::unexpected(std::move(body.error()));
    co_return api::decode_release(http::body_text(*body));
}

// Takes the fetch and the version by value, so the frame keeps no reference to the client.
asio::awaitable<std::expected<std::optional<api::Release>, ServiceError>> check_against(
    asio::awaitable<std::expected<api::Release, InfraError>> fetching, Version running) {
    auto release = co_await std::move(fetching);
    if (!release) co_return std::unexpected(error::map_infra_error(std::move(release.error())));
    // Strictly greater: an equal or older release gives an empty optional, which is a success and
    // not an error.
    if (release->version > running) co_return std::optional<api::Release>(std::move(*release));
    co_return std::optional<api::Release>{};
}

}  // namespace

UpdateClient::UpdateClient(api::UpdateSource source, std::shared_ptr<runtime::Runtime> runtime)
    : shared_(std::make_shared<Shared>(std::move(source), std::move(runtime))) {}

asio::awaitable<std::expected<api::Release, InfraError>> UpdateClient::fetch_release() const {
    using Result = std::expected<api::Release, InfraError>;
    const boost::urls::url_view url = shared_->source.manifest_url;
    // This is a plain function, so the address is checked at the call, and a refusal comes back as
    // an awaitable that already has its result.
    if (!is_allowed_address(url)) return api::detail::ready<Result>(std::unexpected(refused_address(url)));
    // The coroutine gets its own copy of the address, since the view points into the shared state,
    // which may be gone before the awaitable runs.
    return fetch_release_from(shared_->source.http, boost::urls::url(url));
}

asio::awaitable<std::expected<fs::path, DownloadError>> UpdateClient::download(api::Release release) const {
    // Setting the flag and reading its old value is one atomic step, so of two simultaneous calls
    // just one sees false. The slot is taken at the call, not when the awaitable is first awaited.
    if (shared_->downloading.exchange(true)) {
        return api::detail::ready<DownloadResult>(std::unexpected(DownloadError(AlreadyDownloading{})));
    }
    DownloadSlot slot(shared_);
    return run_download(shared_, std::move(slot), std::move(release));
}

asio::awaitable<std::expected<std::optional<api::Release>, ServiceError>> check(const UpdateClient& client,
                                                                                Version running) {
    // The client is used only during this call, so it need not outlive the returned awaitable.
    return check_against(client.fetch_release(), running);
}

bool is_allowed_address(boost::urls::url_view url) {
    if (url.scheme_id() == boost::urls::scheme::https) return true;
    if (url.scheme_id() != boost::urls::scheme::http) return false;
    // Read the host from the text curl will be given: Boost.URL 1.81 takes
    // "127.0.0.1" as the whole host of "http://127.0.0.1.example.com/".
    std::string_view rest = url.buffer();
    const std::size_t start = rest.find("://");
    if (start == std::string_view::npos) return false;
    rest.remove_prefix(start + 3);
    const std::string_view authority = rest.substr(0, rest.find_first_of("/?#"));
    // Text before an "@" is user information, not the host: "localhost:1@other" would otherwise be
    // read as localhost below.
    if (authority.find('@') != std::string_view::npos) return false;
    std::string_view host = authority;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string_view::npos) return false;
        // Only a port may follow the closing bracket. For "[::1]:8080" the rest is ":8080" and the
        // address parsed below is "::1".
        const std::string_view rest_of_authority = authority.substr(close + 1);
        if (!rest_of_authority.empty() && !rest_of_authority.starts_with(':')) return false;
        const auto address = boost::urls::parse_ipv6_address(host.substr(1, close - 1));
        return address && address->is_loopback();
    }
    // Cuts off the port; without a colon, find gives npos and the whole text stays.
    host = host.substr(0, host.find(':'));
    if (boost::urls::grammar::ci_is_equal(host, "localhost")) return true;
    const auto address = boost::urls::parse_ipv4_address(host);
    return address && address->is_loopback();
}

std::string part_file_name(std::string_view installer) {
    const std::size_t dot = installer.rfind('.');
    // "setup-1.2.exe" becomes "setup-1.2.part", "setup" becomes "setup.part", and ".env" becomes
    // ".env.part".
    if (dot == std::string_view::npos || dot == 0) return fmt::format("{}.part", installer);
    return fmt::format("{}.part", installer.substr(0, dot));
}

}  // namespace zendrift::services::update
