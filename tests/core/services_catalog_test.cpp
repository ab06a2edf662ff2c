/*
 * Tests how the hero, item and rank lists become one catalogue, and how it is loaded through cache
 * and network. The fixture scripts the three server answers; its load helper publishes each value
 * to a watch, which the tests then read together with the stored rows and the recorded requests. A
 * fresh stored catalogue ends the load without a request, a stale one is published and then
 * replaced, and a failed fetch leaves a stored one in place.
 */
#include "core/services/catalog_service.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/support/services_fixture.hpp"
#include "infra/runtime/watch.hpp"

namespace zendrift::services::catalog {
namespace {

using namespace std::chrono_literals;
using domain::CatalogData;
using domain::Hero;
using domain::Item;
using domain::ItemSlot;
using domain::RankTier;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;

using SharedCatalog = runtime::Watch<CatalogState>;

TEST(CatalogNormalize, SortsByKeyAndKeepsTheFirstOfRepeatedKeys) {
    // Heroes and items are ordered by id and ranks by tier. Of two entries with equal keys the
    // earlier one in the input stays, so sorting must not swap equal keys before the later one is
    // dropped.
    const CatalogData catalog = normalize(
        {Hero{3, "C", {}}, Hero{1, "A first", {}}, Hero{2, "B", {}}, Hero{1, "A second", {}}},
        {Item{30, "Z", {}, ItemSlot::Spirit, 3, 3000}, Item{10, "X first", {}, ItemSlot::Weapon, 1, 500},
         Item{20, "Y", {}, ItemSlot::Vitality, 2, 1000}, Item{10, "X second", {}, ItemSlot::Weapon, 1, 500}},
        {RankTier{11, "Eternus", {}, {}}, RankTier{5, "Arcanist first", {}, {}}, RankTier{0, "Obscurus", {}, {}},
         RankTier{5, "Arcanist second", {}, {}}});

    auto names = [](const auto& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) out.push_back(entry.name);
        return out;
    };
    EXPECT_EQ(names(catalog.heroes), (std::vector<std::string>{"A first", "B", "C"}));
    EXPECT_EQ(names(catalog.items), (std::vector<std::string>{"X first", "Y", "Z"}));
    EXPECT_EQ(names(catalog.ranks), (std::vector<std::string>{"Obscurus", "Arcanist first", "Eternus"}));
    EXPECT_EQ(normalize({}, {}, {}), CatalogData{});
}

constexpr std::string_view HEROES_PATH = "/v1/assets/heroes";
constexpr std::string_view ITEMS_PATH = "/v1/assets/items/by-type/upgrade";
constexpr std::string_view RANKS_PATH = "/v1/assets/ranks";

class CatalogLoadTest : public testing_support::ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        // The answers are out of order and repeat hero 2, so they match expected() only after
        // normalizing. An empty images object must become a missing picture, not an error.
        server.route(std::string(HEROES_PATH), ScriptedResponse::json(R"([
            {"id": 2, "name": "Seven", "images": {}},
            {"id": 1, "name": "Infernus", "images": {"icon_image_small": "https://a.example/inferno.png"}},
            {"id": 2, "name": "Seven again", "images": {}}])"));
        server.route(std::string(ITEMS_PATH), ScriptedResponse::json(R"([
            {"id": 20, "class_name": "upgrade_b", "name": "Mystic Burst", "item_slot_type": "spirit", "item_tier": 2, "cost": 1250},
            {"id": 10, "class_name": "upgrade_a", "name": "Extended Magazine", "item_slot_type": "weapon", "item_tier": 1, "cost": 500}])"));
        server.route(std::string(RANKS_PATH), ScriptedResponse::json(R"([
            {"tier": 2, "name": "Seeker", "images": {}},
            {"tier": 1, "name": "Initiate", "images": {"small": "https://a.example/rank1.png"}}])"));
    }

    // What the scripted answers amount to once sorted and freed of repeats. It serves both as the
    // published value and, written as JSON, as the stored payload.
    static CatalogData expected() {
        return CatalogData{{Hero{1, "Infernus", "https://a.example/inferno.png"}, Hero{2, "Seven", {}}},
                           {Item{10, "Extended Magazine", {}, ItemSlot::Weapon, 1, 500},
                            Item{20, "Mystic Burst", {}, ItemSlot::Spirit, 2, 1250}},
                           {RankTier{1, "Initiate", "https://a.example/rank1.png", {}}, RankTier{2, "Seeker", {}, {}}}};
    }

    // What the shared catalogue does with each value: publish it as Ready.
    static boost::asio::awaitable<swr::LoadResult> load(api::ApiClient api, storage::Storage storage,
                                                        SharedCatalog watch) {
        auto sink = swr::Sink<CatalogData>::publishing([watch](CatalogData data) mutable {
            watch.set(Ready{std::make_shared<const CatalogData>(std::move(data))});
        });
        // The key is built in its own statement because api is moved in the next one; argument
        // order is unspecified, so reading api.language inside that call could come after the
        // move.
        std::string key = cache_key(api.language);
        auto loading = catalog::load(std::move(api), std::move(storage), std::move(key), std::move(sink));
        co_return co_await std::move(loading);
    }

    // Gives null while the state is anything but Ready. The pointer is borrowed from the watch, so
    // it should not be kept across a later set.
    static const CatalogData* ready(const SharedCatalog& watch) {
        const CatalogState state = watch.get();
        const Ready* ready = std::get_if<Ready>(&state);
        // The watch keeps its own reference, so the pointer outlives `state`.
        return ready ? ready->data.get() : nullptr;
    }

    std::optional<RecordedRequest> request_to(std::string_view path) const {
        for (const RecordedRequest& request : server.requests()) {
            if (request.path() == path) return request;
        }
        return std::nullopt;
    }
};

