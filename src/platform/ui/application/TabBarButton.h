#pragma once

#include "platform/ui/controls/Control.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <memory>

namespace ui {

class TabBarItem;

// One tab of a tab bar: the item's picture over its title, and its badge.
//
// The title (kTitleFontSize, tinted while selected) sits kTitleBottomMargin
// above the bottom, centred; the picture (the selected image while
// selected), sized to it, is centred in the space above the title. The
// badge is a red rounded view kBadgeHeight tall, as wide as its text plus
// kBadgePadding at each end (a circle at least), its left edge kBadgeOffset
// right of the picture's centre and its top kBadgeTop from the top; it shows
// only while the item has a badge value.
class TabBarButton : public Control {
public:
    static constexpr double kTitleFontSize = 10;
    static constexpr double kTitleBottomMargin = 3;
    static constexpr double kBadgeHeight = 18;
    static constexpr double kBadgeFontSize = 13;
    static constexpr double kBadgePadding = 5;
    static constexpr double kBadgeOffset = 6;
    static constexpr double kBadgeTop = 2;

    static std::shared_ptr<TabBarButton> create();

    // Shows the item's content as it is now.
    void show(const TabBarItem& item, bool selected);

    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<View>& badgeView() const { return badgeView_; }
    const std::shared_ptr<Label>& badgeLabel() const { return badgeLabel_; }

    void layoutSubviews() override;

protected:
    TabBarButton();

private:
    void build();

    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> badgeView_;
    std::shared_ptr<Label> badgeLabel_;
};

} // namespace ui
