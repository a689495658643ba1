/*
 * Lays out the common row of the group lists and draws a grade as stars. initView() places the
 * views as a chain, each taking its position from the frame of an earlier one, so their order of
 * creation matters. setGradeViewByGrade() clears the old stars first and can be called again when
 * a row is filled anew.
 */
#include "app/groups/ZQCGroupListBaseCell.h"

#include "app/groups/ZQCGroupCellParts.h"

#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

// A group's picture of 140 points.
constexpr uint64_t kBaseCellPictureType = 8;
constexpr long kMostStars = 3;
constexpr double kStarGap = 4;

} // namespace

using ZQCGroupCellParts::label;
using ZQCGroupCellParts::windowWidth;

void ZQCGroupListBaseCell::initView() {
    const double w = windowWidth();
    headerImageView_ = ZQCImageView::create({10, 9, 60, 60}, kBaseCellPictureType);
    // Text starts at 10 + 60 + 10 = 80. Downwards the name takes 12 to 31, the count 34 to 49 and
    // the description 51 to 66, which fits the row height of 78.
    const double left = headerImageView_->frame().maxX() + 10;
    groupNameLabel_ = label({left, 12, w - 130, 19}, "B", 16);
    groupNameLabel_->setFont(ui::Font::boldSystemFont(16));
    memberCountLabel_ = label({left, groupNameLabel_->frame().maxY() + 3, 50, 15}, "D", 14);
    gradeLevelView_ =
        ui::View::create({memberCountLabel_->frame().maxX(), memberCountLabel_->frame().minY() + 2, 39, 14});
    descriptionLabel_ = label({left, memberCountLabel_->frame().maxY() + 2, w - 130, 15}, "D", 14);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             headerImageView_, groupNameLabel_, memberCountLabel_, gradeLevelView_, descriptionLabel_})
        contentView()->addSubview(view);
}

void ZQCGroupListBaseCell::setGradeViewByGrade(long grade) {
    // Loops over a copy, because removing a star changes the list that subviews() gives.
    for (const auto& star : std::vector<std::shared_ptr<ui::View>>(gradeLevelView_->subviews()))
        star->removeFromSuperview();
    const auto image = ZQCSkinImage::imageForKey("icon_smallstar_yellow");
    // With an image 10 points wide the pitch is 14 and three stars stand at 0, 14 and 28.
    const double pitch = (image ? image->size().width : 0) + kStarGap;
    for (long i = 0; i < std::min(grade, kMostStars); ++i) {
        auto star = ui::ImageView::create(image);
        auto frame = star->frame();
        frame.origin = {static_cast<double>(i) * pitch, 0};
        star->setFrame(frame);
        gradeLevelView_->addSubview(star);
    }
}
