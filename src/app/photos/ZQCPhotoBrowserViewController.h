#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ZQCZoomingPhotoBrowser;

// The full-screen screen of a list of pictures given by address, shown over
// black and opened on the tapped one. A feature screen makes it, opens it
// from itself and lets it go: the presenting screen holds it while it shows.
// The pictures page in the shared zooming browser, a child screen filling
// this one's view; closing the browser (a tap on a picture) dismisses this
// screen.
class ZQCPhotoBrowserViewController : public ZQCBaseViewController {
public:
    // Mode 1 of the viewer: a list of picture addresses.
    static constexpr int32_t kImageUrlsMode = 1;

    static std::shared_ptr<ZQCPhotoBrowserViewController> initWithImageUrls(std::vector<std::string> imageUrls,
                                                                            int64_t initialIndex);

    int32_t mode() const { return mode_; }
    const std::vector<std::string>& imageUrls() const { return imageUrls_; }
    int64_t initialIndex() const { return initialIndex_; }
    // Made with the view.
    const std::shared_ptr<ZQCZoomingPhotoBrowser>& photoBrowser() const { return photoBrowser_; }

    // Presents this screen from `from` without animation; nothing without a
    // screen to present from.
    void openWithFromViewControl(const std::shared_ptr<ui::ViewController>& from);

    void viewDidLoad() override;
    bool prefersStatusBarHidden() const override { return true; }

protected:
    ZQCPhotoBrowserViewController(std::vector<std::string> imageUrls, int64_t initialIndex);

private:
    int32_t mode_ = kImageUrlsMode;
    std::vector<std::string> imageUrls_;
    int64_t initialIndex_ = 0;
    std::shared_ptr<ZQCZoomingPhotoBrowser> photoBrowser_;
};
