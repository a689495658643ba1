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

namespace {

constexpr double kListMinWidth = 100;
constexpr double kListPadding = 18;
constexpr double kScreenMargin = 5;

double screenWidth() {
    return static_cast<double>(Resolutions::currentDeviceResolutionWidth());
}

double screenHeight() {
    return static_cast<double>(Resolutions::currentDeviceResolutionHeight());
}

// Where the bar and the input bar stand when shown.
double barTop() {
    return screenHeight() - 108;
}

void setTop(ui::View& view, double top) {
    auto frame = view.frame();
    frame.origin.y = top;
    view.setFrame(frame);
}

bool hasSubEntries(const ZQCForumMenuItem& item) {
    return item.subMenuArray && !item.subMenuArray->empty();
}

std::shared_ptr<ui::Button> pictureButton(const ui::Rect& frame, const char* picture) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    const auto image = ZQCSkinImage::imageForKey(picture);
    button->setImage(image, ui::ControlState::Normal);
    button->setImage(image, ui::ControlState::Highlighted);
    return button;
}

} // namespace

void ZQCForumMenuController::handleMenuAfterDBResult(bool hasMenu) {
    if (!hasMenu)
        return;
    adjustUI(true);
    addMenuView();
}

void ZQCForumMenuController::adjustUI(bool menuLayout) {
    auto host = host_.lock();
    auto container = host ? host->inputBarContainer() : nullptr;
    if (!host || !container)
        return;
    host->layoutInputBar(menuLayout);
    if (menuLayout) {
        if (!showMenuButton_) {
            showMenuButton_ = pictureButton({9, 10, 26, 31}, "btn_bottombar_keyboard_below");
            showMenuButton_->addTarget(
                [weak = base::weakFrom(*this)](ui::Control&, const ui::Event&) {
                    if (auto self = weak.lock())
                        self->showMenu();
                },
                ui::ControlEvent::TouchUpInside);
        }
        container->addSubview(showMenuButton_);
        setTop(*container, screenHeight());
        container->setHidden(true);
        return;
    }
    if (showMenuButton_) {
        showMenuButton_->removeFromSuperview();
        showMenuButton_.reset();
    }
    setTop(*container, barTop());
    container->setHidden(false);
}

void ZQCForumMenuController::addMenuView() {
    auto host = host_.lock();
    auto view = host ? host->menuHostView() : nullptr;
    if (!view)
        return;
    if (!menuView_) {
        menuView_ = ui::View::create({0, barTop(), view->frame().width(), kBarHeight});
        menuView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
        view->addSubview(menuView_);
    }
    // A copy: removing changes the list.
    const auto subviews = menuView_->subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
    if (!showKeyboardButton_) {
        showKeyboardButton_ = pictureButton({6, 8, 32, 27}, "btn_bottombar_keyboard_above");
        showKeyboardButton_->addTarget(
            [weak = base::weakFrom(*this)](ui::Control&, const ui::Event&) {
                if (auto self = weak.lock())
                    self->showKeyboard();
            },
            ui::ControlEvent::TouchUpInside);
    }
    menuView_->addSubview(showKeyboardButton_);
    auto line = ui::View::create({0, 0, screenWidth(), ui::Screen::main().hairline()});
    line->setBackgroundColor(ZQCResColor::contColorForKey("D"));
    menuView_->addSubview(line);
}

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
    menuItemWidth_ = (static_cast<int64_t>(screenWidth()) - static_cast<int64_t>(kBarLead)) / count;
    const auto width = static_cast<double>(menuItemWidth_);
    for (int64_t i = 0; i < count; ++i) {
        auto entry =
            ZQCForumMenuItemView::initWithFrame({kBarLead + static_cast<double>(i) * width, 0, width, kBarHeight});
        entry->setSubMenuIsOpen(false);
        entry->setMenuItemIndex(static_cast<int32_t>(i));
        entry->setMenuItemViewBlock([weak = base::weakFrom(*this)](bool open, int32_t index) {
            if (auto self = weak.lock())
                self->tapMenuItem(open, index);
        });
        entry->bindDataWithMenuItem((*menuArray_)[static_cast<size_t>(i)].objectAs<ZQCForumMenuItem>());
        menuView_->addSubview(entry);
    }
}

