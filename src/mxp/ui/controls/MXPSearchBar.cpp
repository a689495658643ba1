#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/ui/animation/ViewAnimation.h"

namespace {

constexpr const char* kCancelTitle = "取消";
constexpr double kCancelFontSize = 15;
constexpr ui::Color kCancelTitleColor = ui::Color::rgba(0.09, 0.53, 0.98);
constexpr ui::Color kCancelHighlightedTitleColor = ui::Color::rgba(0.78, 0.87, 0.96);

} // namespace

std::shared_ptr<MXPSearchBar> MXPSearchBar::create(const ui::Rect& frame) {
    std::shared_ptr<MXPSearchBar> bar(new MXPSearchBar(frame));
    bar->build();
    bar->buildCancelButton();
    return bar;
}

std::shared_ptr<MXPSearchBar> MXPSearchBar::searchBarWithBackgroundImage(std::shared_ptr<const ui::Image> background,
                                                                         std::shared_ptr<const ui::Image> searchField) {
    auto bar = create(ui::Rect(0, 0, 320, 41));
    bar->setSearchBarBackgroundImage(std::move(background), std::move(searchField));
    return bar;
}

void MXPSearchBar::buildCancelButton() {
    // Placed against the bar's own right edge: it lives in the bar's
    // coordinates, wherever the bar sits.
    cancleBtn_ =
        ui::Button::create(ui::ButtonType::Custom, ui::Rect(bounds().width() - kCancelWidth, 5, kCancelWidth, 31));
    cancleBtn_->setBackgroundColor(ui::Color::clear());
    cancleBtn_->setTitle(std::string(kCancelTitle), ui::ControlState::Normal);
    cancleBtn_->titleLabel()->setFont(ui::Font::systemFont(kCancelFontSize));
    cancleBtn_->setTitleColor(kCancelTitleColor, ui::ControlState::Normal);
    cancleBtn_->setTitleColor(kCancelHighlightedTitleColor, ui::ControlState::Highlighted);
}

void MXPSearchBar::setSearchBarBackgroundImage(std::shared_ptr<const ui::Image> background,
                                               std::shared_ptr<const ui::Image> searchField) {
    setBackgroundImage(std::move(background));
    setSearchFieldBackgroundImage(std::move(searchField), ui::ControlState::Normal);
}

void MXPSearchBar::setCancleBtnBackGroundImage(std::shared_ptr<const ui::Image> image,
                                               std::optional<ui::Font> titleFont, std::optional<std::string> title,
                                               std::optional<ui::Color> titleColor) {
    if (image)
        cancleBtn_->setBackgroundImage(std::move(image), ui::ControlState::Normal);
    if (titleFont)
        cancleBtn_->titleLabel()->setFont(*titleFont);
    if (title)
        cancleBtn_->setTitle(std::move(title), ui::ControlState::Normal);
    if (titleColor)
        cancleBtn_->setTitleColor(titleColor, ui::ControlState::Normal);
}

void MXPSearchBar::adoptPlatformCancelButton() {
    const auto& platform = cancelButton();
    if (platform->superview() != containerView())
        return;
    // Taken off the platform button as they move, so none is added twice.
    auto actions = platform->actionsForControlEvents(ui::ControlEvent::TouchUpInside);
    platform->removeTarget(nullptr, ui::ControlEvent::TouchUpInside);
    for (const auto& action : actions)
        cancleBtn_->addTarget(action, ui::ControlEvent::TouchUpInside);
    platform->removeFromSuperview();
}

void MXPSearchBar::layoutSubviews() {
    ui::Rect frame = this->frame();
    frame.size = {viewWidth, viewHeight};
    setFrame(frame);
    ui::SearchBar::layoutSubviews();

    double width = bounds().width();
    ui::Rect cancel = cancleBtn_->frame();
    cancel.origin.x = width - cancel.width();
    cancleBtn_->setFrame(cancel);

    // The platform shows its cancel button while the user searches; ours
    // stands in for it.
    bool active = showsCancelButton() && cancelButton()->alpha() >= 1;
    adoptPlatformCancelButton();
    searchField()->setFrame(active ? searchTextFieldEditFrame : searchTextFieldFrame);
    ui::Rect background = backgroundView()->frame();
    background.size.width = width;
    backgroundView()->setFrame(background);

    if (active && !cancleBtn_->superview()) {
        addSubview(cancleBtn_);
    } else if (!active && cancleBtn_->superview()) {
        std::weak_ptr<MXPSearchBar> weak = base::weakFrom(*this);
        ui::ViewAnimation::animate(
            kCancelSlideDuration,
            [button = cancleBtn_] {
                ui::Rect slid = button->frame();
                slid.origin.x += kCancelWidth;
                button->setFrame(slid);
            },
            [weak](bool) {
                // A search that started again while it slid keeps it.
                auto self = weak.lock();
                if (self && !self->showsCancelButton())
                    self->cancleBtn_->removeFromSuperview();
            });
    }
}
