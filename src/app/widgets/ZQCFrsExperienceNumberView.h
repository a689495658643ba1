#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class Label;
}

// The second line of the forum's sign-in toast: "经验值: ", the new
// experience and, while it is below the next level's, "/" and that
// experience, side by side. Main thread.
class ZQCFrsExperienceNumberView : public ui::View {
public:
    static constexpr double kFontSize = 12;

    static std::shared_ptr<ZQCFrsExperienceNumberView> create(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& expLabel() const { return expLabel_; }
    const std::shared_ptr<ui::Label>& currentValueLabel() const { return currentValueLabel_; }
    const std::shared_ptr<ui::Label>& totoalValueLabel() const { return totoalValueLabel_; }

    void setCurrentValue(int64_t current, int64_t upValue);

protected:
    using ui::View::View;

private:
    void myInit();

    std::shared_ptr<ui::Label> expLabel_;
    std::shared_ptr<ui::Label> currentValueLabel_;
    std::shared_ptr<ui::Label> totoalValueLabel_;
};
