/*
 * Hosts a full-screen pager of pictures and acts as its delegate. Loading the view filters the
 * addresses, makes the pager and installs it as the screen's own view. The pager's reports then
 * drive the status bar and the dismissal, while rotation calls travel the other way, from the
 * screen to the pager. isShowingPhotos_ records the current status bar state for the system's
 * queries.
 */
#include "app/photos/ZQCPhotoBrowserViewController.h"

#include "app/photos/ZQCIMPhotoView.h"
#include "app/photos/ZQCPictureAddress.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/widgets/ZQCStatusBarOverlay.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/View.h"

std::shared_ptr<ZQCPhotoBrowserViewController>
ZQCPhotoBrowserViewController::initWithImageUrls(std::vector<std::string> imageUrls, int64_t initialIndex) {
    std::shared_ptr<ZQCPhotoBrowserViewController> screen(
        new ZQCPhotoBrowserViewController(std::move(imageUrls), initialIndex));
    // Registered here and not in the constructor, because the observer is the shared pointer,
    // which exists only once construction is done. The callback holds the screen weakly, so the
    // notification centre's copy of it does not keep the screen alive.
    base::NotificationCenter::defaultCenter().addObserver(screen, ui::kApplicationWillEnterForegroundNotification,
                                                          nullptr,
                                                          [weak = std::weak_ptr(screen)](const base::Notification&) {
                                                              if (auto self = weak.lock())
                                                                  self->onAppEnterForeground();
                                                          });
    return screen;
}

ZQCPhotoBrowserViewController::ZQCPhotoBrowserViewController(std::vector<std::string> imageUrls, int64_t initialIndex)
    : imageUrls_(std::move(imageUrls)), initialIndex_(initialIndex) {
}

void ZQCPhotoBrowserViewController::openWithFromViewControl(const std::shared_ptr<ui::ViewController>& from) {
    if (!from)
        return;
    ZQCCategory::safePresentModalViewController(*from, base::sharedFrom(*this), false);
}

void ZQCPhotoBrowserViewController::viewDidLoad() {
    ZQCBaseViewController::viewDidLoad();
    // In any other mode the base class's view stays and photoBrowser_ remains null, which is why
    // the rotation methods test it.
    if (mode_ != kImageUrlsMode)
        return;
    // Only web addresses are fetched; the tapped picture is found among them.
    auto kept = ZQCPictureAddress::webAddresses(imageUrls_, initialIndex_);
    std::shared_ptr<ZQCPhotoBrowserDelegate> self = base::sharedFrom(*this);
    photoBrowser_ = ZQCIMPhotoView::initWithFrame(ui::Screen::main().bounds(), self, std::move(kept.urls), kept.index);
    photoBrowser_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    setView(photoBrowser_);
    // Comes after setView: the pager is asked for its first page only once it is the screen's
    // view.
    photoBrowser_->setInitialPageIndex();
}

void ZQCPhotoBrowserViewController::viewWillAppear(bool animated) {
    ZQCBaseViewController::viewWillAppear(animated);
    auto root = view();
    // The screen can appear again while an earlier cover is still fading. The old cover is taken
    // out first, so two never lie on top of each other.
    if (maskView_)
        maskView_->removeFromSuperview();
    maskView_ = ui::View::create(root->bounds());
    maskView_->setBackgroundColor(ui::Color::black());
    maskView_->setAlpha(1);
    root->addSubview(maskView_);
    // The animation holds the cover itself, so it can fade and remove that very view even after
    // maskView_ points to a newer one.
    auto mask = maskView_;
    ui::ViewAnimation::animate(
        kMaskFadeDuration, [mask] { mask->setAlpha(0); },
        [weak = base::weakFrom(*this), mask](bool) {
            mask->removeFromSuperview();
            auto self = weak.lock();
            // Only the cover that is still current clears the field. Without the comparison, an
            // older fade that ends late would drop the cover of a newer appearance.
            if (self && self->maskView_ == mask)
                self->maskView_.reset();
        });
}

void ZQCPhotoBrowserViewController::viewDidAppear(bool animated) {
    ZQCBaseViewController::viewDidAppear(animated);
    // Waits until the screen has appeared, so the bar goes away once the pictures are up.
    updateStatusBarHidden(true);
}

void ZQCPhotoBrowserViewController::updateStatusBarHidden(bool hidden) {
    ui::Application::shared().setStatusBarHidden(hidden, ui::StatusBarAnimation::Fade);
    if (hidden)
        ZQCStatusBarOverlay::sharedInstance().hideTemporary();
    else
        ZQCStatusBarOverlay::sharedInstance().show();
    // prefersStatusBarHidden answers from this field, so it has to follow the state just set on
    // the application.
    isShowingPhotos_ = hidden;
}

void ZQCPhotoBrowserViewController::onPhotoViewDisMiss() {
    // The bar and its overlay are brought back before the dismissal, whatever the pager reported
    // earlier, so the screen underneath does not return without them.
    updateStatusBarHidden(false);
    dismissViewController(false, [] {});
}

void ZQCPhotoBrowserViewController::onAppEnterForeground() {
    updateStatusBarHidden(true);
}

ui::InterfaceOrientationMask ZQCPhotoBrowserViewController::supportedInterfaceOrientations() const {
    return ui::InterfaceOrientations::AllButUpsideDown;
}

bool ZQCPhotoBrowserViewController::shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const {
    return orientation != ui::InterfaceOrientation::PortraitUpsideDown;
}

void ZQCPhotoBrowserViewController::willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                     double duration) {
    if (photoBrowser_)
        photoBrowser_->willRotateToInterfaceOrientation(orientation, duration);
}

void ZQCPhotoBrowserViewController::willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation,
                                                                              double duration) {
    if (photoBrowser_)
        photoBrowser_->willAnimateRotationToInterfaceOrientation(orientation, duration);
}

void ZQCPhotoBrowserViewController::didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) {
    if (photoBrowser_)
        photoBrowser_->didRotateFromInterfaceOrientation(from);
}
