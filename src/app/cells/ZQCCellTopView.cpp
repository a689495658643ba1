/*
 * Builds and binds the author line of a row. The create functions settle whether the portrait
 * shows, setupSubViews makes the views, and bindData lays the line out from left to right, placing
 * views from the frames of those before them. The order of its steps therefore matters: the name
 * is sized first, reloadUserInfo puts the badge and sex icon after it, and reloadMedalBanner reads
 * which of them are showing to find where the medals start. Taps are passed to the weakly held
 * delegate and do nothing without one.
 */
#include "app/cells/ZQCCellTopView.h"

#include "app/cells/ZQCLevelIconView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/ZQCMedalItem.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/Url.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

using namespace FMExtension;

namespace {

// Missing notice settings count as not hidden, so the portrait shows.
bool portraitsHidden() {
    const auto& notice = ZQCSyncSettings::getInstance()->noticeConfig;
    return notice && notice->titleShow == 1;
}

} // namespace

std::shared_ptr<ZQCCellTopView> ZQCCellTopView::create(const ui::Rect& frame) {
    return create(frame, !portraitsHidden());
}

std::shared_ptr<ZQCCellTopView> ZQCCellTopView::create(const ui::Rect& frame, bool showImage) {
    // The subviews are made after construction because setupSubViews takes a shared pointer to the
    // view, and none exists yet while the constructor runs.
    std::shared_ptr<ZQCCellTopView> view(new ZQCCellTopView(frame, showImage));
    view->setupSubViews();
    return view;
}

double ZQCCellTopView::cellTopViewHeight(const ZQCPBTopViewItem*) {
    return 44;
}

void ZQCCellTopView::setupSubViews() {
    auto self = std::static_pointer_cast<ZQCCellTopView>(sharedView());
    std::weak_ptr<ZQCCellTopView> weak = self;

    portraitImageView_ = ZQCImageView::create({kLeftMargin, 15, 30, 30}, kPortraitType);
    portraitImageView_->setImageDelegate(std::weak_ptr<ZQCImageViewDelegate>(self));
    addSubview(portraitImageView_);
    if (isShowProfileImage_) {
        setLeft(*portraitImageView_, kLeftMargin);
    } else {
        // Even hidden, the portrait stays the anchor of the line: with its right edge at 5,
        // bindData starts the name at 5 + 6 = 11, plus any room for the decoration icons.
        setRight(*portraitImageView_, 5);
        portraitImageView_->setHidden(true);
    }

    nameLable_ = ui::Label::create({right(*portraitImageView_) + 8, 13, 20, 14});
    // The name button sits inside this label, so the label has to let touches through to it.
    nameLable_->setUserInteractionEnabled(true);
    nameLable_->setBackgroundColor(ui::Color::clear());
    nameLable_->setTextColor(ZQCResColor::contColorForKey("F"));
    nameLable_->setFont(ZQCResFont::fontForKey("D"));
    addSubview(nameLable_);

    nameBtn_ = ui::Button::create(ui::ButtonType::Custom, nameLable_->bounds());
    nameBtn_->setBackgroundColor(ui::Color::clear());
    // The view owns the button, so the handler holds the view weakly; a strong capture would keep
    // both alive for good.
    nameBtn_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto view = weak.lock())
                view->userNameTapped();
        },
        ui::ControlEvent::TouchUpInside);
    nameLable_->addSubview(nameBtn_);

    zshowIcon_ = ZQCZShowIcon::create({left(*nameLable_), 13, 0, 16});
    zshowIcon_->clickFrom("pb");
    addSubview(zshowIcon_);

    forumManagerImageView_ = ui::ImageView::create({right(*nameLable_) + 6, top(*zshowIcon_) + 1, 16, 16});
    addSubview(forumManagerImageView_);

    levelIconView_ = ZQCLevelIconView::create({left(*nameLable_) + width(*nameLable_) + 2, top(*zshowIcon_) + 1, 25, 15});
    levelIconView_->setHidden(true);
    addSubview(levelIconView_);

    medalBanner_ = ZQCMedalBannerView::createWithMedalLayout(1);
    setLeft(*medalBanner_, left(*nameBtn_) + width(*nameBtn_) + 3.5);
    addSubview(medalBanner_);

    timeLable_ = ui::Label::create({left(*nameLable_), bottom(*nameLable_) + 6, 20, 14});
    timeLable_->setBackgroundColor(ui::Color::clear());
    timeLable_->setTextColor(ZQCResColor::contColorForKey("D"));
    timeLable_->setFont(ZQCResFont::fontForKey("E"));
    addSubview(timeLable_);
}

