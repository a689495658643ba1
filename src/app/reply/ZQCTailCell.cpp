/*
 * Draws one tail in a table row, or just the row backgrounds for an item without a tail. The row
 * height comes from the static method, before and apart from any cell, so its numbers have to
 * agree with the placing in setObject(). setObject() makes the backgrounds once but replaces the
 * rich text view on every bind, and layoutSubviews() then fits these views to the cell's current
 * bounds and editing state.
 */
#include "app/reply/ZQCTailCell.h"

#include "app/reply/ZQCTailCellItem.h"

#include "app/items/ZQCTailItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQRichTextDataParser.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "mxp/ui/Hardware.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/TableView.h"

#include <algorithm>

namespace {

std::shared_ptr<ui::ImageView> tailCellBackground(const char* key) {
    auto image = ZQCSkinImage::imageForKey(key);
    auto view = ui::ImageView::create();
    view->setImage(image ? image->resizableImage({5, 5, 5, 5}) : nullptr);
    return view;
}

} // namespace

ZQCTailCell::ZQCTailCell(const ZQCCellInit& init) : ZQCTableViewCell(init) {
}

double ZQCTailCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* item = dynamic_cast<const ZQCTailCellItem*>(object);
    if (!item)
        return kMinRowHeight;
    if (!item->tailItem)
        return kAddRowHeight;
    const auto& vo = item->tailItem->editRichTextVO;
    // 10 points above and below the text, but at least 75: a text 40 high gives 75, one 60 high
    // gives 80. A tail without rich text counts as height 0.
    return std::max((vo ? vo->richTextHight : 0) + 20, kMinRowHeight);
}

void ZQCTailCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCTailCellItem>(object);
    if (!item)
        return;
    setBackgroundColor(ui::Color::clear());
    if (!backImgView_) {
        backImgView_ = tailCellBackground("ch_tail_edit_n");
        setBackgroundView(backImgView_);
        selectedBackImgView_ = tailCellBackground("ch_tail_edit_s");
        setSelectedBackgroundView(selectedBackImgView_);
    }
    // A reused cell drops the previous tail's text before the check for a tail, so an item without
    // one does not show old text.
    if (richTextView_)
        richTextView_->removeFromSuperview();
    richTextView_.reset();
    if (!item->tailItem)
        return;
    const auto& vo = item->tailItem->editRichTextVO;
    const double height = vo ? vo->richTextHight : 0;
    richTextView_ = ZQRichTextDataParser::sharedZQRichTextDataParser()->productRichTextView();
    double top = 10;
    // Up to 55 high the text is centred in the 75-point row, so 30 gives a top of 22.5. At 55 this
    // reaches the 10 that taller texts use.
    if (height <= 55)
        top = (kMinRowHeight - height) / 2;
    richTextView_->setFrame(ui::Rect{16, top, static_cast<double>(ZQCScreenWidth()) - 52, height});
    richTextView_->setBackgroundColor(ui::Color::clear());
    // Touches pass through the text to the cell, so the row can still be selected.
    richTextView_->setUserInteractionEnabled(false);
    contentView()->addSubview(richTextView_);
    richTextView_->setRichTextVO(vo);
    richTextView_->drawRichTextContent();
    setClipsToBounds(true);
    if (auto table = tableView()) {
        auto frame = this->frame();
        frame.size.width = table->frame().size.width;
        setFrame(frame);
    }
}

void ZQCTailCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    if (backImgView_)
        backImgView_->setFrame(bounds());
    if (selectedBackImgView_)
        selectedBackImgView_->setFrame(bounds());
    if (richTextView_) {
        auto frame = richTextView_->frame();
        // An x above 0 means the content view has been pushed right, as for the delete control
        // while editing; the text then moves left to make up for part of it.
        frame.origin.x = contentView()->frame().origin.x > 0 ? -5 : 16;
        richTextView_->setFrame(frame);
    }
}
