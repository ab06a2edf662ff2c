/*
 * Keeps the catalogue's state in a watched cell and runs the loads that change it. A load starts
 * by publishing Loading and arming a LoadingGuard with that version; load_catalog then publishes
 * Ready for what it receives, or Failed when there is nothing to show. Readers call catalog, which
 * waits through version changes until the cell leaves Loading, and first starts a retry if it
 * finds Failed. catalog_or_report turns a failure into a continuation for the interface thread.
 */
#include "app/bridge/shared_catalog.hpp"

#include <utility>
#include <variant>

#include "app/bridge/bridge.hpp"
#include "app/bridge/post.hpp"
#include "app/globals/globals_holder.hpp"
#include "app/bridge/view_load.hpp"
#include "core/services/swr.hpp"
#include "platform/log.hpp"

namespace zendrift::app {
namespace {

constexpr std::string_view LOG_TARGET = "zendrift::bridge";

using services::catalog::Failed;
using services::catalog::Loading;
using services::catalog::Ready;

// Lives in the load's frame from before its start: a load dropped before it
// published anything (aborted, refused, cut by the shut-down) still ends the
// Loading it announced, so no reader waits for good.
class LoadingGuard {
public:
    LoadingGuard(SharedCatalog cell, std::uint64_t loading_version) : cell_(std::move(cell)), version_(loading_version) {}
    // Disarms the source, so that of all the guards a load is passed through only the last one can
    // publish.
    LoadingGuard(LoadingGuard&& other) noexcept
        : cell_(other.cell_), version_(other.version_), armed_(std::exchange(other.armed_, false)) {}
    LoadingGuard& operator=(LoadingGuard&&) = delete;
    ~LoadingGuard() {
        // The version check limits this to the Loading the guard was made for: once anything newer
        // is in the cell, nothing is published.
        if (armed_) cell_.publish_if_unchanged(version_, Failed{view::UiErrorCode::ServiceUnavailable});
    }

    const SharedCatalog& cell() const { return cell_; }
    void disarm() { armed_ = false; }

private:
    SharedCatalog cell_;
    std::uint64_t version_;
    bool armed_ = true;
};

boost::asio::awaitable<void> load_catalog(std::shared_ptr<const Bridge> bridge, LoadingGuard guard) {
    SharedCatalog cell = guard.cell();
    // The cached catalogue is published as soon as it is read, stale or not;
    // a fresh one replaces it.
    auto call = [bridge](app::bridge::ValueSender<domain::CatalogData> sender) {
        return services::catalog::load(bridge->services.api, bridge->services.storage, bridge->services.catalog_key,
                                       std::move(sender));
    };
    auto publish = [cell](domain::CatalogData data) {
        cell.publish(Ready{std::make_shared<const domain::CatalogData>(std::move(data))});
    };
    auto loading = app::bridge::receive_values<domain::CatalogData>(std::move(call), std::move(publish));
    services::swr::LoadResult result = co_await std::move(loading);
    // The load has returned, so the code below settles the outcome itself. If the await throws or
    // the frame is destroyed while suspended, this line is not reached and the guard publishes
    // Failed.
    guard.disarm();
    if (result) co_return;
    const std::string error = result.error().error().display();
    // The cell already holds the cached catalogue here; publishing Failed would take it away from
    // readers.
    if (result.error().is<services::swr::LoadFailure::CachedKept>()) {
        log::warn(LOG_TARGET, "catalog refresh failed, keeping the cached one", {log::display("error", error)});
        co_return;
    }
    log::error(LOG_TARGET, "catalog unavailable", {log::display("error", error)});
    cell.publish(Failed{view::ui_error_code(result.error().error())});
}

}  // namespace

SharedCatalog::SharedCatalog() : publishing_(std::make_shared<std::mutex>()), cell_(CatalogState{Loading{}}) {}

std::uint64_t SharedCatalog::publish(CatalogState state) const {
    std::lock_guard lock(*publishing_);
    // The method is const, so it sets a local copy, which shares its cell with `cell_`. Reading
    // the version under the lock makes it the one this publish produced.
    auto cell = cell_;
    cell.set(std::move(state));
    return cell.version();
}

std::optional<std::uint64_t> SharedCatalog::publish_if_unchanged(std::uint64_t version, CatalogState state) const {
    std::lock_guard lock(*publishing_);
    auto cell = cell_;
    // Comparison and set happen under one lock. If two callers both saw version 5, the first one's
    // set moves the version on and the second gets nullopt.
    if (cell.version() != version) return std::nullopt;
    cell.set(std::move(state));
    return cell.version();
}

runtime::Versioned<CatalogState> SharedCatalog::current() const { return cell_.get_versioned(); }

boost::asio::awaitable<runtime::Versioned<CatalogState>> SharedCatalog::changed(std::uint64_t seen) const {
    auto waiting = cell_.changed(seen);
    co_return co_await std::move(waiting);
}

namespace bridge {

boost::asio::awaitable<void> refresh_catalog(std::shared_ptr<const Bridge> bridge) {
    const std::uint64_t loading = bridge->catalog.publish(Loading{});
    LoadingGuard guard(bridge->catalog, loading);
    auto load = load_catalog(std::move(bridge), std::move(guard));
    co_await std::move(load);
}

boost::asio::awaitable<CatalogResult> catalog(std::shared_ptr<const Bridge> bridge) {
    runtime::Versioned<CatalogState> seen = bridge->catalog.current();
    if (std::holds_alternative<Failed>(seen.value)) {
        // Only the first caller that still sees this failure starts the retry;
        // later ones find Loading and wait for it.
        if (const auto loading = bridge->catalog.publish_if_unchanged(seen.version, Loading{})) {
            LoadingGuard guard(bridge->catalog, *loading);
            boost::asio::awaitable<void> retry = load_catalog(bridge, std::move(guard));
            bridge->runtime->spawn(std::move(retry));
        }
        // Read again whether or not this call won the retry: with the old value the loop below
        // would return the failure at once.
        seen = bridge->catalog.current();
    }
    while (true) {
        if (const auto* ready = std::get_if<Ready>(&seen.value)) co_return ready->data;
        if (const auto* failed = std::get_if<Failed>(&seen.value)) co_return std::unexpected(failed->code);
        // Waiting from the version last seen means that a value published between that read and
        // this wait is not missed.
        auto waiting = bridge->catalog.changed(seen.version);
        seen = co_await std::move(waiting);
    }
}

boost::asio::awaitable<std::shared_ptr<const domain::CatalogData>> catalog_or_report(
    std::shared_ptr<const Bridge> bridge, RequestTicket ticket, CatalogFailure failure) {
    auto waiting = catalog(bridge);
    CatalogResult found = co_await std::move(waiting);
    if (found) co_return std::move(*found);
    // Mutable because `failure` is a move-only callable whose call operator is not const.
    Continuation reporting = [failure = std::move(failure), error = found.error()](GlobalsHolder& live) mutable {
        failure(live, error);
    };
    post(bridge->globals, std::move(ticket), std::move(reporting));
    // Null tells the caller to stop; the report itself still depends on the ticket being current
    // when it is delivered.
    co_return nullptr;
}

}  // namespace bridge
}  // namespace zendrift::app
