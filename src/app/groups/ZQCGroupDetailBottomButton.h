#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>

// The group page's bottom button, with a dark overlay that dims it while a
// new application is not allowed yet.
class ZQCGroupDetailBottomButton : public ui::Button {
public:
    static constexpr double kMaskAlpha = 0.6;
    static constexpr double kPressedMaskAlpha = 0.4;

    static std::shared_ptr<ZQCGroupDetailBottomButton> create(const ui::Rect& frame);

    void showMask();
    void hideMask();
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }
    bool isMaskShown() const;

protected:
    explicit ZQCGroupDetailBottomButton(const ui::Rect& frame);

private:
    void makeMask();

    std::shared_ptr<ui::View> maskView_;
};
