#pragma once

#include "platform/ui/image/Color.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/controls/ProgressView.h"
#include "platform/ui/controls/Slider.h"

#include <memory>
#include <optional>

// The platform slider with the part of the track right of the thumb drawn by
// a progress view lying under it, so the maximum track takes one colour or
// picture everywhere. Values, colours, pictures and value events are the
// inner slider's.
class MXPSlider : public ui::Control {
public:
    static constexpr ui::Rect kDefaultFrame{100, 80, 100, 30};
    // Cap insets of the track pictures.
    static constexpr ui::EdgeInsets kTrackCaps{4, 3, 5, 4};

    // An empty frame is replaced by kDefaultFrame.
    static std::shared_ptr<MXPSlider> create(const ui::Rect& frame = {});

    // One target at a time: a later call replaces the target and action. The
    // action runs with the inner slider as the sender, while `target` lives.
    void addTarget(const std::weak_ptr<void>& target, Action action, ui::ControlEvents events);

    // Held in single precision, as the platform slider keeps them.
    double value() const { return slider_->value(); }
    void setValue(double value);
    double minimumValue() const { return slider_->minimumValue(); }
    void setMinimumValue(double value);
    double maximumValue() const { return slider_->maximumValue(); }
    void setMaximumValue(double value);

    const std::optional<ui::Color>& thumbTintColor() const { return slider_->thumbTintColor(); }
    // Gives the thumb the picture "thumb.png" first, which the tint colours.
    void setThumbTintColor(const std::optional<ui::Color>& color);
    const std::optional<ui::Color>& minimumTrackTintColor() const { return slider_->minimumTrackTintColor(); }
    void setMinimumTrackTintColor(const std::optional<ui::Color>& color) { slider_->setMinimumTrackTintColor(color); }
    const std::optional<ui::Color>& maximumTrackTintColor() const { return progress_->trackTintColor(); }
    void setMaximumTrackTintColor(const std::optional<ui::Color>& color) { progress_->setTrackTintColor(color); }
    void setSliderColors(const std::optional<ui::Color>& thumbTintColor,
                         const std::optional<ui::Color>& minimumTrackTintColor,
                         const std::optional<ui::Color>& maximumTrackTintColor);

    std::shared_ptr<const ui::Image> thumbImage() const { return slider_->currentThumbImage(); }
    void setThumbImage(std::shared_ptr<const ui::Image> image, ui::ControlStates state);
    std::shared_ptr<const ui::Image> minimumTrackImage() const;
    void setMinimumTrackImage(std::shared_ptr<const ui::Image> image);
    const std::shared_ptr<const ui::Image>& maximumTrackImage() const { return progress_->trackImage(); }
    void setMaximumTrackImage(std::shared_ptr<const ui::Image> image);
    // The thumb for the normal state and both track pictures stretched
    // between kTrackCaps, on the inner slider only.
    void setSliderImages(std::shared_ptr<const ui::Image> thumbImage,
                         std::shared_ptr<const ui::Image> minimumTrackImage,
                         std::shared_ptr<const ui::Image> maximumTrackImage);

    const std::shared_ptr<ui::Slider>& slider() const { return slider_; }
    const std::shared_ptr<ui::ProgressView>& progressView() const { return progress_; }

protected:
    explicit MXPSlider(const ui::Rect& frame) : ui::Control(frame) {}

private:
    void loadIfNeeded();

    std::shared_ptr<ui::Slider> slider_;
    std::shared_ptr<ui::ProgressView> progress_;
    bool loaded_ = false;
    std::weak_ptr<void> target_;
    Action action_;
    // The events the inner slider already reports to this control.
    ui::ControlEvents forwarded_ = 0;
};
