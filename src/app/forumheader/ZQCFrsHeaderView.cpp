/*
 * Builds the forum page's header and keeps it in step with one forum's data. loadView() creates
 * either the star or the common layout once; bindData() then stores the forum record, initData()
 * sets the like and sign-in controls from it, and the layout pass that follows writes the texts,
 * places the labels and badges and applies the colours. Recommended forums are not stored
 * separately: they live in the answer held by the like request's model, so dropping that model
 * drops them too. An optional activity banner sits on top and is fed from headInfo_. Taps leave
 * through the controller, the delegate or a screen command.
 */
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"
#include "app/forumheader/ZQCRecommendHeaderViewDelegate.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCFrsExperienceView.h"
#include "app/items/ZQCActivityHeadImgItem.h"
#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCRecommendItem.h"
#include "app/media/NSStringUtilsUrls.h"
#include "app/messageconfig/ZQCForumDetailMessageDataConfig.h"
#include "app/messageconfig/ZQCSignCalendarMessageDataConfig.h"
#include "app/models/ZQCFrsCommitModule.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCBannerCoverImageView.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <vector>

namespace {

constexpr int32_t kHeaderStatType = 2;
constexpr int32_t kHeaderEventStatType = 100;
constexpr double kAvatarSide = 80;
constexpr double kHeaderButtonWidth = 100;
constexpr double kHeaderButtonHeight = 30;
constexpr double kBadgeSide = 18;
// A badge's side of 18 plus a gap of 3, the same gap that follows the forum's name.
constexpr double kBadgeStep = 21;
constexpr double kTitleBarHeight = 30;
// How far above its final place the experience bubble starts before it drops down.
constexpr double kExperienceDrop = 15;
// A fixed colour, so unlike the button's other title colours it does not vary with the skin.
const ui::Color kDisabledSignTitle = ui::Color::rgba(0.70, 0.72, 0.73);

double headerLayoutWidth() {
    return static_cast<double>(ZQCScreenWidth());
}

// The picture is looked up on each call, so calling again after a skin change fetches it anew.
std::shared_ptr<const ui::Image> headerStretched(const char* key, const ui::EdgeInsets& insets) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), insets);
}

// Without `text` the label is left without a text for a later layout pass to fill.
std::shared_ptr<ui::Label> headerLabel(const ui::Rect& frame, const ui::Font& font, const char* text = nullptr) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    if (text)
        label->setText(text);
    return label;
}

// Flags arrive as number text: "1" is on, "0" or a missing value is off.
bool headerFlag(const std::optional<std::string>& text) {
    return text && base::longLongValue(*text) != 0;
}

// The width is practically unlimited, so the result is the text's full width on one line.
double textWidthOf(const ui::Label& label, double height) {
    return label.sizeThatFits({1e6, height}).width;
}

} // namespace

// loadView() takes weak pointers to the view, which requires a shared_ptr that already owns it.
// That is why it runs here and not in the constructor.
std::shared_ptr<ZQCFrsHeaderView> ZQCFrsHeaderView::create(const ui::Rect& frame, int64_t headType) {
    auto view = std::shared_ptr<ZQCFrsHeaderView>(new ZQCFrsHeaderView(frame, headType));
    view->loadView();
    return view;
}

// Stops the banner's timer and cancels both requests, so that they do not outlast the header.
ZQCFrsHeaderView::~ZQCFrsHeaderView() {
    if (bannerCoverImageView_)
        bannerCoverImageView_->invalideTimerForDealloc();
    dropRequests();
}

// Runs once per header. The callbacks use a plain `this` and depend on the weak owner passed
// beside them to end with the view.
void ZQCFrsHeaderView::loadView() {
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kUpdateSignInfoNotification, nullptr,
        [this](const base::Notification& notification) { resignSuccess(notification); });
    // Pictures follow the skin when it changes; a layout pass only colours,
    // since a fresh picture would ask for another pass.
    base::NotificationCenter::defaultCenter().addObserverSafely(
        base::weakFrom(*this), kResSwitchNotification, nullptr, [this](const base::Notification&) {
            // The pictures are renewed here, and the layout pass requested next recolours the rest
            // through applySkin().
            restyleImages();
            setNeedsLayout();
        });
    if (isStarBar())
        loadStarBarView();
    else
        loadCommonBarView();
}

void ZQCFrsHeaderView::styleLikeButton() {
    const ui::EdgeInsets caps{0, 6, 0, 6};
    likeBtn_->setBackgroundImage(headerStretched("btn_like_n", caps));
    likeBtn_->setBackgroundImage(headerStretched("btn_like_s", caps), ui::ControlState::Highlighted);
    likeBtn_->setBackgroundImage(headerStretched("btn_like_d", caps), ui::ControlState::Disabled);
    likeBtn_->setImage(ZQCSkinImage::imageForKey("icon_like"));
    likeBtn_->setImage(ZQCSkinImage::imageForKey("icon_like"), ui::ControlState::Highlighted);
}

// The normal and disabled states share one background, so a disabled button differs by its grey
// title. The icon is not set here; the callers choose it.
void ZQCFrsHeaderView::styleSignButton() {
    const auto background = headerStretched("btn_sign_n", {0, 6, 0, 6});
    signBtn_->setBackgroundImage(background);
    signBtn_->setBackgroundImage(background, ui::ControlState::Disabled);
    signBtn_->setBackgroundImage(headerStretched("btn_pb_tabbar_s", {14, 5, 14, 5}), ui::ControlState::Highlighted);
    signBtn_->setImageEdgeInsets({0, 0, 0, 6});
    signBtn_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
    signBtn_->setTitleColor(ZQCResColor::linkTipColorForKey("C"), ui::ControlState::Highlighted);
    signBtn_->setTitleColor(kDisabledSignTitle, ui::ControlState::Disabled);
}

