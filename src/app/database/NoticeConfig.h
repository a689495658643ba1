#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Notice and display settings of the application.
class NoticeConfig : public base::Object {
public:
    int32_t noticeOnStatus = 0;
    int32_t noticePicStatus = 0;
    int32_t noticeUpPicType = 0;
    int32_t noticePBFontType = 0;
    int32_t noticeShowPicType = 0;
    int32_t notieceOnMsgType = 0;
    // The application version that stamped these settings.
    std::optional<std::string> versionStr;
    std::optional<std::string> phoneName;
    int32_t noticeSoundStatus = 0;
    int32_t abstractOnStatus = 0;
    int32_t titleShow = 0;
    int32_t inputViewOpen = 0;
    int32_t shouldNewIconShow = 0;
    std::shared_ptr<base::Array> objects;
    int32_t zn_open = 0;
    int32_t zy_open = 0;
    int32_t wa = 0;
    int32_t flag = 0;
    int32_t isNoNeedNoticeNetOptimize = 0;
    std::shared_ptr<base::Array> mohuArray;
    int32_t abstractOnStatusCategory = 0;
    int32_t titleShowCategory = 0;
    int32_t shouldShowAudioAnimation = 0;
    int32_t audioReminderShowedInPB = 0;
    int32_t audioReminderShowedInFrs = 0;
    int32_t isShowInputView = 0;

    BASE_OBJECT(NoticeConfig, base::Object, noticeOnStatus, noticePicStatus, noticeUpPicType, noticePBFontType,
                noticeShowPicType, notieceOnMsgType, versionStr, phoneName, noticeSoundStatus, abstractOnStatus,
                titleShow, inputViewOpen, shouldNewIconShow, objects, zn_open, zy_open, wa, flag,
                isNoNeedNoticeNetOptimize, mohuArray, abstractOnStatusCategory, titleShowCategory,
                shouldShowAudioAnimation, audioReminderShowedInPB, audioReminderShowedInFrs, isShowInputView)
};
