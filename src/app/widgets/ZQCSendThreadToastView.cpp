/*
 * Shows a success icon, a headline and an optional second line made of a caption and a value. The
 * views are built once with provisional frames; bindData only stores the dictionary and asks for
 * layout, and layoutSubviews then fills in the texts and measures them. Each layout pass sets
 * positions and visibility afresh, since the same view may be bound first with the second line and
 * then without it.
 */
#include "app/widgets/ZQCSendThreadToastView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <string>

namespace {

constexpr double kSentHeadlineTop = 50;
constexpr double kSentLineHeight = 20;
// The experience line's labels sit this far apart, centred as a pair.
constexpr double kSentPairGap = 6;

std::shared_ptr<ui::Label> sendThreadLabel(const ui::Rect& frame, const ui::Color& color, double size,
                                           ui::TextAlignment alignment) {
    auto label = ui::Label::create(frame);
    label->setTextColor(color);
    label->setBackgroundColor(ui::Color::clear());
    label->setTextAlignment(alignment);
    label->setFont(ui::Font::boldSystemFont(size));
    return label;
}

// The data must be a dictionary, which both bindData and layoutSubviews check first. A missing key
// and a value that is not a string both come back as empty text.
std::string stringValueOf(const base::Value& data, const char* key) {
    const base::Value* value = data.dictionary()->find(key);
    const std::string* text = value ? value->string() : nullptr;
    return text ? *text : std::string();
}

} // namespace

std::shared_ptr<ZQCSendThreadToastView> ZQCSendThreadToastView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCSendThreadToastView>(new ZQCSendThreadToastView(frame));
    view->build();
    return view;
}

void ZQCSendThreadToastView::build() {
    setBackgroundColor(ui::Color::clear());
    double width = bounds().width();
    imageView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("success"));
    imageView_->setCenter({bounds().midX(), 30});
    // The headline keeps the day skin's colour at night too: the panel is dark either way.
    auto headline = ZQCResColor::colorForKey("A", ZQCResColor::ColorType::BackgroundLine, 1);
    level1Label_ =
        sendThreadLabel({0, kSentHeadlineTop, width, kSentLineHeight}, headline, 14, ui::TextAlignment::Center);
    double lineTop = kSentHeadlineTop + kSentLineHeight;
    // The 3 points on either side of the middle add up to kSentPairGap. These frames only last
    // until layoutSubviews measures the texts.
    levelLabel_ = sendThreadLabel({0, lineTop, width / 2 - 3, kSentLineHeight}, headline, 12, ui::TextAlignment::Right);
    level2Label_ = sendThreadLabel({width / 2 + 3, lineTop, width / 2, kSentLineHeight},
                                   ZQCResColor::linkTipColorForKey("D"), 12, ui::TextAlignment::Left);
    addSubview(imageView_);
    addSubview(level1Label_);
    addSubview(levelLabel_);
    addSubview(level2Label_);
}

void ZQCSendThreadToastView::bindData(const base::Value& data) {
    // Data of another kind is ignored, and what was bound before stays on show.
    if (!data.isDictionary())
        return;
    dataInfo_ = data;
    setNeedsLayout();
}

void ZQCSendThreadToastView::layoutSubviews() {
    View::layoutSubviews();
    // Nothing has been bound yet, so the labels stay as built.
    if (!dataInfo_.isDictionary())
        return;
    std::string message = stringValueOf(dataInfo_, "msg");
    std::string pre = stringValueOf(dataInfo_, "pre_msg");
    std::string colour = stringValueOf(dataInfo_, "color_msg");
    double width = bounds().width();

    // Every pass starts from the headline's own place, so a second binding
    // lays out the same as the first.
    level1Label_->setText(message.empty() ? "发贴成功！" : message);
    level1Label_->sizeToFit();
    level1Label_->setCenter({width / 2, kSentHeadlineTop + kSentLineHeight / 2});
    // The second line needs both texts; with one missing, both labels are hidden and the icon and
    // headline move down to y = 35 and y = 60 to fill the space.
    if (pre.empty() || colour.empty()) {
        levelLabel_->setHidden(true);
        level2Label_->setHidden(true);
        auto frame = level1Label_->frame();
        level1Label_->setFrame({frame.x(), 60, frame.width(), frame.height()});
        imageView_->setCenter({imageView_->center().x, 35});
        return;
    }
    // Undoes the lower position that a pass without the second line may have left, just as the
    // labels below are shown again.
    imageView_->setCenter({imageView_->center().x, 30});
    levelLabel_->setHidden(false);
    level2Label_->setHidden(false);
    levelLabel_->setText(pre);
    // A number that reaches kLargestShownValue is replaced by a fixed text, which keeps the label
    // short.
    level2Label_->setText(base::longLongValue(colour) < kLargestShownValue ? colour : "99999+");
    levelLabel_->sizeToFit();
    level2Label_->sizeToFit();
    double preWidth = levelLabel_->frame().width();
    double valueWidth = level2Label_->frame().width();
    // Too wide for the panel: both give up the same share of their width.
    if (width < preWidth + valueWidth) {
        // In a panel 200 wide, widths of 150 and 100 become 150 * 200 / 250 = 120 and 100 * 200 /
        // 250 = 80.
        double sum = preWidth + valueWidth;
        preWidth = preWidth * width / sum;
        valueWidth = valueWidth * width / sum;
    }
    // The line's centre is 50 + 20 + 10 = 80, and each label is centred on it by its own height.
    // Across, widths of 60 and 34 in a panel of 200 give left = (200 - 60 - 34 - 6) / 2 = 50, so
    // the value starts at 116 and ends at 150, leaving 50 on both sides.
    double centreY = kSentHeadlineTop + kSentLineHeight + kSentLineHeight / 2;
    double left = (width - preWidth - valueWidth - kSentPairGap) / 2;
    double preHeight = levelLabel_->frame().height();
    double valueHeight = level2Label_->frame().height();
    levelLabel_->setFrame({left, centreY - preHeight / 2, preWidth, preHeight});
    level2Label_->setFrame({left + preWidth + kSentPairGap, centreY - valueHeight / 2, valueWidth, valueHeight});
}
