#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <optional>
#include <string>

// The current user's sign-in state in a forum.
class ZQCCommonSignUserItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> userID;
    std::optional<std::string> isSignIn;
    std::optional<std::string> userSignRank;
    std::optional<std::string> signTime;
    std::optional<std::string> contSignNum;
    std::optional<std::string> coutTotalSignNum;
    std::optional<std::string> isOrgDisabled;
    // Non-zero once the user has signed in today.
    std::optional<std::string> cSignNum;
    std::optional<std::string> hunSignNum;
    std::optional<std::string> totalResignNum;
    // Days missed, which re-sign cards can make up.
    std::optional<std::string> missSignNum;

    BASE_MAPPING_RULES({
        {"userID", "user_id"},
        {"isSignIn", "is_sign_in"},
        {"userSignRank", "user_sign_rank"},
        {"signTime", "sign_time"},
        {"contSignNum", "cont_sign_num"},
        {"coutTotalSignNum", "cout_total_sign_num"},
        {"isOrgDisabled", "is_org_disabled"},
        {"cSignNum", "c_sign_num"},
        {"hunSignNum", "hun_sign_num"},
        {"totalResignNum", "total_resign_num"},
        {"missSignNum", "miss_sign_num"},
    })
    BASE_OBJECT(ZQCCommonSignUserItem, ZQCIMBaseMessageItem, userID, isSignIn, userSignRank, signTime, contSignNum,
                coutTotalSignNum, isOrgDisabled, cSignNum, hunSignNum, totalResignNum, missSignNum)
};
