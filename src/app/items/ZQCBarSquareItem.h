#pragma once

#include "app/items/ZQCBarSquareTopicItem.h"
#include "app/items/ZQCFavoriteForumBannerItem.h"
#include "app/items/ZQCForumCategoryItem.h"
#include "app/items/ZQCForumItem.h"
#include "app/items/ZQCIMBaseMessageItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCNewUserRecommendForumsItem.h"
#include "app/items/ZQCRecommendBarItem.h"

#include <memory>
#include <optional>
#include <string>

// The forum square's reply: the reader's liked forums and what surrounds
// them (banners, recommendations, the directory, the one-tap sign-in state).
class ZQCBarSquareItem : public ZQCIMBaseMessageItem {
public:
    // Non-zero when the server wants the reader to sign in (JSON only).
    std::optional<base::Number> errorCode;
    std::optional<base::Number> time;
    std::shared_ptr<base::Array> likeForums;
    std::shared_ptr<base::Array> banner;
    // JSON only, as are forumDir and recommendBarItem.
    std::shared_ptr<base::Array> topics;
    std::shared_ptr<base::Array> forumDir;
    std::shared_ptr<ZQCRecommendBarItem> recommendBarItem;
    // The server's view of the sign-in; it must agree with the local account.
    std::optional<std::string> isLogin;
    // The one-tap sign-in of all liked forums: its level limit, whether it
    // may be used, and the notice shown when it may not.
    std::optional<std::string> signTogetherRestrictLevel;
    std::optional<std::string> signTogetherIsValidate;
    std::optional<std::string> signTogetherUnvalidateToast;
    std::shared_ptr<base::Array> recommendforumArr;
    std::shared_ptr<base::Array> interestForumArr;
    std::optional<std::string> isMember;

    BASE_MAPPING_RULES({
        {"errorCode", "error_code"},
        {"time", "time"},
        {"likeForums", "like_forum", &ZQCLikeForumItem::staticClassInfo},
        {"banner", "banner", &ZQCFavoriteForumBannerItem::staticClassInfo},
        {"recommendBarItem", "recommend"},
        {"topics", "topic", &ZQCBarSquareTopicItem::staticClassInfo},
        {"forumDir", "forum_dir", &ZQCForumCategoryItem::staticClassInfo},
        {"isLogin", "is_login"},
        {"signTogetherIsValidate", "msign_valid"},
        {"signTogetherRestrictLevel", "msign_level"},
        {"signTogetherUnvalidateToast", "msign_text"},
        {"interestForumArr", "recommend_forum_info", &ZQCForumItem::staticClassInfo},
        {"recommendforumArr", "new_recommend", &ZQCNewUserRecommendForumsItem::staticClassInfo},
        {"isMember", "is_mem"},
    })
    BASE_OBJECT(ZQCBarSquareItem, ZQCIMBaseMessageItem, errorCode, time, likeForums, banner, topics, forumDir,
                recommendBarItem, isLogin, signTogetherRestrictLevel, signTogetherIsValidate,
                signTogetherUnvalidateToast, recommendforumArr, interestForumArr, isMember)
};
