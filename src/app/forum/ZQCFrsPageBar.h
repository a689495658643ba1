#pragma once

#include <memory>
#include <string>

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// The forum pages' own navigation bar (the system bar is hidden on them):
// the back button, the forum's name in the middle and, on the right, the
// new-thread button and, for a logged-in user, the side-panel button with
// its unread badge (hidden; its number label has tag kBadgeNumberTag). The
// pages add the buttons' actions and place the bar.
struct ZQCFrsPageBar {
    static constexpr double kHeight = 44;
    static constexpr double kStatusShift = 20;
    static constexpr long kBadgeNumberTag = 100;

    struct Style {
        // The back button's distance from the bar's left edge.
        double backLeft = 10;
        bool boldBadgeNumber = false;
    };

    // For a screen `width` points wide, below the status strip on systems
    // that draw under it.
    static ZQCFrsPageBar make(double width, const std::string& forumName, bool visitor, Style style);
    // Shows the unread replies, mentions and chats on the badge ("99+" from
    // a hundred on, a wider badge then), or hides it when there are none.
    static void showUnreadCount(ui::ImageView& badge);

    std::shared_ptr<ui::ImageView> background;
    std::shared_ptr<ui::Button> back;
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::View> buttons;
    std::shared_ptr<ui::Button> send;
    std::shared_ptr<ui::Button> side;
    std::shared_ptr<ui::ImageView> unreadBadge;
};
