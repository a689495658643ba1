/*
 * Fills the members row of a group page with a title, a count, a strip of portraits and an arrow.
 * loadView does the work and may be called again on the same cell: the fixed views are created on
 * the first call and kept, while the count text and the portraits are renewed on each call. The
 * background colour is set at setup and again on each layout.
 */
#include "app/groups/ZQCGroupDetailMemberCell.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr uint64_t kMemberPortraitType = 3;
constexpr double kMemberPortraitSide = 35;
// Distance between the left edges of two portraits: 35 for the picture and 7 for the gap.
constexpr double kMemberPortraitPitch = 42;

// Gives no host while there are no sync settings, so the caller has to cope with a missing value.
std::optional<std::string> memberPhotoHost() {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return sync ? sync->userSmallPhotoHost : std::nullopt;
}

} // namespace

std::shared_ptr<ZQCGroupDetailMemberCell> ZQCGroupDetailMemberCell::create() {
    return std::static_pointer_cast<ZQCGroupDetailMemberCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "ZQCGroupDetailMemberCell")));
}

void ZQCGroupDetailMemberCell::setupUI() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    setCommonBackgroundColor();
}

void ZQCGroupDetailMemberCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    setCommonBackgroundColor();
}

void ZQCGroupDetailMemberCell::loadView(const std::shared_ptr<base::Array>& members,
                                        const std::optional<std::string>& currentMember,
                                        const std::optional<std::string>& maxMember,
                                        const std::weak_ptr<ui::ViewController>& page) {
    const double width = static_cast<double>(getZQCWindowWidth());
    members_ = members;
    // Held weakly, so the cell does not keep the page alive.
    fromViewController_ = page;
    if (!titleLabel_) {
        titleLabel_ = ui::Label::create({20, 15, 50, 16});
        titleLabel_->setFont(ui::Font::boldSystemFont(16));
        titleLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
        titleLabel_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(titleLabel_);
    }
    titleLabel_->setText("群成员");
    if (!memberLabel_) {
        memberLabel_ = ui::Label::create({72, 15, 100, 15});
        memberLabel_->setFont(ui::Font::systemFont(14));
        memberLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
        memberLabel_->setBackgroundColor(ui::Color::clear());
        contentView()->addSubview(memberLabel_);
    }
    // A missing or empty number reads as 0: "12" and "200" give "(12/200)", two missing values
    // "(0/0)".
    const auto count = [](const std::optional<std::string>& text) {
        return text && !text->empty() ? *text : std::string("0");
    };
    memberLabel_->setText(base::format("(%@/%@)", count(currentMember), count(maxMember)));
    if (!memberView_) {
        memberView_ = ui::View::create({22, 40, width - 60, kMemberPortraitSide});
        memberView_->setBackgroundColor(ui::Color::clear());
        // Keeps the strip from taking touches, so that a tap on a portrait still counts as a tap
        // on the row.
        memberView_->setUserInteractionEnabled(false);
        contentView()->addSubview(memberView_);
    }
    // Walks a copy of the list, because removing a view changes the strip's own list during the
    // loop.
    for (const auto& portrait : std::vector(memberView_->subviews()))
        portrait->removeFromSuperview();
    if (members_) {
        // Counts portraits made, not entries read. An entry of another type is skipped without
        // leaving a gap or using up one of the six places.
        size_t shown = 0;
        for (const auto& value : *members_) {
            if (shown == kTabletPortraits)
                break;
            auto member = value.objectAs<ZQCIMMsgUserItem>();
            if (!member)
                continue;
            // Portraits start at 0, 42, 84 and so on; the sixth starts at 210 and ends at 245.
            auto portrait = ZQCImageView::create(
                {kMemberPortraitPitch * shown, 0, kMemberPortraitSide, kMemberPortraitSide}, kMemberPortraitType);
            portrait->setTag(kPortraitTagBase + static_cast<long>(shown));
            portrait->setImageWithURL(ZQCGroupSafeValues::portraitURL(memberPhotoHost(), member->portrait));
            memberView_->addSubview(portrait);
            ++shown;
        }
    }
    if (!accessView_) {
        accessView_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_arrow"));
        accessView_->setCenter({width - 25, 45});
        contentView()->addSubview(accessView_);
    }
}
