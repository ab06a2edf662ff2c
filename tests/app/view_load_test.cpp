// The shared shape of a screen's load, run over the catalogue's real
// stale-while-revalidate load (SQLite file, loopback HTTP) with a builder that
// loads hero icons: values built on the worker and shown cached first, the
// outcome pair last, nothing of a superseded or aborted load on screen.

#include <QAbstractItemModelTester>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include "app/bridge/view_load.hpp"
#include "app/globals/picture_provider.hpp"
#include "app/globals/row_roles.hpp"
#include "app/support/app_fixture.hpp"
#include "domain/cache_json.hpp"
#include "core/services/catalog_service.hpp"
#include "infra/images/load_image.hpp"
#include "core/view/view_images.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

// One line of the list under test. `icon` stays empty when the catalogue gives no address for the
// hero or when the loaded map has no entry for it.
struct HeroRow {
    std::string name;
    std::optional<images::Picture> icon;
};

}  // namespace
}  // namespace zendrift::testing_support

namespace zendrift::app {
// The names given here are the ones a model built from these rows answers with in roleNames(); the
// first test finds the icon's role through the name "icon".
ZENDRIFT_ROLES(testing_support::HeroRow, role("name", &R::name), role("icon", &R::icon));
}

namespace zendrift::testing_support {
namespace {

using Rows = std::vector<HeroRow>;

// What the interface thread saw of one load, and what the worker did.
struct Seen {
    // One entry for each call of show, holding the names of its rows in order, so both the number
    // of showings and their sequence can be compared.
    std::vector<std::vector<std::string>> shown;
    // Empty until finish runs. The tests pump the event loop until it has a value, and an empty
    // one at the end proves that no outcome was posted.
    std::optional<view::LoadOutcomeCodes> finished;
    // Set by show when an outcome is already there; the final vectors alone could not reveal a
    // wrong order between show and finish.
    bool shown_after_finish = false;
    // Atomic because the builder counts on a worker thread while the test reads from its own.
    std::atomic<int> built{0};
    std::atomic<int> built_off_worker{0};
};

// Reads in binary mode and through istreambuf_iterator, which skips no whitespace, so the image
// bytes arrive unchanged. The stream is not checked: a file that cannot be opened gives an empty
// string.
std::string read_fixture(const char* name) {
    std::ifstream file(std::string(ZENDRIFT_FIXTURES_DIR) + "/images/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Works in two passes: it gathers the known addresses, loads them as one batch, then joins the
// pictures back to the heroes by address. Both parameters are taken by value so that the coroutine
// frame owns them while it is suspended.
boost::asio::awaitable<Rows> hero_rows(images::ImageStores stores, domain::CatalogData catalog) {
    std::vector<std::string> addresses;
    for (const domain::Hero& hero : catalog.heroes) {
        // The address is copied, not moved, because the second pass looks the picture up by the
        // hero's own `icon_url`.
        if (hero.icon_url) addresses.push_back(*hero.icon_url);
    }
    auto loading = images::load_many(stores, std::move(addresses), view::hero_icon_edge);
    images::PictureMap icons = co_await std::move(loading);
    Rows rows;
    for (domain::Hero& hero : catalog.heroes) {
        std::optional<images::Picture> icon;
        if (hero.icon_url) {
            // An address missing from the map costs the row only its icon; the hero is still
            // listed.
            if (auto found = icons.find(*hero.icon_url); found != icons.end()) icon = found->second;
        }
        rows.push_back({std::move(hero.name), std::move(icon)});
    }
    co_return rows;
}

// A hero-list load as a feature writes it: its call, builder, show and finish.
boost::asio::awaitable<void> load_heroes(std::shared_ptr<app::Bridge> bridge, app::RequestTicket ticket,
                                         std::shared_ptr<Seen> seen, bool throw_in_builder = false,
                                         app::bridge::CachedCopy cached = app::bridge::CachedCopy::Show) {
    // Holding the bridge by shared_ptr keeps the services referred to here alive for as long as
    // the callable exists.
    auto call = [bridge](app::bridge::ValueSender<domain::CatalogData> sender) {
        return services::catalog::load(bridge->services.api, bridge->services.storage, bridge->services.catalog_key,
                                       std::move(sender));
    };
    images::ImageStores stores{bridge->images.store, bridge->images.memory};
    // The captures live in the closure and not in the coroutine's frame, so the closure has to
    // stay alive until the coroutine has ended. That is why it is moved into load_view and not
    // merely referred to.
    auto build = [stores, seen, runtime = bridge->runtime,
                  throw_in_builder](domain::CatalogData catalog) -> boost::asio::awaitable<Rows> {
        // Counted before the possible throw, so a build that fails is counted as well.
        ++seen->built;
        if (!runtime->on_worker_thread()) ++seen->built_off_worker;
        if (throw_in_builder) throw std::runtime_error("the builder failed");
        auto building = hero_rows(stores, std::move(catalog));
        co_return co_await std::move(building);
    };
    // Takes down the names before the rows become a model, and checks against `finished` at that
    // moment, which makes a showing after the end visible to the test.
    auto show = [seen](app::GlobalsHolder& globals, Rows rows) {
        std::vector<std::string> names;
        for (const HeroRow& row : rows) names.push_back(row.name);
        seen->shown.push_back(std::move(names));
        if (seen->finished) seen->shown_after_finish = true;
        globals.heroes_state()->set_hero_list_rows(app::to_model(rows));
    };
    auto finish = [seen](app::GlobalsHolder&, view::LoadOutcomeCodes codes) { seen->finished = codes; };
    // The ticket decides whether show and finish may still run, while `cached` decides whether a
    // cached copy goes through build and show at all.
    auto loading = app::bridge::load_view<domain::CatalogData>(bridge->globals, std::move(ticket), std::move(call),
                                                             std::move(build), std::move(show), std::move(finish),
                                                             cached);
    co_await std::move(loading);
}

// Gives each test a cached catalogue of chosen age, a scripted source and a ticket that can be
// made stale. Without routes on the server the source counts as failing, since unknown paths
// answer 404.
class ViewLoadTest : public AppTest {
protected:
    void SetUp() override {
        // The base fixture has to be set up before the features are built on it.
        AppTest::SetUp();
        build_features();
    }

    // `stored_at` is a Unix time in seconds; callers subtract the wanted age from the present. A
    // failed ASSERT here leaves only this helper, not the calling test.
    void put_cached_catalog(std::int64_t stored_at) {
        domain::CatalogData data;
        // Same id as the fresh hero but another name, so the recorded names tell which copy was
        // shown. It has no icon address, so building it needs no download.
        data.heroes.push_back(domain::Hero{7, "Haze (cached)", {}});
        std::string payload = domain::write_json(data);
        ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", payload, stored_at)));
    }

    // The heroes' answer waits for server.release(hold) when there is one.
    void serve_fresh_catalog(std::string hold = {}) {
        // Doubled braces are literal ones for fmt; the single pair takes the icon's address. The
        // second hero has no icon, which covers the empty cell in the model.
        const std::string heroes = fmt::format(
            R"([{{"id": 7, "name": "Haze", "images": {{"icon_image_small": "{}"}}}},
                {{"id": 8, "name": "Seven", "images": {{}}}}])",
            server.url("/icons/haze.png"));
        server.route("/v1/assets/heroes", ScriptedResponse::json(heroes).held(std::move(hold)));
        // The load asks for these lists too; empty arrays let it succeed without adding anything
        // to the heroes.
        server.route("/v1/assets/items/by-type/upgrade", ScriptedResponse::json("[]"));
        server.route("/v1/assets/ranks", ScriptedResponse::json("[]"));
        server.route("/icons/haze.png", ScriptedResponse::text(read_fixture("grey16_200x120.png")));
    }

    // A ticket of its own counter, current until `supersede`.
    app::RequestTicket ticket() const { return {counter, counter->load()}; }
    // Moves the shared counter past the number stored in tickets already handed out, which makes
    // them stale. It can be const because only the pointed-to value changes.
    void supersede() const { ++*counter; }

    // Shared with the tickets, so a load still running can compare its number after the test has
    // moved on.
    app::RequestCounter counter = std::make_shared<std::atomic<std::uint64_t>>(1);
};

// The cached copy is 2 * 86,400 = 172,800 seconds old, which is stale enough to be shown and
// refreshed as well. Two builds are therefore expected, one for each copy, both on a worker.
TEST_F(ViewLoadTest, TheCachedValueIsShownFirstThenTheFreshOneThenTheOutcome) {
    put_cached_catalog(platform::unix_now() - 2 * 86'400);
    serve_fresh_catalog();
    auto seen = std::make_shared<Seen>();
    runtime::JoinHandle<void> task = runtime->spawn(load_heroes(bridge, ticket(), seen));
    ASSERT_TRUE(pump_until([&] { return seen->finished.has_value(); }));

    using Names = std::vector<std::string>;
    EXPECT_EQ(seen->shown, (std::vector<Names>{{"Haze (cached)"}, {"Haze", "Seven"}}));
    EXPECT_FALSE(seen->shown_after_finish);
    // Default codes mean that there was neither a failure nor a stale copy left on screen.
    EXPECT_EQ(*seen->finished, (view::LoadOutcomeCodes{}));
    EXPECT_EQ(seen->built.load(), 2);
    EXPECT_EQ(seen->built_off_worker.load(), 0);

    // The icon came through the image stores into the model, as its address.
    QAbstractItemModel* model = globals().heroes_state()->hero_list_rows();
    // In Fatal mode the tester aborts the program as soon as the model breaks a rule of
    // QAbstractItemModel, so it needs no expectation of its own.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // key() searches the hash backwards, from the role's name to its number.
    const int icon_role = model->roleNames().key("icon");
    const QString icon = model->data(model->index(0, 0), icon_role).toString();
    ASSERT_TRUE(icon.startsWith("image://pictures/")) << icon.toStdString();
    EXPECT_EQ(model->data(model->index(1, 0), icon_role).toString(), "");
    app::PictureProvider provider;
    QSize size;
    QImage image;
    // A download is not waited for by the rows: the picture comes after them.
    ASSERT_TRUE(pump_until([&] {
        image = provider.requestImage(icon.mid(QStringLiteral("image://pictures/").size()), &size, {});
        return !image.isNull();
    }));
    // The longer side becomes 96 and the other follows in proportion: 120 * 96 / 200 = 57.6,
    // rounded to 58.
    EXPECT_EQ(size, QSize(96, 58));  // 200 × 120 reduced to the hero icon edge
    EXPECT_EQ(image.size(), QSize(96, 58));
}

TEST_F(ViewLoadTest, ACachedCopyAlreadyOnScreenIsNeitherBuiltNorShownAgain) {
    using Names = std::vector<std::string>;
    // The order of the cases matters: serve_fresh_catalog adds routes to the fixture's one server,
    // so the case with the source down has to come first.
    const struct {
        const char* name;
        bool source_answers;
        std::vector<Names> shown;
        view::LoadOutcomeCodes codes;
    } cases[] = {
        // The copy on screen stays, under the banner.
        {"source down", false, {}, {{}, view::UiErrorCode::NotFound}},
        {"fresh copy", true, {{"Haze", "Seven"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        put_cached_catalog(platform::unix_now() - 2 * 86'400);
        if (c.source_answers) serve_fresh_catalog();
        auto seen = std::make_shared<Seen>();
        runtime::JoinHandle<void> task =
            runtime->spawn(load_heroes(bridge, ticket(), seen, false, app::bridge::CachedCopy::OnScreen));
        ASSERT_TRUE(pump_until([&] { return seen->finished.has_value(); }));
        EXPECT_EQ(seen->shown, c.shown);
        // Zero builds in the first case and one in the second: the cached copy is skipped before
        // the builder, not merely kept from being shown.
        EXPECT_EQ(seen->built.load(), static_cast<int>(c.shown.size()));
        EXPECT_EQ(*seen->finished, c.codes);
    }
}

// One way a load can end. `shown` counts the calls of show, and `codes` holds the failure first
// and the stale reason second.
struct OutcomeCase {
    const char* name;
    std::optional<std::int64_t> cached_age;  // none: nothing cached
    bool source_answers;
    std::size_t shown;
    view::LoadOutcomeCodes codes;
    const char* logged;  // the view layer's line; "" for none
};

class ViewLoadOutcomeTest : public ViewLoadTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(ViewLoadOutcomeTest, TheEndIsPostedAsTheOutcomePairAndLoggedByTheViewLayer) {
    const OutcomeCase& c = GetParam();
    if (c.cached_age) put_cached_catalog(platform::unix_now() - *c.cached_age);
    if (c.source_answers) serve_fresh_catalog();  // else every path answers 404
    // Has to exist before the load is spawned, or a line logged early by the worker would be
    // missed.
    log::Capture capture;
    auto seen = std::make_shared<Seen>();
    runtime::JoinHandle<void> task = runtime->spawn(load_heroes(bridge, ticket(), seen));
    ASSERT_TRUE(pump_until([&] { return seen->finished.has_value(); }));

    EXPECT_EQ(seen->shown.size(), c.shown);
    EXPECT_EQ(seen->finished->failure, c.codes.failure);
    EXPECT_EQ(seen->finished->stale, c.codes.stale);
    std::vector<std::string> lines;
    for (const auto& event : capture.events()) {
        // Other layers may log during the same load; only lines with the view layer's target are
        // compared, so exactly one line, or none, is required of it.
        if (event.target == "zendrift::view") lines.push_back(event.message);
    }
    EXPECT_EQ(lines, std::string_view(c.logged).empty() ? std::vector<std::string>{}
                                                         : std::vector<std::string>{c.logged});
}

// In FreshCopyNoFetch the source would answer 404, so the empty codes prove that a copy 60 seconds
// old is not refreshed. The case names become parts of test names, for which GoogleTest allows
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Ends, ViewLoadOutcomeTest,
    ::testing::Values(
        OutcomeCase{"NothingCachedSourceFails", std::nullopt, false, 0, {view::UiErrorCode::NotFound, {}}, "load failed"},
        OutcomeCase{"StaleCopySourceFails", 2 * 86'400, false, 1, {{}, view::UiErrorCode::NotFound},
                    "refresh failed, cached data kept"},
        OutcomeCase{"FreshCopyNoFetch", 60, false, 1, {}, ""},
        OutcomeCase{"NothingCachedSourceAnswers", std::nullopt, true, 1, {}, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewLoadTest, NothingOfASupersededLoadIsShownNorItsEnd) {
    put_cached_catalog(platform::unix_now() - 2 * 86'400);
    serve_fresh_catalog();
    auto seen = std::make_shared<Seen>();
    runtime::JoinHandle<void> task = runtime->spawn(load_heroes(bridge, ticket(), seen));
    // The test has not pumped its event loop since the spawn, so nothing can have been shown yet,
    // however fast the worker was.
    supersede();
    // The load runs to its end on the worker; its continuations wait in the
    // event queue and find the ticket stale.
    ASSERT_TRUE(task.wait());
    ASSERT_TRUE(settle());
    // Both copies were built all the same, so the empty screen is due to the stale ticket and not
    // to a load that never ran.
    EXPECT_EQ(seen->built.load(), 2);
    EXPECT_TRUE(seen->shown.empty());
    EXPECT_FALSE(seen->finished);
}

TEST_F(ViewLoadTest, ABuilderDoesNotWaitForItsDownloadsAndAbortingStopsTheFetch) {
    // The fresh heroes and the slow icon below wait on the same hold, so a single release frees
    // both.
    serve_fresh_catalog("never");
    // The cached catalogue names an icon that is held until the end.
    domain::CatalogData data;
    data.heroes.push_back(domain::Hero{7, "Haze (cached)", server.url("/slow/haze.png")});
    ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", domain::write_json(data),
                                        platform::unix_now() - 2 * 86'400)));
    server.route("/slow/haze.png", ScriptedResponse::text("late").held("never"));

    auto seen = std::make_shared<Seen>();
    runtime::JoinHandle<void> task = runtime->spawn(load_heroes(bridge, ticket(), seen));
    // Shown while the icon is still held.
    ASSERT_TRUE(pump_until([&] { return !seen->shown.empty(); }));
    EXPECT_EQ(seen->shown, (std::vector<std::vector<std::string>>{{"Haze (cached)"}}));
    ASSERT_TRUE(pump_until([&] { return server.request_count() >= 2; }));  // the icon and the fetch are both out
    task.abort();
    // Aborting only asks the task to stop, so its end has to be waited for. The time limit shows
    // that it does not wait for the held answers.
    ASSERT_TRUE(pump_until([&] { return task.is_finished(); }, 5s));
    // The icon's download outlives the page's task, for the caches.
    server.release("never");
    ASSERT_TRUE(settle());
    // Still only the cached showing: the fresh answer released above reaches neither show nor
    // finish.
    EXPECT_EQ(seen->shown.size(), 1u);
    EXPECT_FALSE(seen->finished);
}

// The stale copy is built first, so the exception comes before anything is shown and while the
// fetch is still held.
TEST_F(ViewLoadTest, ABuilderThatThrowsEndsTheLoadAtOnce) {
    put_cached_catalog(platform::unix_now() - 2 * 86'400);
    serve_fresh_catalog("never");
    auto seen = std::make_shared<Seen>();
    runtime::JoinHandle<void> task = runtime->spawn(load_heroes(bridge, ticket(), seen, true));
    ASSERT_TRUE(pump_until([&] { return task.is_finished(); }, 5s));  // not after the fetch, which never ends
    std::expected<void, InfraError> ended = task.wait();
    ASSERT_FALSE(ended);
    // The builder's message may sit at any depth of the error chain, so the texts are joined and
    // searched as one.
    const std::vector<std::string> chain = error::chain_texts(ended.error());
    EXPECT_NE(fmt::format("{}", fmt::join(chain, " / ")).find("the builder failed"), std::string::npos)
        << fmt::format("{}", fmt::join(chain, " / "));
    ASSERT_TRUE(settle());
    EXPECT_TRUE(seen->shown.empty());
    EXPECT_FALSE(seen->finished);
}

}  // namespace
}  // namespace zendrift::testing_support
