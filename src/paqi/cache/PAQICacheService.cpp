/*
 * Keeps web pages on the device in step with a module list from the server and hands them out by
 * module id, looking in memory, then on disk, then in the resource folder. A sync runs on a serial
 * queue: it applies the switches in the configuration document, prunes pages no longer listed,
 * fetches a descriptor for each module, downloads what changed and records the result in user
 * defaults. A page on disk counts only if its digest matches the recorded status or a pending
 * digest, which is written before the page. Memory holds patched pages under pagesMutex_; network
 * and file work stays outside that lock.
 */
#include "paqi/cache/PAQICacheService.h"

#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQITransport.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/device/PAQIDeviceInfoHelper.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/model/PAQILoginParamManager.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Base64.h"
#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/base/UserDefaults.h"

#include <cmath>
#include <set>

namespace {

constexpr const char* kStyleOpen = "<style type=\"text/css\">";
constexpr const char* kStyleClose = "</style>";
// Placeholders in the custom style sheet that patch replaces with the images as data URIs.
constexpr const char* kLogoMarker = "[pass_header_logo_img]";
constexpr const char* kBackMarker = "[pass_header_back_btn_bg_img]";

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    // An empty search text is found at every position, so the loop below would not end.
    if (from.empty())
        return;
    // The search resumes after the inserted text, so a replacement that contains the search text
    // is not replaced again: "a" to "aa" turns "aba" into "aabaa".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// Only a string value counts. A value of another type gives nullopt and is not converted.
std::optional<std::string> textOf(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    return std::nullopt;
}

// The first entry of `modules` whose "id" is `id`.
std::shared_ptr<base::Dictionary> findEntry(const std::shared_ptr<base::Array>& modules, const std::string& id) {
    if (!modules)
        return nullptr;
    for (const auto& module : *modules) {
        auto entry = module.dictionary();
        // A missing id is nullopt and equals no string, not even an empty one. Callers can
        // therefore pass "" for an entry without an id and will not match another entry that lacks
        // one.
        if (entry && textOf(entry->get("id")) == id)
            return entry;
    }
    return nullptr;
}

// Follows status, cache, modules and returns null as soon as one step is missing or of the wrong
// type. A non-null result thus proves that the status and its cache are dictionaries.
std::shared_ptr<base::Array> modulesOf(const std::shared_ptr<base::Dictionary>& status) {
    if (!status)
        return nullptr;
    auto cache = status->get("cache");
    auto cacheDictionary = cache.dictionary();
    if (!cacheDictionary)
        return nullptr;
    auto modules = cacheDictionary->get("modules");
    return modules.array();
}

} // namespace

// The queue is serial, so syncs started close together run one after the other and do not write
// the same pages at once.
PAQICacheService::PAQICacheService() : cacheQueue_(base::DispatchQueue::createSerial("com.nuvex.paqi.cache.net")) {
}

// Environment 2 has its own path; 3 has its own host, and other values use the host of environment
// 1.
std::string PAQICacheService::configurationUrl(int environment, double unixTime) {
    std::string url = environment == 2 ? PAQISettings::configHost(2) + "/export/paqi/paqi-config.txt?cdnversion="
                                       : PAQISettings::configHost(environment == 3 ? 3 : 1) +
                                             "/static/apppaqi/conf/config.txt?cdnversion=";
    // The number changes every 300 seconds, so requests within one such window share an address:
    // times 900 to 1199 all give 3.
    url += std::to_string(static_cast<int64_t>(std::floor(unixTime / 300)));
    auto parsed = base::Url::parse(url);
    std::string path = parsed ? parsed->path() : std::string();
    // The device information is generated for the path alone, so the path is taken from the
    // address before this last parameter is added.
    url += "&di=" +
           PAQIStringAdditions::urlEncode(PAQIDeviceInfoHelper::generateSystemInfoWithInterface(path).value_or(""));
    return url;
}

// True when scheme, host and port all equal those of the configuration, passport or page host of
// this environment. Scheme and host ignore case, a subdomain does not match, and the path plays no
// part. A configured host that does not parse matches nothing.
bool PAQICacheService::isServiceAddress(std::string_view url, int environment) {
    auto target = base::Url::parse(url);
    if (!target || target->host().empty())
        return false;
    auto sameOrigin = [&target](const std::string& origin) {
        auto host = base::Url::parse(origin);
        return host && base::lowercase(host->scheme()) == base::lowercase(target->scheme()) &&
               base::lowercase(host->host()) == base::lowercase(target->host()) && host->port() == target->port();
    };
    return sameOrigin(PAQISettings::configHost(environment)) || sameOrigin(PAQISettings::passportHost(environment)) ||
           sameOrigin(PAQISettings::pageHost(environment));
}

