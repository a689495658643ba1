#pragma once

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace base {
class Dictionary;
}
namespace ui {
class NavigationController;
class View;
class ViewController;
} // namespace ui

// Screens a chat row opens that live above the chat area: the in-app link
// router, the friend request screen and the private chats' detail pages. The start-up root installs them;
// until then nothing opens. Main thread.
namespace ZQCIMChatOpeners {

using LinkOpener = std::function<void(const std::shared_ptr<ui::ViewController>& from, const std::string& link)>;
// The user id to befriend, the request's source type and its message.
using FriendApplyOpener =
    std::function<void(const std::string& userId, int32_t sourceType, const std::optional<std::string>& message)>;

// A group activity's detail page: the activity id and the entry source.
using ActivityOpener = std::function<void(const std::string& activityId, int32_t source)>;
// The group invitation card of group management for a frame and the
// invitation's dictionary; a chat without it shows the invitation as text.
using InviteCardFactory =
    std::function<std::shared_ptr<ui::View>(const ui::Rect& frame, const std::shared_ptr<base::Dictionary>& invite)>;

// The detail page of a private chat (with the blacklist) or of an official
// account's chat.
struct ChatDetail {
    bool officialAccount = false;
    std::string myId;
    std::string peerId;
    std::optional<std::string> peerName;
    std::optional<std::string> peerPortrait;
};
using ChatDetailOpener =
    std::function<void(const std::shared_ptr<ui::NavigationController>& navigation, const ChatDetail& detail)>;

void setLinkOpener(LinkOpener opener);
void setChatDetailOpener(ChatDetailOpener opener);
void setFriendApplyOpener(FriendApplyOpener opener);
void setActivityOpener(ActivityOpener opener);
void setInviteCardFactory(InviteCardFactory factory);
const InviteCardFactory& inviteCardFactory();

// A link written by another user (a share card's source, a picture's share
// source) reaches the router only when it is one of the kinds a message may
// open: a thread ("pb:" and a decimal id), a forum ("frs:" and a name) or a
// game's detail ("game:detail:ZQCGameID=" and a decimal id).
bool isAllowedUserLink(std::string_view link);
// False when the link is refused or nothing is installed.
bool openUserLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);
bool openFriendApply(const std::string& userId, int32_t sourceType, const std::optional<std::string>& message);
bool openActivity(const std::string& activityId, int32_t source);
// Ids are decimal; false when one is not or nothing is installed.
bool openChatDetail(const std::shared_ptr<ui::NavigationController>& navigation, const ChatDetail& detail);

} // namespace ZQCIMChatOpeners
