#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// One game record: a game card of a forum page, an entry of the game centre.
class ZQCGameCenterGameInfoMessageItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> gameId;
    std::optional<std::string> gameName;
    std::optional<std::string> gameType;
    std::optional<std::string> iconUrl;
    std::optional<std::string> playerNum;
    std::optional<std::string> packageLink;
    std::optional<std::string> packageSize;
    std::optional<std::string> gameLink;
    std::optional<std::string> mark;
    std::optional<std::string> appleId;
    std::optional<std::string> bundleId;
    std::optional<std::string> schemaUrl;
    std::optional<std::string> abstract;

    BASE_MAPPING_RULES({
        {"gameId", "game_id"},
        {"gameName", "game_name"},
        {"gameType", "game_type"},
        {"iconUrl", "icon_url"},
        {"playerNum", "player_num"},
        {"packageLink", "package_link"},
        {"packageSize", "package_size"},
        {"gameLink", "game_link"},
        {"mark", "mark"},
        {"appleId", "apple_id"},
        {"bundleId", "bundle_id"},
        {"schemaUrl", "schema_url"},
        {"abstract", "abstract"},
    })
    BASE_OBJECT(ZQCGameCenterGameInfoMessageItem, ZQCIMBaseMessageItem, gameId, gameName, gameType, iconUrl, playerNum,
                packageLink, packageSize, gameLink, mark, appleId, bundleId, schemaUrl, abstract)
};
