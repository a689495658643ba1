#pragma once

#include "platform/ui/view/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// The top of the grade page: the current level as stars and "LV<n>", the
// active days against the level's threshold on a bar, and the level's
// description.
class ZQCGroupGradeHeaderView : public ui::View {
public:
    static constexpr double kHeight = 205;
    static constexpr double kBarWidth = 146;

    static std::shared_ptr<ZQCGroupGradeHeaderView> create(double width);

    void setGrade(const std::optional<std::string>& grade);
    void setIntro(const std::optional<std::string>& intro);
    void setActiveDay(const std::optional<std::string>& activeDay, const std::optional<std::string>& thresholdDay,
                      bool toMaxGrade);
    std::string grade() const;
    std::string intro() const;

    const std::vector<std::shared_ptr<ui::ImageView>>& imgStars() const { return imgStars_; }
    const std::shared_ptr<ui::ImageView>& imgProgBar() const { return imgProgBar_; }
    const std::shared_ptr<ui::Label>& labelLV() const { return labelLV_; }
    const std::shared_ptr<ui::Label>& labelActiveDay() const { return labelActiveDay_; }
    const std::shared_ptr<ui::Label>& labelThresholdDay() const { return labelThresholdDay_; }
    const std::shared_ptr<ui::Label>& labelIntro() const { return labelIntro_; }

    // The yellow bar's width for the days: full at or above the threshold; a
    // threshold of 0 counts as 1.
    static double barWidth(long activeDays, long thresholdDays);

protected:
    explicit ZQCGroupGradeHeaderView(const ui::Rect& frame) : ui::View(frame) {}

private:
    void build();

    std::vector<std::shared_ptr<ui::ImageView>> imgStars_;
    std::shared_ptr<ui::ImageView> imgProgBar_;
    std::shared_ptr<ui::Label> labelLV_;
    std::shared_ptr<ui::Label> labelActiveDay_;
    std::shared_ptr<ui::Label> labelThresholdDay_;
    std::shared_ptr<ui::Label> labelIntro_;
    double barLeft_ = 0;
};
