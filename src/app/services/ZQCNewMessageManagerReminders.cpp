// The reminder switches live in the IM settings; the manager passes them on.

#include "app/services/ZQCNewMessageManager.h"

#include "app/imtransport/ZQCIMSettings.h"

namespace {
ZQCIMSettings& settings() {
    return *ZQCIMSettings::sharedInstance();
}
} // namespace

void ZQCNewMessageManager::setMasterReminder(bool on) {
    settings().setMasterReminder(on);
}
bool ZQCNewMessageManager::isMasterReminderOpen() const {
    return settings().isMasterReminderOpen();
}
void ZQCNewMessageManager::setReplyMeReminder(bool on) {
    settings().setReplyMeReminder(on);
}
bool ZQCNewMessageManager::isReplyMeReminderOpen() const {
    return settings().isReplyMeReminderOpen();
}
void ZQCNewMessageManager::setAtMeReminder(bool on) {
    settings().setAtMeReminder(on);
}
bool ZQCNewMessageManager::isAtMeReminderOpen() const {
    return settings().isAtMeReminderOpen();
}
void ZQCNewMessageManager::setNewFansReminder(bool on) {
    settings().setNewFansReminder(on);
}
bool ZQCNewMessageManager::isNewFansReminderOpen() const {
    return settings().isNewFansReminderOpen();
}
void ZQCNewMessageManager::setWonderfulPushReminder(bool on) {
    settings().setWonderfulPushReminder(on);
}
bool ZQCNewMessageManager::isWonderfulPushReminderOpen() const {
    return settings().isWonderfulPushReminderOpen();
}
void ZQCNewMessageManager::setNewsHidden(bool hidden) {
    settings().setNewsHidden(hidden);
}
bool ZQCNewMessageManager::isNewsHidden() const {
    return settings().isNewsHidden();
}
void ZQCNewMessageManager::setOfficalForumNewsHidden(bool hidden) {
    settings().setOfficalForumNewsHidden(hidden);
}
bool ZQCNewMessageManager::isHiddeOfficalForumNews() const {
    return settings().isHiddeOfficalForumNews();
}
void ZQCNewMessageManager::setClickOfficalForum(bool clicked) {
    settings().setClickOfficalForum(clicked);
}
bool ZQCNewMessageManager::isClickOfficalForum() const {
    return settings().isClickOfficalForum();
}
void ZQCNewMessageManager::setClickStranger(bool clicked) {
    settings().setClickStranger(clicked);
}
bool ZQCNewMessageManager::isClickStranger() const {
    return settings().isClickStranger();
}

void ZQCNewMessageManager::setGroupId(const std::string& groupId, bool reminder) {
    settings().setGroupId(groupId, reminder);
}

void ZQCNewMessageManager::setPrivateLetterId(const std::string& userId, bool reminder) {
    settings().setPrivateLetterId(userId, reminder);
}

void ZQCNewMessageManager::setOfficalForumLetterId(const std::string& userId, bool reminder) {
    settings().setOfficalForumLetterId(userId, reminder);
}

void ZQCNewMessageManager::setStrangerLetterId(const std::string& userId, bool reminder) {
    settings().setStrangerLetterId(userId, reminder);
}

void ZQCNewMessageManager::resetOfficalForumLetterReminderOpen(const std::string& userId) {
    settings().resetOfficalForumLetterReminderOpen(userId);
}

bool ZQCNewMessageManager::isGroupReminderOpen(const std::string& groupId) const {
    return settings().isReminderOpen(kAllConversationsId) && settings().isReminderOpen(groupId);
}

bool ZQCNewMessageManager::isPrivateLetterReminderOpen(const std::string& userId) const {
    return settings().isPrivateLetterReminderOpen(kAllConversationsId) &&
           settings().isPrivateLetterReminderOpen(userId);
}

bool ZQCNewMessageManager::isOfficalForumLetterReminderOpen(const std::string& userId) const {
    return settings().isOfficalForumLetterReminderOpen(kAllConversationsId) &&
           settings().isOfficalForumLetterReminderOpen(userId);
}

bool ZQCNewMessageManager::isStrangerMsgReminderOpen(const std::string& userId) const {
    return settings().isStrangerMsgReminderOpen(kAllConversationsId) && settings().isStrangerMsgReminderOpen(userId);
}
