/*
 * Lays out and fills one row of a group list. setupUI builds the subviews with starting frames,
 * and blindDataWithGroupListItem then writes an item's values into them and moves the member line,
 * stars and introduction to fit the text. For the user's own list, setUpMyGroupList has to run
 * before binding, since the flag it sets decides whether the binding touches the manager badge.
 * The bound item is kept, so that a tap on the portrait can open its group page.
 */
#include "app/groups/ZQCIMGroupListCell.h"

#include "app/groups/ZQCGroupCellParts.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCGroupSafeValues.h"

#include "app/items/ZQCIMGroupListItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr uint64_t kListCellPictureType = 8;
constexpr double kListCellPortraitLeft = 16;
constexpr double kListCellPortraitSide = 60;
// The stars carry tags 1001 to 1003, apart from the cell's own 101 and 102, so a lookup by tag
// finds the right view.
constexpr long kFirstStarTag = 1001;
constexpr long kStars = 3;
constexpr size_t kLongName = 12;
constexpr size_t kShownNameCharacters = 10;
// The group page opened from a portrait in the user's own list.
constexpr int kListCellPageType = 3;
constexpr int kFromMyGroups = 1;

} // namespace

using ZQCGroupCellParts::label;
using ZQCGroupCellParts::windowWidth;

// A portrait may still be loading when the cell goes away, so the load is cancelled here. The
// pointer is empty if setupUI never ran.
ZQCIMGroupListCell::~ZQCIMGroupListCell() {
    if (portraitImageView_)
        portraitImageView_->cancelCurrentImageLoad();
}

std::string ZQCIMGroupListCell::displayedName(const std::string& name) {
    // Counted in whole characters, so the cut never splits one.
    const auto boundaries = base::composedCharacterBoundaries(name);
    // The boundaries include both the start and the end of the name, hence one more than there are
    // characters: 12 characters give 13 boundaries.
    const size_t characters = boundaries.size() - 1;
    if (characters < kLongName)
        return name;
    // The boundary at index 10 is the UTF-16 offset just after the tenth character, even where a
    // character takes several units. A name of 11 characters is still shown whole.
    return base::substringUtf16(name, 0, boundaries[kShownNameCharacters]) + "...";
}

void ZQCIMGroupListCell::setupUI() {
    const double w = windowWidth();
    setBackgroundColor(ui::Color::opaqueWhite());
    portraitImageView_ = ZQCImageView::create({kListCellPortraitLeft, 9, kListCellPortraitSide, kListCellPortraitSide},
                                              kListCellPictureType);
    portraitImageView_->setContentMode(ui::ContentMode::ScaleToFill);
    portraitButton_ = ui::Button::create(ui::ButtonType::Custom, portraitImageView_->frame());
    portraitButton_->setTag(kPortraitButtonTag);
    portraitButton_->setHidden(true);
    // The handler captures a bare this and the target is weak, so the button, which the cell owns,
    // does not keep the cell alive in return.
    portraitButton_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { clickGroupProtrait(); },
        ui::ControlEvent::TouchUpInside);
    // 16 + 60 + 16 puts the text column at 92.
    const double left = portraitImageView_->frame().maxX() + 16;
    // The name ends at 92 + w - 150 = w - 58, two points before the manager badge at w - 56.
    groupNameLable_ = label({left, 11, w - 150, 20}, "B", 16);
    groupNameLable_->setFont(ui::Font::boldSystemFont(16));
    hostBadge_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_group_host"));
    auto badge = hostBadge_->frame();
    badge.origin = {w - 56, groupNameLable_->frame().minY() - 2};
    hostBadge_->setFrame(badge);
    hostBadge_->setTag(kHostBadgeTag);
    hostBadge_->setHidden(true);
    groupMemberNumLable_ = label({left, groupNameLable_->frame().maxY(), 170, 14}, "D", 14);
    // Has to come before the loop below, which adds groupGrade_ to the content view.
    createGradeView();
    groupInfoLable_ = label({left, groupMemberNumLable_->frame().maxY() + 1, w - 102, 17}, "D", 14);
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>>{
             portraitImageView_, portraitButton_, groupNameLable_, hostBadge_, groupMemberNumLable_, groupGrade_,
             groupInfoLable_})
        contentView()->addSubview(view);
}