// The horizontal positions given here are starting values: layoutSubviews() moves the labels and
// buttons to 101 once there is a forum. The vertical positions stay, so they must be right here.
// Without a banner the avatar covers 12 to 92 and the button row starts at 62.
void ZQCFrsHeaderView::loadCommonBarView() {
    const double width = frame().width();
    const double layoutWidth = headerLayoutWidth();
    // Under an activity banner the header row moves down by the banner's
    // height: pictures with their title bar, or pictures alone.
    const double banner = headType_ == 1 ? kTitledBannerHeight : headType_ == 2 ? kPicturesBannerHeight : 0;
    // The banner is added first, so the header's other subviews come in front of it.
    if (banner > 0)
        loadActivityInfoView({0, 0, width, banner});
    const double top = banner + 12;
    baHeadView_ = ZQCImageView::create({12, top, kAvatarSide, kAvatarSide}, 2);
    baHeadView_->setUserInteractionEnabled(true);
    // The avatar and the name lead to the same place; both need user interaction switched on for
    // their taps to arrive.
    baHeadView_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { gotoBarInfo(); }));
    baNameLabel_ = headerLabel({97, top, layoutWidth - 164, 21}, ZQCResFont::fontForKey("B"));
    baNameLabel_->setUserInteractionEnabled(true);
    baNameLabel_->addGestureRecognizer(
        ui::TapGestureRecognizer::create(base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { gotoBarInfo(); }));
    followLabel_ = headerLabel({97, top + 21 + 5, 24, 19}, ui::Font::systemFont(12), "关注");
    const auto follow = followLabel_->frame();
    memberNumLabel_ = headerLabel({follow.maxX() + 5, follow.y() - 2, 50, 21}, ui::Font::systemFont(14));
    postLabel_ = headerLabel({memberNumLabel_->frame().maxX() + 10, follow.y(), 24, 19}, ui::Font::systemFont(12),
                             "贴子");
    threadNumLabel_ =
        headerLabel({postLabel_->frame().maxX() + 5, follow.y() - 2, 70, 21}, ui::Font::systemFont(14));

    // The like, level and sign-in row ends level with the avatar's bottom.
    const double rowTop = baHeadView_->frame().maxY() - kHeaderButtonHeight;
    likeBtn_ = ui::Button::create(ui::ButtonType::Custom, {97, rowTop, kHeaderButtonWidth, kHeaderButtonHeight});
    likeBtn_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { doLike(); }, ui::ControlEvent::TouchUpInside);
    styleLikeButton();
    likeBtn_->setTitle(std::string("关注"));
    likeBtn_->titleLabel()->setFont(ui::Font::systemFont(12));

    // Takes exactly the place of the like button. showLikeArea() shows one of the two and hides
    // the other, so their frames have to stay equal.
    levelView_ = ZQCFrsLevelView::create({97, rowTop, kHeaderButtonWidth, kHeaderButtonHeight});
    levelView_->setHidden(true);
    levelView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { levelTapped(); }));

    signBtn_ = ui::Button::create(ui::ButtonType::Custom,
                                  {likeBtn_->frame().maxX() + 12, rowTop, kHeaderButtonWidth, kHeaderButtonHeight});
    styleSignButton();
    for (auto state : {ui::ControlState::Normal, ui::ControlState::Disabled, ui::ControlState::Highlighted})
        signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"), state);
    signBtn_->setTitle(std::string("签到"));
    signBtn_->titleLabel()->setFont(ui::Font::systemFont(12));
    // A new header starts as not signed in; initData() chooses the action again from the forum's
    // data.
    setSignAction(false);

    // Created without a frame and hidden. layoutSubviews() sizes it to its picture and shows it
    // for forums that carry the mark.
    blueVImageView_ = ui::ImageView::create();
    blueVImageView_->setImage(ZQCSkinImage::imageForKey("blue_v_icon"));
    blueVImageView_->setHidden(true);

    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             baHeadView_, baNameLabel_, postLabel_, followLabel_, memberNumLabel_, threadNumLabel_, levelView_,
             likeBtn_, signBtn_, blueVImageView_})
        addSubview(view);

    addBarDetailEntry(*this);
    setRecommendHeaderViewAndExtensionView(false);

    // The bottom of this line is the header's height without recommendations: frameHeight() reads
    // it, and the recommendation view starts there.
    seperatorView_ = ui::View::create({0, banner + kRowHeight, width, ui::Screen::main().hairline()});
    seperatorView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    seperatorView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    addSubview(seperatorView_);
}

