/*
 * Checks the updater from the manifest to the stored installer, against a loopback server and a
 * temporary folder. check() fetches the manifest and offers a release if it is newer than the
 * running version; download() takes such a release, fetches the installer from the manifest's
 * folder and compares size and digest before the file gets its final name. Failed downloads must
 * leave the updates folder as they found it, and copies of a client share one download slot. The
 * helpers build a body, a manifest and a release that agree with each other, so a case changes
 * just the part it is about.
 */
#include "core/services/update.hpp"

#include <gtest/gtest.h>

#include <boost/url/parse.hpp>
#include <fmt/format.h>

#include <chrono>
#include <set>

#include "infra/support/loopback_http_server.hpp"
#include "infra/support/runtime_support.hpp"
#include "platform/support/temp_folder.hpp"

namespace zendrift::services::update {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::LoopbackHttpServer;
using testing_support::ScriptedResponse;

constexpr std::string_view MANIFEST_PATH = "/releases/stable/latest.json";
constexpr std::string_view INSTALLER_PATH = "/releases/stable/setup-0.5.0.exe";

// The line has 25 bytes including the newline, and 8000 of them make the 200000 bytes of
// INSTALLER_SIZE.
std::string installer_body() {
    std::string body;
    for (int i = 0; i < 8000; ++i) body += "zendrift-installer-0.5.0\n";
    return body;
}
// Belongs to the exact bytes of installer_body(). A change to that text needs a new digest here,
// and a new size below if the length changes.
constexpr std::string_view INSTALLER_SHA256 = "8d94ec218d024b24dc1ae5269ac8bafe27f9134582deb29a6108619904a1f4b8";
constexpr std::uint64_t INSTALLER_SIZE = 200000;

// The defaults describe installer_body() correctly. Size comes before digest in this parameter
// list but after it in api::Release, hence the changed order in the return statement.
api::Release release_of(std::string installer = "setup-0.5.0.exe", std::uint64_t size = INSTALLER_SIZE,
                        std::string sha256 = std::string(INSTALLER_SHA256)) {
    return api::Release{Version{0, 5, 0}, std::move(installer), std::move(sha256), size};
}

std::string manifest(std::string_view version) {
    // Doubled braces are how fmt writes a literal brace. The version is inserted as it is, so it
    // must not contain characters that JSON would need escaped.
    return fmt::format(R"({{"version": "{}", "installer": "setup-0.5.0.exe", "sha256": "{}", "size": {}}})", version,
                       INSTALLER_SHA256, INSTALLER_SIZE);
}

const InfraError& infra_of(const DownloadError& error) {
    static const InfraError none = InfraError::Invalid{"test", "the download was refused as already running"};
    const auto* infra = std::get_if<InfraError>(&error);
    return infra != nullptr ? *infra : none;
}

// For another kind of error the text starts with "not Invalid: " and shows that error, so a failed
// comparison prints what really happened.
std::string invalid_reason(const InfraError& error) {
    const auto* invalid = error.get_if<InfraError::Invalid>();
    return invalid != nullptr ? invalid->reason : "not Invalid: " + error.debug();
}

// Lists files and subfolders of one level, without descending. The set makes comparisons
// independent of directory order. A missing folder makes the iterator throw, so tests that call
// this after a failed download also rely on the folder being there.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(runtime_); }
    void TearDown() override {
        EXPECT_TRUE(testing_support::leaves_no_work(*runtime_));
        runtime_->shutdown();
    }

    // Takes the address as a parameter so that a test can name a host other than the loopback
    // server. Creating the source must succeed even for an address that is refused later, when the
    // manifest is fetched.
    UpdateClient client_at(std::string_view manifest_address) {
        auto source = api::UpdateSource::create(http_, manifest_address, updates_dir());
        EXPECT_TRUE(source) << source.error().display();
        return UpdateClient(std::move(*source), runtime_);
    }
    UpdateClient client() { return client_at(server_.url(MANIFEST_PATH)); }

    template <class T>
    T run(boost::asio::awaitable<T> task) {
        return runtime::block_on(*runtime_, std::move(task));
    }

    // Two levels below the temporary folder, so a name that climbs out with ../ would land in
    // cache, where a test can still look for it. The fixture does not create either level.
    fs::path updates_dir() const { return folder_ / "cache" / "updates"; }

    // Compares the path exactly, so the requests for a redirect and for its target are counted
    // apart.
    std::size_t requests_for(std::string_view path) const {
        std::size_t count = 0;
        for (const auto& request : server_.requests()) count += request.path() == path ? 1 : 0;
        return count;
    }