// Joins host and profile with nothing between them, so any slash has to come with one of the two.
// Without sync data the profile stands alone and must then parse as an address itself.
std::optional<std::string> ZQCCellTopView::portraitURL(const ZQCPBTopViewItem& item) const {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    std::string url = (sync ? sync->userBigPhotoHost.value_or("") : "") + item.profile.value_or("");
    if (!base::Url::parse(url))
        return std::nullopt;
    return url;
}

void ZQCCellTopView::bindData(const std::shared_ptr<ZQCPBTopViewItem>& item, int64_t portraitWidth) {
    if (!item)
        return;
    topItem_ = item;
    if (isShowProfileImage_) {
        setSize(*portraitImageView_, {static_cast<double>(portraitWidth), static_cast<double>(portraitWidth)});
        setLeft(*portraitImageView_, kLeftMargin);
        portraitImageView_->setHidden(false);
        // Without an address the placeholder shows, and the rest of the line
        // is bound all the same: a reused line never keeps another author.
        portraitImageView_->setImageWithURL(portraitURL(*item));
    } else {
        setRight(*portraitImageView_, 5);
        portraitImageView_->setHidden(true);
    }

    // The result d is the room kept for the decoration icons. With a portrait 30 wide and d = 20,
    // the name starts at 15 + 30 + 6 + 20 = 71 and the icons end there.
    const double d = zshowIcon_->bindItem(item->zshowIcon);
    setLeft(*nameLable_, left(*portraitImageView_) + width(*portraitImageView_) + 6 + d);
    setRight(*zshowIcon_, left(*nameLable_));

    nameLable_->setTextColor(ZQCResColor::contColorForKey(d > 0 ? "H" : "F"));
    nameLable_->setText(item->nameShow.value_or(""));
    nameLable_->sizeToFit();
    // sizeToFit has just changed the label, so the button inside is fitted again; otherwise the
    // tappable part would keep the width of the former name.
    nameBtn_->setFrame(nameLable_->bounds());

    const bool hasDecorations = item->zshowIcon && !item->zshowIcon->empty();
    // The time lines up with the leftmost thing after the portrait: the decoration icons when the
    // record has some, else the name.
    setLeft(*timeLable_, hasDecorations ? left(*zshowIcon_) : left(*nameLable_));
    timeLable_->setText(item->time.value_or(""));
    timeLable_->sizeToFit();
    // From the name each time, so a reused line does not creep down.
    setTop(*timeLable_, bottom(*nameLable_) + 6 + (portraitWidth == 35 ? 3 : 0));

    // These two go after the name has its final frame, and in this order: the medal row starts
    // from the sex icon or level badge as reloadUserInfo leaves them.
    reloadUserInfo(*item);
    reloadMedalBanner(*item);
}

// Shows at most one badge, the manager's before the level's, and then the sex icon after it. Both
// branches set both hidden flags, so a reused line drops the badge of its former author.
void ZQCCellTopView::reloadUserInfo(const ZQCPBTopViewItem& item) {
    if (base::integerValue(item.isManager.value_or("")) == 1) {
        forumManagerImageView_->setImage(
            ZQCSkinImage::imageForKey(item.managerType == "manager" ? "forum_manager" : "forum_manager_associate"));
        setLeft(*forumManagerImageView_, right(*nameLable_) + 2);
        forumManagerImageView_->setHidden(false);
        levelIconView_->setHidden(true);
    } else {
        forumManagerImageView_->setHidden(true);
        if (item.iUserLevel) {
            levelIconView_->setHidden(false);
            levelIconView_->setLevelId(item.iUserLevel, 1);
            setLeft(*levelIconView_, left(*nameLable_) + width(*nameLable_) + 2);
        } else {
            levelIconView_->setHidden(true);
        }
    }

    if (!userSexImageView_) {
        userSexImageView_ = ui::ImageView::create({0, 0, 16, 16});
        addSubview(userSexImageView_);
    }
    const int32_t gender = base::integerValue(item.iUserGender.value_or(""));
    // Gender 2 gets no icon when the author's medals include "meizhi_level". That case, like any
    // other gender value, hides the icon and ends here, its frame left as it was.
    if (gender == 1) {
        userSexImageView_->setImage(ZQCSkinImage::imageForKey("icon_people_man"));
    } else if (gender == 2 && !authorHasGirlMedalWithItem(item)) {
        userSexImageView_->setImage(ZQCSkinImage::imageForKey("icon_people_woman"));
    } else {
        userSexImageView_->setHidden(true);
        return;
    }
    // With no badge the icon follows the name by 5 points. Its top still comes from the hidden
    // manager image, since that view keeps the height on the line it was given at setup.
    if (levelIconView_->isHidden() && forumManagerImageView_->isHidden()) {
        setLeft(*userSexImageView_, right(*nameLable_) + 5);
        setTop(*userSexImageView_, top(*forumManagerImageView_));
    } else {
        const auto& anchor = levelIconView_->isHidden() ? static_cast<ui::View&>(*forumManagerImageView_)
                                                        : static_cast<ui::View&>(*levelIconView_);
        setLeft(*userSexImageView_, right(anchor) + 5);
        setTop(*userSexImageView_, top(anchor));
    }
    userSexImageView_->setHidden(false);
}

