/*
 * Builds and fills the head of the side menu: a round portrait, the name between a member icon and
 * a sex icon, the medals below and a hairline at the bottom. create() makes the subviews once and
 * fills them from the account settings; user records arrive later through
 * bindUserInfoModelWithItem() or updateHeaderViewWithCacheUserItem(), which share the show
 * methods. A new name only asks for a layout pass, and layoutSubviews() then places the portrait
 * first and the rest from it. Taps on the portrait and the medals go to the delegate.
 */
#include "app/shell/ZQCSideMenuHeaderView.h"

#include "app/shell/ZQCBadgeDot.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/ZQCMemberInfo.h"
#include "app/items/ZQCUserItem.h"
#include "app/media/ZQCWebImage.h"
#include "app/models/ZQCPersonalInfoManager.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/Hardware.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <algorithm>

namespace {

constexpr int64_t kMedalLayout = 2;
constexpr double kMemberIconTop = 82;
constexpr double kMemberIconHeight = 18;
constexpr double kBorderAlpha = 0.6;
constexpr double kLineAlpha = 0.3;
constexpr double kLineLeft = 24;
constexpr double kLineRight = 37;
constexpr double kNarrowPortraitLeft = 94;
constexpr double kPortraitLeftShare = 0.35;
constexpr double kDotInset = 2;
constexpr double kDotTop = 3;

bool placesPortraitByShare() {
    return Hardware::isIpad() || Hardware::isIphone6Normal() || Hardware::isIphone6Plus();
}

} // namespace

// One device pixel in points: 0.5 on a screen of scale 2.
double ZQCSideMenuHeaderView::hairline() {
    return 1 / ui::Screen::main().scale();
}

std::shared_ptr<ZQCSideMenuHeaderView> ZQCSideMenuHeaderView::create(const ui::Rect& frame) {
    auto view = std::shared_ptr<ZQCSideMenuHeaderView>(new ZQCSideMenuHeaderView(frame));
    // Runs once the shared_ptr owns the view, because the tap handlers take weak references to it,
    // which a constructor could not yet supply. A second run would add a second set of subviews.
    view->bindHeaderViewData();
    return view;
}

void ZQCSideMenuHeaderView::bindHeaderViewData() {
    setBackgroundColor(ui::Color::clear());
    portraitButton_ = ui::Button::create(ui::ButtonType::Custom, ui::Rect(0, 0, kPortraitSide, kPortraitSide));
    portraitButton_->setBackgroundColor(ui::Color::clear());
    portraitButton_->layer().setMasksToBounds(true);
    portraitButton_->layer().setBorderWidth(1);
    portraitButton_->addTarget(
        base::weakFrom(*this),
        [this](auto&&...) {
            if (auto delegate = delegate_.lock())
                delegate->jumpToPersonalProfile();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(portraitButton_);

    portraitImageView_ = ui::ImageView::create(portraitButton_->bounds());
    // The image covers the whole button, so it must let touches through for the button to receive
    // the tap.
    portraitImageView_->setUserInteractionEnabled(false);
    portraitImageView_->setImage(ZQCSkinImage::imageForKey(kPlaceholderKey));
    portraitButton_->addSubview(portraitImageView_);
    // Without a login no photo is asked for and the placeholder stays.
    if (ZQCAccountSettings::checkLogin())
        ZQCPersonalInfoManager::sharedInstance()->fillMyBigPhoto(portraitImageView_);

    headBadge_ = ZQCBadgeDot::create(0, 0);
    // The dot is a sibling of the button, not its child: the button clips to its rounded layer and
    // would cut off a dot near its corner.
    addSubview(headBadge_);

    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ZQCResFont::fontForKey("B"));
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(nameLabel_);

    // The width starts at 0 and the top holds only until the first layout; placeAroundName() reads
    // the width the icon has by then and centres it on the name.
    zshowIcon_ = ZQCZShowIcon::create(ui::Rect(0, kMemberIconTop, 0, kMemberIconHeight));
    zshowIcon_->setHidden(true);
    addSubview(zshowIcon_);

    sexImageView_ = ui::ImageView::create(ui::Rect(0, 0, kSexSide, kSexSide));
    addSubview(sexImageView_);

    medalBanner_ = ZQCMedalBannerView::createWithMedalLayout(kMedalLayout);
    medalBanner_->addGestureRecognizer(ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](auto&) {
        if (auto delegate = delegate_.lock())
            delegate->clickMedal();
    }));
    addSubview(medalBanner_);

    bottomLine_ = ui::View::create();
    bottomLine_->setUserInteractionEnabled(false);
    addSubview(bottomLine_);

    // The account's stored name and member state fill the head until a user record is bound.
    auto account = ZQCAccountSettings::sharedSettings();
    showName(account->getUserName().value_or(""), account->getUserIsMemFromLogin());
    updateHeaderViewBadge();
    setNeedsLayout();
}

