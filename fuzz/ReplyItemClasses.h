#pragma once

// The registered item classes fuzz_reply_items fills, picked by the first
// byte of an input (modulo their count); each one's replies nest arrays of
// items. make_item_seeds.cpp picks the same way for its archived seeds.
namespace zqfuzz {

inline constexpr const char* kReplyItemClasses[] = {
    "ZQCPBListItem",    "ZQCPBCellItem",      "ZQCMyPostAndReplyItem",    "ZQCReplyItem",
    "ZQCGroupListIDL",  "ZQCContactsListIDL", "ZQCForumCategoryListItem", "ZQCLikeBarListDataItem",
    "ZQCMarkListItem",  "ZQCUserProfileItem", "ZQCFrsDataListItem",       "ZQCFrsDataItem",
    "ZQCBarSquareItem", "ZQCForumDetailItem", "ZQCNewUserGuideItem",      "ZQCPbReplyItem",
};

} // namespace zqfuzz
