// The special flows of the passport view: the enhanced login's proxy result,
// account normalisation, the change of password and the WeChat bind page,
// and how a login read from a page reaches the host.

#include "paqi/bridge/PAQIWebView.h"

#include "paqi/bridge/PAQIPageLogin.h"

#include "paqi/common/PAQIDictionaryAddition.h"
#include "paqi/common/PAQIJSONUtility.h"
#include "paqi/common/PAQILogger.h"
#include "paqi/common/PAQINotifications.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/common/PAQIUtils.h"
#include "paqi/common/PAQIXmlDictionaryParser.h"
#include "paqi/enhanced/PAQILoginManager.h"
#include "paqi/manager/PAQIInterfaceFactory.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/manager/PAQIURLFactory.h"
#include "paqi/model/PAQILoginParamManager.h"
#include "paqi/service/PAQIHTTPService.h"
#include "paqi/service/PAQILoginVerifier.h"
#include "paqi/share/PAQILoginShareService.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Url.h"
#include "platform/net/CookieStore.h"

namespace {

// These stand in when an answer brings no error details of its own. The code also goes with the
// refusal text when a login's ticket is not accepted.
constexpr const char* kServerErrorText = "服务器错误，请重试";
constexpr int64_t kServerErrorCode = 500;
constexpr const char* kRefusedLoginText = "登录信息校验失败";

using PAQIDictionaryAddition::filled;

// The delegate gets the error itself; the notification carries none. The post does not depend on a
// delegate being set, so observers hear of a failed login either way.
void tellLoginDelegateFailure(const base::Error& error) {
    if (auto delegate = PAQILoginManager::sharedManager()->loginDelegate())
        delegate->paqiLoginManagerDidLoginFailed(error);
    base::NotificationCenter::defaultCenter().post(kLoginFailNotification);
}

} // namespace

// The enhanced login.

void PAQIWebView::loadLoginVerifyWithURLString(const std::string& url) {
    // The flag goes up before the load starts, so whatever the load triggers already finds it set.
    parseEnhancedLogin_ = true;
    load(url);
}

// The body is handed over byte for byte as a string. An empty body therefore arrives as an empty
// string, while a failed request arrives as nullopt without its error.
void PAQIWebView::getLoginProxyResultWithURL(const std::string& url,
                                             std::function<void(std::optional<std::string>)> callback) {
    PAQIHTTPService::sharedInstance()->getWithInterface(
        url, nullptr,
        [callback](base::Data body) {
            if (callback)
                callback(std::string(body.begin(), body.end()));
        },
        [callback](base::Error) {
            if (callback)
                callback(std::nullopt);
        });
}

// Unwraps two formats: JSON whose data.xml field holds an XML text, and in that text the login
// fields under data/res, as in {"data":{"xml":"<client><data><res>...</res></data></client>"}}.
// Each missing layer yields an empty value instead of returning early, so one test on xml covers
// them all.
void PAQIWebView::parseEnhancedLoginWithString(const std::optional<std::string>& text) {
    auto parsed = text ? PAQIJSONUtility::objectFromJSONString(*text) : base::Value();
    auto answer = parsed.dictionary();
    auto data = answer ? answer->get("data") : base::Value();
    auto dataFields = data.dictionary();
    auto xml = dataFields ? PAQIDictionaryAddition::stringForKey(*dataFields, "xml") : std::nullopt;
    // The match is exact: leading white space or an attribute on the client element fails it. No
    // error fields have been read yet, so the failure goes out with the default text and code.
    if (!xml || !xml->starts_with("<client>")) {
        loginFailedWithErrorInfo(nullptr);
        return;
    }
    auto document = PAQIXmlDictionary::dictionaryWithXMLString(*xml);
    auto node = document ? document->get("data") : base::Value();
    auto errorInfo = node.dictionary();
    // The data node goes along as error info, so an answer without res still reports its own errno
    // and errmsg.
    parseLoginWithLoginInfo(errorInfo ? errorInfo->get("res") : base::Value(), errorInfo);
}

// The JSON is the text content of the page's body, so the markup is parsed as XML first and then
// stripped. A body that does not parse is passed on as nullopt and ends as a failed login.
void PAQIWebView::parseEnhancedLoginWith(ui::WebView& view) {
    auto body =
        PAQIXmlDictionary::dictionaryWithXMLString(view.stringByEvaluatingJavaScript("document.body.innerHTML"));
    parseEnhancedLoginWithString(body ? std::optional(PAQIXmlDictionary::innerText(*body)) : std::nullopt);
}

