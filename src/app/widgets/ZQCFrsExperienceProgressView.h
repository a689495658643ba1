#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>

class MXPProgressView;

namespace ui {
class Label;
}

// The first line of the forum's sign-in toast: "经验", a small bar filled to
// (gained + earlier) / next level's experience, and "+gained". Bound with
// the sign-in result's "score", "cur_score" and
// "levelup_score_afterAddScore", texts read as whole numbers. Main thread.
class ZQCFrsExperienceProgressView : public ui::View {
public:
    static constexpr double kBarWidth = 60;
    static constexpr double kBarHeight = 6;
    static constexpr double kGap = 7;

    static std::shared_ptr<ZQCFrsExperienceProgressView> create(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& experiencePrefixLabel() const { return experiencePrefixLabel_; }
    const std::shared_ptr<MXPProgressView>& progressView() const { return progressView_; }
    const std::shared_ptr<ui::Label>& upExperienceLabel() const { return upExperienceLabel_; }
    const std::shared_ptr<base::Dictionary>& dataInfo() const { return dataInfo_; }

    // Anything but a dictionary is ignored.
    void bindData(const base::Value& data);

protected:
    using ui::View::View;

private:
    void myInit();
    void setProgressImage();

    std::shared_ptr<ui::Label> experiencePrefixLabel_;
    std::shared_ptr<MXPProgressView> progressView_;
    std::shared_ptr<ui::Label> upExperienceLabel_;
    std::shared_ptr<base::Dictionary> dataInfo_;
};
