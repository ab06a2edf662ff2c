// The settings reader, over a real file as the program reads it. Settings
// that load must save and load again unchanged, or a save would alter what
// the user wrote.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "infra/config/settings.hpp"
#include "platform/files.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& folder() {
    static const fs::path made = [] {
        const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path path = base / ("zendrift-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(path);
        std::atexit([] { std::error_code ignored; fs::remove_all(folder(), ignored); });
        return path;
    }();
    return made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zendrift;
    const fs::path file = folder() / "config.toml";
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!platform::write_file_durably(file, text)) __builtin_trap();
    const auto settings = config::load(file);
    if (!settings) return 0;
    const fs::path saved = folder() / "saved.toml";
    if (!config::save(saved, *settings)) return 0;  // a value with no TOML form is refused, not lost
    const auto again = config::load(saved);
    if (!again || !(*again == *settings)) __builtin_trap();
    return 0;
}
