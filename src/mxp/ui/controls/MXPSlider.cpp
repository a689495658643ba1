#include "mxp/ui/controls/MXPSlider.h"

#include "platform/ui/image/ImageLibrary.h"

namespace {

constexpr ui::AutoresizingMask kFill = ui::Autoresizing::FlexibleWidth | ui::Autoresizing::FlexibleHeight;

} // namespace

std::shared_ptr<MXPSlider> MXPSlider::create(const ui::Rect& frame) {
    std::shared_ptr<MXPSlider> slider(new MXPSlider(frame.isEmpty() ? kDefaultFrame : frame));
    slider->loadIfNeeded();
    return slider;
}

void MXPSlider::loadIfNeeded() {
    if (loaded_)
        return;
    loaded_ = true;
    setBackgroundColor(ui::Color::clear());
    slider_ = ui::Slider::create(bounds());
    slider_->setAutoresizingMask(kFill);
    addSubview(slider_);

    ui::Rect track = slider_->bounds();
    progress_ =
        ui::ProgressView::create(ui::ProgressViewStyle::Default,
                                 ui::Rect(track.x() + 2, track.y(), track.width() - 4, ui::ProgressView::kHeight));
    progress_->setCenter(track.center());
    progress_->setUserInteractionEnabled(false);
    progress_->setAutoresizingMask(kFill);
    progress_->setProgressTintColor(ui::Color::darkGray());
    progress_->setTrackTintColor(ui::Color::lightGray());
    slider_->insertSubview(progress_, 0);
    slider_->setMaximumTrackTintColor(ui::Color::clear());
}

void MXPSlider::addTarget(const std::weak_ptr<void>& target, Action action, ui::ControlEvents events) {
    loadIfNeeded();
    target_ = target;
    action_ = std::move(action);
    ui::ControlEvents added = events & ~forwarded_;
    if (added == 0)
        return;
    forwarded_ |= events;
    std::weak_ptr<MXPSlider> weak = base::weakFrom(*this);
    slider_->addTarget(
        weak,
        [weak](ui::Control& sender, const ui::Event& event) {
            auto self = weak.lock();
            if (self && self->action_ && !self->target_.expired())
                self->action_(sender, event);
        },
        added);
}

void MXPSlider::setValue(double value) {
    double single = static_cast<float>(value);
    if (single != slider_->value())
        slider_->setValue(single);
}

void MXPSlider::setMinimumValue(double value) {
    double single = static_cast<float>(value);
    if (single != slider_->minimumValue())
        slider_->setMinimumValue(single);
}

void MXPSlider::setMaximumValue(double value) {
    double single = static_cast<float>(value);
    if (single != slider_->maximumValue())
        slider_->setMaximumValue(single);
}

void MXPSlider::setThumbTintColor(const std::optional<ui::Color>& color) {
    slider_->setThumbImage(ui::ImageLibrary::shared().imageOrPlaceholder(
                               "thumb.png", ui::Size{ui::Slider::kThumbSize, ui::Slider::kThumbSize}),
                           ui::ControlState::Normal);
    slider_->setThumbTintColor(color);
}

void MXPSlider::setSliderColors(const std::optional<ui::Color>& thumbTintColor,
                                const std::optional<ui::Color>& minimumTrackTintColor,
                                const std::optional<ui::Color>& maximumTrackTintColor) {
    setThumbTintColor(thumbTintColor);
    setMinimumTrackTintColor(minimumTrackTintColor);
    setMaximumTrackTintColor(maximumTrackTintColor);
}

void MXPSlider::setThumbImage(std::shared_ptr<const ui::Image> image, ui::ControlStates state) {
    slider_->setThumbImage(std::move(image), state);
}

std::shared_ptr<const ui::Image> MXPSlider::minimumTrackImage() const {
    return slider_->minimumTrackImageForState(ui::ControlState::Normal);
}

void MXPSlider::setMinimumTrackImage(std::shared_ptr<const ui::Image> image) {
    slider_->setMinimumTrackImage(std::move(image), ui::ControlState::Normal);
}

void MXPSlider::setMaximumTrackImage(std::shared_ptr<const ui::Image> image) {
    slider_->setMaximumTrackImage(image, ui::ControlState::Normal);
    progress_->setTrackImage(std::move(image));
}

void MXPSlider::setSliderImages(std::shared_ptr<const ui::Image> thumbImage,
                                std::shared_ptr<const ui::Image> minimumTrackImage,
                                std::shared_ptr<const ui::Image> maximumTrackImage) {
    auto stretched = [](const std::shared_ptr<const ui::Image>& image) {
        return image ? image->resizableImage(kTrackCaps, ui::ImageResizingMode::stretch) : nullptr;
    };
    slider_->setThumbImage(std::move(thumbImage), ui::ControlState::Normal);
    slider_->setMinimumTrackImage(stretched(minimumTrackImage), ui::ControlState::Normal);
    slider_->setMaximumTrackImage(stretched(maximumTrackImage), ui::ControlState::Normal);
}
