/*
 * Lays out one table row with a grade label, three stars and a member limit, then fills it through
 * setters that can be called again when the row shows another grade. setupUI has to run before any
 * setter, since it makes the views they write to. Each value hides its own label when missing, and
 * setAtLast controls the closing line under the row.
 */
#include "app/groups/ZQCGroupGradeViewCell.h"

#include "app/groups/ZQCGroupSafeValues.h"

#include "app/groups/ZQCGroupGradeStars.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

constexpr const char* kLevelYellowStar = "icon_grade_middle_star_s";
constexpr const char* kLevelGreyStar = "icon_midstar_grey";
constexpr const char* kLevelLine = "bg_grade_line";
constexpr double kLevelStarSide = 18;
constexpr double kLimitWidth = 97;

std::shared_ptr<ui::ImageView> levelLine(const ui::Rect& frame) {
    auto view = ui::ImageView::create(frame);
    view->setImage(ZQCSkinImage::imageForKey(kLevelLine));
    return view;
}

} // namespace

std::shared_ptr<ZQCGroupGradeViewCell> ZQCGroupGradeViewCell::create() {
    // The static cast does no check at run time, so it relies on cellClass() making this class.
    return std::static_pointer_cast<ZQCGroupGradeViewCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, kReuseIdentifier)));
}

void ZQCGroupGradeViewCell::setupUI() {
    const double width = static_cast<double>(getZQCWindowWidth());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The row takes no touches; it is there to be read only.
    setUserInteractionEnabled(false);
    labelLV_ = ui::Label::create({0, 0, 70, kRowHeight});
    labelLV_->setFont(ui::Font::boldSystemFont(16));
    labelLV_->setTextAlignment(ui::TextAlignment::Center);
    labelLV_->setTextColor(ZQCResColor::contColorForKey("F"));
    labelLV_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    contentView()->addSubview(labelLV_);
    contentView()->addSubview(levelLine({70, 0, 1, kRowHeight}));
    // Each row draws the line along its own top, so neighbouring rows share one line between them
    // and only the last row needs a line below.
    contentView()->addSubview(levelLine({0, 0, width, 1}));
    const auto grey = ZQCSkinImage::imageForKey(kLevelGreyStar);
    // The stars take the picture's own width, or 18 if the picture is missing. At 18 they start at
    // 81, 105 and 129, well clear of the limit text at 213.
    const double starWidth = grey ? grey->size().width : kLevelStarSide;
    for (size_t i = 0; i < ZQCGroupGradeStars::kStars; ++i) {
        auto star = ui::ImageView::create(ui::Rect{81 + (starWidth + 6) * static_cast<double>(i),
                                                   (kRowHeight - kLevelStarSide) / 2, starWidth, kLevelStarSide});
        star->setImage(grey);
        imgStars_.push_back(star);
        contentView()->addSubview(star);
    }
    labelMemberLimit_ = ui::Label::create({213, (kRowHeight - 18) / 2, kLimitWidth, 18});
    labelMemberLimit_->setFont(ui::Font::boldSystemFont(14));
    labelMemberLimit_->setTextColor(ZQCResColor::contColorForKey("C"));
    labelMemberLimit_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(labelMemberLimit_);
    bottomLine_ = levelLine({0, 44, width, 1});
    bottomLine_->setHidden(true);
    contentView()->addSubview(bottomLine_);
}

void ZQCGroupGradeViewCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // Applied after the base class's layout, and again on each layout pass.
    setCommonBackgroundColor();
}

// The stars are left as they were when there is no grade.
void ZQCGroupGradeViewCell::setGrade(const std::optional<std::string>& grade) {
    if (!ZQCGroupSafeValues::filled(grade)) {
        labelLV_->setHidden(true);
        return;
    }
    labelLV_->setHidden(false);
    labelLV_->setText(base::format("LV%@", *grade));
    ZQCGroupGradeStars::showGrade(imgStars_, grade, kLevelYellowStar, kLevelGreyStar);
}

void ZQCGroupGradeViewCell::setMaxMemberNum(const std::optional<std::string>& maxMemberNum) {
    if (!ZQCGroupSafeValues::filled(maxMemberNum)) {
        labelMemberLimit_->setHidden(true);
        return;
    }
    labelMemberLimit_->setHidden(false);
    labelMemberLimit_->setText(base::format("成员上限%@人", *maxMemberNum));
    // A limit of three digits is wider than the column in real fonts.
    auto frame = labelMemberLimit_->frame();
    // Measured with 1000 of room so the present frame does not limit the result. It starts from
    // kLimitWidth and not from the old width, so a row widened to 112 goes back to 97 when its
    // next text is short.
    frame.size.width = std::max(kLimitWidth, labelMemberLimit_->sizeThatFits({1000, frame.height()}).width);
    labelMemberLimit_->setFrame(frame);
}

void ZQCGroupGradeViewCell::setAtLast(bool atLast) {
    atLast_ = atLast;
    bottomLine_->setHidden(!atLast);
}

// Gives the label's text with the "LV" prefix, even while the label is hidden.
std::string ZQCGroupGradeViewCell::grade() const {
    return labelLV_->text();
}

// Returns the whole phrase built by setMaxMemberNum, not just the number.
std::string ZQCGroupGradeViewCell::maxMemberNum() const {
    return labelMemberLimit_->text();
}
