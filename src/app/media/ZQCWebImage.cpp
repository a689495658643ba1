/*
 * Puts pictures loaded by address into image views and buttons. Each call replaces the view's
 * loader in a shared map, shows the placeholder and then starts the load; the manager reports back
 * to that loader, which passes the picture to a display function chosen for the kind of view.
 * Options travel with the load and return as user info, which tells the display function whether
 * to stretch the picture or use it as a button background. The loader must be replaced before the
 * placeholder is set, so that an older answer cannot cover it.
 */
#include "app/media/ZQCWebImage.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Screen.h"

#include <cmath>
#include <functional>
#include <map>

namespace {

// Shows a loaded (or partial) picture in its view, by the load's user info.
using Show = std::function<void(ui::View&, std::shared_ptr<const ui::Image>, const base::Value& userInfo)>;

// The delegate of one view's load; the view is not kept alive by it.
class ViewLoader final : public base::SharedRoot, public ZQCWebImageManagerDelegate {
public:
    ViewLoader(const std::shared_ptr<ui::View>& view, Show show) : view_(view), show_(std::move(show)) {}

    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override {
        auto view = view_.lock();
        if (!success || !view || !description->imageData)
            return;
        const auto& record = description->imageData;
        auto image = record->image();
        // A GIF record may carry only its bytes, so they are decoded here. If there is still no
        // picture, the view keeps what it shows, normally the placeholder.
        if (!image && record->isGif() && record->data())
            image = ui::ImageDecoder::decode(*record->data());
        if (image)
            show_(*view, std::move(image), description->userInfo);
        view->setAlpha(1);
    }

    bool wantsPartialImages() const override { return true; }
    void webImageManagerDidProgressWithPartialImage(const std::shared_ptr<const ui::Image>& image, const std::string&,
                                                    const base::Value& userInfo) override {
        if (auto view = view_.lock()) {
            show_(*view, image, userInfo);
            // A partial picture can differ in size from the one before, so the view is asked to
            // lay itself out again.
            view->setNeedsLayout();
        }
    }

    bool viewGone() const { return view_.expired(); }

private:
    std::weak_ptr<ui::View> view_;
    Show show_;
};

// Each view's delegate of its pending load.
std::map<const ui::View*, std::shared_ptr<ViewLoader>>& loaders() {
    // Allocated once and never deleted, so the map stays usable while other static objects are
    // destroyed at exit. The view pointers are only compared as keys, never dereferenced.
    static auto* map = new std::map<const ui::View*, std::shared_ptr<ViewLoader>>();
    return *map;
}

void leavePendingLoad(const ui::View* view) {
    auto it = loaders().find(view);
    if (it == loaders().end())
        return;
    // The cancel comes before the erase because the map may hold the last reference to the loader
    // whose address is passed.
    ZQCWebImageManager::sharedInstance()->cancelLoad(it->second.get());
    loaders().erase(it);
}

// The view's delegate, after leaving its pending load. A fresh one for each
// load, so an answer for an earlier load can never reach the view.
std::shared_ptr<ViewLoader> freshLoader(const std::shared_ptr<ui::View>& view, Show show) {
    leavePendingLoad(view.get());
    // A finished load leaves its entry in the map, so entries of destroyed views are swept here;
    // otherwise the map would grow with every view that ever loaded a picture.
    std::erase_if(loaders(), [](const auto& item) { return item.second->viewGone(); });
    auto loader = std::make_shared<ViewLoader>(view, std::move(show));
    loaders()[view.get()] = loader;
    return loader;
}

void showInImageView(ui::View& view, std::shared_ptr<const ui::Image> image, const base::Value& userInfo) {
    // The cast holds because this function is paired only with loaders made for an ImageView;
    // showInButton relies on the same pairing with Button.
    static_cast<ui::ImageView&>(view).setImage(ZQCWebImage::imageWithImage(std::move(image), userInfo));
}

constexpr ui::ControlStates kButtonStates[] = {ui::ControlState::Normal, ui::ControlState::Highlighted,
                                               ui::ControlState::Selected};
constexpr const char* kBackgroundType = "background";

void setButtonImage(ui::Button& button, const std::shared_ptr<const ui::Image>& image, bool background) {
    for (auto state : kButtonStates) {
        if (background)
            button.setBackgroundImage(image, state);
        else
            button.setImage(image, state);
    }
}

// Without a dictionary, or with another "type", the picture goes to the button's foreground.
// setBackgroundImageWithURL sets the marker that is tested here.
bool isBackgroundLoad(const base::Value& userInfo) {
    auto info = userInfo.dictionary();
    return info && info->get("type").stringOr() == kBackgroundType;
}

void showInButton(ui::View& view, std::shared_ptr<const ui::Image> image, const base::Value& userInfo) {
    setButtonImage(static_cast<ui::Button&>(view), image, isBackgroundLoad(userInfo));
}

} // namespace

