/*
 * Shows one skin picture at the top of a slide-back screen and offers a static push that builds
 * the screen itself. The picture's view is created once the base class has loaded its own view.
 */
#include "app/uifoundation/ZQCInternetSetupViewController.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

std::shared_ptr<ZQCInternetSetupViewController> ZQCInternetSetupViewController::create() {
    return std::shared_ptr<ZQCInternetSetupViewController>(new ZQCInternetSetupViewController());
}

void ZQCInternetSetupViewController::pushInternetSetupViewController(
    const std::shared_ptr<ui::NavigationController>& navigation) {
    if (navigation)
        navigation->pushViewController(create(), true);
}

void ZQCInternetSetupViewController::viewDidLoad() {
    ZQCSlideBackViewController::viewDidLoad();
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    setTitle(kTitle);
    auto image = ZQCSkinImage::imageForKey("pic_word");
    // A missing picture gives a zero size, so the image view still exists but covers nothing.
    auto size = image ? image->size() : ui::Size{};
    // The x centres a picture 320 points wide: on a 375-point screen it is 27.5.
    setupImageView_ =
        ui::ImageView::create({(static_cast<double>(ZQCScreenWidth()) - 320) / 2, 0, size.width, size.height});
    setupImageView_->setImage(image);
    view()->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    view()->addSubview(setupImageView_);
}