void PAQIWebView::parseLoginWithLoginInfo(const base::Value& loginInfo,
                                          const std::shared_ptr<base::Dictionary>& errorInfo) {
    auto info = loginInfo.dictionary();
    if (!info) {
        loginFailedWithErrorInfo(errorInfo);
        return;
    }
    PAQITOLoginModel model;
    model.uid = PAQIDictionaryAddition::stringForKey(*info, "uid");
    model.nxuss = PAQIDictionaryAddition::stringForKey(*info, "nxuss");
    model.displayname = PAQIDictionaryAddition::stringForKey(*info, "displayname");
    // Checked before the remaining fields are read, since uid is dereferenced further down.
    if (!model.isValid()) {
        loginFailedWithErrorInfo(errorInfo);
        return;
    }
    model.uname = PAQIDictionaryAddition::stringForKey(*info, "uname");
    // A login without these two tokens still counts; they become empty strings, whereas a missing
    // uname stays absent.
    model.ptoken = PAQIDictionaryAddition::stringForKey(*info, "ptoken").value_or("");
    model.stoken = PAQIDictionaryAddition::stringForKey(*info, "stoken").value_or("");
    model.app = PAQIMainManager::sharedManager()->appName();
    std::shared_ptr<base::Dictionary> action;
    auto accounttype = PAQIDictionaryAddition::stringForKey(*info, "accounttype");
    auto ubi = PAQIDictionaryAddition::stringForKey(*info, "ubi");
    // Built only when both accounttype and ubi are present. Without them the login is still
    // reported, and no action info is saved.
    if (accounttype && ubi)
        action = base::Dictionary::create({{"uid", *model.uid}, {"accounttype", *accounttype}, {"ubi", *ubi}});
    // Saving is left to the callback given to report, so nothing is written here before the login
    // has been dealt with. The action is captured by value because this call may return first.
    PAQIPageLogin::report(model, PAQIPageLogin::notificationName(), [action] {
        if (action)
            PAQILoginManager::sharedManager()->saveLoginActionInfo(action);
    });
}

// Without error info the defaults stand. With it, errno replaces the code, but errmsg replaces the
// text only when it is not empty: errno 3 with an empty errmsg gives code 3 and the default text.
void PAQIWebView::loginFailedWithErrorInfo(const std::shared_ptr<base::Dictionary>& errorInfo) {
    int64_t code = kServerErrorCode;
    std::string message = kServerErrorText;
    if (errorInfo) {
        code = PAQIDictionaryAddition::integerForKey(*errorInfo, "errno");
        auto text = PAQIDictionaryAddition::stringForKey(*errorInfo, "errmsg");
        if (filled(text))
            message = *text;
    }
    tellLoginDelegateFailure(base::Error(message, code));
}

// Account normalisation.

void PAQIWebView::loadAccountNormalizationURLWithNxuss(const std::string& nxuss, LoginCallback callback) {
    loadAccountNormalizationURLWithNxuss(nxuss, false, std::move(callback));
}

void PAQIWebView::loadAccountNormalizationURLWithNxuss(const std::string& nxuss, bool persistentNxuss,
                                                       LoginCallback callback) {
    // A host that passes no ticket hears so; nothing loads.
    if (nxuss.empty()) {
        if (callback)
            callback(std::nullopt, base::Error("调用loadAccountNormalizationURLWithNxuss:persistentNxuss:callback:"
                                               "接口时，传入的nxuss不能为空",
                                               -1));
        return;
    }
    // Set only after the ticket check, so a refused call leaves an earlier flow's flag and
    // callback alone. One callback is kept; a further call replaces it.
    parseAccountNormalization_ = true;
    accountNormalizationBlock_ = std::move(callback);
    // The parameter is joined with "&", so the configured address must already contain a query. A
    // missing tpl is sent as an empty value.
    std::string url = PAQIInterfaceFactory::factory()->accountNormalizationUrl +
                      "&tpl=" + PAQIStringAdditions::urlEncode(PAQIMainManager::sharedManager()->tpl().value_or(""));
    load(url, {getCookie("NXUSS", nxuss, PAQIURLFactory::cookieDomainName(), "/")}, persistentNxuss);
}

