/*
 * Creates the controller, whose constructor is private, through a factory and shows the base
 * class's content background once the view has loaded.
 */
#include "app/homefeed/ZQCChoicenessScrollViewController.h"

std::shared_ptr<ZQCChoicenessScrollViewController> ZQCChoicenessScrollViewController::create() {
    return std::shared_ptr<ZQCChoicenessScrollViewController>(new ZQCChoicenessScrollViewController());
}

void ZQCChoicenessScrollViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // The screen's content is still to come.
    showContentBackground();
}
