// The tab bar's login road: a passport login becomes the stored account,
// the stored ticket is checked once per process, a login shared by the
// maker's other applications is adopted only once the service accepted its
// ticket, and the visitor gates lead to the login pages.

#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCPassportLogin.h"
#include "app/account/ZQCAccountSettings.h"
#include "app/account/ZQCSharedLoginStore.h"
#include "app/database/ConfigData.h"
#include "app/items/ZQCLoginRespItem.h"
#include "app/login/ZQCAccountModel.h"
#include "app/login/ZQCForceLoginViewController.h"
#include "app/login/ZQCIntroViewController.h"
#include "app/shell/ZQCShareModel.h"
#include "app/login/ZQCAccountReqEventBlock.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/shell/ZQCLoginScreens.h"
#include "app/shell/ZQCScreenOpening.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"

namespace {

constexpr int kLoginStatType = 2;
constexpr const char* kLoginFailedToast = "登录失败，请重新再试";

bool loginIsVisitor() {
    return ZQCAccountSettings::sharedSettings()->isVisitorMode();
}

bool markerIsDue(const std::optional<std::string>& marker) {
    return marker != ZQClientAppDelegate::kVersionMarker;
}

} // namespace

void ZQCTabBarController::observeLoginResults() {
    auto& center = base::NotificationCenter::defaultCenter();
    center.addObserverSafely(base::weakFrom(*this), kFetchZqsSuccessNotification, nullptr,
                             [this](const base::Notification&) { onFetchZQSSuccess(); });
    center.addObserverSafely(base::weakFrom(*this), kFetchZqsFailedNotification, nullptr,
                             [this](const base::Notification&) { onFetchZQSFailed(); });
    center.addObserverSafely(base::weakFrom(*this), ZQCAccountSettings::kShowLoginNotification, nullptr,
                             [this](const base::Notification& notification) { onShowLoginRequest(notification); });
}

void ZQCTabBarController::handleLoginModel(const PAQILoginModel& model) {
    if (ZQCPassportLogin::isComplete(model)) {
        adoptLogin(model, true);
        return;
    }
    if (ZQCPassportLogin::hasUid(model) && !ZQCPassportLogin::hasUname(model)) {
        // The passport asks the service for the user's name first.
        ZQCScreenOpening::logNotBuilt("the passport's user information for a login without a name");
    }
}

void ZQCTabBarController::adoptLogin(const PAQILoginModel& model, bool leaveVisitorMode) {
    auto account = std::make_shared<UserAccountData>();
    account->uID = model.uid;
    account->uName = model.uname;
    account->NXUSS = model.nxuss;
    account->pToken = model.ptoken;
    const auto& settings = ZQCAccountSettings::sharedSettings();
    // A login that could not be stored is not announced as one.
    if (!settings->addUserLogin(account)) {
        ZQCProgressHUD::showAttentionWithStatus(kLoginFailedToast);
        return;
    }
    settings->fetchZQSWithUId(model.uid, model.nxuss);
    if (leaveVisitorMode)
        settings->setVisitorMode(false);
    base::NotificationCenter::defaultCenter().post(kUserLoginFinishNotification);
    if (leaveVisitorMode)
        handleAccountCheckFinished_ = true;
}

void ZQCTabBarController::onFetchZQSSuccess() {
    selectTab(kLikedForumsTab);
    auto& center = base::NotificationCenter::defaultCenter();
    center.post(kHandlePAQIModelSuccessNotification);
    center.post(ZQCAccountSettings::kAccountInfoUpdateNotification);
}

void ZQCTabBarController::onFetchZQSFailed() {
    ZQCProgressHUD::showAttentionWithStatus(kLoginFailedToast);
}

void ZQCTabBarController::accountCheck() {
    const auto& settings = ZQCAccountSettings::sharedSettings();
    if (!settings->userLoginList().empty()) {
        if (handleAccountCheckFinished_)
            return;
        if (isFirstShowIntro() && !shareWaits())
            ZQCScreenOpening::logNotBuilt("the intro pages");
        else
            validateCurrentLoginUserNXUSS();
        handleAccountCheckFinished_ = true;
        ui::Application::shared().setStatusBarStyle(ui::StatusBarStyle::LightContent);
        return;
    }
    if (auto shared = ZQCSharedLoginStore::currentLoginModel()) {
        // An incomplete shared login has nothing this application can adopt.
        if (ZQCPassportLogin::isComplete(*shared)) {
            if (shareWaits()) {
                validateSharedLogin(*shared);
                return;
            }
            // The shared login is adopted under the intro pages, which end
            // without the login page.
            settings->setNxussForceLogin(false);
            std::weak_ptr<ZQCTabBarController> weak = base::sharedFrom(*this);
            ZQCIntroViewController::showIntroNavigationController(
                navigationController(),
                [weak] {
                    ZQCAccountSettings::sharedSettings()->setNxussForceLogin(true);
                    if (auto self = weak.lock())
                        self->validateCurrentLoginUserNXUSS();
                },
                false);
            // Pages shown at an earlier start do not open again and never
            // complete: the flag must not stay off for the whole run.
            if (!std::dynamic_pointer_cast<ZQCIntroViewController>(
                    navigationController() ? navigationController()->topViewController() : nullptr))
                settings->setNxussForceLogin(true);
            validateSharedLogin(*shared);
        }
        return;
    }
    base::NotificationCenter::defaultCenter().post(ZQCAccountSettings::kAccountInfoUpdateNotification);
    showIntroAndLogin();
}

