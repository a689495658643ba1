/*
 * Shows a member's portrait with a name under it. create builds the subviews at the origin,
 * layoutBarOrgSubView then places them for the current width, and setMemberSubViewItem fills them.
 * Placement doesn't depend on the content, so the last two can run in either order.
 */
#include "app/forumheader/ZQCBarOrgMemberSubView.h"

#include "app/items/ZQCBarOrgMemberInfoItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr double kPortraitSize = 45;
constexpr double kMemberNameWidth = 75;

} // namespace

std::shared_ptr<ZQCBarOrgMemberSubView> ZQCBarOrgMemberSubView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCBarOrgMemberSubView>(new ZQCBarOrgMemberSubView(frame));
    view->setUp();
    return view;
}

void ZQCBarOrgMemberSubView::setUp() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("D"));
    photoImageView_ = ZQCImageView::create({0, 0, kPortraitSize, kPortraitSize}, 4);
    avaterCoverView_ = ui::ImageView::create({0, 0, kPortraitSize, kPortraitSize});
    avaterCoverView_->setImage(ZQCSkinImage::imageForKey("bg_yuan"));
    // The cover is a child of the portrait, so it moves along when the portrait is laid out.
    photoImageView_->addSubview(avaterCoverView_);
    nameLabel_ = ui::Label::create({0, 0, kMemberNameWidth, 14});
    nameLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    nameLabel_->setBackgroundColor(ui::Color::clear());
    nameLabel_->setFont(ui::Font::systemFont(12));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    addSubview(photoImageView_);
    addSubview(nameLabel_);
}

// For a width of 80 the portrait goes to x 17.5 and the name to x 2.5, y 70 (15 + 45 + 10). Call
// this again after the width changes.
void ZQCBarOrgMemberSubView::layoutBarOrgSubView() {
    const double width = frame().size.width;
    auto photo = photoImageView_->frame();
    photo.origin = {(width - kPortraitSize) / 2, 15};
    photoImageView_->setFrame(photo);
    auto name = nameLabel_->frame();
    name.origin = {(width - kMemberNameWidth) / 2, photo.maxY() + 10};
    nameLabel_->setFrame(name);
}

void ZQCBarOrgMemberSubView::setMemberSubViewItem(const ZQCBarOrgMemberInfoItem& member) {
    photoImageView_->setImageWithURL(member.uSmallPhotoURL());
    // A missing name clears the text left by the previous member.
    nameLabel_->setText(member.userName.value_or(""));
}
