#pragma once

#include <filesystem>
#include <optional>

#include "platform/environment.hpp"

namespace zendrift::platform {

// Where the program keeps its settings, its database and its caches.
struct UserFolders {
    std::filesystem::path config_dir;
    std::filesystem::path data_dir;
    std::filesystem::path cache_dir;
};

// The per-user folders after the XDG base-directory rules; std::nullopt when
// any of the three cannot be placed. Nothing is created.
std::optional<UserFolders> user_folders();
std::optional<UserFolders> user_folders(const EnvLookup& env);

}  // namespace zendrift::platform
