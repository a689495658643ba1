/*
 * Builds a group row once and refills it at each bind. setupUI makes the views at fixed places,
 * setObject fills in the texts and stacks the member count and the introduction under the name,
 * and layoutSubviews applies the current skin's colours. The portrait last asked for is remembered
 * between binds and decides whether a new load starts.
 */
#include "app/groups/ZQCForumGroupCell.h"

#include "app/items/ZQCIMGroupListItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Label.h"

namespace {

constexpr double kPortraitLeft = 10;
constexpr double kPortraitSide = 60;

std::shared_ptr<ui::Label> groupRowLabel(const ui::Rect& frame, const ui::Font& font) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    return label;
}

// Runs at every layout pass, so a colour that is already right is not set again.
void setColorWhereItDiffers(ui::Label& label, const ui::Color& color) {
    if (label.textColor() != color)
        label.setTextColor(color);
}

} // namespace

ZQCForumGroupCell::~ZQCForumGroupCell() {
    // The view exists only once setupUI has run; before that there is no load to cancel.
    if (portraitImageView_)
        portraitImageView_->cancelCurrentImageLoad();
}

void ZQCForumGroupCell::setupUI() {
    const double width = static_cast<double>(ZQCScreenWidth());
    setBackgroundColor(ui::Color::opaqueWhite());
    setCommonBackgroundColor();
    portraitImageView_ = ZQCImageView::create({kPortraitLeft, 9, kPortraitSide, kPortraitSide}, kGroupPortraitType);
    portraitImageView_->setContentMode(ui::ContentMode::ScaleToFill);
    contentView()->addSubview(portraitImageView_);
    const double textLeft = kPortraitLeft + kPortraitSide + 10;
    // The text starts at 10 + 60 + 10 = 80, so on a 320-point screen the name is 170 wide and ends
    // at 250.
    groupNameLable_ = groupRowLabel({textLeft, 11, width - 150, 20}, ui::Font::boldSystemFont(16));
    groupMemberNumLable_ = groupRowLabel({textLeft, 31, 170, 14}, ui::Font::systemFont(14));
    groupInfoLable_ = groupRowLabel({textLeft, 46, width - 102, 17}, ui::Font::systemFont(14));
    for (const auto& label : {groupNameLable_, groupMemberNumLable_, groupInfoLable_})
        contentView()->addSubview(label);
}

void ZQCForumGroupCell::setObject(const std::shared_ptr<base::Object>& object) {
    // The base class gets the object before its type is checked; for anything but a group the
    // row's own views keep what they showed.
    ZQCTableViewCell::setObject(object);
    auto item = std::dynamic_pointer_cast<ZQCIMGroupListItem>(object);
    if (!item)
        return;
    groupListItem_ = item;
    // A rebind with the same portrait keeps its load going: cancelling it
    // would leave the row without its picture.
    if (item->groupPortrait != currentPortrait_) {
        portraitImageView_->cancelCurrentImageLoad();
        currentPortrait_ = item->groupPortrait;
        portraitImageView_->setImageWithURL(currentPortrait_);
    }
    groupNameLable_->setText(item->groupName.value_or(""));

    // A missing number prints as nothing: 12 members without a limit read "12/".
    groupMemberNumLable_->setText(item->memberNum.value_or("") + "/" + item->maxMemberNum.value_or(""));
    // Fitting may change the height as well as the width, so the introduction is placed only after
    // it. With the name ending at 11 + 20 = 31 and a fitted height of 17, the count ends at 48 and
    // the introduction starts at 49.
    groupMemberNumLable_->sizeToFit();
    auto members = groupMemberNumLable_->frame();
    members.origin.y = groupNameLable_->frame().maxY();
    groupMemberNumLable_->setFrame(members);

    groupInfoLable_->setText(item->groupInfo.value_or(""));
    auto intro = groupInfoLable_->frame();
    intro.origin.y = members.maxY() + 1;
    groupInfoLable_->setFrame(intro);
}

void ZQCForumGroupCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
    setColorWhereItDiffers(*groupNameLable_, ZQCResColor::contColorForKey("B"));
    setColorWhereItDiffers(*groupMemberNumLable_, ZQCResColor::contColorForKey("C"));
    setColorWhereItDiffers(*groupInfoLable_, ZQCResColor::contColorForKey("D"));
}

ui::EdgeInsets ZQCForumGroupCell::tableViewCellBottomSeparatorInset() {
    // The line starts level with the portrait; the constant serves until the view has been made.
    return {0, portraitImageView_ ? portraitImageView_->frame().origin.x : kPortraitLeft, 0, 0};
}

ui::Color ZQCForumGroupCell::tableViewCellBottomSeparatorColor() {
    return ZQCResColor::bgLineColorForKey("B");
}
