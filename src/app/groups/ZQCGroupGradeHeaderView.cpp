/*
 * Builds the header's labels, stars and progress bar once for a given width, and afterwards only
 * updates them in place. create runs build before handing the view out, because the setters write
 * to views that build makes. The three setters do not depend on each other and can be repeated in
 * any order; each hides its own labels when its value is missing. Star pictures are chosen by
 * ZQCGroupGradeStars, and the bar's length comes from barWidth.
 */
#include "app/groups/ZQCGroupGradeHeaderView.h"

#include "app/groups/ZQCGroupSafeValues.h"

#include "app/groups/ZQCGroupGradeStars.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/NSStringUtils.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kBigYellowStar = "icon_bigstar_yellow";
constexpr const char* kBigGreyStar = "icon_bigstar_grey";
constexpr double kBigStarSide = 30;
constexpr double kBigStarGap = 5;
constexpr double kBigStarsTop = 26;
constexpr double kHeaderLineHeight = 18;
// Four more than kBarWidth: a full yellow bar leaves 2 of the grey track showing at each end.
constexpr double kHeaderTrackWidth = 150;

std::shared_ptr<ui::Label> gradeHeaderLabel(const ui::Font& font, const ui::Color& color,
                                            const std::string& text = {}) {
    auto view = ui::Label::create();
    view->setFont(font);
    view->setTextColor(color);
    view->setBackgroundColor(ui::Color::clear());
    view->setText(text);
    return view;
}

// Rounded up, since a frame even a fraction narrower than its text can cut the text short.
double headerTextWidth(const ui::Label& view) {
    return std::ceil(ui::TextEngine::current()->sizeOfText(view.text(), view.font()).width);
}

std::shared_ptr<ui::ImageView> headerPicture(const char* key, const ui::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    view->setImage(ZQCSkinImage::imageForKey(key));
    return view;
}

} // namespace

// Uses new because the constructor is protected and make_shared could not reach it.
std::shared_ptr<ZQCGroupGradeHeaderView> ZQCGroupGradeHeaderView::create(double width) {
    auto view = std::shared_ptr<ZQCGroupGradeHeaderView>(new ZQCGroupGradeHeaderView({0, 0, width, kHeight}));
    view->build();
    return view;
}

// Days are held between 0 and the threshold, so the result stays within 0 to 146. The product is
// taken before the whole-number division: 10 of 30 days gives 1460 / 30 = 48, while dividing first
// would give 0.
double ZQCGroupGradeHeaderView::barWidth(long activeDays, long thresholdDays) {
    const long threshold = std::max(thresholdDays, 1L);
    const long bar = static_cast<long>(kBarWidth) * std::min(std::max(activeDays, 0L), threshold) / threshold;
    return static_cast<double>(bar);
}

// Must run once only, as a second run would add every view again and leave six entries in
// imgStars_. The frame must already have its width, because everything is placed from it.
void ZQCGroupGradeHeaderView::build() {
    const double width = frame().width();
    setBackgroundColor(ui::Color::clear());
    auto top = ui::ImageView::create(ui::Rect{0, 0, width, 170});
    top->setImage(MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("big_top"), {10, 3, 5, 3}));
    addSubview(top);

    // Three stars and two gaps take 100. In a width of 320 they start at 110, 145 and 180, which
    // leaves 110 free on both sides.
    const double starsLeft = (width - (kBigStarSide * 3 + kBigStarGap * 2)) / 2;
    for (size_t i = 0; i < ZQCGroupGradeStars::kStars; ++i) {
        auto star = headerPicture(kBigGreyStar, {starsLeft + (kBigStarSide + kBigStarGap) * static_cast<double>(i),
                                                 kBigStarsTop, kBigStarSide, kBigStarSide});
        imgStars_.push_back(star);
        addSubview(star);
    }

    // The level line, centred as a whole.
    const double levelTop = kBigStarsTop + kBigStarSide + 14;
    auto current = gradeHeaderLabel(ui::Font::boldSystemFont(14), ZQCResColor::contColorForKey("F"), "当前等级：");
    labelLV_ = gradeHeaderLabel(ui::Font::boldSystemFont(14), ZQCResColor::linkTipColorForKey("D"), "LV0");
    const double currentWidth = headerTextWidth(*current);
    const double lvWidth = headerTextWidth(*labelLV_);
    // A 10 wide picture and a gap of 6 on each side of the two texts. With texts of 70 and 30 the
    // line is 132 wide, and in 320 it starts at 94. The x steps below must add up to this same sum
    // or the line is off centre.
    const double lineWidth = 10 + 6 + currentWidth + lvWidth + 6 + 10;
    double x = std::floor((width - lineWidth) / 2);
    addSubview(headerPicture("pic_grade_figure_left", {x, levelTop + 4, 10, 10}));
    x += 16;
    current->setFrame({x, levelTop, currentWidth, kHeaderLineHeight});
    addSubview(current);
    x += currentWidth;
    labelLV_->setFrame({x, levelTop, lvWidth, kHeaderLineHeight});
    addSubview(labelLV_);
    x += lvWidth + 6;
    addSubview(headerPicture("pic_grade_figure_right", {x, levelTop + 4, 10, 10}));

    // The active-day line.
    const double dayTop = levelTop + kHeaderLineHeight + 14;
    auto active = gradeHeaderLabel(ui::Font::boldSystemFont(14), ZQCResColor::contColorForKey("F"), "活跃天：");
    // Unlike the level line, this one is centred by a fixed 260 and not by measured text, so it
    // does not move when the day numbers change.
    const double activeLeft = std::floor((width - 260) / 2);
    const double activeWidth = headerTextWidth(*active);
    active->setFrame({activeLeft, dayTop, activeWidth, kHeaderLineHeight});
    addSubview(active);
    const double trackLeft = activeLeft + activeWidth;
    auto track = ui::ImageView::create(ui::Rect{trackLeft, dayTop + 3, kHeaderTrackWidth, 12});
    track->setImage(MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("grade_progress bar_grey"),
                                                                  {7, 4, 7, 4}));
    addSubview(track);
    barLeft_ = trackLeft + 2;
    // Width 0 shows no progress until setActiveDay sets it. The bar is 8 high and starts 2 below
    // the top of the 12 high track, so it is inset by 2 above and below as well.
    imgProgBar_ = ui::ImageView::create(ui::Rect{barLeft_, dayTop + 5, 0, 8});
    imgProgBar_->setImage(MXPExtension::safeResizableImageWithCapInsets(
        ZQCSkinImage::imageForKey("grade_progress bar_yellow"), {7, 4, 7, 4}));
    addSubview(imgProgBar_);
    labelActiveDay_ = gradeHeaderLabel(ui::Font::boldSystemFont(14), ZQCResColor::linkTipColorForKey("D"));
    // The two day labels start with no width; setActiveDay measures their texts and sets the
    // second one against the first.
    labelActiveDay_->setFrame({trackLeft + kHeaderTrackWidth + 6, dayTop, 0, kHeaderLineHeight});
    addSubview(labelActiveDay_);
    labelThresholdDay_ = gradeHeaderLabel(ui::Font::boldSystemFont(14), ZQCResColor::contColorForKey("C"));
    labelThresholdDay_->setFrame({labelActiveDay_->frame().maxX(), dayTop, 0, kHeaderLineHeight});
    addSubview(labelThresholdDay_);

    labelIntro_ = gradeHeaderLabel(ui::Font::systemFont(12), ZQCResColor::contColorForKey("C"));
    // Only the top and the height are final here. setIntro works out the left edge and the width
    // from the text.
    labelIntro_->setFrame({0, dayTop + kHeaderLineHeight + 14, 0, 14});
    addSubview(labelIntro_);

    auto caption = gradeHeaderLabel(ui::Font::boldSystemFont(13), ZQCResColor::contColorForKey("F"), "等级说明");
    caption->setFrame({23, 170 + 8, headerTextWidth(*caption), 16});
    addSubview(caption);
}

