// The tab bar's update prompts: a forced or an optional update offered by the
// settings sync, whose download address opens outside only when the user
// confirms and only over https.

#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/composer/ZQCCodeView.h"
#include "app/composer/ZQCOldVCodeViewController.h"
#include "app/models/ZQCMemberInfoReminder.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/mvc/MXPServerAPIError.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/Notification.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Clock.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/view/Window.h"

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
    // The offered address wins when it passes the check. A value that is missing or is not text
    // becomes nullopt here and falls through without a warning.
    if (auto url = https(text ? std::optional<std::string>(*text) : std::nullopt))
        return url;
    // Only an address that was really offered and then refused is logged. An absent one is the
    // ordinary case and goes quietly to the store page.
    if (text && !text->empty())
        MXP_WARNING(-1, "update address refused: only https opens outside");
    // The store page goes through the same check, so the result can still be empty and callers
    // have to handle that.
    return https(ZQCServerConfig::string(ZQCTabBarController::kStorePageKey));
}

// An empty address is handled here and not before the alert, so the prompt still appears without
// one, and confirming it then only writes a warning.
void openUpdateAddress(const std::optional<base::Url>& url) {
    if (url)
        ui::Application::shared().openURL(*url);
    else
        MXP_WARNING(-1, "no https address to download the update from");
}

// A value that is missing or not text becomes an empty string, so an alert can be shown without
// its message.
std::string userInfoText(const base::Notification& notification, const char* key) {
    const auto value = notification.userInfoValue(key);
    const auto* text = value.string();
    return text ? *text : std::string();
}

} // namespace

void ZQCTabBarController::observeUpdatePrompts() {
    auto& center = base::NotificationCenter::defaultCenter();
    // The callbacks capture a bare this, so none may run once the controller is gone. The weak
    // owner goes along with each registration for that reason.
    center.addObserverSafely(base::weakFrom(*this), kZQCForceUpdateNotification, nullptr,
                             [this](const base::Notification& n) { forceUpdateVersionNotice(n); });
    center.addObserverSafely(base::weakFrom(*this), kZQCUpdateNoticeNotification, nullptr,
                             [this](const base::Notification& n) { updateNoticeForEachNewVersion(n); });
}

void ZQCTabBarController::forceUpdateVersionNotice(const base::Notification& notification) {
    // The sync data may be absent. The flag is lowered before the alert is shown, so it is down
    // whatever the user then does.
    if (const auto& data = ZQCSyncSettings::getInstance()->syncData)
        data->needForceUpdate = false;
    // The address is settled now and captured by value, so the confirm callback needs neither the
    // notification nor the controller later.
    const auto url = updateAddress(notification);
    MXPDelegateFree::showWithTitle("立即更新", userInfoText(notification, "forceUpdateMsg"),
                                   [url] { openUpdateAddress(url); });
}

void ZQCTabBarController::updateNoticeForEachNewVersion(const base::Notification& notification) {
    const auto url = updateAddress(notification);
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss("新版本提示", userInfoText(notification, "updateMsg"), "下次再说",
                                                      {std::string("立即更新"), [url](ui::AlertView&, int64_t index) {
                                                           // Index 0 is the "下次再说" button and opens nothing.
                                                           // The update button comes after it, so a nonzero
                                                           // index counts as consent.
                                                           if (index != 0)
                                                               openUpdateAddress(url);
                                                       }});
}

// Refused requests, the membership expiry alert, forum creation and the
// promotion marks.

