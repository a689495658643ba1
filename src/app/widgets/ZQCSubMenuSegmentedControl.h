#pragma once

#include "app/widgets/ZQCSegmentedControl.h"

#include <map>
#include <memory>
#include <string>

// A segmented control whose segments may have drop-down sub-menus: such a
// segment shows a small arrow; a second tap on the selected segment opens
// its sub-menu (the delegate shows it), the next tap closes it, and a tap on
// another segment closes it and selects that one. The arrow turns with it.
class ZQCSubMenuSegmentedControl : public ZQCSegmentedControl {
public:
    static constexpr long kArrowTag = 10001;
    static constexpr double kArrowSide = 14;
    // The arrow's left edge, right of the segment's centre.
    static constexpr double kArrowOffset = 30;
    static constexpr double kArrowTurnDuration = 0.3;

    static std::shared_ptr<ZQCSubMenuSegmentedControl> create(const ui::Rect& frame);

    bool isShowMenuList() const { return isShowMenuList_; }
    // The tap counter of the last tapped segment, both as decimal text;
    // "1" means the next tap on that segment opens its menu.
    const std::map<std::string, std::string>& selectedCache() const { return selectedCache_; }

    void buttonClicked(const std::shared_ptr<ui::Button>& button) override;
    void subMenuNeedDisplay(const std::shared_ptr<ui::Button>& button);
    // The screen closed the menu itself (fromOut true): the arrow turns
    // back, and the next tap on the segment opens the menu again.
    void hideMenuListFromOut(bool fromOut);
    // Closes the menu and tells the delegate, with the arrow's segment.
    void hideMenuList(const std::shared_ptr<ui::View>& arrow);
    void layoutSubviews() override;

protected:
    explicit ZQCSubMenuSegmentedControl(const ui::Rect& frame) : ZQCSegmentedControl(frame) {}
    void extendMenu(const std::shared_ptr<ui::Button>& button, long index) override;

private:
    std::shared_ptr<ui::Button> selectedButton() const;

    bool isShowMenuList_ = false;
    std::map<std::string, std::string> selectedCache_;
};
