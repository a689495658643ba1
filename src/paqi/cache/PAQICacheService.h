#pragma once

#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class DispatchQueue;
}

// The offline copies of the passport's pages and the library's switches,
// from the configuration document the service publishes.
//
// The document lists page modules; each names a descriptor with the page's
// address, version and MD5. New and changed pages are downloaded, checked
// (digest, size, an address on the service's own hosts) and kept as files
// under Library/paqi, patched with the library's style and pictures, and
// served from memory. A module id or address that would leave that folder is
// refused, and a document that is not a JSON object changes nothing.
class PAQICacheService : public base::Singleton<PAQICacheService> {
public:
    using Block = std::function<void()>;
    static constexpr const char* kCacheStatusKey = "paqi_cache_status";
    // Digests of pages being written whose status is not recorded yet.
    static constexpr const char* kPendingDigestsKey = "paqi_cache_pending_digests";
    static constexpr const char* kAuthorizedDomainsKey = "paqi_cookies_authorized_domains";
    static constexpr const char* kFastRegSmsNumberKey = "paqi_fast_reg_sms_num";
    static constexpr const char* kLinkTag = "<link href=\"\" type=text/css rel=stylesheet id=product-skin>";
    static constexpr double kTimeout = 60;
    static constexpr uint64_t kMaxPageBytes = 1 << 20;
    static constexpr uint64_t kMaxDocumentBytes = 256 * 1024;

    // The page of a module, patched; nothing when neither a file nor a
    // built-in page has one.
    std::optional<std::string> loadCachePage(const std::optional<std::string>& moduleId);
    // Loads every module of the stored status into memory.
    void syncCachePage();
    void clearCachePage();
    // Queues the status sync on the cache queue; the blocks run on the main
    // loop.
    void syncCacheStatusOnCompletion(Block completion, Block error);
    // The sync itself, on the calling thread (the cache queue).
    void syncCacheStatus(Block completion, Block error);
    bool syncWebContentByDownloadUrl(const std::string& downloadUrl, const std::string& moduleId,
                                     const std::string& hash, const base::Dictionary& descriptor);
    void setPageInfoValue(const std::string& page, const std::string& moduleId);
    static void createFileIfDoesntExist(const std::string& path);
    static bool deleteFile(const std::string& path);

    // The configuration address of an environment at a Unix time.
    static std::string configurationUrl(int environment, double unixTime);
    // Whether an address may be fetched for the cache: on one of the
    // service's hosts of the environment.
    static bool isServiceAddress(std::string_view url, int environment);

private:
    friend class base::Singleton<PAQICacheService>;
    PAQICacheService();

    std::shared_ptr<base::Dictionary> storedStatus() const;
    void applySwitches(const base::Dictionary& document);
    void pruneLocal(const std::shared_ptr<base::Dictionary>& local, const std::shared_ptr<base::Array>& modules);
    std::shared_ptr<base::Dictionary> fetchDescriptor(const base::Dictionary& module, int environment);
    bool download(const base::Dictionary& entry);
    std::string patch(const std::string& page) const;
    std::optional<std::string> builtInPage(const std::string& moduleId) const;
    // Whether a page read from disk is the one the stored status recorded
    // (its digest); a file that is not is damaged or left by a torn update.
    bool isRecordedPage(const std::string& moduleId, const std::string& page) const;
    bool recordPendingDigest(const std::string& moduleId, const std::string& hash);
    void forgetDamagedPage(const std::string& moduleId, const std::string& path);
    std::optional<std::string> resourceText(const std::string& name) const;
    // Runs `block` on the main loop and waits for it; false when the loop
    // has ended and refused it.
    bool onMain(const Block& block);

    std::mutex pagesMutex_;
    std::map<std::string, std::string> cachePageInfo_;
    std::shared_ptr<base::DispatchQueue> cacheQueue_;
};
