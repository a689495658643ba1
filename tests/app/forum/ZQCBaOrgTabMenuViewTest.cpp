/*
 * Drives a real tab menu with touch events and reads back what its page was told. A recording page
 * stands in as the delegate and, on a menu choice, copies the chosen tab into the menus registered
 * with it, so two menus stay in step as on the forum page. The fixture registers a menu and sets
 * its delegate before binding tabs, because binding already reports a choice. Tests clear the
 * record once the set-up calls are in it, then compare the exact order of the later calls.
 */
#include "app/forum/ZQCBaOrgTabButton.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"

#include "app/items/ZQCFrsTabInfoItem.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/Value.h"
#include "platform/ui/image/ImageView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Everything the page hears from a tab menu, as one line per call; like the
// forum page, it marks a tab chosen in every menu it keeps.
class TabMenuPage : public ZQCScrollMenuViewDelegate {
public:
    // "tag" lines carry the zero-based position of a tab, while "menu" and "tab" lines carry the
    // button's tag, which starts at 1. Choosing the first native tab therefore gives "tag 0" next
    // to "menu 1".
    std::vector<std::string> heard;
    // Weak, so being listed here keeps no menu alive; a menu that is already gone is skipped when
    // its lock fails.
    std::vector<std::weak_ptr<ZQCBaOrgTabMenuView>> menus;
    void didSelectTag(long index) override { heard.push_back("tag " + std::to_string(index)); }
    void didSelectTabMenuButton(ui::Button& button) override {
        heard.push_back("menu " + std::to_string(button.tag()));
        // The menu that made the call is in this list too, so it is synced from inside its own
        // callback. This ends only because syncStatus reports nothing back to the page.
        for (const auto& weak : menus) {
            if (auto menu = weak.lock())
                menu->syncStatus(button);
        }
    }
    void didSelectTabButton(ui::Button& button) override { heard.push_back("tab " + std::to_string(button.tag())); }
    void showSubMenu(bool isShow, long index, ui::Button&) override {
        heard.push_back(std::string(isShow ? "open " : "close ") + std::to_string(index));
    }
};

std::shared_ptr<ZQCFrsTabInfoItem> tabInfo(const char* type, const char* id, const char* name, const char* url = "") {
    auto tab = std::make_shared<ZQCFrsTabInfoItem>();
    tab->tabType = type;
    tab->tabId = id;
    tab->tabName = name;
    // Without an address tabUrl stays unset instead of becoming an empty string. A blank address
    // such as "  " is still stored, which lets a test hand one to the menu.
    if (*url)
        tab->tabUrl = url;
    return tab;
}

std::shared_ptr<base::Array> tabList(std::vector<std::shared_ptr<ZQCFrsTabInfoItem>> tabs) {
    auto array = base::Array::create();
    for (auto& tab : tabs)
        array->add(base::Value(std::move(tab)));
    return array;
}

class ZQCBaOrgTabMenuViewTest : public zqtest::ScreenTest {
protected:
    // The delegate and the registration come before bindTabItem because binding reports the chosen
    // tab at once. Set afterwards, the page would miss the first "menu 1" and could not mirror it.
    std::shared_ptr<ZQCBaOrgTabMenuView> makeMenu(const std::shared_ptr<base::Array>& tabs) {
        auto menu = ZQCBaOrgTabMenuView::create({0, 0, double(ZQCScreenWidth()), 40}, 100);
        menu->setSmDeleagte(page_);
        page_->menus.push_back(menu);
        menu->bindTabItem(tabs);
        window_->addSubview(menu);
        return menu;
    }
    static std::vector<std::string> titles(const ZQCBaOrgTabMenuView& menu) {
        std::vector<std::string> found;
        for (const auto& button : menu.tabButtons())
            found.push_back(button->tabName.value_or("?") + "/" + button->tabId.value_or("?"));
        return found;
    }
    // The rotation is read from the transform's cosine and sine: no turn gives 0, a half turn
    // gives pi. A button without an arrow gives -1, which matches neither expected angle.
    static double arrowTurn(const std::shared_ptr<ui::Button>& button) {
        auto arrow = button->viewWithTag(ZQCBaOrgTabMenuView::kArrowTag);
        return arrow ? std::atan2(arrow->transform().b, arrow->transform().a) : -1;
    }
    std::shared_ptr<TabMenuPage> page_ = std::make_shared<TabMenuPage>();
};

TEST_F(ZQCBaOrgTabMenuViewTest, NoTabsGiveTheFourNativeTabsAcrossTheScreen) {
    // A null list and an empty one both have to fall back to the native tabs. The record is
    // cleared each round so that it holds one menu's calls only.
    for (const auto& tabs : {std::shared_ptr<base::Array>(), base::Array::create()}) {
        page_->heard.clear();
        auto menu = makeMenu(tabs);
        EXPECT_EQ(titles(*menu), (std::vector<std::string>{"看贴/1", "热门/2", "成员/3", "群组/4"}));
        // Widths are rounded down to whole points: a screen 375 points wide would give four tabs
        // of 93 and leave 3 points over at the right.
        const double quarter = std::floor(double(ZQCScreenWidth()) / 4);
        const auto buttons = menu->tabButtons();
        for (size_t i = 0; i < buttons.size(); ++i) {
            EXPECT_EQ(buttons[i]->frame().x(), quarter * double(i));
            EXPECT_EQ(buttons[i]->frame().width(), quarter);
            EXPECT_EQ(buttons[i]->tag(), long(i) + 1);
            EXPECT_EQ(bool(buttons[i]->viewWithTag(ZQCBaOrgTabMenuView::kArrowTag)), i == 3) << i;
        }
        EXPECT_TRUE(buttons[0]->isSelected());
        // Building marks the chosen tab again without a tab change.
        EXPECT_EQ(page_->heard, (std::vector<std::string>{"menu 1"}));
    }
}

