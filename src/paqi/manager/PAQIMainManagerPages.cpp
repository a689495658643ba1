// The addresses of the passport's web pages: a page path on the page host,
// the template and the page switches as query parameters, then the anchor of
// the form the page opens with. Every value that comes from outside the
// library is URL-encoded.

#include "paqi/manager/PAQIMainManager.h"

#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIPageAddresses.h"
#include "paqi/manager/PAQIURLFactory.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/share/PAQILoginShareService.h"

namespace {

// An absent value encodes as the empty text, so a caller that wants no parameter at all has to
// test for the value first.
std::string encoded(const std::optional<std::string>& text) {
    return PAQIStringAdditions::urlEncode(text.value_or(""));
}

// Asks for the strategy at each call instead of keeping it, since the words and switches it rests
// on can change while the program runs.
int strategy() {
    return PAQILoginParamManager::sharedInstance()->shareStrategy();
}

} // namespace

// Opens the query with '?', so it has to come first on an address that has no query yet; later
// parameters are joined with '&'. Without a tpl the parameter is still written, with an empty
// value. Switches that are off leave their parameter out, except regLink, which is written as 0 or
// 1.
void PAQIMainManager::addBaseInfoQuery(std::string& url) {
    url += "?clientfrom=native&client=ios";
    url += "&tpl=" + tpl().value_or("");
    url += showRegLink() ? "&regLink=1" : "&regLink=0";
    if (showIPlayout())
        url += "&lPlayout=1";
    if (loginOptionHidden())
        url += "&otherLoginStyle=1";
    if (showFastRegLink())
        url += "&lPFastRegLink=1";
    // Disabled sharing, or a mode that is neither choice nor silent, adds no parameter.
    if (strategy() == PAQILoginParamManager::kShareChoice)
        url += "&login_share_strategy=choice";
    else if (strategy() == PAQILoginParamManager::kShareSilent)
        url += "&login_share_strategy=silent";
    if (auto text = fastRegText())
        url += "&fastRegText=" + encoded(text);
}

// Starts with '?' as well, because it builds on addBaseInfoQuery. accountRecordIndexUrl,
// changePasswordUrl and widgetUrl call addBaseInfoQuery directly instead, because they write
// adapter=3 themselves.
void PAQIMainManager::addBaseQuery(std::string& url) {
    addBaseInfoQuery(url);
    if (connect())
        url += "&connect=1";
    url += webNavigationBarHidden() ? "&adapter=1" : "&adapter=2";
    if (auto skin = skinUrl())
        url += "&skin=" + *skin;
    if (showQiromLogin())
        url += "&qiromLogin=1";
    if (showQiromRegTip())
        url += "&qiromRegTip=1";
    if (supportNoPwdRegister())
        url += "&nopsw=1";
}

// The shared logins are read only when sharing is on, since && stops at a disabled strategy. With
// sharing on but no shared login found, the caller's anchor is used. The anchor ends the query, so
// no parameter may be appended after this call.
void PAQIMainManager::addAnchorLoginUrl(std::string_view anchor, std::string& url) {
    if (strategy() != PAQILoginParamManager::kShareDisabled && !loginShareService()->readSharedLoginModels().empty())
        url += "#canshare_accounts";
    else
        url += anchor;
}

void PAQIMainManager::addLoginAnchorToLoginUrl(std::string& url) {
    addPasswordLoginSwitches(url, "0");
}

// The initType is "0" for the ordinary password login and "3" for enhancedShareLoginURL. Exactly
// one anchor closes the address: #authPwd behind the encoded user name when quick login is shown
// and a name is set, otherwise whatever addAnchorLoginUrl picks. Quick login with a name therefore
// takes precedence over #canshare_accounts.
void PAQIMainManager::addPasswordLoginSwitches(std::string& url, std::string_view initType) {
    url += "&loginInitType=" + std::string(initType);
    if (showLoginLink())
        url += "&loginLink=1";
    if (showSMSLoginLink())
        url += "&smsLoginLink=1";
    if (quickUserLogin())
        url += "&quick_user=1";
    url += quickUserSignUp() ? "&regtype=2" : "&regtype=1";
    auto quickName = quickLoginUserName();
    if (showQuickLogin() && quickName)
        url += "&disusername=" + encoded(quickName) + "#authPwd";
    else
        addAnchorLoginUrl("#login", url);
}

