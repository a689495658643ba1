// The application delegate's launch pictures, life cycle and what the system
// hands it from outside.
#include "app/shell/ZQClientAppDelegate.h"

#include "app/database/ZQCDBService.h"
#include "app/media/ZQCLaunchImageCache.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/services/ZQCApnsPushManager.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/share/FMSocialFactory.h"
#include "app/shell/ZQCGlobalMsgController.h"
#include "app/shell/ZQCNavigationController.h"
#include "app/shell/ZQCRedirector.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/signin/ZQCLocalReminder.h"
#include "app/telemetry/ZQCPerfLaunchLogData.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"

namespace {

double absoluteNow() {
    return base::Clock::current().absoluteTime();
}

// Whether the main stack takes a push now: right after a screen went on or
// off it (the first start's pages pushed over the tab bar at launch, say),
// its guard refuses pushes for a moment.
bool mainStackSettled() {
    // Without the delegate, or with a navigation controller of another class, there is no guard to
    // ask and the stack counts as settled.
    auto delegate = ZQClientAppDelegate::getAppDelegate();
    auto navigation =
        std::dynamic_pointer_cast<ZQCNavigationController>(delegate ? delegate->getNavigationController() : nullptr);
    return !navigation || navigation->canDoAction();
}

// An address of this application opens its screen on the main stack once the
// stack settles, over whatever shows then, instead of being refused and lost.
// The guard's watchdog opens it within kWatchdogDelay, so the wait ends.
void openWhenSettled(const base::Url& url, double waited = 0) {
    // Tries come at 0, one kReleaseDelay, two and so on, with waited adding up the steps. Once it
    // passes kWatchdogDelay the address goes to the router without asking the guard's leave, so
    // the retries are finite.
    if (mainStackSettled() || waited > ZQCNavigationController::kWatchdogDelay) {
        ZQCRedirector::parseOtherApplication(url);
        return;
    }
    constexpr double kStep = ZQCNavigationController::kReleaseDelay;
    // The address is captured by copy, since the caller's reference may be gone when the timer
    // fires.
    base::DispatchQueue::main()->after(kStep, [url, waited] { openWhenSettled(url, waited + kStep); });
}

} // namespace

// Only an advert address together with this version's flag leaves the cache alone. A missing or
// empty address, or the first run under this version, removes the old picture, drops the address
// in memory and sets the flag.
void ZQClientAppDelegate::clearOldLauchImage() {
    auto config = ZQCSyncSettings::getInstance()->configInfo;
    MXPConfig flags(kOldLaunchImageFlagNameSpace);
    const bool hasAdvert = config && config->adUrl && !config->adUrl->empty();
    if (hasAdvert && flags.boolForKey(kVersionMarker))
        return;
    ZQCLaunchImageCache::openLaunchImageCache()->removeImageForKey(ZQCLaunchImageCache::kCacheNameSpace);
    if (config)
        config->adUrl.reset();
    flags.setBool(true, kVersionMarker);
}

// The advert picture is read where its download put it: the loader's own
// cache, under its address.
void ZQClientAppDelegate::showADLaunchImage(const std::string& url, double duration) {
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::adCreateBeginTime);
    auto record =
        ZQCLaunchImageCache::openLaunchImageCache()->imageFromKey(ZQCLaunchImageCache::cacheKeyForAddress(url));
    // An animated picture keeps only its bytes: no picture to show.
    auto image = record ? record->image() : nullptr;
    // Clearing adImageDownloaded and saving it spares the next launch this lookup:
    // chooseLaunchPicture then finds an address without a download and ends the picture at once.
    if (!image) {
        if (auto config = ZQCSyncSettings::getInstance()->configInfo) {
            config->adImageDownloaded = false;
            saveConfig();
        }
        applicationLaunchViewAnimationDidFinished();
        return;
    }
    showLaunchPicture(std::move(image), duration);
}

