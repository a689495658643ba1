/*
 * Keeps the signed-in accounts and answers questions about the current one. The login table in the
 * database is the record: the current account is read from there on each question, while
 * userLoginList_ is a copy that reGetLoginUserData reloads after changes. Failed server calls
 * arrive as notifications and lead either to a re-login through the passport, followed by a new
 * ZQS, or to the login screen. Adding, removing or logging out an account has to keep the table,
 * the copied list, the app config and the shared ticket in step.
 */
#include "app/account/ZQCAccountSettings.h"

#include "app/database/ZQCDBService.h"
#include "app/database/ZQCSecretStore.h"
#include "app/settings/ZQCSyncSettings.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"
#include "mxp/mvc/MXPServerAPI.h"
#include "mxp/mvc/MXPServerAPIError.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"

#include <algorithm>

namespace {

// Folds empty text into nothing, so callers need to test only whether the optional holds a value.
std::optional<std::string> accountText(std::optional<std::string> text) {
    if (!text || text->empty())
        return std::nullopt;
    return text;
}

// A missing row and a row without columns both read as nothing, so callers can pass a query result
// straight in.
std::optional<std::string> loginField(const ZQCDBService::Row& row, const char* column) {
    if (!row || row->empty())
        return std::nullopt;
    return ZQCDBStatement::textOf(*row, column);
}

// Whether the login table still holds a row for `uid`: late answers for an
// account logged out meanwhile must not bring its row back.
bool loginRowExists(const std::optional<std::string>& uid) {
    if (!uid || uid->empty())
        return false;
    auto row = ZQCDBService::sharedInstance()->getUserInLogin(uid);
    return row && !row->empty();
}

// A row has a user name when its UNAME holds text; an empty one is none.
bool loginHasUserName(const std::optional<std::string>& uid) {
    if (!uid || !ZQCDBService::sharedInstance()->isNewLoginProcess(uid))
        return false;
    auto name = loginField(ZQCDBService::sharedInstance()->getUnameInLogin(uid), "UNAME");
    return name && !name->empty();
}

// The error number a failed call carries, or nothing (a network failure).
std::optional<int64_t> failedCallErrno(const MXPServerAPI& call) {
    // Since nothing compares unequal to any number, a call without an error number matches none of
    // the codes tested in serverAPIFailedNotification.
    if (!call.error())
        return std::nullopt;
    auto number = MXPExtension::stringAtPath(call.error()->userInfo(), MXPServerAPIError::kErrnoKey);
    if (!number || number->empty())
        return std::nullopt;
    return base::longLongValue(*number);
}

base::Dictionary loginUidIs(const std::string& uid) {
    base::Dictionary condition;
    condition.set("UID", uid);
    return condition;
}

// Marks the row of `uid` as the only current one.
void makeLoginCurrent(const std::string& uid) {
    // The old mark is cleared first; setting the new one alone would leave two rows marked
    // CURRENT.
    const auto& database = ZQCDBService::sharedInstance();
    database->clearCurrentUserInfo();
    base::Dictionary values;
    values.set("CURRENT", 1);
    database->db()->updateRowInLogin(values, loginUidIs(uid));
    // Which account is current must survive the process.
    database->sync();
}

} // namespace

// The logins are loaded before any observer is added, so a handler finds them filled. The stored
// ticket is read here so that updateNXUSS can tell an unchanged ticket from a new one and skip the
// save.
ZQCAccountSettings::ZQCAccountSettings() {
    reGetLoginUserData();
    sharedTicket_ =
        accountText(MXPExtension::stringAtPath(ZQCSecretStore::load(kSharedTicketAccount), kSharedTicketKey));
    auto& center = base::NotificationCenter::defaultCenter();
    observers_.push_back(
        center.addObserver(MXPServerAPI::kFailedNotification, nullptr, [this](const base::Notification& notification) {
            serverAPIFailedNotification(notification);
        }));
    for (const char* name : {kLoginSucceedNotification, kUserLoginFinishNotification}) {
        observers_.push_back(
            center.addObserver(name, nullptr, [this](const base::Notification&) { loginSuccessNotification(); }));
    }
    observers_.push_back(center.addObserver(kFillUnameSucceedNotification, nullptr,
                                            [this](const base::Notification&) { fillUnameNotification(); }));
}

