/*
 * Assembles a forum page's top bar from linked views and later refreshes the unread number on it.
 * The make method builds the back button, the title and the right-hand button group, nests them in
 * one background view and returns shared pointers to the pieces, so a page can wire and place
 * them. Refreshing needs no bar object: showUnreadCount finds the number label inside the badge by
 * the tag set when the badge was made.
 */
#include "app/forum/ZQCFrsPageBar.h"

#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"

#include "mxp/ui/Hardware.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

std::shared_ptr<ui::Button> frsPageBarButton(const ui::Rect& frame, const char* imageKey) {
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setImage(ZQCSkinImage::imageForKey(imageKey));
    return button;
}

std::shared_ptr<ui::ImageView> frsPageBarBadge(bool boldNumber) {
    auto badge = ui::ImageView::create({60, 6, 18, 18});
    auto picture = ZQCSkinImage::imageForKey("news_remind_orange");
    // Nine-point caps fill the narrow 18-point badge exactly; at the wide 24 points only the
    // middle 6 stretch, so the ends keep their shape.
    badge->setImage(picture ? picture->resizableImage({0, 9, 0, 9}) : nullptr);
    badge->setHidden(true);
    auto number = ui::Label::create(badge->bounds());
    number->setTag(ZQCFrsPageBar::kBadgeNumberTag);
    number->setFont(boldNumber ? ui::Font::boldSystemFont(10) : ui::Font::systemFont(10));
    number->setTextColor(ui::Color::white(1));
    number->setBackgroundColor(ui::Color::clear());
    number->setTextAlignment(ui::TextAlignment::Center);
    badge->addSubview(number);
    return badge;
}

} // namespace

ZQCFrsPageBar ZQCFrsPageBar::make(double width, const std::string& forumName, bool visitor, Style style) {
    ZQCFrsPageBar bar;
    // With the shift the content moves down by 20 and the background grows to 64, so the row of
    // controls itself stays 44 high.
    const double shift = Hardware::isIOS7() ? kStatusShift : 0;

    // Without a back image the button is still made, 10 points wide.
    auto backImage = ZQCSkinImage::imageForKey("icon_back_bar");
    bar.back = frsPageBarButton({style.backLeft, shift, (backImage ? backImage->size().width : 0) + 10, kHeight},
                                "icon_back_bar");
    bar.back->setAutoresizingMask(ui::Autoresizing::FlexibleRightMargin);

    bar.send = frsPageBarButton({0, 0, 46, kHeight}, "icon_send_frs_bar");
    bar.send->setEnabled(false);

    const double titleWidth = static_cast<double>(ZQCScreenWidth() / 2);
    bar.title = ui::Label::create({(width - titleWidth) / 2, shift + (kHeight - 25) / 2, titleWidth, 25});
    bar.title->setText(forumName + "吧");
    bar.title->setBackgroundColor(ui::Color::clear());
    bar.title->setFont(ui::Font::boldSystemFont(18));
    bar.title->setTextColor(ui::Color::white(1));
    bar.title->setTextAlignment(ui::TextAlignment::Center);
    bar.title->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);

    // Both groups are placed from the right edge: at width 320 a visitor's runs from 270 to 316, a
    // logged-in user's from 235 to 311.
    bar.buttons = visitor ? ui::View::create({width - 50, shift, 46, kHeight})
                          : ui::View::create({width - 85, shift, 76, kHeight});
    bar.buttons->setBackgroundColor(ui::Color::clear());
    bar.buttons->setAutoresizingMask(ui::Autoresizing::FlexibleLeftMargin);
    bar.buttons->addSubview(bar.send);
    // For a visitor side and unreadBadge stay null, so unreadBadge has to be checked before it is
    // dereferenced for showUnreadCount.
    if (!visitor) {
        bar.side = frsPageBarButton({38, 0, 46, kHeight}, "icon_more_frs_bar");
        bar.unreadBadge = frsPageBarBadge(style.boldBadgeNumber);
        bar.buttons->addSubview(bar.side);
        bar.buttons->addSubview(bar.unreadBadge);
    }

    bar.background = ui::ImageView::create({0, 0, width, kHeight + shift});
    bar.background->setImage(ZQCSkinImage::imageForKey("native_topbar_bj"));
    bar.background->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    bar.background->setUserInteractionEnabled(true);
    bar.background->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    bar.background->addSubview(bar.back);
    bar.background->addSubview(bar.title);
    bar.background->addSubview(bar.buttons);
    return bar;
}

void ZQCFrsPageBar::showUnreadCount(ui::ImageView& badge) {
    const auto& messages = ZQCNewMessageManager::getInstance();
    const int64_t count = messages->atmeNum() + messages->chatNumWithoutNews() + messages->replymeNum();
    badge.setHidden(count <= 0);
    if (count <= 0)
        return;
    // A count of 99 shows "99" in 18 points at x 60; 100 shows "99+" in 24 points at x 58.
    const bool wide = count >= 100;
    auto frame = badge.frame();
    frame.origin.x = wide ? 58 : 60;
    frame.size.width = wide ? 24 : 18;
    badge.setFrame(frame);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(badge.viewWithTag(kBadgeNumberTag))) {
        label->setText(wide ? "99+" : std::to_string(count));
        label->setFrame({0, 0, frame.size.width, frame.size.height});
    }
}
