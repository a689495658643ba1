/*
 * Sends the accept command for a join application and settles its answer. accept() checks the
 * fields, sends, then marks the message and remembers it by notice id. handleMessage() takes the
 * answer, undoes those marks and, on success, stores the accepted state and tells the delegate.
 * The two meet through pending_ and messages_, both keyed by the notice id, which handleMessage()
 * rebuilds from the request that comes with the answer.
 */
#include "app/groups/ZQCGroupApplyAcceptModel.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Json.h"

#include <cstdint>
#include <limits>

namespace {

bool isDecimal(const std::string& text) {
    if (text.empty())
        return false;
    for (char c : text)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// Gives an empty string when the request is not a dictionary, so callers need no check of their
// own.
std::string textOf(const base::Value& request, const char* key) {
    const auto dictionary = request.dictionary();
    return dictionary ? dictionary->lookup(key).stringOr("") : std::string();
}

} // namespace

const std::shared_ptr<ZQCGroupApplyAcceptModel>& ZQCGroupApplyAcceptModel::sharedInstance() {
    // Built with new because the constructor is private and std::make_shared could not reach it.
    static const std::shared_ptr<ZQCGroupApplyAcceptModel> instance(new ZQCGroupApplyAcceptModel());
    return instance;
}

void ZQCGroupApplyAcceptModel::resetForTesting() {
    pending_.clear();
    messages_.clear();
    delegate_.reset();
}

std::optional<std::string> ZQCGroupApplyAcceptModel::serverMessageId(const std::string& noticeId) {
    // At least three digits, so that one is left once the last two go: "1234500" gives "12345",
    // while "00" gives nothing.
    if (noticeId.size() < 3 || !isDecimal(noticeId))
        return std::nullopt;
    const std::string id = noticeId.substr(0, noticeId.size() - 2);
    // The field is 32 bits wide: a longer id is refused, not cut.
    if (id.size() > 10)
        return std::nullopt;
    // Ten digits fit in a long long, so stoll cannot overflow here and the comparison is exact:
    // "2147483647" passes and "2147483648" is refused.
    if (std::stoll(id) > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return id;
}

bool ZQCGroupApplyAcceptModel::accept(const std::shared_ptr<ZQCIMMsgItem>& message) {
    if (!message || message->isConforming)
        return false;
    const std::string noticeId = message->msgId.value_or("");
    const base::Value parsed = base::Json::parse(message->content.value_or(""));
    const auto body = parsed.dictionary();
    const auto userId = MXPExtension::stringAtPath(body, "eventParam/userId");
    const auto groupId = MXPExtension::stringAtPath(body, "eventParam/groupId");
    const auto serverId = serverMessageId(noticeId);
    if (!userId || !groupId || !serverId || message->sys_gid.value_or("").empty() || isAccepting(noticeId))
        return false;
    auto request = base::Dictionary::create();
    if (auto invite = MXPExtension::stringAtPath(body, "eventParam/inviteUserId"))
        request->set("inviteUserId", *invite);
    if (auto joinType = MXPExtension::stringAtPath(body, "eventParam/joinType"))
        request->set("joinType", *joinType);
    request->set("groupId", *groupId);
    request->set("userIds", *userId);
    request->set("sysMsgId", *serverId);
    request->set("sysGroupId", *message->sys_gid);
    request->set("decision", "1");
    if (!ZQCMessageCenter::sharedInstance()->sendMessage(kAcceptCommand, 0, base::Value(request),
                                                         base::weakFrom(*this)))
        return false;
    // The marks are set only after the send has succeeded, so a failed send leaves the message
    // free to be tried again.
    message->isConforming = true;
    pending_.insert(noticeId);
    messages_[noticeId] = message;
    return true;
}

void ZQCGroupApplyAcceptModel::handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
    if (!message || message->messageType != kAcceptCommand)
        return;
    // The request carries the id without its last two digits. Appending "00" turns 12345 into
    // 1234500, the key accept() used for a notice id with that ending.
    const std::string noticeId = textOf(message->reqParm, "sysMsgId") + "00";
    pending_.erase(noticeId);
    // Taken before the erase below. For an unknown id operator[] adds an empty entry, which the
    // erase then removes.
    auto shown = messages_[noticeId].lock();
    messages_.erase(noticeId);
    if (shown)
        shown->isConforming = false;
    // Both in-flight marks are already cleared at this point, so after an error the same
    // application can be accepted again.
    if (message->error) {
        ZQCProgressHUD::showErrorWithStatus(message->error->userInfoValue("usermsg").stringOr(""));
        return;
    }
    // Kept whether or not anything shows the application now.
    if (shown)
        shown->state = std::to_string(kAcceptedState);
    ZQCIMService::sharedInstance()->setContentState(kAcceptedState, noticeId, {}, nullptr);
    if (auto delegate = delegate_.lock())
        delegate->applicationAccepted(textOf(message->reqParm, "userIds"), textOf(message->reqParm, "groupId"),
                                      noticeId);
}
