/*
 * Shows an activity's description in a row that grows with the text. The row height and the
 * label's frame both come from cellHeight, which measures with a label set up just like the one
 * displayed. If the two ever differed in font, wrapping or width, text would be cut off or leave a
 * gap.
 */
#include "app/groups/ZQCGActititiesContentCell.h"

#include "app/groups/ZQCGActivitiesCellItem.h"
#include "app/groups/ZQCGroupCellParts.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/themes/ZQCResColor.h"

#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDescriptionLeft = 18;
constexpr double kHeightCap = 10000;

// Used for measuring and for display; a change of font or wrapping made here reaches both.
std::shared_ptr<ui::Label> descriptionLabel(const ui::Rect& frame) {
    auto label = ui::Label::create(frame);
    label->setFont(ui::Font::systemFont(16));
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    label->setTextAlignment(ui::TextAlignment::Left);
    label->setBackgroundColor(ui::Color::clear());
    return label;
}

} // namespace

using ZQCGroupCellParts::windowWidth;

double ZQCGActititiesContentCell::cellHeight(const std::string& text) {
    const double width = windowWidth() - 2 * kDescriptionLeft;
    auto label = descriptionLabel({0, 0, width, 0});
    label->setText(text);
    // A text measured at 57.3 gives floor(62.3) = 62; one at or above the cap gives 10005.
    return std::floor(std::min(kHeightCap, label->sizeThatFits({width, kHeightCap}).height) + 5);
}

double ZQCGActititiesContentCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* row = dynamic_cast<const ZQCGActivitiesCellItem*>(object);
    // This check also guards the dereference of the content below.
    if (!row || !row->activitiesItem || !ZQCGroupSafeValues::filled(row->activitiesItem->gActivityContent))
        return kMinimumHeight;
    return std::max(kMinimumHeight, cellHeight(*row->activitiesItem->gActivityContent));
}

void ZQCGActititiesContentCell::setupUI() {
    // The height stays 0 until setObject knows the text.
    contentLabel_ = descriptionLabel({kDescriptionLeft, 0, windowWidth() - 2 * kDescriptionLeft, 0});
    contentLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    contentView()->addSubview(contentLabel_);
}

void ZQCGActititiesContentCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCGActititiesContentCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto row = std::dynamic_pointer_cast<ZQCGActivitiesCellItem>(object);
    // Unlike a plain type check after the base call, this keeps a refused object from the base
    // class too, and the earlier text stays.
    if (!row || !row->activitiesItem)
        return;
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const std::string text = row->activitiesItem->gActivityContent.value_or("");
    auto frame = contentLabel_->frame();
    // The label may be lower than its row: a text 20 high gets a label of 25 in a row of 85.
    frame.size.height = cellHeight(text);
    contentLabel_->setFrame(frame);
    contentLabel_->setText(text);
}