// Builds the banner once; a second call returns at once. With headType_ 1 it also gets a title bar
// with notice icon, title and page dots. Otherwise those members stay null, so the code that uses
// them has to check.
void ZQCFrsHeaderView::loadActivityInfoView(const ui::Rect& frame) {
    if (bannerCoverImageView_)
        return;
    const double layoutWidth = headerLayoutWidth();
    bannerView_ = ui::View::create(frame);
    addSubview(bannerView_);
    // The pictures keep a ratio of 320 to 124 to the screen's width: 124 high at 320 wide,
    // 145.3125 at 375.
    const double pictures = ui::Screen::main().bounds().width() / 320 * 124;
    bannerCoverImageView_ = ZQCBannerCoverImageView::create({0, 0, this->frame().width(), pictures});
    // The block is held by a subview of this header, so a strong pointer to the header in it would
    // form a cycle and keep both alive.
    bannerCoverImageView_->setCoverImageViewSelectItemBlock(
        [weak = base::weakFrom(*this)](const std::shared_ptr<ZQCScrollBannerItem>& item) {
            if (auto self = weak.lock(); self && item)
                self->gotoDetailVC(item->index);
        });
    // Each reported scroll moves the dots, logs the shown picture with the forum's id and updates
    // the title. Before a forum is bound, the id is logged as empty text.
    bannerCoverImageView_->setCoverImageViewScrollBlock(
        [weak = base::weakFrom(*this)](const std::shared_ptr<ZQCScrollBannerItem>& item) {
            auto self = weak.lock();
            if (!self || !item)
                return;
            if (self->pageControl_)
                self->pageControl_->setCurrentPage(static_cast<long>(item->index));
            std::string forumId = self->barInfo_ ? self->barInfo_->barId.value_or("") : "";
            ZQCNewStatisticLogService::sharedInstance()->logStatEvent(
                "c10132", kHeaderEventStatType, {{"fid", forumId}, {"obj_param1", std::to_string(item->index)}});
            self->updateBannerTitle(item->index);
        });
    bannerView_->addSubview(bannerCoverImageView_);
    if (headType_ != 1)
        return;
    bannerTitleBKGView_ = ui::ImageView::create({0, pictures, layoutWidth, kTitleBarHeight});
    bannerTitleBKGView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    bannerTitleBKGView_->setUserInteractionEnabled(true);
    noticeButton_ = ui::Button::create(ui::ButtonType::Custom, {9, 4, 20, 20});
    noticeButton_->setBackgroundImage(ZQCSkinImage::imageForKey("icon_frs_Newnotice"));
    const double noticeRight = noticeButton_->frame().maxX();
    // A provisional width; loadActivityInfoData() sets it again when the number of pictures is
    // known.
    bannerLabel_ = headerLabel({noticeRight + 2, 6, layoutWidth - 130, 16}, ui::Font::systemFont(14));
    bannerLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    pageControl_ = MXPPageControl::create({noticeRight + 6, 8, 60, 16});
    pageControl_->setPageIndicatorSpacing(6);
    pageControl_->setImageOfPageNormalAndHighlighted(ZQCSkinImage::imageForKey("icon_dot_personal_2"),
                                                     ZQCSkinImage::imageForKey("icon_dot_personal_1"));
    pageControl_->setBackgroundColor(ui::Color::clear());
    pageControl_->setCurrentPage(0);
    // Puts the dots against the right edge with a margin of 9, using the width the control has at
    // this point.
    auto dots = pageControl_->frame();
    dots.origin.x = layoutWidth - 9 - dots.width();
    pageControl_->setFrame(dots);
    bannerTitleBKGView_->addSubview(noticeButton_);
    bannerTitleBKGView_->addSubview(bannerLabel_);
    bannerTitleBKGView_->addSubview(pageControl_);
    bannerView_->addSubview(bannerTitleBKGView_);
}

// Turns headInfo_'s pictures into banner items, then shares the title bar's width between the
// title and the dots.
void ZQCFrsHeaderView::loadActivityInfoData() {
    if (!bannerCoverImageView_)
        return;
    std::vector<std::shared_ptr<ZQCScrollBannerItem>> items;
    if (headInfo_ && headInfo_->headImgs) {
        for (const auto& value : *headInfo_->headImgs) {
            auto image = value.objectAs<ZQCActivityHeadImgItem>();
            // An entry of another type still yields an item, though an empty one. Skipping it
            // would shift the later indexes, and gotoDetailVC() and updateBannerTitle() use an
            // item's index to look it up in headImgs.
            auto item = std::make_shared<ZQCScrollBannerItem>();
            item->index = static_cast<int64_t>(items.size());
            if (image) {
                item->link = image->pcUrl;
                item->picUrl = image->imgUrl;
                item->title = image->title;
            }
            items.push_back(std::move(item));
        }
    }
    if (items.empty())
        return;
    if (bannerLabel_)
        bannerLabel_->setText(items.front()->title.value_or(""));
    bannerCoverImageView_->setCoverItems(items);
    if (pageControl_)
        pageControl_->setNumberOfPages(static_cast<long>(items.size()));
    bannerCoverImageView_->restartScrollTimer();
    bannerCoverImageView_->hiddenPageControl();
    if (!bannerTitleBKGView_)
        return;
    const double layoutWidth = headerLayoutWidth();
    const double noticeRight = noticeButton_->frame().maxX();
    // A single picture needs no dots, so its title takes their room: on a 320 wide layout 320 - 29
    // - 6 = 285 from x 31. Without a title the whole bar is hidden.
    if (items.size() == 1) {
        if (items.front()->title && !items.front()->title->empty()) {
            pageControl_->setHidden(true);
            bannerLabel_->setFrame({noticeRight + 2, 6, layoutWidth - noticeRight - 6, 16});
        } else {
            bannerTitleBKGView_->setHidden(true);
        }
        return;
    }
    // The dots get 12 each plus 24 for margins. Three pictures need 60, so on a 320 wide layout
    // the control starts at 260.
    const double dotsWidth = 12.0 * static_cast<double>(items.size()) + 24;
    auto dots = pageControl_->frame();
    pageControl_->setFrame({layoutWidth - dotsWidth, dots.y(), dotsWidth, dots.height()});
    bannerLabel_->setFrame({noticeRight + 2, 6, layoutWidth - dotsWidth - noticeRight, 16});
}

