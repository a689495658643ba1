/*
 * Translates a typed push into a notification within the app. The type and the addressee are
 * checked against a table first, and a push that doesn't fit is dropped without notice; one that
 * fits is posted with its message type, the application's state and a few extra fields.
 */
#include "app/services/ZQCApnsPushManager.h"

#include "app/account/ZQCAccountSettings.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/NotificationCenter.h"

namespace {

struct TypedPush {
    const char* tp;
    // Whether the push must be addressed to the current user (or, when
    // false, must come for someone else).
    bool toCurrentUser;
    int msgType;
};

constexpr TypedPush kTypedPushes[] = {
    {"1", true, 3},   {"4", true, 4},   {"9", true, 2},    {"13", true, 5},
    {"17", false, 7}, {"18", true, 11}, {"19", false, 12}, {"23", true, 9},
};

} // namespace

std::optional<int> ZQCApnsPushManager::msgTypeOf(const std::string& tp, bool addressedToCurrentUser) {
    for (const auto& push : kTypedPushes) {
        // The first entry with this tp decides. "1" for the current user gives 3, while "17" for
        // the current user gives nothing.
        if (tp == push.tp)
            return push.toCurrentUser == addressedToCurrentUser ? std::optional(push.msgType) : std::nullopt;
    }
    return std::nullopt;
}

void ZQCApnsPushManager::parserApnsPushDic(const std::shared_ptr<base::Dictionary>& ext, bool appStatus) {
    const auto tp = MXPExtension::stringAtPath(ext, "tp");
    if (!tp)
        return;
    const auto to = MXPExtension::stringAtPath(ext, "to");
    const auto uid = ZQCAccountSettings::sharedSettings()->getUserUID();
    // A missing addressee or user id counts as not addressed to the current user, which is what
    // "17" and "19" require.
    const auto msgType = msgTypeOf(*tp, to && uid && *to == *uid);
    if (!msgType)
        return;
    auto userInfo = base::Dictionary::create(
        {{kMsgTypeKey, base::Value(int64_t(*msgType))}, {kAppStatusKey, base::Value(appStatus)}});
    // A type may have several rows: "13" passes on both "subtp" and "from". A field missing from
    // the push is left out.
    const std::pair<const char*, const char*> extras[] = {{"13", "subtp"}, {"13", "from"}, {"18", "forumName"}};
    for (const auto& [type, key] : extras) {
        if (*tp == type) {
            if (auto value = MXPExtension::stringAtPath(ext, key))
                userInfo->set(key, base::Value(*value));
        }
    }
    base::NotificationCenter::defaultCenter().post(kPushNotification, nullptr, userInfo);
}
