/*
 * Works out the config, data and cache folders from an environment lookup. Each base comes from
 * its XDG variable or else from a fixed path below HOME, and the product folder is then appended.
 */
#include "platform/folders.hpp"

#include <string_view>

namespace zendrift::platform {
namespace {

constexpr std::string_view product_folder = "zendrift";

// The XDG rule: an empty or relative value is as good as none.
std::optional<std::filesystem::path> absolute_from(const EnvLookup& env, std::string_view name) {
    auto value = env(name);
    if (!value || value->empty()) {
        return std::nullopt;
    }
    std::filesystem::path path(*value);
    if (!path.is_absolute()) {
        return std::nullopt;
    }
    return path;
}

// With XDG_CACHE_HOME unset or relative and HOME=/home/u, the cache base becomes /home/u/.cache.
std::optional<std::filesystem::path> base_folder(const EnvLookup& env, std::string_view xdg_name,
                                                 std::string_view below_home) {
    if (auto xdg = absolute_from(env, xdg_name)) {
        return xdg;
    }
    if (auto home = absolute_from(env, "HOME")) {
        return *home / below_home;
    }
    return std::nullopt;
}

}  // namespace

std::optional<UserFolders> user_folders(const EnvLookup& env) {
    auto config = base_folder(env, "XDG_CONFIG_HOME", ".config");
    auto data = base_folder(env, "XDG_DATA_HOME", ".local/share");
    auto cache = base_folder(env, "XDG_CACHE_HOME", ".cache");
    // HOME matters only for a base whose own XDG variable is unusable, so three absolute XDG
    // values are enough without it.
    if (!config || !data || !cache) {
        return std::nullopt;
    }
    return UserFolders{
        .config_dir = *config / product_folder,
        .data_dir = *data / product_folder,
        .cache_dir = *cache / product_folder,
    };
}

std::optional<UserFolders> user_folders() { return user_folders(process_env); }

}  // namespace zendrift::platform
