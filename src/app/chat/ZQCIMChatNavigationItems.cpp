/*
 * Lays out the right side of a chat's navigation bar and wires the emoticon panel's links.
 * rightBarView returns either the bare button or a container with status icons to its left, placed
 * from the widths of the icon pictures. linkEmoticonPanel gives the panel two blocks, one for the
 * shop and one for a pack's detail page, and both reach the screen through a weak pointer.
 */
#include "app/chat/ZQCIMChatNavigationItems.h"

#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/chat/ZQCIMChatMessagesViewController.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"

namespace {

constexpr double kBarItemTop = 9;
constexpr double kBarItemGap = 4;

std::shared_ptr<ui::ImageView> barIcon(const char* key) {
    auto icon = ui::ImageView::create(ZQCSkinImage::imageForKey(key));
    icon->setBackgroundColor(ui::Color::clear());
    return icon;
}

void centreVertically(ui::View& icon, double centreX) {
    // Half of the 26-point bar height puts each icon's centre at y 13.
    icon.setCenter({centreX, ZQCIMChatNavigationItems::kButtonHeight / 2});
}

} // namespace

namespace ZQCIMChatNavigationItems {

std::shared_ptr<ui::View> rightBarView(const std::shared_ptr<ui::Button>& button, bool reminderOff, bool earpiece,
                                       const ui::Rect& loneFrame) {
    // With no icon to show there is no container, so the caller gets its own button back.
    if (!reminderOff && !earpiece) {
        button->setFrame(loneFrame);
        return button;
    }
    auto container = ui::View::create();
    container->setBackgroundColor(ui::Color::clear());
    double right = 0;
    double width = kButtonWidth + kBarItemGap;
    if (reminderOff && earpiece) {
        auto reminder = barIcon(kReminderOffIcon);
        auto ear = barIcon(kEarpieceIcon);
        const double reminderWidth = reminder->frame().width();
        // With both pictures 20 wide, the reminder is centred at 10 and the earpiece at 20 + 10 +
        // 4 = 34, so the earpiece ends at 44. The button then starts at 48 and ends at 108, which
        // is also the container's width: 20 + 60 + 20 + 8.
        centreVertically(*reminder, reminderWidth / 2);
        // The earpiece sits half a reminder icon and four points on.
        centreVertically(*ear, reminderWidth + reminderWidth / 2 + kBarItemGap);
        container->addSubview(reminder);
        container->addSubview(ear);
        right = ear->frame().maxX();
        width = reminderWidth + kButtonWidth + ear->frame().width() + 2 * kBarItemGap;
    } else {
        auto icon = barIcon(reminderOff ? kReminderOffIcon : kEarpieceIcon);
        centreVertically(*icon, icon->frame().width() / 2);
        container->addSubview(icon);
        right = icon->frame().maxX();
        // One icon 20 wide gives 60 + 4 + 20 = 84, and the button fills the part from 24 to 84.
        width += icon->frame().width();
    }
    container->setFrame({0, kBarItemTop, width, kButtonHeight});
    button->setFrame({right + kBarItemGap, 0, kButtonWidth, kButtonHeight});
    container->addSubview(button);
    return container;
}

void linkEmoticonPanel(ZQCIMChatMessagesViewController& screen, int64_t shopSource) {
    const auto& panel = screen.emojiKeyboardView();
    if (!panel)
        return;
    // The panel stores these blocks, so a strong pointer could keep the screen alive through its
    // own panel. A tap after the screen is gone does nothing.
    auto weak = base::weakFrom(screen);
    panel->setEmoticonStoreTapBlock([weak, shopSource] {
        auto self = weak.lock();
        if (!self)
            return;
        self->setGotoEmoticonShop(true);
        self->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
            ZQCEmoticonShopMessageDataConfig::kOpenCommand,
            base::Value(ZQCEmoticonShopMessageDataConfig::buildWithNavigationController(self->navigationController(),
                                                                                        shopSource))));
    });
    panel->setEmoticonDetailBlock([weak](const std::string& packId) {
        if (auto self = weak.lock())
            ZQCEmojiDetailViewController::pushEmojiDetailViewController(self->navigationController(), packId);
    });
}

} // namespace ZQCIMChatNavigationItems
