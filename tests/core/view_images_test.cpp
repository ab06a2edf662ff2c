/*
 * Checks which addresses the picture loaders request, how many requests are open at once and how
 * wide the pictures come out. The loading tests route generated images on the loopback server, run
 * a loader over the fixture's stores and take the pictures out with `arrived`. For the hero icons
 * a meter sits inside the route handler and holds back the first answers, so the test decides when
 * loading may go on. The choice of a badge address is tested apart, without any request.
 */
#include <algorithm>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/view/view_images.hpp"
#include "infra/support/image_stores_fixture.hpp"
#include "infra/support/picture_arrivals.hpp"
#include "platform/log.hpp"

namespace zendrift::images {
namespace {

using namespace std::chrono_literals;
using testing_support::Bytes;
using testing_support::LoopbackHttpServer;
using testing_support::RecordedRequest;
using testing_support::ScriptedResponse;
using testing_support::arrived;

// The length is passed along because image data may hold zero bytes, which would cut a C string
// short.
std::string body_of(const Bytes& bytes) { return {reinterpret_cast<const char*>(bytes.data()), bytes.size()}; }

// Counts the requests the server has unanswered as each one arrives, itself
// included, and holds the first `held` answers until the test releases them.
class ConcurrencyMeter {
public:
    ConcurrencyMeter(const LoopbackHttpServer& server, std::size_t held) : server_(server), held_(held) {}

