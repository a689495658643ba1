/*
 * Picks the address for the long connection and supplies candidates for it. Lists come from the
 * server or the user defaults, pass the address policy and can be walked by pings. An address
 * marked in memory is on trial and takes precedence; markIPAvailable moves it to the user
 * defaults, reportIPConnectFailure discards it, and both log the result. The stored address is
 * used for a limited number of counted starts and then removed.
 */
#include "app/imtransport/ZQCIPHelper.h"

#include "app/imtransport/SimplePingListHelper.h"
#include "app/imtransport/ZQCIMAddressPolicy.h"
#include "app/imtransport/ZQCIMPinger.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCServerAPI.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPExtensionQuery.h"

#include "platform/base/RunLoop.h"
#include "platform/base/UserDefaults.h"

#include <algorithm>

namespace {

constexpr int32_t kLongConnectionErrorType = 4;

// Keeps the order of the list. Cached entries pass through here again on reading, so one the
// policy no longer accepts drops out.
std::vector<std::string> acceptable(const std::vector<std::string>& list) {
    std::vector<std::string> kept;
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                 [](const std::string& entry) { return ZQCIMAddressPolicy::isAcceptable(entry); });
    return kept;
}

} // namespace

void ZQCLogLongConnectionError(const std::vector<std::pair<std::string, std::string>>& pairs) {
    auto record = base::Dictionary::create({{"module", "lcsError"}});
    for (const auto& [key, value] : pairs)
        record->set(key, value);
    ZQCNewStatisticLogService::sharedInstance()->logError(kLongConnectionErrorType,
                                                          MXPExtension::queryStringFromDictionary(record));
}

std::string ZQCIPHelper::getCurrentAvailableIMHost() const {
    // The trial address comes first, then the stored one, then the configured one. The first was
    // checked when it was marked; the stored one is checked again here.
    if (ipInMemory_)
        return *ipInMemory_;
    if (auto good = base::UserDefaults::standard().string(kAvailableIPKey);
        good && ZQCIMAddressPolicy::isAcceptable(*good))
        return *good;
    return ZQCIMAddressPolicy::configuredAddress();
}

std::optional<std::vector<std::string>> ZQCIPHelper::getIPListFromCache() const {
    auto stored = base::UserDefaults::standard().stringArray(kIPListKey);
    // No stored list gives nothing, whereas a stored list with every entry refused gives an empty
    // list.
    if (!stored)
        return std::nullopt;
    std::vector<std::string> list;
    for (size_t i = 0; i < stored->count(); ++i)
        list.push_back((*stored)[i].stringOr());
    return acceptable(list);
}

void ZQCIPHelper::getIPListFromServer(ListBlock block) {
    auto api = ZQCServerAPI::create();
    // calls_ keeps the request alive until it ends. The callback uses this helper, which must
    // outlive the request.
    calls_.push_back(api);
    api->accessAPI(kIPListPath, base::Dictionary::create(), [this, block = std::move(block)](MXPServerAPI& ended) {
        // Let go of the call once it has left its callback.
        base::RunLoop::main().post([this, ended = &ended] {
            std::erase_if(calls_, [ended](const auto& call) { return call.get() == ended; });
        });
        if (ended.state() != MXPServerAPI::kSucceeded || ended.error())
            return block(false, {}, ended.error());
        auto reply = ended.parsedData().dictionary();
        const auto* urls = reply ? reply->find("urls") : nullptr;
        // A reply that succeeded but has no text under "urls" is reported as a failure without an
        // error, and the cached list stays.
        if (!urls || !urls->string())
            return block(false, {}, std::nullopt);
        // Only accepted entries are stored and returned: "a,b" with b refused leaves just a. If
        // none is accepted, the empty list is still stored and reported as a success.
        auto list = acceptable(ZQCIMAddressPolicy::split(*urls->string(), ','));
        auto stored = base::Array::create();
        for (const auto& entry : list)
            stored->add(base::Value(entry));
        auto& defaults = base::UserDefaults::standard();
        (void)defaults.setObject(kIPListKey, base::Value(stored));
        defaults.synchronize();
        isFromServer_ = true;
        block(true, std::move(list), std::nullopt);
    });
}

