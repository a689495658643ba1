/*
 * Reads a forum id from a notification's object, which may be a text or a liked-forum item, and
 * compares it with a known id.
 */
#include "app/forumheader/ZQCFrsForumEvent.h"

#include "app/items/ZQCLikeForumItem.h"

#include "platform/base/Notification.h"

namespace ZQCFrsForumEvent {

std::optional<std::string> forumIdOf(const base::Notification& notification) {
    std::optional<std::string> id;
    if (auto text = notification.objectAs<std::string>())
        id = *text;
    else if (auto liked = notification.objectAs<ZQCLikeForumItem>())
        id = liked->forumId;
    if (id && id->empty())
        id.reset();
    return id;
}

bool names(const base::Notification& notification, const std::optional<std::string>& forumId) {
    const auto named = forumIdOf(notification);
    // Two missing ids do not match.
    return named && forumId && *named == *forumId;
}

} // namespace ZQCFrsForumEvent
