/*
 * Connects the overlay's taps to the message controller, passing the type number on unchanged.
 */
#include "app/shell/ZQCMTStatusBarDisplayer.h"

#include "app/shell/ZQCGlobalMsgController.h"

const std::shared_ptr<ZQCMTStatusBarDisplayer>& ZQCMTStatusBarDisplayer::sharedInstance() {
    static const std::shared_ptr<ZQCMTStatusBarDisplayer> displayer = [] {
        auto made = std::make_shared<ZQCMTStatusBarDisplayer>();
        // Registering inside the static's initialiser makes it happen once; the static pointer
        // then keeps the delegate alive.
        ZQCStatusBarOverlay::sharedInstance().setStatusBarDelegate(made);
        return made;
    }();
    return displayer;
}

void ZQCMTStatusBarDisplayer::statusBarOverlayDidRecognizeGesture(int32_t messageType) {
    ZQCGlobalMsgController::sharedInstance()->redirectMsgWithType(messageType);
}
