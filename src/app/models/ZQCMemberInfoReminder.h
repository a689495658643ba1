#pragma once

#include <memory>

class ZQCMemberInfo;

// The paid-membership expiry reminder of the logged-in user. While the intro
// pages show it is parked in the configuration and posted when they close.
namespace ZQCMemberInfoReminder {

// Posted with the member dictionary ("propsId", "endTime", "picURL",
// "expireRemind") as object.
inline constexpr const char* kPostMemberInfoNotification = "kZQCPostMemberInfoNotification";
inline constexpr const char* kNameSpace = "ZQCTmpCacheForMemberInfo";
inline constexpr const char* kMemberInfoKey = "memberInfo";

// Does nothing unless the membership has both an end time and an expiry
// reminder; posts the member dictionary, or parks it while the intro pages
// show.
void remindMemberInfo(const std::shared_ptr<ZQCMemberInfo>& memberInfo);
// The intro view's close after a normal start: posts and removes the parked
// dictionary, if any.
void postParkedMemberInfo();

} // namespace ZQCMemberInfoReminder
