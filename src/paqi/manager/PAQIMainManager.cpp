/*
 * Keeps the host's settings behind one mutex, creates the login and register services on first
 * use, and turns login notifications into stored logins and delegate calls. A notification's
 * object is first brought into the transfer form, which is checked and stored through the share
 * service; the delegate then gets it as a login model. The environment and the tpl can each be set
 * once, and the cache status is synchronised when both are in. Setters that start further work
 * release the mutex first.
 */
#include "paqi/manager/PAQIMainManager.h"

#include "paqi/cache/PAQICacheService.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/manager/PAQIVersionCheck.h"
#include "paqi/model/PAQIDeviceLoginMap.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/model/PAQITOLoginModel.h"
#include "paqi/service/PAQILoginService.h"
#include "paqi/service/PAQIRegisterService.h"
#include "paqi/share/PAQILoginShareService.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/Regex.h"
#include "platform/base/StringUtils.h"
#include "platform/base/UserDefaults.h"

namespace {

constexpr const char* kFastRegSmsNumberKey = "paqi_fast_reg_sms_num";
constexpr const char* kCacheStatusKey = "paqi_cache_status";
constexpr const char* kCookiesAuthorizedDomainsKey = "paqi_cookies_authorized_domains";
// Set to false both on the first silent-share call of a new version and by resetSilentShareLogin.
constexpr const char* kSelectShareModeKey = "paqi_select_share_model_on_key";
// Only the beginning of a key: the app version is appended, so each version has a flag of its own.
constexpr const char* kRunOnceEachVersionKey = "PAQI_Run_Once_Each_Version_Key";
// Holds the full key of the last version that was handled, so that its flag can be removed when
// the next one comes.
constexpr const char* kRunOncePreviousVersionKey = "PAQI_Run_Once_Previous_Version_Key";

// The login a notification carries: its transfer form, or a login model.
std::optional<PAQITOLoginModel> transferModelOf(const base::Notification& notification) {
    // The transfer form is tried first because it needs no conversion. An object of neither type,
    // or none at all, gives an empty result.
    if (auto transfer = notification.objectAs<PAQITOLoginModel>())
        return *transfer;
    if (auto model = notification.objectAs<PAQILoginModel>())
        return PAQIUtils::transferLoginModelFromAPIModel(*model);
    return std::nullopt;
}

std::optional<PAQILoginModel> apiModelOf(const base::Notification& notification) {
    // Goes through the transfer form even when the notification carried a login model, so the
    // delegate gets the same conversion in both cases.
    auto transfer = transferModelOf(notification);
    if (!transfer)
        return std::nullopt;
    return PAQIUtils::apiModelFromTransferLoginModel(*transfer);
}

} // namespace

std::shared_ptr<PAQIMainManager> PAQIMainManager::makeSharedInstance() {
    std::shared_ptr<PAQIMainManager> manager(new PAQIMainManager());
    // Can't be done in the constructor: weakFrom needs an object that a shared pointer already
    // owns.
    manager->startObserving();
    // The cached pages are read into memory away from the main thread.
    manager->syncPageQueue_->async([] { PAQICacheService::sharedInstance()->syncCachePage(); });
    return manager;
}

PAQIMainManager::PAQIMainManager() : syncPageQueue_(base::DispatchQueue::createSerial("com.nuvex.paqi.page.cache")) {
}

PAQIMainManager::~PAQIMainManager() = default;

