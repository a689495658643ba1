/*
 * Builds one button per title, keeps one of them selected and positions the underline, separators
 * and badges around them. A tap or selectAtIndex goes through buttonClicked, which moves the
 * selection with setButtonIndex and then tells the delegate. Frames are set in layoutSubviews,
 * where the buttons come first because the underline is measured from them. Call setItems before
 * setHasLine, setHasSeparateLine and resetColor, since these work on the buttons or titles present
 * at that moment.
 */
#include "app/widgets/ZQCSegmentedControl.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <string>

namespace {

// Pressing an already selected tab is a combined state, so it is listed separately to get the
// highlighted look as well.
constexpr ui::ControlStates kSegmentHighlightStates[] = {
    ui::ControlState::Highlighted, ui::ControlState::Disabled, ui::ControlState::Selected,
    ui::ControlState::Selected | ui::ControlState::Highlighted};

} // namespace

std::shared_ptr<ZQCSegmentedControl> ZQCSegmentedControl::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCSegmentedControl>(new ZQCSegmentedControl(frame));
}

void ZQCSegmentedControl::setItems(std::vector<std::string> items) {
    // An empty button list is still let through, so the first call always builds.
    if (items == items_ && !buttons_.empty())
        return;
    for (const auto& button : buttons_) {
        button->removeTarget(this);
        button->removeFromSuperview();
    }
    items_ = std::move(items);
    buttons_.clear();
    for (size_t i = 0; i < items_.size(); ++i) {
        auto button = ui::Button::create(ui::ButtonType::Custom);
        button->setTag(static_cast<long>(i));
        button->setTitle(items_[i]);
        button->titleLabel()->setFont(ZQCResFont::boldFontForKey("D"));
        // Weak because the button holds this handler; a strong capture would make the button own
        // itself.
        std::weak_ptr<ui::Button> weakButton = button;
        button->addTarget(base::weakFrom(*this), [this, weakButton](ui::Control&, const ui::Event&) {
            buttonClicked(weakButton.lock());
        }, ui::ControlEvent::TouchUpInside);
        addSubview(button);
        buttons_.push_back(button);
        // Runs once the button has its tag and its place in buttons_, but before layout, so its
        // final frame is not known yet.
        extendMenu(button, static_cast<long>(i));
    }
    if (!buttons_.empty())
        buttons_.front()->setSelected(true);
    setNeedsLayout();
}

ui::Rect ZQCSegmentedControl::buttonFrameAtIndex(long index) const {
    // Divides by the number of titles: a control 300 wide with three titles gives index 1 the
    // frame x = 100, width 100. The index is not checked, so 5 would give x = 500, outside the
    // control.
    float width = items_.empty() ? 0.0f : static_cast<float>(bounds().size.width) / static_cast<float>(items_.size());
    return {double(index) * width, 0, width, bounds().size.height};
}

void ZQCSegmentedControl::layoutSubviews() {
    ui::View::layoutSubviews();
    auto size = bounds().size;
    // Equal widths filling the control, as spacing 0 at the ends and between
    // the buttons gives.
    double width = buttons_.empty() ? 0 : size.width / double(buttons_.size());
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setFrame({width * double(i), 0, width, size.height});

    // The lines and the gaps between them share the width. At 300 wide with two separators and
    // scale 2, pixel is 0.5 and each gap is 299 / 3, about 99.67, which puts the lines at about
    // 99.67 and 199.83.
    auto separators = separateLines();
    double pixel = 1 / ui::Screen::main().scale();
    double gap = (size.width - pixel * double(separators.size())) / double(separators.size() + 1);
    for (size_t k = 0; k < separators.size(); ++k)
        separators[k]->setFrame({gap * double(k + 1) + pixel * double(k), size.height / 4, pixel, size.height / 2});

    for (const auto& [key, badge] : badgeViews_) {
        // The keys are indexes written by setBadgeView with std::to_string, so std::stol reads
        // them back; a key of another form would throw.
        auto frame = buttonFrameAtIndex(std::stol(key));
        badge->setFrame({frame.x() + frame.size.width * 0.5 + 10, 4, badge->frame().size.width,
                         badge->frame().size.height});
    }
    // Has to come after the buttons' frames are set, because it reads their width and centre.
    layoutMovingLine();
}

