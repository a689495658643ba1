#pragma once

#include <string>

// The passport's page paths on the page host of the environment in force.
inline constexpr const char* PAQI_MAIN_LOGIN_PATH = "/passport/login";
inline constexpr const char* PAQI_MAIN_SHARE_LOGIN_PATH = "/passport/login";
inline constexpr const char* PAQI_MAIN_REGISTER_PATH = "/passport/login";
inline constexpr const char* PAQI_MAIN_FORGET_PWD_PATH = "/passport/getpass";
inline constexpr const char* PAQI_BIND_MOBILE_PATH = "/wp/bindwidget-bindmobile";
inline constexpr const char* PAQI_BIND_EMAIL_PATH = "/wp/bindwidget-bindemail";
inline constexpr const char* PAQI_REBIND_MOBILE_PATH = "/wp/bindwidget-rebindmobile";
inline constexpr const char* PAQI_REBIND_EMAIL_PATH = "/wp/bindwidget-rebindemail";
inline constexpr const char* PAQI_UNBIND_MOBILE_PATH = "/wp/bindwidget-unbindmobile";
inline constexpr const char* PAQI_UNBIND_EMAIL_PATH = "/wp/bindwidget-unbindemail";
inline constexpr const char* PAQI_NORMALIZE_ACCOUNT_PATH = "/v2/?bindingaccount";
inline constexpr const char* PAQI_ENFORCE_BIND_PATH = "/wp/unitewidget";
inline constexpr const char* PAQI_ACCOUNT_WIDGET_INIT_PATH = "/wp/accountwidget-init";
inline constexpr const char* PAQI_AUTH_WIDGET_PATH = "/passport/authwidget";
inline constexpr const char* PAQI_RECORD_INDEX_PATH = "/wp/recordindex";
inline constexpr const char* PAQI_CHANGE_PASSWORD = "/wp/wappassword";

// An address on the passport host of one environment (1 online, 2
// development test, 3 quality test). The hosts are settings, so the text is
// made when it is asked for.
struct PAQIEnvironmentAddress {
    int environment;
    const char* path;

    std::string text() const;
};

// Single sign-on through Sina Weibo and the page that binds a WeChat login.
inline constexpr PAQIEnvironmentAddress OL_SINA_SSO_URL{1, "/kestrel/account/ssologin"};
inline constexpr PAQIEnvironmentAddress RD_SINA_SSO_URL{2, "/kestrel/account/ssologin"};
inline constexpr PAQIEnvironmentAddress QA_SINA_SSO_URL{3, "/kestrel/account/ssologin"};
inline constexpr PAQIEnvironmentAddress OL_WEIXIN_SSO_URL{1, "/kestrel/account/afterauth"};
inline constexpr PAQIEnvironmentAddress RD_WEIXIN_SSO_URL{2, "/kestrel/account/afterauth"};
inline constexpr PAQIEnvironmentAddress QA_WEIXIN_SSO_URL{3, "/kestrel/account/afterauth"};