void ZQCIPHelper::pingIPList(const std::vector<std::string>& list, PingListBlock block) {
    auto walk = std::make_shared<SimplePingListHelper>();
    walks_.push_back(walk);
    walk->pingIPList(list, [this, raw = walk.get(), block = std::move(block)](bool ok, std::string address) {
        // The walk is running this callback, so removing it from walks_ at once could destroy it
        // midway. The removal waits for the main loop, and the raw pointer serves only for
        // comparison.
        base::RunLoop::main().post(
            [this, raw] { std::erase_if(walks_, [raw](const auto& walk) { return walk.get() == raw; }); });
        block(ok, std::move(address));
    });
}

void ZQCIPHelper::pingIP(const std::string& address, PingBlock block) {
    // State is kept by address, so a second call for an address still being pinged replaces the
    // first block and restarts its count.
    blockDict_[address] = std::move(block);
    pingTimes_[address] = 0;
    pingOnce(address);
}

void ZQCIPHelper::pingOnce(const std::string& address) {
    const double timeout = ZQCIMPinger::timeoutForNetwork(ZQCReachabilityService::sharedInstance()->netStatus());
    ZQCIMPinger::current().ping(address, timeout, [this](bool answered, const std::string& host) {
        auto block = blockDict_.find(host);
        // An answer for an address already finished or reset finds no block and is dropped.
        if (block == blockDict_.end())
            return;
        // The count is tested before it is raised. With a limit of 2, silent pings at counts 0, 1
        // and 2 are repeated, and the fourth ping is the last.
        if (!answered && pingTimes_[host] <= kMaxPingRepeats) {
            ++pingTimes_[host];
            return pingOnce(host);
        }
        // The block is moved out and its entries erased before it runs, so it may call pingIP for
        // the same address again.
        auto done = std::move(block->second);
        blockDict_.erase(block);
        pingTimes_.erase(host);
        if (done)
            done(answered);
    });
}

void ZQCIPHelper::markIPInMemory(const std::string& address) {
    if (ZQCIMAddressPolicy::isAcceptable(address))
        ipInMemory_ = address;
}

void ZQCIPHelper::markIPAvailable() {
    if (!ipInMemory_)
        return;
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(kAvailableIPKey, base::Value(*ipInMemory_));
    (void)defaults.setObject(kAvailableIPRefKey, base::Value(int64_t{0}));
    defaults.synchronize();
    ZQCLogLongConnectionError({{"kNewIpAvaliable", *ipInMemory_}, {"kNewIpResult", "1"}});
    // Cleared last, because the lines above still read it. From here on the stored copy is the one
    // that gets picked.
    ipInMemory_.reset();
}

void ZQCIPHelper::reportIPConnectFailure() {
    if (!ipInMemory_)
        return;
    ZQCLogLongConnectionError({{"kNewIpAvaliable", *ipInMemory_}, {"kNewIpResult", "0"}});
    // The stored address is untouched, so the next choice falls back to it or to the configured
    // one.
    ipInMemory_.reset();
}

void ZQCIPHelper::addCurrentIPRefCount() {
    auto& defaults = base::UserDefaults::standard();
    if (!defaults.string(kAvailableIPKey))
        return;
    const int64_t starts = defaults.integer(kAvailableIPRefKey);
    // With a limit of 3, three calls raise the count from 0 to 3 and the fourth removes the
    // address with its count. Marking a new address available starts again at 0.
    if (starts < kMaxStartsPerAddress) {
        (void)defaults.setObject(kAvailableIPRefKey, base::Value(starts + 1));
    } else {
        defaults.removeObject(kAvailableIPKey);
        defaults.removeObject(kAvailableIPRefKey);
    }
    defaults.synchronize();
}

void ZQCIPHelper::resetForTesting() {
    // Only memory is reset; the address, count and list in the user defaults stay.
    isFromServer_ = false;
    ipInMemory_.reset();
    blockDict_.clear();
    pingTimes_.clear();
    calls_.clear();
    walks_.clear();
}
