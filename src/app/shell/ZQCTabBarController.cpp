#include "app/shell/ZQCTabBarController.h"

#include "app/account/ZQCAccountSettings.h"

void ZQCTabBarController::setSelectedIndex(int index) {
    if (inRange(index))
        selectedIndex_ = index;
}

void ZQCTabBarController::setBadgeDotAtIndex(int index) {
    if (!inRange(index) || index == selectedIndex_)
        return;
    auto& badge = badges_[index];
    if (badge.dot || badge.number)
        return;
    badge.dot = true;
}

void ZQCTabBarController::setBadgeNumberAtIndex(int index, const std::optional<std::string>& badgeNumber) {
    if (!inRange(index) || !badgeNumber)
        return;
    auto& badge = badges_[index];
    if (*badgeNumber == "0") {
        badge.number.reset();
        return;
    }
    badge.dot = false;
    // A visitor sees no counts.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        badge.number.reset();
    else
        badge.number = *badgeNumber;
}

void ZQCTabBarController::dismissBadgeAtIndex(int index) {
    if (inRange(index))
        badges_[index] = {};
}

std::optional<std::string> ZQCTabBarController::badgeValueAtIndex(int index) const {
    return inRange(index) ? badges_[index].number : std::nullopt;
}
