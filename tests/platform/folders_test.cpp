/*
 * Checks how user_folders derives the config, data and cache folders from a set of environment
 * variables. Each row hands over its own variables through test::fake_env and expects either all
 * three folders or no result.
 */
#include "platform/folders.hpp"

#include <gtest/gtest.h>

#include "platform/support/fake_env.hpp"

namespace zendrift::platform {
namespace {

using Env = std::map<std::string, std::string, std::less<>>;

struct FoldersCase {
    const char* name;
    Env env;
    // Empty as soon as one folder has neither an absolute XDG value nor an absolute HOME to start
    // from.
    std::optional<UserFolders> expected;
};

TEST(UserFolders, FollowTheXdgRules) {
    // Each folder falls back on its own: with "rel/data" only the data folder moves to
    // /home/ana/.local/share/zendrift, while the cache keeps /c. In the last row only the cache
    // needs HOME, which is empty, and that alone voids the result.
    const FoldersCase cases[] = {
        {"xdg variables win over home",
         {{"HOME", "/home/ana"},
          {"XDG_CONFIG_HOME", "/cfg"},
          {"XDG_DATA_HOME", "/srv/data"},
          {"XDG_CACHE_HOME", "/var/tmp/cache"}},
         UserFolders{"/cfg/zendrift", "/srv/data/zendrift", "/var/tmp/cache/zendrift"}},
        {"home alone gives the usual places",
         {{"HOME", "/home/ana"}},
         UserFolders{"/home/ana/.config/zendrift", "/home/ana/.local/share/zendrift", "/home/ana/.cache/zendrift"}},
        {"empty and relative xdg values count as unset",
         {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_CACHE_HOME", "/c"}},
         UserFolders{"/home/ana/.config/zendrift", "/home/ana/.local/share/zendrift", "/c/zendrift"}},
        {"all three xdg values need no home",
         {{"XDG_CONFIG_HOME", "/a"}, {"XDG_DATA_HOME", "/b"}, {"XDG_CACHE_HOME", "/c"}},
         UserFolders{"/a/zendrift", "/b/zendrift", "/c/zendrift"}},
        {"nothing at all", {}, std::nullopt},
        {"a relative home is no home", {{"HOME", "ana"}}, std::nullopt},
        {"one folder without a place is enough to fail",
         {{"HOME", ""}, {"XDG_CONFIG_HOME", "/a"}, {"XDG_DATA_HOME", "/b"}},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto folders = user_folders(test::fake_env(c.env));
        // Must stop the test on a mismatch, because c.expected is dereferenced below whenever
        // folders has a value.
        ASSERT_EQ(folders.has_value(), c.expected.has_value());
        if (folders) {
            EXPECT_EQ(folders->config_dir, c.expected->config_dir);
            EXPECT_EQ(folders->data_dir, c.expected->data_dir);
            EXPECT_EQ(folders->cache_dir, c.expected->cache_dir);
        }
    }
}

}  // namespace
}  // namespace zendrift::platform
