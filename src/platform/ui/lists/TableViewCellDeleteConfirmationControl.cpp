/*
 * Builds a coloured button around one centred label and derives its width from the title, so that
 * the row can reserve matching room.
 */
#include "platform/ui/lists/TableViewCellDeleteConfirmationControl.h"

#include "platform/ui/text/Label.h"

#include <algorithm>

namespace ui {

std::shared_ptr<TableViewCellDeleteConfirmationControl>
TableViewCellDeleteConfirmationControl::create(const std::string& title) {
    std::shared_ptr<TableViewCellDeleteConfirmationControl> control(new TableViewCellDeleteConfirmationControl);
    control->title_->setText(title);
    // Added here rather than in the constructor, where no shared_ptr owns the control yet.
    control->addSubview(control->title_);
    return control;
}

TableViewCellDeleteConfirmationControl::TableViewCellDeleteConfirmationControl()
    : Control({}), title_(Label::create()) {
    setBackgroundColor(Color::rgb255(255, 59, 48));
    title_->setFont(Font::systemFont(kTitleFontSize));
    title_->setTextColor(Color::opaqueWhite());
    title_->setTextAlignment(TextAlignment::Center);
}

Size TableViewCellDeleteConfirmationControl::sizeThatFits(Size size) const {
    // Only the height of the argument is used. A title 40 wide gives 70, raised to 82; one 60 wide
    // gives 90.
    double width = title_->sizeThatFits({}).width + 2 * kTitlePadding;
    return {std::max(width, kMinimumWidth), size.height};
}

void TableViewCellDeleteConfirmationControl::layoutSubviews() {
    Size title = title_->sizeThatFits({});
    // In a narrower control the title shrinks to keep its padding, never below 0.
    title.width = std::min(title.width, std::max(bounds().width() - 2 * kTitlePadding, 0.0));
    title_->setFrame(
        Rect(bounds().midX() - title.width / 2, bounds().midY() - title.height / 2, title.width, title.height));
}

} // namespace ui
