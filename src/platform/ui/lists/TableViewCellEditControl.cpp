/*
 * Shows a round mark with a plus or minus sign for a row's editing style. create() constructs the
 * control and then has build() make its views; showStyle() sets colour and sign, both at the start
 * and whenever the style changes.
 */
#include "platform/ui/lists/TableViewCellEditControl.h"

#include "platform/ui/text/Label.h"
#include "platform/ui/lists/TableViewCell.h"

namespace ui {

namespace {

constexpr Color kDeleteColor = Color::rgb255(255, 59, 48);
constexpr Color kInsertColor = Color::rgb255(76, 217, 100);
constexpr double kSignFontSize = 17;

} // namespace

std::shared_ptr<TableViewCellEditControl> TableViewCellEditControl::create(TableViewCellEditingStyle style) {
    std::shared_ptr<TableViewCellEditControl> control(new TableViewCellEditControl(style));
    control->build();
    return control;
}

TableViewCellEditControl::TableViewCellEditControl(TableViewCellEditingStyle style) : Control({}), style_(style) {
}

void TableViewCellEditControl::build() {
    mark_ = View::create(Rect(0, 0, kMarkDiameter, kMarkDiameter));
    // Half the diameter, 11 of 22, turns the square view into a circle.
    mark_->layer().setCornerRadius(kMarkDiameter / 2);
    // Touches on the mark are the control's.
    mark_->setUserInteractionEnabled(false);
    sign_ = Label::create();
    sign_->setFont(Font::boldSystemFont(kSignFontSize));
    sign_->setTextColor(Color::opaqueWhite());
    sign_->setTextAlignment(TextAlignment::Center);
    mark_->addSubview(sign_);
    addSubview(mark_);
    showStyle();
}

void TableViewCellEditControl::setEditingStyle(TableViewCellEditingStyle style) {
    if (assignIfChanged(style_, style))
        showStyle();
}

void TableViewCellEditControl::showStyle() {
    // Any style other than Insert gets the minus and the delete colour.
    bool inserts = style_ == TableViewCellEditingStyle::Insert;
    mark_->setBackgroundColor(inserts ? kInsertColor : kDeleteColor);
    sign_->setText(inserts ? "+" : "\u2212");
    // The two signs may differ in size, so the label must be measured again.
    setNeedsLayout();
}

void TableViewCellEditControl::layoutSubviews() {
    mark_->setCenter(bounds().center());
    Size sign = sign_->sizeThatFits({});
    // The sign is a subview of the mark, so its frame is in the mark's coordinates: a sign 10 wide
    // starts at 6.
    sign_->setFrame(Rect((kMarkDiameter - sign.width) / 2, (kMarkDiameter - sign.height) / 2, sign.width, sign.height));
}

} // namespace ui
