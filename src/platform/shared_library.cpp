/*
 * Loads a library through dlopen and looks up its symbols through dlsym, turning a failed open
 * into an error value that holds the loader's message.
 */
#include "platform/shared_library.hpp"

#include <dlfcn.h>

namespace zendrift::platform {

std::expected<SharedLibrary, std::string> SharedLibrary::open(const char* name) {
    // RTLD_NOW resolves every function up front, so an unresolved one fails here and not at its
    // first call.
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = dlerror();
        return std::unexpected(reason != nullptr ? std::string(reason) : std::string(name) + " could not be loaded");
    }
    return SharedLibrary(handle);
}

void* SharedLibrary::symbol(const char* name) const { return dlsym(handle_, name); }

}  // namespace zendrift::platform
