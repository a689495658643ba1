#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <functional>
#include <memory>

class ZQCLocationItem;

namespace ui {
class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
} // namespace ui

// The composers' location tip: a spinner and "定位中" while locating, then a
// pin with the attached place's name, or a grey pin and "所在位置" without
// one. Style 0 is the thread composer's pill, as wide as its content; style
// 2 the reply bar's strip with a hairline on top and a close button. The
// place data live in ZQCRichMediaManager; the composers drive the states.
class ZQCRichMediaTipView final : public ui::View {
public:
    enum TipType : int64_t { kComposerPill = 0, kReplyStrip = 2 };
    // States of resetTipWithType().
    enum TipState : int32_t { kShown = 0, kNotShown = 1, kShownInReply = 2, kClosed = 3 };
    static constexpr const char* kLocatingText = "定位中";
    static constexpr const char* kNoPlaceText = "所在位置";

    // Built in the locating state.
    static std::shared_ptr<ZQCRichMediaTipView> create(const ui::Rect& frame, int64_t tipType);

    void startLocating();
    void finishLocating();
    void failLocating();
    // The item is not read: the place is the manager's current one.
    void resetTipWithType(int32_t state, const std::shared_ptr<ZQCLocationItem>& item);
    void closeTip();
    void bgButtonPressed();
    void setLocationBlock(std::function<void()> block) { locationBlock_ = std::move(block); }

    int64_t tipType() const { return tipType_; }
    const std::shared_ptr<ui::View>& separatorLineView() const { return separatorLineView_; }
    const std::shared_ptr<ui::Button>& bgButton() const { return bgButton_; }
    const std::shared_ptr<ui::ImageView>& tipIcon() const { return tipIcon_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator() const { return indicator_; }
    const std::shared_ptr<ui::Button>& closeButton() const { return closeButton_; }

    void layoutSubviews() override;

private:
    ZQCRichMediaTipView(const ui::Rect& frame, int64_t tipType) : ui::View(frame), tipType_(tipType) {}
    void setupUI();
    void showIcon(const char* name, std::string text);
    void stopIndicator();

    int64_t tipType_;
    std::function<void()> locationBlock_;
    std::shared_ptr<ui::View> separatorLineView_;
    std::shared_ptr<ui::Button> bgButton_;
    std::shared_ptr<ui::ImageView> tipIcon_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ActivityIndicatorView> indicator_;
    std::shared_ptr<ui::Button> closeButton_;
};
