#include "app/imstore/ZQCIMService.h"

#include "app/items/ZQCContactsIDL.h"

#include "app/imtransport/ZQCIMSettings.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/Json.h"

#include <cctype>
#include <map>
#include <utility>

namespace {

// The notice record is an object, or an array led by one.
std::shared_ptr<base::Dictionary> parseNoticeContent(const std::optional<std::string>& content) {
    if (!content)
        return nullptr;
    auto value = base::Json::parse(*content);
    if (auto array = value.array())
        return array->empty() ? nullptr : (*array)[0].dictionary();
    return value.dictionary();
}

base::Value doneOrNothing(bool done) {
    return done ? base::Value(true) : base::Value();
}

bool hasUserId(const std::optional<std::string>& userId) {
    if (!userId)
        MXP_WARNING(-1, "userId is nil");
    return userId.has_value();
}

// Changes the conversation row of the user; false when there is none.
template <class Change>
bool changeChatRow(std::map<std::string, ZQCIMChatRow, std::less<>>& table, const std::optional<std::string>& userId,
                   Change change) {
    if (!hasUserId(userId))
        return false;
    auto row = table.find(*userId);
    if (row == table.end())
        return false;
    change(row->second);
    return true;
}

} // namespace

void ZQCIMService::answer(Delegate delegate, base::Value result, UserInfo userInfo) {
    base::DispatchQueue::main()->async(
        [delegate = std::move(delegate), result = std::move(result), userInfo = std::move(userInfo)] {
            if (auto target = delegate.lock())
                target->handleIMDBResult(result, userInfo);
        });
}

void ZQCIMService::getContactsList(Delegate delegate, UserInfo userInfo) {
    // A letter's group, or "#" for a name that starts otherwise.
    auto groupOf = [](const ZQCMyFriendItem& contact) {
        const auto& key = contact.sectionTitle ? contact.sectionTitle : contact.namePinYin;
        char first =
            key && !key->empty() ? static_cast<char>(std::toupper(static_cast<unsigned char>((*key)[0]))) : '#';
        return first >= 'A' && first <= 'Z' ? std::string(1, first) : std::string("#");
    };
    std::map<std::string, std::shared_ptr<base::Array>> groups;
    for (const auto& contact : tables_.contactsList) {
        if (!contact)
            continue;
        auto& list = groups[groupOf(*contact)];
        if (!list)
            list = base::Array::create();
        list->add(base::Value(contact));
    }
    auto result = base::Array::create();
    auto addGroup = [&](const std::string& title, const std::shared_ptr<base::Array>& contacts) {
        auto group = std::make_shared<ZQCContactsIDL>();
        group->groupTitle = title;
        group->contactsList = contacts;
        result->add(base::Value(group));
    };
    for (const auto& [title, contacts] : groups) {
        if (title != "#")
            addGroup(title, contacts);
    }
    if (auto other = groups.find("#"); other != groups.end())
        addGroup(other->first, other->second);
    answer(std::move(delegate), base::Value(result), std::move(userInfo));
}

void ZQCIMService::getNewMessagesCount(Delegate delegate, UserInfo userInfo) {
    auto record = parseNoticeContent(tables_.noticeContent);
    auto counts = base::Dictionary::create();
    for (const char* key : {"atme", "fans", "replyme", "zan", "feed", "gift"})
        counts->set(key, MXPExtension::stringAtPath(record, key, "0"));
    answer(std::move(delegate), counts, std::move(userInfo));
}

void ZQCIMService::queryAllUnreadMessagesCount(Delegate delegate, UserInfo userInfo) {
    int64_t strangers = 0;
    int64_t friends = 0;
    for (const auto& [uid, row] : tables_.userList) {
        if (row.ustatus != 1)
            (row.isStranger ? strangers : friends) += row.unread_count;
    }
    int64_t official = 0;
    int64_t otherForums = 0;
    for (const auto& [uid, row] : tables_.forumUserList) {
        if (row.ustatus != 1)
            (row.isOfficial ? official : otherForums) += row.unread_count;
    }
    int64_t newFriends = 0;
    for (const auto& row : tables_.newFriendList)
        newFriends += MXPExtension::boolAtPath(row, "unread") ? 1 : 0;

    const auto& settings = *ZQCIMSettings::sharedInstance();
    auto counts = base::Dictionary::create({
        {"strangerUnreadCount", strangers},
        {"userUnreadCount", friends},
        {"messageUnreadCount", tables_.groupMessageUnread},
        {"outForumUnreadCount", otherForums},
        {"knewFriendUnreadCount", newFriends},
        {"applyUnreadCount", tables_.applyUnread},
    });
    if (!settings.isNewsHidden())
        counts->set("newsUnreadCount", tables_.groupNewsUnread);
    if (!settings.isHiddeOfficalForumNews())
        counts->set("forumUnreadCount", official);
    answer(std::move(delegate), counts, std::move(userInfo));
}