// An index outside headImgs keeps the current title. An entry inside it that has no title clears
// the label, so the previous picture's title does not remain.
void ZQCFrsHeaderView::updateBannerTitle(int64_t index) {
    if (!bannerLabel_ || !headInfo_ || !headInfo_->headImgs || index < 0 ||
        static_cast<size_t>(index) >= headInfo_->headImgs->count())
        return;
    auto image = (*headInfo_->headImgs)[static_cast<size_t>(index)].objectAs<ZQCActivityHeadImgItem>();
    bannerLabel_->setText(image ? image->title.value_or("") : "");
}

// The recommended forums are held by the like request's model and not by the view, so remaking the
// view loses no data.
void ZQCFrsHeaderView::setSubViewDelegate(std::weak_ptr<ZQCFrsHeaderController> controller,
                                          std::weak_ptr<ZQCRecommendHeaderViewDelegate> recommendDelegate) {
    controller_ = std::move(controller);
    recommendDelegate_ = std::move(recommendDelegate);
    if (recommendHeaderView_) {
        // The block keeps the owner it was made with; make it again for the new one.
        recommendHeaderView_->removeFromSuperview();
        recommendHeaderView_.reset();
        setRecommendHeaderViewAndExtensionView(isStarBar());
    }
}

// Releasing the like model also discards its answer, and with it the list that recommendList()
// returns. Calling this without any request does nothing.
void ZQCFrsHeaderView::dropRequests() {
    for (auto* model : {&commitModel_, &likeCommitModel_}) {
        if (*model)
            (*model)->cancel();
        model->reset();
    }
}

// The comparison with the previous forum has to come before barInfo_ is replaced, and initData()
// after it, since it reads the new record and membership. A first call, or one without a record,
// counts as another forum.
void ZQCFrsHeaderView::bindData(std::shared_ptr<ZQCFrsBarInfo> barInfo, const std::optional<std::string>& membership) {
    // A header reused for another forum keeps nothing of the previous one:
    // its requests, answers and recommendations, missed days and texts.
    const bool otherForum = !barInfo || !barInfo_ || barInfo->barId != barInfo_->barId;
    if (otherForum) {
        dropRequests();
        resignNum_ = 0;
        // Forgetting the address makes the next layout pass load the avatar even if both forums
        // use the same one.
        baHeadViewUrl_.reset();
        // The placeholder until the new forum's avatar arrives.
        if (baHeadView_) {
            // The running load is cancelled first; otherwise the old forum's picture could arrive
            // late and cover the placeholder.
            baHeadView_->cancelCurrentImageLoad();
            baHeadView_->bindResourceImage(baHeadView_->getPlaceHolder());
        }
        for (const auto& label : {baNameLabel_, memberNumLabel_, threadNumLabel_})
            label->setText("");
        if (experienceView_)
            experienceViewDisappear();
    }
    isMember_ = membership;
    barInfo_ = std::move(barInfo);
    setClipsToBounds(false);
    initData();
    // The banner is filled from headInfo_ and not from `barInfo`, so headInfo_ must already hold
    // the new pictures for this call to show them.
    if (headType_ == 1 || headType_ == 2)
        loadActivityInfoData();
    setNeedsLayout();
}

// Copies the level fields into the record that the level view binds. Without a forum the record is
// empty, but it is not null.
std::shared_ptr<base::Dictionary> ZQCFrsHeaderView::levelRecordOfBarInfo() const {
    auto record = base::Dictionary::create();
    if (!barInfo_)
        return record;
    const std::optional<std::string>* values[] = {&barInfo_->level_name, &barInfo_->level_id, &barInfo_->cur_score,
                                                  &barInfo_->levelup_score};
    const char* keys[] = {"level_name", "level_id", "cur_score", "levelup_score"};
    // Stops at the first missing value, so the record may be partial. Without cur_score it holds
    // level_name and level_id, but neither the later score nor the membership or the accelerate
    // flag.
    for (size_t i = 0; i < 4; ++i) {
        if (!*values[i])
            return record;
        record->set(keys[i], **values[i]);
    }
    // A missing or empty membership is passed on as "0".
    record->set("memberInfo", isMember_ && !isMember_->empty() ? *isMember_ : std::string("0"));
    if (barInfo_->canUseAccelerate)
        record->set("can_use_accelerate", *barInfo_->canUseAccelerate);
    return record;
}

// Switches between the like button and the level view, which share one place. `levelRecord` is
// used when the forum is liked and ignored otherwise.
void ZQCFrsHeaderView::showLikeArea(bool liked, const std::shared_ptr<base::Dictionary>& levelRecord) {
    if (liked) {
        likeBtn_->setEnabled(false);
        likeBtn_->setHidden(true);
        levelView_->bindData(base::Value(levelRecord));
        levelView_->setBackgroundColor(ui::Color::clear());
        levelView_->setHidden(false);
    } else {
        likeBtn_->setEnabled(true);
        levelView_->setHidden(true);
        likeBtn_->setHidden(false);
    }
}

