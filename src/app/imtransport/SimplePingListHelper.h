#pragma once

#include "app/imtransport/ZQCIPHelper.h"

#include "platform/base/SharedRoot.h"

#include <map>
#include <string>
#include <vector>

// Pings the entries of an address list one after the other and reports the
// first that answers (the entry it pinged), or failure after the last. An
// entry is pinged up to three times before the walk moves on; the last
// entry once.
class SimplePingListHelper : public base::SharedRoot {
public:
    // A missing or empty list does nothing: the block is never called.
    void pingIPList(const std::vector<std::string>& list, ZQCIPHelper::PingListBlock block);

    // The host of an entry "scheme://host:port"; the entry itself when it
    // has another form.
    static std::string hostOf(const std::string& entry);

private:
    void pingCurrent();
    void sendPing(const std::string& host);
    void onPing(bool answered, const std::string& host);
    void cleanUp();

    std::vector<std::string> pingList_;
    int32_t currentPingIndex_ = 0;
    ZQCIPHelper::PingListBlock pinglistBlock_;
    std::map<std::string, int> pingTimes_;
};
