#include "app/photos/ZQCPhotoBrowserViewController.h"

#include "app/photos/ZQCPhotoBrowser.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"

#include "platform/ui/image/Color.h"
#include "platform/ui/view/View.h"

#include <algorithm>

std::shared_ptr<ZQCPhotoBrowserViewController>
ZQCPhotoBrowserViewController::initWithImageUrls(std::vector<std::string> imageUrls, int64_t initialIndex) {
    return std::shared_ptr<ZQCPhotoBrowserViewController>(
        new ZQCPhotoBrowserViewController(std::move(imageUrls), initialIndex));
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
    auto root = view();
    root->setBackgroundColor(ui::Color::black());

    // The browser leaves out empty addresses, so the first picture is counted
    // among the addresses it keeps.
    const auto first = imageUrls_.begin() + std::clamp<int64_t>(initialIndex_, 0, int64_t(imageUrls_.size()));
    const auto skipped = std::count(imageUrls_.begin(), first, std::string());
    photoBrowser_ = ZQCPhotoBrowser::initWithPhotoURLs(
        imageUrls_, static_cast<uint64_t>((first - imageUrls_.begin()) - skipped), nullptr);
    addChildViewController(photoBrowser_);
    auto pictures = photoBrowser_->view();
    pictures->setFrame(root->bounds());
    pictures->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    root->addSubview(pictures);
    photoBrowser_->didMoveToParentViewController(base::sharedFrom(*this));
}