namespace ZQCWebImage {

void cancelCurrentImageLoad(const std::shared_ptr<ui::View>& view) {
    if (view)
        leavePendingLoad(view.get());
}

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const std::shared_ptr<base::Dictionary>& options) {
    if (!view)
        return;
    auto loader = freshLoader(view, showInImageView);
    view->setImage(std::move(placeholder));
    if (!url.empty())
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader, options);
}

void setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const ui::EdgeInsets& insets,
                     std::shared_ptr<ZQCWebImageCache> cache, int32_t imgStandardWidth) {
    if (!view)
        return;
    auto loader = freshLoader(view, showInImageView);
    view->setImage(std::move(placeholder));
    if (url.empty())
        return;
    // The insets are packed into the options so that they come back as user info with the picture,
    // where imageWithImage reads them.
    auto options = ZQCWebImageLoadOptions::stretchOptions(insets, imgStandardWidth);
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader, options, nullptr, nullptr, std::move(cache));
}

void setImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                     std::shared_ptr<const ui::Image> placeholder, const std::shared_ptr<base::Dictionary>& options,
                     ZQCWebImageManager::SuccessBlock success, ZQCWebImageManager::FailureBlock failure) {
    if (!button)
        return;
    auto loader = freshLoader(button, showInButton);
    setButtonImage(*button, placeholder, false);
    // With an empty address the button keeps the placeholder, and neither block is called.
    if (!url.empty())
        ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader, options, std::move(success),
                                                               std::move(failure));
}

void setBackgroundImageWithURL(const std::shared_ptr<ui::Button>& button, const std::string& url,
                               std::shared_ptr<const ui::Image> placeholder,
                               const std::shared_ptr<base::Dictionary>& options, bool memoryShortcut,
                               ZQCWebImageManager::SuccessBlock success, ZQCWebImageManager::FailureBlock failure) {
    if (!button)
        return;
    // The pending load leaves on every path, the memory shortcut included:
    // an earlier load that ends later would cover the picture set here.
    leavePendingLoad(button.get());
    if (memoryShortcut) {
        // Looks in memory only, with the address as the key, and needs a decoded picture; a record
        // holding just bytes falls through to a normal load. On a hit the placeholder is skipped
        // and neither block is called.
        if (auto hit = ZQCWebImageCache::sharedInstance()->imageFromKey(url, false); hit && hit->image()) {
            setButtonImage(*button, hit->image(), true);
            return;
        }
    }
    auto loader = freshLoader(button, showInButton);
    setButtonImage(*button, placeholder, true);
    if (url.empty())
        return;
    // Works on a copy so that the background marker does not end up in the caller's dictionary.
    // The marker replaces any user info the caller had put under that key.
    auto backgroundOptions = options ? options->copy() : base::Dictionary::create();
    backgroundOptions->set(ZQCWebImageLoadOptions::kUserInfoKey, base::Dictionary::create({{"type", kBackgroundType}}));
    ZQCWebImageManager::sharedInstance()->loadImageWithURL(url, loader, backgroundOptions, std::move(success),
                                                           std::move(failure));
}

std::shared_ptr<const ui::Image> imageWithImage(std::shared_ptr<const ui::Image> image, const base::Value& userInfo) {
    auto info = userInfo.dictionary();
    auto insets = info ? info->lookup(ZQCWebImageLoadOptions::kStretchInsetsKey).array() : nullptr;
    // All four insets must be present, although only left (index 1) and bottom (index 2) are used
    // below. Otherwise the picture is passed on with zero caps and without scaling.
    if (!image || !insets || insets->count() < 4)
        return MXPExtension::safeResizableImageWithCapInsets(image, {});
    auto roundUp = [](const base::Value& value) {
        // Rounds up to whole points while leaving whole numbers alone: 10.2 becomes 11 and 10
        // stays 10. A fraction smaller than about a billionth is dropped.
        return std::floor(value.doubleValue() + 0.999999999);
    };
    const double left = roundUp((*insets)[1]);
    const double bottom = roundUp((*insets)[2]);
    image = MXPExtension::scaleWithMaxSize(image, image->size().width / ui::Screen::main().scale());
    if (!image)
        return nullptr;
    // The size must be read after scaling, since the top and right caps are what remains of it.
    // For a scaled picture of 100 by 40 with left 20 and bottom 15, the caps are top 25, left 20,
    // bottom 15 and right 80, so they meet 20 points from the left and 15 from the bottom.
    const auto size = image->size();
    return MXPExtension::safeResizableImageWithCapInsets(image,
                                                         {size.height - bottom, left, bottom, size.width - left});
}

} // namespace ZQCWebImage
