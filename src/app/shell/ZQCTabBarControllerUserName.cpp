// The tab bar's side of an account without a user name: the passport's user
// information decides what the login needs, and the alert lets the user
// check a name and take it.

#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCPassportLogin.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/shell/ZQCAccountModel.h"
#include "app/shell/ZQClientAppDelegate.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/view/Window.h"

namespace {

constexpr double kFillSucceededSeconds = 2;

struct FillNameError {
    int64_t number;
    const char* text;
};

constexpr FillNameError kFillNameErrors[] = {
    {160100, "用户名为空，请重新再试"},
    {160110, "用户名格式错误，请重新再试"},
    {160111, "用户名已被占用，请重新再试"},
    {160105, "用户名不可用，请重新再试"},
};
constexpr const char* kOtherFillNameError = "用户名格式错误，请重新再试";

std::vector<std::string> suggestedNames(const std::shared_ptr<base::Array>& list) {
    std::vector<std::string> names;
    if (!list)
        return names;
    for (const auto& entry : *list) {
        if (const auto* name = entry.string())
            names.push_back(*name);
    }
    return names;
}

} // namespace

const char* ZQCTabBarController::fillNameErrorText(int64_t errorNumber) {
    for (const auto& error : kFillNameErrors) {
        if (error.number == errorNumber)
            return error.text;
    }
    return kOtherFillNameError;
}

void ZQCTabBarController::handleUserInfoAnswer(const PAQILoginModel& model,
                                               const std::shared_ptr<base::Dictionary>& answer) {
    if (MXPExtension::stringAtPath(answer, "incomplete_user") == "1") {
        // The login page completes such an account; nothing is stored here.
        base::NotificationCenter::defaultCenter().post(kThirdLoginNotification,
                                                       std::make_shared<PAQILoginModel>(model));
        return;
    }
    const auto name = MXPExtension::stringAtPath(answer, "username");
    if (!name || name->empty()) {
        fillNameLogin_ = std::make_shared<PAQILoginModel>(model);
        onShowFillUnameView();
        return;
    }
    if (!ZQCPassportLogin::hasUid(model) || !ZQCPassportLogin::hasTicketAndPtoken(model))
        return;
    PAQILoginModel named = model;
    named.uname = name;
    adoptLogin(named, false);
}

void ZQCTabBarController::onShowFillUnameView() {
    auto application = ZQClientAppDelegate::getAppDelegate();
    auto window = application ? application->window() : ui::Window::keyWindow();
    if (!window || !fillNameLogin_)
        return;
    dismissFillUNameView();
    noUserAlertView_ = ZQCNoUserNameAlertView::create(*fillNameLogin_);
    noUserAlertView_->setDelagete(std::shared_ptr<ZQCNOUserNameAlertViewDelegate>(
        sharedController(), static_cast<ZQCNOUserNameAlertViewDelegate*>(this)));
    window->addSubview(noUserAlertView_);
}

void ZQCTabBarController::dismissFillUNameView() {
    if (noUserAlertView_)
        noUserAlertView_->removeFromSuperview();
    noUserAlertView_.reset();
}

void ZQCTabBarController::handleFillUNameViewReturnBtnEvent() {
    dismissFillUNameView();
}

bool ZQCTabBarController::checkNetworkReachable() const {
    return ZQCReachabilityService::sharedInstance()->netStatus() != 0;
}

void ZQCTabBarController::handleCheckUserNameBtnEvent(const std::string& name) {
    if (!noUserAlertView_)
        return;
    if (!checkNetworkReachable()) {
        noUserAlertView_->setNetUnReachableError();
        return;
    }
    const auto nxuss = fillNameLogin_ ? fillNameLogin_->nxuss : std::nullopt;
    if (name.empty() || !nxuss || nxuss->empty()) {
        noUserAlertView_->hideLoadingIndicator();
        return;
    }
    if (!userNameModel_)
        userNameModel_ = ZQCAccountModel::create();
    userNameModel_->checkUserNameAvailable(name, nxuss, [weak = base::weakFrom(*this)](auto answer) {
        auto self = weak.lock();
        if (!self || !self->noUserAlertView_)
            return;
        if (!answer || !answer->error) {
            self->noUserAlertView_->onCheckUNameAvilableResponse(std::nullopt, {}, {});
            return;
        }
        self->noUserAlertView_->onCheckUNameAvilableResponse(
            answer->error->errorCode, answer->error->errorContent.value_or(""), suggestedNames(answer->suggestList));
    });
}

void ZQCTabBarController::handleSendFillNameBtnEvent(const std::string& name) {
    if (!noUserAlertView_)
        return;
    if (!checkNetworkReachable()) {
        noUserAlertView_->setNetUnReachableError();
        return;
    }
    const auto login = fillNameLogin_;
    if (name.empty() || !login || !login->nxuss || login->nxuss->empty())
        return;
    if (!userNameModel_)
        userNameModel_ = ZQCAccountModel::create();
    userNameModel_->fillUpUserName(name, login->nxuss, [weak = base::weakFrom(*this), login](auto answer) {
        auto self = weak.lock();
        if (!self)
            return;
        if (!answer || !answer->error || answer->error->errorCode != 0) {
            if (self->noUserAlertView_)
                self->noUserAlertView_->hideLoadingIndicator();
            // The alert stays for another name.
            ZQCProgressHUD::showAttentionWithStatus(
                fillNameErrorText(answer && answer->error ? answer->error->errorCode : 0));
            return;
        }
        ZQCProgressHUD::showImage(std::shared_ptr<const ui::Image>(), kFillNameSucceededText, kFillSucceededSeconds);
        const auto uid = MXPExtension::stringAtPath(answer->userDict, "id");
        const auto uname = MXPExtension::stringAtPath(answer->userDict, "name");
        const auto nxuss = MXPExtension::stringAtPath(answer->userDict, "NXUSS");
        if (uid && uname && nxuss) {
            if (self->noUserAlertView_)
                self->noUserAlertView_->hideLoadingIndicator();
            self->dismissFillUNameView();
            // The pass token is the login's: filling a name does not change it.
            PAQILoginModel filled;
            filled.uid = uid;
            filled.uname = uname;
            filled.nxuss = nxuss;
            filled.ptoken = login->ptoken;
            self->adoptLogin(filled, false);
            return;
        }
        base::NotificationCenter::defaultCenter().post(kUserLoginFinishNotification);
    });
}
