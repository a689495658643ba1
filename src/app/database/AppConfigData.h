/*
 * Plain data holder for account details, photo bookkeeping, notice states and permissions, with no
 * logic that checks or links its fields.
 */
#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"

#include <cstdint>
#include <optional>
#include <string>

// Local application settings and the current account.
class AppConfigData : public base::Object {
public:
    // These strings are optional, so a value that was never set can be told from an empty one.
    std::optional<std::string> currUserName;
    std::optional<std::string> currUserPW;
    std::optional<std::string> currUserID;
    std::optional<std::string> currUserNXUSS;
    std::optional<std::string> currZQS;
    std::optional<std::string> photoUrl;
    std::optional<std::string> introduce;
    // The numbers from here on start at 0, so an unset value and a stored 0 look the same.
    int64_t friendPhotoCreateDate = 0;
    int64_t contactPhotoCreateDate = 0;
    int64_t PBPhotoCreateDate = 0;
    int32_t friendPhotoCount = 0;
    int32_t contactPhotoCount = 0;
    int32_t PBPhotoCount = 0;
    int32_t useAppCount = 0;
    int32_t useAppTotalCount = 0;
    int32_t noticeType = 0;
    int32_t noticeReplyStatus = 0;
    int32_t noticeAtStatus = 0;
    int32_t noticeFansStatus = 0;
    int32_t myLocationPermission = 0;
    int32_t myGroupPermission = 0;
    int32_t myPostPermission = 0;
    int32_t myFriendPermission = 0;
    int32_t myLikePermission = 0;
    // Text fields separate from the integer noticeReplyStatus, noticeAtStatus and
    // noticeFansStatus; nothing here keeps the two sets in step.
    std::optional<std::string> replyMeStatus;
    std::optional<std::string> atMeStatus;
    std::optional<std::string> fansStatus;

    // Repeats every field in declaration order; a new field must be added here too, or code
    // working from this list will miss it.
    BASE_OBJECT(AppConfigData, base::Object, currUserName, currUserPW, currUserID, currUserNXUSS, currZQS, photoUrl,
                introduce, friendPhotoCreateDate, contactPhotoCreateDate, PBPhotoCreateDate, friendPhotoCount,
                contactPhotoCount, PBPhotoCount, useAppCount, useAppTotalCount, noticeType, noticeReplyStatus,
                noticeAtStatus, noticeFansStatus, myLocationPermission, myGroupPermission, myPostPermission,
                myFriendPermission, myLikePermission, replyMeStatus, atMeStatus, fansStatus)
};
