#include "app/photos/ZQCRoravaPicDisplayView.h"

#include "app/account/ZQCAccountSettings.h"

#include "platform/base/Date.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/image/Image.h"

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

void ZQCRoravaPicDisplayView::setRoravaImage(std::shared_ptr<const ui::Image> image) {
    const bool shown = image != nullptr;
    roravaImage_ = std::move(image);
    if (auto owner = delegate_.lock())
        owner->roravaImageDidChange(shown);
}

void ZQCRoravaPicDisplayView::removePhotos() {
    const bool had = roravaImage_ != nullptr;
    roravaImage_.reset();
    roravaString_.reset();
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
