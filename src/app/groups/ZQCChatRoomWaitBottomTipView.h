/*
 * Declares the waiting room's tip bar and the delegate that hears its two answers. The owner
 * creates the bar, sets the delegate and then calls setupTipViewWithType for each new state; every
 * call replaces the tip before it.
 */
#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class Button;
class Label;
} // namespace ui
class ZQCEnterChatRoomIDL;

// Both answers have empty default bodies, so an implementer overrides just those it needs.
class ZQCChatRoomWaitBottomTipViewDelegate {
public:
    virtual ~ZQCChatRoomWaitBottomTipViewDelegate() = default;
    virtual void continueWaitInChatRoom() {}
    virtual void immediatelyExitChatRoom() {}
};

// The bar at the bottom of the waiting room: one status tip at a time, with
// an icon or a portrait, and the two answers of the time-out question.
class ZQCChatRoomWaitBottomTipView : public ui::View {
public:
    // The numbers run without gaps from 1 to 7, and the label layout relies on that when it tests
    // the range from kEntered to kHint.
    enum TipType : int32_t {
        kEntered = 1,
        kJoined = 2,
        kTimeout = 3,
        kReady = 4,
        kLeft = 5,
        kEstimate = 6,
        kHint = 7,
    };
    static constexpr const char* kHintDate = "正是约妹子的好时机把握好在聊天室的15分钟吧!";
    static constexpr const char* kHintSilence = "小伙伴们注意，在聊天室中2分钟不说话会被踢出哦";

    static std::shared_ptr<ZQCChatRoomWaitBottomTipView> create(const ui::Rect& frame);

    // Held weakly, so the bar does not keep its delegate alive; after the delegate is gone a tap
    // has no effect.
    void setTipViewDelegate(std::weak_ptr<ZQCChatRoomWaitBottomTipViewDelegate> delegate) {
        tipViewDelegate_ = std::move(delegate);
    }
    // The type shown last (6 may have become 7).
    int32_t shownType() const { return shownType_; }
    const std::shared_ptr<ui::Label>& tipLable() const { return tipLable_; }
    // Null during the time-out tip, which shows the two buttons instead; the buttons in turn are
    // null for the other tips.
    const std::shared_ptr<ui::View>& tipView() const { return tipView_; }
    const std::shared_ptr<ui::Button>& tipWaitButton() const { return tipWaitButton_; }
    const std::shared_ptr<ui::Button>& tipChangeButton() const { return tipChangeButton_; }

    // `room` supplies the wait and the seats and may be null; the name and portrait matter only
    // for the joined and left tips.
    void setupTipViewWithType(int32_t type, const std::shared_ptr<ZQCEnterChatRoomIDL>& room,
                              const std::optional<std::string>& userName,
                              const std::optional<std::string>& userPortrait);
    void continueWaitInChatRoom();
    void immediatelyExitChatRoom();
    static std::optional<std::string> getPortrailUrlWithPortrailString(const std::optional<std::string>& key);
    // The text of a tip; type 7 draws one of its two hints.
    static std::string tipText(int32_t type, int64_t missing, int64_t waitSeconds);

protected:
    using ui::View::View;

private:
    void buildSubviews();
    void setupTipLableWithType(int32_t type, int64_t missing, const std::optional<std::string>& userName,
                               int64_t waitSeconds);
    void setupTipImageViewWithType(int32_t type, const std::optional<std::string>& userPortrait);
    // `left` is the x position inside the bar; `wait` true means keep waiting, false means leave
    // at once.
    std::shared_ptr<ui::Button> answerButton(const char* title, double left, bool wait);

    std::weak_ptr<ZQCChatRoomWaitBottomTipViewDelegate> tipViewDelegate_;
    std::shared_ptr<ui::View> tipView_;
    std::shared_ptr<ui::Label> tipLable_;
    std::shared_ptr<ui::Button> tipWaitButton_;
    std::shared_ptr<ui::Button> tipChangeButton_;
    // Stays 0, which is no TipType, until the first tip is set up.
    int32_t shownType_ = 0;
};
