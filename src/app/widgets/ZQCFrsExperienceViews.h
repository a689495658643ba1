#pragma once

#include "platform/base/Value.h"
#include "platform/ui/view/View.h"

#include <cstdint>
#include <memory>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The experience a forum sign-in earned, in one row: "经验", a 60-point bar
// filled to the new experience's share of the next level, and the gain
// ("+5"). Sizes itself to what it shows.
class ZQCFrsExperienceProgressView : public ui::View {
public:
    static constexpr double kBarWidth = 60;
    static constexpr double kBarHeight = 6;
    static constexpr double kGap = 7;

    static std::shared_ptr<ZQCFrsExperienceProgressView> create();

    // A sign-in result; anything else is ignored.
    void bindData(const base::Value& data);
    // The bar's filled share, 0 to 1.
    double progress() const { return progress_; }
    const std::shared_ptr<ui::Label>& prefixLabel() const { return prefixLabel_; }
    const std::shared_ptr<ui::Label>& gainLabel() const { return gainLabel_; }
    const std::shared_ptr<ui::ImageView>& trackView() const { return trackView_; }
    const std::shared_ptr<ui::ImageView>& fillView() const { return fillView_; }

protected:
    ZQCFrsExperienceProgressView() : ui::View({}) {}

private:
    void build();

    std::shared_ptr<ui::Label> prefixLabel_;
    std::shared_ptr<ui::ImageView> trackView_;
    std::shared_ptr<ui::ImageView> fillView_;
    std::shared_ptr<ui::Label> gainLabel_;
    double progress_ = 0;
};

// "经验值: 103/200": the experience now and, while below it, the experience
// the next level needs, in one row.
class ZQCFrsExperienceNumberView : public ui::View {
public:
    static std::shared_ptr<ZQCFrsExperienceNumberView> create();

    void setCurrentValue(int64_t current, int64_t upValue);
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& currentLabel() const { return currentLabel_; }
    const std::shared_ptr<ui::Label>& upLabel() const { return upLabel_; }

protected:
    ZQCFrsExperienceNumberView() : ui::View({}) {}

private:
    void build();

    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> currentLabel_;
    std::shared_ptr<ui::Label> upLabel_;
};

// Whole numbers of a forum toast's content: strings and numbers by their
// integer value, anything else 0.
int64_t ZQCFrsToastInteger(const std::shared_ptr<base::Dictionary>& data, const char* key);
