/*
 * Keeps open chats in a map keyed by chat type, next to a pointer to the current one. Opening or
 * deleting a chat updates both and tells the delegate, through dropChatInfo, which chat has gone.
 */
#include "app/imchat/ZQCIMChatInfoManager.h"

void ZQCIMChatInfoManager::setCurrentChatInfo(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return;
    if (chatInfo_ && chatInfo_->isEqualToChatInfo(chatInfo))
        return;
    const auto key = getChatInfoDicKey(chatInfo->chatType);
    // With group 7 open, opening group 9 drops 7, while a private chat under its own key stays.
    // Reopening a chat that is open but not current drops nothing.
    if (auto stored = chatInfoDic_.find(key);
        stored != chatInfoDic_.end() && !stored->second->isEqualToChatInfo(chatInfo))
        dropChatInfo(stored->second);
    chatInfoDic_[key] = chatInfo;
    chatInfo_ = chatInfo;
}

void ZQCIMChatInfoManager::deleteChatInfo(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) {
    if (!ZQCIMChatInfo::isValidChatInfo(chatInfo))
        return;
    if (auto stored = chatInfoDic_.find(getChatInfoDicKey(chatInfo->chatType)); stored != chatInfoDic_.end()) {
        // The copy keeps the identity alive past the erase, and erasing first means the delegate
        // no longer finds the chat open.
        auto dropped = stored->second;
        chatInfoDic_.erase(stored);
        dropChatInfo(dropped);
    }
    if (chatInfo_ && chatInfo_->isEqualToChatInfo(chatInfo))
        chatInfo_.reset();
}

std::shared_ptr<ZQCIMChatInfo> ZQCIMChatInfoManager::getChatInfoByType(int32_t type) const {
    if (type == ZQCIMChatInfo::kChatNone)
        return nullptr;
    auto found = chatInfoDic_.find(getChatInfoDicKey(type));
    return found == chatInfoDic_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<ZQCIMChatInfo>> ZQCIMChatInfoManager::getSafeAllChatInfos() const {
    std::vector<std::shared_ptr<ZQCIMChatInfo>> copies;
    for (const auto& [key, info] : chatInfoDic_) {
        if (ZQCIMChatInfo::isValidChatInfo(info))
            copies.push_back(ZQCIMChatInfo::chatInfo(info->chatObjId, info->chatType));
    }
    return copies;
}

void ZQCIMChatInfoManager::dropChatInfo(const std::shared_ptr<ZQCIMChatInfo>& chatInfo) const {
    // The delegate is held weakly; once it is gone, drops pass unannounced.
    if (auto delegate = delegate_.lock())
        delegate->handleChatInfoClean(chatInfo);
}
