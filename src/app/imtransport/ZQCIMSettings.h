#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

// The IM settings of the current account: global reminder and display
// switches, and a reminder switch per conversation. Each account has its own
// record, kept in memory for the life of the process. Main thread only.
class ZQCIMSettings : public MXPSingleton<ZQCIMSettings> {
public:
    // Global switches: off until set.
    void setMasterReminder(bool on) { setSwitch("masterReminder", on); }
    bool isMasterReminderOpen() const { return switchValue("masterReminder"); }
    void setReplyMeReminder(bool on) { setSwitch("replyMeReminder", on); }
    bool isReplyMeReminderOpen() const { return switchValue("replyMeReminder"); }
    void setAtMeReminder(bool on) { setSwitch("atMeReminder", on); }
    bool isAtMeReminderOpen() const { return switchValue("atMeReminder"); }
    void setNewFansReminder(bool on) { setSwitch("newFansReminder", on); }
    bool isNewFansReminderOpen() const { return switchValue("newFansReminder"); }
    void setWonderfulPushReminder(bool on) { setSwitch("wonderfulReminder", on); }
    bool isWonderfulPushReminderOpen() const { return switchValue("wonderfulReminder"); }

    void setNewsHidden(bool hidden) { setSwitch("newsHide", hidden); }
    bool isNewsHidden() const { return switchValue("newsHide"); }
    void setOfficalForumNewsHidden(bool hidden) { setSwitch("OfficalForumNewsHidden", hidden); }
    bool isHiddeOfficalForumNews() const { return switchValue("OfficalForumNewsHidden"); }
    void setClickOfficalForum(bool clicked) { setSwitch("isClickOfficalForum", clicked); }
    bool isClickOfficalForum() const { return switchValue("isClickOfficalForum"); }
    // Voice messages play through the ear-piece.
    void setEarPhoneMode(bool on) { setSwitch("earPhone", on); }
    bool isEarPhoneMode() const { return switchValue("earPhone"); }
    void setClickStranger(bool clicked) { setSwitch("isClickStranger", clicked); }
    bool isClickStranger() const { return switchValue("isClickStranger"); }

    // Per conversation: groups by their id, private chats, stranger chats and
    // official-forum chats by their user id. A conversation without a stored
    // switch reminds.
    void setGroupId(const std::string& groupId, bool reminder) { setReminder(groupId, reminder); }
    void setPrivateLetterId(const std::string& userId, bool reminder) { setReminder("PL" + userId, reminder); }
    void setStrangerLetterId(const std::string& userId, bool reminder) { setReminder("Stranger" + userId, reminder); }
    void setOfficalForumLetterId(const std::string& userId, bool reminder) { setReminder("OFL" + userId, reminder); }
    // Back to the default: the official-forum chat reminds again.
    void resetOfficalForumLetterReminderOpen(const std::string& userId);
    bool isReminderOpen(const std::string& groupId) const { return reminderValue(groupId); }
    bool isPrivateLetterReminderOpen(const std::string& userId) const { return reminderValue("PL" + userId); }
    bool isStrangerMsgReminderOpen(const std::string& userId) const { return reminderValue("Stranger" + userId); }
    bool isOfficalForumLetterReminderOpen(const std::string& userId) const { return reminderValue("OFL" + userId); }

    // Forgets every account's record.
    void resetForTesting() { configs_.clear(); }

private:
    friend class MXPSingleton<ZQCIMSettings>;
    ZQCIMSettings() = default;

    void setSwitch(std::string key, bool on);
    // The stored switch; false when none is stored.
    bool switchValue(std::string_view key) const;
    void setReminder(std::string recordKey, bool reminder);
    bool reminderValue(std::string_view recordKey) const;

    // The current account's record, made by the first write to it.
    base::Dictionary& config();
    // The same, or nullptr before that write.
    const base::Dictionary* currentConfig() const;

    // Records by user id; "" holds the settings made while nobody is logged in.
    std::map<std::string, std::shared_ptr<base::Dictionary>, std::less<>> configs_;
};
