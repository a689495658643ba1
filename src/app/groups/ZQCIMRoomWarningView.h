#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The bubble that tells a silent member removal follows in 30 seconds,
// with the count.
class ZQCIMRoomWarningView : public ui::View {
public:
    static constexpr double kWidth = 264;
    static constexpr double kHeight = 60;

    // The fixed size.
    static std::shared_ptr<ZQCIMRoomWarningView> create();
    static std::shared_ptr<ZQCIMRoomWarningView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::Label>& countdownLabel() const { return countdownLabel_; }
    const std::shared_ptr<ui::Label>& tipLabel() const { return tipLabel_; }

    void updateCountingdown(int seconds);
    // Centred, 100 points above the middle of `view`, fading in.
    void showInView(const std::shared_ptr<ui::View>& view);
    void dismiss();

protected:
    using ui::View::View;

private:
    void buildSubviews();

    std::shared_ptr<ui::Label> countdownLabel_;
    std::shared_ptr<ui::Label> tipLabel_;
    std::shared_ptr<ui::ImageView> bgImageView_;
};
