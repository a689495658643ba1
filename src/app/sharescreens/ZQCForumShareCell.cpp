/*
 * Draws one group in the share picker. setupUI() creates the views once with provisional frames;
 * setObject() then fills them for each group and places the member count, stars and introduction
 * again, because the stars follow the measured width of the count. The stars and the owner mark
 * are created hidden and shown only as the group's data asks.
 */
#include "app/sharescreens/ZQCForumShareCell.h"

#include "app/items/ZQCIMGroupListItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/Utf16.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kPortraitSide = 62;
// The left inset, the portrait and a gap: 10 + 62 + 10 puts the texts at 82.
constexpr double kTextLeft = 10 + kPortraitSide + 10;
constexpr size_t kWholeNameLength = 11;
constexpr size_t kCutNameLength = 10;
constexpr ui::Color kGreyText = ui::Color::hex(0x767676);

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, const ui::Font& font) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    return label;
}

} // namespace

// Lengths are in UTF-16 units, so most emoji count as two. A name of 11 units stays whole; one of
// 12 becomes its first 10 units and three dots.
std::string ZQCForumShareCell::shownGroupName(const std::string& name) {
    if (base::utf16Length(name) <= kWholeNameLength)
        return name;
    return base::substringUtf16(name, 0, kCutNameLength) + "...";
}

ZQCForumShareCell::~ZQCForumShareCell() {
    // The portrait is null if setupUI() never ran.
    if (portraitImageView_)
        portraitImageView_->cancelCurrentImageLoad();
}

void ZQCForumShareCell::setupUI() {
    const double width = static_cast<double>(getZQCWindowWidth());
    setBackgroundColor(ui::Color::opaqueWhite());
    portraitImageView_ = ZQCImageView::create({10, 10, kPortraitSide, kPortraitSide}, kGroupPortraitType);
    portraitImageView_->setContentMode(ui::ContentMode::ScaleToFill);
    contentView()->addSubview(portraitImageView_);
    groupNameLable_ = rowLabel({kTextLeft, 12, width - 150, 20}, ui::Font::boldSystemFont(16));
    groupNameLable_->setTextColor(ZQCResColor::contColorForKey("B"));
    // The size is left at zero because setObject() fits the label to its text.
    groupMemberNumLable_ = rowLabel({kTextLeft, 37, 0, 0}, ui::Font::systemFont(13));
    groupMemberNumLable_->setTextColor(kGreyText);
    groupInfoLable_ = rowLabel({kTextLeft, 56, width - 102, 16}, ui::Font::systemFont(13));
    groupInfoLable_->setTextColor(kGreyText);
    for (const auto& label : {groupNameLable_, groupMemberNumLable_, groupInfoLable_})
        contentView()->addSubview(label);

    groupGrade_ = ui::View::create({0, 0, 46, 10});
    groupGrade_->setBackgroundColor(ui::Color::clear());
    // Stars are 10 wide with gaps of 4, so the last ends at 38, inside the 46 of their holder.
    for (double x : {0.0, 14.0, 28.0}) {
        auto star = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_star"));
        star->setFrame({x, 0, 10, 10});
        star->setHidden(true);
        groupGrade_->addSubview(star);
        stars_.push_back(star);
    }
    contentView()->addSubview(groupGrade_);

    ownerMark_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_group_host"));
    auto mark = ownerMark_->frame();
    // Only the origin is replaced; the mark keeps the size it was created with.
    mark.origin = {width - 56, groupNameLable_->frame().minY() - 2};
    ownerMark_->setFrame(mark);
    ownerMark_->setHidden(true);
    contentView()->addSubview(ownerMark_);
}

void ZQCForumShareCell::setObject(const std::shared_ptr<base::Object>& object) {
    ZQCTableViewCell::setObject(object);
    auto group = std::dynamic_pointer_cast<ZQCIMGroupListItem>(object);
    // An object that is not a group reaches the base class only, and the row's own views stay as
    // they are.
    if (!group)
        return;
    groupData_ = group;
    // A reused row may still be loading the previous group's portrait, which could otherwise land
    // in this one.
    portraitImageView_->cancelCurrentImageLoad();
    portraitImageView_->setImageWithURL(group->groupPortrait);
    groupNameLable_->setText(shownGroupName(group->groupName.value_or("")));

    // "12" and "100" show as "12/100"; a missing limit leaves "12/".
    groupMemberNumLable_->setText(group->memberNum.value_or("") + "/" + group->maxMemberNum.value_or(""));
    // The fit must come before the frame is read, as the stars are placed from its right edge. A
    // count 40 wide starts at 82 and ends at 122, so the stars begin at 128.
    groupMemberNumLable_->sizeToFit();
    auto members = groupMemberNumLable_->frame();
    members.origin = {kTextLeft, groupNameLable_->frame().maxY() + 5};
    groupMemberNumLable_->setFrame(members);

    auto grade = groupGrade_->frame();
    grade.origin = {members.maxX() + 6, members.minY() - 1};
    groupGrade_->setFrame(grade);
    showGrade(group->groupGrade, group->groupType);

    groupInfoLable_->setText(group->groupInfo.value_or(""));
    auto intro = groupInfoLable_->frame();
    // The introduction follows the fitted height: a count at 37 that is 16 high puts it at 56.
    intro.origin.y = members.maxY() + 3;
    groupInfoLable_->setFrame(intro);

    ownerMark_->setHidden(!(isMyGroupList_ && group->isGroupManager == "1"));
}

void ZQCForumShareCell::showGrade(const std::optional<std::string>& grade,
                                  const std::optional<std::string>& groupType) {
    // Groups of type 4 have no grade.
    const std::string value = groupType == "4" ? "0" : grade.value_or("0");
    // Only a single digit from 0 to 3 passes, which the subtraction below relies on.
    if (value != "0" && value != "1" && value != "2" && value != "3")
        return;
    const size_t count = static_cast<size_t>(value[0] - '0');
    // Each star is set either way, so a reused row loses surplus ones: grade "2" shows indexes 0
    // and 1 and hides 2.
    for (size_t i = 0; i < stars_.size(); ++i)
        stars_[i]->setHidden(i >= count);
}

size_t ZQCForumShareCell::shownStars() const {
    size_t shown = 0;
    for (const auto& star : stars_)
        shown += star->isHidden() ? 0 : 1;
    return shown;
}

void ZQCForumShareCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}
