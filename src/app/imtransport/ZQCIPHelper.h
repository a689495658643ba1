#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Error.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPServerAPI;
class SimplePingListHelper;

// The IM server address the socket connects to: a trial address picked from
// the server's list, else the last address that opened (the good address,
// trusted for ten application starts), else the configured one. Every
// address passes ZQCIMAddressPolicy: the server's list and the cached values
// count only in the configured scheme and on allowed hosts. It also fetches
// the list, pings addresses and learns from each open and failure. Main
// thread.
class ZQCIPHelper : public MXPSingleton<ZQCIPHelper> {
public:
    static constexpr const char* kAvailableIPKey = "kAvailableIMIPCache";
    static constexpr const char* kAvailableIPRefKey = "kAvailableIMIPCacheRef";
    static constexpr const char* kIPListKey = "kIMIPListCache";
    static constexpr const char* kIPListPath = "/c/s/getipinfo";
    static constexpr int64_t kMaxStartsPerAddress = 10;
    // Repeats of a failed single ping: an unreachable address is pinged
    // kMaxPingRepeats + 2 times in all.
    static constexpr int kMaxPingRepeats = 2;

    using ListBlock = std::function<void(bool ok, std::vector<std::string> list, std::optional<base::Error> error)>;
    using PingListBlock = std::function<void(bool ok, std::string address)>;
    using PingBlock = std::function<void(bool ok)>;

    std::string getCurrentAvailableIMHost() const;
    // The cached list, its unacceptable entries left out; nothing when none
    // is cached.
    std::optional<std::vector<std::string>> getIPListFromCache() const;
    // Fetches "/c/s/getipinfo": its "urls" text split at ",", the entries
    // the policy refuses left out, is cached and handed over.
    void getIPListFromServer(ListBlock block);
    void pingIPList(const std::vector<std::string>& list, PingListBlock block);
    void pingIP(const std::string& address, PingBlock block);
    // An address the policy refuses is not taken.
    void markIPInMemory(const std::string& address);
    bool isIPListFromServer() const { return isFromServer_; }
    const std::optional<std::string>& ipInMemory() const { return ipInMemory_; }

    // The keeper's reports: the socket opened, or it failed.
    void markIPAvailable();
    void reportIPConnectFailure();
    // Once per application start, before the first connection.
    void addCurrentIPRefCount();

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIPHelper>;
    friend class SimplePingListHelper;
    ZQCIPHelper() = default;

    void pingOnce(const std::string& address);

    bool isFromServer_ = false;
    std::optional<std::string> ipInMemory_;
    std::map<std::string, PingBlock> blockDict_;
    std::map<std::string, int> pingTimes_;
    std::vector<std::shared_ptr<MXPServerAPI>> calls_;
    std::vector<std::shared_ptr<SimplePingListHelper>> walks_;
};

// Writes a long-connection statistics record ("module" = "lcsError" first,
// then the pairs in order) as an error record of type 4.
void ZQCLogLongConnectionError(const std::vector<std::pair<std::string, std::string>>& pairs);
