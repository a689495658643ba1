// The message tables of the facade: the rows a send's answer marks.
#include "app/imstore/ZQCIMService.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/StringNumbers.h"

namespace {

std::optional<std::string> rowText(const base::Dictionary& row, std::string_view key) {
    const base::Value& value = row.lookup(key);
    if (const auto* text = value.string())
        return *text;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

bool isChatId(const std::optional<std::string>& id) {
    return id && !id->empty() && *id != "0";
}

} // namespace

void ZQCIMService::getGroupInGroupList(const std::shared_ptr<base::Dictionary>& condition, Delegate delegate,
                                       UserInfo userInfo) {
    const auto groupId = condition ? rowText(*condition, "gid") : std::nullopt;
    base::Value result;
    for (const auto& row : tables_.groupList) {
        if (groupId && row.groupId == *groupId) {
            result =
                base::Value(base::Dictionary::create({{"gid", row.groupId}, {"gtype", std::to_string(row.groupType)}}));
            break;
        }
    }
    answer(std::move(delegate), std::move(result), std::move(userInfo));
}

void ZQCIMService::saveMessageRow(ZQCIMStoreTables::MessageTable* table,
                                  const std::shared_ptr<base::Dictionary>& msgInfo, Delegate delegate,
                                  UserInfo userInfo) {
    const auto recordId = msgInfo ? rowText(*msgInfo, "recordId") : std::nullopt;
    if (!table || !recordId) {
        MXP_WARNING(-1, "message row refused");
        answer(std::move(delegate), base::Value(), std::move(userInfo));
        return;
    }
    auto& row = (*table)[*recordId];
    if (!row)
        row = base::Dictionary::create();
    for (const auto& [key, value] : *msgInfo)
        row->set(key, value);
    answer(std::move(delegate), base::Value(true), std::move(userInfo));
}

void ZQCIMService::saveMsgToGroup(const std::optional<std::string>& groupId,
                                  const std::shared_ptr<base::Dictionary>& msgInfo, Delegate delegate,
                                  UserInfo userInfo) {
    saveMessageRow(groupId ? &tables_.groupMessages[*groupId] : nullptr, msgInfo, std::move(delegate),
                   std::move(userInfo));
}

void ZQCIMService::saveMsgToUser(const std::optional<std::string>& userId,
                                 const std::shared_ptr<base::Dictionary>& msgInfo, Delegate delegate,
                                 UserInfo userInfo) {
    saveMessageRow(isChatId(userId) ? &tables_.userMessages[*userId] : nullptr, msgInfo, std::move(delegate),
                   std::move(userInfo));
}

void ZQCIMService::saveMsgToForumUser(const std::optional<std::string>& userId,
                                      const std::shared_ptr<base::Dictionary>& msgInfo, Delegate delegate,
                                      UserInfo userInfo) {
    saveMessageRow(isChatId(userId) ? &tables_.forumUserMessages[*userId] : nullptr, msgInfo, std::move(delegate),
                   std::move(userInfo));
}