    // The client is built from the runtime and must come after it; the server and the folder
    // depend on neither.
    std::shared_ptr<runtime::Runtime> runtime_ = testing_support::make_runtime();
    std::shared_ptr<http::Client> http_ = http::Client::create(runtime_).value();
    LoopbackHttpServer server_;
    test::TempFolder folder_;
};

TEST_F(UpdateTest, OnlyAStrictlyNewerVersionIsOffered) {
    const struct {
        std::string_view announced;
        Version running;
        bool offered;
    } cases[] = {
        {"v0.5.0", {0, 4, 0}, true},   {"0.10.0", {0, 9, 9}, true},  {" 1.0.0 ", {0, 99, 99}, true},
        {"0.5.0", {0, 5, 0}, false},   {"0.4.9", {0, 5, 0}, false},  {"0.5.0", {1, 0, 0}, false},
    };
    const UpdateClient updates = client();
    for (const auto& c : cases) {
        server_.route(std::string(MANIFEST_PATH), ScriptedResponse::json(manifest(c.announced)));
        const auto checked = run(check(updates, c.running));
        ASSERT_TRUE(checked.has_value()) << c.announced << ": " << checked.error().display();
        // Two layers: the outer value says that the check worked, the inner one that there is an
        // update. Being up to date is therefore a success without a release.
        EXPECT_EQ(checked->has_value(), c.offered) << c.announced;
        if (c.offered) {
            EXPECT_EQ((*checked)->installer, "setup-0.5.0.exe");
            EXPECT_EQ((*checked)->sha256, INSTALLER_SHA256);
            EXPECT_EQ((*checked)->size, INSTALLER_SIZE);
        }
    }
}

TEST_F(UpdateTest, UnusableManifests) {
    const struct {
        ScriptedResponse answer;
        std::string_view error;
    } cases[] = {
        {ScriptedResponse::json(manifest("0.5")),
         "unexpected response for release manifest: `0.5` is not a version of the form 1.2.3"},
        {ScriptedResponse::json(R"({"version": "0.5.0", "installer": "../setup.exe", "sha256": "00", "size": 1})"),
         "unexpected response for release manifest: `../setup.exe` is not a plain file name"},
        {ScriptedResponse::text("<html>maintenance</html>"), "unexpected response for release manifest"},
        {ScriptedResponse::status_only(404), "answered with status 404"},
    };
    const UpdateClient updates = client();
    for (const auto& c : cases) {
        server_.route(std::string(MANIFEST_PATH), c.answer);
        const auto fetched = run(updates.fetch_release());
        ASSERT_FALSE(fetched.has_value()) << c.error;
        // Looks for a part of the message, since the full text also holds details that the table
        // does not list.
        EXPECT_NE(fetched.error().display().find(c.error), std::string::npos) << fetched.error().display();
        // The same answer goes through check(), which turns the infrastructure error into a
        // service error: 404 becomes NotFound, the three unusable bodies become
        // UnexpectedResponse.
        const auto checked = run(check(updates, Version{0, 4, 0}));
        ASSERT_FALSE(checked.has_value());
        EXPECT_EQ(checked.error().is<ServiceError::NotFound>(), c.answer.status == 404) << c.error;
        EXPECT_EQ(checked.error().is<ServiceError::UnexpectedResponse>(), c.answer.status != 404) << c.error;
    }
}

TEST_F(UpdateTest, PlainHttpOnlyForLoopback) {
    // Plain http is accepted for the whole 127.x.x.x range, for ::1 in short or long form, and for
    // localhost in any case. The host is judged as a whole: 127.0.0.1.zendrift.example merely
    // starts like a loopback address and is an ordinary name. User information before the host and
    // schemes other than http and https are refused too.
    const struct {
        std::string_view address;
        bool allowed;
    } cases[] = {
        {"https://updates.zendrift.example/latest.json", true},
        {"http://127.0.0.1:8080/latest.json", true},
        {"http://127.45.0.9/latest.json", true},
        {"http://[::1]:8080/latest.json", true},
        {"http://[0:0:0:0:0:0:0:1]/latest.json", true},
        {"http://LocalHost/latest.json", true},
        {"http://updates.zendrift.example/latest.json", false},
        {"http://10.0.0.1/latest.json", false},
        {"http://127.0.0.1.zendrift.example/latest.json", false},
        {"http://127.0.0.1.zendrift.example:8080/latest.json", false},
        {"http://me@127.0.0.1/latest.json", false},
        {"http://[::2]/latest.json", false},
        {"ftp://127.0.0.1/latest.json", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_allowed_address(boost::urls::parse_uri(c.address).value()), c.allowed) << c.address;
    }

    // The client itself must apply the rule, not just the helper function: the fetch ends with
    // InvalidUrl.
    const auto fetched = run(client_at("http://updates.zendrift.example/latest.json").fetch_release());
    ASSERT_FALSE(fetched.has_value());
    EXPECT_TRUE(fetched.error().is<InfraError::InvalidUrl>()) << fetched.error().debug();
}

