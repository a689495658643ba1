#include "app/items/ZQCItemRegistry.h"

#include "app/items/ZQCAccusationIDL.h"
#include "app/items/ZQCBubbleItems.h"
#include "app/items/ZQCEmojiDetailItem.h"
#include "app/items/ZQCEmoticonUrlItem.h"
#include "app/items/ZQCChoicenessAuthorIDL.h"
#include "app/items/ZQCChoicenessBannerIDL.h"
#include "app/items/ZQCChoicenessDetailIDL.h"
#include "app/items/ZQCChoicenessIDL.h"
#include "app/items/ZQCChoicenessItem.h"
#include "app/items/ZQCChoicenessListIDL.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/items/ZQCHotPostIDL.h"
#include "app/items/ZQCHotPostItem.h"
#include "app/items/ZQCHotPostPicItem.h"
#include "app/items/ZQCLocationInfoIDL.h"
#include "app/items/ZQCTailListIDL.h"
#include "app/items/ZQCPbReplyItem.h"
#include "app/items/ZQCPostPrefixItem.h"
#include "app/items/ZQCLocationSuggestionIDL.h"
#include "app/items/ZQCManagerItem.h"
#include "app/items/ZQCMyPostAndReplyListItem.h"
#include "app/items/ZQCSearchHistoryTableViewItem.h"
#include "app/items/ZQCSearchPostIDL.h"
#include "app/items/ZQCSearchPostItem.h"
#include "app/items/ZQCUserMuteCheckIDL.h"
#include "app/items/ZQCVCodeItem.h"
#include "app/items/ZQCAbstractItem.h"
#include "app/items/ZQCAccountRespItemBase.h"
#include "app/items/ZQCAntiCheatingItem.h"
#include "app/items/ZQCCheckUNameAvailableRspItem.h"
#include "app/items/ZQCFillUNameRespItem.h"
#include "app/items/ZQCLoginRespItem.h"
#include "app/items/ZQCLoginRespUserItem.h"
#include "app/items/ZQCRegisterRespItem.h"
#include "app/items/ZQCReqSMSRespItem.h"
#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCBannerItem.h"
#include "app/items/ZQCBarDataItem.h"
#include "app/items/ZQCBarSquareTopicItem.h"
#include "app/items/ZQCChatLBSInfoIDL.h"
#include "app/items/ZQCColorEggItem.h"
#include "app/items/ZQCCommonFansItem.h"
#include "app/items/ZQCCommonGameItem.h"
#include "app/items/ZQCCommonGroupItem.h"
#include "app/items/ZQCCommonLotteryItem.h"
#include "app/items/ZQCCommonNewsItem.h"
#include "app/items/ZQCCommonPKItem.h"
#include "app/items/ZQCCommonRankInfoItem.h"
#include "app/items/ZQCCommonSignForumItem.h"
#include "app/items/ZQCCommonSignInfoItem.h"
#include "app/items/ZQCCommonSignUserItem.h"
#include "app/items/ZQCCommonTagInfoItem.h"
#include "app/items/ZQCCommonTeamItem.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCContactsIDL.h"
#include "app/items/ZQCContactsListIDL.h"
#include "app/items/ZQCDailyForumItem.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorerItem.h"
#include "app/items/ZQCFavoriteForumBannerItem.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCForumCategoryItem.h"
#include "app/items/ZQCForumCategoryListItem.h"
#include "app/items/ZQCForumCategorySubtitleItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/items/ZQCForumItem.h"
#include "app/items/ZQCForumLevelItem.h"
#include "app/items/ZQCForumLevelListIDL.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsMyPostItem.h"
#include "app/items/ZQCFrsRecommendUserBarInfo.h"
#include "app/items/ZQCFrsRecommendUserInfoItem.h"
#include "app/items/ZQCFrsRecommendUserPostInfo.h"
#include "app/items/ZQCFrsUserInfoItem.h"
#include "app/items/ZQCGetUserInfoIDL.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/items/ZQCIMGroupPermItem.h"
#include "app/items/ZQCIMGroupUserListItem.h"
#include "app/items/ZQCIMErrorItem.h"
#include "app/items/ZQCIMGroupUserPermission.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/items/ZQCIMUserShowInfo.h"
#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCLBSInfoIDL.h"
#include "app/items/ZQCLikeBarListDataItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCLikeItem.h"
#include "app/items/ZQCLocationItem.h"
#include "app/items/ZQCXiaoYingItem.h"
#include "app/items/ZQCMarkAuthorItem.h"
#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCMediaItem.h"
#include "app/items/ZQCMemberInfo.h"
#include "app/items/ZQCMyFriendItem.h"
#include "app/items/ZQCMyPostAndReplyItem.h"
#include "app/items/ZQCMyReplyItem.h"
#include "app/items/ZQCNewFriendPassIDL.h"
#include "app/items/ZQCNewFriendReplyItem.h"
#include "app/items/ZQCNewUserGuideItem.h"
#include "app/items/ZQCNewUserRecommendForumsItem.h"
#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPBNewsInfoItem.h"
#include "app/items/ZQCPBSignatureItem.h"
#include "app/items/ZQCPBTailInfoItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/items/ZQCPageItem.h"
#include "app/items/ZQCPersonRelationItem.h"
#include "app/items/ZQCPersonRelationSuggestListItem.h"
#include "app/items/ZQCPictureArrayItem.h"
#include "app/items/ZQCPictureItem.h"
#include "app/items/ZQCPostContentItem.h"
#include "app/items/ZQCPostStateIDL.h"
#include "app/items/ZQCPraiseItem.h"
#include "app/items/ZQCPraiseListItem.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/items/ZQCPromotionGoodsItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCQueryCollectUpdateItem.h"
#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/items/ZQCRecommendBarItem.h"
#include "app/items/ZQCRecommendForumItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/items/ZQCRecommentItem.h"
#include "app/items/ZQCReplyItem.h"
#include "app/items/ZQCReplyListItem.h"
#include "app/items/ZQCSignItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCTAUserInfoItem.h"
#include "app/items/ZQCTableViewItem.h"
#include "app/items/ZQCUserDistanceItem.h"
#include "app/items/ZQCUserGiftItem.h"
#include "app/items/ZQCUserGroupItem.h"
#include "app/items/ZQCUserHistoryItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/items/ZQCUserLikeForumItem.h"
#include "app/items/ZQCUserPicsItem.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/items/Content.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCBarDetailBarInfo.h"
#include "app/items/ZQCBarDetailHotThread.h"
#include "app/items/ZQCBarSquareItem.h"
#include "app/items/ZQCForumDetailItem.h"
#include "app/items/ZQCFrsAbstractItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsGoodClassifyItem.h"
#include "app/items/ZQCFrsMediaItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsPage.h"
#include "app/items/ZQCFrsRecommendForumItem.h"
#include "app/items/ZQCFrsTabInfoItem.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/items/ZQCFrsVoiceInfo.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/items/ZQCGconAccountItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCBarOrgTitleListItem.h"
#include "app/items/ZQCForumMenuIDL.h"
#include "app/items/ZQCHotThreadIDL.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ErrorInfo.h"
#include "app/items/Content.h"
#include "app/items/ZQCMarkItem.h"
#include "app/items/ZQCMarkListItem.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCBaseItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCCreateActivitiesItem.h"
#include "app/items/ZQCGroupMsgSendIDL.h"
#include "app/items/ZQCIMChatResultItems.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/items/ZQCNearbyGroupItems.h"
#include "app/items/ZQCQueryGroupCountItemIDL.h"
#include "app/items/ZQCQueryHistoryMsgIDL.h"

