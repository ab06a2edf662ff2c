/*
 * Checks how a release manifest goes from JSON text to a usable release. Reading and checking are
 * separate stages: decode_manifest only needs the right fields and number ranges, while
 * check_manifest judges the version, the installer name and the digest, in that order.
 * decode_release covers both, so a body that cannot be read gives a decode failure there and never
 * reaches the check. The refusal tests start from one valid manifest and spoil parts of it, which
 * ties each expected reason to a known change.
 */
#include "infra/api/manifest.hpp"

#include <gtest/gtest.h>

#include "support/decode_expect.hpp"

namespace zendrift::api {
namespace {

using testing_support::api_fixture;
using testing_support::is_decode_failure;

// 64 lower-case hexadecimal characters, the form a checked release holds. The bad digests below
// are cut from it or added to it.
constexpr std::string_view digest = "9f86d081884c7d659a2feaa0c55ad015a3bf4f1b2b0b822cd15d6c15b0f00a08";

// Passes each step of the check as it stands, so a refusal in a test comes from what that test
// changed.
Manifest valid_manifest() {
    return Manifest{"0.5.0", "setup-0.5.0.exe", std::string(digest), 10};
}

TEST(Manifest, ReadsAndChecksIntoAReleaseWithALowerCaseDigest) {
    const auto release = decode_release(api_fixture("manifest_upper_case_digest.json"));
    ASSERT_TRUE(release.has_value()) << release.error().debug();
    // The version text has become three numbers, and the digest must equal the lower-case constant
    // exactly.
    EXPECT_EQ(*release, (Release{{0, 5, 0}, "setup-0.5.0.exe", std::string(digest), 48213504}));
}

TEST(Manifest, RefusesABodyThatIsNotAManifest) {
    // In order: no size, a negative one, a fraction, 2^64 (one more than 64 unsigned bits hold), a
    // version that is a number, and an array one value short.
    const std::string_view bodies[] = {
        R"({"version":"0.5.0","installer":"a.exe","sha256":"x"})",
        R"({"version":"0.5.0","installer":"a.exe","sha256":"x","size":-1})",
        R"({"version":"0.5.0","installer":"a.exe","sha256":"x","size":1.5})",
        R"({"version":"0.5.0","installer":"a.exe","sha256":"x","size":18446744073709551616})",
        R"({"version":5,"installer":"a.exe","sha256":"x","size":1})",
        R"(["0.5.0","a.exe","x"])",
    };
    for (const auto body : bodies) {
        EXPECT_TRUE(is_decode_failure(decode_manifest(body), "release manifest")) << body;
        // The digest "x" would not pass the check either, yet a decode failure is expected:
        // reading comes first.
        EXPECT_TRUE(is_decode_failure(decode_release(body), "release manifest")) << body;
    }
    // An array is accepted too, with the values in the order version, installer, digest, size.
    // 2^64 - 1 is the largest size that fits, and "x" passes because this stage does not judge the
    // digest.
    const auto array_form = decode_manifest(R"(["0.5.0","a.exe","x",18446744073709551615])");
    ASSERT_TRUE(array_form.has_value()) << array_form.error().debug();
    EXPECT_EQ(array_form->size, 18446744073709551615u);
}

TEST(ManifestCheck, AcceptsPlainFileNames) {
    // Dots inside or at the end of a name are fine, even two in a row; a leading dot is refused in
    // the next test.
    for (const std::string_view name : {"setup-0.5.0.exe", "setup..exe", "Zendrift_Setup.EXE", "a", "x."}) {
        Manifest manifest = valid_manifest();
        manifest.installer = std::string(name);
        const auto release = check_manifest(manifest);
        ASSERT_TRUE(release.has_value()) << name << ": " << release.error().debug();
        EXPECT_EQ(release->installer, name);
    }
}

TEST(ManifestCheck, RefusesWithTheReasonOfTheFirstFailingStep) {
    struct Case {
        Manifest manifest;
        std::string_view reason;
    };
    // Gives each case a fresh copy, so changes do not add up from one case to the next.
    const auto with = [](auto change) {
        Manifest manifest = valid_manifest();
        change(manifest);
        return manifest;
    };
    const auto installer = [&](std::string name) {
        return with([name](Manifest& m) { m.installer = name; });
    };
    const auto sha = [&](std::string value) {
        return with([value](Manifest& m) { m.sha256 = value; });
    };
    // The digest cases cover length and alphabet apart: 63 and 65 characters, then 64 with a "g".
    // The one ending in a two-byte character has 62 + 2 = 64 bytes, so its length alone would
    // pass.
    const Case cases[] = {
        {with([](Manifest& m) { m.version = "0.5"; }), "`0.5` is not a version of the form 1.2.3"},
        {with([](Manifest& m) {
             // All three fields are bad and the version is the one reported, quoted as received
             // with its leading space.
             m.version = " V1.0.0";
             m.installer = "../setup.exe";
             m.sha256 = "zz";
         }),
         "` V1.0.0` is not a version of the form 1.2.3"},
        {installer("../setup.exe"), "`../setup.exe` is not a plain file name"},
        {installer(".setup.exe"), "`.setup.exe` is not a plain file name"},
        {installer("setup file.exe"), "`setup file.exe` is not a plain file name"},
        {installer(""), "`` is not a plain file name"},
        {installer("s\u00E9tup.exe"), "`s\u00E9tup.exe` is not a plain file name"},
        {installer("dir\\setup.exe"), "`dir\\setup.exe` is not a plain file name"},
        {installer("C:setup.exe"), "`C:setup.exe` is not a plain file name"},
        {with([](Manifest& m) {
             // With a good version, the installer is reported before the digest.
             m.installer = "a/b";
             m.sha256 = "g";
         }),
         "`a/b` is not a plain file name"},
        {sha(std::string(digest.substr(1))), "the digest is not a SHA-256 in hexadecimal"},
        {sha(std::string(digest) + "0"), "the digest is not a SHA-256 in hexadecimal"},
        {sha("g" + std::string(digest.substr(1))), "the digest is not a SHA-256 in hexadecimal"},
        {sha(std::string(digest.substr(2)) + "\xC3\xA9"), "the digest is not a SHA-256 in hexadecimal"},
        {sha(""), "the digest is not a SHA-256 in hexadecimal"},
    };
    for (const auto& c : cases) {
        const auto release = check_manifest(c.manifest);
        ASSERT_FALSE(release.has_value()) << c.reason;
        const auto* invalid = release.error().get_if<InfraError::Invalid>();
        ASSERT_NE(invalid, nullptr) << release.error().debug();
        EXPECT_EQ(invalid->what.view(), "release manifest");
        EXPECT_EQ(invalid->reason, c.reason);
    }
}

}  // namespace
}  // namespace zendrift::api