// Decides what a tap on the sign-in button does: signing in, or opening the sign-in calendar once
// signed in. The old action is removed first, because targets add up and repeated calls from
// initData() would run several actions per tap.
void ZQCFrsHeaderView::setSignAction(bool signedIn) {
    signBtn_->removeTarget(nullptr);
    signBtn_->addTarget(
        base::weakFrom(*this),
        [this, signedIn](ui::Control&, const ui::Event&) {
            if (signedIn)
                resignCheckPush();
            else
                doSign();
        },
        ui::ControlEvent::TouchUpInside);
}

// Shows the days signed in a row, cut off above 999: "12" gives "已签到12天", "1000" gives "已签到999+天".
// Without a count the days are left out. It also puts back the normal icon, so setMissedTitle()
// has to come after it.
void ZQCFrsHeaderView::setSignedTitle(const std::optional<std::string>& count) {
    if (!count)
        signBtn_->setTitle(std::string("已签到"));
    else if (base::longLongValue(*count) > 999)
        signBtn_->setTitle(std::string("已签到999+天"));
    else
        signBtn_->setTitle("已签到" + *count + "天");
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"));
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"), ui::ControlState::Highlighted);
}

// Replaces the signed-in title: 5 missed days give "漏签5天", and from 1000 on the text stays at
// 999+. resignNum_ remembers the number so that restyleImages() can choose the same icon again;
// the cap keeps the conversion to 32 bits from overflowing.
void ZQCFrsHeaderView::setMissedTitle(int64_t missed) {
    signBtn_->setTitle(missed < 1000 ? "漏签" + std::to_string(missed) + "天" : std::string("漏签999+天"));
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_bu"));
    resignNum_ = static_cast<int32_t>(std::min<int64_t>(missed, INT32_MAX));
}

// Derives the like and sign-in state from barInfo_ and sets the controls to match. In visitor mode
// both states are off, whatever the record says. It works without a forum too, and then shows the
// unsigned, unliked state.
void ZQCFrsHeaderView::initData() {
    const bool visitor = ZQCAccountSettings::sharedSettings()->isVisitorMode();
    const auto signInfo = barInfo_ && barInfo_->signInInfo ? barInfo_->signInInfo->userInfo : nullptr;
    isLike_ = !visitor && barInfo_ && barInfo_->islike && barInfo_->islike->int64Value() != 0;
    isSign_ = !visitor && signInfo && headerFlag(signInfo->isSignIn);
    signBtn_->setHidden(false);
    signBtn_->setEnabled(true);
    if (isSign_) {
        setSignAction(true);
        const auto& continuous = signInfo->cSignNum;
        // The missed days count when there is a run of signed days. With a run of zero or none,
        // the plain signed-in title is shown.
        if (continuous && base::longLongValue(*continuous) != 0) {
            setSignedTitle(continuous);
            const int64_t missed = signInfo->missSignNum ? base::longLongValue(*signInfo->missSignNum) : 0;
            if (missed >= 1) {
                setMissedTitle(missed);
                // setMissedTitle() changes the icon of the normal state, and the pressed state
                // keeps the sign-in icon.
                signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"), ui::ControlState::Highlighted);
            }
        } else {
            setSignedTitle(std::nullopt);
        }
    } else {
        signBtn_->setTitle(std::string("签到"));
        signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"));
        setSignAction(false);
    }
    showLikeArea(isLike_, levelRecordOfBarInfo());
    setRecommendHeaderViewAndExtensionView(isStarBar());
}

// Returns the array inside the like request's answer and not a copy, so whoever removes entries
// from it changes the stored answer. Null until a like request has an answer.
std::shared_ptr<base::Array> ZQCFrsHeaderView::recommendList() const {
    if (!likeCommitModel_ || !likeCommitModel_->likeItem())
        return nullptr;
    return likeCommitModel_->likeItem()->feed_forum;
}

// The separator already lies below the banner, so its bottom covers banner and header row. The
// recommendation view counts while the list has entries: after clearRecommentData() its height is
// left out, even if the view is still there.
double ZQCFrsHeaderView::frameHeight() const {
    double height = seperatorView_ ? seperatorView_->frame().maxY() : 0;
    const auto list = recommendList();
    if (list && !list->empty() && recommendHeaderView_)
        height += recommendHeaderView_->frame().height();
    return height;
}

// The argument is ignored. The call moves the header to the origin and fits its height to the
// present content.
void ZQCFrsHeaderView::setExtensionData(const base::Value&) {
    setFrame({0, 0, frame().width(), frameHeight()});
}

void ZQCFrsHeaderView::restartScrollTimer() {
    if (bannerCoverImageView_)
        bannerCoverImageView_->restartScrollTimer();
}

void ZQCFrsHeaderView::invalideTimer() {
    if (bannerCoverImageView_)
        bannerCoverImageView_->invalideTimer();
}

// Brings the recommendation view in line with the list: made when first needed, refilled while
// there are entries, removed when there are none. `starHeader` matters for the fallback position
// while there is no separator.
void ZQCFrsHeaderView::setRecommendHeaderViewAndExtensionView(bool starHeader) {
    const auto list = recommendList();
    if (list && !list->empty()) {
        if (!recommendHeaderView_) {
            // Logged when the view is made, not when its data changes.
            ZQCNewStatisticLogService::sharedInstance()->logStat("c10027", kHeaderStatType);
            // Right under the separator, which frameHeight() counts from.
            const double top = seperatorView_ ? seperatorView_->frame().maxY() : starHeader ? 245.0 : kRowHeight;
            recommendHeaderView_ =
                ZQCFrsRecommendHeaderView::create({0, top, headerLayoutWidth(), 0}, recommendDelegate_);
            addSubview(recommendHeaderView_);
        }
        recommendHeaderView_->setRecommentDataAndLayoutWithData(list);
    } else if (recommendHeaderView_) {
        // Clearing the pointer as well makes the next non-empty list build a new view.
        recommendHeaderView_->removeFromSuperview();
        recommendHeaderView_.reset();
    }
}