std::shared_ptr<base::Dictionary> PAQICacheService::storedStatus() const {
    auto status = base::UserDefaults::standard().dictionary(kCacheStatusKey);
    return status;
}

// Runs the block on the main loop and waits for it, so the result tells whether it ran. An empty
// block counts as done, which lets callers leave out their callbacks.
bool PAQICacheService::onMain(const Block& block) {
    // Refused once the main loop has ended: the process is stopping.
    return !block || base::RunLoop::main().dispatchSync(block).ok();
}

// The requests block, so they run on the cache queue and not on the caller's thread. The task
// holds the shared instance, which keeps the service alive until it ends; the callbacks come back
// on the main loop.
void PAQICacheService::syncCacheStatusOnCompletion(Block completion, Block error) {
    cacheQueue_->async([self = sharedInstance(), completion = std::move(completion), error = std::move(error)] {
        self->syncCacheStatus(completion, error);
    });
}

// Runs only for a document that parsed, so a failed fetch leaves the switches as they were.
void PAQICacheService::applySwitches(const base::Dictionary& document) {
    auto& defaults = base::UserDefaults::standard();
    // A document without a list, or with something other than an array, removes the stored one, so
    // the server can withdraw it.
    auto domains = document.get("authorized_domains");
    if (domains.isArray())
        (void)defaults.setObject(kAuthorizedDomainsKey, domains);
    else
        defaults.removeObject(kAuthorizedDomainsKey);
    // The server's number wins over the one in the settings. The same value goes to the defaults
    // and to the running manager, so both agree.
    auto number = textOf(document.get("fast_reg_sms_num"));
    if (!number)
        number = PAQISettings::string(PAQISettings::kSmsNumberKey);
    (void)defaults.setObject(kFastRegSmsNumberKey, number);
    PAQIMainManager::sharedManager()->setFastRegSMSChannel(number);
    auto params = PAQILoginParamManager::sharedInstance();
    // A strategy missing from the document leaves the current one in force. The specific
    // strategies are keyed by tpl, and only the entry for this app's own tpl is used.
    if (auto global = textOf(document.get("global_share_strategy")))
        params->setGlobalShareStrategy(global);
    auto specific = document.get("specific_share_strategy");
    auto tpl = PAQIMainManager::sharedManager()->tpl();
    if (auto strategies = specific.dictionary(); strategies && tpl) {
        if (auto mine = textOf(strategies->get(*tpl)))
            params->setSpecificShareStrategy(mine);
    }
    defaults.synchronize();
}

// Drops the local modules the server no longer lists. With a and c listed and a and b kept
// locally, a stays, while b loses its entry and its file. With no list at all, nothing is kept.
void PAQICacheService::pruneLocal(const std::shared_ptr<base::Dictionary>& local,
                                  const std::shared_ptr<base::Array>& modules) {
    auto localModules = modulesOf(local);
    if (!localModules)
        return;
    std::set<std::string> listed;
    if (modules) {
        for (const auto& module : *modules) {
            auto entry = module.dictionary();
            if (auto id = entry ? textOf(entry->get("id")) : std::nullopt)
                listed.insert(*id);
        }
    }
    auto kept = base::Array::create();
    for (const auto& module : *localModules) {
        auto entry = module.dictionary();
        auto id = entry ? textOf(entry->get("id")) : std::nullopt;
        if (id && listed.count(*id)) {
            kept->add(module);
            continue;
        }
        // An entry without an id names no file, so it just leaves the list.
        if (!id)
            continue;
        auto path = PAQIUtils::pathForModuleId(*id);
        // The file is removed outside the lock, which guards only the map. The copy in memory goes
        // once the file is gone; the entry leaves the list in either case.
        if (path && deleteFile(*path)) {
            std::lock_guard lock(pagesMutex_);
            cachePageInfo_.erase(*id);
        }
    }
    // Changed in place and not returned: syncCacheStatus reads the pruned list again through
    // modulesOf(local).
    localModules->items() = kept->items();
}

