/*
 * Shows a bare screen: the content background, laid once the base class has loaded its view.
 */
#include "app/discovery/ZQCDiscoverMainViewController.h"

std::shared_ptr<ZQCDiscoverMainViewController> ZQCDiscoverMainViewController::create() {
    // The constructor is private, out of make_shared's reach.
    return std::shared_ptr<ZQCDiscoverMainViewController>(new ZQCDiscoverMainViewController());
}

void ZQCDiscoverMainViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // The screen's content is still to come.
    showContentBackground();
}
