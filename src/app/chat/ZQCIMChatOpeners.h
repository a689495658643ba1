#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace ui {
class ViewController;
}

// Screens a chat row opens that live above the chat area: the in-app link
// router and the friend request screen. The start-up root installs them;
// until then nothing opens. Main thread.
namespace ZQCIMChatOpeners {

using LinkOpener = std::function<void(const std::shared_ptr<ui::ViewController>& from, const std::string& link)>;
// The user id to befriend, the request's source type and its message.
using FriendApplyOpener =
    std::function<void(const std::string& userId, int32_t sourceType, const std::optional<std::string>& message)>;

void setLinkOpener(LinkOpener opener);
void setFriendApplyOpener(FriendApplyOpener opener);

// A link written by another user (a share card's source, a picture's share
// source) reaches the router only when it is one of the kinds a message may
// open: a thread ("pb:" and a decimal id), a forum ("frs:" and a name) or a
// game's detail ("game:detail:ZQCGameID=" and a decimal id).
bool isAllowedUserLink(std::string_view link);
// False when the link is refused or nothing is installed.
bool openUserLink(const std::shared_ptr<ui::ViewController>& from, const std::string& link);
bool openFriendApply(const std::string& userId, int32_t sourceType, const std::optional<std::string>& message);

} // namespace ZQCIMChatOpeners
