#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>

namespace base {
class Timer;
}

// A button the finger can drag; on release it snaps to the nearest edge of
// its superview, and short image sequences mark touch-down and release.
// The two sequences' steps are shared by every drag button of the process.
class ZQCDragButton : public ui::Button {
public:
    static constexpr double kSnapMargin = 5;
    static constexpr double kEdgeZone = 60;

    static std::shared_ptr<ZQCDragButton> create(const ui::Rect& frame);
    ~ZQCDragButton() override;

    bool isDragEnable() const { return isDragEnable_; }
    void setIsDragEnable(bool enable) { isDragEnable_ = enable; }
    bool isAdsorbEnable() const { return isAdsorbEnable_; }
    void setIsAdsorbEnable(bool enable) { isAdsorbEnable_ = enable; }
    bool isDownSequenceRunning() const { return dragTouchDownTimer_ != nullptr; }
    bool isEndSequenceRunning() const { return dragTouchEndTimer_ != nullptr; }

    // Where a button released at `frame` in a superview of `container` size
    // comes to rest.
    static ui::Rect snappedFrame(const ui::Rect& frame, const ui::Size& container);

    void chageDownImage();
    void chageEndImage();

    void touchesBegan(const ui::Touches& touches, const ui::Event& event) override;
    void touchesMoved(const ui::Touches& touches, const ui::Event& event) override;
    void touchesEnded(const ui::Touches& touches, const ui::Event& event) override;

    static void resetSequencesForTesting();

protected:
    explicit ZQCDragButton(const ui::Rect& frame);

private:
    void stopTimers();
    std::shared_ptr<base::Timer> startSequence(double interval, void (ZQCDragButton::*step)());

    bool isDragEnable_ = true;
    bool isAdsorbEnable_ = false;
    std::shared_ptr<base::Timer> dragTouchDownTimer_;
    std::shared_ptr<base::Timer> dragTouchEndTimer_;
    ui::Point beginPoint_;
};
