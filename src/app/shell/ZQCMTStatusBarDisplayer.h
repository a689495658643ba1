#pragma once

#include "app/widgets/ZQCStatusBarOverlay.h"

#include <memory>

// The status-bar strip's delegate: a tap on the shown message opens the
// screen of its kind (the overlay's `zequaMessageType`) through the global
// message controller. Made once at launch. Main thread only.
class ZQCMTStatusBarDisplayer final : public ZQCStatusBarOverlayDelegate {
public:
    // Makes the displayer on first use and makes it the overlay's delegate.
    static const std::shared_ptr<ZQCMTStatusBarDisplayer>& sharedInstance();

    void statusBarOverlayDidRecognizeGesture(int32_t messageType) override;

    ZQCMTStatusBarDisplayer() = default;
};