void PAQIMainManager::startObserving() {
    auto& center = base::NotificationCenter::defaultCenter();
    // A weak owner, so that the notification center does not keep the manager alive.
    std::weak_ptr<void> owner = base::weakFrom(*this);
    using Handler = void (PAQIMainManager::*)(const base::Notification&);
    // Each notification is paired with its member function. A new one needs only a line here and a
    // handler.
    const std::pair<const char*, Handler> observed[] = {
        {kLoginSucceedNotification, &PAQIMainManager::loginSucceed},
        {kUnsharedLoginSucceedNotification, &PAQIMainManager::unsharedLoginSucceed},
        {kLoginFailNotification, &PAQIMainManager::loginFail},
        {kFillUnameSucceedNotification, &PAQIMainManager::fillUnameSucceed},
        {kOauthLoginNotification, &PAQIMainManager::oauthLoginSucceed},
        {kRegistVerifiedNotification, &PAQIMainManager::registVerifiedSucceed},
        {kLogOutNotification, &PAQIMainManager::logoutSucceed},
    };
    for (const auto& [name, handler] : observed) {
        // The handler uses a bare this and so must not run after the manager is gone; the owner
        // passed along ties it to the manager's life. The handler is copied into the lambda by
        // name because C++17 does not let a lambda capture a structured binding directly.
        center.addObserverSafely(
            owner, name, nullptr,
            [this, handler = handler](const base::Notification& notification) { (this->*handler)(notification); });
    }
}

// Identity and environment.

int PAQIMainManager::environmentType() const {
    std::lock_guard lock(mutex_);
    return environmentType_;
}

// Only the first call counts; later ones return without a trace, even with another value. That
// keeps the environment the same for everything that has already read it through this manager.
void PAQIMainManager::setEnvironmentType(int environmentType) {
    {
        std::lock_guard lock(mutex_);
        if (environmentSet_)
            return;
        environmentSet_ = true;
        environmentType_ = environmentType;
    }
    // Called after the lock is released, because it takes the same mutex itself.
    didSetTplOrEnvironment();
    // Environment 1 gets no version check.
    if (environmentType != 1)
        checkVersionWithEnvironmentType(environmentType);
}

std::optional<std::string> PAQIMainManager::tpl() const {
    std::lock_guard lock(mutex_);
    return tpl_;
}

// Can be set once, like the environment. Passing no value uses up that one chance too.
void PAQIMainManager::setTpl(std::optional<std::string> tpl) {
    {
        std::lock_guard lock(mutex_);
        if (tplSet_)
            return;
        tplSet_ = true;
        tpl_ = std::move(tpl);
    }
    didSetTplOrEnvironment();
}

// Waits until both the tpl and the environment are set. Each setter gets here at most once, so the
// second arrival means that both are in: setTpl followed by setEnvironmentType starts the
// synchronisation in the latter, and the other order works as well.
void PAQIMainManager::didSetTplOrEnvironment() {
    {
        std::lock_guard lock(mutex_);
        if (!tplOrEnvironmentTypeSetted_) {
            tplOrEnvironmentTypeSetted_ = true;
            return;
        }
    }
    // Runs outside the lock, so work started here can read the manager's settings.
    PAQICacheService::sharedInstance()->syncCacheStatusOnCompletion(nullptr, nullptr);
}

void PAQIMainManager::checkVersionWithEnvironmentType(int environmentType) {
    // Only 2 and 3 have a version file to ask for. A value such as 0 or 5 is stored all the same,
    // but draws this warning.
    if (environmentType != 2 && environmentType != 3) {
        MXP_WARNING(-1, "PaqiEnvironmentType配置错误");
        return;
    }
    PAQIVersionCheck::start(PAQISettings::passportHost(environmentType) + "/export/mobilesdk/update.txt", kVersion);
}

// Defines a getter and a setter for an optional text. The getter returns a copy made under the
// lock, so the caller can keep it while another thread sets a new one.
#define PAQI_TEXT_PROPERTY(getter, setter, member)                                                                     \
    std::optional<std::string> PAQIMainManager::getter() const {                                                       \
        std::lock_guard lock(mutex_);                                                                                  \
        return member;                                                                                                 \
    }                                                                                                                  \
    void PAQIMainManager::setter(std::optional<std::string> value) {                                                   \
        std::lock_guard lock(mutex_);                                                                                  \
        member = std::move(value);                                                                                     \
    }