// MARK: - Selection

void ZQCSegmentedControl::setButtonIndex(long index) {
    // An index outside the buttons is accepted: it is stored and leaves no button selected, and
    // the underline stays where it is because layoutMovingLine skips such a segment.
    auto valid = [this](long i) { return i >= 0 && i < static_cast<long>(buttons_.size()); };
    if (valid(buttonIndex_))
        buttons_[buttonIndex_]->setSelected(false);
    buttonIndex_ = index;
    if (valid(index))
        buttons_[index]->setSelected(true);
    if (!movingLine_)
        return;
    // Pending layout is applied while lineSegment_ still names the old segment. Otherwise the
    // slide could start from a stale frame.
    layoutIfNeeded();
    lineSegment_ = index;
    // The animation block holds the control weakly, so it does not prolong the control's life.
    std::weak_ptr<ZQCSegmentedControl> weak = base::sharedFrom(*this);
    ui::ViewAnimation::animate(kLineSlideDuration, [weak] {
        if (auto self = weak.lock())
            self->layoutMovingLine();
    });
}

// Acts like a tap, so the delegate hears of it, in contrast to setButtonIndex. Buttons are matched
// by tag, and an index without a button is ignored.
void ZQCSegmentedControl::selectAtIndex(long index) {
    for (const auto& button : buttons_) {
        if (button->tag() == index) {
            buttonClicked(button);
            return;
        }
    }
}

void ZQCSegmentedControl::buttonClicked(const std::shared_ptr<ui::Button>& button) {
    if (!button)
        return;
    // A delegate may drop the last reference to this control during a callback; this one keeps it
    // alive until all three calls are done.
    auto protector = base::sharedFrom(*this);
    // Taken before setButtonIndex overwrites it. Tapping the selected tab again still reports,
    // with index and previous equal.
    long previous = buttonIndex_;
    long index = button->tag();
    setButtonIndex(index);
    if (auto target = delegate()) {
        target->buttonClickedAtIndex(*this, index);
        target->buttonClickedAtIndexButtonClicked(*this, index, *button);
        target->buttonClickedAtIndexPreviousButtonIndex(*this, index, previous);
    }
}

// MARK: - Underline, separators, badges

void ZQCSegmentedControl::setHasLine(bool hasLine) {
    hasLine_ = hasLine;
    // The old line is always discarded, so calling this again with true starts over with a fresh
    // line under the first segment.
    if (movingLine_)
        movingLine_->removeFromSuperview();
    movingLine_.reset();
    lineSegment_.reset();
    lineHasWidth_ = false;
    if (!hasLine)
        return;
    movingLine_ = ui::View::create();
    movingLine_->setBackgroundColor(ZQCResColor::linkTipColorForKey("A"));
    addSubview(movingLine_);
    if (!buttons_.empty()) {
        lineHasWidth_ = true;
        lineSegment_ = 0;
    }
    setNeedsLayout();
}

// For a control 300 by 40 with three buttons and segment 2, the line is 100 wide at x = 250 - 50 =
// 200 and y = 38. Without a valid segment the previous x is kept.
void ZQCSegmentedControl::layoutMovingLine() {
    if (!movingLine_)
        return;
    auto size = bounds().size;
    auto frame = movingLine_->frame();
    frame.size.height = kLineHeight;
    frame.origin.y = size.height - kLineHeight;
    if (lineHasWidth_ && !buttons_.empty())
        frame.size.width = buttons_.front()->frame().size.width;
    if (lineSegment_ && *lineSegment_ >= 0 && *lineSegment_ < static_cast<long>(buttons_.size()))
        frame.origin.x = buttons_[*lineSegment_]->frame().midX() - frame.size.width / 2;
    movingLine_->setFrame(frame);
}

