#pragma once

#include "app/photos/ZQCPhotoBrowserBaseView.h"
#include "app/uifoundation/ZQCBaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The full-screen screen of a list of pictures given by address, shown over
// black and opened on the tapped one. A feature screen makes it, opens it
// from itself and lets it go: the presenting screen holds it while it shows.
// Its view is the pager of the pictures (ZQCIMPhotoView), which reports to it:
// the status bar hides while the pictures show (again after every return to
// the foreground) and comes back with its message overlay when the pager
// starts closing; once the pager has faded out the screen is dismissed
// without animation. A black cover fades out as the screen comes into view.
// It turns with the device, except upside down.
class ZQCPhotoBrowserViewController : public ZQCBaseViewController, public ZQCPhotoBrowserDelegate {
public:
    // The list of picture addresses; a thread's picture info (0) is not shown
    // by this screen.
    static constexpr int32_t kImageUrlsMode = 1;
    static constexpr double kMaskFadeDuration = 0.5;

    static std::shared_ptr<ZQCPhotoBrowserViewController> initWithImageUrls(std::vector<std::string> imageUrls,
                                                                            int64_t initialIndex);

    int32_t mode() const { return mode_; }
    const std::vector<std::string>& imageUrls() const { return imageUrls_; }
    int64_t initialIndex() const { return initialIndex_; }
    // Made with the view, and the view itself.
    const std::shared_ptr<ZQCPhotoBrowserBaseView>& photoBrowser() const { return photoBrowser_; }
    // There while it fades.
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    bool isShowingPhotos() const { return isShowingPhotos_; }

    // Presents this screen from `from` without animation; nothing without a
    // screen to present from.
    void openWithFromViewControl(const std::shared_ptr<ui::ViewController>& from);

    // ZQCPhotoBrowserDelegate
    void updateStatusBarHidden(bool hidden) override;
    void onPhotoViewDisMiss() override;
    void onAppEnterForeground();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    bool prefersStatusBarHidden() const override { return isShowingPhotos_; }
    bool shouldAutorotate() const override { return true; }
    ui::InterfaceOrientationMask supportedInterfaceOrientations() const override;
    bool shouldAutorotateToInterfaceOrientation(ui::InterfaceOrientation orientation) const;
    void willRotateToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration) override;
    void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation orientation, double duration);
    void didRotateFromInterfaceOrientation(ui::InterfaceOrientation from) override;

protected:
    ZQCPhotoBrowserViewController(std::vector<std::string> imageUrls, int64_t initialIndex);

private:
    int32_t mode_ = kImageUrlsMode;
    std::vector<std::string> imageUrls_;
    int64_t initialIndex_ = 0;
    std::shared_ptr<ZQCPhotoBrowserBaseView> photoBrowser_;
    std::shared_ptr<ui::View> maskView_;
    bool isShowingPhotos_ = false;
};
