#pragma once

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/themes/ZQCResManager.h"
#include "mxp/message/MXPCustomMessageTaskConfig.h"
#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/view/TouchInjector.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A frame to a thousandth of a point: fixed-metric text sizes carry
// floating-point dust (0.8 + 0.2 em).
inline ui::Rect roundedRect(const ui::Rect& rect) {
    auto round = [](double value) { return std::round(value * 1000) / 1000; };
    return {round(rect.x()), round(rect.y()), round(rect.width()), round(rect.height())};
}

// Cells and their sub-views in a shown window on virtual time, with the
// picture pipeline, the skin, the image library and the list display
// statuses reset around each test.
class CellTest : public ScreenTest {
protected:
    CellTest() { resetPictures(); }
    ~CellTest() override { resetPictures(); }

    static void resetPictures() {
        ZQCResManager::sharedInstance()->resetForTesting();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ui::ImageLibrary::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }

    // Puts a small picture in the memory cache under `url`, so a view loading
    // that address shows it at once.
    static std::shared_ptr<const ui::Image> cachedPicture(const std::string& url) {
        auto image = ui::Image::create(std::move(*ui::Bitmap::create(4, 4)));
        ZQCWebImageCache::sharedInstance()->storeImage(image, url, false);
        return image;
    }

    // Writes down every request of `cmd` the bus runs.
    struct SentRequest {
        int64_t cmd;
        std::shared_ptr<ZQCBaseMessageDataConfig> config;
    };
    void recordCommand(int64_t cmd) {
        MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            cmd, [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                sent_.push_back({message->cmd, message->dataConfig.objectAs<ZQCBaseMessageDataConfig>()});
                return nullptr;
            }));
    }

    // Adds `view` to the window, in window coordinates, and lays it out.
    void show(const std::shared_ptr<ui::View>& view) {
        window_->addSubview(view);
        window_->layoutIfNeeded();
    }

    ui::TouchInjector touches_;
    std::vector<SentRequest> sent_;
};

} // namespace zqtest