#include "platform/base/ClassInfo.h"

namespace {

template <class... T> std::span<const base::ClassInfo* const> classesOf() {
    static const base::ClassInfo* const classes[] = {&T::staticClassInfo()...};
    return classes;
}

} // namespace

std::span<const base::ClassInfo* const> itemClasses() {
    return classesOf<
        ZQCBaseItem, ZQCIMBaseMessageItem, ErrorInfo, ZQCAbstractItem, ZQCAccountRespItemBase, ZQCAntiCheatingItem,
        ZQCCheckUNameAvailableRspItem, ZQCFillUNameRespItem, ZQCLoginRespItem, ZQCLoginRespUserItem,
        ZQCRegisterRespItem, ZQCReqSMSRespItem, ZQCActivityItem, ZQCBannerItem, ZQCBarDataItem, ZQCBarSquareTopicItem,
        ZQCChatLBSInfoIDL, ZQCColorEggItem, ZQCCommonFansItem, ZQCCommonGameItem, ZQCCommonGroupItem,
        ZQCCommonLotteryItem, ZQCCommonNewsItem, ZQCCommonPKItem, ZQCCommonRankInfoItem, ZQCCommonSignForumItem,
        ZQCCommonSignInfoItem, ZQCCommonSignUserItem, ZQCCommonTagInfoItem, ZQCCommonTeamItem, ZQCCommonTicketItem,
        ZQCContactsIDL, ZQCContactsListIDL, ZQCDailyForumItem, ZQCFavorItem, ZQCFavorerItem, ZQCFavoriteForumBannerItem,
        ZQCFloorItem, ZQCForumCategoryItem, ZQCForumCategoryListItem, ZQCForumCategorySubtitleItem, ZQCForumItem,
        ZQCForumLevelItem, ZQCForumLevelListIDL, ZQCFrsBannerItem, ZQCFrsRecommendUserBarInfo,
        ZQCFrsRecommendUserInfoItem, ZQCFrsRecommendUserPostInfo, ZQCFrsUserInfoItem, ZQCGroupListIDL, ZQCGroupMsgIDL,
        ZQCIMErrorItem, ZQCIMGroupListItem, ZQCIMGroupPermItem, ZQCIMGroupUserListItem, ZQCIMGroupUserPermission,
        ZQCIMMsgUserItem, ZQCIMUserShowInfo, ZQCIconInfo, ZQCLBSInfoIDL, ZQCLikeBarListDataItem, ZQCLikeForumItem,
        ZQCLikeItem, ZQCLocationItem, ZQCMarkAuthorItem, ZQCMedalItem, ZQCXiaoYingItem, ZQCMediaItem, ZQCMemberInfo,
        ZQCMyFriendItem, ZQCMyPostAndReplyItem, ZQCMyReplyItem, ZQCNewFriendPassIDL, ZQCNewFriendReplyItem,
        ZQCNewUserGuideForumCardItem, ZQCNewUserGuideItem, ZQCNewUserGuideTipItem, ZQCNewUserRecommendForumsItem,
        ZQCPBAddPostItem, ZQCPBCellItem, ZQCPBListItem, ZQCPBNewsInfoItem, ZQCPBSignatureItem, ZQCPBTailInfoItem,
        ZQCPBTopViewItem, ZQCPageItem, ZQCPersonRelationItem, ZQCPersonRelationSuggestListItem, ZQCPictureArrayItem,
        ZQCPictureItem, ZQCPostContentItem, ZQCPostStateIDL, ZQCPraiseItem, ZQCPraiseListItem, ZQCPrivateSetsItem,
        ZQCPromotionGoodsItem, ZQCPromotionItem, ZQCQueryCollectUpdateItem, ZQCQueryGroupPlaceItem, ZQCRecommendBarItem,
        ZQCRecommendForumItem, ZQCRecommendItem, ZQCRecommentItem, ZQCReplyItem, ZQCSignItem, ZQCStarActivityItem,
        ZQCTableViewItem, ZQCUserDistanceItem, ZQCUserGiftItem, ZQCUserHistoryItem, ZQCUserItem, ZQCUserLikeForumItem,
        ZQCAntiStatItem, ZQCGetUserInfoIDL, ZQCTAUserInfoItem, ZQCUserGroupItem, ZQCUserPicsItem, ZQCUserProfileItem,
        // Stored threads.
        ZQCMarkItem, ZQCMarkListItem,
        // Forum page, forum square, forum detail and thread page replies.
        Content, ZQCActivityHeadImgItem, ZQCActivityHeadInfo, ZQCBarDetailBarInfo, ZQCBarDetailHotThread,
        ZQCBarSquareItem, ZQCForumDetailItem, ZQCFrsAbstractItem, ZQCFrsBarInfo, ZQCFrsDataItem, ZQCFrsDataListItem,
        ZQCFrsFeedForumItem, ZQCFrsFeedInfo, ZQCFrsGoodClassifyItem, ZQCFrsMediaItem, ZQCFrsNewsInfo, ZQCFrsPage,
        ZQCFrsRecommendForumItem, ZQCFrsTabInfoItem, ZQCFrsTopCode, ZQCFrsTopNotice, ZQCFrsVoiceInfo,
        ZQCGameCenterGameInfoMessageItem, ZQCGconAccountItem, ZQCStarInfo, ZQCFrsMyPostItem, ZQCForumGroupEmptyItem,
        // Hot threads, managers and level titles of a forum, an official forum's menu.
        ZQCHotThreadIDL, ZQCBarOrgManagerInfo, ZQCBarOrgManagerGroupList, ZQCBarOrgManagerListItem, ZQCBarOrgTitleItem,
        ZQCBarOrgTitleListItem, ZQCForumMenuItem, ZQCForumMenuIDL,
        // A forum's member tab.
        ZQCBarOrgMemberInfoItem, ZQCBarOrgMemberGroupItem, ZQCBarOrgMemberCurrentStatus, ZQCBarOrgMemberItem,
        // Rows of the forum page that carry no reply record.
        ZQCBaOrgItem, ZQCFrsTopItem,
        // Floor pages, a user's posts, places, post reports and the featured page.
        ZQCFloorListItem, ZQCManagerItem, ZQCMyPostAndReplyListItem, ZQCLocationInfoIDL, ZQCLocationSuggestionIDL,
        ZQCVCodeItem, ZQCAccusationIDL, ZQCChoicenessIDL, ZQCChoicenessListIDL, ZQCChoicenessBannerIDL,
        ZQCChoicenessItem, ZQCHotPostItem, ZQCHotPostPicItem,
        // Featured item pages, hot posts and the replies to the user.
        ZQCChoicenessDetailIDL, ZQCChoicenessAuthorIDL, ZQCChoicenessReplyItem, ZQCHotPostIDL, ZQCReplyListItem,
        // Post search and its history.
        ZQCSearchPostIDL, ZQCSearchPostItem, ZQCSearchHistoryTableViewItem,
        // The mute check.
        ZQCUserMuteCheckIDL,
        // Signature tails.
        ZQCTailItem, ZQCTailColorItem, ZQCTailListIDL,
        // Chat messages, the IM session's, send and history results.
        ZQCIMMsgItem, ZQCCreateActivitiesItem, ZQCIMGroupItem, ZQCIMGroupInfo, ZQCGroupMsgSendIDL,
        ZQCIMPersonalMsgSendIDL, ZQCCommitReceivedMsgIDL, ZQCHistoryMsgInfoItem, ZQCQueryHistoryMsgIDL,
        ZQCIMNotificationSwitchItem, ZQCIMOnlineIDL, ZQCIMNewMessageNoticeIDL, ZQCUploadClientLogItem,
        ZQCGetOnlineInfoItem, ZQCChatBlackListUser, ZQCChatBlackListIDL, ZQCGroupFriendInviteItem,
        ZQCIMChatDetailIconInfo, ZQCChatDetailIDL, ZQCIMGetPeerInfoIDL, ZQCIMLBSInfoItem, ZQCOfficialForumDetailItem,
        // Group, group-activity and random chat-room results.
        ZQCIMGroupDetail, ZQCIMGroupDetailPhoto, ZQCIMGroupActivitiesItem, ZQCIMGroupDetailIDL, ZQCIMGroupUserListIDL,
        ZQCIMGroupGradeInfo, ZQCIMGroupGradeItem, ZQCIMGroupGradeIDL, ZQCSearchGroupItem, ZQCSearchGroupIDL,
        ZQCHotGroupItem, ZQCHotGroupListIDL, ZQCPrizeItem, ZQCIMQueryPrizeIDL, ZQCGroupActiVitiesDetailItem,
        ZQCIMGroupUpdateRespItem, ZQCIMGroupCreateIDL, ZQCIMGroupUpdateIDL, ZQCAddGActivitiesIDL, ZQCChatroomTopicItem,
        ZQCEnterChatRoomIDL, ZQCQueryChatRoomInfoIDL,
        // Nearby groups and the groups entry's counts.
        ZQCNearbyGroupItem, ZQCBusinessItem, ZQCNearbyGroupListIDL, ZQCNearbyAllGroupsItem, ZQCQueryGroupEntryBanner,
        ZQCQueryGroupCountItemIDL,
        // The answer to a reply post; a forum's thread prefixes.
        ZQCPbReplyItem, ZQCPostPrefixItem,
        // An emoticon pack's detail and the address of its archive.
        ZQCEmojiDetailItem, ZQCEmoticonUrlItem,
        // The reply bubbles on offer and a choice of one.
        ZQCBubbleItemData, ZQCBubbleListItemData, ZQCBubbleItemSetData>();
}

void registerItemClasses() {
    for (const base::ClassInfo* cls : itemClasses())
        base::ClassRegistry::add(*cls);
}
