#pragma once

// Included only by the network layer's sources that call curl: curl's own
// header comes with it.

#include "platform/base/Result.h"

#include <curl/curl.h>

#include <string>
#include <utility>

namespace net {

// The HTTP library, opened at run time instead of linked. Linked, it brings
// some thirty shared objects (TLS, Kerberos, LDAP, SSH and their own) that
// the loader maps, relocates and initialises before main; opened here, they
// load on the HTTP worker's thread when it starts. Each entry point the worker
// and its transfers call is looked up once into a member typed from curl's own
// declaration, and they call through these members. The library stays loaded
// until the process ends.
class CurlLibrary {
public:
    // The runtime library's name (the libcurl4 package).
    static constexpr const char* kSoname = "libcurl.so.4";

    // The library `soname`, opened, its entry points found and curl
    // initialised (curl_global_init) on the first call for that name, from any
    // thread; every later call gets the same library, or the same error
    // (domain "net.http", naming the library and the loader's reason) when it
    // could not be opened, lacks an entry point or would not initialise.
    static base::Result<const CurlLibrary*> load(const std::string& soname = kSoname);

    const std::string& soname() const { return soname_; }

    decltype(&curl_global_init) globalInit = nullptr;
    decltype(&curl_easy_init) easyInit = nullptr;
    decltype(&curl_easy_cleanup) easyCleanup = nullptr;
    decltype(&curl_easy_reset) easyReset = nullptr;
    // Variadic as curl's own: each value must have the type its option
    // takes (long, curl_off_t, a pointer or the callback's exact type), since
    // no type check applies to a call through a pointer.
    decltype(&curl_easy_setopt) easySetopt = nullptr;
    decltype(&curl_easy_getinfo) easyGetinfo = nullptr;
    decltype(&curl_easy_strerror) easyStrerror = nullptr;
    decltype(&curl_slist_append) slistAppend = nullptr;
    decltype(&curl_slist_free_all) slistFreeAll = nullptr;
    decltype(&curl_multi_init) multiInit = nullptr;
    decltype(&curl_multi_cleanup) multiCleanup = nullptr;
    decltype(&curl_multi_add_handle) multiAddHandle = nullptr;
    decltype(&curl_multi_remove_handle) multiRemoveHandle = nullptr;
    decltype(&curl_multi_perform) multiPerform = nullptr;
    decltype(&curl_multi_poll) multiPoll = nullptr;
    decltype(&curl_multi_wakeup) multiWakeup = nullptr;
    decltype(&curl_multi_timeout) multiTimeout = nullptr;
    decltype(&curl_multi_info_read) multiInfoRead = nullptr;

private:
    explicit CurlLibrary(std::string soname) : soname_(std::move(soname)) {}
    static base::Result<const CurlLibrary*> open(const std::string& soname);

    std::string soname_;
};

} // namespace net
