/*
 * Lays out the avatar, name and check box of a member row, and keeps the box image in step with
 * the checked flag. create builds the subviews at once, so the setters can rely on them. Images
 * and flag may be set in either order, as the box is redrawn from the stored values each time.
 */
#include "app/groups/ZQCGroupUserListMainColView.h"

#include "app/themes/ZQCResColor.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>

namespace {

constexpr double kColWidth = 196;
constexpr double kColHeight = 63;
constexpr double kAvatarSide = 45;
constexpr double kNameLeft = 55;
constexpr uint64_t kPersonAvatarType = 4;

} // namespace

std::shared_ptr<ZQCGroupUserListMainColView> ZQCGroupUserListMainColView::create() {
    std::shared_ptr<ZQCGroupUserListMainColView> view(
        new ZQCGroupUserListMainColView(ui::Rect{kOriX, 0, kColWidth, kColHeight}));
    view->build();
    return view;
}

void ZQCGroupUserListMainColView::build() {
    setBackgroundColor(ui::Color::clear());
    imgPortrait_ =
        ZQCImageView::create({0, (kColHeight - kAvatarSide) / 2, kAvatarSide, kAvatarSide}, kPersonAvatarType);
    addSubview(imgPortrait_);
    labelName_ = ui::Label::create();
    labelName_->setFont(ui::Font::systemFont(16));
    labelName_->setTextColor(ZQCResColor::contColorForKey("B"));
    labelName_->setBackgroundColor(ui::Color::clear());
    addSubview(labelName_);
    // The box sits left of the view, in the room edit mode opens.
    imgCheckBox_ = ui::ImageView::create(ui::Rect{-40, 19, 25, 25});
    // With the view at x 55 the box spans 15 to 40 of the row; at x 10 it would span -30 to -5, so
    // it starts hidden.
    imgCheckBox_->setHidden(true);
    addSubview(imgCheckBox_);
}

void ZQCGroupUserListMainColView::setCheckImages(std::shared_ptr<const ui::Image> noCheck,
                                                 std::shared_ptr<const ui::Image> checked) {
    noCheckImg_ = std::move(noCheck);
    checkedImg_ = std::move(checked);
    // Applies the current flag again, so that new images show at once.
    setChecked(isChecked_);
}

void ZQCGroupUserListMainColView::setChecked(bool checked) {
    isChecked_ = checked;
    imgCheckBox_->setImage(checked ? checkedImg_ : noCheckImg_);
}

void ZQCGroupUserListMainColView::setName(const std::string& name) {
    labelName_->setText(name);
    // The generous 1000 lets the label report its full text width. A text 20 high is then centred
    // at (63 - 20) / 2 = 21.5.
    const auto size = labelName_->sizeThatFits({1000, kColHeight});
    labelName_->setFrame({kNameLeft, (kColHeight - size.height) / 2, size.width, size.height});
}
