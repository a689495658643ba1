#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class ZQCIMMsgItem;
namespace base {
class Dictionary;
}
namespace ui {
class View;
}

// The official forum's message card as a chat bubble uses it: the bubble
// frames it, tells it the form and gives it each message with its card
// type; the card lays itself out and takes its own height.
class ZQCIMChatOfficialForumCard {
public:
    virtual ~ZQCIMChatOfficialForumCard() = default;
    virtual std::shared_ptr<ui::View> cardView() = 0;
    // True in a chat, false in the message history.
    virtual void changeStyleIsForumChat(bool isForumChat) = 0;
    // Card types: 1 text, 2 picture, 3 one article, 4 articles, 99 the
    // closing row.
    virtual void setDataItem(const std::shared_ptr<ZQCIMMsgItem>& item, int32_t msgType) = 0;
};

// The robot's recommended person as a group chat bubble uses it.
class ZQCIMChatRobotCard {
public:
    // The user to befriend and the prefilled message.
    using AddFriendBlock = std::function<void(const std::string& userId, const std::string& message)>;
    using PersonalPageBlock = std::function<void(const std::string& userId)>;

    virtual ~ZQCIMChatRobotCard() = default;
    virtual std::shared_ptr<ui::View> cardView() = 0;
    virtual void setAddFriendBlock(AddFriendBlock block) = 0;
    virtual void setPersonalPageBlock(PersonalPageBlock block) = 0;
    virtual void setContent(const std::shared_ptr<base::Dictionary>& content) = 0;
};

// The cards live with the conversations screens, above the chat area: the
// start-up root installs their makers. A bubble made before, or without,
// them keeps an empty card row. Main thread.
namespace ZQCIMChatCards {

using OfficialForumCardMaker = std::function<std::shared_ptr<ZQCIMChatOfficialForumCard>(const ui::Rect& frame)>;
using RobotCardMaker = std::function<std::shared_ptr<ZQCIMChatRobotCard>(const ui::Rect& frame)>;

void setOfficialForumCardMaker(OfficialForumCardMaker maker);
void setRobotCardMaker(RobotCardMaker maker);
// Nothing while no maker is installed.
std::shared_ptr<ZQCIMChatOfficialForumCard> makeOfficialForumCard(const ui::Rect& frame);
std::shared_ptr<ZQCIMChatRobotCard> makeRobotCard(const ui::Rect& frame);

} // namespace ZQCIMChatCards
