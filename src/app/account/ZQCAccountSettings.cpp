#include "app/account/ZQCAccountSettings.h"

#include "platform/base/NotificationCenter.h"

const std::shared_ptr<ZQCAccountSettings>& ZQCAccountSettings::sharedSettings() {
    static auto* instance = new std::shared_ptr<ZQCAccountSettings>(new ZQCAccountSettings());
    return *instance;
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

std::optional<std::string> ZQCAccountSettings::getUserNXUSS() const {
    if (userLoginList_.empty() || !userLoginList_.front()->NXUSS || userLoginList_.front()->NXUSS->empty())
        return std::nullopt;
    return userLoginList_.front()->NXUSS;
}

std::optional<std::string> ZQCAccountSettings::getUserZQS() const {
    if (userLoginList_.empty() || !userLoginList_.front()->uZqs || userLoginList_.front()->uZqs->empty())
        return std::nullopt;
    return userLoginList_.front()->uZqs;
}

void ZQCAccountSettings::setIsVisitorMode(bool visitorMode) {
    visitorMode_ = visitorMode;
}

void ZQCAccountSettings::onNXUSSInvalid() {
}

void ZQCAccountSettings::showLogin() {
}

void ZQCAccountSettings::resetForTesting() {
    sharedSettings()->userLoginList_.clear();
    sharedSettings()->visitorMode_ = false;
}

bool ZQCAccountSettings::addUserLogin(const std::shared_ptr<UserAccountData>& login) {
    if (!login || !login->uID || login->uID->empty())
        return false;
    const auto before = getUserUID();
    std::erase_if(userLoginList_, [&](const auto& other) { return other->uID == login->uID; });
    userLoginList_.insert(userLoginList_.begin(), login);
    if (getUserUID() != before)
        base::NotificationCenter::defaultCenter().post(kAccountInfoUpdateNotification);
    return true;
}

// The login store that keeps the flag is not part of this build yet.
void ZQCAccountSettings::setUserIsMemToLogin(const std::optional<std::string>&) {
}
