#pragma once

#include "app/items/ZQCBaseItem.h"

#include <optional>
#include <string>

// A forum's thread prefixes ("/c/f/forum/getprefix"): whether it offers
// any, plain or template mode, the text (or template with "#type#") and the
// words that fill the template. Every value is kept as text.
class ZQCPostPrefixItem : public ZQCBaseItem {
public:
    std::optional<std::string> hasPostpre;
    std::optional<std::string> mode;
    std::optional<std::string> text;
    std::optional<std::string> type;
    std::optional<std::string> time;

    BASE_MAPPING_RULES({
        {"hasPostpre", "has_postpre"},
        {"mode", "post_prefix/mode"},
        {"text", "post_prefix/text"},
        {"type", "post_prefix/type"},
        {"time", "post_prefix/time"},
    })
    BASE_OBJECT(ZQCPostPrefixItem, ZQCBaseItem, hasPostpre, mode, text, type, time)
};