// Returns the module's description, or null on any failure, in which case the caller falls back on
// the entry it already has. Id and address are checked before the request, because the id later
// selects a file and the address comes from the fetched document.
std::shared_ptr<base::Dictionary> PAQICacheService::fetchDescriptor(const base::Dictionary& module, int environment) {
    auto id = textOf(module.get("id"));
    auto ref = textOf(module.get("ref"));
    if (!id || !ref || !PAQIUtils::isSafeModuleId(*id) || !isServiceAddress(*ref, environment))
        return nullptr;
    auto request = PAQITransport::request(*ref, "GET", kTimeout);
    request.maxResponseSize = kMaxDocumentBytes;
    auto reply = PAQITransport::sendSynchronous(std::move(request));
    if (!reply.ok() || reply.value().body.empty())
        return nullptr;
    auto parsed = PAQIJSONUtility::objectFromJSONData(reply.value().body);
    auto descriptor = parsed.dictionary();
    if (!descriptor)
        return nullptr;
    auto entry = base::Dictionary::create({{"id", *id}});
    for (const auto& [key, value] : *descriptor)
        entry->set(key, value);
    // Set again after the copy, so that a descriptor cannot rename its module: listed as a but
    // describing itself as b, it stays a.
    entry->set("id", *id);
    return entry;
}

// All three fields must be strings. The whole entry goes along because the optional size is
// checked there too.
bool PAQICacheService::download(const base::Dictionary& entry) {
    auto url = textOf(entry.get("download_url"));
    auto id = textOf(entry.get("id"));
    auto hash = textOf(entry.get("hash"));
    if (!url || !id || !hash)
        return false;
    return syncWebContentByDownloadUrl(*url, *id, *hash, entry);
}

// Nothing is stored until origin, size and digest have been checked, so a failed download leaves
// the earlier file and the copy in memory untouched. After that the order is pending digest, file,
// memory.
bool PAQICacheService::syncWebContentByDownloadUrl(const std::string& downloadUrl, const std::string& moduleId,
                                                   const std::string& hash, const base::Dictionary& descriptor) {
    const int environment = PAQIMainManager::sharedManager()->environmentType();
    auto path = PAQIUtils::pathForModuleId(moduleId);
    if (!path || !isServiceAddress(downloadUrl, environment))
        return false;
    auto request = PAQITransport::request(downloadUrl, "GET", kTimeout);
    request.maxResponseSize = kMaxPageBytes;
    auto reply = PAQITransport::sendSynchronous(std::move(request));
    if (!reply.ok() || reply.value().body.empty())
        return false;
    std::string page = PAQITransport::bodyText(reply.value());
    // The size is compared in bytes, and only when the descriptor gives a number; otherwise the
    // digest alone decides.
    if (const auto* size = descriptor.find("size");
        size && size->isNumber() && size->int64Value() != static_cast<int64_t>(page.size()))
        return false;
    if (PAQIStringAdditions::md5Encrypt(page) != base::lowercase(hash))
        return false;
    // The digest is on disk before the page, so a page whose update ended
    // before its status was recorded still reads as sound.
    if (!recordPendingDigest(moduleId, base::lowercase(hash)))
        return false;
    createFileIfDoesntExist(*path);
    // Written atomically, so a reader finds either the old page or the new one, not a part of it.
    // Only the owner may read the file.
    if (!base::FileManager::writeFileAtomically(*path, page, 0600).ok())
        return false;
    // Memory gets the patched page while the disk keeps the page as downloaded, because the digest
    // is taken over the unpatched bytes.
    setPageInfoValue(page, moduleId);
    return true;
}

