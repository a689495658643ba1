// The tab bar's side of an account without a user name: the passport's user
// information decides what the login needs, and the alert lets the user
// check a name and take it.

#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCPassportLogin.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/login/ZQCAccountModel.h"
#include "app/login/ZQCAccountReqEventBlock.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr double kFillSucceededSeconds = 2;

struct FillNameError {
    int64_t number;
    const char* text;
};

// Searched in order by fillNameErrorText(). For example 160111 gives the text for a name already
// taken, while a number not listed gives the general text below.
constexpr FillNameError kFillNameErrors[] = {
    {160100, "用户名为空，请重新再试"},
    {160110, "用户名格式错误，请重新再试"},
    {160111, "用户名已被占用，请重新再试"},
    {160105, "用户名不可用，请重新再试"},
};
constexpr const char* kOtherFillNameError = "用户名格式错误，请重新再试";

bool fillAnswerText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

} // namespace

const char* ZQCTabBarController::fillNameErrorText(int64_t errorNumber) {
    for (const auto& error : kFillNameErrors) {
        if (error.number == errorNumber)
            return error.text;
    }
    return kOtherFillNameError;
}

// Sorts the answer into three cases: an incomplete account goes to the login page, one without a
// name gets the alert, and one with a name is adopted at once.
void ZQCTabBarController::handleUserInfoAnswer(const PAQILoginModel& model,
                                               const std::shared_ptr<base::Dictionary>& answer) {
    // A missing field is not "1", so such an account counts as complete.
    if (MXPExtension::stringAtPath(answer, "incomplete_user") == "1") {
        // The login page completes such an account; nothing is stored here.
        base::NotificationCenter::defaultCenter().post(kThirdLoginNotification,
                                                       std::make_shared<PAQILoginModel>(model));
        return;
    }
    const auto name = MXPExtension::stringAtPath(answer, "username");
    if (!name || name->empty()) {
        // Set before the alert is asked for, because onShowFillUnameView() does nothing without it
        // and the later check and fill requests take their credentials from it.
        fillNameLogin_ = std::make_shared<PAQILoginModel>(model);
        onShowFillUnameView();
        return;
    }
    // A login without its uid, or without its ticket and pass token, is dropped here with nothing
    // stored and no message.
    if (!ZQCPassportLogin::hasUid(model) || !ZQCPassportLogin::hasTicketAndPtoken(model))
        return;
    // The model is const, so the name is set on a copy. All other fields stay as the login gave
    // them.
    PAQILoginModel named = model;
    named.uname = name;
    adoptLogin(named, false);
}

void ZQCTabBarController::onShowFillUnameView() {
    auto application = ZQClientAppDelegate::getAppDelegate();
    auto window = application ? application->window() : ui::Window::keyWindow();
    if (!window || !fillNameLogin_)
        return;
    // Removes an earlier alert first, so a repeated call replaces it instead of stacking a second
    // one on the window.
    dismissFillUNameView();
    noUserAlertView_ = ZQCNoUserNameAlertView::create(*fillNameLogin_);
    // Builds a pointer to the delegate side of this object that shares the controller's existing
    // ownership. Making a new owner from the raw pointer would delete the controller twice.
    noUserAlertView_->setDelagete(std::shared_ptr<ZQCNOUserNameAlertViewDelegate>(
        sharedController(), static_cast<ZQCNOUserNameAlertViewDelegate*>(this)));
    window->addSubview(noUserAlertView_);
}

void ZQCTabBarController::dismissFillUNameView() {
    if (noUserAlertView_)
        noUserAlertView_->removeFromSuperview();
    // An empty pointer marks the alert as closed. The button handlers and late answers test it
    // before touching the view. The login in fillNameLogin_ is kept.
    noUserAlertView_.reset();
}

void ZQCTabBarController::handleFillUNameViewReturnBtnEvent() {
    dismissFillUNameView();
}

// A status of 0 is taken as no network, and any other value as reachable.
bool ZQCTabBarController::checkNetworkReachable() const {
    return ZQCReachabilityService::sharedInstance()->netStatus() != 0;
}

bool ZQCTabBarController::answersUserNameEvent(Event event) const {
    return event == Event::kCheck || event == Event::kFill || event == Event::kReturn;
}

