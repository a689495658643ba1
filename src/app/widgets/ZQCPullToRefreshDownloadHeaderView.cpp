/*
 * Shows the pictures of an unpacked folder as a header that animates while it loads. create()
 * builds the view first and then reads the pictures from disk, once; from then on the refresh
 * state decides when the loop starts and stops. A folder that cannot be listed leaves the image
 * view without frames for the loop.
 */
#include "app/widgets/ZQCPullToRefreshDownloadHeaderView.h"

#include "app/themes/ZQCRefreshImgManager.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCWidgetCategories.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"

#include <vector>

namespace {

// The pack's pictures are drawn for a screen of scale 2.
std::shared_ptr<const ui::Image> packPicture(const std::filesystem::path& file) {
    // Null when the file cannot be read; the frame loop below takes that as no picture.
    auto bytes = base::FileManager::readFile(file);
    return bytes.ok() ? ui::ImageDecoder::decode(bytes.value(), 2) : nullptr;
}

} // namespace

std::shared_ptr<ZQCPullToRefreshDownloadHeaderView> ZQCPullToRefreshDownloadHeaderView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCPullToRefreshDownloadHeaderView> header(new ZQCPullToRefreshDownloadHeaderView(frame));
    header->loadAniView();
    return header;
}

ZQCPullToRefreshDownloadHeaderView::ZQCPullToRefreshDownloadHeaderView(const ui::Rect& frame)
    : ZQCPullToRefreshBaseView(frame) {
    setBackgroundColor(ui::Color::clear());
    // Runs before loadAniView() has made the image view, which is why setPullToRefreshState()
    // tests for it.
    setPullToRefreshState(kIdle);
}

ZQCPullToRefreshDownloadHeaderView::~ZQCPullToRefreshDownloadHeaderView() {
    if (arrowImage_)
        SafeAnimation::safeStopAnimating(*arrowImage_);
}

std::filesystem::path ZQCPullToRefreshDownloadHeaderView::framesFolder() {
    return ZQCRefreshImgManager::refreshImgPath() / "unzip" / "refresh_ios";
}

void ZQCPullToRefreshDownloadHeaderView::loadAniView() {
    const int64_t width = ZQCScreenWidth();
    // Whole numbers, so the left edge falls on a whole point: a width of 414 gives 119 / 2 = 59,
    // not 59.5.
    arrowImage_ = ui::ImageView::create(ui::Rect(static_cast<double>((width - 295) / 2), -23, 295, 83));
    const auto folder = framesFolder();
    arrowImage_->setImage(packPicture(folder / "1.png"));
    // Every entry of the folder in the order it lists them; what is no
    // picture is left out.
    std::vector<std::shared_ptr<const ui::Image>> frames;
    if (auto names = base::FileManager::contentsOfDirectory(folder); names.ok()) {
        for (const auto& name : names.value()) {
            if (auto picture = packPicture(folder / name))
                frames.push_back(std::move(picture));
        }
    }
    arrowImage_->setAnimationImages(std::move(frames));
    arrowImage_->setAnimationDuration(kLoopDuration);
    addSubview(arrowImage_);
}

void ZQCPullToRefreshDownloadHeaderView::setPullToRefreshState(int32_t state) {
    ZQCPullToRefreshBaseView::setPullToRefreshState(state);
    if (!arrowImage_)
        return;
    // Other states leave the animation as it is, so a pull by itself neither starts nor ends the
    // loop.
    if (state == kLoading)
        SafeAnimation::safeStartAnimating(*arrowImage_);
    else if (state == kIdle)
        SafeAnimation::safeStopAnimating(*arrowImage_);
}