// The same for int and bool settings, which are copied and need no move.
#define PAQI_VALUE_PROPERTY(type, getter, setter, member)                                                              \
    type PAQIMainManager::getter() const {                                                                             \
        std::lock_guard lock(mutex_);                                                                                  \
        return member;                                                                                                 \
    }                                                                                                                  \
    void PAQIMainManager::setter(type value) {                                                                         \
        std::lock_guard lock(mutex_);                                                                                  \
        member = value;                                                                                                \
    }

// Each line below defines one getter and setter pair with no effect beyond the member. A setting
// that has to be checked, looked up or acted upon is written out by hand instead.
PAQI_TEXT_PROPERTY(appid, setAppid, appid_)
PAQI_TEXT_PROPERTY(appName, setAppName, appName_)
PAQI_TEXT_PROPERTY(imei, setImei, imei_)
PAQI_TEXT_PROPERTY(quickLoginUserName, setQuickLoginUserName, quickLoginUserName_)
PAQI_TEXT_PROPERTY(fastRegText, setFastRegText, fastRegText_)
PAQI_TEXT_PROPERTY(skinUrl, setSkinUrl, skinUrl_)
PAQI_VALUE_PROPERTY(int, loginShareMode, setLoginShareMode, loginShareMode_)
PAQI_VALUE_PROPERTY(int, shareBindMode, setShareBindMode, shareBindMode_)
PAQI_VALUE_PROPERTY(bool, isOauthForceLogin, setIsOauthForceLogin, isOauthForceLogin_)
PAQI_VALUE_PROPERTY(bool, webNavigationBarHidden, setWebNavigationBarHidden, webNavigationBarHidden_)
PAQI_VALUE_PROPERTY(bool, showRegLink, setShowRegLink, showRegLink_)
PAQI_VALUE_PROPERTY(bool, showLoginLink, setShowLoginLink, showLoginLink_)
PAQI_VALUE_PROPERTY(bool, showSMSLoginLink, setShowSMSLoginLink, showSMSLoginLink_)
PAQI_VALUE_PROPERTY(bool, showFastRegLink, setShowFastRegLink, showFastRegLink_)
PAQI_VALUE_PROPERTY(bool, showIPlayout, setShowIPlayout, showIPlayout_)
PAQI_VALUE_PROPERTY(bool, loginOptionHidden, setLoginOptionHidden, loginOptionHidden_)
PAQI_VALUE_PROPERTY(bool, showThirdLoginOnSMSLogin, setShowThirdLoginOnSMSLogin, showThirdLoginOnSMSLogin_)
PAQI_VALUE_PROPERTY(bool, quickUserLogin, setQuickUserLogin, quickUserLogin_)
PAQI_VALUE_PROPERTY(bool, quickUserSignUp, setQuickUserSignUp, quickUserSignUp_)
PAQI_VALUE_PROPERTY(bool, showQuickLogin, setShowQuickLogin, showQuickLogin_)
PAQI_VALUE_PROPERTY(bool, connect, setConnect, connect_)
PAQI_VALUE_PROPERTY(bool, quickCallbackAfterExecuteBind, setQuickCallbackAfterExecuteBind,
                    quickCallbackAfterExecuteBind_)
PAQI_VALUE_PROPERTY(bool, handleBindMobileConflict, setHandleBindMobileConflict, handleBindMobileConflict_)
PAQI_VALUE_PROPERTY(bool, showQiromLogin, setShowQiromLogin, showQiromLogin_)
PAQI_VALUE_PROPERTY(bool, showQiromRegTip, setShowQiromRegTip, showQiromRegTip_)
PAQI_VALUE_PROPERTY(bool, supportNoPwdRegister, setSupportNoPwdRegister, supportNoPwdRegister_)
PAQI_VALUE_PROPERTY(bool, deviceIdLoginForceReg, setDeviceIdLoginForceReg, deviceIdLoginForceReg_)
PAQI_VALUE_PROPERTY(bool, oldDeviceTokenEnabled, setOldDeviceTokenEnabled, oldDeviceTokenEnabled_)
PAQI_VALUE_PROPERTY(bool, voicePrintLogining, setVoicePrintLogining, voicePrintLogining_)
PAQI_VALUE_PROPERTY(bool, simplifyAccountNomailization, setSimplifyAccountNomailization, simplifyAccountNomailization_)

