#pragma once

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatInfoDelegate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The open chats, at most one per chat type, and which of them is current.
// Opening a second chat of a type drops the first, and the delegate hears of
// every chat dropped. Main thread only.
class ZQCIMChatInfoManager {
public:
    std::weak_ptr<ZQCIMChatInfoDelegate> delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ZQCIMChatInfoDelegate> delegate) { delegate_ = std::move(delegate); }

    // Ignored for an invalid identity or the current one.
    void setCurrentChatInfo(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    const std::shared_ptr<ZQCIMChatInfo>& currentChatInfo() const { return chatInfo_; }
    // Drops whichever chat is open for the identity's type; the current chat
    // goes only when it is the one named.
    void deleteChatInfo(const std::shared_ptr<ZQCIMChatInfo>& chatInfo);
    std::shared_ptr<ZQCIMChatInfo> getChatInfoByType(int32_t type) const;
    // Fresh copies of every valid open chat, safe to hand to another queue.
    std::vector<std::shared_ptr<ZQCIMChatInfo>> getSafeAllChatInfos() const;
    static std::string getChatInfoDicKey(int32_t type) { return std::to_string(type); }

private:
    void dropChatInfo(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) const;

    std::weak_ptr<ZQCIMChatInfoDelegate> delegate_;
    std::shared_ptr<ZQCIMChatInfo> chatInfo_;
    std::map<std::string, std::shared_ptr<ZQCIMChatInfo>> chatInfoDic_;
};
