/*
 * Packs a board for storing: the JSON is made here, the row is written later.
 */
#include "core/services/board_cache.hpp"

#include <utility>

namespace zendrift::services::board {

swr::WriteBack write_cache(const domain::Board& board, std::string key, storage::Storage storage) {
    return swr::WriteBack{std::move(storage), std::move(key), swr::serialize(board)};
}

}  // namespace zendrift::services::board
