// The IM store's group list and contacts rows, and which account's store is
// open.
#include "app/imstore/ZQCIMService.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>

void ZQCIMService::delRowInGroupListByGroupType(const std::optional<std::string>& groupType, Delegate delegate,
                                                UserInfo userInfo) {
    if (!groupType) {
        MXP_WARNING(-1, "grouId is nil");
        return;
    }
    if (groupType->empty()) {
        MXP_WARNING(-1, "groupType is not allow empty");
        return;
    }
    const int64_t type = base::longLongValue(*groupType);
    std::erase_if(tables_.groupList, [type](const ZQCIMGroupRow& row) { return row.groupType == type; });
    answer(std::move(delegate), base::Value(true), std::move(userInfo));
}

void ZQCIMService::saveInfoToContactsList(const std::shared_ptr<base::Dictionary>& row, Delegate delegate,
                                          UserInfo userInfo) {
    auto text = [&row](std::string_view key) {
        return MXPExtension::stringAtPath(row, key);
    };
    const auto uid = text("uid");
    if (!uid || uid->empty()) {
        MXP_WARNING(-1, "uid is nil");
        answer(std::move(delegate), base::Value(), std::move(userInfo));
        return;
    }
    auto& contacts = tables_.contactsList;
    auto found = std::find_if(contacts.begin(), contacts.end(),
                              [&uid](const auto& contact) { return contact && contact->userID == uid; });
    auto contact = found != contacts.end() ? *found : std::make_shared<ZQCMyFriendItem>();
    contact->userID = uid;
    if (auto name = text("uname"))
        contact->userName = name;
    if (auto portrait = text("uportrait"))
        contact->protrait = portrait;
    if (auto pinyin = text("upinyin"))
        contact->namePinYin = pinyin;
    if (auto letter = text("ufirstletter"))
        contact->sectionTitle = letter;
    if (found == contacts.end())
        contacts.push_back(contact);
    answer(std::move(delegate), base::Value(true), std::move(userInfo));
}

void ZQCIMService::delRowInForumContactsList(const std::optional<std::string>& userId, Delegate delegate,
                                             UserInfo userInfo) {
    if (!userId) {
        MXP_WARNING(-1, "userId is nil");
        answer(std::move(delegate), base::Value(), std::move(userInfo));
        return;
    }
    std::erase_if(tables_.contactsList,
                  [&userId](const auto& contact) { return contact && contact->userID == userId; });
    answer(std::move(delegate), base::Value(true), std::move(userInfo));
}

void ZQCIMService::openStoreOfAccount(const std::optional<std::string>& userId) {
    if (userId == openAccount_)
        return;
    // Each account has a store of its own; nothing of the last one stays.
    tables_ = {};
    openAccount_ = userId;
}