// The observers capture this, so they must be gone before the object is.
ZQCAccountSettings::~ZQCAccountSettings() {
    auto& center = base::NotificationCenter::defaultCenter();
    for (const auto& token : observers_)
        center.removeObserver(token);
}

// Needs both a non-empty login list and a current row with a UID; logins without a current one
// among them count as not logged in.
bool ZQCAccountSettings::checkLogin() {
    const auto& settings = sharedSettings();
    if (settings->userLoginList().empty())
        return false;
    auto uid = settings->getUserUID();
    return uid && !uid->empty();
}

// Returns whether the user is logged in already. If not, the login screen is only asked for when
// there is a navigation controller to show it on; the two flags have no effect.
bool ZQCAccountSettings::checkLoginWithNaviController(
    const std::shared_ptr<ui::NavigationController>& navigationController, bool, bool) {
    if (checkLogin())
        return true;
    if (navigationController)
        base::NotificationCenter::defaultCenter().post(kShowLoginNotification, navigationController);
    return false;
}

size_t ZQCAccountSettings::accountNumber() {
    return sharedSettings()->userLoginList().size();
}

// Reading the id has a side effect: the NXUSS of the same row goes to updateNXUSS, which keeps the
// shared ticket up to date. That is why a const method can lead to a write in the secret store.
std::optional<std::string> ZQCAccountSettings::getUserUID() const {
    auto row = ZQCDBService::sharedInstance()->getCurrentUser();
    auto uid = loginField(row, "UID");
    if (uid)
        updateNXUSS(loginField(row, "NXUSS"));
    return uid;
}

std::optional<std::string> ZQCAccountSettings::getUserName() const {
    return accountText(loginField(ZQCDBService::sharedInstance()->getCurrentUser(), "UNAME"));
}

// Finds the current UID first, then reads the column from that account's login row. It passes
// through getUserUID and so may refresh the shared ticket too.
std::optional<std::string> ZQCAccountSettings::currentField(const char* column) const {
    auto uid = getUserUID();
    if (!uid)
        return std::nullopt;
    return accountText(loginField(ZQCDBService::sharedInstance()->getUserInLogin(uid), column));
}

std::optional<std::string> ZQCAccountSettings::getUserNXUSS() const {
    return currentField("NXUSS");
}

std::optional<std::string> ZQCAccountSettings::getUserPtoken() const {
    return currentField("PTOKEN");
}

std::optional<std::string> ZQCAccountSettings::getUserZQS() const {
    return currentField("ZQS");
}

std::shared_ptr<base::Dictionary> ZQCAccountSettings::getUserInfoFromLogin() const {
    auto row = ZQCDBService::sharedInstance()->getCurrentUser();
    if (!row || row->empty())
        return nullptr;
    // USERINFO is stored as serialised bytes; a column of another kind is treated as no info.
    const base::Value* info = row->find("USERINFO");
    if (!info || !info->isData())
        return nullptr;
    return ZQCDBParser::dictionaryFromData(*info);
}

std::optional<std::string> ZQCAccountSettings::getUserMemberInfo() const {
    auto info = getUserInfoFromLogin();
    if (!info)
        return std::nullopt;
    // Only a text is accepted, which is the form setUserIsMemToLogin writes; a numeric "isMem"
    // reads as missing.
    const base::Value member = info->get("isMem");
    if (const std::string* text = member.string())
        return *text;
    return std::nullopt;
}

// Levels 1 and 2 both count as member, and getUserIsHighMemFromLogin accepts 2 alone. "1" gives
// true here and false there, "0" or no value gives false in both.
bool ZQCAccountSettings::getUserIsMemFromLogin() const {
    auto member = accountText(getUserMemberInfo());
    if (!member)
        return false;
    const auto level = base::integerValue(*member);
    return level == 1 || level == 2;
}

bool ZQCAccountSettings::getUserIsHighMemFromLogin() const {
    auto member = accountText(getUserMemberInfo());
    return member && base::integerValue(*member) == 2;
}

// The guide is needed until markBarGuideWhenLess0 has set the flag. Without a config nothing can
// be marked, so the answer stays true.
bool ZQCAccountSettings::isNeedBarGuideWhenLess0() const {
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    return !config || !config->isBarGuideWhenLess0;
}