// Finds the start x of the medals from the views showing before them, limits the row's width to
// what is left of the line, and hides the row when there are no medals.
void ZQCCellTopView::reloadMedalBanner(const ZQCPBTopViewItem& item) {
    float x = 0;
    if (userSexImageView_ && !userSexImageView_->isHidden())
        x = static_cast<float>(left(*userSexImageView_)) + 16;
    else
        x = static_cast<float>(left(*nameLable_) + width(*nameLable_) +
                               (levelIconView_->isHidden() ? 0 : width(*levelIconView_)));

    if (item.userMedals && !item.userMedals->empty()) {
        medalBanner_->setHidden(false);
        // For a view 320 wide and x = 120 this leaves 320 - 120 - 15 = 185. A floor other than the
        // first gives up 50 more (135), and the floor owner's another 28 (107).
        float maxWidth = static_cast<float>(width(*this)) - x - 15;
        if (base::integerValue(item.iFloorNum.value_or("")) != 1)
            maxWidth -= 50;
        if (item.isFloorOwner)
            maxWidth -= 28;
        medalBanner_->setMaxWidth(maxWidth);
        // The recognizer is made once and kept, because the method runs at each bind and would
        // otherwise stack up recognizers, sending clickMedal several times for one tap.
        if (!medalTap_) {
            std::weak_ptr<ZQCCellTopView> weak = std::static_pointer_cast<ZQCCellTopView>(sharedView());
            medalTap_ = ui::TapGestureRecognizer::create(weak, [weak](ui::TapGestureRecognizer&) {
                if (auto view = weak.lock())
                    view->jumpToBadgeDetail();
            });
            medalBanner_->addGestureRecognizer(medalTap_);
        }
        medalBanner_->bindMedals(item.userMedals);
    } else {
        medalBanner_->setHidden(true);
    }

    // Long names on the narrowest phones leave little room on the activity
    // rows, whose badge takes part of the line.
    const size_t nameLength = base::utf16Length(nameLable_->text());
    auto owner = delegate();
    // Length is counted in UTF-16 units: on a screen 320 wide a name of 5 leaves the medals 40
    // points, a longer one 20, in place of the width bound above.
    if (ui::Screen::main().bounds().width() == 320 && nameLength >= 5 && owner && owner->isActivityThreadCell())
        setWidth(*medalBanner_, nameLength == 5 ? 40 : 20);
    setLeft(*medalBanner_, x);
    setTop(*medalBanner_, top(*levelIconView_));
}

// Entries that are not ZQCMedalItem records are passed over; a missing medal list counts as no
// such medal.
bool ZQCCellTopView::authorHasGirlMedalWithItem(const ZQCPBTopViewItem& item) {
    if (!item.userMedals)
        return false;
    for (const auto& medal : *item.userMedals)
        if (auto record = medal.objectAs<ZQCMedalItem>(); record && record->iconName == "meizhi_level")
            return true;
    return false;
}

void ZQCCellTopView::setZshowFrom(std::optional<std::string> source) {
    zshowIcon_->clickFrom(std::move(source));
}

// Reached through the image delegate set in setupSubViews. The portrait is the only image view
// given this delegate here, so the argument is not looked at.
void ZQCCellTopView::handleClickImageView(ZQCImageView&) {
    clickProfile();
}

void ZQCCellTopView::clickProfile() {
    if (auto owner = delegate())
        owner->clickUserPortrait(*portraitImageView_);
}

void ZQCCellTopView::userNameTapped() {
    if (auto owner = delegate())
        owner->clickUserName();
}

void ZQCCellTopView::jumpToBadgeDetail() {
    if (auto owner = delegate())
        owner->clickMedal();
}
