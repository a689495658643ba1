/*
 * Shows the chosen prefix as a tag with an arrow, which folds to the arrow alone and unfolds to
 * the text. setMaxWidth() and setPrefixText() should come before unfoldAnimation(), which measures
 * the current text against the limit; later changes show only at the next fold or unfold. Both
 * animations return the final width at once, before an animated change has finished. Width changes
 * go through setWidth(), which also asks the superview for a new layout.
 */
#include "app/shareforum/ZQCSendThreadPrefixView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

namespace {

constexpr double kFoldedArrowLeft = 17;
constexpr double kFoldedArrowTop = 19;

} // namespace

std::shared_ptr<ZQCSendThreadPrefixView> ZQCSendThreadPrefixView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCSendThreadPrefixView>(new ZQCSendThreadPrefixView(frame));
    view->setupUI();
    return view;
}

void ZQCSendThreadPrefixView::setupUI() {
    label_ = ui::Label::create();
    label_->setNumberOfLines(1);
    label_->setTag(0);
    label_->setBackgroundColor(ui::Color::clear());
    label_->setTextColor(ZQCResColor::contColorForKey("B"));
    label_->setFont(ui::Font::systemFont(16));
    addSubview(label_);
    auto picture = ZQCSkinImage::imageForKey("icon_title_down");
    arrow_ = ui::ImageView::create(picture);
    // Without a picture there is no size to take, so the arrow gets no frame here; later steps
    // move only its origin.
    if (picture)
        arrow_->setFrame({0, 0, picture->size().width, picture->size().height});
    addSubview(arrow_);
}

void ZQCSendThreadPrefixView::setMaxWidth(double maxWidth, double minWidth) {
    maxWidth_ = maxWidth;
    minWidth_ = minWidth;
}

void ZQCSendThreadPrefixView::setHighlight(bool highlight) {
    isHighlight_ = highlight;
    setBackgroundColor(highlight ? ZQCResColor::bgLineColorForKey("E") : ui::Color::clear());
}

void ZQCSendThreadPrefixView::setPrefixText(const std::string& text) {
    label_->setText(text);
}

void ZQCSendThreadPrefixView::setWidth(double width) {
    auto frame = this->frame();
    frame.size.width = width;
    setFrame(frame);
    // The title field places its text after the tag.
    if (auto field = superview())
        field->setNeedsLayout();
}

double ZQCSendThreadPrefixView::foldAnimation(bool animated) {
    // Set before the animation starts, so the flag tells the state being moved to, not the one on
    // screen.
    isFold_ = true;
    // Runs after the label is hidden: narrowing the tag earlier would leave the text standing
    // outside the smaller frame.
    auto finish = [this] {
        auto arrow = arrow_->frame();
        arrow.origin = {kFoldedArrowLeft, kFoldedArrowTop};
        arrow_->setFrame(arrow);
        setWidth(minWidth_);
    };
    if (animated) {
        auto label = label_;
        ui::ViewAnimation::animate(
            kAnimationDuration, [label] { label->setHidden(true); }, [finish](bool) { finish(); });
    } else {
        label_->setHidden(true);
        finish();
    }
    return minWidth_;
}

double ZQCSendThreadPrefixView::unfoldAnimation(bool animated) {
    isFold_ = false;
    // One line of the screen's width (a height bound below the font's line
    // would fit no line at all).
    const ui::Size measured = ui::TextEngine::current()->sizeOfText(label_->text(), ui::Font::systemFont(16),
                                                                    {static_cast<double>(ZQCScreenWidth()), 0},
                                                                    ui::LineBreakMode::WordWrap, 1);
    // With a limit of 100, a text measuring 130 gets a label of 100 cut in the middle, and the tag
    // is 137 wide. A text measuring 60 gets a label of 66 and a tag of 103.
    const bool tooWide = measured.width > maxWidth_;
    label_->setLineBreakMode(tooWide ? ui::LineBreakMode::TruncateMiddle : ui::LineBreakMode::WordWrap);
    const double labelWidth = tooWide ? maxWidth_ : measured.width + 6;
    auto layout = [this, labelWidth, height = measured.height] {
        label_->setFrame({7, 14, labelWidth, height});
        auto arrow = arrow_->frame();
        // The top works out as 14 + 5 = 19, equal to kFoldedArrowTop, so the arrow moves only
        // sideways between the two states. Change these numbers together.
        arrow.origin = {label_->frame().maxX() + 7, label_->frame().origin.y + 5};
        arrow_->setFrame(arrow);
        // The 37 covers 7 before the label, 7 between label and arrow, and 23 for the arrow and
        // the space after it. The returned width must use the same sum.
        setWidth(labelWidth + 37);
    };
    if (animated) {
        auto label = label_;
        // The label is revealed only on completion, so a label hidden by folding does not show its
        // text while the frame is still growing.
        ui::ViewAnimation::animate(kAnimationDuration, layout, [label](bool) { label->setHidden(false); });
    } else {
        layout();
        label_->setHidden(false);
    }
    return labelWidth + 37;
}
