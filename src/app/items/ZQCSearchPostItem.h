#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/ui/text/AttributedString.h"

#include <optional>
#include <string>

// One hit of a post search. Its title and content arrive with the matched
// words between "<em>" and "</em>"; once highlighted they hold the plain
// texts, and hilightedTitle / hilightedContent the styled ones.
class ZQCSearchPostItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> tid;
    std::optional<std::string> pid;
    // Seconds since 1970, as text.
    std::optional<std::string> time;
    std::optional<std::string> title;
    std::optional<std::string> content;
    std::optional<std::string> fname;
    // "1": a reply inside a floor.
    std::optional<std::string> isFloor;
    // "1": a reply floor rather than the thread's first post.
    std::optional<std::string> isReply;
    std::optional<std::string> authorName;
    // Built when the reply is handled, never mapped or archived.
    ui::AttributedString hilightedTitle;
    ui::AttributedString hilightedContent;

    BASE_MAPPING_RULES({
        {"tid", "tid"},
        {"pid", "pid"},
        {"time", "time"},
        {"title", "title"},
        {"content", "content"},
        {"fname", "fname"},
        {"isFloor", "is_floor"},
        {"isReply", "is_replay"},
        {"authorName", "author/name_show"},
    })
    BASE_OBJECT(ZQCSearchPostItem, ZQCIMBaseMessageItem, tid, pid, time, title, content, fname, isFloor, isReply,
                authorName)
};
