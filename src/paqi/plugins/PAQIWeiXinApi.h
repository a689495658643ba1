#pragma once

#include <memory>
#include <optional>
#include <string>

// The WeChat open SDK as the passport's WeChat login calls it: register the
// application, ask WeChat to authorise, and take back the answer WeChat
// opens the application with. This platform has no WeChat: the installed
// API is one that never authorises until the host or a test installs
// another.
struct PAQIWeiXinAuthResponse {
    int errCode = 0;
    std::optional<std::string> code;
    std::optional<std::string> state;
};

class PAQIWeiXinApiDelegate {
public:
    virtual ~PAQIWeiXinApiDelegate() = default;
    virtual void onResp(const PAQIWeiXinAuthResponse& response) = 0;
};

class PAQIWeiXinApi {
public:
    virtual ~PAQIWeiXinApi() = default;
    virtual bool registerApp(const std::string& appId, const std::string& description) = 0;
    virtual bool sendAuthRequest(const std::string& scope, const std::string& state) = 0;
    virtual bool handleOpenURL(const std::string& url, PAQIWeiXinApiDelegate& delegate) = 0;

    static std::shared_ptr<PAQIWeiXinApi> shared();
    // nullptr goes back to the absent one.
    static void setShared(std::shared_ptr<PAQIWeiXinApi> api);
};
