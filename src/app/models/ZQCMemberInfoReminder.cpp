/*
 * Turns a membership record into a dictionary and delivers it as a notification, either at once or
 * by way of the configuration. Both functions use the same key, so there is one parked reminder at
 * a time and a newer one replaces it.
 */
#include "app/models/ZQCMemberInfoReminder.h"

#include "app/items/ZQCMemberInfo.h"
#include "app/models/ZQCIntroViewStatus.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/Application.h"

namespace ZQCMemberInfoReminder {

namespace {
bool isPresent(const std::optional<std::string>& text) {
    return text && !text->empty();
}
} // namespace

void remindMemberInfo(const std::shared_ptr<ZQCMemberInfo>& memberInfo) {
    if (!memberInfo || !isPresent(memberInfo->endTime) || !isPresent(memberInfo->expireRemind))
        return;
    auto dict = base::Dictionary::create();
    // Fields without a value get no key. After the check above "endTime" and "expireRemind" are
    // present, while "propsId" and "picURL" may be missing.
    for (const auto& [key, value] :
         {std::pair{"propsId", &memberInfo->propsId}, std::pair{"endTime", &memberInfo->endTime},
          std::pair{"picURL", &memberInfo->picURL}, std::pair{"expireRemind", &memberInfo->expireRemind}}) {
        if (*value)
            dict->set(key, **value);
    }
    // A delegate that does not implement the interface gives null here, and the reminder is posted
    // at once.
    auto intro = std::dynamic_pointer_cast<ZQCIntroViewStatus>(ui::Application::shared().delegate());
    if (intro && intro->isShowingIntroView()) {
        if (!MXPConfig(kNameSpace).setObject(dict, kMemberInfoKey).ok())
            MXP_WARNING(-1, "member info not parked");
        return;
    }
    base::NotificationCenter::defaultCenter().post(kPostMemberInfoNotification, dict);
}

void postParkedMemberInfo() {
    MXPConfig config(kNameSpace);
    auto dict = config.dictionaryForKey(kMemberInfoKey);
    if (!dict)
        return;
    base::NotificationCenter::defaultCenter().post(kPostMemberInfoNotification, dict);
    // Removing the entry keeps the next call from posting the same reminder again.
    config.removeObjectForKey(kMemberInfoKey);
}

} // namespace ZQCMemberInfoReminder
