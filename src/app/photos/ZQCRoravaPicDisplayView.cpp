/*
 * Shows one picture scaled to the view's height and keeps a per-user count of the day's sends.
 * Setting or removing the picture goes through showPicture and then tells the delegate whether one
 * is present. The count lives in MXPConfig as a record of number and day, which canSendRorava
 * checks against the daily allowance.
 */
#include "app/photos/ZQCRoravaPicDisplayView.h"

#include "app/account/ZQCAccountSettings.h"

#include "mxp/core/MXPExtensionDateFormatter.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Date.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

#include <algorithm>

namespace {

constexpr const char* kUseCountNameSpace = "RoravaUseCount";
constexpr const char* kUseCountKey = "ZqRoravaUseCount";
constexpr const char* kUseDateKey = "ZqRoravaUseDate";

// Today in local time as "yyyyMMdd": every day its own text (a day written
// without its leading zeros could read as another one).
std::string roravaToday() {
    return MXPExtension::stringWithDateFormat(base::Date::now(), "yyyyMMdd");
}

// The users' uses, each under the user id.
MXPConfig useCounts() {
    return MXPConfig(kUseCountNameSpace);
}

std::string currentUser() {
    return ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
}

} // namespace

std::shared_ptr<ZQCRoravaPicDisplayView> ZQCRoravaPicDisplayView::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCRoravaPicDisplayView>(new ZQCRoravaPicDisplayView(frame));
}

void ZQCRoravaPicDisplayView::showPicture() {
    // Created on first use and then kept; later calls only swap the image, hide or show it, and
    // set the frame.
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
    // A view 232 high gives a side of 200; a 400 by 800 picture then has scale 0.25 and width 100.
    const double side = std::max(0.0, bounds().height() - 2 * kMargin);
    const auto size = roravaImage_->size();
    const double scale = size.height > 0 ? side / size.height : 0;
    const double width = std::min(size.width * scale, bounds().width() - 2 * kMargin);
    pictureView_->setFrame({(bounds().width() - width) / 2, kMargin, width, side});
}

void ZQCRoravaPicDisplayView::setRoravaImage(std::shared_ptr<const ui::Image> image) {
    // Read before the move below, which leaves the parameter empty.
    const bool shown = image != nullptr;
    roravaImage_ = std::move(image);
    showPicture();
    if (auto owner = delegate_.lock())
        owner->roravaImageDidChange(shown);
}

void ZQCRoravaPicDisplayView::removePhotos() {
    // Remembered before the reset, so that removing when there is no picture stays silent.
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
    const auto record = useCounts().dictionaryForKey(currentUser());
    // A record from another day counts as zero, so no reset at midnight is needed.
    if (!record || MXPExtension::stringAtPath(record, kUseDateKey) != roravaToday())
        return 0;
    return MXPExtension::numberAtPath(record, kUseCountKey, base::Number(0)).int64Value();
}

void ZQCRoravaPicDisplayView::addRoravaSendCount() {
    // Replaces the whole record: 7 uses dated yesterday become 1 dated today.
    auto record = base::Dictionary::create(
        {{kUseCountKey, base::Value(roravaSendCount() + 1)}, {kUseDateKey, base::Value(roravaToday())}});
    (void)useCounts().setObject(base::Value(record), currentUser());
}

bool ZQCRoravaPicDisplayView::canSendRorava() {
    // For members the stored count is not even read. Asking uses nothing up; addRoravaSendCount
    // does the counting.
    return ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin() || roravaSendCount() < kFreeSendsPerDay;
}
