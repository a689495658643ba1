#pragma once

#include "app/chat/ZQCIMChatViewController.h"
#include "app/groups/ZQCIMRoomBanner.h"

#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace base {
class Array;
class Notification;
class Timer;
} // namespace base
namespace ui {
class Button;
class Label;
} // namespace ui
class ZQCIMRandomChatRoomManager;
class ZQCIMRoomWarningView;
struct ZQCIMEnterRoomInfo;

// The chat of a random chat room: the group chat screen with the room's
// banner (members and countdown), the silence warning with its visible
// 30-second count, the end of the room by time or by removal, the lock
// warning when leaving early, and switching rooms. The room itself is the
// room manager's; this screen follows its notifications and tells it when
// the user speaks or leaves. The chat opener makes it for chat type 3 and
// hands it the room-entry record. Main thread.
class ZQCIMRoomChatViewController final : public ZQCIMChatViewController, public ZQCIMRoomBannerDelegate {
public:
    static constexpr const char* kTitle = "热聊中";
    static constexpr const char* kChangeTitle = "换一换";
    static constexpr long kLeaveAlertTag = 801;
    static constexpr long kSilenceAlertTag = 802;
    static constexpr long kChangeAlertTag = 803;
    static constexpr long kKickoutAlertTag = 804;
    static constexpr long kRoomOffAlertTag = 805;
    static constexpr int32_t kWarningCountSeconds = 30;
    // The bubble shows the first ticks; the status bar the rest.
    static constexpr int32_t kBubbleTicks = 4;
    static constexpr double kBannerHeight = 68;
    // The table's top inset with the portraits shown, and with only the bar.
    static constexpr float kBannerShownOffset = 70;
    static constexpr float kBannerHiddenOffset = 16;
    static constexpr double kEndTipHeight = 48;
    static constexpr double kEndTipAboveBottom = 43;
    static constexpr double kEventMessageSeconds = 2;
    static constexpr int32_t kStatType = 2;

    static std::shared_ptr<ZQCIMRoomChatViewController> initWithChatObjId(const std::optional<std::string>& chatObjId);
    // Lets the chat opener make room screens and hand them their room.
    static void installAsRoomScreens();
    ~ZQCIMRoomChatViewController() override;

    const std::shared_ptr<ZQCIMEnterRoomInfo>& enterInfo() const { return enterInfo_; }
    void setEnterInfo(std::shared_ptr<ZQCIMEnterRoomInfo> info) { enterInfo_ = std::move(info); }
    const std::shared_ptr<ZQCIMRoomBanner>& banner() const { return banner_; }
    // Made on first use.
    const std::shared_ptr<ZQCIMRoomWarningView>& warningView();
    bool hasWarningTimer() const;
    bool warningViewDismissed() const { return warningViewDismissed_; }
    int32_t totalCountingdownTime() const { return totalCountingdownTime_; }
    bool warningAlertViewShowed() const { return warningAlertViewShowed_; }
    int32_t totalTime() const { return totalTime_; }
    int32_t remainingTime() const { return remainingTime_; }
    const std::shared_ptr<base::Array>& userInfoList() const { return userInfoList_; }
    ui::Point lastOffset() const { return lastOffset_; }
    bool displaying() const { return displaying_; }
    const std::shared_ptr<ui::Button>& rightBtn() const { return rightBtn_; }
    bool chatClosed() const { return chatClosed_; }
    bool kickOut() const { return kickOut_; }
    const std::shared_ptr<ui::Label>& endTip() const { return endTip_; }

    // Life cycle.
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void layoutView() override;

    void setupBanner();
    // The input bar gives way to a notice: the room can be read, not written.
    void setupEndTip(const std::string& text);
    void popButtonClick(const std::shared_ptr<ui::View>& sender) override;
    void moreButtonClick();
    void popChatRoomToWaitingRoom(bool change);
    void backToCurrentViewController();
    void alertViewClickedButtonAtIndex(ui::AlertView& alertView, long buttonIndex) override;

    // Sending (ZQCIMRoomChatViewControllerSending.cpp): the room's chat
    // command, and every way of speaking refills the silence allowance.
    void sendMessage(const base::Value& message, int32_t mediaType,
                     const std::shared_ptr<base::Dictionary>& extraInfo) override;
    void showEmotionView(const std::shared_ptr<ui::View>& sender) override;
    using ZQCIMChatViewController::sendPressed;
    void sendPressed(const std::shared_ptr<ui::View>& sender, const std::string& text) override;
    void sendVoiceItem(const std::shared_ptr<ZQCIMMsgItem>& item, const std::shared_ptr<base::Dictionary>& userInfo,
                       const std::string& filePath, double duration) override;
    void selectEmoticonWithEmoticonInfo(const std::shared_ptr<ZQCEmoticonInfo>& info) override;
    void imagePickerControllerImage(ZQCImagePickerController& picker,
                                    const std::shared_ptr<const ui::Image>& image) override;
    void removeSilenceWarning();

    // The banner follows the reading direction and the keyboard.
    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void willBeginDecelerating(ui::ScrollView& scrollView) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;
    void adjustContentInset();

    // ZQCIMRoomBannerDelegate
    void profileTappedWithIndex(long index) override;

    // The room's events.
    void handleSilenceWarning(const base::Notification& notification);
    void updateWarningView();
    void handleKickout(const base::Notification& notification);
    void handleChatRoomOff(const base::Notification& notification);
    void handleInfoReady(const base::Notification& notification);
    void handleInterestSystemMsg(const base::Notification& notification);

private:
    ZQCIMRoomChatViewController();
    void observeRoom();
    void observeKeyboard(bool observe);
    void keyboardWillShow();
    void stopWarningTimer();
    void spoke();
    // Switching is refused after two switches in a row and once the room ended.
    bool canSwitch() const;
    // A room that ended answers no more.
    bool ended() const { return chatClosed_ || kickOut_; }
    void showRoomAlert(const std::string& title, const std::string& cancel, const std::string& other, long tag);
    void announce(const std::string& text, const std::string& awayTitle, long awayTag);
    static void logStat(const char* key);

    std::shared_ptr<ZQCIMEnterRoomInfo> enterInfo_;
    std::shared_ptr<ZQCIMRoomBanner> banner_;
    std::weak_ptr<ZQCIMRandomChatRoomManager> roomManager_;
    std::shared_ptr<ZQCIMRoomWarningView> warningView_;
    std::shared_ptr<base::Timer> warningTimer_;
    bool warningViewDismissed_ = false;
    int32_t totalCountingdownTime_ = kWarningCountSeconds;
    bool warningAlertViewShowed_ = false;
    int32_t totalTime_ = -1;
    int32_t remainingTime_ = 0;
    std::shared_ptr<base::Array> userInfoList_;
    ui::Point lastOffset_;
    bool displaying_ = false;
    std::shared_ptr<ui::Button> rightBtn_;
    std::shared_ptr<ui::Label> endTip_;
    bool chatClosed_ = false;
    bool kickOut_ = false;
    std::shared_ptr<int> roomObservers_ = std::make_shared<int>(0);
    std::shared_ptr<int> keyboardObservers_ = std::make_shared<int>(0);
};