TEST_F(ZQCBaOrgTabMenuViewTest, TabsWithoutTitleOrAddressGetNoButton) {
    // Of the seven tabs, the second has a blank address and the fourth a blank title, so five
    // buttons remain. Native tabs, of type "0", need no address.
    auto menu = makeMenu(tabList({
        tabInfo("0", "1", "看贴"),
        tabInfo("1", "21", "活动", "  "),
        tabInfo("1", "22", "视频", "https://www.example.com/v"),
        tabInfo("0", "2", " "),
        tabInfo("0", "3", "成员"),
        tabInfo("0", "4", "群组"),
        tabInfo("1", "23", "专题", "https://www.example.com/t"),
    }));
    EXPECT_EQ(titles(*menu), (std::vector<std::string>{"看贴/1", "视频/22", "成员/3", "群组/4", "专题/23"}));
    auto buttons = menu->tabButtons();
    EXPECT_EQ(buttons[1]->tabUrl, "https://www.example.com/v");
    EXPECT_EQ(buttons[4]->tabUrl, "https://www.example.com/t");
    // Five tabs keep the width the menu was made with, and scroll.
    EXPECT_EQ(menu->tabButtonWidth(), 100);
    EXPECT_EQ(menu->contentSize().width, 500);
    // The bound list is kept whole, including the two tabs that got no button, so its positions
    // differ from the button positions.
    EXPECT_EQ(menu->frsTabArray().size(), 7u);

    // A list with no usable tab keeps the buttons there are.
    menu->bindTabItem(tabList({tabInfo("0", "1", ""), tabInfo("1", "9", "网页")}));
    EXPECT_EQ(menu->tabButtons().size(), 5u);
}

TEST_F(ZQCBaOrgTabMenuViewTest, TheChosenGroupsTabOpensAndClosesItsMenu) {
    auto menu = makeMenu(nullptr);
    auto groups = menu->tagButtonArray()[3];
    // The first touch only chooses the groups tab; the submenu opens on a touch of a tab that is
    // already chosen. The record is cleared afterwards to leave this step out.
    groups->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    page_->heard.clear();

    groups->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The clock moves slightly past the length of the turn, so the arrow is measured at rest.
    time_.advance(ZQCBaOrgTabMenuView::kArrowTurnSeconds + 0.05);
    EXPECT_TRUE(menu->isShowMenuList());
    EXPECT_NEAR(arrowTurn(groups), std::numbers::pi, 1e-9);
    groups->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(ZQCBaOrgTabMenuView::kArrowTurnSeconds + 0.05);
    EXPECT_FALSE(menu->isShowMenuList());
    EXPECT_NEAR(arrowTurn(groups), 0, 1e-9);
    // The submenu call comes before the "menu" call on each touch. There is no "tag" or "tab"
    // line, since the chosen tab does not change.
    EXPECT_EQ(page_->heard, (std::vector<std::string>{"open 4", "menu 4", "close 4", "menu 4"}));

    // From the open groups menu to the threads tab: the menu closes first.
    groups->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    page_->heard.clear();
    menu->tagButtonArray()[0]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(ZQCBaOrgTabMenuView::kArrowTurnSeconds + 0.05);
    EXPECT_FALSE(menu->isShowMenuList());
    EXPECT_NEAR(arrowTurn(groups), 0, 1e-9);
    EXPECT_EQ(page_->heard, (std::vector<std::string>{"close 4", "tag 0", "menu 1", "tab 1"}));
    EXPECT_EQ(menu->selectedIndex(), 0);

    // A chosen tab without the arrow opens nothing.
    page_->heard.clear();
    menu->tagButtonArray()[0]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(page_->heard, (std::vector<std::string>{"menu 1"}));
    EXPECT_FALSE(menu->isShowMenuList());
}

TEST_F(ZQCBaOrgTabMenuViewTest, RebindingAndMirroringKeepTheChosenTab) {
    auto menu = makeMenu(nullptr);
    auto floating = makeMenu(nullptr);
    menu->tagButtonArray()[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(floating->selectedIndex(), 2) << "the page mirrors the choice";
    EXPECT_TRUE(floating->tagButtonArray()[2]->isSelected());
    EXPECT_FALSE(floating->tagButtonArray()[0]->isSelected());
    page_->heard.clear();
    // Called directly, without a touch, to show that syncing is silent. The next sync puts the
    // floating menu back on the third tab.
    floating->syncStatus(*menu->tagButtonArray()[1]);
    EXPECT_TRUE(page_->heard.empty()) << "mirroring tells nobody";
    floating->syncStatus(*menu->tagButtonArray()[2]);

    // A null list rebuilds the four native tabs. Position 2 still exists among them, so it stays
    // chosen and is reported once as "menu 3".
    menu->bindTabItem(nullptr);
    EXPECT_EQ(menu->selectedIndex(), 2);
    EXPECT_TRUE(menu->tagButtonArray()[2]->isSelected());
    EXPECT_EQ(page_->heard, (std::vector<std::string>{"menu 3"}));

    // Fewer tabs than the chosen position: the first tab is chosen.
    menu->bindTabItem(tabList({tabInfo("0", "1", "看贴"), tabInfo("0", "2", "热门")}));
    EXPECT_EQ(menu->selectedIndex(), 0);
    EXPECT_TRUE(menu->tagButtonArray()[0]->isSelected());

    menu->changeScrollMenu(1, -5);
    EXPECT_EQ(menu->selectedIndex(), 1) << "the offset is not used";
}

} // namespace
