/*
 * Reads the error pair from the top level of the answer and six values from inside "user_info",
 * which is also kept whole as a dictionary.
 */
#pragma once

#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The answer of a forum sign-in.
class ZQCSignItem : public ZQCBaseItem {
public:
    std::optional<std::string> errorCode;
    std::optional<std::string> errMsg;
    // The members below hold their own texts, so changing this dictionary later does not update
    // them.
    std::shared_ptr<base::Dictionary> userInfo;
    std::optional<std::string> range;
    std::optional<std::string> score;
    std::optional<std::string> continuous_checkins;
    std::optional<std::string> resignCheckins;
    std::optional<std::string> levelName;
    std::optional<std::string> levelUpScore;

    // A slash steps into a nested object: {"user_info": {"cont_sign_num": "7"}} gives
    // continuous_checkins "7".
    BASE_MAPPING_RULES({
        {"errorCode", "error_code"},
        {"errMsg", "error_msg"},
        {"userInfo", "user_info"},
        {"range", "user_info/user_sign_rank"},
        {"score", "user_info/sign_bonus_point"},
        {"continuous_checkins", "user_info/cont_sign_num"},
        {"resignCheckins", "user_info/miss_sign_num"},
        {"levelName", "user_info/level_name"},
        {"levelUpScore", "user_info/levelup_score"},
    })
    BASE_OBJECT(ZQCSignItem, ZQCBaseItem, errorCode, errMsg, userInfo, range, score, continuous_checkins,
                resignCheckins, levelName, levelUpScore)
};
