#pragma once

#include "mxp/core/MXPSingleton.h"

#include <deque>
#include <memory>
#include <string>

namespace ui {
class DisplayLink;
}

// The frame rate while a page scrolls: a display link notes every frame's
// interval while enabled, and the lowest and average rate are worked out
// over the latest 320 intervals. The history survives disable and enable,
// so the first interval after enable spans the whole pause. Main thread only.
class ZQCFPSMonitor : public MXPSingleton<ZQCFPSMonitor> {
public:
    static constexpr size_t kMaxHistory = 320;

    // The link runs on the animation clock only between enable and disable.
    void enable();
    void disable();
    bool isEnabled() const;

    // Whole numbers; 0 before the first figures.
    double minFPS() const { return minFPS_; }
    double averageFPS() const { return avgFPS_; }
    std::string minFPSString() const;
    std::string averageFPSString() const;

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCFPSMonitor>;
    ZQCFPSMonitor();

    void tick(double timestamp);
    void workOutFigures();

    std::shared_ptr<ui::DisplayLink> displayLink_;
    double displayLinkTickTimeLast_ = 0;
    double lastUpdateTime_ = 0;
    double minFPS_ = 0;
    double avgFPS_ = 0;
    // Newest first.
    std::deque<double> historyDTList_;
};
