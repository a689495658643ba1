#pragma once

#include <array>
#include <optional>
#include <string>

// The main tab bar: its tabs and the badges they carry. Main thread only.
class ZQCTabBarController {
public:
    // The tabs, in order.
    enum Tab : int { kLikedForumsTab = 0, kFeaturedTab = 1, kMessagesTab = 2, kDiscoverTab = 3, kTabCount = 4 };

    int selectedIndex() const { return selectedIndex_; }
    void setSelectedIndex(int index);

    // A small dot on the tab, unless the index is out of range, the tab is
    // the selected one, or it already has a dot or a number.
    void setBadgeDotAtIndex(int index);
    // A decimal number on the tab in place of its dot; "0" takes the number
    // away, and so does visitor mode. Nothing or an index out of range does
    // nothing.
    void setBadgeNumberAtIndex(int index, const std::optional<std::string>& badgeNumber);
    // Takes the dot and the number away.
    void dismissBadgeAtIndex(int index);

    bool hasBadgeDotAtIndex(int index) const { return inRange(index) && badges_[index].dot; }
    // The number the tab item shows, or nothing.
    std::optional<std::string> badgeValueAtIndex(int index) const;

private:
    struct Badge {
        bool dot = false;
        std::optional<std::string> number;
    };

    static bool inRange(int index) { return index >= 0 && index < kTabCount; }

    std::array<Badge, kTabCount> badges_;
    int selectedIndex_ = kLikedForumsTab;
};
