#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// Notice and display settings: picture quality for browsing and upload, body
// font size, whether abstracts and author avatars show in lists (each with a
// display mode that can follow the network), voice-input reminders and some
// stored flags.
//
// Two stored forms, as ConfigData: the settings form ZQCDBService keeps, and
// the legacy keyed archive the migration reads once.
class NoticeConfig : public base::Object {
public:
    // The user defaults key that marks the large body font as chosen once
    // for a large phone.
    static constexpr const char* kPBFontTypeDefaultsKey = "kNoticePBFontType";

    // Display modes and statuses.
    enum : int32_t { kModeAlways = 0, kModeWifiOnly = 1, kModeNever = 2 };
    enum : int32_t { kStatusHidden = 1, kStatusShown = 2 };

    // Not in the settings form.
    int32_t noticeOnStatus = 0;
    int32_t noticePicStatus = 0;
    // 0 medium, 1 high, 2 low.
    int32_t noticeUpPicType = 0;
    // 0 small, 1 medium, 2 large.
    int32_t noticePBFontType = 0;
    int32_t noticeSoundStatus = 0;
    // 1 high, 0 and 2 low, 3 no pictures.
    int32_t noticeShowPicType = 0;
    // Not in the settings form.
    int32_t notieceOnMsgType = 0;
    // The client version the stored client id belongs to.
    std::optional<std::string> versionStr;
    std::optional<std::string> phoneName;
    // Author avatars: 1 hidden, anything else shown.
    int32_t titleShow = 0;
    int32_t inputViewOpen = 0;
    int32_t flag = 0;
    bool zn_open = false;
    bool zy_open = false;
    // Abstracts in thread lists: 2 shown, anything else hidden.
    int32_t abstractOnStatus = 0;
    std::shared_ptr<base::Array> objects;
    int32_t wa = 0;
    int32_t isShowInputView = 0;
    // Legacy only.
    double updateHtmlTime = 0;
    double updateGuessTime = 0;
    bool isNoNeedNoticeNetOptimize = false;
    std::shared_ptr<base::Array> mohuArray;
    bool shouldNewIconShow = false;
    // The display modes; change them through their setters, which derive the
    // statuses.
    int32_t abstractOnStatusCategory = 0;
    int32_t titleShowCategory = 0;
    bool shouldShowAudioAnimation = false;
    bool audioReminderShowedInPB = false;
    bool audioReminderShowedInFrs = false;
    std::optional<std::string> allNotice;
    std::optional<std::string> wonderfulNotice;

    // A mode outside 0 to 2 becomes 0; the mode held already changes nothing.
    // Mode 0 shows, mode 2 hides, mode 1 follows the network: Wi-Fi shows, a
    // mobile network hides, no network keeps the status.
    void setAbstractOnStatusCategory(int32_t mode);
    void setTitleShowCategory(int32_t mode);

    // Where mode 1 reads the network status (0 none, 1 Wi-Fi, 2 mobile); the
    // start-up root installs the reachability service's. Without a source
    // there is no network.
    static void setNetStatusSource(std::function<int32_t()> source);
    static int32_t currentNetStatus();

    std::shared_ptr<base::Dictionary> settingsForm() const;
    // A record from the settings form by the loading rules, defaults included
    // (a first start shows abstracts and avatars with notices on).
    static std::shared_ptr<NoticeConfig> fromSettingsForm(const std::shared_ptr<base::Dictionary>& stored);

    bool supportsCoding() const override { return true; }
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_OBJECT(NoticeConfig, base::Object, noticeOnStatus, noticePicStatus, noticeUpPicType, noticePBFontType,
                noticeSoundStatus, noticeShowPicType, notieceOnMsgType, versionStr, phoneName, titleShow, inputViewOpen,
                flag, zn_open, zy_open, abstractOnStatus, objects, wa, isShowInputView, updateHtmlTime, updateGuessTime,
                isNoNeedNoticeNetOptimize, mohuArray, shouldNewIconShow, abstractOnStatusCategory, titleShowCategory,
                shouldShowAudioAnimation, audioReminderShowedInPB, audioReminderShowedInFrs, allNotice, wonderfulNotice)
};
