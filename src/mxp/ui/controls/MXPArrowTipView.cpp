#include "mxp/ui/controls/MXPArrowTipView.h"

#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <numbers>

namespace {

// Sizes of the generated stand-ins where the artwork is missing.
constexpr ui::Size kArrowSize{14, 8};
constexpr ui::Size kBubbleSize{40, 40};

// Moves `view` so that its frame starts at `origin`, whatever its rotation.
void moveFrameOrigin(ui::View& view, ui::Point origin) {
    ui::Rect frame = view.frame();
    ui::Point center = view.center();
    view.setCenter({center.x + origin.x - frame.x(), center.y + origin.y - frame.y()});
}

} // namespace

std::shared_ptr<MXPArrowTipView> MXPArrowTipView::create(const ui::Rect& frame, std::string text,
                                                         const ui::Font& textFont, double arrowMargin,
                                                         int64_t arrowOrientation) {
    std::shared_ptr<MXPArrowTipView> tip(new MXPArrowTipView(frame));
    tip->arrowOrientation_ = arrowOrientation;
    tip->margin_ = arrowMargin;
    tip->contentText_ = std::move(text);
    tip->textFont_ = textFont;
    tip->layoutTip();
    return tip;
}

std::shared_ptr<MXPArrowTipView> MXPArrowTipView::create(const ui::Rect& frame, std::vector<std::string> textArray,
                                                         const ui::Font& textFont, double arrowMargin,
                                                         int64_t arrowOrientation, std::string rightIconName,
                                                         ui::Point labelOrigin) {
    std::shared_ptr<MXPArrowTipView> tip(new MXPArrowTipView(frame));
    tip->tipTextArray_ = std::move(textArray);
    tip->arrowOrientation_ = arrowOrientation;
    tip->margin_ = arrowMargin;
    tip->textFont_ = textFont;
    tip->rightIconName_ = std::move(rightIconName);
    tip->labelOrigin_ = labelOrigin;
    tip->layoutTip();
    return tip;
}

void MXPArrowTipView::layoutTip() {
    auto& library = ui::ImageLibrary::shared();
    arrowImageView_ = ui::ImageView::create(library.imageOrPlaceholder(kArrowImageName, kArrowSize));
    double turn = 0;
    switch (arrowOrientation_) {
    case 1:
        turn = std::numbers::pi;
        break;
    case 2:
        turn = -std::numbers::pi / 2;
        break;
    case 3:
        turn = std::numbers::pi / 2;
        break;
    default:
        break;
    }
    if (turn != 0)
        arrowImageView_->setTransform(ui::AffineTransform::rotation(turn));
    moveFrameOrigin(*arrowImageView_, {});
    addSubview(arrowImageView_);

    auto bubble = library.imageOrPlaceholder(kBubbleImageName, kBubbleSize)->resizableImage(kBubbleCaps);
    tipImageView_ = ui::ImageView::create(bubble);
    double w = bounds().width();
    double h = bounds().height();
    ui::Size arrow = arrowImageView_->frame().size;
    switch (arrowOrientation_) {
    case 0:
        tipImageView_->setFrame(ui::Rect(0, arrow.height - 0.5, w, h - arrow.height));
        moveFrameOrigin(*arrowImageView_, {margin_, 0});
        break;
    case 1:
        tipImageView_->setFrame(ui::Rect(0, 0, w, h - arrow.height));
        moveFrameOrigin(*arrowImageView_, {margin_, tipImageView_->frame().maxY()});
        break;
    case 2:
        tipImageView_->setFrame(ui::Rect(arrow.width, 0, w - arrow.width, h));
        moveFrameOrigin(*arrowImageView_, {0, margin_});
        break;
    case 3:
        tipImageView_->setFrame(ui::Rect(0, 0, w - arrow.width, h));
        moveFrameOrigin(*arrowImageView_, {tipImageView_->frame().maxX(), margin_});
        break;
    default:
        break;
    }
    addSubview(tipImageView_);

    ui::Rect bubbleFrame = tipImageView_->frame();
    if (!contentText_.empty()) {
        tipLabel_ = ui::Label::create(
            ui::Rect(bubbleFrame.x() + 8, bubbleFrame.y(), bubbleFrame.width(), bubbleFrame.height()));
        tipLabel_->setBackgroundColor(ui::Color::clear());
        tipLabel_->setFont(textFont_);
        tipLabel_->setTextColor(ui::Color::opaqueWhite());
        tipLabel_->setLineBreakMode(ui::LineBreakMode::CharWrap);
        tipLabel_->setNumberOfLines(0);
        tipLabel_->setText(contentText_);
        addSubview(tipLabel_);
        std::weak_ptr<MXPArrowTipView> weak = base::weakFrom(*this);
        addGestureRecognizer(ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
            if (auto self = weak.lock())
                self->dismissTip();
        }));
    } else if (!tipTextArray_.empty()) {
        buildRow();
    }
}

void MXPArrowTipView::buildRow() {
    tipLabelView_ = ui::View::create(tipImageView_->frame());
    tipLabelView_->setBackgroundColor(ui::Color::clear());
    double y = static_cast<float>(tipLabelView_->frame().height()) / 2 - 8.0f;
    double x = 10;
    for (size_t i = 0; i < tipTextArray_.size(); ++i) {
        auto label = ui::Label::create(ui::Rect(x, y, 20, 16));
        if (labelOrigin_ != ui::Point{}) {
            ui::Rect frame = label->frame();
            frame.origin.x = labelOrigin_.x;
            label->setFrame(frame);
        }
        label->setFont(ui::Font::systemFont(kRowFontSize));
        label->setText(tipTextArray_[i]);
        label->sizeToFit();
        label->setTextColor(i == 1 ? ui::Color::hex(kHighlightedTextColor) : ui::Color::opaqueWhite());
        label->setBackgroundColor(ui::Color::clear());
        tipLabelView_->addSubview(label);
        x += label->frame().width();
    }
    if (!rightIconName_.empty()) {
        if (auto icon = ui::ImageLibrary::shared().imageNamed(rightIconName_)) {
            auto iconView = ui::ImageView::create(ui::Rect(x, y + 2, 12, 14));
            iconView->setImage(std::move(icon));
            tipLabelView_->addSubview(iconView);
        }
    }
    addSubview(tipLabelView_);
}

void MXPArrowTipView::dismissTip() {
    removeFromSuperview();
}
