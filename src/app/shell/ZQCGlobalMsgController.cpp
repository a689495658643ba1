#include "app/shell/ZQCGlobalMsgController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/shell/ZQCLinkText.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringUtils.h"

namespace {

// A value of the payload as text: numbers as their whole-number text.
std::string pushValueText(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return {};
}

} // namespace

void ZQCGlobalMsgController::parserPushMsg(const std::shared_ptr<base::Dictionary>& payload, bool active,
                                           bool firstLaunch) {
    auto ext = payload ? payload->get("ext").dictionary() : nullptr;
    if (!ext)
        return;
    if (ext->contains("tp")) {
        ZQCApnsPushManager::sharedZQCApnsPushManager()->parserApnsPushDic(ext, active);
        return;
    }
    const auto url = MXPExtension::stringAtPath(ext, "url");
    parserPushMsgWithURL(url, pushValueText(ext->get("id")), pushValueText(ext->get("stat")), payload, active, firstLaunch);
}

void ZQCGlobalMsgController::parserPushMsgWithURL(const std::optional<std::string>& url, const std::string& msgId,
                                                  const std::string& stat,
                                                  const std::shared_ptr<base::Dictionary>& userInfo, bool active,
                                                  bool firstLaunch) {
    ZQCNewStatisticLogService::sharedInstance()->logStat("cl_push_noti:" + stat, 100);
    if (url && !isAcceptedLink(*url)) {
        pushUrl_.reset();
        return;
    }
    if (url) {
        pushUrl_ = url;
        msgID_ = msgId;
    } else {
        pushUrl_.reset();
        msgID_.reset();
    }
    if (active || firstLaunch || !pushUrl_)
        return;
    if (!ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin()) {
        postPendingLink(userInfo);
        return;
    }
    // A member sees the member picture first; the link is the one pending then.
    base::DispatchQueue::main()->after(2, [userInfo] { sharedInstance()->postPendingLink(userInfo); });
}

void ZQCGlobalMsgController::postPendingLink(const std::shared_ptr<base::Dictionary>& userInfo) {
    if (pushUrl_)
        base::NotificationCenter::defaultCenter().post(kPushMsgNoticeNotification,
                                                       std::make_shared<std::string>(*pushUrl_), userInfo);
}

bool ZQCGlobalMsgController::isAcceptedLink(const std::string& url) {
    if (base::hasPrefix(url, "http://"))
        return handleHTTPSchemeApnsNotification(url);
    for (const char* prefix : {"tab://", "frs", "gamecenter", "game:detail", "web"}) {
        if (base::hasPrefix(url, prefix))
            return true;
    }
    return false;
}

bool ZQCGlobalMsgController::handleHTTPSchemeApnsNotification(const std::string& link) {
    const auto parts = ZQCLinkText::split(std::string_view(link).substr(std::string_view("http://").size()), "/");
    const std::optional<std::string> last = parts.back();
    const std::optional<std::string> previous =
        parts.size() >= 2 ? std::optional(parts[parts.size() - 2]) : std::nullopt;
    return isOperations(last) || isPBURLWithTag(previous);
}

bool ZQCGlobalMsgController::isOperations(const std::optional<std::string>& lastPart) {
    return lastPart && base::hasPrefix(base::lowercase(*lastPart), "opfeature");
}

bool ZQCGlobalMsgController::isPBURLWithTag(const std::optional<std::string>& previousPart) {
    return previousPart == "p";
}

void ZQCGlobalMsgController::redirectMsgWithType(int kind) {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    MXP_WARNING(-1, "status-bar message %d: its chat, notice and sign-in screens are not built yet; nothing opens",
                kind);
}

void ZQCGlobalMsgController::resetForTesting() {
    pushUrl_.reset();
    msgID_.reset();
}
