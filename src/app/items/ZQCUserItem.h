#pragma once

#include "app/items/ZQCIconInfo.h"
#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCMemberInfo.h"
#include "app/items/ZQCPrivateSetsItem.h"
#include "app/items/ZQCUserGiftItem.h"
#include "app/items/ZQCUserGroupItem.h"
#include "app/items/ZQCUserLikeForumItem.h"
#include "app/items/ZQCUserPicsItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Timer.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// The system's record of one user: the author of posts, the user of a
// personal page, a friend in a list, the logged-in user's own profile.
class ZQCUserItem : public ZQCIMBaseMessageItem {
public:
    std::shared_ptr<base::Array> userIconInfoArray;
    std::optional<std::string> uID;
    std::optional<std::string> uName;
    std::optional<std::string> uNameShow;
    // Portrait id, the tail of the portrait addresses.
    std::optional<std::string> uPortrait;
    std::optional<std::string> uIP;
    std::optional<std::string> uIntro;
    std::optional<base::Number> uType;
    std::optional<std::string> uLevel;
    std::optional<std::string> gender;
    std::optional<std::string> isManager;
    std::optional<std::string> managerType;
    std::optional<std::string> uFansNum;
    std::optional<std::string> uConcernNum;
    std::optional<std::string> uSex;
    std::optional<std::string> uLikeForumNum;
    std::optional<std::string> uHasConcerned;
    std::shared_ptr<base::Array> medals;
    std::optional<std::string> uBigPortrait;
    std::shared_ptr<base::Array> zshowIcon;
    std::optional<std::string> uZQAge;
    std::optional<std::string> isMask;
    std::optional<std::string> uPostNum;
    std::optional<base::Number> verifyed;
    std::shared_ptr<base::Array> userPicsItemArray;
    std::shared_ptr<ZQCPrivateSetsItem> privateSetsItem;
    std::optional<std::string> isFriend;
    std::optional<std::string> isMem;
    std::shared_ptr<ZQCMemberInfo> payMemberInfo;
    bool isMemberSelected = false;
    // Taps on this user are ignored while set.
    bool clickLock = false;
    bool roundStyleHeadImage = false;
    std::shared_ptr<base::Array> giftArray;
    std::optional<std::string> giftNum;
    std::shared_ptr<base::Array> likeForumArray;
    std::shared_ptr<base::Array> groupArray;
    std::optional<std::string> isOfficialAccount;
    std::optional<std::string> uIsManager;
    uint64_t itemSeparatorLocation = 0;
    // The one-shot timer that clears clickLock; not part of the record.
    std::shared_ptr<base::Timer> lockTimer;

    ~ZQCUserItem() override;

    // The portrait addresses: the synchronised big or small photo host
    // followed directly by uPortrait.
    std::string uPhotoURL() const;
    std::string uSmallPhotoURL() const;

    // Sets clickLock and clears it again one second later on the current
    // run loop.
    void startLockTimer();

    // Enters every user of `users` with an id into `map` under that id, a
    // later one of an id replacing the earlier; with `skipEmptyIds`, an
    // empty id counts as none.
    static void mapUsersById(const std::shared_ptr<base::Array>& users, const std::shared_ptr<base::Dictionary>& map,
                             bool skipEmptyIds = false);

    BASE_MAPPING_RULES({
        {"userIconInfoArray", "iconinfo", &ZQCIconInfo::staticClassInfo},
        {"uID", "id"},
        {"uName", "name"},
        {"uNameShow", "name_show"},
        {"uPortrait", "portrait"},
        {"uIP", "ip"},
        {"uIntro", "intro"},
        {"uType", "type"},
        {"uLevel", "level_id"},
        {"gender", "gender"},
        {"isManager", "is_bawu"},
        {"managerType", "bawu_type"},
        {"uFansNum", "fans_num"},
        {"uConcernNum", "concern_num"},
        {"uSex", "sex"},
        {"uLikeForumNum", "my_like_num"},
        {"uHasConcerned", "has_concerned"},
        {"medals", "iconinfo", &ZQCMedalItem::staticClassInfo},
        {"uBigPortrait", "portraith"},
        {"zshowIcon", "zshow_icon", &ZQCMedalItem::staticClassInfo},
        {"uZQAge", "zq_age"},
        {"isMask", "is_mask"},
        {"uPostNum", "post_num"},
        {"verifyed", "is_verify"},
        {"userPicsItemArray", "user_pics", &ZQCUserPicsItem::staticClassInfo},
        {"privateSetsItem", "priv_sets"},
        {"isFriend", "is_friend"},
        {"isMem", "is_mem"},
        {"payMemberInfo", "pay_member_info"},
        {"giftArray", "gift_list", &ZQCUserGiftItem::staticClassInfo},
        {"giftNum", "gift_num"},
        {"likeForumArray", "likeForum", &ZQCUserLikeForumItem::staticClassInfo},
        {"groupArray", "groupList", &ZQCUserGroupItem::staticClassInfo},
        {"isOfficialAccount", "is_guanfang"},
    })
    BASE_OBJECT(ZQCUserItem, ZQCIMBaseMessageItem, userIconInfoArray, uID, uName, uNameShow, uPortrait, uIP, uIntro,
                uType, uLevel, gender, isManager, managerType, uFansNum, uConcernNum, uSex, uLikeForumNum,
                uHasConcerned, medals, uBigPortrait, zshowIcon, uZQAge, isMask, uPostNum, verifyed, userPicsItemArray,
                privateSetsItem, isFriend, isMem, payMemberInfo, isMemberSelected, clickLock, roundStyleHeadImage,
                giftArray, giftNum, likeForumArray, groupArray, isOfficialAccount, uIsManager, itemSeparatorLocation)
};
