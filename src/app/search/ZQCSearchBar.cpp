/*
 * Dresses the platform search bar in two skin pictures, at creation and again on the skin switch
 * notification.
 */
#include "app/search/ZQCSearchBar.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"

std::shared_ptr<ZQCSearchBar> ZQCSearchBar::create(const ui::Rect& frame) {
    auto bar = std::shared_ptr<ZQCSearchBar>(new ZQCSearchBar(frame));
    bar->build();
    bar->resetResource();
    // The block captures a raw pointer, so the registration doesn't keep the bar alive.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*bar), ZQCResColor::kResSwitchNotification, nullptr,
        [raw = bar.get()](const base::Notification&) { raw->resetResource(); });
    return bar;
}

void ZQCSearchBar::resetResource() {
    setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search_jb"), {0, 0, 5, 0}));
    // The caps of 15 points above and below and 10 at the sides keep their size while the middle
    // stretches.
    setSearchFieldBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_search_input"), {15, 10, 15, 10}));
}