void ZQCTabBarController::handleCheckUserNameBtnEvent(const std::string& name) {
    if (!noUserAlertView_)
        return;
    if (!checkNetworkReachable()) {
        noUserAlertView_->setNetUnReachableError();
        return;
    }
    const auto nxuss = fillNameLogin_ ? fillNameLogin_->nxuss : std::nullopt;
    // Nothing can be asked without a name and the login's nxuss, so the loading indicator is
    // stopped and no request goes out.
    if (name.empty() || !nxuss || nxuss->empty()) {
        noUserAlertView_->hideLoadingIndicator();
        return;
    }
    // The model and its event block are made at the first check and reused for later ones. The
    // block holds the controller weakly, since the controller owns the block and a strong
    // reference would keep both alive.
    if (!userNameModel_) {
        userNameModel_ = ZQCAccountModel::create();
        userNameEvents_ = std::make_shared<ZQCAccountReqEventBlock>(
            [weak = base::weakFrom(*this)](int32_t, const std::shared_ptr<ZQCBaseItem>& item) {
                auto self = weak.lock();
                if (self && self->noUserAlertView_)
                    self->noUserAlertView_->onCheckUNameAvilableResponse(
                        std::dynamic_pointer_cast<ZQCCheckUNameAvailableRspItem>(item));
            });
        userNameModel_->setReqEvntDelegate(userNameEvents_);
    }
    userNameModel_->checkUserNameAvailable(name, nxuss);
}

void ZQCTabBarController::handleSendFillNameBtnEvent(const std::string& name) {
    if (!noUserAlertView_)
        return;
    if (!checkNetworkReachable()) {
        noUserAlertView_->setNetUnReachableError();
        return;
    }
    // Holds on to the login the request is sent for, so an answer is compared with that one even
    // if fillNameLogin_ has changed by then.
    const auto login = fillNameLogin_;
    if (name.empty() || !login || !login->nxuss || login->nxuss->empty()) {
        noUserAlertView_->hideLoadingIndicator();
        return;
    }
    std::weak_ptr<ZQCTabBarController> weak = base::weakFrom(*this);
    auto refused = [weak](std::shared_ptr<base::Dictionary> answer) {
        auto self = weak.lock();
        if (!self)
            return;
        if (self->noUserAlertView_)
            self->noUserAlertView_->hideLoadingIndicator();
        // The alert stays for another name.
        const auto number = MXPExtension::stringAtPath(answer, "errno");
        // An answer without "errno" counts as 0, which is not in the table, so the general text is
        // shown.
        ZQCProgressHUD::showAttentionWithStatus(fillNameErrorText(number ? base::longLongValue(*number) : 0));
    };
    auto filled = [weak, login, refused](std::shared_ptr<base::Dictionary> answer) {
        auto self = weak.lock();
        if (!self)
            return;
        // Only the answer for this alert's own login is taken, and only with
        // its ticket and pass token: anything less stores and announces
        // nothing.
        const auto uid = MXPExtension::stringAtPath(answer, "uid");
        const auto uname = MXPExtension::stringAtPath(answer, "uname");
        const auto nxuss = MXPExtension::stringAtPath(answer, "nxuss");
        const auto ptoken = MXPExtension::stringAtPath(answer, "ptoken");
        // With a login uid of "7", an answer for "8" is refused. So is one that lacks the name,
        // nxuss or pass token, and it then takes the same path as a server refusal.
        if (uid != login->uid || !fillAnswerText(uname) || !fillAnswerText(nxuss) || !fillAnswerText(ptoken)) {
            refused(answer);
            return;
        }
        if (self->noUserAlertView_)
            self->noUserAlertView_->hideLoadingIndicator();
        self->dismissFillUNameView();
        ZQCProgressHUD::showImage(std::shared_ptr<const ui::Image>(), kFillNameSucceededText, kFillSucceededSeconds);
        // Starts from the login that was sent and replaces only the name, nxuss and pass token, so
        // the remaining fields survive.
        PAQILoginModel named = *login;
        named.uname = uname;
        named.nxuss = nxuss;
        named.ptoken = ptoken;
        self->adoptLogin(named, false);
    };
    const auto& service = PAQIMainManager::sharedManager()->loginService();
    // On a false return the indicator is stopped here, without waiting for either callback.
    if (!service->fillUname(name, *login, filled, refused))
        noUserAlertView_->hideLoadingIndicator();
}
