#include "app/forum/ZQCFRSBaseViewController.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCStatusHUD.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"

void ZQCFRSBaseViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    // A bar item of the back picture without an action: the page's own bar
    // holds the working back button.
    auto image = ZQCSkinImage::imageForKey("icon_back_bar");
    auto item = ui::Button::create(ui::ButtonType::Custom,
                                   {0, 0, image ? image->size().width : 0, image ? image->size().height : 0});
    item->setImage(image);
    ZQCCategory::setLeftBarItem(*this, item);
}

void ZQCFRSBaseViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated && !presentedViewController());
}

void ZQCFRSBaseViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    if (auto navigation = navigationController(); navigation && !animated)
        navigation->setNavigationBarHidden(true, false);
}

void ZQCFRSBaseViewController::viewWillDisappear(bool animated) {
    auto presented = presentedViewController();
    // A modal navigation keeps its own bar; the page's is given back to
    // every other screen that follows it.
    if (!std::dynamic_pointer_cast<ui::NavigationController>(presented)) {
        if (auto navigation = navigationController())
            navigation->setNavigationBarHidden(false, animated && !presented);
    }
    ZQCStatusHUD::dismiss();
    ZQCSlideBackViewController::viewWillDisappear(animated);
}
