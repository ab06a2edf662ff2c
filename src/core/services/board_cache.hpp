#pragma once
// The one write path of a heroes board: its write-back for swr::store_payload.

#include <string>

#include "domain/game_records.hpp"
#include "core/services/swr.hpp"
#include "infra/storage/storage.hpp"

namespace zendrift::services::board {

// The board's compact JSON with its key and storage, ready for
// swr::store_payload, which stamps and writes the row.
swr::WriteBack write_cache(const domain::Board& board, std::string key, storage::Storage storage);

}  // namespace zendrift::services::board
