#include "app/friends/ZQCMessageViewController.h"

std::shared_ptr<ZQCMessageViewController> ZQCMessageViewController::create() {
    return std::shared_ptr<ZQCMessageViewController>(new ZQCMessageViewController());
}