double ZQCSideMenuHeaderView::portraitLeft() const {
    // A width of 300 gives a left edge of 105 on the devices placed by share; the others use 94
    // whatever the width.
    return placesPortraitByShare() ? kPortraitLeftShare * bounds().size.width : kNarrowPortraitLeft;
}

void ZQCSideMenuHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto box = bounds();
    // The portrait comes first, since the dot, the name and, through the name, the icons and
    // medals take their places from its frame. Colours are looked up again here, so a new layout
    // pass takes up whatever the keys give by then.
    portraitButton_->setFrame(ui::Rect(portraitLeft(), 0, kPortraitSide, kPortraitSide));
    // Round at every layout, whatever its size became.
    portraitButton_->layer().setCornerRadius(portraitButton_->frame().width() / 2);
    portraitButton_->layer().setBorderColor(
        ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, kBorderAlpha));
    portraitImageView_->setFrame(portraitButton_->bounds());
    const auto portrait = portraitButton_->frame();
    // The dot's right edge lies 2 points inside the portrait's right edge, and its top 3 points
    // below the portrait's top.
    headBadge_->setFrame(ui::Rect(portrait.maxX() - kDotInset - ZQCBadgeDot::kSide, portrait.minY() + kDotTop,
                                  ZQCBadgeDot::kSide, ZQCBadgeDot::kSide));
    ZQCBadgeDot::recolor(*headBadge_);
    bottomLine_->setBackgroundColor(ZQCResColor::colorForKey("G", ZQCResColor::ColorType::Content, kLineAlpha));
    // In a width of 300 the line runs from x 24 to 263, and it sits inside the bottom edge so that
    // the bounds still contain it.
    bottomLine_->setFrame(
        ui::Rect(kLineLeft, box.height() - hairline(), box.width() - kLineLeft - kLineRight, hairline()));
    placeAroundName();
}

void ZQCSideMenuHeaderView::placeAroundName() {
    const auto portrait = portraitButton_->frame();
    const auto fitted = nameLabel_->sizeThatFits({bounds().size.width, kNameHeight});
    // The fitted width is capped at the view's own, so a long name cannot grow wider than the
    // head. Centred under a portrait whose middle is at 130, a name 80 wide starts at 90.
    const double width = std::min(fitted.width, bounds().size.width);
    nameLabel_->setFrame(ui::Rect(portrait.midX() - width / 2, portrait.maxY() + kNameGap, width, kNameHeight));
    const auto name = nameLabel_->frame();
    auto icon = zshowIcon_->frame();
    // The icon's right edge is kept kIconGap left of the name, so a wider icon grows outwards. It
    // is placed even while hidden and needs no extra layout when shown at the same width.
    icon.origin.x = name.minX() - kIconGap - icon.width();
    icon.origin.y = name.midY() - icon.height() / 2;
    zshowIcon_->setFrame(icon);
    sexImageView_->setFrame(ui::Rect(name.maxX() + kIconGap, name.midY() - kSexSide / 2, kSexSide, kSexSide));
    auto medals = medalBanner_->frame();
    medals.origin.x = name.midX() - kMedalCentreShift - medals.width() / 2;
    medals.origin.y = name.maxY() + kMedalGap;
    medalBanner_->setFrame(medals);
}

void ZQCSideMenuHeaderView::showName(const std::string& name, bool member) {
    nameLabel_->setText(name);
    nameLabel_->setTextColor(member ? ZQCResColor::contColorForKey("H") : ZQCResColor::contColorForKey("G"));
    // The name's width decides where both icons and the medals go, so a new text needs a new
    // layout.
    setNeedsLayout();
}

void ZQCSideMenuHeaderView::showSex(const std::optional<std::string>& sex) {
    // A record that says nothing about the sex leaves the icon as it is.
    if (!sex)
        return;
    const int64_t value = base::longLongValue(*sex);
    // A value other than 1 or 2 clears the icon, whereas an absent value has already returned
    // above.
    sexImageView_->setImage(value == 1   ? ZQCSkinImage::imageForKey("icon_people_man")
                            : value == 2 ? ZQCSkinImage::imageForKey("icon_people_woman")
                                         : nullptr);
}

