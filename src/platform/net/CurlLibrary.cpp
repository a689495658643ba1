#include "platform/net/CurlLibrary.h"

#include "platform/net/HttpError.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include <map>
#include <memory>
#include <mutex>
#include <type_traits>

namespace net {

namespace {

base::Error curlLibraryError(const std::string& soname, const std::string& reason) {
    return HttpError::make(HttpError::kConnectionFailed, "the HTTP library " + soname + " cannot be used: " + reason);
}

// Looks `symbol` up into `entry`, unless an earlier one was missing; the
// first missing one leaves the loader's reason in `missing`.
template <class Function>
void lookUpCurlEntry(void* library, const char* symbol, Function& entry, std::string& missing) {
    if (!missing.empty())
        return;
    dlerror();
    if (void* found = dlsym(library, symbol)) {
        entry = reinterpret_cast<Function>(found);
        return;
    }
    const char* reason = dlerror();
    missing = reason ? reason : std::string("no ") + symbol;
}

} // namespace

base::Result<const CurlLibrary*> CurlLibrary::load(const std::string& soname) {
    // Never freed: a worker still running while the process's statics are
    // destroyed keeps calling through its library.
    static auto* const mutex = new std::mutex;
    static auto* const loaded = new std::map<std::string, base::Result<const CurlLibrary*>>;
    std::lock_guard lock(*mutex);
    auto found = loaded->find(soname);
    if (found == loaded->end())
        found = loaded->emplace(soname, open(soname)).first;
    return found->second;
}

base::Result<const CurlLibrary*> CurlLibrary::open(const std::string& soname) {
    dlerror();
    // Bound at once: a function missing from one of its dependencies fails
    // here, with the loader's reason, not as an abort at its first call.
    // Lazy binding measured no faster.
    void* library = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* reason = dlerror();
        return curlLibraryError(soname, reason ? reason : "it cannot be opened");
    }
    // Private constructor: not through make_unique.
    std::unique_ptr<CurlLibrary> curl(new CurlLibrary(soname));
    std::string missing;
// Each member by the name of the declaration its type is taken from.
#define ZQ_CURL_ENTRY(member, function)                                                                                \
    static_assert(std::is_same_v<decltype(CurlLibrary::member), decltype(&function)>);                                 \
    lookUpCurlEntry(library, #function, curl->member, missing)
    ZQ_CURL_ENTRY(globalInit, curl_global_init);
    ZQ_CURL_ENTRY(easyInit, curl_easy_init);
    ZQ_CURL_ENTRY(easyCleanup, curl_easy_cleanup);
    ZQ_CURL_ENTRY(easyReset, curl_easy_reset);
    ZQ_CURL_ENTRY(easySetopt, curl_easy_setopt);
    ZQ_CURL_ENTRY(easyGetinfo, curl_easy_getinfo);
    ZQ_CURL_ENTRY(easyStrerror, curl_easy_strerror);
    ZQ_CURL_ENTRY(slistAppend, curl_slist_append);
    ZQ_CURL_ENTRY(slistFreeAll, curl_slist_free_all);
    ZQ_CURL_ENTRY(multiInit, curl_multi_init);
    ZQ_CURL_ENTRY(multiCleanup, curl_multi_cleanup);
    ZQ_CURL_ENTRY(multiAddHandle, curl_multi_add_handle);
    ZQ_CURL_ENTRY(multiRemoveHandle, curl_multi_remove_handle);
    ZQ_CURL_ENTRY(multiPerform, curl_multi_perform);
    ZQ_CURL_ENTRY(multiPoll, curl_multi_poll);
    ZQ_CURL_ENTRY(multiWakeup, curl_multi_wakeup);
    ZQ_CURL_ENTRY(multiTimeout, curl_multi_timeout);
    ZQ_CURL_ENTRY(multiInfoRead, curl_multi_info_read);
#undef ZQ_CURL_ENTRY
    if (!missing.empty()) {
        dlclose(library);
        return curlLibraryError(soname, missing);
    }
    const CURLcode initialised = curl->globalInit(CURL_GLOBAL_DEFAULT);
    // Setting up OpenSSL leaves state on this thread (its error queue), freed
    // only at the thread's end or by OpenSSL's clean-up at exit, and the
    // leak checker found it lost at exit. Dropped now; a transfer that needs
    // it makes it again.
    OPENSSL_thread_stop();
    if (initialised != CURLE_OK) {
        // Left open: curl may have started initialising what it uses.
        return curlLibraryError(soname, std::string("curl_global_init failed: ") + curl->easyStrerror(initialised));
    }
    return curl.release();
}

} // namespace net