void ZQClientAppDelegate::showVIPLaunchImageWithDuration(double duration) {
    // The iPad test goes first, as height alone would not tell it apart. Heights are in points: at
    // two pixels per point, 568 makes 1136 and 480 makes 960. Taller phones take the 1136 picture
    // too.
    const char* name = Hardware::isIpad()                               ? "vip_loading_ipad"
                       : ui::Screen::main().bounds().size.height >= 568 ? "vip_loading_1136"
                                                                        : "vip_loading_960";
    auto image = ZQCSkinImage::imageForKey(name);
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::adCreateBeginTime);
    if (!image) {
        // Nothing to show: the launch goes on as without a picture.
        applicationLaunchViewAnimationDidFinished();
        return;
    }
    showLaunchPicture(std::move(image), duration);
}

// Needs window_ to exist. The picture spans the window's width and stops short of the bottom by
// the foot height.
void ZQClientAppDelegate::showLaunchPicture(std::shared_ptr<const ui::Image> image, double duration) {
    const ui::Rect frame(0, 0, static_cast<double>(getZQCWindowWidth()),
                         static_cast<double>(getZQCWindowHeight()) - LaunchView::getADFootHeight());
    launchView_ = LaunchView::create(frame, std::move(image));
    if (auto self = getAppDelegate())
        launchView_->setDelegate(std::shared_ptr<LaunchViewDelegate>(self));
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::adCreateEndTime);
    window_->addSubview(launchView_);
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::adShowBeginTime);
    // If the animation does not start, the end is reported from here, so that listeners for
    // kLaunchImageDismissNotification are not left waiting.
    if (!launchView_->startAnimation(duration)) {
        launchView_->removeFromSuperview();
        launchView_.reset();
        applicationLaunchViewAnimationDidFinished();
    }
    ZQCNewStatisticLogService::sharedInstance()->logStat("lpage_tg_pic", 2);
}

// The common end of the launch picture, called directly by the paths that show none. In such a
// launch adShowEndTime is stamped although adShowBeginTime was not.
void ZQClientAppDelegate::applicationLaunchViewAnimationDidFinished() {
    ZQCPerfLaunchLogData::stamp(&ZQCPerfLaunchLogData::adShowEndTime);
    launchView_.reset();
    base::NotificationCenter::defaultCenter().post(kLaunchImageDismissNotification, navigationController_);
}

void ZQClientAppDelegate::applicationWillResignActive(ui::Application&) {
    ZQCVoicePlayer::stop();
    activeStatus_ = false;
}

// The settings are written last, after the notification has gone out and the use time is stored.
// storeUseTime saves only when a count was running, so the closing saveConfig covers the other
// case.
void ZQClientAppDelegate::applicationDidEnterBackground(ui::Application&) {
    base::NotificationCenter::defaultCenter().post(kWillEnterBackgroundNotification);
    // Time to finish what leaving started; the system's expiry ends it.
    if (ui::BackgroundTasks::isMultitaskingSupported() && backgroundTask_ == ui::BackgroundTasks::kInvalid) {
        // The expiry block reads the member, because the identifier is known only after begin
        // returns. Going back to kInvalid lets a later background entry start a new task; an entry
        // while one runs keeps it.
        backgroundTask_ = ui::BackgroundTasks::shared().begin([this] {
            ui::BackgroundTasks::shared().end(backgroundTask_);
            backgroundTask_ = ui::BackgroundTasks::kInvalid;
        });
    }
    if (window_)
        window_->endEditing(true);
    if (forumDraftData_ && !forumDraftData_->empty())
        ZQCDBService::sharedInstance()->saveForumDraft(*forumDraftData_);
    // Time in the background is not use time: counting stops here.
    storeUseTime();
    saveConfig();
}

void ZQClientAppDelegate::applicationWillEnterForeground(ui::Application&) {
    base::NotificationCenter::defaultCenter().post(kWillEnterForegroundNotification);
}

// The time reported here is the stretch stored in configInfo when counting last stopped, not the
// one starting now.
void ZQClientAppDelegate::applicationDidBecomeActive(ui::Application&) {
    useTimeStart_ = absoluteNow();
    sendUseTime();
    activeStatus_ = true;
}

// After a background entry useTimeStart_ is already 0, so storeUseTime returns early and the time
// stored then is not overwritten.
void ZQClientAppDelegate::applicationWillTerminate(ui::Application&) {
    saveConfig();
    storeUseTime();
}

