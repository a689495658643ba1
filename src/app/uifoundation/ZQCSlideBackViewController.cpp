/*
 * Creates the plain screen and supplies the default clean-up, a single static call that dismisses
 * the progress HUD.
 */
#include "app/uifoundation/ZQCSlideBackViewController.h"

#include "app/widgets/ZQCProgressHUD.h"

std::shared_ptr<ZQCSlideBackViewController> ZQCSlideBackViewController::create() {
    return std::shared_ptr<ZQCSlideBackViewController>(new ZQCSlideBackViewController());
}

void ZQCSlideBackViewController::cleanBeforeReturn() {
    ZQCProgressHUD::dismiss();
}
