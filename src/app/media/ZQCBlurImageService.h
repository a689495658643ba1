#pragma once

#include "app/media/ZQCImageLoadDescription.h"

#include "mxp/core/MXPSingleton.h"
#include "platform/base/SharedRoot.h"
#include "platform/ui/image/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class MXPCache;

namespace ui {
class Image;
class ImageView;
} // namespace ui

// Shows a blurred copy of a picture in an image view (a portrait behind a
// personal page's header): loads the address through the load manager,
// blurs off the main thread with the platform's box blur, keeps results in
// a memory cache by address when asked, and can skip pictures whose average
// colour is a given one. A recorded request blocks later requests for the
// same address until its view is cleaned. Main thread.
class ZQCBlurImageService final : public base::SharedRoot,
                                  public ZQCWebImageManagerDelegate,
                                  public MXPSingleton<ZQCBlurImageService> {
public:
    static constexpr const char* kCacheNameSpace = "ZQCBlurImageService";
    static constexpr const char* kFadeAnimationKey = "ZQCBlurImageService.image";
    static constexpr double kBlurRadius = 13;
    static constexpr uint32_t kBlurIterations = 3;
    static constexpr float kSaturationDeltaFactor = 1.8f;
    // How far the mean colour may be from the filter colour (sum of the
    // component differences) and still be skipped.
    static constexpr float kFilterTolerance = 0.1f;

    void blurImageWithURLString(const std::string& url, const std::shared_ptr<ui::ImageView>& imageView,
                                bool animated = true, bool cache = false,
                                std::optional<ui::Color> filterColor = std::nullopt);
    // Must be called on the main thread; does nothing elsewhere.
    void blurImage(const std::shared_ptr<const ui::Image>& image, const std::shared_ptr<ui::ImageView>& imageView,
                   bool animated = true, const std::optional<std::string>& imageCacheKey = std::nullopt,
                   std::optional<ui::Color> filterColor = std::nullopt);
    // Forgets every request made for the view, leaving its loads.
    void cleanWithImageView(const ui::ImageView* imageView);
    void cleanWithKey(const std::string& key);
    bool existBlurImageWithURLString(const std::string& url) const;

    void loadFinish(bool success, const std::shared_ptr<ZQCImageLoadDescription>& description) override;

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCBlurImageService>;
    ZQCBlurImageService();

    struct ItemInfo {
        std::string urlString;
        std::weak_ptr<ui::ImageView> imageView;
        const ui::ImageView* viewKey = nullptr;
        bool animated = false;
        bool shouldCache = false;
        std::optional<ui::Color> filterColor;
    };

    std::shared_ptr<const ui::Image> cachedImage(const std::string& key) const;
    static void setBlurResultImage(const std::shared_ptr<const ui::Image>& image,
                                   const std::shared_ptr<ui::ImageView>& imageView, bool animated);

    std::vector<ItemInfo> infos_;
    std::unique_ptr<MXPCache> resultsCache_;
};
