#pragma once

#include "paqi/manager/PAQIMainManagerDelegate.h"
#include "paqi/model/PAQILoginModel.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Singleton.h"
#include "platform/base/Value.h"

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace base {
class DispatchQueue;
class Notification;
} // namespace base

class PAQILoginService;
class PAQIRegisterService;
class PAQILoginShareService;
class PAQITOLoginModel;

// The logins through outside services a passport page may offer, as
// PAQIMainManager::addLoginOption() takes them: indexes of its word table.
enum PAQIQuickOption : int {
    QUICK_OPTION_SINA = 0,
    QUICK_OPTION_SINA_SSO = 1,
    QUICK_OPTION_QQ = 2,
    QUICK_OPTION_QZONE = 3,
    QUICK_OPTION_QRCODE = 4,
    QUICK_OPTION_DEVICE_TOKEN = 5,
    QUICK_OPTION_RENREN = 6,
    // The maker's group-buying service.
    QUICK_OPTION_GROUPBUY = 7,
    QUICK_OPTION_VOICE_PRINT = 8,
    QUICK_OPTION_WEIXIN_SSO = 9,
};

// The front object of the passport library: the configuration every other
// part reads, the page addresses, the owner of the account, registration
// and sharing services, and the host's delegate, told of every login the
// library's notifications report once the login is stored.
class PAQIMainManager final : public base::SharedRoot, private base::Singleton<PAQIMainManager> {
public:
    static constexpr const char* kVersion = "6.11.2";
    static constexpr const char* kVoiceProductId = "2048";
    // The login option words, indexed by PAQIQuickOption.
    static constexpr const char* kOptionWords[] = {"tsina",        "tsina_sso",    "tqq",    "qzone",
                                                   "qr_app_login", "device_login", "renren", "groupbuy_login",
                                                   "voice_login",  "tweixin_sso"};

    static const std::shared_ptr<PAQIMainManager>& sharedManager() { return sharedInstance(); }
    using base::Singleton<PAQIMainManager>::resetForTesting;
    ~PAQIMainManager();

    // Identity and environment. The environment (1 online, 2 development
    // test, 3 quality test) and the template take their first value only.
    int environmentType() const;
    void setEnvironmentType(int environmentType);
    std::optional<std::string> appid() const;
    void setAppid(std::optional<std::string> appid);
    std::optional<std::string> tpl() const;
    void setTpl(std::optional<std::string> tpl);
    // The application key of the request signature; the settings' one
    // unless set.
    std::optional<std::string> appkey() const;
    void setAppkey(std::optional<std::string> appkey);
    std::optional<std::string> appName() const;
    void setAppName(std::optional<std::string> appName);
    std::optional<std::string> imei() const;
    void setImei(std::optional<std::string> imei);
    // The settings' values unless set.
    std::optional<std::string> deviceIdEncryptKey() const;
    void setDeviceIdEncryptKey(std::optional<std::string> key);
    std::optional<std::string> packageSign() const;
    void setPackageSign(std::optional<std::string> packageSign);
    std::string version() const { return kVersion; }
    std::string voiceProductId() const { return kVoiceProductId; }

    // Sharing and logins through outside services.
    int loginShareMode() const;
    void setLoginShareMode(int mode);
    int shareBindMode() const;
    void setShareBindMode(int mode);
    bool isOauthForceLogin() const;
    void setIsOauthForceLogin(bool force);
    std::vector<std::string> optionTypeList() const;
    std::vector<std::string> optionList() const;
    void clearLoginOptions();
    // A PAQIQuickOption; an index outside the table adds nothing.
    void addLoginOption(int index);
    bool silentShareOnUpgrade() const;
    void setSilentShareOnUpgrade(bool silentShare);
    void resetSilentShareLogin();

