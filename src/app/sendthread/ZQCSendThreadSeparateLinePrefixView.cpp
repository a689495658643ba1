/*
 * Builds one row from a label, an arrow picture and a thin line, with frames worked out once from
 * the row's bounds. create constructs the row and then runs setupUI, so label_ exists before
 * setPrefixText uses it. Nothing here lays the parts out again when the row changes size.
 */
#include "app/sendthread/ZQCSendThreadSeparateLinePrefixView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

namespace {

constexpr double kPrefixRowInset = 10;
constexpr double kPrefixArrowWidth = 13;
constexpr double kPrefixArrowHeight = 9;

} // namespace

std::shared_ptr<ZQCSendThreadSeparateLinePrefixView>
ZQCSendThreadSeparateLinePrefixView::create(const ui::Rect& frame) {
    // The constructor is private, so make_shared could not reach it.
    auto row = std::shared_ptr<ZQCSendThreadSeparateLinePrefixView>(new ZQCSendThreadSeparateLinePrefixView(frame));
    row->setupUI();
    return row;
}

void ZQCSendThreadSeparateLinePrefixView::setupUI() {
    setBackgroundColor(ui::Color::clear());
    const auto bounds = this->bounds();
    const auto font = ZQCResFont::fontForKey("C");
    // In a row 320 wide the arrow starts at 320 - 10 - 13 = 297 and the label is 287 wide.
    const double arrowLeft = bounds.width() - kPrefixRowInset - kPrefixArrowWidth;
    // The label reaches the arrow, the arrow keeps to the right edge, both
    // centred on the row.
    label_ = ui::Label::create({kPrefixRowInset, 0, arrowLeft - kPrefixRowInset, bounds.height()});
    label_->setNumberOfLines(1);
    label_->setTag(0);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setTextColor(ZQCResColor::contColorForKey("B"));
    label_->setFont(font);
    addSubview(label_);
    arrow_ = ui::ImageView::create(
        {arrowLeft, (bounds.height() - kPrefixArrowHeight) / 2, kPrefixArrowWidth, kPrefixArrowHeight});
    arrow_->setImage(ZQCSkinImage::imageForKey("icon_title_down"));
    addSubview(arrow_);
    // One device pixel in points: 0.5 on a screen of scale 2.
    const double pixel = 1 / ui::Screen::main().scale();
    lineView_ = ui::View::create({0, bounds.height() - pixel, bounds.width(), pixel});
    lineView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    addSubview(lineView_);
}

void ZQCSendThreadSeparateLinePrefixView::setPrefixText(const std::string& text) {
    label_->setText(text);
}