#undef PAQI_TEXT_PROPERTY
#undef PAQI_VALUE_PROPERTY

std::optional<std::string> PAQIMainManager::appkey() const {
    {
        // A key set by the host wins. Otherwise the settings are asked on each call, after the
        // lock is released, and their answer is not kept in the member.
        std::lock_guard lock(mutex_);
        if (appkey_)
            return appkey_;
    }
    return PAQISettings::string(PAQISettings::kAppKeyKey);
}

// Setting no value brings back the key from the settings.
void PAQIMainManager::setAppkey(std::optional<std::string> appkey) {
    std::lock_guard lock(mutex_);
    appkey_ = std::move(appkey);
}

std::optional<std::string> PAQIMainManager::deviceIdEncryptKey() const {
    {
        // Same order as in appkey: the host's own key first, then the settings.
        std::lock_guard lock(mutex_);
        if (deviceIdEncryptKey_)
            return deviceIdEncryptKey_;
    }
    return PAQISettings::string(PAQISettings::kDeviceIdKeyKey);
}

void PAQIMainManager::setDeviceIdEncryptKey(std::optional<std::string> key) {
    std::lock_guard lock(mutex_);
    deviceIdEncryptKey_ = std::move(key);
}

std::optional<std::string> PAQIMainManager::packageSign() const {
    {
        // Looked up like the two keys above, with the settings as fallback.
        std::lock_guard lock(mutex_);
        if (packageSign_)
            return packageSign_;
    }
    return PAQISettings::string(PAQISettings::kPackageSignKey);
}

void PAQIMainManager::setPackageSign(std::optional<std::string> packageSign) {
    std::lock_guard lock(mutex_);
    packageSign_ = std::move(packageSign);
}

// Sharing and options.

std::vector<std::string> PAQIMainManager::optionTypeList() const {
    // All the words there are to choose from, whereas optionList holds the ones the host has
    // added.
    return std::vector<std::string>(std::begin(kOptionWords), std::end(kOptionWords));
}

std::vector<std::string> PAQIMainManager::optionList() const {
    std::lock_guard lock(mutex_);
    return optionList_;
}

void PAQIMainManager::clearLoginOptions() {
    std::lock_guard lock(mutex_);
    optionList_.clear();
}

// The index is a position in kOptionWords, and one outside it is ignored. Words are appended
// without a check for duplicates, so the list keeps the order of the calls, and adding index 0
// twice lists it twice.
void PAQIMainManager::addLoginOption(int index) {
    if (index < 0 || index >= static_cast<int>(std::size(kOptionWords)))
        return;
    std::lock_guard lock(mutex_);
    optionList_.emplace_back(kOptionWords[index]);
}

bool PAQIMainManager::silentShareOnUpgrade() const {
    std::lock_guard lock(mutex_);
    return silentShareOnUpgrade_;
}

// Resets the share mode once per app version. For version 2.1, the first call with true clears the
// mode, removes the flag key of the version before and remembers its own; a second call finds the
// flag set and skips all that.
void PAQIMainManager::setSilentShareOnUpgrade(bool silentShare) {
    {
        std::lock_guard lock(mutex_);
        silentShareOnUpgrade_ = silentShare;
    }
    auto& defaults = base::UserDefaults::standard();
    const std::string versionKey = kRunOnceEachVersionKey + PAQISettings::application().shortVersion;
    // The version's flag is read here before it is set further down; in the other order this
    // branch could not be entered.
    if (!defaults.boolean(versionKey) && silentShare) {
        (void)defaults.setObject(kSelectShareModeKey, false);
        // Without this, one flag would stay behind in the defaults for every version ever
        // installed.
        if (auto previous = defaults.string(kRunOncePreviousVersionKey))
            defaults.removeObject(*previous);
        (void)defaults.setObject(kRunOncePreviousVersionKey, versionKey);
    }
    (void)defaults.setObject(versionKey, true);
    // Reached in every case. A first call with false marks the version as done too, so a later
    // true in the same version no longer resets the mode.
    defaults.synchronize();
}

