/*
 * Keeps one set of views per row and refills it for each friend: setupUI makes the views without
 * positions, bindData loads a user into them, and layoutSubviews places them. Placement runs from
 * left to right, each view starting from the right edge of the one before it, so the order of the
 * steps there matters. The search colouring works on the user already bound, so it has to follow
 * bindData.
 */
#include "app/cells/ZQCFriendListCell.h"

#include "app/cells/ZQCSearchMatch.h"
#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <cmath>

std::shared_ptr<ZQCFriendListCell> ZQCFriendListCell::create(const std::string& reuseIdentifier) {
    return std::static_pointer_cast<ZQCFriendListCell>(
        cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier)));
}

void ZQCFriendListCell::setupUI() {
    auto width = static_cast<double>(ZQCScreenWidth());
    setFrame({0, 0, width, kRowHeight});
    contentView()->setFrame({0, 0, width, kRowHeight});
    checkMarkImageView_ = ui::ImageView::create();
    photoView_ = ZQCImageView::create({0, 0, 40, 40}, 5);
    nameLabel_ = ui::Label::create();
    nameLabel_->setBackgroundColor(ui::Color::clear());
    nameLabel_->setFont(ui::Font::systemFont(16));
    nameLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    genderIcon_ = ui::ImageView::create();
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{checkMarkImageView_, photoView_, nameLabel_, genderIcon_})
        contentView()->addSubview(view);
}

// A null user is accepted and clears the row: no photo URL, an empty name, the unselected mark and
// no gender icon. The selection mark is read from the user here, so a later change of
// isMemberSelected needs another bind to show.
void ZQCFriendListCell::bindData(const std::shared_ptr<ZQCUserItem>& user) {
    userItem_ = user;
    photoView_->setImageWithURL(user ? std::optional<std::string>(user->uPhotoURL()) : std::nullopt);
    nameLabel_->setText(user ? user->uNameShow.value_or("") : "");
    checkMarkImageView_->setImage(
        ZQCSkinImage::imageForKey(user && user->isMemberSelected ? "btn_choice_Friends_s" : "btn_choice_Friends_n"));
    // A reused row never keeps the icon of the friend it showed before.
    if (user && user->uSex)
        genderIcon_->setImage(ZQCSkinImage::imageForKey(*user->uSex == "1" ? "cent_icon_boy_n" : "cent_icon_girl_n"));
    else
        genderIcon_->setImage(nullptr);
    // The name's width decides where the gender icon goes, so the row is laid out now that the
    // text is known.
    layoutSubviews();
}

void ZQCFriendListCell::configureContactSearchText(const std::optional<std::string>& searchText) {
    if (!searchText)
        return;
    // Starts from the bound user's plain name, not from the label's text, so each new search
    // replaces the colouring of the last one.
    nameLabel_->setAttributedText(
        ZQCSearchMatch::highlightedName(userItem_ ? userItem_->uNameShow.value_or("") : "", *searchText));
    nameLabel_->sizeToFit();
}

void ZQCFriendListCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    double height = bounds().size.height;
    // In a 56-point row the mark takes x 15 to 40 at y 15, since 31 / 2 is floored; the photo then
    // takes x 55 to 95 at y 8, and the name starts at 109.
    checkMarkImageView_->setFrame({15, std::floor((height - 25) / 2), 25, 25});
    double markRight = checkMarkImageView_->frame().maxX();
    photoView_->setFrame({markRight + 15, std::floor((height - 40) / 2), 40, 40});
    // The name is measured against a 190 by 32 box and rounded up, so the label is never a
    // fraction of a point narrower than its text.
    auto measured = ui::TextEngine::current()->sizeOfText(nameLabel_->text(), nameLabel_->font(), {190, 32});
    ui::Size name{std::ceil(measured.width), std::ceil(measured.height)};
    nameLabel_->setFrame(
        {photoView_->frame().maxX() + 14, std::floor((height - name.height) / 2), name.width, name.height});
    genderIcon_->setFrame({nameLabel_->frame().maxX(), std::floor((height - 18) / 2) - 3, 18, 18});
    setCommonBackgroundColor();
}