// The user must not be null; both callers return before this on a null record. They call
// showName() first, and the layout it requests places the banner.
void ZQCSideMenuHeaderView::showMedals(const std::shared_ptr<ZQCUserItem>& user) {
    medalBanner_->bindMedals(user->userIconInfoArray);
    // Shown even without medals; an empty banner takes no taps.
    medalBanner_->setHidden(false);
}

void ZQCSideMenuHeaderView::bindUserInfoModelWithItem(const std::shared_ptr<ZQCUserItem>& user) {
    // A null record changes nothing here, while updateHeaderViewWithCacheUserItem() falls back to
    // the account's data.
    if (!user)
        return;
    // An earlier load is cancelled first, so that its picture can't arrive late and replace the
    // one requested below.
    ZQCWebImage::cancelCurrentImageLoad(portraitImageView_);
    portraitImageView_->setImage(ZQCSkinImage::imageForKey(kPlaceholderKey));
    ZQCPersonalInfoManager::sharedInstance()->fillMyBigPhoto(portraitImageView_);
    std::string name = user->uNameShow.value_or("");
    // An empty name is treated like an absent one: both fall back to the account's name.
    if (name.empty())
        name = ZQCAccountSettings::sharedSettings()->getUserName().value_or("");
    // Membership arrives as text: an absent value or "0" means no member, "1" means a member.
    const bool member = user->isMem && base::longLongValue(*user->isMem) != 0;
    if (member) {
        const auto picture = user->payMemberInfo ? user->payMemberInfo->picURL : std::nullopt;
        // A member without a picture address leaves the icon as it was, shown or hidden; a
        // non-member hides it.
        if (picture && !picture->empty()) {
            zshowIcon_->bindItem(base::Array::create({base::Value(*picture)}));
            zshowIcon_->setHidden(false);
        }
    } else {
        zshowIcon_->setHidden(true);
    }
    showName(name, member);
    showSex(user->uSex);
    showMedals(user);
}

void ZQCSideMenuHeaderView::updateHeaderViewWithCacheUserItem(const std::shared_ptr<ZQCUserItem>& user) {
    ZQCWebImage::cancelCurrentImageLoad(portraitImageView_);
    const auto placeholder = ZQCSkinImage::imageForKey(kPlaceholderKey);
    // Without a record the placeholder and the account's name are shown, and the member icon, sex
    // icon and medals keep their state. A non-member's name is plain white here instead of the
    // colour under key "G".
    if (!user) {
        portraitImageView_->setImage(placeholder);
        auto account = ZQCAccountSettings::sharedSettings();
        nameLabel_->setText(account->getUserName().value_or(""));
        nameLabel_->setTextColor(account->getUserIsMemFromLogin() ? ZQCResColor::contColorForKey("H")
                                                                  : ui::Color::opaqueWhite());
        setNeedsLayout();
        return;
    }
    // The portrait comes from the record's own address here, whereas bindUserInfoModelWithItem()
    // asks the personal info manager for it.
    const auto address = user->uPhotoURL();
    if (address.empty())
        portraitImageView_->setImage(placeholder);
    else
        ZQCWebImage::setImageWithURL(portraitImageView_, address, placeholder);
    const bool member = user->isMem && base::longLongValue(*user->isMem) != 0;
    // The && binds before the ?:, so the picture is read only for a member whose payMemberInfo is
    // set, and payMemberInfo is never dereferenced when null.
    const auto picture = member && user->payMemberInfo ? user->payMemberInfo->picURL : std::nullopt;
    if (picture && !picture->empty()) {
        zshowIcon_->bindItem(base::Array::create({base::Value(*picture)}));
        zshowIcon_->setHidden(false);
    } else if (!member) {
        zshowIcon_->setHidden(true);
    }
    showName(user->uNameShow.value_or(""), member);
    showSex(user->uSex);
    showMedals(user);
}

void ZQCSideMenuHeaderView::validatePortraitImageView() {
    // Requests the photo again without cancelling a load or putting up the placeholder first,
    // unlike the two methods that take a record.
    ZQCPersonalInfoManager::sharedInstance()->fillMyBigPhoto(portraitImageView_);
}

void ZQCSideMenuHeaderView::updateHeaderViewBadge() {
    // The message state is read at the moment of the call and not watched here, so a later change
    // shows only after another call.
    headBadge_->setHidden(!ZQCNewMessageManager::getInstance()->checkPersonalCellRedPoint());
}
