/*
 * Walks an address list one ping at a time, driven by the answers: pingCurrent() starts an entry,
 * sendPing() asks the pinger, and onPing() chooses between success, a repeat, the next entry and
 * failure. The stored block doubles as the sign that a walk is running, and cleanUp() returns the
 * helper to idle before the block is called.
 */
#include "app/imtransport/SimplePingListHelper.h"

#include "app/imtransport/ZQCIMAddressPolicy.h"
#include "app/imtransport/ZQCIMPinger.h"
#include "app/network/ZQCReachabilityService.h"

void SimplePingListHelper::pingIPList(const std::vector<std::string>& list, ZQCIPHelper::PingListBlock block) {
    if (list.empty())
        return;
    pingList_ = list;
    pinglistBlock_ = std::move(block);
    currentPingIndex_ = 0;
    pingCurrent();
}

std::string SimplePingListHelper::hostOf(const std::string& entry) {
    const auto parts = ZQCIMAddressPolicy::split(entry, ':');
    if (parts.size() < 3)
        return entry;
    std::string host = parts[1];
    for (size_t at = host.find("//"); at != std::string::npos; at = host.find("//"))
        host.erase(at, 2);
    return host;
}

void SimplePingListHelper::pingCurrent() {
    const std::string host = hostOf(pingList_[static_cast<size_t>(currentPingIndex_)]);
    pingTimes_[host] = 0;
    sendPing(host);
}

void SimplePingListHelper::sendPing(const std::string& host) {
    const double timeout = ZQCIMPinger::timeoutForNetwork(ZQCReachabilityService::sharedInstance()->netStatus());
    ZQCIMPinger::current().ping(host, timeout, [weak = base::weakFrom(*this)](bool answered, const std::string& host) {
        if (auto self = weak.lock())
            self->onPing(answered, host);
    });
}

void SimplePingListHelper::onPing(bool answered, const std::string& host) {
    // An answer that arrives after the walk has ended finds no block and is dropped.
    if (!pinglistBlock_)
        return;
    const size_t index = static_cast<size_t>(currentPingIndex_);
    if (answered) {
        // The entry pinged: another entry's text may contain this host too.
        const std::string entry = pingList_[index];
        // Moved out first, since cleanUp() empties the member; the block may then start a new walk
        // from inside the call.
        auto block = std::move(pinglistBlock_);
        cleanUp();
        ZQCLogLongConnectionError({{"kPingStatus", "1"}, {"kPingIp", host}});
        return block(true, entry);
    }
    // Must come before the repeat test, or the last entry would be pinged again.
    if (index + 1 == pingList_.size()) {
        auto block = std::move(pinglistBlock_);
        cleanUp();
        return block(false, {});
    }
    // The count starts at 0 and is tested before it grows, so an entry gets up to kMaxPingRepeats
    // + 1 further pings after its first.
    if (pingTimes_[host] <= ZQCIPHelper::kMaxPingRepeats) {
        ++pingTimes_[host];
        return sendPing(host);
    }
    ZQCLogLongConnectionError({{"kPingStatus", "0"}, {"kPingIp", host}});
    ++currentPingIndex_;
    pingCurrent();
}

void SimplePingListHelper::cleanUp() {
    pingList_.clear();
    pinglistBlock_ = nullptr;
    pingTimes_.clear();
    currentPingIndex_ = 0;
}
