#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How the forum page, its member and management-team pages and the forum
// cards read the forum records: tabs, member groups, levels, follow state
// and broadcast rows.
class ZQCForumRules {
public:
    struct Tab {
        int64_t tabId = 0;
        int64_t tabType = 0;
        std::string name;
        std::string url;
        bool operator==(const Tab&) const = default;
    };
    // The tabs shown, in list order: type 0 needs a name that is not blank,
    // any other type an address that is not blank. No entries at all stand
    // for the four built-in tabs.
    static std::vector<Tab> visibleTabs(const std::vector<Tab>& entries);
    // A web tab's page: its address, "&fid=" and the forum id, as they stand.
    static std::string webTabAddress(std::string_view tabUrl, std::string_view forumId);

    // A member group's title: the part of its type after the first "_", up
    // to a further "_"; nothing without "_".
    static std::optional<std::string> memberGroupTitle(std::string_view memberGroupType);
    // The member page shows a group only with members, and at most its first
    // four; answers how many it shows.
    static size_t shownGroupMembers(size_t memberCount);
    // The management-team page leaves out persons without a user name.
    static bool showsTeamMember(std::string_view userName);
    // Level icons exist for levels 1 to 18.
    static bool hasLevelIcon(int64_t level);

    // A forum card's follow state counts only is_like 1.
    static bool isFollowed(int64_t isLike);
    // Kind 1, an official forum, carries the verified mark.
    static bool isOfficial(int64_t forumType);
    // The broadcast rows a follower gets: three for an official forum, two
    // for a forum with broadcasts, none otherwise.
    static std::vector<std::string> broadcastRows(int64_t forumType, int64_t isLike);
    // The slogan, or the text shown when there is none.
    static std::string sloganText(std::string_view slogan);
    // A feed forum's follow button: "已关注" (disabled) or "关注".
    static std::string feedForumButton(int64_t isLike);
};
