#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// The logged-in user's own IM settings: reminder and display switches, the
// voice route, the random-room freeze, the contacts time stamp and, per
// conversation, its reminder, join-application time and activity. They live
// in the file "config" of the account's folder Documents/contents/<uid>,
// written whole and atomically after every change; the folder is made only
// for a decimal user id, so without one (nobody logged in, or an id that is
// not a number) the settings live in memory until the next load. The
// settings follow the current account. Main thread only.
class ZQCIMSettings : public MXPSingleton<ZQCIMSettings> {
public:
    static constexpr const char* kEarPhoneNotification = "ZQCIMEARModelNotification";
    static constexpr const char* kFileName = "config";
    // A larger file is not read: the settings start empty.
    static constexpr uint64_t kMaxFileSize = 4u << 20;
    // Seconds after applying to a group before the user may apply again.
    static constexpr double kApplyInterval = 60;

    // Global switches; off until set.
    bool isEarPhoneMode() const { return flag("earPhone"); }
    bool isApplyHidden() const { return flag("applyHide"); }
    bool isNewsHidden() const { return flag("newsHide"); }
    bool allowEggs() const { return flag("allowEggs"); }
    bool isHiddeOfficalForumNews() const { return flag("OfficalForumNewsHidden"); }
    bool isClickOfficalForum() const { return flag("isClickOfficalForum"); }
    bool isClickStranger() const { return flag("isClickStranger"); }
    bool isPullRecommendNewFriend() const { return flag("pullRecommendNewFriend"); }
    bool isAtMeReminderOpen() const { return flag("atMeReminder"); }
    bool isNewFansReminderOpen() const { return flag("newFansReminder"); }
    bool isMasterReminderOpen() const { return flag("masterReminder"); }
    bool isWonderfulPushReminderOpen() const { return flag("wonderfulReminder"); }
    bool isReplyMeReminderOpen() const { return flag("replyMeReminder"); }

    // These write only a changed value.
    void setApplyHidden(bool on) { setFlag("applyHide", on); }
    void setNewsHidden(bool on) { setFlag("newsHide", on); }
    void setAllowEggs(bool on) { setFlag("allowEggs", on); }
    void setOfficalForumNewsHidden(bool on) { setFlag("OfficalForumNewsHidden", on); }
    void setClickOfficalForum(bool on) { setFlag("isClickOfficalForum", on); }
    void setClickStranger(bool on) { setFlag("isClickStranger", on); }
    void setPullRecommendNewFriend(bool on) { setFlag("pullRecommendNewFriend", on); }
    void setAtMeReminder(bool on) { setFlag("atMeReminder", on); }
    void setNewFansReminder(bool on) { setFlag("newFansReminder", on); }
    void setMasterReminder(bool on) { setFlag("masterReminder", on); }
    void setWonderfulPushReminder(bool on) { setFlag("wonderfulReminder", on); }
    void setReplyMeReminder(bool on) { setFlag("replyMeReminder", on); }
    // Always writes, then posts kEarPhoneNotification so voice players switch
    // the route.
    void setEarPhone(bool on);

    // Seconds since 1970 of the last freeze out of random chat rooms.
    std::optional<double> getRandomRoomFreezedTime() const;
    void setRandomRoomFreezedTime();
    // The server's time stamp of the last contacts fetch, as text.
    std::optional<std::string> getServerLastGetContactsTime() const;
    void setServerLastGetContactsTime(const std::optional<std::string>& time);

    // Per conversation: groups by their id, private chats ("PL"), strangers
    // ("Stranger") and official-forum chats ("OFL") by the user's id. A
    // conversation without a stored switch reminds.
    bool isReminderOpen(const std::string& groupId) const { return inner(groupId, kReminder, true); }
    bool isPrivateLetterReminderOpen(const std::string& uid) const { return inner("PL" + uid, kReminder, true); }
    bool isStrangerMsgReminderOpen(const std::string& uid) const { return inner("Stranger" + uid, kReminder, true); }
    bool isOfficalForumLetterReminderOpen(const std::string& id) const { return inner("OFL" + id, kReminder, true); }
    void setGroupId(const std::string& groupId, bool reminder) { saveInner(groupId, kReminder, reminder); }
    void setPrivateLetterId(const std::string& uid, bool reminder) { saveInner("PL" + uid, kReminder, reminder); }
    void setStrangerLetterId(const std::string& uid, bool reminder) {
        saveInner("Stranger" + uid, kReminder, reminder);
    }
    void setOfficalForumLetterId(const std::string& id, bool reminder) { saveInner("OFL" + id, kReminder, reminder); }
    // Back to the default: the official-forum chat reminds again.
    void resetOfficalForumLetterReminderOpen(const std::string& id) { removeInner("OFL" + id, kReminder); }

    // Whether the group is still active for the user; true unless stored.
    bool isActive(const std::string& groupId) const { return inner(groupId, kActive, true); }
    // Writes only a changed value.
    void setActive(const std::string& groupId, bool active);
    // Whether more than kApplyInterval passed since the last application.
    bool canApply(const std::string& groupId) const;
    void setApply(const std::string& groupId);
    void removeApply(const std::string& groupId) { removeInner(groupId, kApplyDate); }

    // Reads the current account's file again (the account changed).
    void reloadSettings();
    // Takes the reminder switches the synchronised application and notice
    // settings hold (reply, mention, fans, forum owner, featured pushes),
    // each only when given; once, after those settings are loaded at
    // start-up.
    void copyReminderSwitches();
    // Documents/contents/<uid>/config for the current account, its folder
    // made; nothing without a decimal user id or when the folder cannot be
    // made.
    std::optional<std::filesystem::path> settingsPath() const;

    // Empties the settings in memory and forgets the files this process
    // wrote, for a test that starts as a new account would.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCIMSettings>;
    ZQCIMSettings();

    static constexpr const char* kReminder = "reminder";
    static constexpr const char* kActive = "isActive";
    static constexpr const char* kApplyDate = "applyDate";

    bool flag(std::string_view key) const;
    void setFlag(const std::string& key, bool on);
    bool inner(const std::string& conversation, std::string_view key, bool fallback) const;
    // The conversation's dictionary as a copy: a new one when absent or not
    // a dictionary; nothing for an empty id.
    std::shared_ptr<base::Dictionary> conversationCopy(const std::string& conversation) const;
    void saveInner(const std::string& conversation, const std::string& key, base::Value value);
    void removeInner(const std::string& conversation, const std::string& key);

    // The settings of the current account, loaded when the account changed.
    base::Dictionary& settings() const;
    void write() const;

    mutable std::shared_ptr<base::Dictionary> settings_;
    mutable std::optional<std::string> loadedUid_;
    // The accounts whose files this process wrote.
    mutable std::set<std::string> writtenUids_;
    std::shared_ptr<void> observerToken_;
};