// Without a grade only the label is hidden: the stars keep their last pictures and the label its
// last text.
void ZQCGroupGradeHeaderView::setGrade(const std::optional<std::string>& grade) {
    if (!ZQCGroupSafeValues::filled(grade)) {
        labelLV_->setHidden(true);
        return;
    }
    labelLV_->setHidden(false);
    labelLV_->setText(base::format("LV%@", *grade));
    ZQCGroupGradeStars::showGrade(imgStars_, grade, kBigYellowStar, kBigGreyStar);
}

void ZQCGroupGradeHeaderView::setIntro(const std::optional<std::string>& intro) {
    if (!ZQCGroupSafeValues::filled(intro)) {
        labelIntro_->setHidden(true);
        return;
    }
    labelIntro_->setHidden(false);
    labelIntro_->setText(*intro);
    // Limited to the header's width, so a long text starts at 0 instead of at a negative x. A text
    // of 101 in a width of 320 is placed at 109.
    const double width = std::min(headerTextWidth(*labelIntro_), frame().width());
    auto rect = labelIntro_->frame();
    rect.size.width = width;
    rect.origin.x = std::floor((frame().width() - width) / 2);
    labelIntro_->setFrame(rect);
}

// Both values are needed, since the bar is a ratio of the two; if either is missing, the numbers
// and the bar are hidden together. The grey track stays in view.
void ZQCGroupGradeHeaderView::setActiveDay(const std::optional<std::string>& activeDay,
                                           const std::optional<std::string>& thresholdDay, bool toMaxGrade) {
    if (!ZQCGroupSafeValues::filled(activeDay) || !ZQCGroupSafeValues::filled(thresholdDay)) {
        labelActiveDay_->setHidden(true);
        labelThresholdDay_->setHidden(true);
        imgProgBar_->setHidden(true);
        return;
    }
    // At the top grade the numbers go away but the bar stays, still sized from the days passed in.
    labelActiveDay_->setHidden(toMaxGrade);
    labelThresholdDay_->setHidden(toMaxGrade);
    if (!toMaxGrade) {
        labelActiveDay_->setText(*activeDay);
        auto rect = labelActiveDay_->frame();
        rect.size.width = headerTextWidth(*labelActiveDay_);
        labelActiveDay_->setFrame(rect);
        labelThresholdDay_->setText(base::format("/%@天", *thresholdDay));
        // Placed from the new right edge of the active-day label, so that label has to be measured
        // first.
        labelThresholdDay_->setFrame({rect.maxX(), rect.minY(), headerTextWidth(*labelThresholdDay_), rect.height()});
    }
    imgProgBar_->setHidden(false);
    auto bar = imgProgBar_->frame();
    // For "12" and "30" this is 146 * 12 / 30, cut down to 58.
    bar.size.width = barWidth(NSStringUtils::getIntValue(base::Value(*activeDay)),
                              NSStringUtils::getIntValue(base::Value(*thresholdDay)));
    imgProgBar_->setFrame(bar);
}

// The shown text with its prefix, such as "LV3", and not the bare grade. It is "LV0" before the
// first setGrade, and the last text stays readable after the label is hidden.
std::string ZQCGroupGradeHeaderView::grade() const {
    return labelLV_->text();
}

std::string ZQCGroupGradeHeaderView::intro() const {
    return labelIntro_->text();
}
