#pragma once

#include "app/share/FMShareComponent.h"

#include <cstdint>
#include <map>
#include <memory>

namespace base {
class Url;
}

// The share kit's registry: one component per outside share type, made on
// first request and kept for the process. Main thread only.
class FMSocialFactory {
public:
    enum ShareType : int32_t {
        kWeixinFriend = 2,
        kWeixin = 3,
        kSina = 4,
        kQZone = 5,
        kTencentWeibo = 6,
    };

    static FMSocialFactory& getInstance();

    // The component of an outside share type; nothing for the in-app types
    // and any other number.
    std::shared_ptr<FMShareComponent> getShareComponent(int32_t type);
    // The zone, micro-blog and other micro-blog components report to
    // `delegate` from now on; the chat components report to nobody.
    void registerAllComponent(const std::shared_ptr<FMShareComponentDelegate>& delegate);

    // Whether an outside service's kit took the URL its application answered
    // with; no such kit is part of this platform, so none does.
    static bool handleOpenURL(const base::Url& url);

    void resetForTesting() { components_.clear(); }

private:
    FMSocialFactory() = default;

    std::map<int32_t, std::shared_ptr<FMShareComponent>> components_;
};
