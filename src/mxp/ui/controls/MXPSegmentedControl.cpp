#include "mxp/ui/controls/MXPSegmentedControl.h"

#include "platform/ui/text/Font.h"

namespace {

constexpr ui::Color kMiddleBorderColor = ui::Color::rgb255(122, 124, 128);

} // namespace

std::shared_ptr<MXPSegmentedControl> MXPSegmentedControl::create(const ui::Rect& frame) {
    return std::shared_ptr<MXPSegmentedControl>(new MXPSegmentedControl(frame));
}

std::shared_ptr<MXPSegmentedControl> MXPSegmentedControl::create(std::vector<std::string> items,
                                                                 const ui::Rect& frame) {
    auto control = create(frame);
    control->setItems(std::move(items));
    return control;
}

void MXPSegmentedControl::setItems(std::optional<std::vector<std::string>> items) {
    if (items == items_)
        return;
    items_ = std::move(items);
    if (!items_)
        return;
    for (const auto& old : buttons_) {
        old->removeTarget(nullptr);
        old->removeFromSuperview();
    }
    std::vector<std::shared_ptr<ui::Button>> buttons;
    std::weak_ptr<MXPSegmentedControl> weak = base::weakFrom(*this);
    for (size_t i = 0; i < items_->size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom, buttonFrameAtIndex(static_cast<int32_t>(i)));
        button->setTag(static_cast<long>(i));
        button->setTitle((*items_)[i]);
        button->titleLabel()->setFont(ui::Font::boldSystemFont(kTitleFontSize));
        button->addTarget(
            weak,
            [weak](ui::Control& sender, const ui::Event&) {
                if (auto self = weak.lock())
                    self->buttonClicked(static_cast<ui::Button&>(sender));
            },
            ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons.push_back(std::move(button));
    }
    buttons_ = std::move(buttons);
    if (auto first = buttonAt(0))
        buttonClicked(*first);
}

std::shared_ptr<ui::Button> MXPSegmentedControl::buttonAt(int64_t index) const {
    if (index < 0 || index >= static_cast<int64_t>(buttons_.size()))
        return nullptr;
    return buttons_[static_cast<size_t>(index)];
}

ui::Rect MXPSegmentedControl::buttonFrameAtIndex(int32_t index) const {
    size_t count = items_ ? items_->size() : 0;
    float width = count == 0 ? 0 : static_cast<float>(frame().width()) / static_cast<float>(count);
    return ui::Rect(index * static_cast<double>(width), 0, width, frame().height());
}

void MXPSegmentedControl::layoutSubviews() {
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame(buttonFrameAtIndex(static_cast<int32_t>(i)));
}

void MXPSegmentedControl::setButtonIndex(int64_t index) {
    if (auto previous = buttonAt(buttonIndex_)) {
        previous->setEnabled(true);
        if (defaultBackGroundColor)
            previous->setBackgroundColor(defaultBackGroundColor);
    }
    buttonIndex_ = index;
    if (auto selected = buttonAt(index)) {
        selected->setEnabled(false);
        if (selectedBackGroundColor)
            selected->setBackgroundColor(selectedBackGroundColor);
    }
}

void MXPSegmentedControl::buttonClicked(ui::Button& button) {
    setButtonIndex(button.tag());
    if (auto delegate = delegate_.lock()) {
        delegate->segmentedControlButtonClickedAtIndex(*this, button.tag());
        delegate->segmentedControlButtonClickedAtIndexButtonClicked(*this, button.tag(), button);
    }
}

void MXPSegmentedControl::resetColor() {
    auto style = [](ui::Button& button, const std::shared_ptr<const ui::Image>& normal,
                    const std::shared_ptr<const ui::Image>& highlighted) {
        button.setBackgroundImage(normal, ui::ControlState::Normal);
        button.setBackgroundImage(highlighted, ui::ControlState::Highlighted);
        button.setBackgroundImage(highlighted, ui::ControlState::Disabled);
    };
    size_t count = buttons_.size();
    if (count >= 1) {
        buttons_.front()->setBackgroundColor(selectedBackGroundColor);
        style(*buttons_.front(), leftBackgroundImage, leftBackgroundImageHighlight);
    }
    if (count >= 2)
        style(*buttons_.back(), rightBackgroundImage, rightBackgroundImageHighlight);
    for (size_t i = 1; i + 1 < count; ++i) {
        auto& middle = *buttons_[i];
        style(middle, centerBackgroundImage, centerBackgroundImageHighlight);
        middle.setClipsToBounds(true);
        middle.layer().setBorderWidth(1);
        middle.layer().setBorderColor(kMiddleBorderColor);
    }
    for (const auto& button : buttons_) {
        button->setTitleColor(textColor, ui::ControlState::Normal);
        button->setTitleColor(textColor, ui::ControlState::Highlighted);
        button->setTitleColor(textColorHighlight, ui::ControlState::Selected);
        button->setTitleColor(textColorHighlight, ui::ControlState::Disabled);
    }
}

void MXPSegmentedControl::setBadgeView(const std::shared_ptr<ui::View>& badge, int32_t index) {
    std::string key = std::to_string(index);
    if (auto old = badgeViews_.find(key); old != badgeViews_.end())
        old->second->removeFromSuperview();
    if (!badge)
        return;
    badgeViews_[key] = badge;
    ui::Rect segment = buttonFrameAtIndex(index);
    ui::Rect frame = badge->frame();
    frame.origin = {segment.maxX() - frame.width() - 5, 0};
    badge->setFrame(frame);
    addSubview(badge);
}
