/*
 * Sees a failed chat send through the IM store before the asking screen hears of it. handleMessage
 * parks the message under a token, starts a store write and returns; the store's answer comes back
 * to handleIMDBResult, which uses the token in the user info to find the parked entry and hand it
 * on. Group messages need two round trips, a group lookup and then the write, while private ones
 * need only the write. Answers without an error, or without both ids, skip the store and go
 * straight to the screen.
 */
#include "app/services/ZQCIMGroupSendMsgModel.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMModelFactory.h"

#include "platform/base/StringNumbers.h"

namespace {

constexpr const char* kGetGroupMethod = "kGetGroupInGroupList";
constexpr const char* kSaveMethod = "kSaveInfoToGroupList";
constexpr int32_t kPersonalSendCommand = 205001;

// Ids may arrive as text or as numbers, so 42 and "42" both give "42". A missing key or another
// kind of value gives nullopt, while an empty text still counts as present.
std::optional<std::string> paramText(const base::Dictionary& params, std::string_view key) {
    const base::Value& value = params.lookup(key);
    if (const auto* text = value.string())
        return *text;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return std::nullopt;
}

} // namespace

const std::shared_ptr<ZQCIMGroupSendMsgModel>& ZQCIMGroupSendMsgModel::sharedInstance() {
    static const std::shared_ptr<ZQCIMGroupSendMsgModel> instance(new ZQCIMGroupSendMsgModel());
    return instance;
}

void ZQCIMGroupSendMsgModel::registerModel() {
    ZQCIMModelFactory::registerModel(kModelID, [] { return sharedInstance(); });
}

// Tokens count up from 1 and are not reused, so the same message kept twice gets two separate
// entries.
int64_t ZQCIMGroupSendMsgModel::keep(const std::shared_ptr<ZQCMessageData>& message) {
    const int64_t token = nextToken_++;
    pending_[token] = {message, message->rsponderUI, message->rsponderUIHandle};
    return token;
}

// The asker is held weakly, so a screen that has gone meanwhile simply gets no call.
void ZQCIMGroupSendMsgModel::passOn(const Pending& pending) {
    if (auto asker = pending.asker.lock(); asker && pending.handle)
        pending.handle(asker, pending.message);
}

void ZQCIMGroupSendMsgModel::passOn(int64_t token) {
    auto found = pending_.find(token);
    if (found == pending_.end())
        return;
    // The entry leaves the map before the handler runs: the handler may cause another keep(), and
    // a repeated answer for this token then finds nothing.
    const Pending pending = std::move(found->second);
    pending_.erase(found);
    passOn(pending);
}

void ZQCIMGroupSendMsgModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message)
        return;
    const auto* params = message->reqParm.dictionaryView();
    const auto groupId = params ? paramText(*params, "groupId") : std::nullopt;
    const auto recordId = params ? paramText(*params, "recordId") : std::nullopt;
    // Missing params leave both ids empty, so past this test params is known to be non-null.
    if (!message->error || !groupId || !recordId) {
        passOn({message, message->rsponderUI, message->rsponderUIHandle});
        return;
    }
    const int64_t token = keep(message);
    auto self = std::weak_ptr<ZQCIMServiceDelegate>(sharedInstance());
    if (message->messageType == kPersonalSendCommand) {
        // A private message lives in the partner's table, not in the
        // private-message group's.
        const auto toUid = paramText(*params, "toUid");
        // Types 1 to 3 are written through saveMsgToForumUser; a type of 4, say, goes through
        // saveMsgToUser.
        const int64_t toUserType = base::longLongValue(paramText(*params, "toUserType").value_or(""));
        auto row = base::Dictionary::create({{"msg_state", "2"}, {"recordId", *recordId}});
        auto info = base::Dictionary::create({{"method", kSaveMethod}, {"param", token}});
        if (toUserType >= 1 && toUserType <= 3)
            ZQCIMService::sharedInstance()->saveMsgToForumUser(toUid, row, self, info);
        else
            ZQCIMService::sharedInstance()->saveMsgToUser(toUid, row, self, info);
        return;
    }
    // The token travels in "param3" here because "param" and "param2" carry the ids markFailed
    // needs; in a save's user info the token is in "param".
    ZQCIMService::sharedInstance()->getGroupInGroupList(
        base::Dictionary::create({{"gid", *groupId}}), self,
        base::Dictionary::create(
            {{"method", kGetGroupMethod}, {"param", *groupId}, {"param2", *recordId}, {"param3", token}}));
}

void ZQCIMGroupSendMsgModel::markFailed(int64_t token, const std::string& groupId, const std::string& recordId) {
    ZQCIMService::sharedInstance()->saveMsgToGroup(
        groupId, base::Dictionary::create({{"msg_state", "2"}, {"recordId", recordId}}),
        std::weak_ptr<ZQCIMServiceDelegate>(sharedInstance()),
        base::Dictionary::create({{"method", kSaveMethod}, {"param", token}}));
}

void ZQCIMGroupSendMsgModel::handleIMDBResult(const base::Value& result,
                                              const std::shared_ptr<base::Dictionary>& userInfo) {
    if (!userInfo)
        return;
    const std::string method = userInfo->get("method").stringOr();
    if (method == kGetGroupMethod) {
        const int64_t token = userInfo->get("param3").int64Value();
        const auto* row = result.dictionaryView();
        // The stored type is a number; a row written as text reads the same.
        const base::Value gtype = row ? row->get("gtype") : base::Value();
        const int64_t groupType = gtype.isNumber() ? gtype.int64Value() : base::longLongValue(gtype.stringOr());
        // Random chat rooms and the notice record keep no message rows.
        if (groupType == 7 || groupType == 8) {
            passOn(token);
            return;
        }
        markFailed(token, userInfo->get("param").stringOr(), userInfo->get("param2").stringOr());
        return;
    }
    // The result of the write is not checked, so the screen gets its answer even if the row could
    // not be marked.
    if (method == kSaveMethod)
        passOn(userInfo->get("param").int64Value());
}
