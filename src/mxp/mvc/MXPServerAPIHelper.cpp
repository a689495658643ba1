#include "mxp/mvc/MXPServerAPIHelper.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr std::array<const char*, 10> kWatchedApis = {
    "/c/p/img",     "/c/s/msg",      "/c/u/feed/replyme", "/c/f/pb/page",   "/c/f/pb/floor",
    "/c/s/comlist", "/c/f/frs/page", "/c/c/post/add",     "/c/f/forum/sug", "/c/s/searchpost",
};

// One record per number, in the order the numbers first appear.
void appendRecords(base::Array& records, const std::vector<int64_t>& numbers, const char* action) {
    std::vector<std::pair<int64_t, int64_t>> counts;
    for (int64_t prot : numbers) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& entry) { return entry.first == prot; });
        if (it == counts.end())
            counts.emplace_back(prot, 1);
        else
            ++it->second;
    }
    for (const auto& [prot, count] : counts)
        records.add(base::Dictionary::create({{"prot", prot}, {"action", action}, {"count", count}}));
}

} // namespace

MXPServerAPIHelper::MXPServerAPIHelper() {
    resetForTesting();
    // The helper lives as long as the process, so the observers may hold it.
    auto& center = base::NotificationCenter::defaultCenter();
    observers_.push_back(center.addObserver(net::kReachabilityChangedNotification, nullptr,
                                            [this](const base::Notification& n) { reachabilityChanged(n); }));
    observers_.push_back(center.addObserver(ui::kApplicationDidEnterBackgroundNotification, nullptr,
                                            [this](const base::Notification& n) { enterBackground(n); }));
    observers_.push_back(center.addObserver(ui::kApplicationDidBecomeActiveNotification, nullptr,
                                            [this](const base::Notification& n) { becomeActive(n); }));
}

MXPServerAPIHelper::~MXPServerAPIHelper() = default;

int64_t MXPServerAPIHelper::protOf(const std::string& api) {
    auto it = std::find(kWatchedApis.begin(), kWatchedApis.end(), api);
    return it == kWatchedApis.end() ? 0 : (it - kWatchedApis.begin()) + 1;
}

void MXPServerAPIHelper::reqApiName(const std::string& api) {
    if (int64_t prot = protOf(api))
        reqApiArray_.push_back(prot);
}

void MXPServerAPIHelper::resApiName(const std::string& api) {
    if (int64_t prot = protOf(api))
        std::erase(reqApiArray_, prot);
}

void MXPServerAPIHelper::manualCancelApi(const std::string& api) {
    if (int64_t prot = protOf(api))
        manualCancelArray_.push_back(prot);
}

void MXPServerAPIHelper::reachabilityChanged(const base::Notification&) {
    netStatusChangeArray_.insert(netStatusChangeArray_.end(), reqApiArray_.begin(), reqApiArray_.end());
    reqApiArray_.clear();
}

void MXPServerAPIHelper::enterBackground(const base::Notification&) {
    store(kManualCancelKey, manualCancelArray_);
    store(kNetStatusChangeKey, netStatusChangeArray_);
}

void MXPServerAPIHelper::becomeActive(const base::Notification&) {
    restore(kManualCancelKey, manualCancelArray_);
    restore(kNetStatusChangeKey, netStatusChangeArray_);
}

std::shared_ptr<base::Array> MXPServerAPIHelper::statArrForUpload() const {
    auto records = base::Array::create();
    appendRecords(*records, manualCancelArray_, "1");
    appendRecords(*records, netStatusChangeArray_, "2");
    return records;
}

void MXPServerAPIHelper::uploadFinish() {
    netStatusChangeArray_.clear();
    manualCancelArray_.clear();
    mxpCache_->removeAll();
}

void MXPServerAPIHelper::resetForTesting() {
    manualCancelArray_.clear();
    reqApiArray_.clear();
    netStatusChangeArray_.clear();
    mxpCache_ = std::make_unique<MXPCache>(kCacheNameSpace, kMXPCacheFileOnly);
}

void MXPServerAPIHelper::store(const char* key, const std::vector<int64_t>& numbers) {
    if (numbers.empty())
        return;
    mxpCache_->setObj(base::Array::create(std::vector<base::Value>(numbers.begin(), numbers.end())), key);
}

void MXPServerAPIHelper::restore(const char* key, std::vector<int64_t>& numbers) {
    if (!mxpCache_->existCacheForKeyOnDisk(key))
        return;
    const base::Value cached = mxpCache_->objectForKey(key);
    auto stored = cached.array();
    if (!stored)
        return;
    numbers.clear();
    for (const auto& prot : *stored)
        numbers.push_back(prot.int64Value());
}
