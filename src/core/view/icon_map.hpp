#pragma once

#include <cstdint>
#include <unordered_map>

#include "infra/images/picture.hpp"

namespace zendrift::view {

// Decoded hero icons by hero id.
using IconMap = std::unordered_map<std::uint32_t, images::Picture>;

}  // namespace zendrift::view