void ZQClientAppDelegate::storeUseTime() {
    if (useTimeStart_ <= 0)
        return;
    const double elapsed = absoluteNow() - useTimeStart_;
    // Zeroed even when there are no settings to store into, so one stretch cannot be counted
    // twice. A stretch of 200 is stored as 200, one of 179 as 0.
    useTimeStart_ = 0;
    if (auto config = ZQCSyncSettings::getInstance()->configInfo) {
        config->useTime = elapsed >= kMinUseTime ? elapsed : 0;
        saveConfig();
    }
}

void ZQClientAppDelegate::sendUseTime() {
    auto config = ZQCSyncSettings::getInstance()->configInfo;
    if (!config || config->useTime <= 0)
        return;
    const std::string seconds = base::format("%f", config->useTime);
    ZQCStatiLogSenger::sharedInstance()->sendLogStr(
        base::Dictionary::create({{"st_type", "use"}, {"st_param", seconds}}));
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("use", 100, {{"st_type", seconds}});
    // Cleared and saved after both reports, so neither the next activation nor a new process sends
    // the same time again.
    config->useTime = 0;
    saveConfig();
}

void ZQClientAppDelegate::parserPushMsg(const std::shared_ptr<base::Dictionary>& payload, bool firstLaunch) {
    // The router must get the flag as it stood when the push came, so it is set to true only
    // afterwards.
    ZQCGlobalMsgController::sharedInstance()->parserPushMsg(payload, activeStatus_, firstLaunch);
    activeStatus_ = true;
}

std::string ZQClientAppDelegate::deviceTokenText(const base::Data& token) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(token.size() * 2);
    // The high half of the byte goes first: 0x0a gives "0" then "a", where dropping the leading
    // zero would shift the rest. A token of 32 bytes becomes 64 characters.
    for (uint8_t byte : token) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0xf];
    }
    return text;
}

void ZQClientAppDelegate::didRegisterUserNotificationSettings(ui::Application& application, ui::NotificationTypes) {
    application.registerForRemoteNotifications();
}

void ZQClientAppDelegate::didRegisterForRemoteNotifications(ui::Application&, const base::Data& deviceToken) {
    ZQCApnsPushManager::sharedZQCApnsPushManager()->storeApnsToken(deviceTokenText(deviceToken));
}

void ZQClientAppDelegate::didReceiveRemoteNotification(ui::Application& application,
                                                       const std::shared_ptr<base::Dictionary>& userInfo) {
    // Read before the badge is set to zero, so the same number can be put back. On iOS a zero
    // badge also clears the application's delivered notifications.
    const long badge = application.applicationIconBadgeNumber();
    application.setApplicationIconBadgeNumber(0);
    application.setApplicationIconBadgeNumber(badge);
    parserPushMsg(userInfo, false);
}

void ZQClientAppDelegate::didReceiveLocalNotification(ui::Application&, const std::shared_ptr<base::Dictionary>&) {
    ZQCLocalReminder::sharedInstance().cancelAllLocoalNotificationWithOutReminder();
}

// The order matters: login answers are refused first, then an address of this application is put
// off while the main stack is busy. The put-off case answers true before the router has seen the
// address; otherwise the router's own answer is returned.
bool ZQClientAppDelegate::applicationOpenURL(ui::Application&, const base::Url& url, const std::string&,
                                             const base::Value&) {
    const auto weixin = ZQCServerConfig::string(kWeixinAppIdKey);
    if (weixin && url.scheme() == *weixin && url.host() == "oauth")
        return false; // The chat application's login kit is not part of this platform.
    if (url.scheme() == ZQCRedirector::kAppScheme && !mainStackSettled()) {
        openWhenSettled(url);
        return true;
    }
    return ZQCRedirector::parseOtherApplication(url);
}

// Unlike applicationOpenURL, this hands the address to the share services and does not wait for
// the main stack.
bool ZQClientAppDelegate::applicationHandleOpenURL(ui::Application&, const base::Url& url) {
    const auto weixin = ZQCServerConfig::string(kWeixinAppIdKey);
    if (weixin && url.scheme() == *weixin && url.host() == "oauth")
        return false; // The chat application's login kit is not part of this platform.
    return FMSocialFactory::handleOpenURL(url);
}