// Expects a body of the form client/data. Another page makes this return silently and leaves the
// callback in place, so a later page of the same flow can still deliver the result.
void PAQIWebView::parseAccountNormalizationWith(ui::WebView& view) {
    // Only the passport's own page speaks for the account.
    if (!showsPassportPage())
        return;
    auto document = PAQIXmlDictionary::dictionaryWithXMLString(
        base::trim(view.stringByEvaluatingJavaScript("document.body.innerHTML")));
    if (!document || PAQIXmlDictionary::nodeName(*document) != "client")
        return;
    auto node = document->get("data");
    auto data = node.dictionary();
    if (!data)
        return;
    // A copy, because both results below are delivered by lambdas that capture the callback and
    // not the view; they need no live view to reach the host.
    auto callback = accountNormalizationBlock_;
    if (!callback)
        return;
    const auto* code = data->find("errno");
    // An errno that is absent, or cannot be read as an integer, counts as 0 and goes on to the
    // ticket check.
    if (code && PAQIDictionaryAddition::integerOf(*code).value_or(0) != 0) {
        auto message = PAQIDictionaryAddition::stringForKey(*data, "errmsg");
        base::Error error(filled(message) ? *message : "未知错误",
                          PAQIDictionaryAddition::integerOf(*code).value_or(0));
        // Posted, so the host's callback does not run in the middle of reading the page.
        base::RunLoop::main().post([callback, error] { callback(std::nullopt, error); });
        return;
    }
    auto model = PAQILoginModel::initWithDictionary(data);
    // Filled in before the conversion and before the copy for the callback, so both carry a value.
    if (!model->ptoken)
        model->ptoken = "";
    auto transfer = PAQIUtils::transferLoginModelFromAPIModel(*model);
    // The converted model is what gets verified, but the host receives the login as read from the
    // page. It is copied into the lambda because the local model may be gone when the answer
    // arrives.
    PAQILoginVerifier::verify(transfer, [callback, login = *model](bool accepted) {
        if (accepted)
            callback(login, std::nullopt);
        else
            callback(std::nullopt, base::Error(kRefusedLoginText, kServerErrorCode));
    });
}

// Change of password.

void PAQIWebView::loadModifyPasswordURLWithNxuss(const std::string& nxuss, bool persistentNxuss,
                                                 LoginCallback callback) {
    // Answered at once with code -1, before the flag or the stored callback changes and before
    // anything loads.
    if (nxuss.empty()) {
        if (callback)
            callback(
                std::nullopt,
                base::Error("调用loadModifyPasswordURLWithNxuss:persistentNxuss:callback:接口时，传入的nxuss不能为空",
                            -1));
        return;
    }
    parseModifyPassword_ = true;
    modifyPasswordBlock_ = std::move(callback);
    // The same ticket is sent under two cookie names, both on the passport's cookie domain and for
    // the whole site.
    const std::string host = PAQIURLFactory::cookieDomainName();
    load(PAQIMainManager::sharedManager()->changePasswordUrl(),
         {getCookie("BIND_NXUSS", nxuss, host, "/"), getCookie("NXUSS", nxuss, host, "/")}, persistentNxuss);
}

// The WeChat bind page.

void PAQIWebView::loadWeiXinBindURLWithCode(const std::optional<std::string>& code) {
    auto params = PAQILoginParamManager::sharedInstance();
    auto mkey = params->mkey();
    auto appId = params->wxAppId();
    auto address = PAQIMainManager::sharedManager()->weixinLoginURLString();
    // All four values are dereferenced below, so one missing value ends the call here. There is no
    // callback in this flow; the log line is the only sign.
    if (!filled(code) || !filled(mkey) || !filled(appId) || !address) {
        PAQILogger::writeLog("微信登录参数错误");
        return;
    }
    // The query starts here, so the configured address must not have one. The values are encoded
    // so that a "&" or "=" inside them cannot split the query.
    std::string url = *address + "?display=native&code=" + PAQIStringAdditions::urlEncode(*code) +
                      "&mkey=" + PAQIStringAdditions::urlEncode(*mkey) +
                      "&appid=" + PAQIStringAdditions::urlEncode(*appId);
    auto parsed = base::Url::parse(url);
    if (!parsed)
        return;
    // Drops the leading dot, so that ".a.b" becomes "a.b" and the suffix test matches cookies
    // stored under either form. The setting must not be empty, as substr(1) throws on an empty
    // string.
    std::string accountDomain = PAQISettings::cookieDomain().substr(1);
    bool hasMkey = false;
    for (const auto& cookie : net::CookieStore::shared().cookiesForUrl(*parsed)) {
        if (cookie.name == "mkey" && cookie.domain.ends_with(accountDomain))
            hasMkey = true;
    }
    // An mkey cookie already in the store is left as it is, whatever its value; otherwise one is
    // added for the bind page's own host.
    if (hasMkey)
        load(url);
    else
        load(url, {createCookieForNxuss(getCookie("mkey", *mkey, parsed->host(), "/"))});
}