    // Page switches: each adds or changes a query parameter of the page
    // addresses.
    bool webNavigationBarHidden() const;
    void setWebNavigationBarHidden(bool hidden);
    bool showRegLink() const;
    void setShowRegLink(bool show);
    bool showLoginLink() const;
    void setShowLoginLink(bool show);
    bool showSMSLoginLink() const;
    void setShowSMSLoginLink(bool show);
    bool showFastRegLink() const;
    void setShowFastRegLink(bool show);
    bool showIPlayout() const;
    void setShowIPlayout(bool show);
    bool loginOptionHidden() const;
    void setLoginOptionHidden(bool hidden);
    bool showThirdLoginOnSMSLogin() const;
    void setShowThirdLoginOnSMSLogin(bool show);
    bool quickUserLogin() const;
    void setQuickUserLogin(bool quick);
    bool quickUserSignUp() const;
    void setQuickUserSignUp(bool quick);
    bool showQuickLogin() const;
    void setShowQuickLogin(bool show);
    std::optional<std::string> quickLoginUserName() const;
    void setQuickLoginUserName(std::optional<std::string> name);
    std::optional<std::string> fastRegText() const;
    void setFastRegText(std::optional<std::string> text);
    std::optional<std::string> skinUrl() const;
    void setSkinUrl(std::optional<std::string> url);
    bool connect() const;
    void setConnect(bool connect);
    bool quickCallbackAfterExecuteBind() const;
    void setQuickCallbackAfterExecuteBind(bool skip);
    bool handleBindMobileConflict() const;
    void setHandleBindMobileConflict(bool handle);
    bool showQiromLogin() const;
    void setShowQiromLogin(bool show);
    bool showQiromRegTip() const;
    void setShowQiromRegTip(bool show);
    bool supportNoPwdRegister() const;
    void setSupportNoPwdRegister(bool support);

    // Device login and other settings.
    bool deviceIdLoginForceReg() const;
    void setDeviceIdLoginForceReg(bool force);
    bool oldDeviceTokenEnabled() const;
    void setOldDeviceTokenEnabled(bool enabled);
    // The stored value when it is a mobile number ("1" and ten digits once
    // trimmed); else nothing.
    std::optional<std::string> inputPlaceholderPhoneNumber() const;
    void setInputPlaceholderPhoneNumber(std::optional<std::string> number);
    // The set number, else the remote configuration's, else the settings'.
    std::optional<std::string> fastRegSMSChannel();
    void setFastRegSMSChannel(std::optional<std::string> channel);
    // From the remote configuration; true before it said anything.
    bool cacheEnabled() const;
    bool voicePrintLogining() const;
    void setVoicePrintLogining(bool logining);
    bool simplifyAccountNomailization() const;
    void setSimplifyAccountNomailization(bool simplify);

    // Owned services.
    std::shared_ptr<PAQILoginService> loginService();
    void setLoginService(std::shared_ptr<PAQILoginService> service);
    std::shared_ptr<PAQIRegisterService> registerService();
    void setRegisterService(std::shared_ptr<PAQIRegisterService> service);
    std::shared_ptr<PAQILoginShareService> loginShareService();

    std::shared_ptr<PAQIMainManagerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PAQIMainManagerDelegate> delegate) { delegate_ = std::move(delegate); }

    // Does nothing: the manager fetches the remote configuration itself.
    void syncCacheOnCompletion(std::function<void()> completion, std::function<void()> error);
    void checkVersionWithEnvironmentType(int environmentType);

    // Logins.
    std::optional<PAQILoginModel> currentLoginModel();
    std::vector<PAQILoginModel> localLoginModelList();
    // Nothing while sharing is off.
    std::optional<std::vector<PAQILoginModel>> sharedLoginModelList();
    void clearAllSharedLoginModels();
    void loginWithLoginModel(PAQILoginModel model);
    // Stores a login as local, current and (by the strategy) shared.
    void persistentModel(const PAQITOLoginModel& model);
    std::optional<std::string> deviceToken();
    base::Value getCookiesAuthorizedDomainList() const;

    void clearAllRequest();
    void clearCachePage();

    // Page addresses.
    std::string mainLoginUrl();
    std::string mainRegistUrl();
    std::string smsLoginUrl();
    std::string enhancedShareLoginURL();
    std::string loginURLWithLoginType(int64_t loginType, const std::shared_ptr<base::Dictionary>& extraParams);
    std::string bindMobileUrl();
    std::string bindEmailUrl();
    std::string rebindMobileUrl();
    std::string rebindEmailUrl();
    std::string unbindMobileUrl();
    std::string unbindEmailUrl();
    std::string normalizeAccountUrl();
    std::string accountRecordIndexUrl();
    std::string changePasswordUrl();
    std::string forgetPwdUrl();
    std::string sinaLoginUrl();
    std::string qqLoginUrl();
    std::string qqWeiboLoginUrl();
    std::string renrenLoginUrl();
    std::string getOauthUrl(int type);
    std::optional<std::string> sinaSSOLoginUrl();
    std::optional<std::string> weixinLoginURLString();
    std::string qrcodeLoginApp2PcUrl();
    std::string qrcodeLoginPc2AppUrl();
    std::string getAuthWidgetUrlWithToken(const std::string& token, const std::string& returnURL);
    std::string enforceBindingURLWithToken(const std::string& token, const std::optional<std::string>& adtext,
                                           const std::optional<std::string>& adhref, const std::string& returnURL);
    std::string accountBindingURLWithToken(const std::string& token, const std::optional<std::string>& adtext,
                                           const std::optional<std::string>& adhref, const std::string& returnURL);
    // The building blocks, each appending to `url`.
    void addBaseInfoQuery(std::string& url);
    void addBaseQuery(std::string& url);
    void addLoginAnchorToLoginUrl(std::string& url);
    void addSmsAnchorTologinUrl(std::string& url);
    void addAnchorLoginUrl(std::string_view anchor, std::string& url);
    void checkQuickCallbackAfterExecuteBind(std::string& url);
    // The password form's switches after "&loginInitType=" and `initType`,
    // then the quick login's name or the anchor.
    void addPasswordLoginSwitches(std::string& url, std::string_view initType);
    // The login page with the switch for outside logins on the SMS form.
    std::string loginPageUrl();
    // A binding page: the base query, the quick-user callback and, for the
    // mobile pages that bind, the conflict switch.
    std::string bindingUrl(const char* path, bool mobile);
    void handleMobileBindConflictIfNeeded(std::string& url);
    std::string baseLoginUrl();
    // Where the change-password page returns once the password changed.
    static std::string modifyPasswordReturnUrl();

    // Run once a shared login was verified and became the current one.
    void notifySilenceLoginSucceed(const std::shared_ptr<base::Dictionary>& options);

