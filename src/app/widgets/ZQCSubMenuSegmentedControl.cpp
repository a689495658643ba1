/*
 * Counts taps on a segment to decide when its sub-menu opens or closes, and turns the segment's
 * arrow to match. A tap first closes the menu of the selected segment through hideMenuList(), then
 * reads the tapped segment's counter: below 1 it becomes 1, and at 1 subMenuNeedDisplay() opens
 * the menu and the counter returns to 0. The delegate shows the menu itself, told through
 * showSubMenu(), and isShowMenuList_ is the state that opening and closing share.
 */
#include "app/widgets/ZQCSubMenuSegmentedControl.h"

#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

#include <charconv>
#include <numbers>

namespace {

void turnSubMenuArrow(const std::shared_ptr<ui::View>& arrow, bool open) {
    // The angle is absolute, not added to the present one, so closing an arrow that already points
    // down changes nothing.
    auto turn = ui::AffineTransform::rotation(open ? std::numbers::pi : 0);
    ui::ViewAnimation::animate(ZQCSubMenuSegmentedControl::kArrowTurnDuration, 0,
                               ui::AnimationOption::AllowUserInteraction, [arrow, turn] { arrow->setTransform(turn); });
}

} // namespace

std::shared_ptr<ZQCSubMenuSegmentedControl> ZQCSubMenuSegmentedControl::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCSubMenuSegmentedControl>(new ZQCSubMenuSegmentedControl(frame));
}

void ZQCSubMenuSegmentedControl::extendMenu(const std::shared_ptr<ui::Button>& button, long index) {
    auto target = delegate();
    // A segment without a sub-menu gets no arrow, and the missing arrow is what later makes
    // subMenuNeedDisplay() leave it alone.
    if (index < 0 || !button || !target || !target->hasSubMenuAtIndex(*this, index))
        return;
    auto arrow = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_toolbar_arrow_down"));
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    arrow->setTag(kArrowTag);
    arrow->setBounds({0, 0, kArrowSide, kArrowSide});
    button->addSubview(arrow);
    setNeedsLayout();
}

void ZQCSubMenuSegmentedControl::layoutSubviews() {
    ZQCSegmentedControl::layoutSubviews();
    // Placed by centre and bounds, so a turned arrow keeps its place.
    for (const auto& button : buttons()) {
        // The search can return the button itself when its own tag equals kArrowTag; that is not
        // an arrow and must not be moved.
        if (auto arrow = button->viewWithTag(kArrowTag); arrow && arrow != button) {
            auto size = button->bounds().size;
            arrow->setBounds({0, 0, kArrowSide, kArrowSide});
            // In a button 100 wide and 40 high the centre is (50 + 30 + 7, 20) = (87, 20), which
            // puts the arrow's left edge at 80.
            arrow->setCenter({size.width / 2 + kArrowOffset + kArrowSide / 2, size.height / 2});
        }
    }
}

std::shared_ptr<ui::Button> ZQCSubMenuSegmentedControl::selectedButton() const {
    long index = buttonIndex();
    if (index < 0 || index >= static_cast<long>(buttons().size()))
        return nullptr;
    return buttons()[static_cast<size_t>(index)];
}

void ZQCSubMenuSegmentedControl::buttonClicked(const std::shared_ptr<ui::Button>& button) {
    if (!button)
        return;
    // The delegate is called below and may drop the last owner of this control, whose members are
    // still used afterwards.
    auto protector = base::sharedFrom(*this);
    if (auto selected = selectedButton()) {
        auto arrow = selected->viewWithTag(kArrowTag);
        hideMenuList(arrow == selected ? nullptr : arrow);
    }
    auto key = std::to_string(button->tag());
    long taps = 0;
    if (auto found = selectedCache_.find(key); found != selectedCache_.end())
        std::from_chars(found->second.data(), found->second.data() + found->second.size(), taps);
    if (taps < 1) {
        ++taps;
    } else {
        subMenuNeedDisplay(button);
        taps = 0;
    }
    // One counter is kept at a time, so leaving a segment and coming back starts its count from 0
    // again.
    selectedCache_.clear();
    selectedCache_[key] = std::to_string(taps);
    ZQCSegmentedControl::buttonClicked(button);
}

void ZQCSubMenuSegmentedControl::subMenuNeedDisplay(const std::shared_ptr<ui::Button>& button) {
    auto arrow = std::dynamic_pointer_cast<ui::ImageView>(button->viewWithTag(kArrowTag));
    if (!arrow)
        return;
    isShowMenuList_ = !isShowMenuList_;
    turnSubMenuArrow(arrow, isShowMenuList_);
    if (auto target = delegate())
        target->showSubMenu(isShowMenuList_, button->tag());
}

void ZQCSubMenuSegmentedControl::hideMenuListFromOut(bool fromOut) {
    auto selected = selectedButton();
    auto arrow = selected ? selected->viewWithTag(kArrowTag) : nullptr;
    if (arrow == selected)
        arrow = nullptr;
    if (arrow && fromOut)
        selectedCache_[std::to_string(buttonIndex())] = std::to_string(1); // tapped once: the next tap opens the menu
    if (arrow)
        turnSubMenuArrow(arrow, false);
    isShowMenuList_ = false;
}

void ZQCSubMenuSegmentedControl::hideMenuList(const std::shared_ptr<ui::View>& arrow) {
    // This clears isShowMenuList_ first, so the delegate is told false below.
    hideMenuListFromOut(false);
    auto segment = arrow ? arrow->superview() : nullptr;
    if (auto target = delegate())
        target->showSubMenu(isShowMenuList_, segment ? segment->tag() : 0);
}
