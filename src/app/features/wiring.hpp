#pragma once
// Joins a window's globals to the application once: the first values of the
// globals that come from the program, then each feature's own installation
// of its first values and handlers.

#include "app/features/features.hpp"

namespace zendrift::app {

class GlobalsHolder;

namespace features::wiring {

// Interface thread, after the window exists and before the first loads.
void connect(const Features& features, GlobalsHolder& globals);

}  // namespace features::wiring
}  // namespace zendrift::app
