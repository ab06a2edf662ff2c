#pragma once
// What handlers and tasks share: the runtime, the services, the image
// stores, the weak handle to the globals, the catalogue and the user's own
// account.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "app/bridge/shared_catalog.hpp"
#include "app/bridge/globals_handle.hpp"
#include "core/services/update.hpp"
#include "infra/api/requests.hpp"
#include "infra/images/disk_cache.hpp"
#include "infra/images/memory_cache.hpp"
#include "infra/runtime/runtime.hpp"
#include "infra/steam/steam_client.hpp"
#include "infra/storage/storage.hpp"
#include "infra/version.hpp"

namespace zendrift::app {

// The data services' shared parts; the operations themselves are the
// functions of core/services, which take these.
struct Services {
    api::ApiClient api;
    storage::Storage storage;
    std::shared_ptr<steam::SteamClient> steam;
    services::update::UpdateClient update;
    Version running;
    // "catalog/" and the catalogue language's long name.
    std::string catalog_key;
};

struct Images {
    images::ImageStore store;
    std::shared_ptr<images::ImageMemoryCache> memory;
};

// An optional account behind its own lock.
class OwnAccount {
public:
    std::optional<std::uint32_t> get() const {
        std::lock_guard lock(mutex_);
        return account_;
    }
    void set(std::optional<std::uint32_t> account) {
        std::lock_guard lock(mutex_);
        account_ = account;
    }

private:
    mutable std::mutex mutex_;
    std::optional<std::uint32_t> account_;
};

struct Bridge {
    Bridge(std::shared_ptr<runtime::Runtime> runtime, Services services, Images images, GlobalsHandle globals)
        : runtime(std::move(runtime)), services(std::move(services)), images(std::move(images)),
          globals(std::move(globals)) {}

    std::shared_ptr<runtime::Runtime> runtime;
    Services services;
    Images images;
    GlobalsHandle globals;
    SharedCatalog catalog;  // Loading until the first load publishes
    OwnAccount own_account;
};

}  // namespace zendrift::app
