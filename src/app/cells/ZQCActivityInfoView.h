#pragma once

#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

class ZQCActivityItem;

// The small badge of a forum activity thread, sized to its text: style 0
// "抽奖活动" and 2 "晒图活动" as the forum page shows them, styles 1 and 3
// the lottery's or photo show's state by the current time. It repaints
// itself after a skin switch (the observation ends with the view). Main
// thread.
class ZQCActivityInfoView : public ui::View {
public:
    enum Style : uint64_t { Lottery = 0, LotteryState = 1, PhotoShow = 2, PhotoShowState = 3 };
    static constexpr double kFontSize = 10;
    static constexpr double kLabelTop = 3;
    static constexpr double kStateLabelTop = 7;

    static std::shared_ptr<ZQCActivityInfoView> create(const ui::Rect& frame = {});

    uint64_t activityType() const { return activityType_; }
    const std::shared_ptr<ZQCActivityItem>& activityItem() const { return activityItem_; }
    const std::shared_ptr<ui::ImageView>& bgImageView() const { return bgImageView_; }
    const std::shared_ptr<ui::Label>& activityInfoLabel() const { return activityInfoLabel_; }

    void layoutUIWithType(uint64_t type, std::shared_ptr<ZQCActivityItem> item);
    // Sizes the badge to its text.
    void setBgImageViewStyle(uint64_t type);
    // Takes the current skin's background and colour again.
    void changeResStatus();

    // The state text of an activity at `now` (Unix seconds), or nothing
    // when an open activity has no times: "未开始", "进行中", "已结束"
    // after `prefix`, or "活动已关闭".
    static std::optional<std::string> stateText(const ZQCActivityItem& item, const std::string& prefix, int64_t now);

protected:
    using ui::View::View;

private:
    void setupUI();
    void applySkin(uint64_t type);

    uint64_t activityType_ = 0;
    std::shared_ptr<ZQCActivityItem> activityItem_;
    std::shared_ptr<ui::ImageView> bgImageView_;
    std::shared_ptr<ui::Label> activityInfoLabel_;
};
