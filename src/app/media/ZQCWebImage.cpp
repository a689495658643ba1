#include "app/media/ZQCWebImage.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Screen.h"

#include <cmath>
#include <map>

namespace {


// The delegate of one view's loads; the view is not kept alive by it.
class ImageViewLoader final : public base::SharedRoot, public ZQCWebImageManagerDelegate {
public:
    explicit ImageViewLoader(const std::shared_ptr<ui::ImageView>& view) : view_(view) {}

    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        auto view = view_.lock();
        if (!success || !view || !description->imageData)
            return;
        const auto& record = description->imageData;
        auto image = record->image();
        if (!image && record->isGif() && record->data())
            image = ui::ImageDecoder::decode(*record->data());
        if (image)
            view->setImage(ZQCWebImage::imageWithImage(std::move(image), description->userInfo));
        view->setAlpha(1);
    }

    bool wantsPartialImages() const override { return true; }
    void webImageManagerDidProgressWithPartialImage(const std::shared_ptr<const ui::Image>& image, const std::string&,
                                                    const base::Value& userInfo) override {
        if (auto view = view_.lock()) {
            view->setImage(ZQCWebImage::imageWithImage(image, userInfo));
            view->setNeedsLayout();
        }
    }

    bool viewGone() const { return view_.expired(); }

private:
    std::weak_ptr<ui::ImageView> view_;
};

// Each view's delegate, made on its first load.
std::map<const ui::ImageView*, std::shared_ptr<ImageViewLoader>>& loaders() {
    static auto* map = new std::map<const ui::ImageView*, std::shared_ptr<ImageViewLoader>>();
    return *map;
}

// The view's delegate, after leaving its pending load. A fresh one for each
// load, so an answer for an earlier load can never reach the view.
std::shared_ptr<ImageViewLoader> freshLoader(const std::shared_ptr<ui::ImageView>& view) {
    ZQCWebImage::cancelCurrentImageLoad(view);
    std::erase_if(loaders(), [](const auto& item) { return item.second->viewGone(); });
    auto loader = std::make_shared<ImageViewLoader>(view);
    loaders()[view.get()] = loader;
    return loader;
}

} // namespace

namespace ZQCWebImage {

void cancelCurrentImageLoad(const std::shared_ptr<ui::ImageView>& view) {
    if (!view)
        return;
    auto it = loaders().find(view.get());
    if (it == loaders().end())
        return;
    ZQCWebImageManager::sharedInstance()->cancelLoad(it->second.get());
    loaders().erase(it);
}

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const std::shared_ptr<base::Dictionary>& options) {
    if (!view)
        return;
    auto loader = freshLoader(view);
    view->setImage(std::move(placeholder));
    if (!url.empty())
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader, options);
}

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const ui::EdgeInsets& insets,
                     std::shared_ptr<ZQCWebImageCache> cache, int32_t imgStandardWidth) {
    if (!view)
        return;
    auto loader = freshLoader(view);
    view->setImage(std::move(placeholder));
    if (url.empty())
        return;
    auto request = base::Dictionary::create(
        {{ZQCWebImageLoadOptions::kStretchInsetsKey, base::Array::create({insets.top, insets.left, insets.bottom, insets.right})},
         {ZQCWebImageLoadOptions::kStretchStandardWidthKey, int64_t{imgStandardWidth}}});
    auto options = base::Dictionary::create({{ZQCWebImageLoadOptions::kUserInfoKey, request}});
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader, options, nullptr, nullptr, std::move(cache));
}

std::shared_ptr<const ui::Image> imageWithImage(std::shared_ptr<const ui::Image> image, const base::Value& userInfo) {
    auto info = userInfo.dictionary();
    auto insets = info ? info->get(ZQCWebImageLoadOptions::kStretchInsetsKey).array() : nullptr;
    if (!image || !insets || insets->count() < 4)
        return MXPExtension::safeResizableImageWithCapInsets(image, {});
    auto roundUp = [](const base::Value& value) { return std::floor(value.doubleValue() + 0.999999999); };
    const double left = roundUp((*insets)[1]);
    const double bottom = roundUp((*insets)[2]);
    image = MXPExtension::scaleWithMaxSize(image, image->size().width / ui::Screen::main().scale());
    if (!image)
        return nullptr;
    const auto size = image->size();
    return MXPExtension::safeResizableImageWithCapInsets(image, {size.height - bottom, left, bottom, size.width - left});
}

} // namespace ZQCWebImage
