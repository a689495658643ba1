#pragma once

#include "platform/ui/image/ImageView.h"

#include <memory>
#include <string>

namespace ui {
class Label;
}

// The bubble above the voice panel's microphone: the recording time, or a
// short message. A text too wide for its 94 points takes a smaller font in a
// bubble widened about the same centre. Shows and hides with a 0.5 s fade.
// Main thread.
class ZQCRecorderTipView final : public ui::ImageView {
public:
    static constexpr double kWidth = 94;
    static constexpr double kHeight = 27;
    static constexpr double kFadeDuration = 0.5;

    // Placed centred across a panel `panelWidth` wide, hidden.
    static std::shared_ptr<ZQCRecorderTipView> create(double panelWidth);
    ~ZQCRecorderTipView() override;

    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }
    double fontSize() const { return fontSize_; }
    // Nothing when that text shows already.
    void setTitle(const std::string& text);
    // Shows the bubble; with a time, it hides again after it.
    void show();
    void showForTime(double seconds);
    void hide();
    bool isShown() const { return shown_; }

private:
    ZQCRecorderTipView(double panelWidth);
    void cancelHide();

    double panelWidth_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::string text_;
    double fontSize_ = 14;
    bool shown_ = false;
};
