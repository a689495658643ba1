#pragma once

#include "app/widgets/ZQCScrollMenuView.h"

#include <memory>
#include <string>
#include <vector>

namespace base {
class Array;
}
namespace ui {
class ImageView;
}
class ZQCBaOrgTabButton;
class ZQCFrsTabInfoItem;

// The forum page's tab menu: threads, hot threads, members, groups and the
// web tabs of the forum's answer, one ZQCBaOrgTabButton each. The page keeps
// two (one in the list header, one floating under the bar) and mirrors every
// selection into both with syncStatus(). A tap on the chosen groups tab
// opens or closes the group menu (the arrow turns, the delegate hears
// showSubMenu); choosing another tab closes it first.
class ZQCBaOrgTabMenuView final : public ZQCScrollMenuView {
public:
    static constexpr long kArrowTag = 1001;
    static constexpr double kArrowTurnSeconds = 0.3;

    static std::shared_ptr<ZQCBaOrgTabMenuView> create(const ui::Rect& frame, double tabButtonWidth = kDefaultTabWidth);

    // The tabs as bound, in answer order: the four native ones when the
    // answer had none.
    const std::vector<std::shared_ptr<ZQCFrsTabInfoItem>>& frsTabArray() const { return frsTabArray_; }
    bool isShowMenuList() const { return isShowMenuList_; }
    const std::shared_ptr<ui::View>& separatorLine() const { return separatorLine_; }

    // Rebuilds the buttons from the answer's tab list (entries that are no
    // tab records are dropped), keeping the chosen position. A native tab
    // without a title or a web tab without an address gets no button; with
    // no button at all the old ones stay. Up to four tabs share the screen's
    // width; more keep the width given at creation and scroll.
    void bindTabItem(const std::shared_ptr<base::Array>& tabs);
    // The tabs' buttons, in order.
    std::vector<std::shared_ptr<ZQCBaOrgTabButton>> tabButtons() const;

    void didSelectTagAtScrollMenu(const std::shared_ptr<ui::Button>& button) override;
    // Puts the drop-down arrow into the button.
    void addMenuList(const std::shared_ptr<ui::Button>& button);
    // Opens or closes the group menu of a button that has the arrow.
    void subMenuNeedDisplay(const std::shared_ptr<ui::Button>& button);
    // Closes the group menu and tells the delegate, naming `button`.
    void hideMenuList(const std::shared_ptr<ui::Button>& button);
    // Closes the group menu without telling anyone (the page closed it).
    void hideMenuListFromOut();
    // Chooses the tab of the other menu's button, without telling anyone.
    void syncStatus(const ui::Button& button);
    // Chooses the tab at `index`; the offset is not used.
    void changeScrollMenu(long index, double bottomLineOffset) override;
    void changeResColor() override;

protected:
    void createTagMenu(const std::vector<std::string>& titles) override;
    void changeSelected(long tag) override;

private:
    explicit ZQCBaOrgTabMenuView(const ui::Rect& frame) : ZQCScrollMenuView(frame) {}

    void turnArrow(const std::shared_ptr<ui::Button>& button, bool open);
    static std::shared_ptr<ui::ImageView> arrowOf(const std::shared_ptr<ui::Button>& button);

    std::vector<std::shared_ptr<ZQCFrsTabInfoItem>> frsTabArray_;
    // The tabs that got a button, in button order.
    std::vector<std::shared_ptr<ZQCFrsTabInfoItem>> shownTabs_;
    bool isShowMenuList_ = false;
    std::shared_ptr<ui::View> separatorLine_;
};
