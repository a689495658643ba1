#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>

class ZQCIMChatMessagesViewController;

namespace ui {
class Button;
class View;
} // namespace ui

// What the group, private and forum-account chats share of their navigation
// bar and emoticon panel. Main thread.
namespace ZQCIMChatNavigationItems {

inline constexpr const char* kReminderOffIcon = "icon_chat_call_not";
inline constexpr const char* kEarpieceIcon = "icon_chat_tab_receiver";
inline constexpr double kButtonWidth = 60;
inline constexpr double kButtonHeight = 26;

// The right bar item: the screen's button alone at `loneFrame` when no icon
// shows; else a clear container 26 high at y 9 holding the reminder-off and
// earpiece icons (each at its picture's size, centred vertically) and then
// the button at 60 x 26, four points after the last icon.
std::shared_ptr<ui::View> rightBarView(const std::shared_ptr<ui::Button>& button, bool reminderOff, bool earpiece,
                                       const ui::Rect& loneFrame);

// The panel's shop link marks the screen as gone to the shop and opens it
// with `shopSource`; a pack's link opens that pack's detail page. Nothing
// before the panel exists.
void linkEmoticonPanel(ZQCIMChatMessagesViewController& screen, int64_t shopSource);

} // namespace ZQCIMChatNavigationItems
