#include "infra/http/curl_library.hpp"

#include <fmt/format.h>

#include "platform/shared_library.hpp"

namespace zendrift::http {
namespace {

// The name libcurl 7 and 8 are installed under.
constexpr const char* LIBRARY_NAME = "libcurl.so.4";

// Records the first name the library lacks.
template <class Function>
void find(const platform::SharedLibrary& library, const char* name, Function& function, std::string& missing) {
    function = reinterpret_cast<Function>(library.symbol(name));
    if (function == nullptr && missing.empty()) missing = name;
}

std::expected<CurlLibrary, std::string> load() {
    auto library = platform::SharedLibrary::open(LIBRARY_NAME);
    if (!library) return std::unexpected(fmt::format("{} could not be loaded: {}", LIBRARY_NAME, library.error()));
    CurlLibrary curl{};
    std::string missing;
    decltype(&::curl_global_init) global_init = nullptr;
    find(*library, "curl_global_init", global_init, missing);
    find(*library, "curl_easy_init", curl.easy_init, missing);
    find(*library, "curl_easy_cleanup", curl.easy_cleanup, missing);
    find(*library, "curl_easy_setopt", curl.easy_setopt, missing);
    find(*library, "curl_easy_getinfo", curl.easy_getinfo, missing);
    find(*library, "curl_easy_strerror", curl.easy_strerror, missing);
    find(*library, "curl_multi_init", curl.multi_init, missing);
    find(*library, "curl_multi_cleanup", curl.multi_cleanup, missing);
    find(*library, "curl_multi_setopt", curl.multi_setopt, missing);
    find(*library, "curl_multi_add_handle", curl.multi_add_handle, missing);
    find(*library, "curl_multi_remove_handle", curl.multi_remove_handle, missing);
    find(*library, "curl_multi_socket_action", curl.multi_socket_action, missing);
    find(*library, "curl_multi_info_read", curl.multi_info_read, missing);
    find(*library, "curl_multi_strerror", curl.multi_strerror, missing);
    find(*library, "curl_slist_append", curl.slist_append, missing);
    find(*library, "curl_slist_free_all", curl.slist_free_all, missing);
    if (!missing.empty()) return std::unexpected(fmt::format("{} has no {}", LIBRARY_NAME, missing));
    if (const CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return std::unexpected(fmt::format("{} could not be initialised: {}", LIBRARY_NAME, curl.easy_strerror(code)));
    }
    return curl;
}

}  // namespace

const std::expected<CurlLibrary, std::string>& curl_library() {
    static const std::expected<CurlLibrary, std::string> loaded = load();
    return loaded;
}

}  // namespace zendrift::http
