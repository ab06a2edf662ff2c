#pragma once

#include <expected>
#include <string>

namespace zendrift::platform {

// A shared library opened for the rest of the process: it is never closed,
// since threads it started may outlive their last caller.
class SharedLibrary {
public:
    // By file name, as the dynamic loader searches for it; its own
    // dependencies are loaded with it, and its symbols stay its own.
    static std::expected<SharedLibrary, std::string> open(const char* name);

    // The address of `name`, or nullptr where the library has none.
    void* symbol(const char* name) const;

    // Points `function` at the library's `name` (nullptr where it has none)
    // and says whether it found it.
    template <class Function>
    bool find(const char* name, Function*& function) const {
        function = reinterpret_cast<Function*>(symbol(name));
        return function != nullptr;
    }

private:
    explicit SharedLibrary(void* handle) : handle_(handle) {}
    void* handle_;
};

}  // namespace zendrift::platform
