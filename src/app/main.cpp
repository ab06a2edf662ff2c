// Zendrift's entry point. The window and the services are not part of this
// build yet: start-up sets up logging and finds the per-user folders, which is
// what exists so far, and says so.

#include <cstdio>

#include "platform/folders.hpp"
#include "platform/log.hpp"

int main() {
    zendrift::log::init_from_environment();
    const auto folders = zendrift::platform::user_folders();
    if (!folders) {
        std::fputs("Error: no place to store the application's data\n", stderr);
        return 1;
    }
    zendrift::log::info("zendrift::main", "per-user folders found",
                        {zendrift::log::text("config", folders->config_dir.string()),
                         zendrift::log::text("data", folders->data_dir.string()),
                         zendrift::log::text("cache", folders->cache_dir.string())});
    std::puts("Zendrift 0.4.0: the data layer is built; the window is not part of this build yet.");
    return 0;
}
