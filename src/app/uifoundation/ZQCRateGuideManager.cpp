/*
 * Keeps the rating prompt's schedule in stored settings and moves it on with each due call and
 * each tapped button. deployRateGuide() reads the version, due time, rated flag, type and count,
 * then restarts the schedule, shows a prompt or does nothing. The kind of the prompt shown is kept
 * in alertKind_, because the alert reports only a button index and the same index means different
 * things for different kinds. The tap then writes the state that the next deployRateGuide() call
 * reads.
 */
#include "app/uifoundation/ZQCRateGuideManager.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/utils/ZQCAppVersion.h"

#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Url.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/view/Window.h"

namespace {

// Both delays are in seconds and are added to the unix time: 86400 is one day, 345600 is four.
constexpr double kFirstDelay = 86400;
constexpr double kReminderDelay = 345600;
// Lies above 2, the highest count that still prompts in deployRateGuide().
constexpr int64_t kRemindersOver = 3;
constexpr const char* kFirstTitle = "Zequa希望可以给您提供更好的服务与体验，希望您可以给我们一点支持。";
constexpr const char* kReminderTitle = "我们十分在意您的反馈，我们一定会最大程度的去满足您的需求，请给我们一点点鼓励";
constexpr const char* kLater = "以后再说";
constexpr const char* kComplain = "我要吐槽";
constexpr const char* kNever = "不再提示";
constexpr const char* kRate = "五星好评鼓励一下";

double now() {
    return base::Clock::current().unixTime();
}

// Without a key window or a root controller, nothing counts as presented.
bool rootPresentsSomething() {
    auto window = ui::Application::shared().keyWindow();
    const auto& root = window ? window->rootViewController() : nullptr;
    return root && root->presentedViewController();
}

} // namespace

bool ZQCRateGuideManager::deployRateGuide() {
    // Leaves the schedule untouched, so a prompt held back by a presented screen is still due on
    // the next call.
    if (rootPresentsSomething())
        return false;
    auto version = rateGuideConfig_.stringForKey(kVersionKey);
    // A version change also clears the rated flag, so a user who rated the last version is asked
    // again.
    if (!version || version->empty() || *version != kZQCAppVersion) {
        _resetRateGuideConfig();
        return false;
    }
    if (now() < rateGuideConfig_.doubleForKey(kTimeStampKey) || rateGuideConfig_.boolForKey(kHasRatedKey))
        return false;
    int64_t type = rateGuideConfig_.integerForKey(kAlertTypeKey);
    // The type is 0 after a reset and 1 once _delayRateGuide() has run, so the first prompt
    // repeats without touching the count.
    if (type != 1) {
        _showRateGuide(static_cast<int>(type));
        return false;
    }
    // The count goes 0, 1, 2: the first two reminders raise it and are of kind 1. At 2 it stays,
    // so kind 2 repeats, and 3 from _stopRateGuide() matches neither branch and silences the
    // prompt until the next reset.
    int64_t count = rateGuideConfig_.integerForKey(kAlertCountKey);
    if (count == 2) {
        _showRateGuide(2);
    } else if (count < 2) {
        rateGuideConfig_.setInteger(count + 1, kAlertCountKey);
        _showRateGuide(1);
    }
    return false;
}

void ZQCRateGuideManager::_resetRateGuideConfig() {
    (void)rateGuideConfig_.setObject(base::Value(std::string(kZQCAppVersion)), kVersionKey);
    rateGuideConfig_.setInteger(0, kAlertCountKey);
    rateGuideConfig_.setDouble(now() + kFirstDelay, kTimeStampKey);
    rateGuideConfig_.setBool(false, kHasRatedKey);
    rateGuideConfig_.setInteger(0, kAlertTypeKey);
}

// The order of the buttons is a contract with alertViewClickedButtonAtIndex(). Kind 2 has later,
// never, rate at 0, 1, 2. The other kinds have later, complain, rate when logged in, but later,
// rate when logged out, so rate moves from 2 to 1.
void ZQCRateGuideManager::_showRateGuide(int kind) {
    alertKind_ = kind;
    auto alert = MXPAlertView::create();
    alert->setTitle(kind == 0 ? kFirstTitle : kReminderTitle);
    alert->addButtonWithTitle(kLater);
    alert->setCancelButtonIndex(0);
    if (kind == 2)
        alert->addButtonWithTitle(kNever);
    else if (ZQCAccountSettings::checkLogin())
        alert->addButtonWithTitle(kComplain);
    alert->addButtonWithTitle(kRate);
    alert->setDelegate(sharedInstance());
    alert_ = alert;
    alert->show();
}

void ZQCRateGuideManager::alertViewClickedButtonAtIndex(ui::AlertView& /*alert*/, long buttonIndex) {
    alert_.reset();
    if (alertKind_ == 2) {
        if (buttonIndex == 0)
            _delayRateGuide();
        else if (buttonIndex == 1)
            _stopRateGuide();
        else if (buttonIndex == 2)
            _gotoAppStore();
        return;
    }
    if (alertKind_ != 0 && alertKind_ != 1)
        return;
    if (buttonIndex == 0)
        _delayRateGuide();
    else if (buttonIndex == 1 && ZQCAccountSettings::checkLogin())
        _gotoSuggest();
    else if (buttonIndex == 1 || buttonIndex == 2)
        _gotoAppStore();
}

// Leaves the count alone: putting off the last reminder at count 2 brings kind 2 back four days
// later.
void ZQCRateGuideManager::_delayRateGuide() {
    rateGuideConfig_.setDouble(now() + kReminderDelay, kTimeStampKey);
    rateGuideConfig_.setInteger(1, kAlertTypeKey);
}

void ZQCRateGuideManager::_stopRateGuide() {
    rateGuideConfig_.setInteger(kRemindersOver, kAlertCountKey);
}

// The flag records the tap, not a finished rating, and is set before the store address is built.
void ZQCRateGuideManager::_gotoAppStore() {
    rateGuideConfig_.setBool(true, kHasRatedKey);
    auto url = base::Url::parse("itms-apps://" + ZQCWebConfig::appStoreHost() + "/app/id" + ZQCWebConfig::appStoreId());
    if (url)
        ui::Application::shared().openURL(*url);
}

// Complaining also postpones the next prompt. The notification is posted even when no forum is
// known; its info then lacks "fid" or "fname".
void ZQCRateGuideManager::_gotoSuggest() {
    _delayRateGuide();
    auto info = base::Dictionary::create();
    if (auto sync = ZQCSyncSettings::getInstance()->syncData) {
        if (sync->SuggestForumID)
            info->set("fid", *sync->SuggestForumID);
        if (sync->SuggestForumName)
            info->set("fname", *sync->SuggestForumName);
    }
    base::NotificationCenter::defaultCenter().post(kShowFeedbackNotification, nullptr, info);
}

// Clears only the state in memory; the stored schedule stays.
void ZQCRateGuideManager::resetForTesting() {
    alert_.reset();
    alertKind_ = 0;
}
