/*
 * Fills and lays out one member row: avatar, name, a time chosen by the sort order, and a check
 * box in batch edit. setupUI creates the views and must run before bindData fills them;
 * layoutSubviews slides the column between its browsing and edit positions. Whether batch edit is
 * on is read from the enclosing list, so a row outside a list gets the fallback its caller passes.
 * The mark is kept in the member item, and bindData sets the box from it.
 */
#include "app/groups/ZQCGroupUserListViewCell.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCGroupUserListMainColView.h"
#include "app/groups/ZQCIMGroupListPullingRefreshTableView.h"

#include "app/items/ZQCIMGroupUserListItem.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/core/MXPExtensionRelativeTime.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kRowAnimationSeconds = 0.25;
constexpr double kDateWidth = 74;

// Values other than 1 and 2 fall back to loginTime. The result refers into the member, so it must
// not outlive it.
const std::optional<std::string>& timeOfOrder(const ZQCIMGroupUserListItem& member, int sortType) {
    if (sortType == 1)
        return member.lastReplyTime;
    if (sortType == 2)
        return member.inTime;
    return member.loginTime;
}

} // namespace

std::shared_ptr<ZQCGroupUserListViewCell> ZQCGroupUserListViewCell::create(const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCGroupUserListViewCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
}

void ZQCGroupUserListViewCell::setupUI() {
    const double width = static_cast<double>(getZQCWindowWidth());
    setFrame({0, 0, width, kRowHeight});
    contentView()->setFrame({0, 0, width, kRowHeight});
    colView_ = ZQCGroupUserListMainColView::create();
    contentView()->addSubview(colView_);
    // On a window 320 wide the label starts at 320 - 10 - 74 = 236 and ends 10 short of the right
    // edge.
    labelDate_ = ui::Label::create(ui::Rect{width - 10 - kDateWidth, 12, kDateWidth, 15});
    labelDate_->setFont(ui::Font::systemFont(12));
    labelDate_->setTextColor(ZQCResColor::contColorForKey("C"));
    labelDate_->setTextAlignment(ui::TextAlignment::Right);
    labelDate_->setBackgroundColor(ui::Color::clear());
    contentView()->addSubview(labelDate_);
}

void ZQCGroupUserListViewCell::setCheckBoxImg(std::shared_ptr<const ui::Image> noCheck,
                                              std::shared_ptr<const ui::Image> checked) {
    colView_->setCheckImages(std::move(noCheck), std::move(checked));
}

void ZQCGroupUserListViewCell::bindData(const std::shared_ptr<ZQCIMGroupUserListItem>& member, int sortType) {
    userListItem_ = member;
    // A null member leaves the old texts and picture standing, but the separator location becomes
    // none, since it is read from userListItem_.
    if (!member)
        return;
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    // A portrait key is one checked segment behind the host, or nothing.
    colView_->imgPortrait()->setImageWithURL(
        ZQCGroupSafeValues::portraitURL(sync ? sync->userSmallPhotoHost : std::nullopt, member->portrait));
    std::string name = member->nickName.value_or("");
    if (name.empty())
        name = member->userName.value_or("");
    colView_->setName(name.empty() ? " " : name);
    const auto& time = timeOfOrder(*member, sortType);
    // An absent, empty or zero time is not formatted. Sort order 1 then shows "尚未发言", the others a
    // blank.
    if (time && !time->empty() && base::longLongValue(*time) > 0)
        labelDate_->setText(MXPExtension::convertDateIntervalToStringWith(base::Value(*time)));
    else
        labelDate_->setText(sortType == 1 ? "尚未发言" : " ");
    // The fallback is true because a row may be bound before it is placed in a list; with false,
    // that binding would wipe the member's mark. Known to be outside batch edit, the row clears
    // the mark instead.
    if (canBatchEdit_ && isParentViewInBatchEdit(true))
        colView_->setChecked(member->isChecked);
    else
        member->isChecked = false;
    // The box shows only once the column has moved aside; until then layoutSubviews reveals it.
    colView_->imgCheckBox()->setHidden(!(canBatchEdit_ && colView_->frame().x() > ZQCGroupUserListMainColView::kOriX));
}

void ZQCGroupUserListViewCell::resetCheckedState() {
    // Box and member are cleared together, otherwise the next bindData in batch edit would bring
    // the mark back.
    colView_->setChecked(false);
    if (userListItem_)
        userListItem_->isChecked = false;
}

bool ZQCGroupUserListViewCell::isParentViewInBatchEdit(bool fallback) const {
    // The list holds its rows directly or through one wrapping view.
    auto parent = superview();
    // Looks at the parent and the grandparent only, then gives up and returns the fallback.
    for (int level = 0; parent && level < 2; ++level, parent = parent->superview()) {
        if (auto list = std::dynamic_pointer_cast<ZQCIMGroupListPullingRefreshTableView>(parent))
            return list->isBatchEdit();
    }
    return fallback;
}

uint64_t ZQCGroupUserListViewCell::tableViewCellSeparatorLocation() {
    return userListItem_ ? userListItem_->itemSeparatorLocation : ZQCCellSeparatorNone;
}

void ZQCGroupUserListViewCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // Here the fallback is false, so a row outside a list is laid out as when browsing.
    const bool editing = isParentViewInBatchEdit(false);
    auto col = colView_;
    const bool box = canBatchEdit_;
    if (editing) {
        // The closure holds the column rather than the cell, so the column outlives the cell if
        // need be. Only x changes, and a repeated layout aims at the same 55.
        ui::ViewAnimation::animate(kRowAnimationSeconds, [col] {
            auto frame = col->frame();
            frame.origin.x = ZQCGroupUserListMainColView::kOffXWithCheckBox;
            col->setFrame(frame);
        });
        col->imgCheckBox()->setHidden(!box);
    } else if (col->frame().x() > ZQCGroupUserListMainColView::kOriX) {
        // Reached only when the column is still shifted, so ordinary layouts while browsing start
        // no animation.
        ui::ViewAnimation::animate(kRowAnimationSeconds, [col] {
            auto frame = col->frame();
            frame.origin.x = ZQCGroupUserListMainColView::kOriX;
            col->setFrame(frame);
        });
        col->imgCheckBox()->setHidden(true);
    }
    setCommonBackgroundColor();
}
