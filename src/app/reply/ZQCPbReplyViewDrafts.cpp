// The reply view's drafts: the unsent text per account and target, at most
// three on the device, oldest dropped first.
#include "app/reply/ZQCPbReplyView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPostInputBar.h"

#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"

#include <functional>

namespace {

struct ReplyDrafts {
    std::shared_ptr<base::Dictionary> texts;
    std::shared_ptr<base::Array> keys;
};

ReplyDrafts readReplyDrafts(const MXPConfig& config) {
    auto texts = config.dictionaryForKey(ZQCPbReplyView::kCacheKey);
    auto keys = config.arrayForKey(ZQCPbReplyView::kCacheKeyArray);
    return {texts ? texts->copy() : base::Dictionary::create(), keys ? keys->copy() : base::Array::create()};
}

void writeReplyDrafts(MXPConfig& config, const ReplyDrafts& drafts) {
    (void)config.setObject(base::Value(drafts.texts), ZQCPbReplyView::kCacheKey);
    (void)config.setObject(base::Value(drafts.keys), ZQCPbReplyView::kCacheKeyArray);
}

std::optional<size_t> replyDraftIndex(const base::Array& keys, const std::string& key) {
    for (size_t i = 0; i < keys.count(); ++i) {
        const auto* text = keys[i].string();
        if (text && *text == key)
            return i;
    }
    return std::nullopt;
}

// Reads the drafts, lets `edit` change them for `key` and writes them back
// when it did; nothing without a key.
void editReplyDrafts(const std::optional<std::string>& key,
                     const std::function<bool(ReplyDrafts&, const std::string&)>& edit) {
    if (!key)
        return;
    MXPConfig config(ZQCPbReplyView::kCacheNameSpace);
    auto drafts = readReplyDrafts(config);
    if (edit(drafts, *key))
        writeReplyDrafts(config, drafts);
}

} // namespace

std::optional<std::string> ZQCPbReplyView::cacheKeyByUid(const std::optional<std::string>& uid,
                                                         const std::optional<std::string>& postId,
                                                         const std::optional<std::string>& subPostId) const {
    if (!uid || !threadId_ || !postId || !subPostId)
        return std::nullopt;
    const auto account = ZQCAccountSettings::sharedSettings()->getUserUID();
    return account.value_or("") + "_" + *threadId_ + "_" + *postId + "_" + *subPostId + "_" + *uid;
}

std::optional<std::string> ZQCPbReplyView::getCachedContentByUid(const std::optional<std::string>& uid,
                                                                 const std::optional<std::string>& postId,
                                                                 const std::optional<std::string>& subPostId) const {
    const auto key = cacheKeyByUid(uid, postId, subPostId);
    if (!key)
        return std::nullopt;
    const auto texts = MXPConfig(kCacheNameSpace).dictionaryForKey(kCacheKey);
    if (!texts)
        return std::nullopt;
    const auto* text = texts->lookup(*key).string();
    return text ? std::optional<std::string>(*text) : std::nullopt;
}

void ZQCPbReplyView::updateCacheWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& postId,
                                        const std::optional<std::string>& subPostId) {
    const std::string text = inputBar_ ? inputBar_->contentString() : std::string();
    editReplyDrafts(cacheKeyByUid(uid, postId, subPostId), [&](ReplyDrafts& drafts, const std::string& key) {
        if (const auto at = replyDraftIndex(*drafts.keys, key)) {
            // A refreshed draft keeps its place in the age order.
            if (text.empty()) {
                drafts.texts->remove(key);
                drafts.keys->removeAt(*at);
            } else {
                drafts.texts->set(key, text);
            }
            return true;
        }
        if (text.empty())
            return false;
        if (drafts.texts->count() >= kMaxDrafts && !drafts.keys->empty()) {
            if (const auto* oldest = (*drafts.keys)[0].string())
                drafts.texts->remove(*oldest);
            drafts.keys->removeAt(0);
        }
        drafts.texts->set(key, text);
        drafts.keys->add(base::Value(key));
        return true;
    });
}

void ZQCPbReplyView::removeCacheWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& postId,
                                        const std::optional<std::string>& subPostId) {
    editReplyDrafts(cacheKeyByUid(uid, postId, subPostId), [](ReplyDrafts& drafts, const std::string& key) {
        const auto at = replyDraftIndex(*drafts.keys, key);
        if (!at)
            return false;
        drafts.texts->remove(key);
        drafts.keys->removeAt(*at);
        return true;
    });
}

void ZQCPbReplyView::onUpdateReplyCache() {
    if (!replyUid_ || replyUid_->empty())
        return;
    if (replayStyle_ == kReplyThread)
        updateCacheWithUid(replyUid_, std::string("0"), std::string("0"));
    else if (replayStyle_ == kReplyFloor)
        updateCacheWithUid(replyUid_, postId_, subPostId_);
}

void ZQCPbReplyView::cheackSaveDraft() {
    base::NotificationCenter::defaultCenter().post(
        kSaveDraftNotification, std::make_shared<std::string>(isReadyToSend() ? kDraftMarker : kNoDraftMarker));
}