void ZQCSegmentedControl::setHasSeparateLine(bool hasSeparateLine) {
    hasSeparateLine_ = hasSeparateLine;
    // Old lines are removed first, so repeated calls do not add up. The number of new ones, one
    // fewer than the titles, is fixed here and does not follow a later setItems.
    for (const auto& line : separateLines())
        line->removeFromSuperview();
    if (!hasSeparateLine || items_.size() < 2)
        return;
    for (size_t i = 0; i + 1 < items_.size(); ++i) {
        auto line = ZQCSegmentedControlSeparateLineView::create();
        line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        addSubview(line);
    }
    setNeedsLayout();
}

// The lines are kept nowhere else: they are found among the subviews by type, and their order
// there decides which boundary each one gets.
std::vector<std::shared_ptr<ui::View>> ZQCSegmentedControl::separateLines() const {
    std::vector<std::shared_ptr<ui::View>> lines;
    for (const auto& subview : subviews()) {
        if (std::dynamic_pointer_cast<ZQCSegmentedControlSeparateLineView>(subview))
            lines.push_back(subview);
    }
    return lines;
}

void ZQCSegmentedControl::setTitle(const std::string& title, long index) {
    if (index < 0 || index >= static_cast<long>(buttons_.size()))
        return;
    // Only the button changes. items_ keeps the earlier title, and that is what setItems compares
    // with.
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Disabled, ui::ControlState::Selected})
        buttons_[index]->setTitle(title, state);
}

void ZQCSegmentedControl::setBadgeView(std::shared_ptr<ui::View> view, long index) {
    auto key = std::to_string(index);
    if (auto found = badgeViews_.find(key); found != badgeViews_.end()) {
        found->second->removeFromSuperview();
        if (!view)
            return;
    }
    if (!view)
        return;
    badgeViews_[key] = view;
    auto frame = buttonFrameAtIndex(index);
    // The badge starts 10 points right of the segment's centre and keeps its own size: for a
    // segment at x = 100 and 100 wide, x is 160. layoutSubviews repeats this after a resize.
    view->setFrame({frame.x() + frame.size.width * 0.5 + 10, 4, view->frame().size.width, view->frame().size.height});
    addSubview(view);
}

// MARK: - Colours

void ZQCSegmentedControl::setBackgroundImages(std::shared_ptr<const ui::Image> left,
                                              std::shared_ptr<const ui::Image> center,
                                              std::shared_ptr<const ui::Image> right) {
    // Slots 0, 1 and 2 are the kinds that resetColor picks for the first, middle and last segment.
    backgrounds_[0] = std::move(left);
    backgrounds_[1] = std::move(center);
    backgrounds_[2] = std::move(right);
}

void ZQCSegmentedControl::setBackgroundImagesHighlight(std::shared_ptr<const ui::Image> left,
                                                       std::shared_ptr<const ui::Image> center,
                                                       std::shared_ptr<const ui::Image> right) {
    backgroundsHighlight_[0] = std::move(left);
    backgroundsHighlight_[1] = std::move(center);
    backgroundsHighlight_[2] = std::move(right);
}

// Applies the stored colours and images to the buttons that exist now. setItems creates plain
// buttons, so call this again after a rebuild.
void ZQCSegmentedControl::resetColor() {
    auto count = buttons_.size();
    for (size_t i = 0; i < count; ++i) {
        // First, last, and every segment between them.
        size_t kind = i == 0 ? 0 : (i + 1 == count ? 2 : 1);
        auto& button = *buttons_[i];
        button.setBackgroundImage(backgrounds_[kind], ui::ControlState::Normal);
        for (auto state : kSegmentHighlightStates)
            button.setBackgroundImage(backgroundsHighlight_[kind], state);
        button.setTitleColor(textColor_, ui::ControlState::Normal);
        for (auto state : kSegmentHighlightStates)
            button.setTitleColor(textColorHighlight_, state);
    }
}
