#pragma once
// The statements of the cache and favourites tables, each run on a connection
// the caller already holds exclusively. Parameters are always bound. Each is
// prepared once per connection and reused (Connection::cached).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "infra/storage/sqlite.hpp"

namespace zendrift::storage {

struct CacheRow {
    std::string payload;
    std::int64_t stored_at = 0;
    bool operator==(const CacheRow&) const = default;
};

struct FavoriteRow {
    std::uint32_t account_id = 0;
    std::int64_t added_at = 0;
    bool operator==(const FavoriteRow&) const = default;
};

namespace statements {

SqlResult<std::optional<CacheRow>> cache_get(Connection& db, std::string_view key);
SqlResult<std::int64_t> cache_put(Connection& db, std::string_view key, std::string_view payload, std::int64_t stored_at);
SqlResult<std::int64_t> cache_delete_older_than(Connection& db, std::int64_t cutoff);
SqlResult<std::vector<FavoriteRow>> favorites_list(Connection& db);
SqlResult<std::int64_t> favorites_add(Connection& db, std::uint32_t account_id, std::int64_t added_at);
SqlResult<std::int64_t> favorites_remove(Connection& db, std::uint32_t account_id);

}  // namespace statements
}  // namespace zendrift::storage
