/*
 * Builds a person's row in one of three layouts and refills it for each user. The factories go
 * through make(), which stores the variant before setupUI() runs, because the variant decides the
 * labels' frames and which extra views exist. bindData() then fills the parts, and
 * configureContactSearchText() has to follow it, since it colours the name of the user bound
 * there. A press on the message button passes that same user to the delegate, if it is still
 * alive.
 */
#include "app/cells/ZQCPersonRelationCell.h"

#include "app/cells/ZQCSearchMatch.h"
#include "app/items/ZQCUserItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Font.h"
#include "platform/ui/text/Label.h"

namespace {

// The avatar placeholder of a person.
constexpr uint64_t kPersonPhotoType = 5;

std::shared_ptr<ui::Label> personLabel(const ui::Rect& frame, const ui::Font& font, const char* colorKey) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    label->setTextColor(ZQCResColor::contColorForKey(colorKey));
    return label;
}

const char* choiceImageKey(bool selected) {
    return selected ? "btn_choice_Friends_s" : "btn_choice_Friends_n";
}

} // namespace

std::shared_ptr<ZQCPersonRelationCell> ZQCPersonRelationCell::make(Variant variant,
                                                                   const std::string& reuseIdentifier) {
    auto init = ZQCCellInit::platform(ui::TableViewCellStyle::Default, reuseIdentifier);
    auto cell = std::shared_ptr<ZQCPersonRelationCell>(new ZQCPersonRelationCell(init));
    cell->variant_ = variant;
    cell->setupUI();
    return cell;
}

std::shared_ptr<ZQCPersonRelationCell>
ZQCPersonRelationCell::ZQCPersonRelationCellForFellow(const std::string& reuseIdentifier) {
    return make(Variant::Fellow, reuseIdentifier);
}

std::shared_ptr<ZQCPersonRelationCell>
ZQCPersonRelationCell::ZQCPersonRelationCellForChat(const std::string& reuseIdentifier) {
    return make(Variant::Chat, reuseIdentifier);
}

std::shared_ptr<ZQCPersonRelationCell>
ZQCPersonRelationCell::ZQCPersonRelationCellForAt(const std::string& reuseIdentifier) {
    return make(Variant::At, reuseIdentifier);
}

void ZQCPersonRelationCell::setupUI() {
    // The frame is built for the full screen width, and the selection mark is placed from its
    // right edge.
    auto width = static_cast<double>(ZQCScreenWidth());
    setBackgroundColor(ui::Color::clear());
    setFrame({0, 0, width, kRowHeight});
    contentView()->setFrame({0, 0, width, kRowHeight});
    userPhotoView_ = ZQCImageView::create({10, 10, 45, 45}, kPersonPhotoType);
    contentView()->addSubview(userPhotoView_);

    switch (variant_) {
    case Variant::Fellow:
        // Both labels end at 65 + 198 = 263, which keeps them clear of the button starting at 270.
        userNameLabel_ = personLabel({65, 12, 198, 18}, ui::Font::boldSystemFont(16), "B");
        userIntroLabel_ = personLabel({65, 37, 198, 16}, ui::Font::boldSystemFont(14), "D");
        setSelectionStyle(ui::TableViewCellSelectionStyle::Gray);
        chatButton_ = ui::Button::create(ui::ButtonType::Custom, {270, 10, 50, 50});
        chatButton_->setImage(ZQCSkinImage::imageForKey("icon_btn_news"));
        chatButton_->addTarget(
            base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { chatClicked(); },
            ui::ControlEvent::TouchUpInside);
        break;
    case Variant::Chat:
        userNameLabel_ = personLabel({65, 23, 243, 18}, ui::Font::boldSystemFont(16), "B");
        userIntroLabel_ = personLabel({65, 36, 243, 16}, ui::Font::systemFont(14), "D");
        break;
    case Variant::At:
        userNameLabel_ = personLabel({65, 12, 207, 18}, ui::Font::systemFont(16), "B");
        userIntroLabel_ = personLabel({65, 37, 207, 16}, ui::Font::systemFont(14), "D");
        // On a 320 wide screen the mark spans 277 to 300, 5 to the right of the labels' end at
        // 272.
        checkMarkImage_ = ui::ImageView::create({width - 43, 15, 23, 23});
        checkMarkImage_->setImage(ZQCSkinImage::imageForKey("icon_checkmark_n"));
        break;
    }
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{userNameLabel_, userIntroLabel_,
                                                                             chatButton_, checkMarkImage_}) {
        // Chat makes neither button nor mark, Fellow no mark and At no button, so the null ones
        // are skipped.
        if (view)
            contentView()->addSubview(view);
    }
}

// A null user is allowed and empties the row. hideChatButton has an effect only in the Fellow
// layout, the one with a button.
void ZQCPersonRelationCell::bindData(const std::shared_ptr<ZQCUserItem>& user, bool hideChatButton) {
    user_ = user;
    if (chatButton_)
        chatButton_->setHidden(hideChatButton);
    // A reused row shows nothing of the user it showed before.
    userPhotoView_->setImageWithURL(user ? std::optional<std::string>(user->uPhotoURL()) : std::nullopt);
    userNameLabel_->setText(user ? user->uNameShow.value_or("") : "");
    userIntroLabel_->setText(user ? user->uIntro.value_or("") : "");
    // The mark is a snapshot of isMemberSelected: after a later change the row must be bound
    // again, or its image set through checkMarkImage().
    if (checkMarkImage_)
        checkMarkImage_->setImage(ZQCSkinImage::imageForKey(choiceImageKey(user && user->isMemberSelected)));
}

void ZQCPersonRelationCell::configureContactSearchText(const std::optional<std::string>& searchText) {
    // Missing text leaves the label as bindData() set it, while an empty string still goes on to
    // highlightedName().
    if (!searchText)
        return;
    // Starts from the user's name and not from the label's text, so each new search text replaces
    // the earlier colouring.
    userNameLabel_->setAttributedText(
        ZQCSearchMatch::highlightedName(user_ ? user_->uNameShow.value_or("") : "", *searchText));
    userNameLabel_->sizeToFit();
}

void ZQCPersonRelationCell::chatClicked() {
    // The user handed over is null when the row was last bound without one, so the delegate has to
    // expect that.
    if (auto delegate = delegate_.lock())
        delegate->selectedPerson(user_);
}

uint64_t ZQCPersonRelationCell::tableViewCellSeparatorLocation() {
    return user_ ? user_->itemSeparatorLocation : ZQCCellSeparatorNone;
}

void ZQCPersonRelationCell::layoutSubviews() {
    ZQCTableViewCell::layoutSubviews();
    // Set again on each layout pass, after the base class has done its part; setupUI() itself
    // gives the row only a clear colour.
    setCommonBackgroundColor();
}