private:
    friend class base::Singleton<PAQIMainManager>;
    static std::shared_ptr<PAQIMainManager> makeSharedInstance();
    PAQIMainManager();
    void startObserving();

    void loginSucceed(const base::Notification& notification);
    void unsharedLoginSucceed(const base::Notification& notification);
    void loginFail(const base::Notification& notification);
    void fillUnameSucceed(const base::Notification& notification);
    void oauthLoginSucceed(const base::Notification& notification);
    void registVerifiedSucceed(const base::Notification& notification);
    void logoutSucceed(const base::Notification& notification);
    using Call = void (PAQIMainManagerDelegate::*)(PAQIMainManager&, const std::optional<PAQILoginModel>&);
    void tellDelegate(Call call, const std::optional<PAQILoginModel>& model);
    // Stores a complete login (shared by the strategy, or as the current
    // one only) and tells the delegate; an incomplete one does neither.
    void storeAndTell(const base::Notification& notification, bool shared, Call call);
    // Both the template and the environment are known: the remote
    // configuration is fetched once.
    void didSetTplOrEnvironment();

    mutable std::mutex mutex_;
    int environmentType_ = 1;
    bool environmentSet_ = false;
    bool tplSet_ = false;
    bool tplOrEnvironmentTypeSetted_ = false;
    std::optional<std::string> appid_;
    std::optional<std::string> tpl_;
    std::optional<std::string> appkey_;
    std::optional<std::string> appName_;
    std::optional<std::string> imei_;
    std::optional<std::string> deviceIdEncryptKey_;
    std::optional<std::string> packageSign_;
    int loginShareMode_ = 2;
    int shareBindMode_ = 0;
    bool isOauthForceLogin_ = true;
    std::vector<std::string> optionList_;
    bool silentShareOnUpgrade_ = false;
    bool webNavigationBarHidden_ = false;
    bool showRegLink_ = true;
    bool showLoginLink_ = false;
    bool showSMSLoginLink_ = false;
    bool showFastRegLink_ = false;
    bool showIPlayout_ = false;
    bool loginOptionHidden_ = false;
    bool showThirdLoginOnSMSLogin_ = false;
    bool quickUserLogin_ = false;
    bool quickUserSignUp_ = false;
    bool showQuickLogin_ = false;
    std::optional<std::string> quickLoginUserName_;
    std::optional<std::string> fastRegText_;
    std::optional<std::string> skinUrl_;
    bool connect_ = false;
    bool quickCallbackAfterExecuteBind_ = true;
    bool handleBindMobileConflict_ = false;
    bool showQiromLogin_ = false;
    bool showQiromRegTip_ = false;
    bool supportNoPwdRegister_ = false;
    bool deviceIdLoginForceReg_ = false;
    bool oldDeviceTokenEnabled_ = false;
    std::optional<std::string> inputPlaceholderPhoneNumber_;
    std::optional<std::string> fastRegSMSChannel_;
    bool voicePrintLogining_ = false;
    bool simplifyAccountNomailization_ = false;

    std::shared_ptr<PAQILoginService> loginService_;
    std::shared_ptr<PAQIRegisterService> registerService_;
    std::weak_ptr<PAQIMainManagerDelegate> delegate_;
    std::shared_ptr<base::DispatchQueue> syncPageQueue_;
};
