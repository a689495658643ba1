#pragma once

#include <optional>
#include <string>

namespace base {
class Notification;
}

// The forum a like or unlike notification names: the liked-forum item's id
// (the forum header and the recommended forums post one) or the id text
// (the follow model posts it). Nothing for any other object or an empty id;
// an observer then leaves its forum's state alone.
namespace ZQCFrsForumEvent {

std::optional<std::string> forumIdOf(const base::Notification& notification);
// The notification names `forumId` (itself known and not empty).
bool names(const base::Notification& notification, const std::optional<std::string>& forumId);

} // namespace ZQCFrsForumEvent
