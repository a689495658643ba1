#include "app/friends/ZQCMessageViewController.h"

std::shared_ptr<ZQCMessageViewController> ZQCMessageViewController::create() {
    return std::shared_ptr<ZQCMessageViewController>(new ZQCMessageViewController());
}

void ZQCMessageViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // The screen's content is still to come.
    showContentBackground();
}