void ZQCAccountSettings::markBarGuideWhenLess0() {
    const auto& config = ZQCSyncSettings::getInstance()->configInfo;
    if (!config)
        return;
    config->isBarGuideWhenLess0 = true;
    ZQCDBService::sharedInstance()->saveConfigData(*config);
}

// Must run after a change to the login table, or userLoginList_ keeps showing the old rows.
void ZQCAccountSettings::reGetLoginUserData() {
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

void ZQCAccountSettings::setUserInfoToLogin(const base::Dictionary& info) {
    auto uid = getUserUID();
    if (!uid)
        return;
    if (auto status = ZQCDBService::sharedInstance()->setUserInfoToLogin(*uid, info); !status.ok())
        MXP_WARNING(-1, "login info not saved: %@", status.error().localizedDescription());
}

void ZQCAccountSettings::setUserIsMemToLogin(const std::optional<std::string>& isMem) {
    if (!isMem)
        return;
    setUserInfoToLogin(*base::Dictionary::create({{"isMem", base::Value(*isMem)}}));
}

// Does nothing when the mode stays the same, so observers hear of real changes only.
void ZQCAccountSettings::setVisitorMode(bool visitorMode) {
    const int mode = visitorMode ? 1 : 0;
    if (mode == visitorMode_)
        return;
    // Built before visitorMode_ is overwritten because it carries the old mode as well: entering
    // visitor mode sends from 0 to 1.
    auto change = base::Dictionary::create({{kVisitorModeChangedFromModeKey, base::Value(int64_t{visitorMode_})},
                                            {kVisitorModeChangedEndModeKey, base::Value(int64_t{mode})}});
    visitorMode_ = mode;
    base::NotificationCenter::defaultCenter().post(kVisitorModeChangedNotification, change);
}

void ZQCAccountSettings::serverAPIFailedNotification(const base::Notification& notification) {
    auto call = notification.objectAs<MXPServerAPI>();
    if (!call)
        return;
    // Paths may come with or without the leading slash; "c/s/comlist" becomes "/c/s/comlist" so
    // that the comparisons below hold for both.
    std::string path = call->api();
    if (path.empty() || path.front() != '/')
        path.insert(path.begin(), '/');
    if (path == "/c/s/comlist" || path == "/c/s/recentmsg")
        return;
    const auto number = failedCallErrno(*call);
    if (number == kTicketRejected) {
        // A fresh ticket the service rejects again must not start another
        // re-login: that road would never end.
        if (path == kTokenPath || path == kLogoutPath) {
            isCurrentAccountVaild_ = false;
            showLogin();
            return;
        }
        onNXUSSInvalid();
    } else if (number == kLoginRequired) {
        showLogin();
    }
}

// Tries to renew the ticket silently before bothering the user. The uid is taken now and captured,
// because the current account may be another one by the time the answer comes.
void ZQCAccountSettings::onNXUSSInvalid() {
    const auto uid = getUserUID();
    auto failed = [] {
        const auto& settings = sharedSettings();
        settings->showLogin();
        settings->setIsCurrentAccountVaild(false);
    };
    auto renewed = [uid] {
        auto model = PAQIMainManager::sharedManager()->currentLoginModel();
        // The renewed ticket is taken from the passport's current model. The row check comes
        // before the save, so an account logged out meanwhile is not written back, and the ZQS is
        // then fetched with the new ticket.
        auto nxuss = model ? accountText(model->nxuss) : std::nullopt;
        if (!loginRowExists(uid))
            return;
        ZQCDBService::sharedInstance()->saveNxussToLogin(uid, nxuss);
        sharedSettings()->fetchZQSWithUId(uid, nxuss);
    };
    // A false return means the re-login did not start, so the failure path is run by hand.
    if (!PAQIMainManager::sharedManager()->loginService()->reloginWithUid(uid, renewed, failed))
        failed();
}

// Only schedules the request; whether a login is forced is tested in showLoginInner when the delay
// is over, so a change of nxussForceLogin_ in between still counts.
void ZQCAccountSettings::showLogin() {
    base::RunLoop::main().performAfter(kShowLoginDelay, [] { sharedSettings()->showLoginInner(); });
}

void ZQCAccountSettings::showLoginInner() {
    if (!nxussForceLogin_)
        return;
    base::NotificationCenter::defaultCenter().post(kShowLoginNotification);
}

void ZQCAccountSettings::onZQSFetched(uint64_t generation, const std::optional<std::string>& uid, int32_t state,
                                      const base::Value& parsedData) {
    // A fetch a newer one replaced ends without a word.
    if (generation != tokenGeneration_)
        return;
    // Comes after the generation check, so a late answer of a replaced fetch cannot drop the newer
    // call.
    tokenCall_.reset();
    auto& center = base::NotificationCenter::defaultCenter();
    if (state != MXPServerAPI::kSucceeded) {
        center.post(kFetchZqsInfoFailedNotification);
        return;
    }
    // Saved only when the answer holds a non-empty "zqs" and the account still has its row. The
    // list is reloaded before the success notification, so observers see the new value.
    auto zqs = accountText(MXPExtension::stringAtPath(parsedData.dictionary(), "zqs"));
    if (!zqs || !loginRowExists(uid))
        return;
    ZQCDBService::sharedInstance()->saveZqsToLogin(uid, zqs);
    reGetLoginUserData();
    center.post(kFetchZqsInfoSuccessNotification);
}

// Signs an account out of the passport, the server and the local table, where removeUserLogin
// works on local data only. An unknown or empty uid changes nothing.
void ZQCAccountSettings::logout(const std::optional<std::string>& uid, bool relogin) {
    if (!uid || uid->empty() || userLoginList_.empty())
        return;
    auto entry = std::find_if(userLoginList_.begin(), userLoginList_.end(),
                              [&](const auto& login) { return login && login->uID == uid; });
    if (entry == userLoginList_.end())
        return;
    // Both the current uid and the ticket are read before anything is removed: the later steps
    // compare against the former, and the server logout needs the latter. The ticket in the table
    // wins over the one in the list entry, which is read before erase invalidates it.
    const auto current = getUserUID();
    auto nxuss = accountText(loginField(ZQCDBService::sharedInstance()->getNxussInLogin(uid), "NXUSS"));
    if (!nxuss)
        nxuss = (*entry)->NXUSS;
    userLoginList_.erase(entry);
    const auto& passport = PAQIMainManager::sharedManager();
    for (const auto& model : passport->localLoginModelList()) {
        if (model.uid == uid)
            passport->loginService()->logout(model);
    }
    serverLogout(nxuss);
    if (uid == current)
        forgetSharedTicket();
    if (loginHasUserName(uid))
        ZQCDBService::sharedInstance()->delInLogin(uid);
    // Only the loss of the current account calls for a successor; logging out another one leaves
    // the current account alone.
    if (relogin && uid == current)
        resetLoginUser();
    ZQCDBService::sharedInstance()->sync();
    postAccountInfoUpdate(true);
}

void ZQCAccountSettings::resetLoginUser() {
    if (userLoginList_.empty())
        return;
    // Held by its own pointer, not a reference into the list, because reGetLoginUserData replaces
    // the list at the end.
    const auto first = userLoginList_.front();
    const auto& database = ZQCDBService::sharedInstance();
    database->clearCurrentUserInfo();
    if (loginHasUserName(first->uID))
        database->saveUnameToLogin(first->uID, first->uName);
    auto stored = database->loadAppConfig();
    if (!stored)
        stored = std::make_shared<AppConfigData>();
    // The config is saved before getAppConfigInfo has the sync settings read it again; the other
    // way round they would keep the old account.
    stored->currUserID = first->uID;
    stored->currZQS = first->uZqs;
    database->saveAppConfig(*stored);
    ZQCSyncSettings::getInstance()->getAppConfigInfo();
    reGetLoginUserData();
}

// The key is sent only when it is true, so observers must read a missing key as false.
void ZQCAccountSettings::postAccountInfoUpdate(bool delInactiveUser) {
    auto& center = base::NotificationCenter::defaultCenter();
    if (!delInactiveUser) {
        center.post(kAccountInfoUpdateNotification);
        return;
    }
    center.post(kAccountInfoUpdateNotification, base::Dictionary::create({{kDelInactiveUserKey, base::Value(true)}}));
}

// Visitor mode ends only when the current account has a uid, name, ticket and pass token. An
// account still without a name stays in it until fillUnameNotification.
void ZQCAccountSettings::loginSuccessNotification() {
    isCurrentAccountVaild_ = true;
    if (getUserUID() && accountText(getUserName()) && getUserNXUSS() && getUserPtoken())
        setVisitorMode(false);
}

void ZQCAccountSettings::fillUnameNotification() {
    setVisitorMode(false);
}

void ZQCAccountSettings::updateNXUSS(const std::optional<std::string>& nxuss) const {
    auto ticket = accountText(nxuss);
    // Written only when it changes: every read of the user id comes here.
    if (!ticket || ticket == sharedTicket_)
        return;
    // Set at once, ahead of the queued save, so further reads of the user id before the save runs
    // do not queue it again. The task captures its own copy of the text and does not depend on
    // this object.
    sharedTicket_ = ticket;
    base::DispatchQueue::main()->async([ticket = *ticket] {
        ZQCSecretStore::save(kSharedTicketAccount, *base::Dictionary::create({{kSharedTicketKey, ticket}}));
    });
}

// The copy in memory is cleared too; otherwise updateNXUSS would take the same ticket for
// unchanged after a new login and not store it again.
void ZQCAccountSettings::forgetSharedTicket() {
    sharedTicket_.reset();
    base::DispatchQueue::main()->async([] { ZQCSecretStore::remove(kSharedTicketAccount); });
}

// Adds a login or replaces the one with the same UID, and makes it current. Returns false without
// a UID or when saving fails.
bool ZQCAccountSettings::addUserLogin(const std::shared_ptr<UserAccountData>& login) {
    if (!login || !login->uID || login->uID->empty())
        return false;
    const auto before = getUserUID();
    // Works on a copy, so a failed save leaves userLoginList_ as it was. A known UID keeps its
    // place: adding a new B to A, B gives A and the new B, not a third entry.
    auto logins = userLoginList_;
    auto same = std::find_if(logins.begin(), logins.end(), [&](const auto& each) { return each->uID == login->uID; });
    if (same != logins.end())
        *same = login;
    else
        logins.push_back(login);
    if (auto status = ZQCDBService::sharedInstance()->saveUserLoginData(logins); !status.ok()) {
        MXP_WARNING(-1, "logins not saved: %@", status.error().localizedDescription());
        return false;
    }
    makeLoginCurrent(*login->uID);
    reGetLoginUserData();
    pointAppConfigAtCurrent();
    // Signing in again to the account that was already current changes its data but announces
    // nothing.
    if (before != login->uID)
        postAccountInfoUpdate(false);
    return true;
}

// Refuses a uid without a login row, so a late answer cannot revive a removed account.
bool ZQCAccountSettings::saveZqsToLogin(const std::string& uid, const std::string& zqs) {
    if (!loginRowExists(uid))
        return false;
    ZQCDBService::sharedInstance()->saveZqsToLogin(uid, zqs);
    reGetLoginUserData();
    return true;
}

bool ZQCAccountSettings::removeUserLogin(const std::string& uid) {
    if (!loginRowExists(uid))
        return false;
    // Read before the row is deleted, since afterwards the table can no longer tell whether the
    // removed account was the current one.
    const auto before = getUserUID();
    ZQCDBService::sharedInstance()->delInLogin(uid);
    // Must come before the successor is made current: the next read of the user id stores the
    // successor's ticket, and forgetting after that would delete the wrong one.
    if (before == uid)
        forgetSharedTicket();
    reGetLoginUserData();
    // The first remaining login takes over. With A current and B behind it, removing A makes B
    // current and posts an update; removing B instead leaves A current and posts none.
    if (before == uid && !userLoginList_.empty() && userLoginList_.front()->uID)
        makeLoginCurrent(*userLoginList_.front()->uID);
    pointAppConfigAtCurrent();
    if (getUserUID() != before)
        postAccountInfoUpdate(false);
    return true;
}

// Copies the current account's uid and ZQS into the stored app config, clearing both when nobody
// is signed in. Call it after the CURRENT mark is settled, because it reads the account from the
// table.
void ZQCAccountSettings::pointAppConfigAtCurrent() {
    const auto& database = ZQCDBService::sharedInstance();
    auto stored = database->loadAppConfig();
    const auto uid = getUserUID();
    stored->currUserID = uid;
    stored->currZQS = uid ? getUserZQS() : std::nullopt;
    database->saveAppConfig(*stored);
    ZQCSyncSettings::getInstance()->getAppConfigInfo();
}
