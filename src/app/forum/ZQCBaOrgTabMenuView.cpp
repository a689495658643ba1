/*
 * Builds the forum page's tab buttons from a bound list and tracks which is chosen and whether the
 * group menu is open. Binding filters the tabs into shownTabs_, from which the buttons are made,
 * and a button's tag is its position plus one, so the tag links a tap, the base menu's
 * selectedIndex() and the matching button of a second menu. A tap either toggles the group menu of
 * the chosen tab or closes that menu and hands the new choice to the base class.
 */
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forum/ZQCBaOrgTabButton.h"

#include "app/items/ZQCFrsTabInfoItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Value.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

std::shared_ptr<ZQCFrsTabInfoItem> nativeTab(const char* tabId, const char* tabName) {
    auto tab = std::make_shared<ZQCFrsTabInfoItem>();
    tab->tabType = "0";
    tab->tabId = tabId;
    tab->tabName = tabName;
    return tab;
}

// A web tab counts by its address, a native tab by its title.
bool tabGetsButton(const ZQCFrsTabInfoItem& tab) {
    // The type decides which field must be filled: "0" asks for a title, a nonzero number for an
    // address. Text of blanks counts as missing in both cases.
    bool isWebTab = base::integerValue(tab.tabType.value_or("")) != 0;
    const auto& needed = isWebTab ? tab.tabUrl : tab.tabName;
    return !base::trim(needed.value_or("")).empty();
}

} // namespace

std::shared_ptr<ZQCBaOrgTabMenuView> ZQCBaOrgTabMenuView::create(const ui::Rect& frame, double tabButtonWidth) {
    auto menu = finishCreating(std::shared_ptr<ZQCBaOrgTabMenuView>(new ZQCBaOrgTabMenuView(frame)));
    menu->setUpMenu(tabButtonWidth);
    return menu;
}

void ZQCBaOrgTabMenuView::bindTabItem(const std::shared_ptr<base::Array>& tabs) {
    frsTabArray_.clear();
    if (tabs) {
        for (const auto& value : *tabs) {
            if (auto tab = value.objectAs<ZQCFrsTabInfoItem>())
                frsTabArray_.push_back(tab);
        }
    }
    if (frsTabArray_.empty())
        frsTabArray_ = {nativeTab("1", "看贴"), nativeTab("2", "热门"), nativeTab("3", "成员"), nativeTab("4", "群组")};

    std::vector<std::shared_ptr<ZQCFrsTabInfoItem>> shown;
    std::vector<std::string> titles;
    for (const auto& tab : frsTabArray_) {
        if (!tabGetsButton(*tab))
            continue;
        shown.push_back(tab);
        titles.push_back(tab->tabName.value_or(""));
    }
    // frsTabArray_ already holds the new list at this point, while shownTabs_ and the buttons
    // still belong to the previous one.
    if (titles.empty())
        return;
    // A quarter of the screen is used even for two or three tabs, rounded down: a width of 390
    // gives 97. The line under the chosen tab has to take the same width as the buttons.
    if (titles.size() <= 4) {
        setTabButtonWidth(std::floor(static_cast<double>(ZQCScreenWidth()) / 4));
        if (const auto& line = bottomLine()) {
            auto frame = line->frame();
            frame.size.width = tabButtonWidth();
            line->setFrame(frame);
        }
    }
    // A rebind with fewer tabs than the chosen position starts over at the
    // first, so that some tab is always chosen.
    if (selectedIndex() < 0 || selectedIndex() >= static_cast<long>(titles.size()))
        setSelectedIndex(0);
    // createTagMenu() pairs the titles with shownTabs_ by position, so the list must be in place
    // before the buttons are built.
    shownTabs_ = std::move(shown);
    setupScrollMenu(titles);
    for (const auto& button : tabButtons()) {
        if (button->tabId == ZQCBaOrgTabButton::kGroupTabId)
            addMenuList(button);
    }
}

std::vector<std::shared_ptr<ZQCBaOrgTabButton>> ZQCBaOrgTabMenuView::tabButtons() const {
    std::vector<std::shared_ptr<ZQCBaOrgTabButton>> buttons;
    for (const auto& button : tagButtonArray()) {
        if (auto tab = std::dynamic_pointer_cast<ZQCBaOrgTabButton>(button))
            buttons.push_back(tab);
    }
    return buttons;
}

void ZQCBaOrgTabMenuView::createTagMenu(const std::vector<std::string>& titles) {
    const double hairline = ui::Screen::main().hairline();
    const double height = bounds().size.height - hairline;
    const double width = tabButtonWidth();
    for (size_t i = 0; i < titles.size() && i < shownTabs_.size(); ++i) {
        auto button = ZQCBaOrgTabButton::create({double(i) * width, 0, width, height});
        // Tags start at one: the first tab, at index 0, has tag 1. Every conversion between
        // selectedIndex() and a button in this class relies on that offset.
        button->setTag(static_cast<long>(i) + 1);
        for (auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted, ui::ControlState::Selected})
            button->setTitle(titles[i], state);
        button->titleLabel()->setFont(ZQCResFont::boldFontForKey("D"));
        button->setTitleColor(ZQCResColor::contColorForKey("F"), ui::ControlState::Normal);
        button->setTitleColor(ZQCResColor::linkTipColorForKey("C"), ui::ControlState::Highlighted);
        button->setTitleColor(ZQCResColor::linkTipColorForKey("C"), ui::ControlState::Selected);
        const auto& tab = *shownTabs_[i];
        button->tabType = tab.tabType;
        button->tabUrl = tab.tabUrl;
        button->tabId = tab.tabId;
        button->tabName = tab.tabName;
        addTabButton(button);
    }
    setBounces(false);
    setAlpha(0.95);
    if (!separatorLine_) {
        // The line covers the wider of the screen and the row of buttons: six tabs of 80 on a
        // screen of 390 give 480, so it does not end while the menu scrolls.
        double lineWidth = std::max(static_cast<double>(ZQCScreenWidth()), double(titles.size()) * width);
        separatorLine_ = ui::View::create({0, bounds().size.height - hairline, lineWidth, hairline});
        separatorLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
        separatorLine_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
        addSubview(separatorLine_);
    }
}

