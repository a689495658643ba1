/*
 * Shows one menu bar entry and centres its arrow and name anew when an item is bound. The factory
 * sets up the children after construction, and binding relies on them. A tap reports the wanted
 * state and the entry's index through the block and changes nothing itself; the flag and arrow
 * follow when the owner calls showOpen.
 */
#include "app/chat/ZQCForumMenuItemView.h"

#include "app/items/ZQCForumMenuItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/TapGestureRecognizer.h"

namespace {

constexpr double kMenuArrowSide = 9;
constexpr double kMenuArrowGap = 5;

} // namespace

std::shared_ptr<ZQCForumMenuItemView> ZQCForumMenuItemView::initWithFrame(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCForumMenuItemView>(new ZQCForumMenuItemView(frame));
    view->setupUI();
    return view;
}

ZQCForumMenuItemView::ZQCForumMenuItemView(const ui::Rect& frame) : ui::View(frame) {
}

void ZQCForumMenuItemView::setupUI() {
    const double width = frame().width();
    const double height = frame().height();
    arrowImageView_ = ui::ImageView::create({9, 17, kMenuArrowSide, kMenuArrowSide});
    arrowImageView_->setImage(ZQCSkinImage::imageForKey("icon_bottombar_arrow_n"));
    addSubview(arrowImageView_);

    // A provisional frame; bindDataWithMenuItem sets the final x and width from the name.
    menuItemNameLabel_ = ui::Label::create({arrowImageView_->frame().maxX() + kMenuArrowGap, 0, width, height});
    menuItemNameLabel_->setFont(ui::Font::systemFont(kNameFontSize));
    menuItemNameLabel_->setTextAlignment(ui::TextAlignment::Center);
    menuItemNameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    menuItemNameLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(menuItemNameLabel_);

    auto separator = ui::View::create({0, 0, 1, height});
    separator->setBackgroundColor(ZQCResColor::contColorForKey("D"));
    addSubview(separator);

    addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(static_cast<ui::View&>(*this)), [this](ui::TapGestureRecognizer&) { handleMenuItemViewTap(); }));
}

void ZQCForumMenuItemView::bindDataWithMenuItem(const std::shared_ptr<ZQCForumMenuItem>& item) {
    const std::string name = item ? item->menuName.value_or("") : "";
    menuItemNameLabel_->setText(name);
    const double width = frame().width();
    const double textWidth = ui::TextEngine::current()->sizeOfText(name, menuItemNameLabel_->font(), {width, 0}).width;
    // Name and arrow sit centred as a pair.
    auto label = menuItemNameLabel_->frame();
    auto arrow = arrowImageView_->frame();
    // 14 is the arrow's 9 plus the gap of 5. In an entry 100 wide, a name of 60 puts the arrow at
    // 13 and the name at 27 to 87, with 13 left over. A name of 90 does not fit: the arrow goes to
    // 9 and the name gets 77, from 23 to the edge.
    if (width < textWidth + 14) {
        label.size.width = width - 23;
        arrow.origin.x = 9;
    } else {
        label.size.width = textWidth;
        arrow.origin.x = (width - (textWidth + 14)) / 2;
    }
    arrowImageView_->setFrame(arrow);
    // Read after the arrow has moved, since the name starts where the arrow ends.
    label.origin.x = arrow.maxX() + kMenuArrowGap;
    menuItemNameLabel_->setFrame(label);
}

void ZQCForumMenuItemView::showOpen(bool open) {
    subMenuIsOpen_ = open;
    arrowImageView_->setImage(ZQCSkinImage::imageForKey(open ? "icon_bottombar_arrow_s" : "icon_bottombar_arrow_n"));
}

void ZQCForumMenuItemView::handleMenuItemViewTap() {
    // Passes the opposite of the current flag, so the flag has to be kept true to what is on
    // screen.
    if (menuItemViewBlock_)
        menuItemViewBlock_(!subMenuIsOpen_, menuItemIndex_);
}
