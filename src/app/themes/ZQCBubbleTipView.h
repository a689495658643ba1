#pragma once

#include "platform/base/Date.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Label;
class ViewController;
} // namespace ui

// The tip a composer shows while the user's post bubble nears its end time:
// an expired bubble goes back to none with an alert; one ending today,
// tomorrow or the day after gets a floating tip, at most once a day per
// user, that offers the membership. Hosts make it window-sized, place its
// body and arrow at their bubble button and show it. Main thread.
class ZQCBubbleTipView : public ui::View, public ui::AlertViewDelegate {
public:
    static constexpr const char* kExpireDateKey = "BubbleExpireDate";
    static constexpr const char* kTipDateKeyPrefix = "BubbleTipDate";
    // Host kinds.
    static constexpr int32_t kReplyView = 0;
    static constexpr int32_t kThreadComposer = 1;
    static constexpr const char* kExpiredTitle = "气泡到期，已恢复成普通发贴";
    static constexpr const char* kExpiredMessage = "开通会员即可免费使用";

    static std::shared_ptr<ZQCBubbleTipView> create(const ui::Rect& frame);

    // True when the floating tip was built and the host is to place and show it.
    bool showTipViewWithType(int32_t type, const std::optional<std::string>& endTime);
    // -1 below 1 second; else the calendar day of now plus `seconds`: 0 today,
    // 1 tomorrow, 2 the day after, 3 later.
    static int32_t convertTimeDiffToDay(int32_t seconds);
    // Year, month and day as decimals one after the other ("2026115").
    static std::string dayStamp(base::Date date);
    void setupDayLabelWithText(const std::string& text);
    void setupUI();
    void tapOnTipView();
    void removeTipView();

    int32_t tipType() const { return tipType_; }
    const std::shared_ptr<ui::View>& tipViewBubble() const { return tipViewBubble_; }
    const std::shared_ptr<ui::View>& tipViewTriangle() const { return tipViewTriangle_; }
    const std::shared_ptr<ui::Label>& tipDayLabel() const { return tipDayLabel_; }
    std::shared_ptr<ui::ViewController> fatherController() const { return fatherController_.lock(); }
    void setFatherController(std::weak_ptr<ui::ViewController> father) { fatherController_ = std::move(father); }
    bool willPreviewBubble() const { return willPreviewBubble_; }

    void alertViewClickedButtonAtIndex(ui::AlertView& alert, long buttonIndex) override;

protected:
    explicit ZQCBubbleTipView(const ui::Rect& frame);

private:
    void openMemberStore(const std::string& statType);

    int32_t tipType_ = kReplyView;
    std::shared_ptr<ui::View> tipViewBubble_;
    std::shared_ptr<ui::View> tipViewTriangle_;
    std::shared_ptr<ui::Label> tipDayLabel_;
    std::weak_ptr<ui::ViewController> fatherController_;
    bool willPreviewBubble_ = false;
};