// Replaces a recommended forum in the list after it was dealt with. The entry is found by
// identity, so `item` must be the very object from the list; equal content is not enough. The list
// changes here, the views do not.
void ZQCFrsHeaderView::recommendSuccessUpDate(const std::shared_ptr<ZQCRecommendItem>& item) {
    const auto list = recommendList();
    if (!list || !item)
        return;
    auto& items = list->items();
    const auto found =
        std::find_if(items.begin(), items.end(), [&](const base::Value& v) { return v.objectAs<ZQCRecommendItem>() == item; });
    if (found == items.end())
        return;
    const auto index = static_cast<size_t>(found - items.begin());
    // Taking out the second entry lets the third move up into its place.
    if (index == 1) {
        list->removeAt(1);
    } else if (index == 0) {
        // The second forum keeps its row; the next candidate takes the first.
        list->removeAt(0);
        // From A, B, C, D, removing A leaves B, C, D, and the swap gives C, B, D: B is still
        // second and C is new in front. With one entry left there is nothing to swap.
        if (list->count() >= 2)
            std::swap(items[0], items[1]);
    }
}

// Takes the forum that was just liked out of the recommendations. It is matched by forum id, and
// the search runs from the end and stops after one removal.
void ZQCFrsHeaderView::likeSuccessUploadRecommentDate(const base::Value& value) {
    const auto liked = value.objectAs<ZQCLikeForumItem>();
    const auto list = recommendList();
    if (!liked || !list)
        return;
    auto& items = list->items();
    for (size_t i = items.size(); i-- > 0;) {
        auto item = items[i].objectAs<ZQCRecommendItem>();
        if (item && item->forumId == liked->forumId) {
            list->removeAt(i);
            return;
        }
    }
}

// Drops the list and keeps the rest of the like answer. The view itself goes with the next call of
// setRecommendHeaderViewAndExtensionView().
void ZQCFrsHeaderView::clearRecommentData() {
    if (likeCommitModel_ && likeCommitModel_->likeItem())
        likeCommitModel_->likeItem()->feed_forum.reset();
}

// The command is sent even without a page or a forum; the navigation controller, id and name are
// then empty.
void ZQCFrsHeaderView::openForumDetail() {
    auto page = controller();
    auto config = ZQCForumDetailMessageDataConfig::buildWithNavigationController(
        page ? page->headerNavigationController() : nullptr, barInfo_ ? barInfo_->barId : std::nullopt,
        barInfo_ ? barInfo_->barName : std::nullopt, 0);
    ZQCFrsHeaderLinks::sendScreenCommand(ZQCForumDetailMessageDataConfig::kOpenCommand, base::Value(config));
}

void ZQCFrsHeaderView::gotoBarInfo() {
    ZQCNewStatisticLogService::sharedInstance()->logStat("frs_2_sub", kHeaderStatType);
    openForumDetail();
}

// Unlike gotoBarInfo(), this leaves the opening to the controller, and does nothing when it is
// gone or does not answer.
void ZQCFrsHeaderView::gotoBarDetail() {
    auto page = controller();
    if (page && page->answersIntoBarDetail())
        page->intoBarDetail();
}

// `index` is a picture's place in headImgs, which loadActivityInfoData() keeps equal to the banner
// item's index. The list may have changed since the banner was filled, so the range is checked. A
// picture without an address is ignored.
void ZQCFrsHeaderView::gotoDetailVC(int64_t index) {
    auto delegate = delegate_.lock();
    if (!delegate || !delegate->answersGotoDetailVC() || !headInfo_ || !headInfo_->headImgs || index < 0 ||
        static_cast<size_t>(index) >= headInfo_->headImgs->count())
        return;
    auto image = (*headInfo_->headImgs)[static_cast<size_t>(index)].objectAs<ZQCActivityHeadImgItem>();
    if (image && image->pcUrl && !image->pcUrl->empty())
        delegate->gotoDetailVC(*image->pcUrl);
}

// The sign-in button's action once the user has signed in; opens the sign-in calendar of the
// forum.
void ZQCFrsHeaderView::resignCheckPush() {
    auto page = controller();
    auto config = ZQCSignCalendarMessageDataConfig::buildWithNavigationController(
        page ? page->headerNavigationController() : nullptr, barInfo_ ? barInfo_->barId : std::nullopt);
    ZQCFrsHeaderLinks::sendScreenCommand(ZQCSignCalendarMessageDataConfig::kOpenCommand, base::Value(config));
}

