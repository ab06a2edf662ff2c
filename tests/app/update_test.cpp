// The update card: the check's outcomes, quiet or not, and the install
// request without an offer.

#include <atomic>
#include <memory>

#include <gtest/gtest.h>

#include "platform/build_version.hpp"
#include "app/features/update.hpp"
#include "app/features/wiring.hpp"
#include "app/support/app_fixture.hpp"
#include "platform/log.hpp"

namespace zendrift::testing_support {
namespace {

class UpdateTest : public AppTest {
protected:
    // The order matters: the base fixture comes first, then the features, and only then the
    // wiring, which dereferences `features` and connects them to the globals. Without it the
    // signals emitted below would reach no handler.
    void SetUp() override {
        AppTest::SetUp();
        build_features();
        app::features::wiring::connect(*features, globals());
    }

    // The digest has the length of a SHA-256 in hex but is only a filler, and the size of 10
    // matches the body that the download test serves. `version` goes into the JSON unescaped, so
    // it must hold no quotes or backslashes.
    void serve_manifest(std::string_view version) {
        server.route("/latest.json",
                     ScriptedResponse::json(fmt::format(R"({{"version":"{}","installer":"{}","sha256":"{}","size":10}})",
                                                        version, "zendrift-setup.exe", std::string(64, 'a'))));
    }

    app::UpdateState* state() { return globals().update_state(); }
};

// The served "v01.4.0" has a prefix and a leading zero that the shown "1.4.0" lacks, which tells a
// rebuilt version from one copied out of the manifest.
TEST_F(UpdateTest, ANewerReleaseIsOfferedWithItsVersionRebuiltFromItsNumbers) {
    serve_manifest("v01.4.0");
    Q_EMIT state()->check_for_update();
    // Checked without pumping events first: the status has to change while the signal is being
    // emitted.
    EXPECT_EQ(state()->update_status(), app::UpdateStatus::Checking);
    ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::Available; }));
    EXPECT_EQ(state()->available_version(), "1.4.0");
    EXPECT_TRUE(globals().navigation()->update_available());
    // Asserted, not expected, because the next line dereferences the optional.
    ASSERT_TRUE(features->update->offer_copy());
    EXPECT_EQ(features->update->offer_copy()->installer, "zendrift-setup.exe");
}

TEST_F(UpdateTest, TheRunningVersionIsUpToDate) {
    serve_manifest(std::string(platform::build_version));
    Q_EMIT state()->check_for_update();
    ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::UpToDate; }));
    EXPECT_FALSE(globals().navigation()->update_available());
}

// Runs the same 404 through both ways of starting a check: the quiet one ends in Idle with a
// single log warning, the signal ends in Failed with an error code.
TEST_F(UpdateTest, AFailedCheckShowsFiveFromTheButtonAndStaysIdleWhenQuiet) {
    server.route("/latest.json", ScriptedResponse::status_only(404));
    {
        // The inner block ends the capture before the second check, so only the quiet check's
        // events are counted.
        log::Capture capture;
        app::features::update::start_check(features->update, globals(), true);
        ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::Idle; }));
        int warnings = 0;
        // The comparison adds 1 for a matching message and 0 otherwise.
        for (const auto& event : capture.events()) warnings += event.message == "updates could not be checked";
        EXPECT_EQ(warnings, 1);
    }
    Q_EMIT state()->check_for_update();
    ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::Failed; }));
    EXPECT_EQ(state()->update_error(), app::UiErrorCode::NotFound);
}

TEST_F(UpdateTest, OnlyTheLastOfTwoQuickChecksIsShown) {
    // The counter sits behind a shared pointer because an atomic cannot be copied; copies of the
    // handler then still count together.
    server.route("/latest.json", [calls = std::make_shared<std::atomic<int>>(0)](const RecordedRequest&) {
        // The first answer comes late and would say "newer"; the second says "up to date".
        if (++*calls == 1) {
            return ScriptedResponse::json(fmt::format(R"({{"version":"9.0.0","installer":"{}","sha256":"{}","size":1}})",
                                                      "zendrift-setup.exe", std::string(64, 'a')))
                .held("first");
        }
        return ScriptedResponse::json(fmt::format(R"({{"version":"0.1.0","installer":"{}","sha256":"{}","size":1}})",
                                                  "zendrift-setup.exe", std::string(64, 'a')));
    });
    Q_EMIT state()->check_for_update();
    // The second check may start only once the first request is held. Otherwise the two could
    // arrive in either order and the counter would give the late answer to the wrong one.
    ASSERT_TRUE(pump_until([&] { return server.held("first") == 1; }));
    Q_EMIT state()->check_for_update();
    ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::UpToDate; }));
    server.release("first");
    // Lets the released 9.0.0 answer arrive and be handled; checking straight after the release
    // could pass before it had any chance to overwrite the status.
    ASSERT_TRUE(settle());
    EXPECT_EQ(state()->update_status(), app::UpdateStatus::UpToDate);
    EXPECT_FALSE(globals().navigation()->update_available());
}

TEST_F(UpdateTest, ADownloadThatFailsItsCheckShowsFiveAndKeepsTheOffer) {
    serve_manifest("1.0.0");
    // Ten bytes as announced, but not the announced digest.
    server.route("/zendrift-setup.exe", ScriptedResponse::text("0123456789"));
    Q_EMIT state()->check_for_update();
    ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::Available; }));

    // Created after the offer is in place, so it records the install attempt and not the check
    // before it.
    log::Capture capture;
    Q_EMIT state()->install_update();
    EXPECT_EQ(state()->update_status(), app::UpdateStatus::Downloading);
    ASSERT_TRUE(pump_until([&] { return state()->update_status() == app::UpdateStatus::Failed; }));
    // Asks only for some error, leaving open which code a digest mismatch maps to.
    EXPECT_NE(state()->update_error(), app::UiErrorCode::None);
    bool reported = false;
    for (const auto& event : capture.events()) reported = reported || event.message == "the update could not be downloaded";
    EXPECT_TRUE(reported);
    EXPECT_TRUE(features->update->offer_copy().has_value());  // "Mettre à jour" can try again
}

TEST_F(UpdateTest, InstallWithoutAnOfferChangesNothing) {
    Q_EMIT state()->install_update();
    // Gives any work that the request might have started time to show itself, so that Idle means
    // nothing happened rather than not yet.
    ASSERT_TRUE(settle());
    EXPECT_EQ(state()->update_status(), app::UpdateStatus::Idle);
}

}  // namespace
}  // namespace zendrift::testing_support
