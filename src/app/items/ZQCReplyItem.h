#pragma once

#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One entry of the reply-me list: a reply to the user's post, or a like
// notice.
class ZQCReplyItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> fname;
    // Non-zero for a floor-in-floor reply.
    std::optional<std::string> isFloor;
    std::optional<std::string> threadID;
    std::optional<std::string> postID;
    std::optional<std::string> quoteContent;
    std::optional<std::string> quotePID;
    std::shared_ptr<ZQCUserItem> quoteUser;
    std::shared_ptr<ZQCUserItem> replyer;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> time;
    std::optional<std::string> type;
    std::optional<std::string> unread;
    // "zan" for a like notice.
    std::optional<std::string> item_type;
    std::shared_ptr<ZQCFavorItem> favorItem;
    // Text of a like notice, made by formatZanContent().
    std::optional<std::string> zanContent;
    uint64_t itemSeparatorLocation = 0;

    // Height of a reply row without its text.
    static constexpr double fixedHeight() { return 138; }
    bool isZanItem() const { return item_type == "zan"; }
    // The row's height, measured once and kept in cellHeight: the fixed
    // height and the text's (the like notice's for a like) up to 58 points.
    double calHeight();
    // Writes the text of a like notice once: up to three likers' names, the
    // count when above three, and the closing words.
    void formatZanContent();
    // The digest of the reply that a private chat message carries.
    std::shared_ptr<base::Dictionary> replyItemPaseToDic() const;

    // Gives the like block the reply's post, thread and title where it has
    // none of its own.
    void handleDataAfterParse() override;

    BASE_MAPPING_RULES({
        {"fname", "fname"},
        {"isFloor", "is_floor"},
        {"threadID", "thread_id"},
        {"postID", "post_id"},
        {"quoteContent", "quote_content"},
        {"quotePID", "quote_pid"},
        {"quoteUser", "quote_user"},
        {"replyer", "replyer"},
        {"title", "title"},
        {"content", "content"},
        {"time", "time"},
        {"type", "type"},
        {"unread", "unread"},
        {"item_type", "item_type"},
        {"favorItem", "zan"},
    })
    BASE_OBJECT(ZQCReplyItem, ZQCIMBaseMessageItem, fname, isFloor, threadID, postID, quoteContent, quotePID, quoteUser,
                replyer, title, content, time, type, unread, item_type, favorItem, zanContent, itemSeparatorLocation)
};
