#pragma once

#include <string>
#include <vector>

#include "platform/environment.hpp"

namespace zendrift::platform {

// The user's preferred interface languages, most preferred first, as
// BCP 47-style tags ("fr-FR", "en"). Empty when the locale is C/POSIX or unset.
//
// As GNU gettext does, LANGUAGE (a colon-separated list) is honoured only when
// the locale chosen by LC_ALL, LC_MESSAGES or LANG (the first non-empty one) is
// a real one; that locale's own language follows LANGUAGE's entries.
std::vector<std::string> preferred_ui_languages();
std::vector<std::string> preferred_ui_languages(const EnvLookup& env);

}  // namespace zendrift::platform