void ZQCBaOrgTabMenuView::addMenuList(const std::shared_ptr<ui::Button>& button) {
    // The arrow found by its tag marks a button that already has one, so a repeated call adds no
    // second arrow.
    if (!button || arrowOf(button))
        return;
    auto arrow = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_toolbar_arrow_down"));
    arrow->setContentMode(ui::ContentMode::ScaleAspectFit);
    // The arrow sits 17 to the right of the button's middle, beside the centred title: a button 97
    // wide puts it at 65.5.
    arrow->setFrame({button->frame().size.width * 0.5 + 17, 15, 14, 14});
    arrow->setTag(kArrowTag);
    button->addSubview(arrow);
}

std::shared_ptr<ui::ImageView> ZQCBaOrgTabMenuView::arrowOf(const std::shared_ptr<ui::Button>& button) {
    return button ? std::dynamic_pointer_cast<ui::ImageView>(button->viewWithTag(kArrowTag)) : nullptr;
}

void ZQCBaOrgTabMenuView::didSelectTagAtScrollMenu(const std::shared_ptr<ui::Button>& button) {
    if (!button)
        return;
    // The delegate calls below may drop the last outside reference to this menu, so it holds
    // itself until the method returns.
    auto protector = base::sharedFrom(*this);
    if (button->tag() == selectedIndex() + 1) {
        auto tab = std::dynamic_pointer_cast<ZQCBaOrgTabButton>(button);
        if (tab && tab->tabId == ZQCBaOrgTabButton::kGroupTabId)
            subMenuNeedDisplay(button);
        if (auto delegate = smDeleagte())
            delegate->didSelectTabMenuButton(*button);
        return;
    }
    // The old tab's menu is closed before the base class takes the new choice, because
    // hideMenuListFromOut() finds the arrow through selectedIndex(). The delegate hears
    // showSubMenu(false) here even if the menu was not open.
    if (auto chosen = buttonWithTag(selectedIndex() + 1))
        hideMenuList(chosen);
    ZQCScrollMenuView::didSelectTagAtScrollMenu(button);
}

void ZQCBaOrgTabMenuView::changeSelected(long tag) {
    for (const auto& button : tagButtonArray()) {
        bool chosen = button->tag() == tag;
        button->setSelected(chosen);
        button->titleLabel()->setFont(ZQCResFont::boldFontForKey(chosen ? "B" : "D"));
    }
    setSelectedIndex(tag - 1);
}

void ZQCBaOrgTabMenuView::turnArrow(const std::shared_ptr<ui::Button>& button, bool open) {
    auto arrow = arrowOf(button);
    if (!arrow)
        return;
    // The angle is absolute, not added to the present one, so closing a closed menu leaves the
    // arrow as it is.
    auto turn = ui::AffineTransform::rotation(open ? std::numbers::pi : 0);
    ui::ViewAnimation::animate(kArrowTurnSeconds, 0, ui::AnimationOption::AllowUserInteraction,
                               [arrow, turn] { arrow->setTransform(turn); });
}

void ZQCBaOrgTabMenuView::subMenuNeedDisplay(const std::shared_ptr<ui::Button>& button) {
    // Without an arrow there is no group menu, and the flag must not flip for such a button.
    if (!arrowOf(button))
        return;
    // The flag changes before the delegate is told, so a delegate that asks isShowMenuList() gets
    // the new state.
    isShowMenuList_ = !isShowMenuList_;
    turnArrow(button, isShowMenuList_);
    if (auto delegate = smDeleagte())
        delegate->showSubMenu(isShowMenuList_, button->tag(), *button);
}

void ZQCBaOrgTabMenuView::hideMenuListFromOut() {
    turnArrow(buttonWithTag(selectedIndex() + 1), false);
    isShowMenuList_ = false;
}

// With no button the arrow and the flag are still reset; only the call to the delegate is left
// out.
void ZQCBaOrgTabMenuView::hideMenuList(const std::shared_ptr<ui::Button>& button) {
    hideMenuListFromOut();
    if (!button)
        return;
    if (auto delegate = smDeleagte())
        delegate->showSubMenu(false, button->tag(), *button);
}

// The tag of the other menu's button fits here because both menus number their buttons alike,
// which holds as long as both are bound to the same tabs.
void ZQCBaOrgTabMenuView::syncStatus(const ui::Button& button) {
    changeScrollMenuStatus(button.tag());
}

void ZQCBaOrgTabMenuView::changeScrollMenu(long index, double /*bottomLineOffset*/) {
    changeScrollMenuStatus(index + 1);
}

void ZQCBaOrgTabMenuView::changeResColor() {
    ZQCScrollMenuView::changeResColor();
    if (separatorLine_)
        separatorLine_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    // An arrow keeps the image it was given, so after a change of skin it has to be fetched again;
    // buttons without an arrow are passed over.
    for (const auto& button : tagButtonArray()) {
        if (auto arrow = arrowOf(button))
            arrow->setImage(ZQCSkinImage::imageForKey("icon_toolbar_arrow_down"));
    }
}
