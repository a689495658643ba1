#pragma once

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/image/ImageView.h"

#include <memory>

// The skin's picture behind a navigation bar's content ("native_topbar_bj"),
// sized to the bar and stretching with it, so the bars' white titles and
// buttons stand on the skin's dark top. Put in once per bar; a second call
// only brings the picture up to date with the skin.
namespace ZQCNavigationBarSkin {

inline constexpr long kBackgroundTag = 36001;
inline constexpr const char* kBackgroundKey = "native_topbar_bj";

inline void applyTo(ui::NavigationBar& bar) {
    auto picture = ZQCSkinImage::imageForKey(kBackgroundKey);
    if (auto shown = std::dynamic_pointer_cast<ui::ImageView>(bar.viewWithTag(kBackgroundTag))) {
        shown->setImage(picture);
        return;
    }
    auto background = ui::ImageView::create(bar.bounds());
    background->setImage(picture);
    background->setTag(kBackgroundTag);
    background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight);
    bar.insertSubview(background, 0);
}

} // namespace ZQCNavigationBarSkin
