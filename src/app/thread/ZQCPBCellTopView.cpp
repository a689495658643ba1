/*
 * Builds a floor's author bar on top of the base author line and runs the action panel that slides
 * out of the expand button. Binding a floor resets clickNum_, and a zero there makes the next tap
 * build the panel anew from the bound item. A tap then goes through clickFavoriateAndCommentBtn,
 * which picks the direction from btnExpanded_ and uses isAnimate_ to drop taps while a slide runs.
 * The panel's own buttons tell the delegate first and then go through that same toggle.
 */
#include "app/thread/ZQCPBCellTopView.h"

#include "app/cells/ZQCLevelIconView.h"
#include "app/cells/ZQCMedalBannerView.h"
#include "app/cells/ZQCZShowIcon.h"
#include "app/items/ZQCPBTopViewItem.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "mxp/ui/FMExtensionGeometry.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

using namespace FMExtension;

namespace {

// A missing type reads as empty and so counts as no forum role; the strings "1" and "2" alone
// pass.
bool itemManagesForum(const ZQCPBTopViewItem& item) {
    const auto type = item.forumOwnerType.value_or("");
    return type == "1" || type == "2";
}

// The caps keep their size while the middle of the picture stretches. A key without a picture
// gives null, which goes on to the caller.
std::shared_ptr<const ui::Image> stretched(std::string_view key, const ui::EdgeInsets& caps) {
    auto image = ZQCSkinImage::imageForKey(key);
    return image ? image->resizableImage(caps) : nullptr;
}

} // namespace

// Building takes two steps because setupSubViews calls sharedView(), which needs a shared_ptr that
// already owns the view. None exists yet while the constructor runs.
std::shared_ptr<ZQCPBCellTopView> ZQCPBCellTopView::create(const ui::Rect& frame, bool showImage) {
    std::shared_ptr<ZQCPBCellTopView> view(new ZQCPBCellTopView(frame, showImage));
    view->setupSubViews();
    return view;
}

