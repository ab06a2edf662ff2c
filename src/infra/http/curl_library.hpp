#pragma once
// libcurl, loaded when the HTTP client first needs it rather than with the
// program: it and the libraries it brings (TLS, Kerberos, LDAP, SSH and more)
// took about 10 ms of every start, before any window, and its set-up more.

#include <expected>
#include <string>

#include <curl/curl.h>

namespace zendrift::http {

// The functions the client calls, by the names of the library's own.
struct CurlLibrary {
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_cleanup) multi_cleanup;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_socket_action) multi_socket_action;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_strerror) multi_strerror;
    decltype(&::curl_slist_append) slist_append;
    decltype(&::curl_slist_free_all) slist_free_all;
};

// Loads and initialises libcurl the first time, and gives the same result
// every time after: the functions, or why they are not there. The first call
// blocks for as long as loading takes: make it on the blocking pool.
const std::expected<CurlLibrary, std::string>& curl_library();

}  // namespace zendrift::http