void ZQCForumMenuController::tapMenuItem(bool open, int32_t index) {
    auto views = menuItemViews();
    if (!menuArray_ || index < 0 || static_cast<size_t>(index) >= menuArray_->count() ||
        static_cast<size_t>(index) >= views.size())
        return;
    auto item = (*menuArray_)[static_cast<size_t>(index)].objectAs<ZQCForumMenuItem>();
    std::weak_ptr<ZQCForumMenuItemView> entry = views[static_cast<size_t>(index)];
    auto weak = base::weakFrom(*this);
    if (open) {
        ui::ViewAnimation::animate(
            kSwitchDuration,
            [weak, index, item] {
                if (auto self = weak.lock())
                    self->showSubMenuByIndex(index, item);
            },
            [entry, item](bool) {
                if (auto view = entry.lock())
                    view->showOpen(item && hasSubEntries(*item));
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

void ZQCForumMenuController::showSubMenuByIndex(int32_t index, const std::shared_ptr<ZQCForumMenuItem>& item) {
    updateMenuStatus(item);
    if (!item)
        return;
    if (!hasSubEntries(*item)) {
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
    ui::Rect frame{(entryWidth - width) / 2 + kBarLead + static_cast<double>(index) * entryWidth,
                   screenHeight() - 114 - ZQCForumSubMenuView::kEntryHeight * entries, width,
                   ZQCForumSubMenuView::kEntryHeight * entries + 6};
    auto list = ZQCForumSubMenuView::initWithFrame(frame);
    list->setParentViewController(base::weakFrom(*this));
    list->bindData(item->subMenuArray, index, menuItemWidth_);
    view->addSubview(list);
    // Inside the screen.
    if (frame.maxX() > screenWidth() - kScreenMargin)
        frame.origin.x = screenWidth() - kScreenMargin - width;
    else if (frame.x() <= 0)
        frame.origin.x = kScreenMargin;
    list->setFrame(frame);
}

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
    const std::string level = item->menuLevel.value_or("");
    if (level == "2" || (level == "1" && hasSubEntries(*item)))
        removeSubMenu();
}

double ZQCForumMenuController::calculateSubMenuItemWidth(const std::shared_ptr<base::Array>& items) const {
    if (!items || items->empty())
        return kListMinWidth;
    const auto font = ui::Font::systemFont(ZQCForumSubMenuItemView::kTitleFontSize);
    double widest = 0;
    for (const auto& value : *items) {
        if (auto item = value.objectAs<ZQCForumMenuItem>())
            widest = std::max(widest, calculateStringWidth(item->menuName.value_or(""), font));
    }
    return std::max(widest + kListPadding, kListMinWidth);
}

double ZQCForumMenuController::calculateStringWidth(const std::string& text, const ui::Font& font) {
    return ui::TextEngine::current()->sizeOfText(text, font, {screenWidth(), 0}).width;
}

void ZQCForumMenuController::showMenu() {
    auto host = host_.lock();
    auto container = host ? host->inputBarContainer() : nullptr;
    if (!container || !menuView_)
        return;
    ui::ViewAnimation::animate(
        kSwitchDuration,
        [host, container, bar = menuView_] {
            host->hideKeyBoardView();
            setTop(*container, screenHeight());
            setTop(*bar, barTop());
        },
        [container, bar = menuView_](bool) {
            container->setHidden(true);
            bar->setHidden(false);
        });
}

void ZQCForumMenuController::showKeyboard() {
    removeSubMenu();
    auto host = host_.lock();
    auto container = host ? host->inputBarContainer() : nullptr;
    if (!container || !menuView_)
        return;
    ui::ViewAnimation::animate(
        kSwitchDuration,
        [container, bar = menuView_] {
            setTop(*bar, screenHeight());
            setTop(*container, barTop());
        },
        [container, bar = menuView_](bool) {
            bar->setHidden(true);
            container->setHidden(false);
        });
}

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
