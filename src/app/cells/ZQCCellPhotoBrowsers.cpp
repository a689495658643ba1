/*
 * Holds one maker in a function-local static, built at its first use, so start-up code can call at
 * any time. A later setMaker replaces the earlier one.
 */
#include "app/cells/ZQCCellPhotoBrowsers.h"

#include "app/widgets/ZQCZoomingPhotoBrowser.h"

namespace ZQCCellPhotoBrowsers {

namespace {

Maker& installedMaker() {
    static Maker maker;
    return maker;
}

} // namespace

void setMaker(Maker maker) {
    installedMaker() = std::move(maker);
}

std::shared_ptr<ZQCZoomingPhotoBrowser> make(const std::shared_ptr<base::Dictionary>& info,
                                             const std::shared_ptr<ui::View>& fromView) {
    const auto& maker = installedMaker();
    return maker && info ? maker(info, fromView) : nullptr;
}

} // namespace ZQCCellPhotoBrowsers
