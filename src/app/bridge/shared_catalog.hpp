#pragma once
// The game catalogue shared by every task: one cell holding Loading, Ready or
// Failed, awaited by the tasks that turn identifiers into names and icons.

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include <boost/asio/awaitable.hpp>

#include "domain/game_records.hpp"
#include "core/services/catalog_service.hpp"
#include "app/bridge/task_slot.hpp"
#include "core/view/load_outcome.hpp"
#include "infra/runtime/watch.hpp"

namespace zendrift::app {

using CatalogState = services::catalog::CatalogState;
using CatalogResult = std::expected<std::shared_ptr<const domain::CatalogData>, view::UiErrorCode>;

// Copies share one cell. Every publish goes through it, so a conditional
// publish cannot race with another one.
class SharedCatalog {
public:
    SharedCatalog();

    // Replaces the value, wakes every reader, and returns the new version.
    std::uint64_t publish(CatalogState state) const;

    // Publishes only while the cell still holds the value of `version`; the
    // new version when it did.
    std::optional<std::uint64_t> publish_if_unchanged(std::uint64_t version, CatalogState state) const;

    runtime::Versioned<CatalogState> current() const;

    // The first value newer than `seen`. Cancellation-aware.
    boost::asio::awaitable<runtime::Versioned<CatalogState>> changed(std::uint64_t seen) const;

private:
    std::shared_ptr<std::mutex> publishing_;
    runtime::Watch<CatalogState> cell_;
};

struct Bridge;
class GlobalsHolder;

namespace bridge {

// Publishes Loading, loads the catalogue through the cache (the cached copy
// as soon as it is read, the fresh one after) and, with nothing to show,
// publishes Failed. Ends in bounded time (the HTTP client's time-outs).
boost::asio::awaitable<void> refresh_catalog(std::shared_ptr<const Bridge> bridge);

// The catalogue, or why none can be had. A Failed cell starts a new load
// first; that load runs on its own, so aborting the task that waits here
// never leaves the cell Loading.
boost::asio::awaitable<CatalogResult> catalog(std::shared_ptr<const Bridge> bridge);

// Shows why a page cannot load; run on the interface thread.
using CatalogFailure = std::move_only_function<void(GlobalsHolder& globals, view::UiErrorCode error)>;

// The catalogue for a load that cannot go on without it. When none can be
// had, `failure` is posted under the load's ticket and null is returned.
boost::asio::awaitable<std::shared_ptr<const domain::CatalogData>> catalog_or_report(
    std::shared_ptr<const Bridge> bridge, RequestTicket ticket, CatalogFailure failure);

}  // namespace bridge
}  // namespace zendrift::app
