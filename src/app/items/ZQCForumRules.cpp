#include "app/items/ZQCForumRules.h"

#include "platform/base/StringFormat.h"

#include <algorithm>

namespace {

bool isBlankForumText(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

} // namespace

std::vector<ZQCForumRules::Tab> ZQCForumRules::visibleTabs(const std::vector<Tab>& entries) {
    if (entries.empty())
        return {{1, 0, "看贴", ""}, {2, 0, "热门", ""}, {3, 0, "成员", ""}, {4, 0, "群组", ""}};
    std::vector<Tab> tabs;
    for (const auto& tab : entries) {
        if (!isBlankForumText(tab.tabType == 0 ? tab.name : tab.url))
            tabs.push_back(tab);
    }
    return tabs;
}

std::string ZQCForumRules::webTabAddress(std::string_view tabUrl, std::string_view forumId) {
    return base::format("%@&fid=%@", tabUrl, forumId);
}

std::optional<std::string> ZQCForumRules::memberGroupTitle(std::string_view memberGroupType) {
    const auto first = memberGroupType.find('_');
    if (first == std::string_view::npos)
        return std::nullopt;
    const auto rest = memberGroupType.substr(first + 1);
    return std::string(rest.substr(0, rest.find('_')));
}

size_t ZQCForumRules::shownGroupMembers(size_t memberCount) {
    return std::min<size_t>(memberCount, 4);
}

bool ZQCForumRules::showsTeamMember(std::string_view userName) {
    return !userName.empty();
}

bool ZQCForumRules::hasLevelIcon(int64_t level) {
    return level >= 1 && level <= 18;
}

bool ZQCForumRules::isFollowed(int64_t isLike) {
    return isLike == 1;
}

bool ZQCForumRules::isOfficial(int64_t forumType) {
    return forumType == 1;
}

std::vector<std::string> ZQCForumRules::broadcastRows(int64_t forumType, int64_t isLike) {
    if (!isFollowed(isLike))
        return {};
    if (forumType == 1)
        return {"订阅吧广播", "清空广播消息", "查看历史消息"};
    if (forumType == 2)
        return {"订阅吧广播", "清空广播消息"};
    return {};
}

std::string ZQCForumRules::sloganText(std::string_view slogan) {
    return slogan.empty() ? "吧主很懒，没有留下任何简介" : std::string(slogan);
}

std::string ZQCForumRules::feedForumButton(int64_t isLike) {
    return isLike != 0 ? "已关注" : "关注";
}