TEST_F(CatalogLoadTest, FetchesTheThreeListsInTheLanguageAndStoresThemNormalized) {
    for (const std::string language : {"english", "french"}) {
        SCOPED_TRACE(language);
        SharedCatalog watch;
        // The server and storage live through both rounds, so the second round must look only at
        // requests made after this count. It fetches again because the cache key contains the
        // language.
        const auto before = server.request_count();
        ASSERT_TRUE(run(load(api(language), storage(), watch)));
        ASSERT_NE(ready(watch), nullptr);
        EXPECT_EQ(*ready(watch), expected());
        EXPECT_EQ(row("catalog/" + language)->payload, domain::write_json(expected()));

        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), before + 3);
        std::vector<std::string> targets;
        for (auto it = requests.begin() + before; it != requests.end(); ++it) targets.push_back(it->target);
        // The three requests have no fixed order of arrival, so the targets are sorted before
        // comparing. Only the heroes ask for active entries.
        std::ranges::sort(targets);
        EXPECT_EQ(targets, (std::vector<std::string>{
                               "/v1/assets/heroes?only_active=true&language=" + language,
                               "/v1/assets/items/by-type/upgrade?language=" + language,
                               "/v1/assets/ranks?language=" + language,
                           }));
    }
}

TEST_F(CatalogLoadTest, FreshStoredCatalogueIsPublishedWithoutARequest) {
    CatalogData stored = expected();
    // The stored copy lacks one hero, so it can be told apart from what the server would send.
    stored.heroes.pop_back();
    // An hour old counts as fresh: the stored value is published and the server is not asked.
    put_row("catalog/english", domain::write_json(stored), now() - 3600);
    SharedCatalog watch;
    ASSERT_TRUE(run(load(api(), storage(), watch)));
    ASSERT_NE(ready(watch), nullptr);
    EXPECT_EQ(*ready(watch), stored);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(CatalogLoadTest, StaleStoredCatalogueIsReplacedByTheFreshOne) {
    CatalogData stored = expected();
    stored.heroes.pop_back();
    // At an age of 86 400 seconds the row is already stale, so it only bridges the time until the
    // fetch ends.
    put_row("catalog/english", domain::write_json(stored), now() - 86'400);
    SharedCatalog watch;
    ASSERT_TRUE(run(load(api(), storage(), watch)));
    // Two versions mean two publications: first the stored catalogue, then the fetched one.
    EXPECT_EQ(watch.version(), 2u);
    ASSERT_NE(ready(watch), nullptr);
    EXPECT_EQ(*ready(watch), expected());
}

TEST_F(CatalogLoadTest, OneFailedListFailsTheWholeFetchAtOnce) {
    // The heroes never answer: the load ends with the items' failure without them.
    server.route(std::string(HEROES_PATH), ScriptedResponse::json("[]").held("heroes"));
    server.route(std::string(ITEMS_PATH), ScriptedResponse::status_only(500));
    SharedCatalog watch;
    const auto started = std::chrono::steady_clock::now();
    const swr::LoadResult nothing = run(load(api(), storage(), watch));
    // The heroes' answer is held back for good, so finishing in time shows that the load does not
    // wait for the other lists once one has failed.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    ASSERT_FALSE(nothing);
    EXPECT_TRUE(nothing.error().is<swr::LoadFailure::NothingToShow>());
    EXPECT_TRUE(nothing.error().error().is<ServiceError::UnexpectedResponse>());
    // With nothing stored the watch stays untouched at version 0. No row is written either, so a
    // partial catalogue cannot be taken for a fresh one later.
    EXPECT_TRUE(std::holds_alternative<Loading>(watch.get()));
    EXPECT_EQ(watch.version(), 0u);
    EXPECT_FALSE(row("catalog/english"));

    const CatalogData stored = expected();
    // At 100 000 seconds the row is stale, which forces a fetch; the same routes are still in
    // place, so that fetch fails again.
    put_row("catalog/english", domain::write_json(stored), now() - 100'000);
    const swr::LoadResult kept = run(load(api(), storage(), watch));
    // The load reports failure even though the stored catalogue was published, so callers learn
    // that the data shown is old.
    ASSERT_FALSE(kept);
    EXPECT_TRUE(kept.error().is<swr::LoadFailure::CachedKept>());
    ASSERT_NE(ready(watch), nullptr);
    EXPECT_EQ(*ready(watch), stored);
}

}  // namespace
}  // namespace zendrift::services::catalog
