/*
 * Builds and fills one place row. setupUI creates the labels and the check icon once; each later
 * bind only moves, recolours, shows or hides them. List rows arrive through setObject and search
 * rows directly through bindLocationItem, so both end in the same binding code.
 */
#include "app/reply/ZQCLocationTableViewCell.h"

#include "app/items/ZQCLocationItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

std::shared_ptr<ui::Label> placeLabel(const ui::Rect& frame, double size, const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(size));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

// The cast also fails for a null object, which then gets the base class's height like an object of
// another type.
double ZQCLocationTableViewCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object) {
    if (dynamic_cast<const ZQCLocationItem*>(object))
        return kRowHeight;
    return ZQCTableViewCell::tableViewRowHeightForObject(tableView, object);
}

void ZQCLocationTableViewCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The name spans y 13 to 29; the address starts 8 below at 37 and ends at 49, which fits both
    // the 60-high list row and the 54-high search row.
    positionNameLabel_ = placeLabel(ui::Rect{15, 13, width - 45, 16}, 16, ZQCResColor::contColorForKey("B"));
    contentView()->addSubview(positionNameLabel_);
    positionAddressLabel_ = placeLabel(ui::Rect{15, positionNameLabel_->frame().maxY() + 8, width - 45, 12}, 12,
                                       ZQCResColor::contColorForKey("E"));
    contentView()->addSubview(positionAddressLabel_);
    checkIcon_ = ui::ImageView::create(ui::Rect{width - 39, 20, 20, 20});
    checkIcon_->setImage(ZQCSkinImage::imageForKey("chx_site_ok"));
    checkIcon_->setHidden(true);
    addSubview(checkIcon_);
}

void ZQCLocationTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    bindLocationItem(std::dynamic_pointer_cast<ZQCLocationItem>(object));
}

void ZQCLocationTableViewCell::bindLocationItem(const std::shared_ptr<ZQCLocationItem>& item) {
    // Null leaves the cell and its stored item unchanged. setObject passes null when its object is
    // not a place.
    if (!item)
        return;
    locationItem_ = item;
    auto nameFrame = positionNameLabel_->frame();
    // Each branch sets the name's position and colour, the address's visibility and the check, so
    // a reused cell carries none of these over from its previous place.
    if (!item->showLocation) {
        nameFrame.origin.y = 21;
        positionNameLabel_->setTextColor(ZQCResColor::linkTipColorForKey("A"));
        positionAddressLabel_->setHidden(true);
        checkIcon_->setHidden(!item->isChecked);
    } else if (item->addr.value_or("").empty()) {
        // Without an address the 16-high name is centred in a 54-high row: (54 - 16) / 2 = 19.
        nameFrame.origin.y = 19;
        positionNameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        positionAddressLabel_->setHidden(true);
        checkIcon_->setHidden(true);
    } else {
        nameFrame.origin.y = 13;
        positionNameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        positionAddressLabel_->setHidden(false);
        positionAddressLabel_->setText(*item->addr);
        checkIcon_->setHidden(!item->isChecked);
    }
    positionNameLabel_->setFrame(nameFrame);
    positionNameLabel_->setText(item->name.value_or(""));
}

void ZQCLocationTableViewCell::setHighlighted(bool highlighted, bool animated) {
    ZQCTableViewCell::setHighlighted(highlighted, animated);
    // setupUI switches the selection style off, so the pressed look comes from this background
    // colour alone.
    setBackgroundColor(highlighted ? ZQCResColor::bgLineColorForKey("A") : ui::Color::clear());
}

void ZQCLocationTableViewCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}
