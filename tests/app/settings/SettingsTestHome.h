#pragma once

#include "app/settings/ZQCServerConfig.h"
#include "app/support/AppTestHome.h"
#include "platform/base/Clock.h"

#include <memory>

namespace zqtest {

inline constexpr const char* kTestPortraitServer = "https://portrait.test";

// A fresh app home (AppTestHome) on a virtual clock, with the portrait
// server and the signature suffix set, for one test.
class SettingsTestHome : public AppTestHome {
public:
    SettingsTestHome() {
        base::Clock::setCurrent(clock_);
        ZQCServerConfig::setCurrent(base::Value(
            base::Dictionary::create({{ZQCServerConfig::kPortraitServerKey, base::Value(kTestPortraitServer)},
                                      {ZQCServerConfig::kSignSuffixKey, base::Value("0123456789abcd")}})));
        restart();
    }
    ~SettingsTestHome() {
        base::Clock::setCurrent(nullptr);
        ZQCServerConfig::setCurrent(base::Value());
    }

    base::VirtualClock& clock() { return *clock_; }

private:
    std::shared_ptr<base::VirtualClock> clock_ = std::make_shared<base::VirtualClock>();
};

} // namespace zqtest