TEST_F(UpdateTest, RedirectsMayNotLeaveHttps) {
    // The loopback server speaks plain http, so any redirect it gives leaves https.
    server_.route(std::string(MANIFEST_PATH), ScriptedResponse::redirect(server_.url("/mirror/latest.json")));
    // The redirect targets would give a good manifest and a good installer, so a client that
    // followed them would succeed and the test would notice.
    server_.route("/mirror/latest.json", ScriptedResponse::json(manifest("0.5.0")));
    server_.route(std::string(INSTALLER_PATH), ScriptedResponse::redirect(server_.url("/mirror/setup-0.5.0.exe")));
    server_.route("/mirror/setup-0.5.0.exe", ScriptedResponse::text(installer_body()));
    const UpdateClient updates = client();

    const auto fetched = run(updates.fetch_release());
    ASSERT_FALSE(fetched.has_value());
    EXPECT_TRUE(fetched.error().is<InfraError::Transport>()) << fetched.error().debug();

    const auto downloaded = run(updates.download(release_of()));
    ASSERT_FALSE(downloaded.has_value());
    EXPECT_TRUE(infra_of(downloaded.error()).is<InfraError::Transport>()) << infra_of(downloaded.error()).debug();
    // The error alone could come after the redirect was followed; the count shows that neither
    // target was asked.
    EXPECT_EQ(requests_for("/mirror/latest.json") + requests_for("/mirror/setup-0.5.0.exe"), 0u);
    EXPECT_TRUE(names_in(updates_dir()).empty());
}

TEST_F(UpdateTest, InstallerIsStoredUnderItsFinalNameAlone) {
    server_.route(std::string(INSTALLER_PATH), ScriptedResponse::text(installer_body()));
    fs::create_directories(updates_dir() / "older");
    // Remains of earlier downloads, one of them in a subfolder. A successful download must clear
    // both, leaving the new installer as the sole entry.
    test::write_file(updates_dir() / "setup-0.4.0.exe", "last time's installer");
    test::write_file(updates_dir() / "older" / "left.part", "half");

    const auto downloaded = run(client().download(release_of()));
    ASSERT_TRUE(downloaded.has_value()) << infra_of(downloaded.error()).debug();
    EXPECT_EQ(*downloaded, updates_dir() / "setup-0.5.0.exe");
    EXPECT_EQ(test::read_file(*downloaded), installer_body());
    EXPECT_EQ(names_in(updates_dir()), (std::set<std::string>{"setup-0.5.0.exe"}));
    // Fetched from the manifest's own folder.
    EXPECT_EQ(requests_for(INSTALLER_PATH), 1u);
}

TEST_F(UpdateTest, TemporaryNames) {
    // Only the last extension is replaced, so the dots inside the version stay. For setup..exe the
    // part before .exe is setup. with its dot, which gives setup..part; a name without an
    // extension gets one added.
    const struct {
        std::string_view installer;
        std::string_view part;
    } cases[] = {
        {"setup-0.5.0.exe", "setup-0.5.0.part"},
        {"setup", "setup.part"},
        {"setup..exe", "setup..part"},
        {"setup.", "setup.part"},
    };
    for (const auto& c : cases) EXPECT_EQ(part_file_name(c.installer), c.part) << c.installer;
}

