// The reply view's drafts: the unsent text per account and target, at most
// three on the device, oldest dropped first.
#include "app/reply/ZQCPbReplyView.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPostInputBar.h"
#include "app/reply/ZQCReplyDrafts.h"

#include "platform/base/NotificationCenter.h"

// The key joins account, thread, post, sub-post and target uid with underscores: account 7, thread
// 55, post 0, sub-post 0 and uid 9 give 7_55_0_0_9. If one of the last four is missing there is no
// key, and the three methods below find or change nothing.
std::optional<std::string> ZQCPbReplyView::cacheKeyByUid(const std::optional<std::string>& uid,
                                                         const std::optional<std::string>& postId,
                                                         const std::optional<std::string>& subPostId) const {
    if (!uid || !threadId_ || !postId || !subPostId)
        return std::nullopt;
    const auto account = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Without an account uid the key starts with a bare underscore, so drafts written in that
    // state stay apart from those of an account.
    return account.value_or("") + "_" + *threadId_ + "_" + *postId + "_" + *subPostId + "_" + *uid;
}

std::optional<std::string> ZQCPbReplyView::getCachedContentByUid(const std::optional<std::string>& uid,
                                                                 const std::optional<std::string>& postId,
                                                                 const std::optional<std::string>& subPostId) const {
    const auto key = cacheKeyByUid(uid, postId, subPostId);
    return key ? ZQCReplyDrafts::text(*key) : std::nullopt;
}

void ZQCPbReplyView::updateCacheWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& postId,
                                        const std::optional<std::string>& subPostId) {
    // Without an input bar the save still happens, with an empty text.
    if (const auto key = cacheKeyByUid(uid, postId, subPostId))
        (void)ZQCReplyDrafts::save(*key, inputBar_ ? inputBar_->contentString() : std::string());
}

void ZQCPbReplyView::removeCacheWithUid(const std::optional<std::string>& uid, const std::optional<std::string>& postId,
                                        const std::optional<std::string>& subPostId) {
    if (const auto key = cacheKeyByUid(uid, postId, subPostId))
        (void)ZQCReplyDrafts::remove(*key);
}

void ZQCPbReplyView::onUpdateReplyCache() {
    if (!replyUid_ || replyUid_->empty())
        return;
    // A reply to the thread is filed under post 0 and sub-post 0, so a lookup has to pass the same
    // zeros to find it. Other styles store nothing here.
    if (replayStyle_ == kReplyThread)
        updateCacheWithUid(replyUid_, std::string("0"), std::string("0"));
    else if (replayStyle_ == kReplyFloor)
        updateCacheWithUid(replyUid_, postId_, subPostId_);
}

// Stores no text itself: it posts one of two markers, chosen by isReadyToSend(), to the observers
// of kSaveDraftNotification.
void ZQCPbReplyView::cheackSaveDraft() {
    base::NotificationCenter::defaultCenter().post(
        kSaveDraftNotification, std::make_shared<std::string>(isReadyToSend() ? kDraftMarker : kNoDraftMarker));
}
