#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <memory>
#include <string>

class ZQCFrsExperienceNumberView;
class ZQCFrsExperienceProgressView;

namespace ui {
class Label;
} // namespace ui

// The forum sign-in toast's content: "今日签到 第 <rank> 名" and, for a liked
// forum, the experience bar and numbers below it.
class ZQCFrsToastView : public ui::View {
public:
    // The line's top when experience follows it.
    static constexpr double kLikedRowTop = 23;
    static constexpr double kExperienceGap = 12;

    static std::shared_ptr<ZQCFrsToastView> create(const ui::Rect& frame);

    // A sign-in result ("range", "is_like", "score", "cur_score",
    // "levelup_score", "levelup_score_afterAddScore"); anything else is
    // ignored and the view keeps what it showed.
    void bindData(const base::Value& data);
    // The sign-in reaches the next level: the host shows the level-up after it.
    bool isUp() const { return isUp_; }
    const std::string& isLike() const { return isLike_; }

    const std::shared_ptr<ui::Label>& level1Label() const { return level1Label_; }
    const std::shared_ptr<ui::Label>& levelLabel() const { return levelLabel_; }
    const std::shared_ptr<ui::Label>& level2Label() const { return level2Label_; }
    const std::shared_ptr<ZQCFrsExperienceProgressView>& experienceProgressView() const {
        return experienceProgressView_;
    }
    const std::shared_ptr<ZQCFrsExperienceNumberView>& experienceNumberView() const { return experienceNumberView_; }

    void layoutSubviews() override;

protected:
    explicit ZQCFrsToastView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();
    void layoutLabelsWithLike(bool like);

    std::shared_ptr<ui::Label> level1Label_;
    std::shared_ptr<ui::Label> levelLabel_;
    std::shared_ptr<ui::Label> level2Label_;
    std::shared_ptr<ZQCFrsExperienceProgressView> experienceProgressView_;
    std::shared_ptr<ZQCFrsExperienceNumberView> experienceNumberView_;
    std::shared_ptr<base::Dictionary> dataInfo_;
    bool isUp_ = false;
    std::string isLike_;
};
