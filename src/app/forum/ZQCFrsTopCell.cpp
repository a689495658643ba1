/*
 * Builds both looks of a top-block cell once in setupUI, and setObject switches between them by
 * hiding views, so a reused cell can serve either kind of row. setObject also keeps the thread or
 * notice id as readKey_, which applyReadColor checks against FrsReaderRecord at binding and again
 * at each layout pass. The separator answers come from topCellItem_, so they follow the last
 * ZQCFrsTopItem bound.
 */
#include "app/forum/ZQCFrsTopCell.h"

#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/text/Label.h"

double ZQCFrsTopCell::tableViewRowHeightForObject(ui::TableView* tableView, const base::Object* object) {
    // This test guards the unchecked static_cast below; null and objects of other classes get the
    // base class's height.
    if (!object || !object->isKindOf<ZQCFrsTopItem>())
        return ZQCTableViewCell::tableViewRowHeightForObject(tableView, object);
    return static_cast<const ZQCFrsTopItem&>(*object).isTopRow() ? kRowHeight : kSpacerHeight;
}

void ZQCFrsTopCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    topIcon_ = ZQCImageView::create({12, 8, 27, 18});
    topIcon_->setIsNeedPlaceholder(false);
    topIcon_->setIsNeedMask(false);
    // The title starts at 12 + 27 + 12 = 51 and ends 12 short of the right edge: on a 320-point
    // screen it is 257 wide and ends at 308.
    titleLabel_ = ui::Label::create({12 + 27 + 12, 0, width - 36 - 27, kRowHeight});
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setUserInteractionEnabled(false);
    titleLabel_->setLineBreakMode(ui::LineBreakMode::TruncateTail);
    titleLabel_->setFont(ZQCResFont::fontForKey(Hardware::isIphone6PlusNormal() ? "D" : "E"));
    shadowBGView_ = ui::View::create({0, 0, width, kSpacerHeight});
    shadowBGView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    // The pointers differ in type, so the element type is spelled out; a bare braced list would
    // not deduce one.
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{topIcon_, titleLabel_, shadowBGView_})
        contentView()->addSubview(view);
}

void ZQCFrsTopCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCFrsTopItem>(object);
    if (!item)
        return;
    topCellItem_ = item;
    const bool row = item->isTopRow();
    contentView()->setBackgroundColor(row ? ui::Color::clear() : ZQCResColor::bgLineColorForKey("C"));
    setSelectionStyle(row ? ui::TableViewCellSelectionStyle::Default : ui::TableViewCellSelectionStyle::None);
    shadowBGView_->setHidden(row);
    topIcon_->setHidden(!row);
    titleLabel_->setHidden(!row);
    // A row with neither a thread nor a notice shows nothing of the row the
    // cell showed before.
    readKey_.reset();
    titleLabel_->setText("");
    topIcon_->bindResourceImage(nullptr);
    // The spacer leaves here with its key, title and icon already cleared, so a later layout pass
    // finds no id to look up.
    if (!row)
        return;
    // An item that carries both shows the thread, not the notice.
    if (item->topItem) {
        const auto& thread = *item->topItem;
        topIcon_->bindResourceImage(
            ZQCSkinImage::imageForKey(ZQCFrsDataItemHelper::iconName(ZQCFrsDataItemHelper::topType(thread))));
        titleLabel_->setText(thread.tTitle.value_or(""));
        readKey_ = thread.tID;
    } else if (item->notice) {
        topIcon_->bindResourceImage(ZQCSkinImage::imageForKey("icon_announcement"));
        titleLabel_->setText(item->notice->title.value_or(""));
        readKey_ = item->notice->reserveID;
    }
    applyReadColor();
}

// Without a key the title takes the unread colour "B".
void ZQCFrsTopCell::applyReadColor() {
    const bool read = readKey_ && FrsReaderRecord::sharedFrsReaderRecord()->hasRead(*readKey_);
    titleLabel_->setTextColor(ZQCResColor::contColorForKey(read ? "D" : "B"));
}

void ZQCFrsTopCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
    // A thread the user has just opened shows read at the next pass.
    applyReadColor();
    // Colours are set again at each pass, the spacer's through a fresh lookup of its key.
    titleLabel_->setBackgroundColor(ui::Color::clear());
    shadowBGView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
}

uint64_t ZQCFrsTopCell::tableViewCellSeparatorLocation() {
    if (!topCellItem_ || topCellItem_->isLastItemInSection || topCellItem_->isLastTopItem)
        return ZQCCellSeparatorNone;
    return ZQCCellSeparatorBottom;
}

ui::EdgeInsets ZQCFrsTopCell::tableViewCellBottomSeparatorInset() {
    return {0, kSeparatorInset, 0, kSeparatorInset};
}