void PAQIMainManager::addSmsAnchorTologinUrl(std::string& url) {
    url += "&loginInitType=1";
    if (showLoginLink())
        url += "&loginLink=1";
    if (showSMSLoginLink())
        url += "&smsLoginLink=1";
    // Either quick switch already makes shareStrategy return kShareDisabled, so the
    // #canshare_accounts anchor can only come from the other branch.
    if (quickUserLogin() || quickUserSignUp())
        url += "#sms_login";
    else
        addAnchorLoginUrl("#sms_login", url);
}

void PAQIMainManager::checkQuickCallbackAfterExecuteBind(std::string& url) {
    if (quickCallbackAfterExecuteBind())
        url += "&skip=1";
}

void PAQIMainManager::handleMobileBindConflictIfNeeded(std::string& url) {
    if (handleBindMobileConflict())
        url += "&bindToSmsLogin=1";
}

std::string PAQIMainManager::baseLoginUrl() {
    // Both constants hold the same path, so sharing shows in the query and the anchor, not in the
    // path.
    std::string url = PAQIURLFactory::getUrlStringByPath(
        strategy() != PAQILoginParamManager::kShareDisabled ? PAQI_MAIN_SHARE_LOGIN_PATH : PAQI_MAIN_LOGIN_PATH);
    addBaseQuery(url);
    return url;
}

// The common start of the password, SMS and typed login addresses. enhancedShareLoginURL starts
// from baseLoginUrl instead and so goes without smsfastlogin.
std::string PAQIMainManager::loginPageUrl() {
    std::string url = baseLoginUrl();
    if (showThirdLoginOnSMSLogin())
        url += "&smsfastlogin=1";
    return url;
}

std::string PAQIMainManager::mainLoginUrl() {
    std::string url = loginPageUrl();
    addLoginAnchorToLoginUrl(url);
    return url;
}

std::string PAQIMainManager::smsLoginUrl() {
    std::string url = loginPageUrl();
    addSmsAnchorTologinUrl(url);
    return url;
}

// Type 1 ends the address as smsLoginUrl does and type 0 as mainLoginUrl does; for another type
// the address gets neither loginInitType nor an anchor.
std::string PAQIMainManager::loginURLWithLoginType(int64_t loginType,
                                                   const std::shared_ptr<base::Dictionary>& extraParams) {
    std::string url = loginPageUrl();
    if (extraParams) {
        // This has to run before the anchor is added, because text behind '#' belongs to the
        // fragment and is no longer part of the query. Key and value are both encoded so that a
        // '&' or '=' inside them cannot split the parameter.
        for (const auto& [key, value] : *extraParams)
            url +=
                "&" + PAQIStringAdditions::urlEncode(key) + "=" + PAQIStringAdditions::urlEncode(value.description());
    }
    if (loginType == 1)
        addSmsAnchorTologinUrl(url);
    else if (loginType == 0)
        addLoginAnchorToLoginUrl(url);
    return url;
}

std::string PAQIMainManager::enhancedShareLoginURL() {
    std::string url = baseLoginUrl();
    constexpr std::string_view adapter = "&adapter=";
    // addBaseQuery writes adapter as a single digit, so overwriting one character is enough:
    // "&adapter=2" becomes "&adapter=1" and the rest of the query stays. A value of more than one
    // character would need a real replacement here.
    size_t at = url.find(adapter);
    if (at == std::string::npos)
        url += "&adapter=1";
    else if (at + adapter.size() < url.size())
        url[at + adapter.size()] = '1';
    // Comes after the adapter change and closes the address, since it ends with an anchor.
    addPasswordLoginSwitches(url, "3");
    return url;
}

// Writes its own query instead of calling addBaseQuery, so tpl, skin and the share strategy are
// not in it. regtype appears only for quick sign-up, while the password login addresses carry it
// as 1 or 2 in either case.
std::string PAQIMainManager::mainRegistUrl() {
    std::string url = PAQIURLFactory::getUrlStringByPath(PAQI_MAIN_REGISTER_PATH);
    url += "?clientfrom=native&client=ios";
    url += webNavigationBarHidden() ? "&adapter=1" : "&adapter=2";
    if (showQiromRegTip())
        url += "&qiromRegTip=1";
    if (supportNoPwdRegister())
        url += "&nopsw=1";
    if (quickUserSignUp())
        url += "&regtype=2";
    url += "#reg";
    return url;
}

