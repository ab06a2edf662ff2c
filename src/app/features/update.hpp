#pragma once
// The update card: the check (quiet at start-up), the installer download and
// the hand-over to the installer.

#include <memory>
#include <string_view>

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::update {

inline constexpr std::string_view LOG_TARGET = "zendrift::features::update";

// The product's download page, opened when the installer cannot run in place.
inline constexpr std::string_view DOWNLOAD_PAGE = "https://zendrift.example/download";

// Interface thread, once: the update card's first values and its handlers.
void install(const std::shared_ptr<UpdateFeature>& feature, GlobalsHolder& globals);

void on_check_for_update(const GlobalsHandle& globals, const std::shared_ptr<UpdateFeature>& feature);
void on_install_update(const GlobalsHandle& globals, const std::shared_ptr<UpdateFeature>& feature);

// Interface thread: status 1 and a new check in the slot.
void start_check(const std::shared_ptr<UpdateFeature>& feature, GlobalsHolder& globals, bool quiet);

// Interface thread: status 4 and a download of the stored offer; nothing
// without an offer.
void start_download(const std::shared_ptr<UpdateFeature>& feature, GlobalsHolder& globals);

}  // namespace features::update
}  // namespace zendrift::app
