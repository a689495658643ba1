#pragma once

#include "app/items/ZQCMarkAuthorItem.h"
#include "app/items/ZQCTableViewItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One stored (bookmarked) thread: a row of the stored-thread list and an
// element of its reply.
class ZQCMarkItem : public ZQCTableViewItem {
public:
    std::shared_ptr<ZQCMarkAuthorItem> author;
    std::optional<std::string> forumName;
    // The row height depends on it.
    std::optional<std::string> title;
    std::optional<std::string> threadID;
    // The row shows "99999+" from 100000 on.
    std::optional<std::string> replyNum;
    // The post the thread was stored at; the thread page opens there.
    std::optional<std::string> iPostID;
    // The view mode as the server keeps it, an integer as text.
    std::optional<std::string> iPbStatus;
    // New replies since the thread was stored; positive marks the row.
    std::optional<std::string> markCount;

    // Everything in the row but the title.
    static constexpr double kFixedHeight = 48;
    double fixedHeight() const { return kFixedHeight; }
    // The title in the 16-point system font, 293 wide, at most 42 high,
    // wrapping at any character; 0 without a title.
    double titleHeight() const;
    // Sets cellHeight to the title's height plus the fixed part, anew on
    // every call.
    double calHeight();
    // 2 when the title is taller than one line (20), else 1; worked out on
    // the first call and kept, even when the title changes.
    int64_t numberOfLine();

    BASE_MAPPING_RULES({
        {"author", "author"},
        {"forumName", "forum_name"},
        {"title", "title"},
        {"threadID", "thread_id"},
        {"replyNum", "reply_num"},
        {"iPostID", "mark_pid"},
        {"iPbStatus", "mark_status"},
        {"markCount", "count"},
    })
    BASE_OBJECT(ZQCMarkItem, ZQCTableViewItem, author, forumName, title, threadID, replyNum, iPostID, iPbStatus,
                markCount)

private:
    // Not archived: a restored item works it out again.
    int64_t numberOfLine_ = 0;
};