void ZQCTabBarController::validateSharedLogin(const PAQILoginModel& model) {
    // Another application wrote the shared login: its ticket is asked about
    // first, and the login adopted only when the service accepted it.
    if (sharedLoginModel_ && sharedLoginModel_->isLoading())
        return;
    sharedLoginModel_ = ZQCAccountModel::create();
    std::weak_ptr<ZQCTabBarController> weak = base::sharedFrom(*this);
    sharedLoginEvents_ = std::make_shared<ZQCAccountReqEventBlock>([weak, model](int32_t type, const auto& item) {
        auto self = weak.lock();
        if (!self)
            return;
        auto answer = std::dynamic_pointer_cast<ZQCLoginRespItem>(item);
        const auto errorCode = answer && answer->errorCode ? answer->errorCode->int64Value() : -1;
        if (type != ZQCAccountReqEventDelegate::kLoginEvent || errorCode != 0) {
            MXP_WARNING(errorCode, "the shared login was not accepted by the service; it is not adopted");
            return;
        }
        // Stored meanwhile (the user logged in): the shared login waits.
        if (ZQCAccountSettings::sharedSettings()->userLoginList().empty())
            self->handleLoginModel(model);
    });
    sharedLoginModel_->setReqEvntDelegate(sharedLoginEvents_);
    sharedLoginModel_->loginWithNxuss(model.nxuss);
}

std::shared_ptr<ZQCAccountModel> ZQCTabBarController::setupAccountModel() {
    if (!accountModel_) {
        accountModel_ = ZQCAccountModel::create();
        accountModelEvents_ = std::make_shared<ZQCAccountReqEventBlock>([](int32_t, const auto& item) {
            auto answer = std::dynamic_pointer_cast<ZQCLoginRespItem>(item);
            if (answer && answer->errorCode && answer->errorCode->int64Value() == ZQCAccountModel::kTicketExpired)
                ZQCAccountSettings::sharedSettings()->onNXUSSInvalid();
        });
        accountModel_->setReqEvntDelegate(accountModelEvents_);
    }
    return accountModel_;
}

void ZQCTabBarController::validateCurrentLoginUserNXUSS() {
    // The service takes the current login's pass token for this check.
    setupAccountModel()->loginWithNxuss(ZQCAccountSettings::sharedSettings()->getUserPtoken());
}

void ZQCTabBarController::showShareLogin() {
    goToLogin();
}

void ZQCTabBarController::goToLogin() {
    ZQCLoginScreens::presentLogin(navigationController());
}

void ZQCTabBarController::goToRegister() {
    ZQCLoginScreens::presentRegister(navigationController());
}

void ZQCTabBarController::goToLoginFromForce() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("notlogin_4", kLoginStatType);
    goToLogin();
}

void ZQCTabBarController::goToRegFromForce() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("notlogin_3", kLoginStatType);
    goToRegister();
}

void ZQCTabBarController::showForceLogin() {
    ZQCForceLoginViewController::showForceLoginWithNavigationController(navigationController(), false);
}

void ZQCTabBarController::onShowLoginRequest(const base::Notification& notification) {
    // A screen that checked the login names its own navigation controller;
    // the account settings' request opens on the main one and clears the
    // member pages under it once it shows.
    if (auto navigation = notification.objectAs<ui::NavigationController>()) {
        ZQCForceLoginViewController::showForceLoginWithNavigationController(navigation, true);
        return;
    }
    ZQCForceLoginViewController::showForceLoginWithNavigationController(navigationController(), true);
    base::RunLoop::main().performAfter(kAfterForceLoginDelay,
                                       [] { ZQCForceLoginViewController::afterForceLoginAppear(); });
}

void ZQCTabBarController::showIntroAndLogin() {
    // A share from another application waits for this login: the intro
    // pages would only stand between the user and it, and stay due.
    if (shareWaits()) {
        showForceLogin();
        return;
    }
    ZQCIntroViewController::showIntroLoginNavigationController(navigationController(), false);
}

bool ZQCTabBarController::shareWaits() {
    return ZQCShareModel::sharedInstance()->canPushShare();
}

bool ZQCTabBarController::checkVisitorModeAndShowForceLogin() {
    if (!loginIsVisitor())
        return false;
    showForceLogin();
    return true;
}

bool ZQCTabBarController::checkVisitorModeAndGotoRegister() {
    if (!loginIsVisitor())
        return false;
    goToRegister();
    return true;
}

bool ZQCTabBarController::checkVisitorModeAndGotoLogin() {
    if (!loginIsVisitor())
        return false;
    goToLogin();
    return true;
}

bool ZQCTabBarController::isFirstShowIntro() {
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    return !config || markerIsDue(config->isFirstShowIntro);
}

bool ZQCTabBarController::isFirstLaunch() {
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    return !config || markerIsDue(config->isFristLaunch);
}
