#pragma once

#include "mxp/core/MXPSingleton.h"

#include <string>

// The current skin bundle: "DefaultRes" is the day skin, any other name a
// night or festival skin. A switch posts kZQCResSwitchNotification. Main
// thread.
class ZQCResManager : public MXPSingleton<ZQCResManager> {
public:
    static constexpr const char* kDefaultBundleName = "DefaultRes";
    static constexpr const char* kSwitchNotification = "kZQCResSwitchNotification";

    const std::string& bundleName() const { return bundleName_; }
    // Makes `name` the current skin and announces it.
    void switchToBundle(std::string name);

    // Back to the day skin, without any skin's installed colours.
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCResManager>;
    ZQCResManager() = default;

    std::string bundleName_ = kDefaultBundleName;
};
