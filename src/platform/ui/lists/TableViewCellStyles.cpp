/*
 * Makes the picture and labels of the built-in styles when they are first asked for, and places
 * them inside the content view. The getters choose fonts and colours by style and request a layout
 * pass; layoutStyleViews() then measures whatever exists and divides the width. Labels report text
 * size changes back to the cell, which leads to the same pass again.
 */
#include "platform/ui/lists/TableViewCell.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace ui {

namespace {

constexpr Color kDetailGray = Color::rgb255(142, 142, 147);
constexpr Color kValue2TitleBlue = Color::rgb255(0, 122, 255);

// A built-in style's label: a change of its text's size lays the cell out
// again, as a row's texts are set after the cell is placed.
class CellLabel final : public Label {
public:
    // The cell is held weakly because it owns the label; a strong pointer would keep both alive
    // for good.
    static std::shared_ptr<Label> create(std::weak_ptr<View> cell) {
        std::shared_ptr<CellLabel> label(new CellLabel);
        label->cell_ = std::move(cell);
        return label;
    }

protected:
    void textSizeDidChange() override {
        Label::textSizeDidChange();
        // The cell itself must be laid out, as its layoutSubviews() is what leads to
        // layoutStyleViews().
        if (auto cell = cell_.lock())
            cell->setNeedsLayout();
    }

private:
    CellLabel() : Label({}) {}

    std::weak_ptr<View> cell_;
};

// `size` within `width`, centred vertically in `height`, from `x`.
Rect centredRow(double x, Size size, double width, double height) {
    // A size of 50 by 20 from x 15, within width 30 and height 44, gives a row at (15, 12), 30
    // wide and 20 tall. A negative width becomes 0, which the callers below rely on.
    return Rect(x, (height - size.height) / 2, std::max(std::min(size.width, width), 0.0), size.height);
}

} // namespace

const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = CellLabel::create(sharedView());
        textLabel_->setFont(style_ == TableViewCellStyle::Value2 ? Font::boldSystemFont(kValue2FontSize)
                                                                 : Font::systemFont(kTitleFontSize));
        if (style_ == TableViewCellStyle::Value2) {
            textLabel_->setTextColor(kValue2TitleBlue);
            textLabel_->setTextAlignment(TextAlignment::Right);
        }
        // The first call to contentView() lays the cell out at once, and textLabel_ is already set
        // by then, so that pass includes the label.
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

std::shared_ptr<Label> TableViewCell::detailTextLabel() {
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = CellLabel::create(sharedView());
        switch (style_) {
        case TableViewCellStyle::Value1:
            detailTextLabel_->setFont(Font::systemFont(kTitleFontSize));
            detailTextLabel_->setTextColor(kDetailGray);
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
            break;
        case TableViewCellStyle::Value2:
            detailTextLabel_->setFont(Font::systemFont(kValue2FontSize));
            break;
        case TableViewCellStyle::Subtitle:
        // Default returned null above and does not get here; it is listed so that the switch names
        // each style.
        case TableViewCellStyle::Default:
            detailTextLabel_->setFont(Font::systemFont(kSubtitleFontSize));
            break;
        }
        contentView()->addSubview(detailTextLabel_);
        setNeedsLayout();
    }
    return detailTextLabel_;
}

const std::shared_ptr<ImageView>& TableViewCell::imageView() {
    if (!imageView_) {
        imageView_ = ImageView::create();
        contentView()->addSubview(imageView_);
        setNeedsLayout();
    }
    return imageView_;
}

void TableViewCell::layoutStyleViews() {
    // A layout pass does not create the content view; it waits until something is put in it.
    if (!contentView_)
        return;
    const double width = contentView_->bounds().width();
    const double height = contentView_->bounds().height();
    double x = kContentMargin;
    if (imageView_) {
        Size image = imageView_->image() ? imageView_->sizeThatFits({}) : Size{};
        image.height = std::min(image.height, height);
        imageView_->setFrame(centredRow(kContentMargin, image, image.width, height));
        // A picture 40 wide moves the labels from 15 to 70; in a content view 320 wide that leaves
        // them a room of 235.
        if (image.width > 0)
            x += image.width + kContentMargin;
    }
    const double room = std::max(width - kContentMargin - x, 0.0);
    // A missing or empty label measures as zero, so it takes no height in a subtitle row and no
    // spacing in a value1 row.
    auto fit = [](const std::shared_ptr<Label>& label) {
        return label && !label->text().empty() ? label->sizeThatFits({}) : Size{};
    };
    Size title = fit(textLabel_);
    Size detail = fit(detailTextLabel_);
    switch (style_) {
    case TableViewCellStyle::Default:
        title.width = room;
        break;
    case TableViewCellStyle::Value1:
        // The detail is served first. With x 15 and room 290, a detail 60 wide starts at 245 and
        // leaves the title at most 224. A detail that fills the room makes the title's width
        // negative, which centredRow() turns into 0.
        detail.width = std::min(detail.width, room);
        if (detailTextLabel_)
            detailTextLabel_->setFrame(centredRow(x + room - detail.width, detail, detail.width, height));
        title.width = std::min(title.width, room - detail.width - (detail.width > 0 ? kLabelSpacing : 0));
        break;
    case TableViewCellStyle::Value2: {
        title.width = std::min(kValue2TitleWidth, room);
        // With x 15 and room 290 the title column is 91 wide, the detail starts at 112 and may be
        // up to 193 wide.
        double detailX = x + title.width + kLabelSpacing;
        if (detailTextLabel_)
            detailTextLabel_->setFrame(centredRow(detailX, detail, x + room - detailX, height));
        break;
    }
    case TableViewCellStyle::Subtitle: {
        // In a height of 44, a title of 20 and a detail of 14 start at 5 and 25.
        double top = (height - title.height - detail.height) / 2;
        if (textLabel_)
            textLabel_->setFrame(Rect(x, top, room, title.height));
        if (detailTextLabel_)
            detailTextLabel_->setFrame(Rect(x, top + title.height, room, detail.height));
        // Both labels are placed; going on would centre the title by itself again.
        return;
    }
    }
    if (textLabel_)
        textLabel_->setFrame(centredRow(x, title, room, height));
}

} // namespace ui