// Works as a toggle: a second call takes the bubble away. Calls during a running animation are
// ignored, so quick taps do not start a second one.
void ZQCFrsHeaderView::showExperienceView() {
    if (experienceViewAnimating_)
        return;
    if (experienceView_) {
        experienceViewDisappear();
        return;
    }
    experienceView_ = ZQCFrsExperienceView::createWithBgImage(
        ZQCSkinImage::imageForKey("frs_experience_toast"), barInfo_ ? barInfo_->cur_score.value_or("") : "",
        barInfo_ ? barInfo_->levelup_score.value_or("") : "");
    auto bubble = experienceView_->frame();
    const auto level = levelView_->frame();
    // Places the bubble's bottom edge on the top of the level view. The coordinates are those of
    // the level view's parent, so the bubble joins the star view when there is one.
    experienceView_->setFrame({level.x(), level.y() - bubble.height(), bubble.width(), bubble.height()});
    if (starView_)
        starView_->addSubview(experienceView_);
    else
        addSubview(experienceView_);
    experienceViewAppear();
}

// Starts the bubble transparent and 15 above its place, then lets it fall while it fades in. The
// flag set here blocks showExperienceView() until the completion clears it.
void ZQCFrsHeaderView::experienceViewAppear() {
    auto bubble = experienceView_;
    auto place = bubble->frame();
    bubble->setFrame({place.x(), place.y() - kExperienceDrop, place.width(), place.height()});
    bubble->setAlpha(0);
    experienceViewAnimating_ = true;
    ui::ViewAnimation::animate(
        0.8, 0, 0.3, 0.05, 0, [bubble, place] {
            bubble->setFrame(place);
            bubble->setAlpha(1);
        },
        [weak = base::weakFrom(*this)](bool) {
            if (auto self = weak.lock())
                self->experienceViewAnimating_ = false;
        });
}

// Fades the bubble out and removes it afterwards. bindData() calls this without looking at the
// animation flag, so it can begin while the bubble is still appearing.
void ZQCFrsHeaderView::experienceViewDisappear() {
    auto bubble = experienceView_;
    if (!bubble)
        return;
    experienceViewAnimating_ = true;
    ui::ViewAnimation::animate(
        0.2, [bubble] { bubble->setAlpha(0); },
        [weak = base::weakFrom(*this), bubble](bool) {
            // The completion holds the bubble itself, so the bubble leaves its parent even if the
            // header is already gone.
            bubble->removeFromSuperview();
            auto self = weak.lock();
            if (!self)
                return;
            self->experienceViewAnimating_ = false;
            // Clears the member if it still names this bubble; a newer one made in the meantime is
            // kept.
            if (self->experienceView_ == bubble)
                self->experienceView_.reset();
        });
}

// Fills and places everything that depends on the forum's data; until there is a forum, the
// positions from loading remain. The steps run from left to right, because the name's width
// decides where the mark and the badges go.
void ZQCFrsHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    if (!barInfo_)
        return;
    const double layoutWidth = headerLayoutWidth();
    const auto avatar = NSStringUtils::changeUrl(barInfo_->avatar);
    // Layout passes are frequent, so the avatar is loaded when its address differs from the last
    // one, not on each pass.
    if (baHeadView_ && avatar != baHeadViewUrl_) {
        baHeadView_->setImageWithURL(avatar);
        baHeadViewUrl_ = avatar;
    }
    baNameLabel_->setText(barInfo_->barName.value_or("") + "吧");
    // The label shrinks to the name, so that the mark and badges follow it closely, but is at most
    // the layout width less 164: 156 on a 320 wide layout.
    const auto nameSize = baNameLabel_->sizeThatFits({layoutWidth - 164, 21});
    baNameLabel_->setFrame({101, baNameLabel_->frame().y(), std::min(nameSize.width, layoutWidth - 164),
                            std::min(nameSize.height, 21.0)});
    const auto name = baNameLabel_->frame();
    // With a name ending at 200 the badges start at 203. If the mark is shown there and is 18
    // wide, they start at 224 instead.
    double badgesStart = name.maxX() + 3;
    if (barInfo_->isBlueV && barInfo_->isBlueV->int64Value() != 0) {
        blueVImageView_->sizeToFit();
        const auto mark = blueVImageView_->frame();
        blueVImageView_->setFrame({name.maxX() + 3, name.y(), mark.width(), mark.height()});
        blueVImageView_->setHidden(false);
        badgesStart = blueVImageView_->frame().maxX() + 3;
    } else {
        blueVImageView_->setHidden(true);
    }
    layoutBadges(badgesStart);
    layoutCounts();

    auto like = likeBtn_->frame();
    likeBtn_->setFrame({101, like.y(), like.width(), like.height()});
    auto level = levelView_->frame();
    levelView_->setFrame({101, level.y(), level.width(), level.height()});
    auto sign = signBtn_->frame();
    // Uses the like button's new frame, so it has to come after that one is moved: 101 + 100 + 6 =
    // 207.
    signBtn_->setFrame({likeBtn_->frame().maxX() + 6, sign.y(), sign.width(), sign.height()});
    // Centred on the header's height, half its own 50 above the middle, and 5 away from the right
    // edge.
    if (barDetailEntry_ && !isStarBar())
        barDetailEntry_->setFrame({frame().width() - 40, frame().height() * 0.5 - 25, 35, 50});
    applySkin();
}