// The base set-up has to come first, since the floor label is placed from nameLable().
void ZQCPBCellTopView::setupSubViews() {
    ZQCCellTopView::setupSubViews();
    floorNumLable_ = ui::Label::create({left(*nameLable()), bottom(*nameLable()) + 6, 20, 14});
    floorNumLable_->setBackgroundColor(ui::Color::clear());
    floorNumLable_->setTextColor(ZQCResColor::contColorForKey("D"));
    floorNumLable_->setFont(ZQCResFont::fontForKey("E"));
    addSubview(floorNumLable_);

    favoriteAndCommentBtn_ = ui::Button::create(ui::ButtonType::Custom, {0, 3, 40, 40});
    favoriteAndCommentBtn_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_floor_more_n"));
    favoriteAndCommentBtn_->setBackgroundImage(ZQCSkinImage::imageForKey("btn_floor_more_s"),
                                               ui::ControlState::Highlighted);
    // Replaces the x of 0 given above: on a screen 320 wide the right edge lands at 305 and the 40
    // wide button starts at 265.
    setRight(*favoriteAndCommentBtn_, static_cast<double>(getZQCScreenWidth()) - 15);
    std::weak_ptr<ZQCPBCellTopView> weak = std::static_pointer_cast<ZQCPBCellTopView>(sharedView());
    // The view owns the button and the button owns this handler, so a strong capture would form a
    // cycle and keep the bar alive.
    favoriteAndCommentBtn_->addTarget(
        weak,
        [weak](auto&&...) {
            if (auto view = weak.lock())
                view->clickFavoriateAndCommentBtn();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(favoriteAndCommentBtn_);
}

// Gives null both when there is no delegate and when the delegate is of the base kind only, so
// callers test the result before each message.
std::shared_ptr<ZQCPBCellTopViewDelegate> ZQCPBCellTopView::pbDelegate() const {
    return std::dynamic_pointer_cast<ZQCPBCellTopViewDelegate>(delegate());
}

// Reads the number as text from the bound item; with no item the answer is false.
bool ZQCPBCellTopView::isFirstFloor() const {
    const auto& item = topItem();
    return item && base::integerValue(item->iFloorNum.value_or("")) == 1;
}

void ZQCPBCellTopView::setShouldHideFavoriteAndCommentBtn(bool value) {
    if (shouldHideFavoriteAndCommentBtn_ == value)
        return;
    shouldHideFavoriteAndCommentBtn_ = value;
    // The new value reaches the button in layoutSubviews, not here.
    setNeedsLayout();
}

void ZQCPBCellTopView::layoutSubviews() {
    ZQCCellTopView::layoutSubviews();
    // Same rule as in bindData: a first floor hides the button whatever the flag says, so clearing
    // the flag does not bring it back there.
    favoriteAndCommentBtn_->setHidden(shouldHideFavoriteAndCommentBtn_ || isFirstFloor());
}

// A null item leaves the bar showing what it showed before. The order of steps matters: the floor
// label is sized and placed first, because the time label takes its left edge from it.
void ZQCPBCellTopView::bindData(const std::shared_ptr<ZQCPBTopViewItem>& item, int64_t portraitWidth) {
    if (!item)
        return;
    // Runs ahead of the rest, which measures against the base's views and reads the floor through
    // topItem().
    ZQCCellTopView::bindData(item, portraitWidth);
    // Makes the next tap on the expand button rebuild the panel; until then the earlier panel view
    // stays in place.
    clickNum_ = 0;

    floorNumLable_->setText("第" + item->iFloorNum.value_or("") + "楼");
    floorNumLable_->sizeToFit();
    const bool hasDecorations = item->zshowIcon && !item->zshowIcon->empty();
    // The number lines up with the decorations when the item has some, otherwise with the name.
    setLeft(*floorNumLable_, hasDecorations ? left(*zshowIcon()) : left(*nameLable()));
    setTop(*floorNumLable_, bottom(*nameLable()) + 6);

    const bool firstFloor = isFirstFloor();
    floorNumLable_->setHidden(firstFloor);
    favoriteAndCommentBtn_->setHidden(firstFloor || shouldHideFavoriteAndCommentBtn_);
    // On the first floor the number is hidden and the time takes its place. On others it follows
    // 10 points after the number, which is why sizeToFit had to run before.
    setLeft(*timeLable(), firstFloor ? left(*floorNumLable_) : right(*floorNumLable_) + 10);

    timeLable()->setText(item->time.value_or(""));
    timeLable()->sizeToFit();
    // The base line already moved the time 3 points down for the top view's
    // portrait; its floor line sits 3 lower still.
    if (portraitWidth == 35)
        setTop(*timeLable(), top(*timeLable()) + 3);
    reloadUserFloorInfoWithItem(*item);
    setNeedsLayout();
}

// Shows or hides the starter mark and hangs it 5 points to the right of one anchor view. The mark
// is made once and then reused, so a floor by someone else has to hide it explicitly.
void ZQCPBCellTopView::reloadUserFloorInfoWithItem(const ZQCPBTopViewItem& item) {
    if (!item.isFloorOwner) {
        if (floorOwnerImageView_)
            floorOwnerImageView_->setHidden(true);
        return;
    }
    if (!floorOwnerImageView_) {
        floorOwnerImageView_ = ui::ImageView::create({0, 0, 28, 16});
        floorOwnerImageView_->setImage(ZQCSkinImage::imageForKey("icon_floor_host"));
        addSubview(floorOwnerImageView_);
    }
    floorOwnerImageView_->setHidden(false);
    const int64_t gender = base::integerValue(item.iUserGender.value_or(""));
    const ui::View* anchor = nullptr;
    double extraTop = 0;
    // The first match wins: a visible medal banner, then the gender picture for 1 or 2, then the
    // level icon if it shows, then the forum manager mark, and the name when none of these
    // applies. A visible level icon is chosen even if the manager mark shows too.
    if (!medalBanner()->isHidden()) {
        anchor = medalBanner().get();
    } else if (gender == 1 || gender == 2) {
        anchor = userSexImageView().get();
    } else if (levelIconView()->isHidden() && forumManagerImageView()->isHidden()) {
        anchor = nameLable().get();
    } else if (levelIconView()->isHidden()) {
        anchor = forumManagerImageView().get();
        extraTop = 1;
    } else {
        anchor = levelIconView().get();
    }
    setLeft(*floorOwnerImageView_, right(*anchor) + 5);
    setTop(*floorOwnerImageView_, top(*anchor) + extraTop);
}

// With forum type "1" on floor 5 this is true in an ordinary cell but false when isFloorPbCell is
// set, unless one of the two user flags holds. Floor 1 is refused even to those who pass both
// tests.
bool ZQCPBCellTopView::showsManagerButton(const ZQCPBTopViewItem& item, bool isFloorPbCell) {
    const bool ownOrStarted = item.currentUsrIsFloorOwner || item.isCurrentUserAuthor;
    if (isFloorPbCell && !ownOrStarted)
        return false;
    if (!itemManagesForum(item) && !ownOrStarted)
        return false;
    return base::integerValue(item.iFloorNum.value_or("")) != 1;
}

const char* ZQCPBCellTopView::managerButtonImageName(const ZQCPBTopViewItem& item) {
    // This case goes ahead of the forum role. Otherwise the role decides: type "2" gives the
    // manage picture, and an author without a role gets the delete picture.
    if (item.currentUsrIsFloorOwner && !item.isCurrentUserAuthor)
        return "icon_more_gag";
    return itemManagesForum(item) ? "icon_floor_more_manage_n" : "icon_floor_more_delete_n";
}

// The action is a member pointer called through a weak reference, so a tap after the bar is gone
// does nothing.
std::shared_ptr<ui::Button> ZQCPBCellTopView::makePanelButton(const ui::Rect& frame,
                                                              void (ZQCPBCellTopView::*action)()) {
    const ui::EdgeInsets caps{0, 8, 0, 8};
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setBackgroundImage(stretched("btn_floor_more_btn_n", caps));
    button->setBackgroundImage(stretched("btn_floor_more_btn_s", caps), ui::ControlState::Highlighted);
    std::weak_ptr<ZQCPBCellTopView> weak = std::static_pointer_cast<ZQCPBCellTopView>(sharedView());
    button->addTarget(
        weak,
        [weak, action](auto&&...) {
            if (auto view = weak.lock())
                ((*view).*action)();
        },
        ui::ControlEvent::TouchUpInside);
    return button;
}

// The shut panel has no width and sits 4 points left of the expand button. With that button at 265
// its x is 261; opening moves x to 36 with width 225, so the right edge stays at 261.
ui::Rect ZQCPBCellTopView::closedPanelFrame() const {
    return {left(*favoriteAndCommentBtn_) - 4, top(*favoriteAndCommentBtn_), 0, 40};
}

void ZQCPBCellTopView::setupFavoriteAndCommentView() {
    // Keeps the panel built since the last bind. The caller raises clickNum_ after this call, so
    // the first tap still gets through.
    if (clickNum_ != 0)
        return;
    const auto& item = topItem();
    if (favoriteAndCommentView_)
        favoriteAndCommentView_->removeFromSuperview();
    favoriteAndCommentView_ = ui::ImageView::create(closedPanelFrame());
    favoriteAndCommentView_->setImage(stretched("btn_floor_more_bg", {15, 15, 15, 15}));
    favoriteAndCommentView_->setUserInteractionEnabled(true);
    // Without clipping, the buttons would show outside the panel while its width is 0.
    favoriteAndCommentView_->setClipsToBounds(true);
    addSubview(favoriteAndCommentView_);
    bringSubviewToFront(favoriteAndCommentView_);

    auto titled = [](ui::Button& button, const char* image, const char* title) {
        button.setImage(ZQCSkinImage::imageForKey(image));
        button.setTitle(title);
        button.setTitleColor(ui::Color::opaqueWhite());
        button.titleLabel()->setFont(ui::Font::systemFont(12));
        button.setContentEdgeInsets({0, -10, 0, 0});
    };
    // False without an item, so the report button is the fallback and the item is read further
    // down only when it exists.
    const bool manager = item && showsManagerButton(*item, isFloorPbCell_);
    firstPanelButton_ =
        makePanelButton({5, 0, 35, 40}, manager ? &ZQCPBCellTopView::managerPost : &ZQCPBCellTopView::reportPost);
    firstPanelButton_->setImage(
        ZQCSkinImage::imageForKey(manager ? managerButtonImageName(*item) : "icon_floor_report"));
    favoriteAndCommentView_->addSubview(firstPanelButton_);

    // The three buttons cover 5 to 40, 45 to 130 and 135 to 220, which leaves a margin of 5 in the
    // panel's 225. A change to one width has to be matched in kPanelWidth.
    favorBtn_ = makePanelButton({right(*firstPanelButton_) + 5, 0, 85, 40}, &ZQCPBCellTopView::addFavor);
    const bool favoured = item && item->isFavoriate;
    titled(*favorBtn_, favoured ? "icon_floor_more_mark_s" : "icon_floor_more_mark_n", "收藏");
    favoriteAndCommentView_->addSubview(favorBtn_);

    auto comment = makePanelButton({right(*favorBtn_) + 5, 0, 85, 40}, &ZQCPBCellTopView::startCommet);
    titled(*comment, "icon_floor_more_reply_n", "评论");
    favoriteAndCommentView_->addSubview(comment);
}

void ZQCPBCellTopView::clickFavoriateAndCommentBtn() {
    if (isAnimate_)
        return;
    // Stays set until the slide's completion clears it, so a second tap cannot start an opposite
    // slide halfway.
    isAnimate_ = true;
    setupFavoriteAndCommentView();
    ++clickNum_;
    ui::Rect target = closedPanelFrame();
    if (!btnExpanded_) {
        target = {target.x() - kPanelWidth, target.y(), kPanelWidth, 40};
        if (auto owner = pbDelegate())
            owner->favoriteAndCommentBtnClicked();
    }
    // The slide keeps its own reference and goes on moving this panel even if the field is given a
    // new one.
    auto panel = favoriteAndCommentView_;
    std::weak_ptr<ZQCPBCellTopView> weak = std::static_pointer_cast<ZQCPBCellTopView>(sharedView());
    ui::ViewAnimation::animate(
        kAnimationDuration, [panel, target] { panel->setFrame(target); },
        [weak](bool) {
            auto view = weak.lock();
            if (!view)
                return;
            view->isAnimate_ = false;
            // Flipped at the end of the slide, so the delegate gets the status once the panel has
            // arrived, while favoriteAndCommentBtnClicked went out before it moved.
            view->btnExpanded_ = !view->btnExpanded_;
            if (auto owner = view->pbDelegate())
                owner->updateFavoriteAndCommentBtnStatus(view->btnExpanded_);
        });
}

// The delegate hears false before any early return, even if no panel was ever built. Both values
// of the flag run the same slide: false gives way to a slide already running, true clears
// btnExpanded_ at once.
void ZQCPBCellTopView::dismissFavoriteAndCommentView(bool animated) {
    if (auto owner = pbDelegate())
        owner->updateFavoriteAndCommentBtnStatus(false);
    if (!animated && isAnimate_)
        return;
    if (animated)
        btnExpanded_ = false;
    if (!favoriteAndCommentView_) {
        btnExpanded_ = false;
        return;
    }
    auto panel = favoriteAndCommentView_;
    const ui::Rect target = closedPanelFrame();
    std::weak_ptr<ZQCPBCellTopView> weak = std::static_pointer_cast<ZQCPBCellTopView>(sharedView());
    ui::ViewAnimation::animate(
        kAnimationDuration, [panel, target] { panel->setFrame(target); },
        [weak](bool) {
            if (auto view = weak.lock())
                view->btnExpanded_ = false;
        });
}

// The delegate is told first, then the toggle shuts the open panel. The star picture is not
// touched here; starredAnimated and unstarredAnimated change it.
void ZQCPBCellTopView::addFavor() {
    if (auto owner = pbDelegate())
        owner->favorPost();
    clickFavoriateAndCommentBtn();
}

void ZQCPBCellTopView::startCommet() {
    if (auto owner = pbDelegate())
        owner->commentPost();
    clickFavoriateAndCommentBtn();
}

void ZQCPBCellTopView::managerPost() {
    if (auto owner = pbDelegate())
        owner->managerPost();
    clickFavoriateAndCommentBtn();
}

void ZQCPBCellTopView::reportPost() {
    if (auto owner = pbDelegate())
        owner->reportPost();
    clickFavoriateAndCommentBtn();
}

void ZQCPBCellTopView::starredAnimated(bool) {
    // There is no button before the panel is first built; a later build takes the picture from the
    // item's isFavoriate.
    if (favorBtn_)
        favorBtn_->setImage(ZQCSkinImage::imageForKey("icon_floor_more_mark_s"));
}

void ZQCPBCellTopView::unstarredAnimated(bool) {
    if (favorBtn_)
        favorBtn_->setImage(ZQCSkinImage::imageForKey("icon_floor_more_mark_n"));
}
