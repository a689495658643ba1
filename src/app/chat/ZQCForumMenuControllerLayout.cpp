// The menu's bar, its pop-up lists and the switch with the input bar.
#include "app/chat/ZQCForumMenuController.h"

#include "app/chat/ZQCForumMenuItemView.h"
#include "app/chat/ZQCForumSubMenuItemView.h"
#include "app/items/ZQCForumMenuItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/Resolutions.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextEngine.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <functional>

namespace {

// Lower bound for a list's width, also used when there are no entries to measure.
constexpr double kMenuListMinWidth = 100;
// Added to the widest name: a name 95 wide gives a list of 113, one 70 wide gives 88 and is raised
// to the minimum of 100.
constexpr double kMenuListPadding = 18;
constexpr double kMenuScreenMargin = 5;

double menuScreenWidth() {
    return static_cast<double>(Resolutions::currentDeviceResolutionWidth());
}

double menuScreenHeight() {
    return static_cast<double>(Resolutions::currentDeviceResolutionHeight());
}

// Where the bar and the input bar stand when shown.
double menuBarTop() {
    // Measured from the lower edge, so a screen 568 high puts the top at 460.
    return menuScreenHeight() - 108;
}

// Changes y alone; x and size stay, so the two bars can slide without a new layout.
void setMenuViewTop(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

// A missing array and an empty one count the same. This test decides whether a tap opens a list or
// sends the entry's command.
bool menuHasSubEntries(const ZQCForumMenuItem& item) {
    return item.subMenuArray && !item.subMenuArray->empty();
}

std::shared_ptr<ui::Button> menuPictureButton(const ui::Rect& frame, const char* picture,
                                              std::function<void()> action) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    const auto image = ZQCSkinImage::imageForKey(picture);
    button->setImage(image, ui::ControlState::Normal);
    button->setImage(image, ui::ControlState::Highlighted);
    // The button keeps the action, so callers that pass one of their own methods bind it weakly.
    button->addTarget([action = std::move(action)](ui::Control&, const ui::Event&) { action(); },
                      ui::ControlEvent::TouchUpInside);
    return button;
}

} // namespace

// A false result leaves the layout as it is. A true one prepares an empty bar, which bindMenuData
// later fills with entries.
void ZQCForumMenuController::handleMenuAfterDBResult(bool hasMenu) {
    if (!hasMenu)
        return;
    adjustUI(true);
    addMenuView();
}

// With true the input bar gets its menu button and waits hidden under the screen; with false the
// button goes and the input bar returns to its place. Without a host or container nothing changes.
void ZQCForumMenuController::adjustUI(bool menuLayout) {
    auto host = host_.lock();
    auto container = host ? host->inputBarContainer() : nullptr;
    if (!host || !container)
        return;
    host->layoutInputBar(menuLayout);
    if (menuLayout) {
        // Made once and reused, as this branch runs again on each bind with entries.
        if (!showMenuButton_)
            showMenuButton_ = menuPictureButton({9, 10, 26, 31}, "btn_bottombar_keyboard_below",
                                                base::bindWeak(*this, &ZQCForumMenuController::showMenu));
        container->addSubview(showMenuButton_);
        // A top equal to the screen height lies just below the visible area, so showKeyboard can
        // slide the container up from there.
        setMenuViewTop(*container, menuScreenHeight());
        container->setHidden(true);
        return;
    }
    if (showMenuButton_) {
        showMenuButton_->removeFromSuperview();
        // Dropped as well as removed, so the next call with true builds a new one.
        showMenuButton_.reset();
    }
    setMenuViewTop(*container, menuBarTop());
    container->setHidden(false);
}