// Places the forum's badge pictures in a row from `start`. Entries that are no dictionary, are
// empty or have no address text are skipped and leave no gap.
void ZQCFrsHeaderView::layoutBadges(double start) {
    const auto container = starView_ ? starView_ : sharedView();
    std::vector<std::string> addresses;
    if (barInfo_->badges) {
        for (const auto& badge : *barInfo_->badges) {
            auto info = badge.dictionary();
            if (!info || info->empty())
                continue;
            const auto url = info->get("badge_url");
            if (url.isString())
                addresses.push_back(url.stringOr());
        }
    }
    // Adding views asks for another pass: the badges are made again only
    // when they or their place changed.
    std::string placed = std::to_string(start) + " " + std::to_string(frame().maxX());
    // The key lists the start, the right edge and the addresses in order, so a changed order also
    // rebuilds the row.
    for (const auto& address : addresses)
        placed += " " + address;
    if (placed == placedBadges_)
        return;
    placedBadges_ = placed;
    // Walks a copy of the subviews, because removing a view changes the original list. Badges are
    // known by their tag, so no other view in this container may use a tag above kBadgeTagBase.
    for (const auto& view : std::vector<std::shared_ptr<ui::View>>(container->subviews()))
        if (view->tag() > kBadgeTagBase)
            view->removeFromSuperview();
    const double top = baNameLabel_->frame().y();
    for (size_t i = 0; i < addresses.size(); ++i) {
        const double x = start + static_cast<double>(i) * kBadgeStep;
        // Ends the row at the first badge that would touch the right edge. From 224 in a header
        // ending at 320, badges fit at 224, 245, 266 and 287; the next would reach 308 + 18 = 326.
        if (x + kBadgeSide >= frame().maxX())
            break;
        auto badge = ZQCImageView::create({x, top, kBadgeSide, kBadgeSide}, 0);
        badge->setIsNeedPlaceholder(false);
        badge->setIsNeedMask(false);
        // One is added so that the first badge also lies above kBadgeTagBase, as the removal test
        // requires.
        badge->setTag(kBadgeTagBase + static_cast<long>(i) + 1);
        badge->setImageWithURL(addresses[i]);
        container->addSubview(badge);
    }
}

// Each label starts from the right edge of the one before it, so the order of these steps matters.
// With a member count 40 wide, "关注" covers 101 to 125, the count 130 to 170, "贴子" 175 to 199, and
// the thread count starts at 204.
void ZQCFrsHeaderView::layoutCounts() {
    auto follow = followLabel_->frame();
    followLabel_->setFrame({101, follow.y(), follow.width(), follow.height()});
    memberNumLabel_->setText(barInfo_->member_num.value_or(""));
    auto member = memberNumLabel_->frame();
    memberNumLabel_->setFrame({followLabel_->frame().maxX() + 5, member.y(),
                               textWidthOf(*memberNumLabel_, member.height()), member.height()});
    threadNumLabel_->setText(barInfo_->post_num.value_or(""));
    auto post = postLabel_->frame();
    postLabel_->setFrame({memberNumLabel_->frame().maxX() + 5, post.y(), post.width(), post.height()});
    auto thread = threadNumLabel_->frame();
    const double threadLeft = postLabel_->frame().maxX() + 5;
    // The last label takes the rest of the width, 116 in a header 320 wide. The lower limit of
    // zero avoids a negative width when long counts use up the room.
    threadNumLabel_->setFrame(
        {threadLeft, thread.y(), std::max(0.0, bounds().width() - postLabel_->frame().maxX() - 5), thread.height()});
}

// Runs at the end of each layout pass and sets colours alone, so that it does not cause another
// pass. The title bar and its label are made together, so one check covers both.
void ZQCFrsHeaderView::applySkin() {
    setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    baNameLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    followLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    memberNumLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    threadNumLabel_->setTextColor(ZQCResColor::linkTipColorForKey("D"));
    postLabel_->setTextColor(ZQCResColor::contColorForKey("C"));
    signBtn_->setTitleColor(ZQCResColor::linkTipColorForKey("C"));
    signBtn_->setTitleColor(ZQCResColor::linkTipColorForKey("C"), ui::ControlState::Highlighted);
    seperatorView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    if (bannerTitleBKGView_) {
        bannerTitleBKGView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
        bannerLabel_->setTextColor(ZQCResColor::contColorForKey("B"));
    }
}

// styleSignButton() leaves the icon alone, so it is chosen here: the one for missed days while
// resignNum_ is above zero, otherwise the sign-in icon. Both buttons must exist by the time a skin
// change arrives.
void ZQCFrsHeaderView::restyleImages() {
    styleLikeButton();
    styleSignButton();
    signBtn_->setImage(ZQCSkinImage::imageForKey(resignNum_ > 0 ? "icon_bu" : "icon_sign"));
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"), ui::ControlState::Highlighted);
    if (noticeButton_)
        noticeButton_->setBackgroundImage(ZQCSkinImage::imageForKey("icon_frs_Newnotice"));
}

// Adds the entry to `parent`, or nothing when the synchronised settings are missing or do not open
// it. barDetailEntry_ then stays null, which layoutSubviews() checks.
void ZQCFrsHeaderView::addBarDetailEntry(ui::View& parent) {
    // The way into the forum's detail page, where the server opens it.
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    if (!sync || !sync->isOpenFrsToBarDetail)
        return;
    // Made without a frame; in the common layout, layoutSubviews() gives it one.
    barDetailEntry_ = ui::Button::create(ui::ButtonType::Custom);
    barDetailEntry_->setImage(ZQCSkinImage::imageForKey("but_arrowhead_right"));
    barDetailEntry_->setImage(ZQCSkinImage::imageForKey("but_arrowhead_right"), ui::ControlState::Highlighted);
    barDetailEntry_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { gotoBarDetail(); },
        ui::ControlEvent::TouchUpInside);
    parent.addSubview(barDetailEntry_);
}
