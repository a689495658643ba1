#include "app/account/ZQCAccountSettings.h"

#include "app/database/ZQCDBService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace {

std::optional<std::string> nonEmpty(const std::optional<std::string>& text) {
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

} // namespace

ZQCAccountSettings::ZQCAccountSettings() {
    reloadLogins();
}

bool ZQCAccountSettings::checkLogin() {
    const auto& settings = sharedSettings();
    auto uid = settings->getUserUID();
    return !settings->userLoginList().empty() && uid && !uid->empty();
}

std::optional<std::string> ZQCAccountSettings::getUserUID() const {
    if (userLoginList_.empty())
        return std::nullopt;
    return userLoginList_.front()->uID;
}

std::optional<std::string> ZQCAccountSettings::getUserName() const {
    if (userLoginList_.empty())
        return std::nullopt;
    return userLoginList_.front()->uName;
}

std::optional<std::string> ZQCAccountSettings::getUserNXUSS() const {
    return userLoginList_.empty() ? std::nullopt : nonEmpty(userLoginList_.front()->NXUSS);
}

std::optional<std::string> ZQCAccountSettings::getUserZQS() const {
    return userLoginList_.empty() ? std::nullopt : nonEmpty(userLoginList_.front()->uZqs);
}

std::optional<std::string> ZQCAccountSettings::getUserPtoken() const {
    return userLoginList_.empty() ? std::nullopt : nonEmpty(userLoginList_.front()->pToken);
}

void ZQCAccountSettings::setIsVisitorMode(bool visitorMode) {
    if (visitorMode == visitorMode_)
        return;
    bool from = visitorMode_;
    visitorMode_ = visitorMode;
    auto info = base::Dictionary::create({{kVisitorModeChangedFromModeKey, base::Value(from)},
                                          {kVisitorModeChangedEndModeKey, base::Value(visitorMode)}});
    base::NotificationCenter::defaultCenter().post(kVisitorModeChangedNotification, nullptr, info);
}

bool ZQCAccountSettings::addUserLogin(const std::shared_ptr<UserAccountData>& login) {
    if (!login || !login->uID || login->uID->empty())
        return false;
    std::vector<std::shared_ptr<UserAccountData>> logins{login};
    for (const auto& other : userLoginList_) {
        if (other->uID != login->uID)
            logins.push_back(other);
    }
    return storeLogins(logins);
}

bool ZQCAccountSettings::saveZqsToLogin(const std::string& uid, const std::string& zqs) {
    auto logins = userLoginList_;
    auto login = std::find_if(logins.begin(), logins.end(), [&](const auto& each) { return each->uID == uid; });
    if (login == logins.end())
        return false;
    auto changed = std::make_shared<UserAccountData>(**login);
    changed->uZqs = zqs;
    *login = changed;
    return storeLogins(logins);
}

bool ZQCAccountSettings::removeUserLogin(const std::string& uid) {
    std::vector<std::shared_ptr<UserAccountData>> logins;
    std::copy_if(userLoginList_.begin(), userLoginList_.end(), std::back_inserter(logins),
                 [&](const auto& login) { return login->uID != uid; });
    if (logins.size() == userLoginList_.size())
        return false;
    return storeLogins(logins);
}

bool ZQCAccountSettings::storeLogins(const std::vector<std::shared_ptr<UserAccountData>>& logins) {
    auto before = getUserUID();
    if (auto status = ZQCDBService::sharedInstance()->saveUserLoginData(logins); !status.ok()) {
        MXP_WARNING(-1, "logins not saved: %@", status.error().localizedDescription());
        return false;
    }
    reloadLogins();
    resetLoginUser();
    if (getUserUID() != before)
        base::NotificationCenter::defaultCenter().post(kAccountInfoUpdateNotification);
    return true;
}

void ZQCAccountSettings::reloadLogins() {
    auto database = ZQCDBService::sharedInstance();
    userLoginList_ = database->loadUserLoginData();
    if (database->takeLostCredentials()) {
        // Signed out by the loss: the login is asked for on the next turn
        // (this may run while the settings are being made).
        MXP_WARNING(-1, "the stored login can no longer be read; signed out, sign in again");
        base::DispatchQueue::main()->async(
            [] { base::NotificationCenter::defaultCenter().post(kShowLoginNotification); });
    }
}

void ZQCAccountSettings::resetLoginUser() {
    auto database = ZQCDBService::sharedInstance();
    auto stored = database->loadAppConfig();
    stored->currUserID.reset();
    stored->currUserName.reset();
    stored->currUserNXUSS.reset();
    stored->currZQS.reset();
    stored->currUserPW.reset();
    if (!userLoginList_.empty()) {
        stored->currUserID = userLoginList_.front()->uID;
        stored->currZQS = userLoginList_.front()->uZqs;
    }
    database->saveAppConfig(*stored);
    ZQCSyncSettings::getInstance()->getAppConfigInfo();
}

void ZQCAccountSettings::setUserIsMemToLogin(const std::optional<std::string>& isMem) {
    if (!isMem)
        return;
    setUserInfoToLogin(*base::Dictionary::create({{"isMem", base::Value(*isMem)}}));
}

bool ZQCAccountSettings::getUserIsMemFromLogin() const {
    auto uid = getUserUID();
    auto info = uid ? ZQCDBService::sharedInstance()->userInfoOfLogin(*uid) : nullptr;
    if (!info)
        return false;
    const auto flag = info->get("isMem");
    if (const auto* text = flag.string())
        return base::integerValue(*text) != 0;
    return flag.isNumber() && flag.int64Value() != 0;
}

void ZQCAccountSettings::setUserInfoToLogin(const base::Dictionary& info) {
    auto uid = getUserUID();
    if (!uid)
        return;
    if (auto status = ZQCDBService::sharedInstance()->setUserInfoToLogin(*uid, info); !status.ok())
        MXP_WARNING(-1, "login info not saved: %@", status.error().localizedDescription());
}

void ZQCAccountSettings::onNXUSSInvalid() {
    if (userLoginList_.empty() || !userLoginList_.front()->NXUSS)
        return;
    userLoginList_.front()->NXUSS.reset();
    if (auto status = ZQCDBService::sharedInstance()->saveUserLoginData(userLoginList_); !status.ok())
        MXP_WARNING(-1, "logins not saved: %@", status.error().localizedDescription());
}

void ZQCAccountSettings::showLogin() {
    base::NotificationCenter::defaultCenter().post(kShowLoginNotification);
}
