#pragma once

#include "mxp/core/MXPSingleton.h"

// Loading images straight from CDN addresses; portraits use it when the
// server switch allows.
class ZQCCDNIPDirectConnect : public MXPSingleton<ZQCCDNIPDirectConnect> {
public:
    void setProtraitCdnSwitch(bool on) { protraitCdnSwitch_ = on; }
    bool protraitCdnSwitch() const { return protraitCdnSwitch_; }

    void resetForTesting() { protraitCdnSwitch_ = false; }

private:
    friend class MXPSingleton<ZQCCDNIPDirectConnect>;
    ZQCCDNIPDirectConnect() = default;

    bool protraitCdnSwitch_ = false;
};
