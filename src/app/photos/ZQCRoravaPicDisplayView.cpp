#include "app/photos/ZQCRoravaPicDisplayView.h"

#include "app/account/ZQCAccountSettings.h"

#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

#include <algorithm>

namespace {

constexpr const char* kRoravaCountKey = "ZQCRoravaSendCount";
constexpr const char* kRoravaDayKey = "ZQCRoravaSendDay";

int64_t roravaToday() {
    return static_cast<int64_t>(base::Date::now().unixSeconds() / 86400);
}

} // namespace

std::shared_ptr<ZQCRoravaPicDisplayView> ZQCRoravaPicDisplayView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCRoravaPicDisplayView>(new ZQCRoravaPicDisplayView(frame));
}

void ZQCRoravaPicDisplayView::showPicture() {
    if (!pictureView_) {
        pictureView_ = ui::ImageView::create(ui::Rect{});
        addSubview(pictureView_);
    }
    pictureView_->setImage(roravaImage_);
    pictureView_->setHidden(!roravaImage_);
    if (!roravaImage_)
        return;
    // As large as the view's height allows, keeping the picture's shape.
    constexpr double kMargin = 16;
    const double side = std::max(0.0, bounds().height() - 2 * kMargin);
    const auto size = roravaImage_->size();
    const double scale = size.height > 0 ? side / size.height : 0;
    const double width = std::min(size.width * scale, bounds().width() - 2 * kMargin);
    pictureView_->setFrame({(bounds().width() - width) / 2, kMargin, width, side});
}

void ZQCRoravaPicDisplayView::setRoravaImage(std::shared_ptr<const ui::Image> image) {
    const bool shown = image != nullptr;
    roravaImage_ = std::move(image);
    showPicture();
    if (auto owner = delegate_.lock())
        owner->roravaImageDidChange(shown);
}

void ZQCRoravaPicDisplayView::removePhotos() {
    const bool had = roravaImage_ != nullptr;
    roravaImage_.reset();
    roravaString_.reset();
    showPicture();
    if (had) {
        if (auto owner = delegate_.lock())
            owner->roravaImageDidChange(false);
    }
}

int64_t ZQCRoravaPicDisplayView::roravaSendCount() {
    auto& defaults = base::UserDefaults::standard();
    if (defaults.integer(kRoravaDayKey) != roravaToday())
        return 0;
    return defaults.integer(kRoravaCountKey);
}

void ZQCRoravaPicDisplayView::addRoravaSendCount() {
    const int64_t count = roravaSendCount() + 1;
    auto& defaults = base::UserDefaults::standard();
    (void)defaults.setObject(kRoravaDayKey, base::Value(roravaToday()));
    (void)defaults.setObject(kRoravaCountKey, base::Value(count));
}

bool ZQCRoravaPicDisplayView::canSendRorava() {
    return ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin() || roravaSendCount() < kFreeSendsPerDay;
}