void ZQCIMService::resetNoticeCounter(const std::shared_ptr<base::Dictionary>& record, const char* key,
                                      Delegate delegate, UserInfo userInfo) {
    if (!record) {
        answer(std::move(delegate), {}, std::move(userInfo));
        return;
    }
    auto written = record->copy();
    written->set(key, 0);
    tables_.noticeContent = base::Json::write(written);
    answer(std::move(delegate), written, std::move(userInfo));
}

void ZQCIMService::resetUnreadReplyCount(const std::shared_ptr<base::Dictionary>& record, Delegate delegate,
                                         UserInfo userInfo) {
    resetNoticeCounter(record, "replyme", std::move(delegate), std::move(userInfo));
}

void ZQCIMService::resetUnreadAtCount(const std::shared_ptr<base::Dictionary>& record, Delegate delegate,
                                      UserInfo userInfo) {
    resetNoticeCounter(record, "atme", std::move(delegate), std::move(userInfo));
}

void ZQCIMService::resetUnreadFansCount(const std::shared_ptr<base::Dictionary>& record, Delegate delegate,
                                        UserInfo userInfo) {
    resetNoticeCounter(record, "fans", std::move(delegate), std::move(userInfo));
}

void ZQCIMService::resetGiftNum(const std::shared_ptr<base::Dictionary>& record, Delegate delegate, UserInfo userInfo) {
    resetNoticeCounter(record, "gift", std::move(delegate), std::move(userInfo));
}

void ZQCIMService::clearNewFriendUnRead(Delegate delegate, UserInfo userInfo) {
    for (const auto& row : tables_.newFriendList)
        row->set("unread", 0);
    answer(std::move(delegate), true, std::move(userInfo));
}

void ZQCIMService::updateNewFriendInfo(const base::Value& row, Delegate delegate, UserInfo userInfo) {
    auto values = row.dictionary();
    auto uid = MXPExtension::stringAtPath(values, "uid");
    if (!uid) {
        answer(std::move(delegate), {}, std::move(userInfo));
        return;
    }
    bool updated = false;
    for (const auto& stored : tables_.newFriendList) {
        if (MXPExtension::stringAtPath(stored, "uid") != uid)
            continue;
        for (const auto& [column, value] : *values)
            stored->set(column, value);
        updated = true;
    }
    answer(std::move(delegate), doneOrNothing(updated), std::move(userInfo));
}

void ZQCIMService::hideUserItemInUserList(const std::optional<std::string>& userId, Delegate delegate,
                                          UserInfo userInfo) {
    bool done = changeChatRow(tables_.userList, userId, [](ZQCIMChatRow& row) { row.ustatus = 1; });
    answer(std::move(delegate), doneOrNothing(done), std::move(userInfo));
}

void ZQCIMService::resetUnreadCountInUserList(const std::optional<std::string>& userId, Delegate delegate,
                                              UserInfo userInfo) {
    bool done = changeChatRow(tables_.userList, userId, [](ZQCIMChatRow& row) { row.unread_count = 0; });
    answer(std::move(delegate), doneOrNothing(done), std::move(userInfo));
}

void ZQCIMService::delAllMsgInForumUser(const std::optional<std::string>& userId, Delegate delegate,
                                        UserInfo userInfo) {
    bool done = changeChatRow(tables_.forumUserList, userId, [](ZQCIMChatRow& row) {
        row.messageCount = 0;
        row.ustatus = 1;
        row.unread_count = 0;
    });
    answer(std::move(delegate), doneOrNothing(done), std::move(userInfo));
}