namespace {

constexpr int kNoticeStatType = 2;
// The server's numbers for a request that needs a verification code.
constexpr int64_t kVcodeNeeded = 5;
constexpr int64_t kVcodeWrong = 6;
constexpr int64_t kForumMissing = 3;
// Compared with "vcode_type" from the answer: this type gets the code view over the whole window,
// and other types get the older code screen.
constexpr int64_t kFullWindowCodeType = 4;
// An end closer than this (three days less a second) is expiring.
constexpr double kExpiringWindow = 259199;

void logNoticeStat(const char* key) {
    ZQCNewStatisticLogService::sharedInstance()->logStat(key, kNoticeStatType);
}

// Reads the server's number whether it came as text or as a number, so "5" and 5 both give 5.
// Missing user info or another kind of value gives nullopt, which compares unequal to every
// number, so callers can test it directly.
std::optional<int64_t> errnoOf(const base::Error& error) {
    if (!error.userInfo())
        return std::nullopt;
    const auto value = error.userInfo()->get(MXPServerAPIError::kErrnoKey);
    if (const auto* text = value.string())
        return base::longLongValue(*text);
    if (value.isNumber())
        return value.int64Value();
    return std::nullopt;
}

// The alert state is kept per user: uid "42" uses the key "MemberInfo_42". Without a uid the key
// is the bare "MemberInfo_".
std::string memberInfoKey() {
    return "MemberInfo_" + ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

} // namespace

void ZQCTabBarController::observeNotices() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto owner = base::weakFrom(*this);
    center.addObserverSafely(owner, MXPServerAPI::kFailedNotification, nullptr,
                             [this](const base::Notification& n) { serverAPIFailedNotification(n); });
    center.addObserverSafely(owner, kSendReplayFinishNotification, nullptr,
                             [this](const base::Notification&) { dismiss(); });
    center.addObserverSafely(owner, ZQCMemberInfoReminder::kPostMemberInfoNotification, nullptr,
                             [this](const base::Notification& n) { showMemberInfoAlertView(n); });
    center.addObserverSafely(owner, kOpenVipSuccessNotification, nullptr,
                             [](const base::Notification&) { resetMemberInfo(); });
    center.addObserverSafely(owner, kFrsCreateForumNotification, nullptr,
                             [this](const base::Notification& n) { createForumNotification(n); });
}

void ZQCTabBarController::serverAPIFailedNotification(const base::Notification& notification) {
    auto api = notification.objectAs<MXPServerAPI>();
    if (!api || !api->error())
        return;
    const auto number = errnoOf(*api->error());
    // A missing number differs from both constants, so unrelated failures and failures without a
    // number end here.
    if (number != kVcodeNeeded && number != kVcodeWrong)
        return;
    const auto& parsed = api->parsedData();
    if (!parsed.hasValue())
        return;
    const auto info = MXPExtension::dictAtPath(parsed.dictionary(), "info");
    // Without "info" there is no picture address or digest to build a code screen from, so the
    // user only gets a message: 5 asks for the code, 6 says it was wrong.
    if (!parsed.dictionary() || !info) {
        if (number == kVcodeNeeded)
            ZQCProgressHUD::showAttentionWithStatus("请输入验证码");
        else
            ZQCProgressHUD::showErrorWithStatus("验证码输入错误");
        return;
    }
    // Any progress display is taken down before either code screen goes up.
    ZQCProgressHUD::dismiss();
    // A missing type reads as "0", which is not 4, so it leads to the older code screen.
    const auto type = base::longLongValue(MXPExtension::stringAtPath(info, "vcode_type", "0"));
    const auto url = MXPExtension::stringAtPath(info, "vcode_pic_url");
    const auto md5 = MXPExtension::stringAtPath(info, "vcode_md5");
    if (type != kFullWindowCodeType) {
        ZQCOldVCodeViewController::presentForCall(*this, api, url, md5);
        return;
    }
    if (showCodeView_) {
        // The open code view keeps the request it was shown for.
        ZQCProgressHUD::showErrorWithStatus("验证码输入错误");
        return;
    }
    // The window is checked before anything changes. Without one, no notification is posted and
    // the flag stays down, so the next refusal can try again.
    auto window = ui::Window::keyWindow();
    if (!window)
        return;
    base::NotificationCenter::defaultCenter().post(kVcodeShowNotification);
    // dismiss() takes the view off the window but leaves codeView_ set, so an earlier view can
    // still be held here. It is removed before the pointer is replaced.
    if (codeView_)
        codeView_->removeFromSuperview();
    codeView_ = ZQCCodeView::showForCall(*window, api, url, md5);
    showCodeView_ = true;
}

// Runs when a reply has been sent. Lowering the flag is what lets the next refusal show a fresh
// code view, since the pointer itself is kept.
void ZQCTabBarController::dismiss() {
    if (codeView_)
        codeView_->removeFromSuperview();
    showCodeView_ = false;
}

