#pragma once

#include "mxp/core/MXPSingleton.h"

#include <cstdint>

// The video kit bridge's switches as the settings sync hands them out: the
// longest recording and whether recording and playing are offered. Plain
// stores; main thread only.
class ZQCXiaoYingManager : public MXPSingleton<ZQCXiaoYingManager> {
public:
    int64_t xiaoYingDuration() const { return xiaoYingDuration_; }
    void setXiaoYingDuration(int64_t seconds) { xiaoYingDuration_ = seconds; }
    bool enableXiaoYingWrite() const { return enableXiaoYingWrite_; }
    void setEnableXiaoYingWrite(bool enable) { enableXiaoYingWrite_ = enable; }
    bool enableXiaoYingShow() const { return enableXiaoYingShow_; }
    void setEnableXiaoYingShow(bool enable) { enableXiaoYingShow_ = enable; }

    void resetForTesting() {
        xiaoYingDuration_ = 0;
        enableXiaoYingWrite_ = enableXiaoYingShow_ = false;
    }

private:
    friend class MXPSingleton<ZQCXiaoYingManager>;
    ZQCXiaoYingManager() = default;

    int64_t xiaoYingDuration_ = 0;
    bool enableXiaoYingWrite_ = false;
    bool enableXiaoYingShow_ = false;
};