std::string PAQIMainManager::forgetPwdUrl() {
    std::string url = PAQIURLFactory::getUrlStringByPath(PAQI_MAIN_FORGET_PWD_PATH);
    url += "?clientfrom=native&client=ios&banner=1&adapter=3";
    if (auto skin = skinUrl())
        url += "&skin=" + *skin;
    return url;
}

// The six binding pages differ in path and in `mobile`, which is true only for binding and
// rebinding a phone number. Those two may carry bindToSmsLogin; the email pages and unbinding a
// phone number do not.
std::string PAQIMainManager::bindingUrl(const char* path, bool mobile) {
    std::string url = PAQIURLFactory::getUrlStringByPath(path);
    addBaseQuery(url);
    checkQuickCallbackAfterExecuteBind(url);
    if (mobile)
        handleMobileBindConflictIfNeeded(url);
    return url;
}

std::string PAQIMainManager::bindMobileUrl() {
    return bindingUrl(PAQI_BIND_MOBILE_PATH, true);
}

std::string PAQIMainManager::bindEmailUrl() {
    return bindingUrl(PAQI_BIND_EMAIL_PATH, false);
}

std::string PAQIMainManager::rebindMobileUrl() {
    return bindingUrl(PAQI_REBIND_MOBILE_PATH, true);
}

std::string PAQIMainManager::rebindEmailUrl() {
    return bindingUrl(PAQI_REBIND_EMAIL_PATH, false);
}

std::string PAQIMainManager::unbindMobileUrl() {
    return bindingUrl(PAQI_UNBIND_MOBILE_PATH, false);
}

std::string PAQIMainManager::unbindEmailUrl() {
    return bindingUrl(PAQI_UNBIND_EMAIL_PATH, false);
}

std::string PAQIMainManager::normalizeAccountUrl() {
    std::string url = PAQIURLFactory::getUrlStringByPath(PAQI_NORMALIZE_ACCOUNT_PATH);
    std::string query;
    addBaseQuery(query);
    // PAQI_NORMALIZE_ACCOUNT_PATH already holds a '?', so the one that opens the base query
    // becomes '&' before the two are joined. Building the query in a string of its own keeps that
    // character at index 0; this relies on addBaseQuery writing the '?' first.
    query[0] = '&';
    url += query + "&showtype=phone&device=wap&adapter=apps";
    return url;
}

std::string PAQIMainManager::accountRecordIndexUrl() {
    std::string url = PAQIURLFactory::getUrlStringByPath(PAQI_RECORD_INDEX_PATH);
    addBaseInfoQuery(url);
    url += "&adapter=3";
    if (auto skin = skinUrl())
        url += "&skin=" + *skin;
    return url;
}

std::string PAQIMainManager::modifyPasswordReturnUrl() {
    std::string home = PAQISettings::stringOr(PAQISettings::kMobileHomeKey, "https://m.example.com");
    // Drops every trailing slash, so a home address set with none, one or two of them still gets a
    // single '/' before the query.
    while (home.ends_with('/'))
        home.pop_back();
    return home + "/?__wp-action=modify_pwd";
}

std::string PAQIMainManager::changePasswordUrl() {
    std::string url = PAQIURLFactory::getUrlStringByPath(PAQI_CHANGE_PASSWORD);
    addBaseInfoQuery(url);
    url += "&adapter=3";
    if (auto skin = skinUrl())
        url += "&skin=" + *skin;
    // The return address has a '?' and a '=' of its own, so it is encoded as a whole to travel as
    // the one value of u.
    url += "&u=" + PAQIStringAdditions::urlEncode(modifyPasswordReturnUrl());
    return url;
}

namespace {

// The enforced binding and account binding pages differ only in their path. An absent adtext or
// adhref leaves its parameter out, while one that is present but empty is written with an empty
// value.
std::string widgetUrl(PAQIMainManager& manager, const char* path, const std::string& token,
                      const std::optional<std::string>& adtext, const std::optional<std::string>& adhref,
                      const std::string& returnURL) {
    std::string url = PAQIURLFactory::getUrlStringByPath(path);
    manager.addBaseInfoQuery(url);
    url += "&adapter=3";
    if (adtext)
        url += "&adtext=" + encoded(adtext);
    if (adhref)
        url += "&adhref=" + encoded(adhref);
    url += "&token=" + PAQIStringAdditions::urlEncode(token);
    url += "&u=" + PAQIStringAdditions::urlEncode(returnURL);
    return url;
}

} // namespace

