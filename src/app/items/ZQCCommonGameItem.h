/*
 * Holds one game's title, state and link together with its teams, which are mapped to items of
 * their own.
 */
#pragma once

#include "app/items/ZQCCommonTeamItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// A game of a sports-event feature.
class ZQCCommonGameItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> title;
    std::optional<std::string> status;
    std::optional<std::string> url;
    // Elements are ZQCCommonTeamItem, made through the class in the rule below; null when no teams
    // were read.
    std::shared_ptr<base::Array> team;

    BASE_MAPPING_RULES({
        {"title", "title"},
        {"status", "status"},
        {"url", "url"},
        {"team", "team", &ZQCCommonTeamItem::staticClassInfo},
    })
    BASE_OBJECT(ZQCCommonGameItem, ZQCIMBaseMessageItem, title, status, url, team)
};