TEST_F(UpdateTest, RefusedInstallersLeaveTheEarlierDownloadAsItWas) {
    const std::string body = installer_body();
    enum class Kind { Invalid, Transport, Status };
    const struct {
        std::string_view name;
        ScriptedResponse answer;
        api::Release release;
        // The reason is compared for Invalid alone and stays empty for the other kinds, whose
        // messages are not fixed here.
        Kind kind;
        std::string_view reason;
    } cases[] = {
        {"one byte short", ScriptedResponse::text(body.substr(1)), release_of(), Kind::Invalid,
         "199999 bytes were received, 200000 announced"},
        {"wrong digest", ScriptedResponse::text(body),
         release_of("setup-0.5.0.exe", INSTALLER_SIZE, std::string(64, 'a')), Kind::Invalid,
         "its digest is not the one of the release"},
        {"outside the folder", ScriptedResponse::text(body), release_of("../setup-0.5.0.exe"), Kind::Invalid,
         "`../setup-0.5.0.exe` is not a plain file name"},
        {"cut mid-body", ScriptedResponse::text(body).dropped_after(1000), release_of(), Kind::Transport, ""},
        {"not found", ScriptedResponse::status_only(404), release_of(), Kind::Status, ""},
    };
    const UpdateClient updates = client();
    for (const auto& c : cases) {
        fs::create_directories(updates_dir());
        // Written anew for each case, so that none depends on what the case before it did to the
        // folder.
        test::write_file(updates_dir() / "setup-0.4.0.exe", "last time's installer");
        server_.route(std::string(INSTALLER_PATH), c.answer);
        const auto downloaded = run(updates.download(c.release));
        ASSERT_FALSE(downloaded.has_value()) << c.name;
        const InfraError& error = infra_of(downloaded.error());
        switch (c.kind) {
            case Kind::Invalid:
                EXPECT_EQ(invalid_reason(error), c.reason) << c.name;
                break;
            case Kind::Transport:
                EXPECT_TRUE(error.is<InfraError::Transport>()) << c.name << ": " << error.debug();
                break;
            case Kind::Status:
                EXPECT_TRUE(error.is<InfraError::Status>()) << c.name << ": " << error.debug();
                break;
        }
        // This is where ../setup-0.5.0.exe would end up if the name were joined to the updates
        // folder unchecked.
        EXPECT_FALSE(fs::exists(folder_ / "cache" / "setup-0.5.0.exe")) << c.name;
        // Checks two things at once: the earlier installer is still there, and no .part file of
        // the failed download remains.
        EXPECT_EQ(names_in(updates_dir()), (std::set<std::string>{"setup-0.4.0.exe"})) << c.name;
        EXPECT_EQ(test::read_file(updates_dir() / "setup-0.4.0.exe"), "last time's installer") << c.name;
    }
}

TEST_F(UpdateTest, OversizedInstallerIsStoppedEarly) {
    // The first half alone is already more than announced; the rest never comes.
    server_.route(std::string(INSTALLER_PATH),
                  ScriptedResponse::text(installer_body() + installer_body()).held_mid_body("rest"));
    const auto started = std::chrono::steady_clock::now();
    // The body has 400000 bytes and 50000 are announced. The server holds back the rest and
    // nothing releases it, so a client that waited for the end before comparing sizes would hang.
    const auto downloaded = run(client().download(release_of("setup-0.5.0.exe", 50000)));
    EXPECT_LT(std::chrono::steady_clock::now() - started, 4s);
    ASSERT_FALSE(downloaded.has_value());
    const std::string reason = invalid_reason(infra_of(downloaded.error()));
    // How many bytes had arrived when the limit was noticed depends on how the data was split up,
    // so the number at the front is left open.
    EXPECT_TRUE(reason.ends_with(" bytes were received, 50000 announced")) << reason;
    EXPECT_TRUE(names_in(updates_dir()).empty());
}

TEST_F(UpdateTest, SecondDownloadIsRefusedWhileOneRuns) {
    server_.route(std::string(INSTALLER_PATH), ScriptedResponse::text(installer_body()).held("installer"));
    const UpdateClient updates = client();
    // The download slot belongs to the client's shared state, so a copy must be refused just as
    // the original would be.
    const UpdateClient shared_copy = updates;

    auto first = runtime_->spawn(updates.download(release_of()));
    // The request held at the server proves that the first download is under way and has the slot;
    // without this wait the second could win the race.
    ASSERT_TRUE(testing_support::eventually([&] { return server_.held("installer") == 1; }));
    const auto second = run(shared_copy.download(release_of()));
    ASSERT_FALSE(second.has_value());
    EXPECT_TRUE(std::holds_alternative<AlreadyDownloading>(second.error()));
    server_.release("installer");

    const auto finished = first.wait();
    // The outer value says that the task ran to its end, the inner one that the download
    // succeeded.
    ASSERT_TRUE(finished.has_value());
    ASSERT_TRUE(finished->has_value()) << infra_of(finished->error()).debug();
    // The refused call sent nothing: the single request is the one of the first download.
    EXPECT_EQ(requests_for(INSTALLER_PATH), 1u);
    EXPECT_EQ(test::read_file(updates_dir() / "setup-0.5.0.exe"), installer_body());

    // The slot is free again once the download ended.
    server_.route(std::string(INSTALLER_PATH), ScriptedResponse::text(installer_body()));
    EXPECT_TRUE(run(updates.download(release_of())).has_value());
}

}  // namespace
}  // namespace zendrift::services::update