// Creates the bar on the first call and later empties and refills the same one. Entries have to be
// added after this call, because it removes them too.
void ZQCForumMenuController::addMenuView() {
    auto host = host_.lock();
    auto view = host ? host->menuHostView() : nullptr;
    if (!view)
        return;
    if (!menuView_) {
        menuView_ = ui::View::create({0, menuBarTop(), view->frame().width(), kBarHeight});
        menuView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        view->addSubview(menuView_);
    }
    // A copy: removing changes the list.
    const auto subviews = menuView_->subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
    // The field keeps the button alive while the loop above takes it out of the bar.
    if (!showKeyboardButton_)
        showKeyboardButton_ = menuPictureButton({6, 8, 32, 27}, "btn_bottombar_keyboard_above",
                                                base::bindWeak(*this, &ZQCForumMenuController::showKeyboard));
    menuView_->addSubview(showKeyboardButton_);
    auto line = ui::View::create({0, 0, menuScreenWidth(), ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::contColorForKey("D"));
    menuView_->addSubview(line);
}

// Turns menuArray_ into bar entries, or gives the place back to the input bar when there is no
// menu. adjustUI and addMenuView come first, since the entries need an emptied bar to go into.
void ZQCForumMenuController::bindMenuData() {
    if (!menuArray_ || menuArray_->empty()) {
        if (menuView_)
            menuView_->setHidden(true);
        adjustUI(false);
        return;
    }
    adjustUI(true);
    addMenuView();
    if (!menuView_)
        return;
    menuView_->setHidden(false);
    const auto count = static_cast<int64_t>(menuArray_->count());
    // The count is above zero here, because an empty array has returned. The division drops the
    // remainder: 280 points shared by three entries give 93 each and leave one point free at the
    // right.
    menuItemWidth_ = (static_cast<int64_t>(menuScreenWidth()) - static_cast<int64_t>(kBarLead)) / count;
    const auto width = static_cast<double>(menuItemWidth_);
    for (int64_t i = 0; i < count; ++i) {
        auto entry =
            ZQCForumMenuItemView::initWithFrame({kBarLead + static_cast<double>(i) * width, 0, width, kBarHeight});
        entry->setSubMenuIsOpen(false);
        // The index must match both the position in menuArray_ and the order of adding, as
        // tapMenuItem uses it for both.
        entry->setMenuItemIndex(static_cast<int32_t>(i));
        // The controller owns the bar and so its entries; a strong reference in the block would
        // close a cycle.
        entry->setMenuItemViewBlock([weak = base::weakFrom(*this)](bool open, int32_t index) {
            if (auto self = weak.lock())
                self->tapMenuItem(open, index);
        });
        entry->bindDataWithMenuItem((*menuArray_)[static_cast<size_t>(i)].objectAs<ZQCForumMenuItem>());
        menuView_->addSubview(entry);
    }
}

// Takes the state the entry wants to go to. The index is checked against the data and the views,
// because both are read with it.
void ZQCForumMenuController::tapMenuItem(bool open, int32_t index) {
    auto views = menuItemViews();
    if (!menuArray_ || index < 0 || static_cast<size_t>(index) >= menuArray_->count() ||
        static_cast<size_t>(index) >= views.size())
        return;
    auto item = (*menuArray_)[static_cast<size_t>(index)].objectAs<ZQCForumMenuItem>();
    // Weak, because a new bind may remove the entry before the animation ends.
    std::weak_ptr<ZQCForumMenuItemView> entry = views[static_cast<size_t>(index)];
    auto weak = base::weakFrom(*this);
    if (open) {
        // Opening first resets the arrows of all entries through removeSubMenu, so this entry's
        // arrow is set afterwards, in the completion. An entry without sub-entries stays closed,
        // and its next tap asks to open again and repeats the command.
        ui::ViewAnimation::animate(
            kSwitchDuration,
            [weak, index, item] {
                if (auto self = weak.lock())
                    self->showSubMenuByIndex(index, item);
            },
            [entry, item](bool) {
                if (auto view = entry.lock())
                    view->showOpen(item && menuHasSubEntries(*item));
            });
        return;
    }
    ui::ViewAnimation::animate(
        kSwitchDuration,
        [weak, item] {
            if (auto self = weak.lock())
                self->updateMenuStatus(item);
        },
        [entry](bool) {
            if (auto view = entry.lock())
                view->showOpen(false);
        });
}

// Runs the command at once for an entry without sub-entries; otherwise builds a list above the
// bar, after updateMenuStatus has had its chance to remove the earlier one.
void ZQCForumMenuController::showSubMenuByIndex(int32_t index, const std::shared_ptr<ZQCForumMenuItem>& item) {
    updateMenuStatus(item);
    if (!item)
        return;
    if (!menuHasSubEntries(*item)) {
        handleMenuCommandWithMenuItem(item, item->menuContent);
        return;
    }
    auto host = host_.lock();
    auto view = host ? host->menuHostView() : nullptr;
    if (!view)
        return;
    const double width = calculateSubMenuItemWidth(item->subMenuArray);
    const auto entries = static_cast<double>(item->subMenuArray->count());
    const auto entryWidth = static_cast<double>(menuItemWidth_);
    // Centred over the entry: with entries 90 wide, a list of 120 at index 1 starts 75 after the
    // lead, and both centres lie at 135. Two sub-entries give a height of 94 and a top 202 above
    // the screen's lower edge, so the list ends at 108, where the bar begins.
    ui::Rect frame{(entryWidth - width) / 2 + kBarLead + static_cast<double>(index) * entryWidth,
                   menuScreenHeight() - 114 - ZQCForumSubMenuView::kEntryHeight * entries, width,
                   ZQCForumSubMenuView::kEntryHeight * entries + 6};
    auto list = ZQCForumSubMenuView::initWithFrame(frame);
    // Has to precede bindData, which copies this reference into each entry's block.
    list->setParentViewController(base::weakFrom(*this));
    list->bindData(item->subMenuArray, index, menuItemWidth_);
    view->addSubview(list);
    // Inside the screen.
    if (frame.maxX() > menuScreenWidth() - kMenuScreenMargin)
        frame.origin.x = menuScreenWidth() - kMenuScreenMargin - width;
    else if (frame.x() <= 0)
        frame.origin.x = kMenuScreenMargin;
    // Just x has changed, so the entries laid out by bindData still fit. On a screen 320 wide, a
    // list of 120 that would end at 330 is moved to start at 195.
    list->setFrame(frame);
}

// Finds lists by their type among the host view's children, so the chat's other views stay. The
// arrows are reset even when the host is gone.
void ZQCForumMenuController::removeSubMenu() {
    if (auto host = host_.lock()) {
        if (auto view = host->menuHostView()) {
            const auto subviews = view->subviews();
            for (const auto& subview : subviews) {
                if (std::dynamic_pointer_cast<ZQCForumSubMenuView>(subview))
                    subview->removeFromSuperview();
            }
        }
    }
    for (const auto& entry : menuItemViews())
        entry->showOpen(false);
}

void ZQCForumMenuController::updateMenuStatus(const std::shared_ptr<ZQCForumMenuItem>& item) {
    if (!item)
        return;
    // Level 2 entries and level 1 entries with a list of their own close what is open. For other
    // entries, including those with no level, this method leaves the lists alone.
    const std::string level = item->menuLevel.value_or("");
    if (level == "2" || (level == "1" && menuHasSubEntries(*item)))
        removeSubMenu();
}

double ZQCForumMenuController::calculateSubMenuItemWidth(const std::shared_ptr<base::Array>& items) const {
    if (!items || items->empty())
        return kMenuListMinWidth;
    // Must be the size the list entries draw their titles with, or the measured width would not
    // fit them.
    const auto font = ui::Font::systemFont(ZQCForumSubMenuItemView::kTitleFontSize);
    double widest = 0;
    for (const auto& value : *items) {
        if (auto item = value.objectAs<ZQCForumMenuItem>())
            widest = std::max(widest, calculateStringWidth(item->menuName.value_or(""), font));
    }
    return std::max(widest + kMenuListPadding, kMenuListMinWidth);
}

double ZQCForumMenuController::calculateStringWidth(const std::string& text, const ui::Font& font) {
    return ui::TextEngine::current()->sizeOfText(text, font, {menuScreenWidth(), 0}).width;
}

// Slides the input bar out and the menu bar in. The bar's hidden flag, set by showKeyboard, is
// cleared when the move is over.
void ZQCForumMenuController::showMenu() {
    auto host = host_.lock();
    auto container = host ? host->inputBarContainer() : nullptr;
    if (!container || !menuView_)
        return;
    // The blocks hold the views themselves and not the controller, so the switch can finish
    // without it.
    ui::ViewAnimation::animate(
        kSwitchDuration,
        [host, container, bar = menuView_] {
            host->hideKeyBoardView();
            setMenuViewTop(*container, menuScreenHeight());
            setMenuViewTop(*bar, menuBarTop());
        },
        [container, bar = menuView_](bool) {
            container->setHidden(true);
            bar->setHidden(false);
        });
}

void ZQCForumMenuController::showKeyboard() {
    // An open list is a child of the host view, not of the bar, so it would stay behind when the
    // bar slides away.
    removeSubMenu();
    auto host = host_.lock();
    auto container = host ? host->inputBarContainer() : nullptr;
    if (!container || !menuView_)
        return;
    ui::ViewAnimation::animate(
        kSwitchDuration,
        [container, bar = menuView_] {
            setMenuViewTop(*bar, menuScreenHeight());
            setMenuViewTop(*container, menuBarTop());
        },
        [container, bar = menuView_](bool) {
            bar->setHidden(true);
            container->setHidden(false);
        });
}

// Picks the entries out of the bar, which also holds the keyboard button and the line. They come
// in the order bindMenuData added them, so a position here equals the entry's index.
std::vector<std::shared_ptr<ZQCForumMenuItemView>> ZQCForumMenuController::menuItemViews() const {
    std::vector<std::shared_ptr<ZQCForumMenuItemView>> views;
    if (!menuView_)
        return views;
    for (const auto& subview : menuView_->subviews()) {
        if (auto entry = std::dynamic_pointer_cast<ZQCForumMenuItemView>(subview))
            views.push_back(entry);
    }
    return views;
}

// No field records the open list; the host view's children are the one source, and null means that
// none is open.
std::shared_ptr<ZQCForumSubMenuView> ZQCForumMenuController::openSubMenu() const {
    auto host = host_.lock();
    auto view = host ? host->menuHostView() : nullptr;
    if (!view)
        return nullptr;
    for (const auto& subview : view->subviews()) {
        if (auto list = std::dynamic_pointer_cast<ZQCForumSubMenuView>(subview))
            return list;
    }
    return nullptr;
}
