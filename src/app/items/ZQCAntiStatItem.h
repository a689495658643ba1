#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Number.h"

#include <optional>
#include <string>

// Whether the current account may post, as the forum API tells it with
// several replies ("anti" / "anti_stat").
class ZQCAntiStatItem : public ZQCIMBaseMessageItem {
public:
    std::optional<base::Number> ifPost;
    std::optional<base::Number> ifPosta;
    // 1: the account must register before posting.
    std::optional<base::Number> forbidFlag;
    std::optional<std::string> forbidInfo;
    // 2: blocked by the system.
    std::optional<base::Number> blockStat;
    std::optional<base::Number> hideStat;
    std::optional<base::Number> vcodeStat;
    std::optional<base::Number> daysTofree;
    // The user may apply for a one-key recovery.
    std::optional<base::Number> hasChance;
    std::optional<base::Number> ifVoice;
    std::optional<std::string> voiceMessage;
    // False hides the thread page's append button.
    std::optional<base::Number> ifAddition;
    std::optional<std::string> zqs;

    // The anti-forgery token is taken fresh from each reply, never kept in an
    // archived copy.
    bool isTransientProperty(std::string_view name) const override { return name == "zqs"; }

    BASE_MAPPING_RULES({
        {"ifPost", "ifpost"},
        {"ifPosta", "ifposta"},
        {"forbidFlag", "forbid_flag"},
        {"forbidInfo", "forbid_info"},
        {"blockStat", "block_stat"},
        {"hideStat", "hide_stat"},
        {"vcodeStat", "vcode_stat"},
        {"daysTofree", "days_tofree"},
        {"hasChance", "has_chance"},
        {"ifVoice", "ifvoice"},
        {"voiceMessage", "voice_message"},
        {"ifAddition", "ifaddition"},
        {"zqs", "zqs"},
    })
    BASE_OBJECT(ZQCAntiStatItem, ZQCIMBaseMessageItem, ifPost, ifPosta, forbidFlag, forbidInfo, blockStat, hideStat,
                vcodeStat, daysTofree, hasChance, ifVoice, voiceMessage, ifAddition, zqs)
};
