/*
 * Adds an author line to the post-search row and hides the forum label, running the base class's
 * step first in setup, filling and layout.
 */
#include "app/forumheader/ZQCFrsSearchCell.h"

#include "app/items/ZQCSearchPostItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"

#include "platform/ui/text/Label.h"

void ZQCFrsSearchCell::setupUI() {
    ZQCSearchPostCell::setupUI();
    forumLabel()->setHidden(true);
    authorNameLabel_ = ui::Label::create();
    authorNameLabel_->setFont(ZQCResFont::fontForKey("E"));
    authorNameLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    authorNameLabel_->setBackgroundColor(ui::Color::clear());
    authorNameLabel_->setTextAlignment(ui::TextAlignment::Left);
    contentView()->addSubview(authorNameLabel_);
}

void ZQCFrsSearchCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCSearchPostCell::setObject(object);
    if (auto hit = std::dynamic_pointer_cast<ZQCSearchPostItem>(object))
        authorNameLabel_->setText(hit->authorName.value_or(""));
}

void ZQCFrsSearchCell::layoutSubviews() {
    ZQCSearchPostCell::layoutSubviews();
    authorNameLabel_->setTextColor(ZQCResColor::contColorForKey("D"));
    // The base layout has to be done by now, since the author goes 8 below the reply label's final
    // frame. In a row 320 wide the line is 160 - 15 = 145 wide and ends at the middle.
    const double top = replyLabel()->frame().maxY() + 8;
    authorNameLabel_->setFrame({15, top, contentView()->bounds().width() / 2 - 15, 13});
}
