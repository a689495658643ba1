#pragma once

#include <optional>
#include <string>

// What the member tab's rows and the level-title page ask of the forum page.
class ZQCBarOrgMemberDelegate {
public:
    virtual ~ZQCBarOrgMemberDelegate() = default;

    // Open the forum's level-title page.
    virtual void jumpToLevelDetailView() = 0;
    // Open the forum's bar-manager list page.
    virtual void jumpToBarManagerDetailView() = 0;
    // Start following the forum.
    virtual void attentionCurrentForum() = 0;
    // The forum the tab shows, whose likes and unlikes its strips follow.
    virtual std::optional<std::string> barOrgForumId() const { return std::nullopt; }
};
