/*
 * Draws one row of a pop-up list as a button over a stretchable background and passes presses on.
 * Binding picks the picture and its unstretched margins from the row's position and the tail's
 * side, and keeps the item. A press hands that item's content to the block, and the list decides
 * what to do with it.
 */
#include "app/chat/ZQCForumSubMenuItemView.h"

#include "app/items/ZQCForumMenuItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

std::shared_ptr<ZQCForumSubMenuItemView> ZQCForumSubMenuItemView::initWithFrame(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCForumSubMenuItemView>(new ZQCForumSubMenuItemView(frame));
    view->setupUI();
    return view;
}

ZQCForumSubMenuItemView::ZQCForumSubMenuItemView(const ui::Rect& frame) : ui::View(frame) {
}

void ZQCForumSubMenuItemView::setupUI() {
    const ui::Rect whole{0, 0, frame().width(), frame().height()};
    subMenuItemBgImageView_ = ui::ImageView::create(whole);
    // Added before the button, so the picture lies behind the title.
    addSubview(subMenuItemBgImageView_);
    subMenuItemButton_ = ui::Button::create(ui::ButtonType::Custom, whole);
    subMenuItemButton_->titleLabel()->setFont(ui::Font::systemFont(kTitleFontSize));
    subMenuItemButton_->setTitleColor(ZQCResColor::contColorForKey("B"), ui::ControlState::Normal);
    // The button belongs to the entry, so the entry outlives its action.
    subMenuItemButton_->addTarget([this](ui::Control&, const ui::Event&) { subMenuItemButtonPressed(); },
                                  ui::ControlEvent::TouchUpInside);
    addSubview(subMenuItemButton_);
}

// The default serves a single entry and also unknown values.
const char* ZQCForumSubMenuItemView::backgroundPicture(int64_t type) {
    switch (type) {
    case kFirst:
        return "bg_bottombar_meun_float_top";
    case kMiddle:
        return "bg_bottombar_meun_float_middle";
    case kLast:
        return "bg_bottombar_meun_float_bottom";
    default:
        return "bg_bottombar_meun_float_all";
    }
}

// The tail's side matters just for the last or only entry. With the tail at the left, the first 60
// points keep their shape and the stretching happens to the right of them; at the right it is
// mirrored.
ui::EdgeInsets ZQCForumSubMenuItemView::capInsets(int64_t type, int64_t bottomType) {
    if (type == kFirst)
        return {3, 2, 1, 2};
    if (type == kMiddle)
        return {1, 2, 1, 2};
    // The last or only entry carries the tail.
    if (bottomType == kPointLeft)
        return {1, 60, 9, 2};
    if (bottomType == kPointRight)
        return {1, 2, 9, 60};
    return {1, 2, 9, 2};
}

void ZQCForumSubMenuItemView::bindDataWithType(int64_t type, const std::shared_ptr<ZQCForumMenuItem>& item,
                                               int64_t bottomType) {
    subMenuItemType_ = type;
    subMenuItem_ = item;
    // Both children are fitted to the present size, so binding again after a resize corrects them.
    subMenuItemBgImageView_->setFrame({0, 0, frame().width(), frame().height()});
    subMenuItemButton_->setFrame({0, 0, frame().width(), frame().height()});
    subMenuItemBgImageView_->setImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey(backgroundPicture(type)), capInsets(type, bottomType)));
    // A missing item or name clears an earlier title.
    subMenuItemButton_->setTitle(item ? item->menuName : std::nullopt, ui::ControlState::Normal);
}

void ZQCForumSubMenuItemView::subMenuItemButtonPressed() {
    // Without an item the block still runs, with no content.
    if (subMenuItemViewBlock_)
        subMenuItemViewBlock_(subMenuItem_ ? subMenuItem_->menuContent : std::nullopt);
}