// Shows each of two alerts once. The stored state is missing or "0" before any alert, "1" after
// the expiring one and "2" after the expired one, and resetMemberInfo() starts the cycle again.
void ZQCTabBarController::showMemberInfoAlertView(const base::Notification& notification) {
    auto member = notification.objectAs<base::Dictionary>();
    if (!member)
        return;
    auto& defaults = base::UserDefaults::standard();
    const std::string key = memberInfoKey();
    const auto state = defaults.string(key);
    // Any other stored value stops the alerts for this user.
    if (state && (state->empty() || (*state != "0" && *state != "1" && *state != "2")))
        return;
    // The end time may be a number or text, in Unix seconds to match the clock below. Anything
    // else reads as 0.
    const auto endValue = member->get("endTime");
    const double end =
        endValue.isNumber() ? endValue.doubleValue() : base::doubleValue(endValue.string() ? *endValue.string() : "0");
    const double now = base::Clock::current().unixTime();
    const auto remind = MXPExtension::stringAtPath(member, "expireRemind");
    bool expiring = false;
    // With now at 1000000, an end of 1259199 is exactly 259199 seconds away and counts as
    // expiring. An end of 1259200 is too far off, fits neither branch and leaves the state
    // untouched.
    if (end > now && end - now <= kExpiringWindow && (!state || *state == "0")) {
        expiring = true;
        (void)defaults.setObject(key, base::Value("1"));
    } else if (end < now && (!state || *state == "0" || *state == "1")) {
        (void)defaults.setObject(key, base::Value("2"));
    } else {
        return;
    }
    // The new state is stored before the checks below, so this step counts as done even when there
    // is no reminder text or navigation to show it with.
    defaults.synchronize();
    if (!remind || !shellNavigation())
        return;
    // The reminder text is the start of the title, and the ending tells whether the membership is
    // about to end or has ended.
    const std::string title = *remind + (expiring ? "即将到期" : "已过期");
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss(
        title, "", "知道了", {std::string("续费"), [expiring](ui::AlertView&, int64_t index) {
                                  // Index 0 is "知道了" and is only logged. The renewal button goes
                                  // on below, and both log under a key that depends on which alert
                                  // was shown.
                                  if (index == 0) {
                                      logNoticeStat(expiring ? "user_expire_know" : "user_overdue_know");
                                      return;
                                  }
                                  logNoticeStat(expiring ? "user_expire_pay" : "user_overdue_pay");
                                  ui::Application::shared().setStatusBarHidden(false);
                                  ZQCScreenOpening::logNotBuilt("the membership purchase");
                              }});
}

// A newly opened membership puts the state back to "0", which allows both alerts again when the
// new term runs out.
void ZQCTabBarController::resetMemberInfo() {
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(memberInfoKey(), base::Value("0"));
    defaults.synchronize();
}

// The notification's object must be the error itself. Numbers other than 3, or no number at all,
// are ignored.
void ZQCTabBarController::createForumNotification(const base::Notification& notification) {
    auto error = notification.objectAs<base::Error>();
    if (!error || errnoOf(*error) != kForumMissing)
        return;
    ZQCScreenOpening::logNotBuilt("forum creation");
}

void ZQCTabBarController::showFrsPromotion() {
    auto& defaults = base::UserDefaults::standard();
    auto list = defaults.array(kFrsPromotionListKey);
    if (!list || list->count() == 0)
        return;
    // Rebuilds the list with one entry for each old one, in the same order. Only "forumId" is
    // carried over, other fields are dropped, and "showPromotion" becomes "1". An entry that is
    // not a dictionary or has no id is kept with an empty id.
    auto marked = base::Array::create();
    for (const auto& entry : *list) {
        auto forum = entry.dictionary();
        const auto forumId = forum ? MXPExtension::stringAtPath(forum, "forumId") : std::nullopt;
        marked->add(base::Value(base::Dictionary::create(
            {{"forumId", base::Value(forumId.value_or(""))}, {"showPromotion", base::Value("1")}})));
    }
    (void)defaults.setObject(kFrsPromotionListKey, base::Value(marked));
    defaults.synchronize();
}
