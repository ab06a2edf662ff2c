// Sorting and building the rows of the two largest tables: a player's
// 1,000-match history into the per-hero table, and the 60-hero list.

#include <benchmark/benchmark.h>

#include <random>

#include "core/view/hero_table.hpp"
#include "core/view/per_hero.hpp"

namespace {

using namespace zendrift;

constexpr std::uint32_t hero_count = 60;

// Built on the first call and shared from then on, so later calls hand out the same pointer. The
// fixed seed gives the same names on every run.
std::shared_ptr<const domain::CatalogData> catalog() {
    static const auto data = [] {
        auto c = std::make_shared<domain::CatalogData>();
        std::mt19937 random(7);
        for (std::uint32_t id = 1; id <= hero_count; ++id) {
            // Id 1 gives "ahero …", id 2 "Öhero …" and id 3 "Éhero …", 20 heroes of each, so the
            // name column mixes ASCII and accented initials.
            const std::string accent = id % 3 == 0 ? "É" : (id % 3 == 1 ? "a" : "Ö");
            c->heroes.push_back({id, accent + "hero " + std::to_string(random() % 1000), std::nullopt});
        }
        return c;
    }();
    return data;
}

// The fixed seed makes the matches the same on every run, which keeps timings comparable.
std::vector<domain::MatchSummary> history(std::size_t size) {
    std::mt19937 random(11);
    std::vector<domain::MatchSummary> matches(size);
    for (auto& m : matches) {
        // The remainder is 0 to 59, so the ids run from 1 to 60, the same range the catalogue
        // above uses.
        m.hero_id = 1 + random() % hero_count;
        m.kind = random() % 5 == 0 ? domain::MatchKind::StreetBrawl : domain::MatchKind::Ranked;
        m.outcome = random() % 2 ? domain::Outcome::Win : domain::Outcome::Loss;
        m.kda = {static_cast<std::uint32_t>(random() % 20), static_cast<std::uint32_t>(random() % 15),
                 static_cast<std::uint32_t>(random() % 30)};
    }
    return matches;
}

// The history is made before the timed loop; grouping the matches, building the table and
// producing its view are all timed.
void ProfileHeroTable1000Matches(benchmark::State& state) {
    const auto matches = history(1000);
    const auto column = static_cast<view::ProfileColumn>(state.range(0));
    for (auto _ : state) {
        view::ProfileHeroTableState table{
            view::build_profile_hero_table(view::per_hero_rows_from_matches(matches), catalog(), {}), column, true};
        benchmark::DoNotOptimize(view::profile_hero_table_view(table));
    }
}
BENCHMARK(ProfileHeroTable1000Matches)->Arg(0)->Arg(1)->Arg(3)->ArgName("column");

void HeroTable60Heroes(benchmark::State& state) {
    std::mt19937 random(3);
    std::vector<view::HeroBoardRow> rows;
    for (const auto& hero : catalog()->heroes) {
        const std::uint32_t matches = random() % 200000;
        rows.push_back({view::Ratio{std::uint64_t{matches} * 12, 1'000'000}, view::Ratio{random() % 5000, 200000},
                        hero.name, {matches, matches / 2 + static_cast<std::uint32_t>(random() % 1000)}, hero.id});
    }
    const auto column = static_cast<view::HeroColumn>(state.range(0));
    // With the second argument set, the query is lower case and padded with spaces, while the
    // names carry an upper-case "É".
    const std::string query = state.range(1) ? " é " : "";
    for (auto _ : state) {
        view::HeroList list{rows, query, {}, column, true};
        benchmark::DoNotOptimize(view::build_hero_table(list));
    }
}
// Each pair is read as range(0) and range(1): {2, 1} runs column 2 with the query text.
BENCHMARK(HeroTable60Heroes)->Args({0, 0})->Args({1, 0})->Args({2, 1})->ArgNames({"column", "query"});

}  // namespace
