#include "app/discovery/ZQCDiscoverMainViewController.h"

std::shared_ptr<ZQCDiscoverMainViewController> ZQCDiscoverMainViewController::create() {
    return std::shared_ptr<ZQCDiscoverMainViewController>(new ZQCDiscoverMainViewController());
}
