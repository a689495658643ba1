#include "app/widgets/ZQCNoDataView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kPictureSize = 120;
constexpr double kButtonWidth = 120;
constexpr double kButtonHeight = 36;

} // namespace

std::shared_ptr<ZQCNoDataView> ZQCNoDataView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCNoDataView>(new ZQCNoDataView(frame));
    view->build();
    return view;
}

ZQCNoDataView::ZQCNoDataView(const ui::Rect& frame) : View(frame) {
}

void ZQCNoDataView::build() {
    imageView_ = ui::ImageView::create({0, 0, kPictureSize, kPictureSize});
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    hintLabel_ = ui::Label::create({});
    hintLabel_->setFont(ui::Font::systemFont(16));
    hintLabel_->setTextAlignment(ui::TextAlignment::Center);
    subHintLabel_ = ui::Label::create({});
    subHintLabel_->setFont(ui::Font::systemFont(14));
    subHintLabel_->setTextColor(ui::Color::hex(0x8c8c8c));
    subHintLabel_->setTextAlignment(ui::TextAlignment::Center);
    button_ = ui::Button::create(ui::ButtonType::Custom, {0, 0, kButtonWidth, kButtonHeight});
    button_->titleLabel()->setFont(ui::Font::systemFont(15));
    button_->setTitleColor(ui::Color::hex(0x3385ff));
    button_->layer().setBorderWidth(1);
    button_->layer().setBorderColor(ui::Color::hex(0x3385ff));
    button_->layer().setCornerRadius(4);
    button_->setHidden(true);
    button_->addTarget(base::weakFrom(*this), [this](ui::Control&, const ui::Event&) {
        if (auto delegate = delegate_.lock())
            delegate->clickNoDataViewButton();
    }, ui::ControlEvent::TouchUpInside);
    addSubview(imageView_);
    addSubview(hintLabel_);
    addSubview(subHintLabel_);
    addSubview(button_);
    setNeedsLayout();
}

void ZQCNoDataView::setImage(std::shared_ptr<const ui::Image> image) {
    imageView_->setImage(std::move(image));
}

void ZQCNoDataView::setSubHintText(const std::string& text) {
    subHintLabel_->setText(text);
    setNeedsLayout();
}

void ZQCNoDataView::setButtonText(const std::string& text) {
    button_->setTitle(text);
    button_->setHidden(text.empty());
    setNeedsLayout();
}

void ZQCNoDataView::setSubHintGap(double gap) {
    subHintGap_ = gap;
    setNeedsLayout();
}

void ZQCNoDataView::layoutSubviews() {
    View::layoutSubviews();
    double width = bounds().size.width;
    double top = std::floor(bounds().size.height / 4);
    imageView_->setFrame({std::floor((width - kPictureSize) / 2), top, kPictureSize, kPictureSize});
    double below = top + kPictureSize;
    hintLabel_->setFrame({0, below + 8, width, 20});
    subHintLabel_->setFrame({0, below + subHintGap_, width, 20});
    button_->setFrame({std::floor((width - kButtonWidth) / 2), below + subHintGap_ + 36, kButtonWidth, kButtonHeight});
}
