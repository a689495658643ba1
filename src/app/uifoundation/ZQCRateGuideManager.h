#pragma once

#include "mxp/core/MXPSingleton.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/ui/controls/AlertView.h"

#include <memory>
#include <string>

// Asks the user, now and then, to rate the application in the store. The
// forum and liked-forums pages call deployRateGuide() when they appear; the
// schedule lives in the settings namespace "kRateGuideNameSpace" and belongs
// to one application version:
//
//   first call of a version     reset: first prompt one day later
//   first prompt (kind 0)       on every due call until answered
//   "以后再说" / "我要吐槽"      reminders four days later
//   reminders (kind 1) twice, then the last reminder (kind 2) on every due
//   call until "不再提示" or a rating; "五星好评鼓励一下" ends it all.
//
// Main thread only.
class ZQCRateGuideManager : public MXPSingleton<ZQCRateGuideManager>, public ui::AlertViewDelegate {
public:
    static constexpr const char* kNameSpace = "kRateGuideNameSpace";
    static constexpr const char* kVersionKey = "kZQCRateGuideVersion";
    static constexpr const char* kHasRatedKey = "kRateGuideHasRated";
    static constexpr const char* kTimeStampKey = "kRateGuideTimeStamp";
    static constexpr const char* kAlertTypeKey = "kRateGuideAlertType";
    static constexpr const char* kAlertCountKey = "kRateGuideAlertCount";
    // Posted (main thread) to open the feedback page; user info "fid" and
    // "fname" name the feedback forum. The feedback screen's area opens it.
    static constexpr const char* kShowFeedbackNotification = "kZQCRateGuideShowFeedbackNotification";

    const MXPConfig& rateGuideConfig() const { return rateGuideConfig_; }

    // Shows a prompt when one is due; never more than one per call.
    bool deployRateGuide();
    void _showRateGuide(int kind);
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

    void _resetRateGuideConfig();
    void _delayRateGuide();
    void _stopRateGuide();
    void _gotoSuggest();
    void _gotoAppStore();

    // The prompt on screen, for tests.
    const std::shared_ptr<ui::AlertView>& alert() const { return alert_; }
    void resetForTesting();

private:
    friend class MXPSingleton<ZQCRateGuideManager>;
    ZQCRateGuideManager() : rateGuideConfig_(kNameSpace) {}

    MXPConfig rateGuideConfig_;
    int alertKind_ = 0;
    std::shared_ptr<ui::AlertView> alert_;
};