void ZQCIMGroupListCell::createGradeView() {
    groupGrade_ = ui::View::create({0, 0, 46, 10});
    groupGrade_->setBackgroundColor(ui::Color::clear());
    const auto star = ZQCSkinImage::imageForKey("icon_star");
    for (long i = 0; i < kStars; ++i) {
        // Stars start at 0, 14 and 28, so the last one ends at 38, inside the 46 points of the
        // container.
        auto view = ui::ImageView::create(ui::Rect{static_cast<double>(i) * 14, 0, 10, 10});
        view->setImage(star);
        view->setTag(kFirstStarTag + i);
        groupGrade_->addSubview(view);
    }
}

void ZQCIMGroupListCell::setGroupGradeViewGrade(long grade) {
    if (grade < 0 || grade > kStars)
        return;
    for (long i = 0; i < kStars; ++i) {
        // With grade 2, the stars at 0 and 1 show and the one at 2 is hidden; grade 0 hides all
        // three.
        if (auto star = groupGrade_->viewWithTag(kFirstStarTag + i))
            star->setHidden(i >= grade);
    }
}

ui::EdgeInsets ZQCIMGroupListCell::tableViewCellBottomSeparatorInset() {
    // The left inset equals the portrait's left edge, so the separator starts in line with it.
    return {0, kListCellPortraitLeft, 0, 0};
}

void ZQCIMGroupListCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCIMGroupListCell::blindDataWithGroupListItem(const std::shared_ptr<ZQCIMGroupListItem>& item, bool) {
    if (!item)
        return;
    groupListItem_ = item;
    portraitImageView_->cancelCurrentImageLoad();
    if (item->groupPortrait != currentPortrait_) {
        currentPortrait_ = item->groupPortrait;
        portraitImageView_->setImageWithURL(currentPortrait_);
    }
    groupNameLable_->setText(displayedName(item->groupName.value_or("")));
    groupMemberNumLable_->setText(item->memberNum.value_or("") + "/" + item->maxMemberNum.value_or(""));
    // The label shrinks to its text because the stars are placed 6 points after its right edge: a
    // text 50 points wide ends at 142 and puts them at 148.
    groupMemberNumLable_->sizeToFit();
    auto members = groupMemberNumLable_->frame();
    members.origin.y = groupNameLable_->frame().maxY();
    groupMemberNumLable_->setFrame(members);
    auto stars = groupGrade_->frame();
    stars.origin = {members.maxX() + 6, members.minY() - 1};
    groupGrade_->setFrame(stars);
    groupInfoLable_->setText(item->groupInfo.value_or(""));
    auto info = groupInfoLable_->frame();
    // Taken from the fitted member label, whose height may have changed, so the introduction stays
    // one point below it.
    info.origin.y = members.maxY() + 1;
    groupInfoLable_->setFrame(info);
    // Official groups show no stars, whatever grade the item carries.
    if (item->groupType == std::to_string(ZQCGroupSafeValues::kOfficialGroupType))
        setGroupGradeViewGrade(0);
    else
        setGroupGradeViewGrade(ZQCGroupSafeValues::integerOf(item->groupGrade));
    // Only the value "1" shows the badge; a missing value hides it. In other lists it stays hidden
    // as setupUI left it.
    if (isMyGroupList_)
        hostBadge_->setHidden(item->isGroupManager != "1");
}

void ZQCIMGroupListCell::setUpMyGroupList() {
    portraitButton_->setHidden(false);
    isMyGroupList_ = true;
}

void ZQCIMGroupListCell::clickGroupProtrait() {
    // Without a bound item, a group ID and a filled name there is no page to open, and the tap
    // does nothing.
    if (!groupListItem_ || !groupListItem_->groupID || !ZQCGroupSafeValues::filled(groupListItem_->groupName))
        return;
    ZQCGroupDetailViewController::pushNavigationController(navigationController_.lock(), kListCellPageType,
                                                           groupListItem_->groupID, groupListItem_->groupName,
                                                           kFromMyGroups);
}
