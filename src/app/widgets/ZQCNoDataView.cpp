/*
 * Builds a column of picture, hint, second hint and button, each first placed from the bottom edge
 * of the one above. create() runs build() before handing the view out, so the setters can rely on
 * the subviews being there. The setters change contents in place; setSubHintGap() is the one that
 * moves anything. A tap on the button goes through clickNoDataViewButton() to a weakly held
 * delegate.
 */
#include "app/widgets/ZQCNoDataView.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/Hardware.h"
#include "mxp/ui/MXPExtensionImageScaling.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr double kHintGap = 10;
constexpr double kSubHintGap = 6;
constexpr double kButtonGap = 16;

std::shared_ptr<ui::Label> noDataLabel(const ui::Rect& frame, double fontSize, const ui::Color& color) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(ui::Font::systemFont(fontSize));
    label->setTextColor(color);
    label->setTextAlignment(ui::TextAlignment::Center);
    return label;
}

} // namespace

std::shared_ptr<ZQCNoDataView> ZQCNoDataView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCNoDataView>(new ZQCNoDataView(frame));
    view->build();
    return view;
}

void ZQCNoDataView::build() {
    // The width full-width layouts use; before any window exists it is not
    // known yet, and the frame's own width stands in.
    int64_t screenWidth = getZQCScreenWidth();
    double width = screenWidth > 0 ? static_cast<double>(screenWidth) : bounds().width();
    double pictureTop = Hardware::isIphone6Plus() ? 50 : 34;
    // Whole-number division keeps the picture on a whole point: a width of 320 gives (320 - 189) /
    // 2 = 65 rather than 65.5.
    double pictureLeft = static_cast<double>((static_cast<int64_t>(width) - static_cast<int64_t>(kPictureWidth)) / 2);
    hintImageView_ = ui::ImageView::create({pictureLeft, pictureTop, kPictureWidth, kPictureHeight});
    hintImageView_->setImage(ZQCSkinImage::imageForKey("pic_emotion05"));

    // With the picture at 34 it ends at 214, so the hint runs from 224 to 240, the second hint
    // from 246 to 262, and the button starts at 278.
    hintLabel_ = noDataLabel({0, hintImageView_->frame().maxY() + kHintGap, width, kLabelHeight}, 12,
                             ZQCResColor::contColorForKey("D"));
    hintLabel_->setText("载入中...");
    hintSubLabel_ = noDataLabel({0, hintLabel_->frame().maxY() + kSubHintGap, width, kLabelHeight}, 16,
                                ZQCResColor::contColorForKey("B"));

    hintButton_ = ui::Button::create(ui::ButtonType::Custom, {});
    hintButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
    hintButton_->titleLabel()->setFont(ui::Font::systemFont(16));
    hintButton_->titleLabel()->setTextAlignment(ui::TextAlignment::Center);
    // The 5-point caps keep the picture's edges unstretched while its middle fills the button.
    hintButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_share_blue_n"), {5, 5, 5, 5}));
    hintButton_->setBackgroundImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("btn_share_blue_s"), {5, 5, 5, 5}),
        ui::ControlState::Highlighted);
    hintButton_->setHidden(true);
    // The target is weak because the view owns the button that holds this handler; a strong
    // reference would keep the view alive in a cycle.
    hintButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { clickNoDataViewButton(); },
        ui::ControlEvent::TouchUpInside);
    // Has to follow the labels, because the button's frame is worked out from both of theirs.
    placeButton();

    addSubview(hintImageView_);
    addSubview(hintLabel_);
    addSubview(hintSubLabel_);
    addSubview(hintButton_);
}

void ZQCNoDataView::placeButton() {
    double width = hintLabel_->frame().width();
    // The hint label carries the width chosen in build(). A width of 320 leaves a button of 320 -
    // 54 = 266, and widths under 54 stop at 0 instead of going negative.
    hintButton_->setFrame({kButtonInset, hintSubLabel_->frame().maxY() + kButtonGap,
                           std::max(0.0, width - 2 * kButtonInset), kButtonHeight});
}

void ZQCNoDataView::setHintText(const std::string& text) {
    if (text.empty())
        return;
    hintLabel_->setText(text);
    // Overwrites any earlier second hint, so a page with its own wording calls setSubHintText()
    // after this.
    hintSubLabel_->setText("马上去其他地方逛逛吧");
    // Lines are counted from the breaks: two breaks ask for three lines.
    if (text.find('\n') != std::string::npos)
        hintLabel_->setNumberOfLines(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
}

void ZQCNoDataView::setHintButtonText(const std::string& text) {
    if (text.empty()) {
        hintButton_->setHidden(true);
        return;
    }
    hintButton_->setTitle(text);
    hintButton_->setHidden(false);
}

void ZQCNoDataView::clickNoDataViewButton() {
    // The locked pointer keeps the delegate alive during the call; once it is gone the tap does
    // nothing.
    if (auto delegate = delegate_.lock())
        delegate->clickNoDataViewButton();
}

void ZQCNoDataView::setImage(std::shared_ptr<const ui::Image> image) {
    hintImageView_->setImage(std::move(image));
}

void ZQCNoDataView::setSubHintText(const std::string& text) {
    hintSubLabel_->setText(text);
}

void ZQCNoDataView::setSubHintGap(double gap) {
    auto frame = hintSubLabel_->frame();
    // The gap counts from the picture, not from the hint between them. The built layout equals a
    // gap of 10 + 16 + 6 = 32, and a gap of 10 puts the second hint at the hint's own top.
    hintSubLabel_->setFrame({frame.x(), hintImageView_->frame().maxY() + gap, frame.width(), frame.height()});
    placeButton();
}