std::string PAQIMainManager::enforceBindingURLWithToken(const std::string& token,
                                                        const std::optional<std::string>& adtext,
                                                        const std::optional<std::string>& adhref,
                                                        const std::string& returnURL) {
    return widgetUrl(*this, PAQI_ENFORCE_BIND_PATH, token, adtext, adhref, returnURL);
}

std::string PAQIMainManager::accountBindingURLWithToken(const std::string& token,
                                                        const std::optional<std::string>& adtext,
                                                        const std::optional<std::string>& adhref,
                                                        const std::string& returnURL) {
    return widgetUrl(*this, PAQI_ACCOUNT_WIDGET_INIT_PATH, token, adtext, adhref, returnURL);
}

// Does not use addBaseInfoQuery, so token opens the query with '?' here and neither tpl nor the
// client parameters are sent.
std::string PAQIMainManager::getAuthWidgetUrlWithToken(const std::string& token, const std::string& returnURL) {
    std::string url = PAQIURLFactory::getUrlStringByPath(PAQI_AUTH_WIDGET_PATH);
    url += "?token=" + PAQIStringAdditions::urlEncode(token);
    url += "&adapter=3";
    url += "&u=" + PAQIStringAdditions::urlEncode(returnURL);
    if (auto skin = skinUrl())
        url += "&skin=" + encoded(skin);
    return url;
}

// Even the first parameter is joined with '&', so oauth_url has to bring a query of its own.
std::string PAQIMainManager::getOauthUrl(int type) {
    std::string url = PAQIInterfaceFactory::factory()->oauth_url;
    url += "&type=" + std::to_string(type);
    url += "&tpl=" + tpl().value_or("");
    url += "&u=" + PAQIStringAdditions::urlEncode(
                       PAQISettings::stringOr(PAQISettings::kHomeUrlKey, "https://www.example.com/"));
    const int bindMode = shareBindMode();
    // Mode 2 gives explicit and 3 gives optional; any other mode, 0 and 1 included, falls back to
    // implicit.
    url += bindMode == 2 ? "&act=explicit" : bindMode == 3 ? "&act=optional" : "&act=implicit";
    if (isOauthForceLogin())
        url += "&is_force_login=1";
    return url;
}

std::string PAQIMainManager::sinaLoginUrl() {
    return getOauthUrl(2);
}

std::string PAQIMainManager::qqLoginUrl() {
    return getOauthUrl(15);
}

std::string PAQIMainManager::qqWeiboLoginUrl() {
    return getOauthUrl(4);
}

std::string PAQIMainManager::renrenLoginUrl() {
    return getOauthUrl(1);
}

std::string PAQIEnvironmentAddress::text() const {
    return PAQISettings::passportHost(environment) + path;
}

namespace {

// The address of the environment in force among the three; nothing for an
// environment outside them.
std::optional<std::string> ofEnvironment(int environment, const PAQIEnvironmentAddress (&addresses)[3]) {
    // Environments count from 1 and the array from 0, so environment 2 picks addresses[1]. Callers
    // have to list their addresses in the order online, development test, quality test.
    if (environment < 1 || environment > 3)
        return std::nullopt;
    return addresses[environment - 1].text();
}

} // namespace

std::optional<std::string> PAQIMainManager::sinaSSOLoginUrl() {
    return ofEnvironment(environmentType(), {OL_SINA_SSO_URL, RD_SINA_SSO_URL, QA_SINA_SSO_URL});
}

std::optional<std::string> PAQIMainManager::weixinLoginURLString() {
    return ofEnvironment(environmentType(), {OL_WEIXIN_SSO_URL, RD_WEIXIN_SSO_URL, QA_WEIXIN_SSO_URL});
}

std::string PAQIMainManager::qrcodeLoginApp2PcUrl() {
    return PAQIInterfaceFactory::factory()->qrcodeLoginApp2PcUrl;
}

std::string PAQIMainManager::qrcodeLoginPc2AppUrl() {
    return PAQIInterfaceFactory::factory()->qrcodeLoginPc2AppUrl;
}
