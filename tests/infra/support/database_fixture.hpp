#pragma once
// What tests/fixtures/database/schema_1.sqlite holds. The file was written by
// the program's own storage code at schema version 1: to write it again,
//   cmake --build <build> --target zendrift_write_database_fixture
//   <build>/tests/zendrift_write_database_fixture tests/fixtures/database/schema_1.sqlite
// It is kept as it is once a newer schema exists: it is then the old file the
// migrations must carry forward.

#include <cstdint>
#include <string_view>

#include "domain/game_records.hpp"

namespace zendrift::testing_support::schema_1 {

inline constexpr std::string_view FILE_NAME = "database/schema_1.sqlite";
inline constexpr std::uint32_t VERSION = 1;

inline constexpr std::string_view CACHE_KEY = "player/123456";
inline constexpr std::int64_t STORED_AT = 1'765'900'000;
inline constexpr std::uint32_t FAVORITE = 123456;
inline constexpr std::int64_t ADDED_AT = 1'765'800'000;

inline domain::PlayerSnapshot cached_snapshot() {
    return domain::PlayerSnapshot{
        .profile = {123456, "Ana", "https://avatars.example/ana.jpg"},
        .badge = domain::Badge{7, 2},
        .matches = {domain::MatchSummary{31'000'001, 6, domain::MatchKind::Ranked, domain::Outcome::Win, {7, 2, 11},
                                         23'456, 1'830, 1'765'890'000}},
    };
}

}  // namespace zendrift::testing_support::schema_1