// Blocks through all its requests and main loop calls, so it belongs on the cache queue. One of
// the two callbacks runs at most: error when the document cannot be had, completion once the
// status is recorded.
void PAQICacheService::syncCacheStatus(Block completion, Block error) {
    const int environment = PAQIMainManager::sharedManager()->environmentType();
    auto request =
        PAQITransport::request(configurationUrl(environment, base::Clock::current().unixTime()), "GET", kTimeout);
    request.maxResponseSize = kMaxDocumentBytes;
    auto reply = PAQITransport::sendSynchronous(std::move(request));
    auto parsed = reply.ok() ? PAQIJSONUtility::objectFromJSONData(reply.value().body) : base::Value();
    auto document = parsed.dictionary();
    // A page from a captive portal or a broken answer is a failed fetch,
    // never an empty document that would drop every cached page.
    if (!document) {
        (void)onMain(error);
        return;
    }
    auto local = storedStatus();
    applySwitches(*document);
    auto cache = document->get("cache");
    auto cacheDictionary = cache.dictionary();
    auto modulesValue = cacheDictionary ? cacheDictionary->get("modules") : base::Value();
    auto modules = modulesValue.array();
    pruneLocal(local, modules);
    // Read after pruning, so that modules no longer listed are not found as known below.
    auto localModules = modulesOf(local);

    auto latestModules = base::Array::create();
    if (modules) {
        for (const auto& module : *modules) {
            auto entry = module.dictionary();
            if (!entry)
                continue;
            // When the descriptor cannot be fetched, the stored entry takes its place, so one
            // failed request does not drop a page. A module with neither is left out until a later
            // sync.
            if (auto descriptor = fetchDescriptor(*entry, environment))
                latestModules->add(base::Value(descriptor));
            else if (auto known = findEntry(localModules, textOf(entry->get("id")).value_or("")))
                latestModules->add(base::Value(known));
        }
    }
    auto reconciled = base::Array::create();
    for (const auto& module : *latestModules) {
        auto latest = module.dictionary();
        auto known = findEntry(localModules, textOf(latest->get("id")).value_or(""));
        if (known) {
            // Unchanged means the same version and the same number of fields: version 4 with 6
            // fields against version 4 with 7 is downloaded again. A stored entry used as fallback
            // equals itself and is kept without a download.
            bool unchanged = latest->get("version").int64Value() == known->get("version").int64Value() &&
                             latest->count() == known->count();
            // After a failed download the old entry stays, since its hash belongs to the page
            // still on disk. A new module, below, is listed only once its page has arrived.
            if (unchanged || !download(*latest))
                reconciled->add(base::Value(known));
            else
                reconciled->add(module);
        } else if (download(*latest)) {
            reconciled->add(module);
        }
    }
    auto status = base::Dictionary::create(
        {{"cache",
          base::Dictionary::create({{"enabled", cacheDictionary ? cacheDictionary->get("enabled") : base::Value()},
                                    {"modules", reconciled}})}});
    // The new status is set before the pending digests are removed. The other way round, there
    // would be a moment when a freshly written page matched neither record and was taken for
    // damaged.
    const bool recorded = onMain([status] {
        auto& defaults = base::UserDefaults::standard();
        (void)defaults.setObject(kCacheStatusKey, base::Value(status));
        defaults.removeObject(kPendingDigestsKey);
        defaults.synchronize();
    });
    // Unrecorded, the pages written keep their pending digests and the next
    // start syncs again.
    if (recorded)
        (void)onMain(completion);
}

// The name is joined to the folder unchecked, so callers pass a fixed name or one they have
// checked. An unset folder and an unreadable file both give nullopt.
std::optional<std::string> PAQICacheService::resourceText(const std::string& name) const {
    const std::string folder = PAQISettings::application().resourceFolder;
    if (folder.empty())
        return std::nullopt;
    auto bytes = base::FileManager::readFile(folder + "/" + name, kMaxPageBytes);
    if (!bytes.ok())
        return std::nullopt;
    return std::string(bytes.value().begin(), bytes.value().end());
}

// Puts the host's custom style, with its images embedded, in place of each link tag in the page. A
// missing image leaves a data URI without content.
std::string PAQICacheService::patch(const std::string& page) const {
    std::string style;
    if (auto sheet = resourceText("paqi-custom-style.css")) {
        style = kStyleOpen + *sheet + kStyleClose;
        auto logo = resourceText("paqi-nav-top-logo.png");
        auto back = resourceText("paqi-nav-back-btn-bg.png");
        replaceAll(style, kLogoMarker, "data:image/png;base64," + base::base64Encode(logo.value_or("")));
        replaceAll(style, kBackMarker, "data:image/png;base64," + base::base64Encode(back.value_or("")));
    }
    // Without a custom sheet the tag is replaced by itself, so the page comes out unchanged.
    if (style.empty())
        style = kLinkTag;
    std::string patched = page;
    replaceAll(patched, kLinkTag, style);
    return patched;
}

// Patching reads resource files, so it is done before the lock is taken; the lock covers only the
// store into the map.
void PAQICacheService::setPageInfoValue(const std::string& page, const std::string& moduleId) {
    std::string patched = patch(page);
    std::lock_guard lock(pagesMutex_);
    cachePageInfo_[moduleId] = std::move(patched);
}

std::optional<std::string> PAQICacheService::builtInPage(const std::string& moduleId) const {
    auto name = PAQIUtils::bundleModuleNameForModuleId(moduleId);
    // The name becomes part of a file path, so it must pass the same check as a module id.
    if (!name || name->empty() || !PAQIUtils::isSafeModuleId(*name))
        return std::nullopt;
    return resourceText(*name + ".html");
}