    // The hold for this arrival's answer; empty once the first ones are counted.
    std::string arrived() {
        const std::size_t unanswered = server_.in_flight().size();
        std::lock_guard lock(mutex_);
        peak_ = std::max(peak_, unanswered);
        // With `held` at 8, arrivals 1 to 8 get the hold named "first" and the ninth gets an empty
        // name.
        return ++arrivals_ <= held_ ? "first" : "";
    }
    std::size_t peak() const {
        std::lock_guard lock(mutex_);
        return peak_;
    }

private:
    const LoopbackHttpServer& server_;
    const std::size_t held_;
    mutable std::mutex mutex_;
    std::size_t arrivals_ = 0;
    std::size_t peak_ = 0;
};

// Adds nothing of its own; `server`, `stores()`, `rt` and `run` come from the base fixture.
class ViewImagesTest : public testing_support::ImageStoresTest {};

TEST_F(ViewImagesTest, HeroIconsLoadOncePerAddressAtMostEightAtATime) {
    ConcurrencyMeter meter(server, max_pending_loads);
    const std::string icon = body_of(testing_support::pattern_png(120, 120));
    server.route_prefix("/icons/", [&](const RecordedRequest& request) {
        // Taken before the path is looked at, so the request for the missing icon counts towards
        // the peak as well.
        std::string hold = meter.arrived();
        if (request.path() == "/icons/missing.png") return ScriptedResponse::status_only(404).held(std::move(hold));
        return ScriptedResponse::text(icon).held(std::move(hold));
    });

    // 40 heroes: 2 without an icon, 3 sharing one, one icon that is missing.
    std::vector<domain::Hero> heroes;
    // Of the 40 heroes, 1 and 2 have no address, which leaves 38. Heroes 3, 4 and 5 share one,
    // which makes 36 different addresses to request. Hero 6 gets a 404, so 35 pictures are left.
    for (std::uint32_t id = 1; id <= 40; ++id) {
        domain::Hero hero{id, "Hero " + std::to_string(id), server.url("/icons/" + std::to_string(id) + ".png")};
        if (id <= 2) hero.icon_url.reset();
        if (id == 4 || id == 5) hero.icon_url = server.url("/icons/3.png");
        if (id == 6) hero.icon_url = server.url("/icons/missing.png");
        heroes.push_back(std::move(hero));
    }

    // Spawned rather than run to its end, because the test thread has to release the held answers
    // while the loads are under way.
    auto loading = rt->spawn(view::load_images(stores(), heroes));
    // The first answers wait until the limit is reached: the loads run side by side up to it.
    ASSERT_TRUE(testing_support::eventually([&] { return server.held("first") == max_pending_loads; }));
    // Later arrivals carry no hold, so this single release lets the remaining icons load.
    server.release("first");
    auto loaded = loading.wait();
    ASSERT_TRUE(loaded.has_value());
    const PictureMap pictures = arrived(std::move(*loaded));
    EXPECT_EQ(server.request_count(), 36u);
    EXPECT_EQ(pictures.size(), 35u);
    EXPECT_FALSE(pictures.contains(server.url("/icons/missing.png")));
    ASSERT_TRUE(pictures.contains(server.url("/icons/3.png")));
    // The source is 120 pixels wide, so the picture was scaled down on its way.
    EXPECT_EQ(pictures.at(server.url("/icons/3.png")).width(), 96u);
    // The wait above shows that the limit is reached, and this shows that it was not exceeded at
    // any arrival.
    EXPECT_EQ(meter.peak(), max_pending_loads);

    std::vector<std::string> targets;
    for (const auto& request : server.requests()) targets.push_back(request.target);
    // Sorting puts equal targets side by side, which is what `adjacent_find` needs to spot a
    // repeat.
    std::ranges::sort(targets);
    EXPECT_EQ(std::ranges::adjacent_find(targets), targets.end()) << "an address was requested twice";
}

TEST_F(ViewImagesTest, AvatarAndBadgeLoadAtTheirOwnEdges) {
    // Both sources are larger than the edge their loader asks for, so the widths below can come
    // only from scaling: 300 to 184 for the avatar and 200 to 160 for the badge.
    server.route("/avatar.jpg", ScriptedResponse::text(body_of(testing_support::pattern_jpeg(300, 300))));
    server.route("/badge/7_2.png", ScriptedResponse::text(body_of(testing_support::pattern_png(200, 200))));
    // The tier has a badge of its own and one for each of two divisions, but only the image of
    // division 2 is routed. Picking another address would not reach that image.
    const domain::CatalogData catalog{
        {}, {}, {domain::RankTier{7, "Oracle", server.url("/badge/7.png"), {server.url("/badge/7_1.png"), server.url("/badge/7_2.png")}}}};

    const auto avatar = arrived(run(view::load_avatar_image(stores(), domain::PlayerProfile{1, "Ana", server.url("/avatar.jpg")})));
    ASSERT_TRUE(avatar.has_value());
    EXPECT_EQ(avatar->width(), 184u);
    const auto badge = arrived(run(view::load_rank_badge_image(stores(), catalog, domain::Badge{7, 2})));
    ASSERT_TRUE(badge.has_value());
    EXPECT_EQ(badge->width(), 160u);

    // Missing addresses are no failure: no request and nothing logged.
    log::Capture capture;
    EXPECT_FALSE(run(view::load_avatar_image(stores(), domain::PlayerProfile{2, "Bo", std::nullopt})).has_value());
    EXPECT_FALSE(run(view::load_rank_badge_image(stores(), catalog, std::nullopt)).has_value());
    // Tier 9 is not in the catalogue, which is treated like having no badge.
    EXPECT_FALSE(run(view::load_rank_badge_image(stores(), catalog, domain::Badge{9, 1})).has_value());
    // Still the two requests from the first half of the test.
    EXPECT_EQ(server.request_count(), 2u);
    EXPECT_TRUE(capture.events().empty());
}

TEST(RankBadgeUrl, ChoosesTheDivisionBadgeElseTheTierBadge) {
    const std::vector<domain::RankTier> ranks{
        {1, "Initiate", "tier1", {"1-I", "1-II", "1-III"}},
        {5, "Arcanist", "tier5", {}},
        {7, "Ritualist", std::nullopt, {"7-I"}},
    };
    // Divisions count from 1: division 3 of tier 1 takes the third address. Division 0, or one
    // past the end of the list such as 4, falls back to the tier's badge. Tier 7 has no such
    // badge, so its division 2 gives nothing, and neither does a tier that is not listed.
    const struct {
        std::optional<domain::Badge> badge;
        std::optional<std::string> url;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {domain::Badge{1, 0}, "tier1"},
        {domain::Badge{1, 1}, "1-I"},
        {domain::Badge{1, 3}, "1-III"},
        {domain::Badge{1, 4}, "tier1"},
        {domain::Badge{5, 2}, "tier5"},
        {domain::Badge{7, 1}, "7-I"},
        {domain::Badge{7, 2}, std::nullopt},
        {domain::Badge{7, 0}, std::nullopt},
        {domain::Badge{3, 1}, std::nullopt},
        {domain::Badge{0, 0}, std::nullopt},
        {domain::Badge{9, 1}, std::nullopt},
    };
    for (const auto& c : cases) {
        const std::string label = c.badge ? fmt::format("{}/{}", c.badge->tier, c.badge->division) : "none";
        EXPECT_EQ(view::rank_badge_url(ranks, c.badge), c.url) << label;
    }
    EXPECT_EQ(view::rank_badge_url({}, domain::Badge{1, 1}), std::nullopt);
}

}  // namespace
}  // namespace zendrift::images
