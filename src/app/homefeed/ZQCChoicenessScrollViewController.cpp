#include "app/homefeed/ZQCChoicenessScrollViewController.h"

std::shared_ptr<ZQCChoicenessScrollViewController> ZQCChoicenessScrollViewController::create() {
    return std::shared_ptr<ZQCChoicenessScrollViewController>(new ZQCChoicenessScrollViewController());
}
