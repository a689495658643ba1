// The tab bar's update prompts: a forced or an optional update offered by the
// settings sync, whose download address opens outside only when the user
// confirms and only over https.

#include "app/shell/ZQCTabBarController.h"

#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "mxp/core/MXPLog.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"

namespace {

// The download address of an update: the offered one when it is https,
// else the store page of the settings file, when that is https.
std::optional<base::Url> updateAddress(const base::Notification& notification) {
    auto https = [](const std::optional<std::string>& text) -> std::optional<base::Url> {
        if (!text || text->empty())
            return std::nullopt;
        auto url = base::Url::parse(*text);
        if (!url || url->scheme() != "https" || url->host().empty())
            return std::nullopt;
        return url;
    };
    const auto offered = notification.userInfoValue("vers_url_new");
    const auto* text = offered.string();
    if (auto url = https(text ? std::optional<std::string>(*text) : std::nullopt))
        return url;
    if (text && !text->empty())
        MXP_WARNING(-1, "update address refused: only https opens outside");
    return https(ZQCServerConfig::string(ZQCTabBarController::kStorePageKey));
}

void openUpdateAddress(const std::optional<base::Url>& url) {
    if (url)
        ui::Application::shared().openURL(*url);
    else
        MXP_WARNING(-1, "no https address to download the update from");
}

std::string userInfoText(const base::Notification& notification, const char* key) {
    const auto value = notification.userInfoValue(key);
    const auto* text = value.string();
    return text ? *text : std::string();
}

} // namespace

void ZQCTabBarController::observeUpdatePrompts() {
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserverSafely(base::weakFrom(*this), kZQCForceUpdateNotification, nullptr,
                             [this](const base::Notification& n) { forceUpdateVersionNotice(n); });
    center.addObserverSafely(base::weakFrom(*this), kZQCUpdateNoticeNotification, nullptr,
                             [this](const base::Notification& n) { updateNoticeForEachNewVersion(n); });
}

void ZQCTabBarController::forceUpdateVersionNotice(const base::Notification& notification) {
    if (const auto& data = ZQCSyncSettings::getInstance()->syncData)
        data->needForceUpdate = false;
    const auto url = updateAddress(notification);
    MXPDelegateFree::showWithTitle("立即更新", userInfoText(notification, "forceUpdateMsg"),
                                   [url] { openUpdateAddress(url); });
}

void ZQCTabBarController::updateNoticeForEachNewVersion(const base::Notification& notification) {
    const auto url = updateAddress(notification);
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss("新版本提示", userInfoText(notification, "updateMsg"), "下次再说",
                                                      {std::string("立即更新"), [url](ui::AlertView&, int64_t index) {
                                                           if (index != 0)
                                                               openUpdateAddress(url);
                                                       }});
}