// A page in memory is returned without touching the disk. A page from disk is used only when its
// digest is known, and a missing or rejected one gives way to the built-in page. Nullopt means
// that none of the three exists.
std::optional<std::string> PAQICacheService::loadCachePage(const std::optional<std::string>& moduleId) {
    if (!moduleId || !PAQIUtils::isSafeModuleId(*moduleId))
        return std::nullopt;
    {
        // The lock ends with this block, because the file is read without it and setPageInfoValue
        // takes the same mutex itself.
        std::lock_guard lock(pagesMutex_);
        if (auto found = cachePageInfo_.find(*moduleId); found != cachePageInfo_.end())
            return found->second;
    }
    std::optional<std::string> page;
    if (auto path = PAQIUtils::pathForModuleId(*moduleId)) {
        auto bytes = base::FileManager::readFile(*path, kMaxPageBytes);
        if (bytes.ok() && !bytes.value().empty()) {
            std::string kept(bytes.value().begin(), bytes.value().end());
            if (isRecordedPage(*moduleId, kept))
                page = std::move(kept);
            else
                forgetDamagedPage(*moduleId, *path);
        }
    }
    if (!page || page->empty())
        page = builtInPage(*moduleId);
    if (!page || page->empty())
        return std::nullopt;
    // The page is still unpatched here. The answer is read back from the map, so the first caller
    // gets the same patched text as later ones.
    setPageInfoValue(*page, *moduleId);
    std::lock_guard lock(pagesMutex_);
    return cachePageInfo_[*moduleId];
}

// Two records can vouch for a page: the status of the last completed sync, or a pending digest
// when the page was written but its status not yet stored.
bool PAQICacheService::isRecordedPage(const std::string& moduleId, const std::string& page) const {
    const std::string digest = PAQIStringAdditions::md5Encrypt(page);
    auto entry = findEntry(modulesOf(storedStatus()), moduleId);
    auto hash = entry ? textOf(entry->get("hash")) : std::nullopt;
    if (hash && digest == base::lowercase(*hash))
        return true;
    auto pending = base::UserDefaults::standard().dictionary(kPendingDigestsKey);
    // No change of case is needed here, as pending digests are stored in lower case.
    return pending && textOf(pending->get(moduleId)) == digest;
}

// Earlier pending digests are copied over first, so modules downloaded in the same sync keep
// theirs; a second digest for the same module replaces the first. False stops the download before
// the page is written.
bool PAQICacheService::recordPendingDigest(const std::string& moduleId, const std::string& hash) {
    auto& defaults = base::UserDefaults::standard();
    auto pending = base::Dictionary::create();
    if (auto recorded = defaults.dictionary(kPendingDigestsKey)) {
        for (const auto& [key, value] : *recorded)
            pending->set(key, value);
    }
    pending->set(moduleId, hash);
    return defaults.setObject(kPendingDigestsKey, base::Value(pending)).ok() && defaults.synchronize();
}

void PAQICacheService::forgetDamagedPage(const std::string& moduleId, const std::string& path) {
    MXP_WARNING(-1, "the kept page %@ does not match its digest; removed, to be fetched again", moduleId);
    (void)deleteFile(path);
    // Without its entry the next sync downloads the page afresh.
    auto status = storedStatus();
    auto modules = modulesOf(status);
    if (!modules)
        return;
    // Each entry with this id is left out, duplicates included; the others keep their order.
    auto kept = base::Array::create();
    for (const auto& module : *modules) {
        auto entry = module.dictionary();
        if (!entry || textOf(entry->get("id")) != moduleId)
            kept->add(module);
    }
    // Not null here, since modulesOf found the list inside this very dictionary.
    auto cache = status->lookup("cache").dictionary();
    auto rewritten = base::Dictionary::create(
        {{"cache", base::Dictionary::create({{"enabled", cache->get("enabled")}, {"modules", kept}})}});
    (void)base::UserDefaults::standard().setObject(kCacheStatusKey, base::Value(rewritten));
}

// Fills the memory ahead of use by loading each recorded module; the pages returned are not needed
// here.
void PAQICacheService::syncCachePage() {
    auto modules = modulesOf(storedStatus());
    if (!modules)
        return;
    for (const auto& module : *modules) {
        auto entry = module.dictionary();
        if (auto id = entry ? textOf(entry->get("id")) : std::nullopt)
            loadCachePage(*id);
    }
}

// Empties the memory only. The files stay, and the next request for a page reads and patches it
// again.
void PAQICacheService::clearCachePage() {
    std::lock_guard lock(pagesMutex_);
    cachePageInfo_.clear();
}

// Creates the parent folder, open to the owner alone, and not the file itself, which the atomic
// write adds. An existing file shows that its folder is there.
void PAQICacheService::createFileIfDoesntExist(const std::string& path) {
    if (base::FileManager::exists(path))
        return;
    (void)base::FileManager::createDirectory(base::FileManager::deletingLastPathComponent(path), 0700);
}

bool PAQICacheService::deleteFile(const std::string& path) {
    return base::FileManager::remove(path).ok();
}
