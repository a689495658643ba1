/*
 * Shows one row of the emoticon grid. setupUI() has to run first, since the icon slots are null
 * until it fills them and the other methods use them unchecked. setObject() then loads the row's
 * pictures by column, and setEmoticonSelected() passes a selection on to one icon.
 */
#include "app/chat/ZQCEmojiViewCell.h"

#include "app/chat/ZQCEmojiViewCellIconView.h"
#include "app/chat/ZQCEmojiViewItem.h"

#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include <cmath>

double ZQCEmojiViewCell::iconGap(double width) {
    // The four icons take 4 * 55 = 220 points and the rest is split into five gaps, rounded down:
    // a width of 375 gives 155 / 5 = 31.
    return std::floor((width - 220) / 5);
}

void ZQCEmojiViewCell::setupUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    contentView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    const double gap = iconGap(static_cast<double>(getZQCWindowWidth()));
    for (size_t column = 0; column < icons_.size(); ++column) {
        // At a gap of 31 the icons start at 31, 117, 203 and 289.
        icons_[column] = ZQCEmojiViewCellIconView::create(
            {gap + (gap + kIconSide) * static_cast<double>(column), kIconTop, kIconSide, kIconSide});
        contentView()->addSubview(icons_[column]);
    }
}

void ZQCEmojiViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCEmojiViewItem>(object);
    if (!item)
        return;
    for (size_t column = 0; column < icons_.size(); ++column) {
        auto& picture = *icons_[column]->imageView();
        if (column < item->mArray.size()) {
            picture.setImageWithURL(item->mArray[column]);
        } else {
            // Cancelling comes before clearing, so that a load begun for the cell's former row
            // can't fill the emptied slot later.
            picture.cancelCurrentImageLoad();
            picture.setImage(nullptr);
        }
    }
}

void ZQCEmojiViewCell::setEmoticonSelected(bool selected, long column) {
    // The range is checked while the column is still signed, so -1 is ignored and never becomes a
    // huge index.
    if (column >= 0 && column < static_cast<long>(icons_.size()))
        icons_[static_cast<size_t>(column)]->setSelected(selected);
}
