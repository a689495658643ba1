/*
 * Checks the answer to a name fill and, if it is complete and belongs to the right login, makes it
 * the current account. filledLogin() only reads and decides; adopt() acts on its result, storing
 * first, then fetching the token, then posting.
 */
#include "app/login/ZQCFilledNameLogin.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/login/ZQCLoginNotifications.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "paqi/model/PAQILoginModel.h"

#include "platform/base/NotificationCenter.h"

namespace ZQCFilledNameLogin {

namespace {

// An empty text counts as missing, so "uname" with "" refuses the whole answer just as an absent
// key does.
std::optional<std::string> nonEmpty(const std::shared_ptr<base::Dictionary>& answer, const char* key) {
    auto text = MXPExtension::stringAtPath(answer, key);
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

} // namespace

std::optional<PAQILoginModel> filledLogin(const std::shared_ptr<base::Dictionary>& answer,
                                          const std::optional<std::string>& filledUid) {
    PAQILoginModel login;
    login.uid = nonEmpty(answer, "uid");
    login.uname = nonEmpty(answer, "uname");
    login.nxuss = nonEmpty(answer, "nxuss");
    login.ptoken = nonEmpty(answer, "ptoken");
    if (!login.uid || !login.uname || !login.nxuss || !login.ptoken)
        return std::nullopt;
    // An answer for another account than the one filled is no answer to it.
    if (!filledUid || *filledUid != *login.uid)
        return std::nullopt;
    return login;
}

bool adopt(const std::shared_ptr<base::Dictionary>& answer, const std::optional<std::string>& filledUid) {
    const auto login = filledLogin(answer, filledUid);
    if (!login)
        return false;
    auto account = std::make_shared<UserAccountData>();
    account->uID = login->uid;
    account->uName = login->uname;
    account->NXUSS = login->nxuss;
    account->pToken = login->ptoken;
    const auto& settings = ZQCAccountSettings::sharedSettings();
    // Nothing may be fetched or announced for an account that was not stored, so this check comes
    // before both steps below.
    if (!settings->addUserLogin(account))
        return false;
    settings->fetchZQSWithUId(login->uid, login->nxuss);
    // The token arrives through its own call's callback, so observers must not count on having it
    // yet.
    base::NotificationCenter::defaultCenter().post(ZQCLoginNotifications::kUserLoginFinish);
    return true;
}

} // namespace ZQCFilledNameLogin
