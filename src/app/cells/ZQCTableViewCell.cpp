/*
 * Sizes a row by its item's style and fills the cell's style views from the item's images and
 * texts. setObject() asks the cell's own class for the height, so a subclass's height rule also
 * sets the frames. For objects that are not a ZQCTableViewItem the height is the default and the
 * separator is left to the base class.
 */
#include "app/cells/ZQCTableViewCell.h"

#include "app/items/ZQCTableViewItem.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

const ZQCTableViewCellClass& ZQCTableViewCell::cellClass() {
    static const ZQCTableViewCellClass declared = ZQCTableViewCellClass::of<ZQCTableViewCell>("ZQCTableViewCell");
    return declared;
}

double ZQCTableViewCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    constexpr double kDefaultHeight = 44;
    if (!object || !object->isKindOf<ZQCTableViewItem>())
        return kDefaultHeight;
    // The kind check above makes this cast valid. A style height of 0 or less falls back to 44.
    double height = rowHeightForStyle(static_cast<const ZQCTableViewItem&>(*object).itemStyle);
    return height > 0 ? height : kDefaultHeight;
}

void ZQCTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    if (object_ != object)
        object_ = object;
    // The object is already kept at this point; null or another kind only skips the sizing and
    // filling.
    if (!object || !object->isKindOf<ZQCTableViewItem>())
        return;
    const auto& item = static_cast<const ZQCTableViewItem&>(*object);

    double height = ownCellClass().rowHeightForObject(nullptr, object.get());
    auto width = static_cast<double>(ZQCScreenWidth());
    auto frame = this->frame();
    frame.size = {width, height};
    setFrame(frame);
    auto contentFrame = contentView()->frame();
    contentFrame.size = {width, height};
    contentView()->setFrame(contentFrame);

    // Style views exist only for cells made in a list style.
    if (!cellTitle())
        return;
    if (item.itemImage)
        cellImageView()->setImage(item.itemImage);
    if (item.itemTitle)
        cellTitle()->setText(*item.itemTitle);
    if (item.itemSubtitle1)
        cellSubtitle1()->setText(*item.itemSubtitle1);
    if (item.itemSubtitle2)
        cellSubtitle2()->setText(*item.itemSubtitle2);
    if (item.itemAccessoryImage) {
        const auto& accessory = cellAccessoryImageView();
        accessory->setImage(item.itemAccessoryImage);
        // The image must take its own size before it is centred: 16 points wide in a 40-point
        // accessory view, it starts at (40 - 16) * 0.5 = 12.
        accessory->sizeToFit();
        auto accessoryFrame = accessory->frame();
        accessoryFrame.origin.x = (cellAccessoryView()->frame().size.width - accessoryFrame.size.width) * 0.5;
        accessory->setFrame(accessoryFrame);
    }
}

uint64_t ZQCTableViewCell::tableViewCellSeparatorLocation() {
    if (!object_ || !object_->isKindOf<ZQCTableViewItem>())
        return ZQCBaseCell::tableViewCellSeparatorLocation();
    auto& item = static_cast<ZQCTableViewItem&>(*object_);
    // The choice is stored in the item, so it is made once and later calls return it unchanged.
    if (item.itemSeparatorLocation == ZQCCellSeparatorUndecided)
        item.itemSeparatorLocation = item.isLastItemInSection ? ZQCCellSeparatorNone : ZQCCellSeparatorBottom;
    return item.itemSeparatorLocation;
}