void PAQIMainManager::resetSilentShareLogin() {
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(kSelectShareModeKey, false);
    defaults.synchronize();
}

// Device login and other settings.

std::optional<std::string> PAQIMainManager::inputPlaceholderPhoneNumber() const {
    std::optional<std::string> number;
    {
        std::lock_guard lock(mutex_);
        // Copied out under the lock, so that the match below runs without holding it.
        number = inputPlaceholderPhoneNumber_;
    }
    if (!number)
        return std::nullopt;
    // Eleven digits beginning with 1. The pattern is compiled once, on the first call that has a
    // number to check.
    static const auto mobile = base::Regex::compile("^1\\d{10}$").ensureOk();
    // Blanks around the number do not count against it, but they stay in the text that is
    // returned.
    if (!mobile.matches(base::trim(*number)))
        return std::nullopt;
    return number;
}

void PAQIMainManager::setInputPlaceholderPhoneNumber(std::optional<std::string> number) {
    // Takes any text; the check is made on reading, where a number that does not fit reads as
    // none.
    std::lock_guard lock(mutex_);
    inputPlaceholderPhoneNumber_ = std::move(number);
}

std::optional<std::string> PAQIMainManager::fastRegSMSChannel() {
    std::lock_guard lock(mutex_);
    // The first source with a value wins: the host's own setting, then the user defaults, then the
    // app settings. The result is kept in the member, so a later change in the defaults goes
    // unnoticed until the channel is set again.
    if (!fastRegSMSChannel_)
        fastRegSMSChannel_ = base::UserDefaults::standard().string(kFastRegSmsNumberKey);
    if (!fastRegSMSChannel_)
        fastRegSMSChannel_ = PAQISettings::string(PAQISettings::kSmsNumberKey);
    return fastRegSMSChannel_;
}

void PAQIMainManager::setFastRegSMSChannel(std::optional<std::string> channel) {
    std::lock_guard lock(mutex_);
    // Setting no value makes the next read go through the sources again.
    fastRegSMSChannel_ = std::move(channel);
}

bool PAQIMainManager::cacheEnabled() const {
    auto status = base::UserDefaults::standard().object(kCacheStatusKey);
    auto dictionary = status.dictionary();
    // No stored status at all counts as enabled; this is the state before any status has been
    // saved.
    if (!status.hasValue())
        return true;
    // A stored value of the wrong kind counts as disabled, unlike a missing one.
    if (!dictionary)
        return false;
    auto cache = dictionary->get("cache");
    auto cacheDictionary = cache.dictionary();
    // Enabled needs the form {"cache": {"enabled": true}}. A status without the cache part reads
    // as disabled.
    return cacheDictionary && cacheDictionary->get("enabled").boolValue();
}

// Services.

std::shared_ptr<PAQILoginService> PAQIMainManager::loginService() {
    // The lock covers both the test and the creation, so two threads asking at once get the same
    // service.
    std::lock_guard lock(mutex_);
    if (!loginService_)
        loginService_ = PAQILoginService::create();
    return loginService_;
}

void PAQIMainManager::setLoginService(std::shared_ptr<PAQILoginService> service) {
    std::lock_guard lock(mutex_);
    // Setting null drops the service, and the next loginService() creates a new one.
    loginService_ = std::move(service);
}

std::shared_ptr<PAQIRegisterService> PAQIMainManager::registerService() {
    // Created on first use under the lock, like the login service.
    std::lock_guard lock(mutex_);
    if (!registerService_)
        registerService_ = PAQIRegisterService::create();
    return registerService_;
}

void PAQIMainManager::setRegisterService(std::shared_ptr<PAQIRegisterService> service) {
    std::lock_guard lock(mutex_);
    // Null works here as in setLoginService: the next read creates a new service.
    registerService_ = std::move(service);
}

