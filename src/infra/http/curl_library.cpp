/*
 * Opens the shared libcurl at run time, fills a table with the functions looked up in it and runs
 * libcurl's global set-up, all within the first call to curl_library(). The outcome, table or
 * error text, then stays in one static that later callers get by reference. Global set-up runs
 * only once every name was found, so a caller sees either a complete, initialised table or a
 * message.
 */
#include "infra/http/curl_library.hpp"

#include <fmt/format.h>

#include "platform/shared_library.hpp"

namespace zendrift::http {
namespace {

// The name libcurl 7 and 8 are installed under.
constexpr const char* LIBRARY_NAME = "libcurl.so.4";


std::expected<CurlLibrary, std::string> load() {
    auto library = platform::SharedLibrary::open(LIBRARY_NAME);
    if (!library) return std::unexpected(fmt::format("{} could not be loaded: {}", LIBRARY_NAME, library.error()));
    CurlLibrary curl{};
    // The first name the library lacks.
    std::string missing;
    const auto find = [&](const char* name, auto& function) {
        if (!library->find(name, function) && missing.empty()) missing = name;
    };
    // Needed only during loading, so it stays out of the table.
    decltype(&::curl_global_init) global_init = nullptr;
    find("curl_global_init", global_init);
    find("curl_easy_init", curl.easy_init);
    find("curl_easy_cleanup", curl.easy_cleanup);
    find("curl_easy_setopt", curl.easy_setopt);
    find("curl_easy_getinfo", curl.easy_getinfo);
    find("curl_easy_strerror", curl.easy_strerror);
    find("curl_multi_init", curl.multi_init);
    find("curl_multi_cleanup", curl.multi_cleanup);
    find("curl_multi_setopt", curl.multi_setopt);
    find("curl_multi_add_handle", curl.multi_add_handle);
    find("curl_multi_remove_handle", curl.multi_remove_handle);
    find("curl_multi_socket_action", curl.multi_socket_action);
    find("curl_multi_info_read", curl.multi_info_read);
    find("curl_multi_strerror", curl.multi_strerror);
    find("curl_slist_append", curl.slist_append);
    find("curl_slist_free_all", curl.slist_free_all);
    if (!missing.empty()) return std::unexpected(fmt::format("{} has no {}", LIBRARY_NAME, missing));
    // Comes after the check for missing names, so easy_strerror is set if this fails.
    if (const CURLcode code = global_init(CURL_GLOBAL_DEFAULT); code != CURLE_OK) {
        return std::unexpected(fmt::format("{} could not be initialised: {}", LIBRARY_NAME, curl.easy_strerror(code)));
    }
    return curl;
}

}  // namespace

const std::expected<CurlLibrary, std::string>& curl_library() {
    // Concurrent first callers wait for the one load; a failure is kept as well, never retried.
    static const std::expected<CurlLibrary, std::string> loaded = load();
    return loaded;
}

}  // namespace zendrift::http
