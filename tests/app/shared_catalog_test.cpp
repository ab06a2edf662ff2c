// The shared catalogue: published from the cache at once, failed when
// nothing can be had, loaded again by the next reader, and never left
// "loading" by a load that is dropped.

#include <variant>

#include <gtest/gtest.h>

#include "app/bridge/shared_catalog.hpp"
#include "app/support/app_fixture.hpp"
#include "domain/cache_json.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

using services::catalog::Failed;
using services::catalog::Loading;
using services::catalog::Ready;

class CatalogTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        build_features();
    }

    void put_cached_catalog(std::int64_t stored_at) {
        domain::CatalogData data;
        domain::Hero hero;
        hero.id = 7;
        hero.name = "Haze";
        data.heroes.push_back(hero);
        std::string payload = domain::write_json(data);
        ASSERT_TRUE(run(storage::cache::put(*storage, "catalog/french", payload, stored_at)));
    }

    app::CatalogState state() const { return bridge->catalog.current().value; }
};

bool logged(const log::Capture& capture, std::string_view message) {
    for (const auto& event : capture.events()) {
        if (event.message == message) return true;
    }
    return false;
}

TEST_F(CatalogTest, AStaleCachedCatalogueIsKeptWhenTheRefreshFails) {
    put_cached_catalog(platform::unix_now() - 2 * 86'400);
    log::Capture capture;
    run(app::bridge::refresh_catalog(bridge));

    const app::CatalogState now = state();
    const auto* ready = std::get_if<Ready>(&now);
    ASSERT_NE(ready, nullptr);
    ASSERT_EQ(ready->data->heroes.size(), 1u);
    EXPECT_EQ(ready->data->heroes[0].name, "Haze");
    EXPECT_TRUE(logged(capture, "catalog refresh failed, keeping the cached one"));
    EXPECT_GE(server.request_count(), 1u);  // the stale copy was refreshed
}

TEST_F(CatalogTest, NothingToShowFailsTheCellAndTheNextReaderLoadsAgain) {
    log::Capture capture;
    run(app::bridge::refresh_catalog(bridge));
    const app::CatalogState now = state();
    const auto* failed = std::get_if<Failed>(&now);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->code, view::UiErrorCode::NotFound);  // the loopback server knows no route
    EXPECT_TRUE(logged(capture, "catalog unavailable"));

    const std::size_t asked = server.request_count();
    app::CatalogResult result = run(app::bridge::catalog(bridge));
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error(), view::UiErrorCode::NotFound);
    EXPECT_GT(server.request_count(), asked);
}

TEST_F(CatalogTest, AReaderFindsAFreshCachedCatalogueWithoutARequest) {
    put_cached_catalog(platform::unix_now());
    run(app::bridge::refresh_catalog(bridge));
    app::CatalogResult result = run(app::bridge::catalog(bridge));
    ASSERT_TRUE(result);
    EXPECT_EQ((*result)->heroes.at(0).id, 7u);
    EXPECT_EQ(server.request_count(), 0u);
}

TEST_F(CatalogTest, ARetryOutlivesTheReaderThatAskedForItAndADroppedOneStillEndsTheWait) {
    server.route_prefix("/v1/assets", [](const RecordedRequest&) { return ScriptedResponse::json("[]").held("never"); });
    bridge->catalog.publish(Failed{view::UiErrorCode::NoConnection});

    runtime::JoinHandle<app::CatalogResult> reader = runtime->spawn(app::bridge::catalog(bridge));
    ASSERT_TRUE(pump_until([&] { return server.request_count() > 0; }));
    reader.abort();
    ASSERT_TRUE(pump_until([&] { return reader.is_finished(); }));
    // The reader is gone; its retry still runs and the cell still says so.
    EXPECT_TRUE(std::holds_alternative<Loading>(state()));

    // The shut-down drops the retry before it could publish: its guard ends
    // the Loading, so no reader could wait for good.
    runtime->shutdown();
    const app::CatalogState now = state();
    const auto* failed = std::get_if<Failed>(&now);
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->code, view::UiErrorCode::ServiceUnavailable);
}

}  // namespace
}  // namespace zendrift::testing_support