std::shared_ptr<PAQILoginShareService> PAQIMainManager::loginShareService() {
    return PAQILoginShareService::sharedInstance();
}

void PAQIMainManager::syncCacheOnCompletion(std::function<void()>, std::function<void()>) {
}

// Logins.

std::optional<PAQILoginModel> PAQIMainManager::currentLoginModel() {
    // The share service keeps logins in the transfer form; what leaves this class is converted to
    // the login model.
    auto current = loginShareService()->readCurrentLoginModel();
    if (!current)
        return std::nullopt;
    return PAQIUtils::apiModelFromTransferLoginModel(*current);
}

std::vector<PAQILoginModel> PAQIMainManager::localLoginModelList() {
    std::vector<PAQILoginModel> models;
    for (const auto& local : loginShareService()->readLocalLoginModelList())
        models.push_back(PAQIUtils::apiModelFromTransferLoginModel(local));
    return models;
}

// No value means that sharing is turned off; an empty list means that it is on but nothing is
// shared. Callers should tell the two apart.
std::optional<std::vector<PAQILoginModel>> PAQIMainManager::sharedLoginModelList() {
    if (PAQILoginParamManager::sharedInstance()->shareStrategy() == PAQILoginParamManager::kShareDisabled)
        return std::nullopt;
    std::vector<PAQILoginModel> models;
    for (const auto& shared : loginShareService()->readSharedLoginModels())
        models.push_back(PAQIUtils::apiModelFromTransferLoginModel(shared));
    return models;
}

void PAQIMainManager::clearAllSharedLoginModels() {
    // The list is a separate copy, so removing logins from the share service does not disturb the
    // loop. With sharing off nothing is removed.
    auto shared = sharedLoginModelList();
    if (!shared)
        return;
    for (const auto& model : *shared)
        loginShareService()->removeSharedLoginModel(PAQIUtils::transferLoginModelFromAPIModel(model));
}

void PAQIMainManager::loginWithLoginModel(PAQILoginModel model) {
    loginService()->loginWithLoginModel(std::move(model));
}

// Stores a complete login wherever the share strategy allows. The local list and the current login
// are written in every case, the shared list unless sharing is disabled, and the silent login only
// under kShareSilent, which therefore writes all four. Validity is not checked here; the callers
// do that first.
void PAQIMainManager::persistentModel(const PAQITOLoginModel& model) {
    auto share = loginShareService();
    share->addLocalLoginModel(model);
    share->saveCurrentLoginModel(model);
    // Read once, so both tests below go by the same strategy.
    const int strategy = PAQILoginParamManager::sharedInstance()->shareStrategy();
    if (strategy != PAQILoginParamManager::kShareDisabled)
        share->addSharedLoginModel(model);
    if (strategy == PAQILoginParamManager::kShareSilent)
        share->saveSilenceLoginModel(model);
    // Done under every strategy, once the login has been stored.
    PAQIDeviceLoginMap::unregisterLoginModel(model);
}

std::optional<std::string> PAQIMainManager::deviceToken() {
    return loginShareService()->readDeviceToken();
}

base::Value PAQIMainManager::getCookiesAuthorizedDomainList() const {
    // The stored value is handed out as it is, so the caller has to check its kind.
    return base::UserDefaults::standard().object(kCookiesAuthorizedDomainsKey);
}

void PAQIMainManager::clearAllRequest() {
    // Covers the login service only, and creates that service if there is none yet.
    loginService()->clearAllRequest();
}

void PAQIMainManager::clearCachePage() {
    PAQICacheService::sharedInstance()->clearCachePage();
}

void PAQIMainManager::notifySilenceLoginSucceed(const std::shared_ptr<base::Dictionary>& options) {
    auto delegate = delegate_.lock();
    // This delegate method is optional, so the delegate is asked first whether it has it.
    if (delegate && delegate->respondsToSilenceLoginSucceed())
        delegate->paqiManagerSilenceLoginSucceedWithOptions(*this, options);
}

