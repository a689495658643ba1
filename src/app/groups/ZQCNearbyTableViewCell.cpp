/*
 * Fills a list row for a nearby group on top of the base cell's labels and pictures. initView adds
 * the distance label and the badge once; setObject then binds a group and may run many times on
 * one cell, so it sets the badge and the distance label's place on both paths. The two static
 * helpers turn a group's values into the distance text and the badge key.
 */
#include "app/groups/ZQCNearbyTableViewCell.h"

#include "app/groups/ZQCGroupCellParts.h"
#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCNearbyTableViewItem.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kNearbyDistanceWidth = 45;
constexpr double kNearbyDistanceHeight = 14;
constexpr double kNearbyGradeGap = 6;

void moveNearbyView(ui::View& view, double x, double y) {
    auto frame = view.frame();
    frame.origin = {x, y};
    view.setFrame(frame);
}

} // namespace

std::string ZQCNearbyTableViewCell::getDistanceStr(double metres) {
    if (metres >= 0 && metres < 1000) {
        // The cut to a whole hundred plus one gives the upper bound: 250 m gives 2 and shows
        // "<300m", while 950 m gives 9 and shows "<1km". A negative distance skips this branch and
        // is printed in kilometres.
        const int hundreds = static_cast<int>(metres / 100);
        if (hundreds == 9)
            return "<1km";
        return base::format("<%d00m", hundreds + 1);
    }
    return base::format("%1.1fkm", metres / 1000);
}

// The first flag set wins: a group that is both new and recently active gets "icon_lbs_xinqun".
std::optional<std::string> ZQCNearbyTableViewCell::badgeImageKey(const ZQCNearbyGroupItem& group) {
    if (ZQCGroupSafeValues::flagOf(group.authorIsMeizhi))
        return std::string("icon_lbs_meizi");
    if (ZQCGroupSafeValues::flagOf(group.isNewlyCreate))
        return std::string("icon_lbs_xinqun");
    if (ZQCGroupSafeValues::flagOf(group.isRecentlyReply))
        return std::string("icon_lbs_reliao");
    return std::nullopt;
}

ZQCNearbyTableViewCell::~ZQCNearbyTableViewCell() {
    // Stops a portrait still loading for a cell that is going away; the test covers a cell without
    // that view.
    if (headerImageView())
        headerImageView()->cancelCurrentImageLoad();
}

void ZQCNearbyTableViewCell::initView() {
    ZQCGroupListBaseCell::initView();
    const double width = ZQCGroupCellParts::windowWidth();
    // Read after the base initView, which must have made the name label. setObject uses it to put
    // the distance back when a reused cell loses its badge.
    distanceTop_ = groupNameLabel()->frame().minY();
    distanceLabel_ =
        ZQCGroupCellParts::label({width - 55, distanceTop_, kNearbyDistanceWidth, kNearbyDistanceHeight}, "C", 12);
    distanceLabel_->setTextAlignment(ui::TextAlignment::Right);
    // This one picture sizes the badge view for all three badges, as setObject changes the image
    // but not the frame. Without it the view has no size.
    const auto badge = ZQCSkinImage::imageForKey("icon_lbs_meizi");
    const ui::Size size = badge ? badge->size() : ui::Size{0, 0};
    iconImageView_ =
        ui::ImageView::create({distanceLabel_->frame().maxX() - size.width, distanceTop_, size.width, size.height});
    iconImageView_->setHidden(true);
    contentView()->addSubview(distanceLabel_);
    contentView()->addSubview(iconImageView_);
}

void ZQCNearbyTableViewCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCGroupListBaseCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCNearbyTableViewItem>(object);
    if (!item || !item->nearbyGroupItem)
        return;
    const ZQCNearbyGroupItem& group = *item->nearbyGroupItem;
    groupNameLabel()->setText(group.name.value_or(""));
    // A missing distance counts as 0 and shows "<100m".
    distanceLabel_->setText(getDistanceStr(group.distance ? base::doubleValue(*group.distance) : 0));
    descriptionLabel()->setText(group.intro.value_or(""));
    memberCountLabel()->setText(group.memberNum.value_or("") + "/" + group.maxMemberNum.value_or(""));
    // Must come before the frame is read below, since the grade view starts 6 points after the
    // fitted text.
    memberCountLabel()->sizeToFit();
    headerImageView()->setImageWithURL(group.portrait);
    const auto members = memberCountLabel()->frame();
    moveNearbyView(*gradeLevelView(), members.maxX() + kNearbyGradeGap, gradeLevelView()->frame().minY());

    badgeKey_ = badgeImageKey(group);
    if (badgeKey_) {
        iconImageView_->setImage(ZQCSkinImage::imageForKey(*badgeKey_));
        iconImageView_->setHidden(false);
        // The badge takes the name's line; the distance goes down beside
        // the member count.
        moveNearbyView(*distanceLabel_, distanceLabel_->frame().minX(), members.midY() - kNearbyDistanceHeight / 2);
    } else {
        iconImageView_->setHidden(true);
        moveNearbyView(*distanceLabel_, distanceLabel_->frame().minX(), distanceTop_);
    }
    setGradeViewByGrade(ZQCGroupSafeValues::integerOf(group.grade));
}
