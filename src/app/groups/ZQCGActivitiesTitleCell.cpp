/*
 * Lays out an activity's heading row: the wrapped title on top and, below it, the portrait, the
 * name, the owner tag and the ended note. The row height and the label's frame both come from
 * titleHeight, which keeps them in step. setupUI sets starting frames and fixed texts. setObject
 * then moves the lower views under the title and places them from left to right, each from the
 * edge of the one before, so the order of its steps matters.
 */
#include "app/groups/ZQCGActivitiesTitleCell.h"

#include "app/groups/ZQCGActivitiesCellItem.h"
#include "app/groups/ZQCGroupCellParts.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr double kTitleLeft = 18;
// On a window 320 wide the title label is 320 - 84 = 236 wide, which is the width measured with
// here.
constexpr double kTitleWidthCap = 236;
constexpr double kTitleHeightCap = 100;
// The portrait's type of the image view (a user's round portrait).
constexpr uint64_t kCreatorPortraitType = 4;

// Uses the same font and wrap mode as the title label in setupUI. Change both together, or the
// measured height no longer fits the text shown.
std::shared_ptr<ui::Label> measuringTitle() {
    auto label = ui::Label::create();
    label->setFont(ui::Font::boldSystemFont(18));
    label->setNumberOfLines(0);
    label->setLineBreakMode(ui::LineBreakMode::CharWrap);
    return label;
}

} // namespace

using ZQCGroupCellParts::windowWidth;

double ZQCGActivitiesTitleCell::titleHeight(const std::string& title) {
    auto label = measuringTitle();
    label->setText(title);
    // Rounding up keeps a fraction of a point from clipping the last line: 43.2 becomes 44. The
    // minimum holds the cap even if the label asks for more than it was offered.
    return std::min(kTitleHeightCap, std::ceil(label->sizeThatFits({kTitleWidthCap, kTitleHeightCap}).height));
}

double ZQCGActivitiesTitleCell::tableViewRowHeightForObject(ui::TableView*, const base::Object* object) {
    const auto* row = dynamic_cast<const ZQCGActivitiesCellItem*>(object);
    // An object of another class, a missing activity and an empty title share the fixed height.
    // Its 65 points are the 19 of the starting title frame plus the 46 added below.
    if (!row || !row->activitiesItem || !ZQCGroupSafeValues::filled(row->activitiesItem->gActivityTitle))
        return kRowHeightWithoutTitle;
    // 12 is the title's top edge and 8 the gap to the name line, which leaves 14 for that line and
    // 12 beneath it. A title 22 high gives a row of 68.
    return titleHeight(*row->activitiesItem->gActivityTitle) + 12 + 8 + 14 + 12;
}

void ZQCGActivitiesTitleCell::setupUI() {
    const double w = windowWidth();
    activitiesTitleLable_ = ui::Label::create({kTitleLeft, 12, w - 84, 19});
    activitiesTitleLable_->setFont(ui::Font::boldSystemFont(18));
    activitiesTitleLable_->setTextColor(ZQCResColor::contColorForKey("B"));
    activitiesTitleLable_->setNumberOfLines(2);
    activitiesTitleLable_->setLineBreakMode(ui::LineBreakMode::CharWrap);
    activitiesTitleLable_->setBackgroundColor(ui::Color::clear());
    portraitImageView_ = ZQCImageView::create({kTitleLeft, 37, 20, 20}, kCreatorPortraitType);
    nameLable_ = ui::Label::create({kTitleLeft + 20 + 6, 39, 0, 17});
    nameLable_->setFont(ui::Font::systemFont(12));
    nameLable_->setTextColor(ZQCResColor::contColorForKey("C"));
    nameLable_->setBackgroundColor(ui::Color::clear());
    // The name is still 0 wide here, so the tag starts at 44 + 4 = 48 until setObject places it
    // after the real name.
    groupOwnerIcon_ = ui::ImageView::create(ui::Rect{nameLable_->frame().maxX() + 4, 39, 32, 15});
    // The cap insets keep 7 points at each edge unstretched, so the corners hold their shape.
    groupOwnerIcon_->setImage(
        MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey("bg_qztag"), {7, 7, 7, 7}));
    auto tag = ui::Label::create({0, 0, 32, 15});
    tag->setText(std::string("群主"));
    tag->setFont(ui::Font::systemFont(11));
    tag->setTextColor(ZQCResColor::contColorForKey("I"));
    tag->setTextAlignment(ui::TextAlignment::Center);
    tag->setBackgroundColor(ui::Color::clear());
    groupOwnerIcon_->addSubview(tag);
    groupOwnerIcon_->setHidden(true);
    activitiesStatusLable_ = ui::Label::create({groupOwnerIcon_->frame().maxX() + 8, 37, 50, 15});
    activitiesStatusLable_->setText(std::string("(活动已结束)"));
    activitiesStatusLable_->setFont(ui::Font::systemFont(14));
    activitiesStatusLable_->setTextColor(ZQCResColor::contColorForKey("H"));
    activitiesStatusLable_->setBackgroundColor(ui::Color::clear());
    // The text is fixed, so it is sized here and setObject relies on this width when it shares out
    // the line.
    activitiesStatusLable_->sizeToFit();
    activitiesStatusLable_->setHidden(true);
    // The element type is spelled out because the pointers have different types and no common one
    // could be deduced.
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             activitiesTitleLable_, portraitImageView_, nameLable_, groupOwnerIcon_, activitiesStatusLable_})
        contentView()->addSubview(view);
}

void ZQCGActivitiesTitleCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCGActivitiesTitleCell::setObject(const std::shared_ptr<base::Object>& object) {
    auto row = std::dynamic_pointer_cast<ZQCGActivitiesCellItem>(object);
    if (!row || !row->activitiesItem)
        return;
    ZQCTableViewCell::setObject(object);
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    const auto& activity = *row->activitiesItem;
    const double w = windowWidth();
    auto title = activitiesTitleLable_->frame();
    // Without a title the label's present frame is used. In a new cell that ends at 12 + 19 = 31,
    // which puts the portrait at 37 and the name at 39, as in setupUI.
    if (ZQCGroupSafeValues::filled(activity.gActivityTitle)) {
        title.size.height = titleHeight(*activity.gActivityTitle);
        activitiesTitleLable_->setFrame(title);
        activitiesTitleLable_->setText(*activity.gActivityTitle);
    }
    const double titleBottom = title.maxY();
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    // With no sync data the host is passed as absent, and the image is set only if a URL still
    // results.
    if (auto url =
            ZQCGroupSafeValues::portraitURL(sync ? sync->userBigPhotoHost : std::nullopt, activity.activityPortrait)) {
        portraitImageView_->setImageWithURL(*url);
    }
    auto portrait = portraitImageView_->frame();
    portrait.origin.y = titleBottom + 6;
    portraitImageView_->setFrame(portrait);

    // Adds up the width the name has to leave free: the left margin, the ended note if shown and
    // 45 for the owner tag if shown.
    double running = kTitleLeft;
    const bool ended = ZQCGroupSafeValues::flagOf(activity.isEnd);
    activitiesStatusLable_->setHidden(!ended);
    auto status = activitiesStatusLable_->frame();
    if (ended) {
        status.origin.y = titleBottom + 8;
        running = status.width() + kTitleLeft;
    }
    const auto viewer = ZQCAccountSettings::sharedSettings()->getUserUID();
    // Both ids must be present before they are compared, or two missing ones would count as equal.
    const bool own = viewer && activity.userId && *viewer == *activity.userId;
    groupOwnerIcon_->setHidden(!own);
    auto owner = groupOwnerIcon_->frame();
    if (own) {
        owner.origin.y = titleBottom + 8;
        running += 45;
    }
    auto name = nameLable_->frame();
    if (ZQCGroupSafeValues::filled(activity.userName)) {
        nameLable_->setText("发起人：" + *activity.userName);
        nameLable_->sizeToFit();
        name = nameLable_->frame();
        // Example: w = 320, a note 90 wide and the tag shown give running = 18 + 90 + 45 = 153. A
        // name 200 wide is too long and is cut to 320 - 153 - 44 = 123, so the note ends at 299.
        if (running + name.width() > w)
            name.size.width = w - running - 18 - 20 - 6;
        name.origin.y = titleBottom + 8;
        nameLable_->setFrame(name);
    }
    // A hidden tag keeps its place, so the ended note starts 5 + 32 + 5 = 42 points after the name
    // in either case.
    owner.origin.x = name.maxX() + 5;
    groupOwnerIcon_->setFrame(owner);
    status.origin.x = owner.maxX() + 5;
    activitiesStatusLable_->setFrame(status);
}