// Notifications.

void PAQIMainManager::tellDelegate(Call call, const std::optional<PAQILoginModel>& model) {
    // The delegate is held weakly, and without one the event is dropped. The method to call comes
    // in as a member pointer, so the handlers can share this one path.
    if (auto delegate = delegate_.lock())
        ((*delegate).*call)(*this, model);
}

// A login is stored and announced only when it is complete: the service
// may have sent part of one, and an incomplete current login would stand
// in for a working one. A notification without a login still reaches the
// delegate, without a model.
void PAQIMainManager::storeAndTell(const base::Notification& notification, bool shared, Call call) {
    auto transfer = transferModelOf(notification);
    if (transfer && !transfer->isValid())
        return;
    // A shared login goes through persistentModel into all the stores the strategy allows; an
    // unshared one only updates the current login.
    if (transfer && shared)
        persistentModel(*transfer);
    else if (transfer)
        loginShareService()->updateCurrentLoginModel(*transfer);
    // Comes after the storing, so a delegate that asks for the current login from inside the call
    // finds the new one.
    tellDelegate(call, apiModelOf(notification));
}

void PAQIMainManager::loginSucceed(const base::Notification& notification) {
    storeAndTell(notification, true, &PAQIMainManagerDelegate::paqiManagerDidLoginSucceed);
}

void PAQIMainManager::unsharedLoginSucceed(const base::Notification& notification) {
    // Ends in the same delegate call as a shared login, so the host cannot tell the two apart by
    // the method called.
    storeAndTell(notification, false, &PAQIMainManagerDelegate::paqiManagerDidLoginSucceed);
}

void PAQIMainManager::loginFail(const base::Notification& notification) {
    // Stores nothing and checks nothing: a failure may come with an incomplete login or with none.
    tellDelegate(&PAQIMainManagerDelegate::paqiManagerDidLoginFail, apiModelOf(notification));
}

// The answer of a filled user name carries no display name: the host hears
// of it either way, and only a complete login is stored.
void PAQIMainManager::fillUnameSucceed(const base::Notification& notification) {
    auto transfer = transferModelOf(notification);
    // Can't use storeAndTell, which returns without telling the delegate when the login is
    // incomplete.
    if (transfer && transfer->isValid())
        persistentModel(*transfer);
    tellDelegate(&PAQIMainManagerDelegate::paqiManagerDidFillUnameSucceed, apiModelOf(notification));
}

void PAQIMainManager::oauthLoginSucceed(const base::Notification& notification) {
    // Stored like an ordinary login, but announced through a delegate method of its own.
    storeAndTell(notification, true, &PAQIMainManagerDelegate::paqiManagerDidOauthLoginSucceed);
}

void PAQIMainManager::registVerifiedSucceed(const base::Notification& notification) {
    storeAndTell(notification, true, &PAQIMainManagerDelegate::paqiManagerDidRegistVerified);
}

// Undoes what persistentModel wrote to the current login, the local list and the shared list. The
// stores are cleared before the delegate is told, so the host finds the login gone when it hears
// of the logout.
void PAQIMainManager::logoutSucceed(const base::Notification& notification) {
    auto transfer = transferModelOf(notification);
    // Stricter than the login handlers: without a complete login there is nothing to identify in
    // the lists, so nothing is removed and the delegate is not told.
    if (!transfer || !transfer->isValid())
        return;
    auto share = loginShareService();
    share->removeCurrentLoginModel();
    share->removeLocalLoginModel(*transfer);
    // The same test as on storing, so with sharing disabled the shared list is left alone in both
    // directions.
    if (PAQILoginParamManager::sharedInstance()->shareStrategy() != PAQILoginParamManager::kShareDisabled)
        share->removeSharedLoginModel(*transfer);
    share->openSelectShareMode();
    tellDelegate(&PAQIMainManagerDelegate::paqiManagerDidLogOut, apiModelOf(notification));
}
