#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// Typed pushes (an "ext" with "tp") and the device token. A typed push for
// the right user becomes "ZQCPushNotification" with the screen's message
// type; the tab bar opens that screen. Main thread only.
class ZQCApnsPushManager : public MXPSingleton<ZQCApnsPushManager> {
public:
    static constexpr const char* kPushNotification = "ZQCPushNotification";
    static constexpr const char* kMsgTypeKey = "msgType";
    static constexpr const char* kAppStatusKey = "appStatus";

    static const std::shared_ptr<ZQCApnsPushManager>& sharedZQCApnsPushManager() { return sharedInstance(); }

    // The message type a "tp" stands for when the push is addressed as its
    // type requires (to the current user, or for some types from another),
    // or nothing.
    static std::optional<int> msgTypeOf(const std::string& tp, bool addressedToCurrentUser);

    // Posts "ZQCPushNotification" for a typed push; `appStatus` is whether
    // the application was active when the push came.
    void parserApnsPushDic(const std::shared_ptr<base::Dictionary>& ext, bool appStatus);

    // The device token as lower-case hexadecimal text.
    void storeApnsToken(std::string token) { apnsToken_ = std::move(token); }
    const std::optional<std::string>& apnsToken() const { return apnsToken_; }

    void resetForTesting() { apnsToken_.reset(); }

private:
    friend class MXPSingleton<ZQCApnsPushManager>;
    ZQCApnsPushManager() = default;

    std::optional<std::string> apnsToken_;
};
