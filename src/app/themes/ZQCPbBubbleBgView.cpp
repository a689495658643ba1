/*
 * Shows the picture of an address stretched over the view, asking the shared cache first and the
 * picture manager second. A load records the address and stretch points, then its Loader hands the
 * answer to show(), which stretches, caches and sets the picture. bubbleURL_ and loader_ together
 * name the load in flight, so cancelling needs both.
 */
#include "app/themes/ZQCPbBubbleBgView.h"

#include "app/media/ZQCWebImageManager.h"
#include "app/themes/ZQCPbBubbleBgViewCache.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/view/GestureRecognizer.h"

#include <algorithm>

// Hears one load for the view; a cancelled load's loader is dropped, so a
// late answer reaches nobody.
class ZQCPbBubbleBgView::Loader final : public ZQCWebImageManagerDelegate {
public:
    // Weak, since the view owns its loader; a strong pointer back would keep the view from ever
    // being destroyed.
    explicit Loader(std::weak_ptr<ZQCPbBubbleBgView> view) : view_(std::move(view)) {}
    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        auto view = view_.lock();
        auto image = ZQCImageLoadDescription::loadedImage(success, description);
        if (view && image)
            view->show(image);
    }

private:
    std::weak_ptr<ZQCPbBubbleBgView> view_;
};

std::shared_ptr<ZQCPbBubbleBgView> ZQCPbBubbleBgView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCPbBubbleBgView>(new ZQCPbBubbleBgView(frame));
}

ZQCPbBubbleBgView::~ZQCPbBubbleBgView() {
    if (loader_ && bubbleURL_)
        ZQCWebImageManager::sharedInstance()->cancelLoadWithURL(*bubbleURL_, loader_.get());
}

void ZQCPbBubbleBgView::loadBubbleBgImage(const std::string& url, int64_t standardWidth, int64_t bottom, int64_t left) {
    if (url.empty())
        return;
    // Comes before the new address is stored: it needs the old bubbleURL_ to name the load, and
    // clears it afterwards.
    cancelLoadBubbleBgImage();
    bubbleURL_ = url;
    standardWidth_ = standardWidth;
    bottom_ = bottom;
    left_ = left;
    // Another floor of this width drew the bubble already.
    if (auto kept = ZQCPbBubbleBgViewCache::sharedInstance().getPbBubbleBgViewImage(url, viewWidth())) {
        setImage(kept);
        return;
    }
    loader_ = std::make_shared<Loader>(std::static_pointer_cast<ZQCPbBubbleBgView>(sharedView()));
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader_);
}

void ZQCPbBubbleBgView::show(const std::shared_ptr<const ui::Image>& image) {
    // Stretched at the picture's own stretch points: everything left of and
    // above (left, bottom) keeps its size.
    const ui::Size size = image->size();
    // The upper bound is held at 0 or more, so the clamp stays valid even for a picture without
    // height or width.
    const double bottom = std::clamp(static_cast<double>(bottom_), 0.0, std::max(size.height - 1, 0.0));
    const double left = std::clamp(static_cast<double>(left_), 0.0, std::max(size.width - 1, 0.0));
    // The insets leave one point to stretch each way: a picture 40 wide and 30 high with left 20
    // and bottom 12 gets top 17, left 20, bottom 12, right 19.
    auto stretched = image->resizableImage({size.height - bottom - 1, left, bottom, size.width - left - 1});
    auto& cache = ZQCPbBubbleBgViewCache::sharedInstance();
    // The first picture stored for an address and width stays until the cache is cleared. The
    // width is tested here because the setter does not refuse 0.
    if (bubbleURL_ && viewWidth() > 0 && !cache.getPbBubbleBgViewImage(*bubbleURL_, viewWidth()))
        cache.setPbBubbleBgViewImage(stretched, *bubbleURL_, viewWidth());
    setImage(std::move(stretched));
}

int64_t ZQCPbBubbleBgView::viewWidth() const {
    // The fraction is cut off, so views 320 and 320.5 wide share one cache entry.
    return static_cast<int64_t>(frame().width());
}

void ZQCPbBubbleBgView::cancelLoadBubbleBgImage() {
    if (loader_ && bubbleURL_)
        ZQCWebImageManager::sharedInstance()->cancelLoadWithURL(*bubbleURL_, loader_.get());
    loader_.reset();
    bubbleURL_.reset();
}

void ZQCPbBubbleBgView::removeAllGestures() {
    // A copy of the list, so removing recognizers does not change what the loop walks over.
    auto recognizers = gestureRecognizers();
    for (const auto& recognizer : recognizers)
        removeGestureRecognizer(recognizer);
}
