/*
 * Builds the plain base config, from either a navigation controller or a data dictionary, and
 * registers the config classes with the class registry. It also holds the square config's builder
 * and the grouped setters of the send-thread config. The builders only create and fill an object;
 * sending it is left to the caller. Registration happens only when
 * registerMessageDataConfigClasses is called, as nothing here runs it on its own.
 */
#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include "app/messageconfig/ZQC2048MessageDataConfig.h"
#include "app/messageconfig/ZQCAccountManageMessageDataConfig.h"
#include "app/messageconfig/ZQCAccusationMessageDataConfig.h"
#include "app/messageconfig/ZQCBaOrgMessageDataConfig.h"
#include "app/messageconfig/ZQCBarListMessageDataConfig.h"
#include "app/messageconfig/ZQCBigEmojiMessageDataConfig.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/messageconfig/ZQCEmojiDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCEmoticonShopMessageDataConfig.h"
#include "app/messageconfig/ZQCFloorMessageDataConfig.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCForumDirDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCFriendApplyMessageDataConfig.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCHotAvatarMessageDataConfig.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/messageconfig/ZQCIMForumGroupMessageDataConfig.h"
#include "app/messageconfig/ZQCManagerMessageDataConfig.h"
#include "app/messageconfig/ZQCMemberStoreMessageDataConfig.h"
#include "app/messageconfig/ZQCMessageMessageDataConfig.h"
#include "app/messageconfig/ZQCNewNotifyMessageDataConfig.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/messageconfig/ZQCPbQueryMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonAttentionMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonMultiAtMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalGiftListMessageDataConfig.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/messageconfig/ZQCSettingBrowseSelectMessageDataConfig.h"
#include "app/messageconfig/ZQCSignCalendarMessageDataConfig.h"
#include "app/messageconfig/ZQCSquareMessageDataConfig.h"
#include "app/messageconfig/ZQCUserGroupListMessageDataConfig.h"
#include "app/messageconfig/ZQCUserHistoryMessageDataConfig.h"

std::shared_ptr<ZQCBaseMessageDataConfig>
ZQCBaseMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation) {
    // The type made here is fixed. Derived classes import this static form with a using line, so
    // calling it through one of them still yields a base object and a downcast of the result to
    // that class fails.
    auto config = std::make_shared<ZQCBaseMessageDataConfig>();
    config->navigationController = navigation;
    return config;
}

std::shared_ptr<ZQCBaseMessageDataConfig>
ZQCBaseMessageDataConfig::buildWithDataInfo(std::shared_ptr<base::Dictionary> dataInfo) {
    auto config = std::make_shared<ZQCBaseMessageDataConfig>();
    // Only the dictionary is set, and it is shared with the caller, not copied. The navigation
    // controller keeps its default.
    config->dataInfo = std::move(dataInfo);
    return config;
}

std::shared_ptr<ZQCSquareMessageDataConfig>
ZQCSquareMessageDataConfig::buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation) {
    // Has the same parameter list as the base builder and hides it, so a call through the square
    // class yields a real square config.
    auto config = std::make_shared<ZQCSquareMessageDataConfig>();
    config->navigationController = navigation;
    return config;
}

void ZQCSendThreadMessageDataConfig::setFid(std::optional<std::string> fid, std::optional<std::string> fname,
                                            std::optional<std::string> zqs) {
    // Replaces the three forum values as a group: an argument passed as nullopt erases the value
    // set before instead of keeping it.
    fID = std::move(fid);
    fName = std::move(fname);
    ZQSStr = std::move(zqs);
}

void ZQCSendThreadMessageDataConfig::setPostPrefix(std::optional<base::Number> hasPrefix,
                                                   std::optional<base::Number> mode, std::optional<std::string> type,
                                                   std::optional<std::string> text) {
    // The four prefix values are likewise replaced together, with no check that they agree: a mode
    // or text is stored even when hasPrefix is absent or zero.
    isHasPrefix = std::move(hasPrefix);
    prefixMode = std::move(mode);
    prefixType = std::move(type);
    prefixText = std::move(text);
}

void ZQCSendThreadMessageDataConfig::setBubbleUrl(std::optional<std::string> url, std::optional<std::string> format,
                                                  std::optional<std::string> endTime) {
    // Address, format and end time describe one bubble, so setting them in one call avoids mixing
    // a new address with an older bubble's end time. Passing nullopt for all three clears the
    // bubble.
    bubbleUrl = std::move(url);
    bubbleFormat = std::move(format);
    bubbleEndTime = std::move(endTime);
}

void registerMessageDataConfigClasses() {
    // The base class is listed along with the derived ones. A new config class needs its header
    // included above and its name added here, because the list is written by hand and nothing
    // reports a class left out of it.
    base::ClassRegistry::add<
        ZQCBaseMessageDataConfig, ZQCFrsMessageDataConfig, ZQCBaOrgMessageDataConfig, ZQCPersonalMessageDataConfig,
        ZQCUserHistoryMessageDataConfig, ZQCNewNotifyMessageDataConfig, ZQCPersonAttentionMessageDataConfig,
        ZQCPersonalGiftListMessageDataConfig, ZQCPersonMultiAtMessageDataConfig, ZQCEmoticonShopMessageDataConfig,
        ZQCUserGroupListMessageDataConfig, ZQCFloorMessageDataConfig, ZQCFriendApplyMessageDataConfig,
        ZQCMemberStoreMessageDataConfig, ZQCAccountManageMessageDataConfig, ZQCIMChatMessageDataConfig,
        ZQCHotAvatarMessageDataConfig, ZQCForumDetailMessageDataConfig, ZQCForumDirDetailMessageDataConfig,
        ZQCBarListMessageDataConfig, ZQCEmojiDetailMessageDataConfig, ZQCManagerMessageDataConfig,
        ZQCSignCalendarMessageDataConfig, ZQC2048MessageDataConfig, ZQCMessageMessageDataConfig,
        ZQCSettingBrowseSelectMessageDataConfig, ZQCAccusationMessageDataConfig, ZQCSendThreadMessageDataConfig,
        ZQCPbAppendContentMessageDataConfig, ZQCGroupDetailMessageDataConfig, ZQCCreateGroupMessageDataConfig,
        ZQCBigEmojiMessageDataConfig, ZQCSquareMessageDataConfig, ZQCIMForumGroupMessageDataConfig, ZQCPbQueryMessageDataConfig>();
}
