/*
 * Builds and fills the star forum's header on top of ZQCFrsHeaderView. loadStarBarView() stacks
 * the views from top to bottom: an optional banner or top picture, the row with head picture,
 * name, counts and buttons, then a hairline. bindStarData() keeps the star and activity objects
 * and hands the forum info to bindData(), while initData() copies the fan fields out of the star.
 * layoutSubviews() then requests the pictures and enables the tap on the top area, which ends in
 * jumpToStarBarLink().
 */
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/forumheader/ZQCFrsHeaderController.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsTopNoticeView.h"
#include "app/forumheader/ZQCStarTimeView.h"

#include "app/items/ZQCActivityHeadInfo.h"
#include "app/items/ZQCCommonFansItem.h"
#include "app/items/ZQCFrsBannerItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCStarInfo.h"
#include "app/media/NSStringUtilsUrls.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/SharedRoot.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <vector>

namespace {

constexpr int32_t kStarStatType = 2;

std::shared_ptr<ui::Label> starLabel(const ui::Rect& frame, const ui::Font& font, const char* text = nullptr) {
    auto label = ui::Label::create(frame);
    label->setBackgroundColor(ui::Color::clear());
    label->setFont(font);
    if (text)
        label->setText(text);
    return label;
}

// Accepts null info. A true result also proves that the info and its bannerItem exist, and
// jumpToStarBarLink() relies on that when it reads the banner's value.
bool bannerOfTypeTwo(const std::shared_ptr<ZQCFrsBarInfo>& info) {
    return info && info->bannerItem && base::longLongValue(info->bannerItem->type.value_or("")) == 2;
}

} // namespace

// loadView() runs after the shared_ptr is made, not in the constructor, because the gesture and
// button handlers take weak references to this view and those need a shared owner.
std::shared_ptr<ZQCFrsStarHeaderView> ZQCFrsStarHeaderView::create(const ui::Rect& frame, int64_t headType) {
    auto view = std::shared_ptr<ZQCFrsStarHeaderView>(new ZQCFrsStarHeaderView(frame, headType));
    view->loadView();
    return view;
}

void ZQCFrsStarHeaderView::loadStarBarView() {
    const double width = frame().width();
    const double screenWidth = ui::Screen::main().bounds().width();
    // Scales a height of 124 on a 320-point wide screen to the real width. At 375 points this is
    // 375 / 320 * 124 = 145.3, and head type 1 adds 30 to make 175.3.
    const double pictures = screenWidth / 320 * 124;
    double top = 0;
    // `top` becomes the height of whatever lies above the row. A head type other than 1, 2 or 3
    // leaves it at 0, so the row starts at the header's upper edge.
    if (headType_ == 3) {
        starImgBgView_ = ZQCImageView::create({0, 0, width, kTopPictureHeight}, 0);
        top = kTopPictureHeight;
    } else if (headType_ == 1 || headType_ == 2) {
        const double banner = headType_ == 1 ? pictures + 30 : pictures;
        loadActivityInfoView({0, 0, width, banner});
        top = banner;
    }
    // Makes a new recognizer on each call, since the head picture and the name label each get
    // their own.
    auto tapToInfo = [this] {
        return ui::TapGestureRecognizer::create(base::weakFrom(*this),
                                                [this](ui::TapGestureRecognizer&) { gotoBarInfo(); });
    };
    starView_ = ui::View::create({0, top, static_cast<double>(ZQCScreenWidth()), kRowHeight});
    starBaHeadView_ = ZQCImageView::create({12, 12, 80, 80}, 2);
    starBaHeadView_->setUserInteractionEnabled(true);
    starBaHeadView_->addGestureRecognizer(tapToInfo());
    starBaHeadView_->setClipsToBounds(true);
    starBaHeadView_->setOpaque(false);
    baNameLabel_ = starLabel({97, 12, 210, 21}, ZQCResFont::fontForKey("B"));
    baNameLabel_->setUserInteractionEnabled(true);
    baNameLabel_->addGestureRecognizer(tapToInfo());
    followLabel_ = starLabel({97, 38, 24, 19}, ui::Font::systemFont(12), "粉丝");
    memberNumLabel_ = starLabel({126, 40, 50, 15}, ui::Font::systemFont(14));
    postLabel_ = starLabel({186, 38, 24, 19}, ui::Font::systemFont(12), "贴子");
    threadNumLabel_ = starLabel({215, 40, 70, 15}, ui::Font::systemFont(14));

    likeBtn_ = ui::Button::create(ui::ButtonType::Custom, {97, 62, 100, 30});
    likeBtn_->setHidden(true);
    likeBtn_->addTarget(
        base::weakFrom(*this), [this](ui::Control&, const ui::Event&) { doLike(); }, ui::ControlEvent::TouchUpInside);
    styleLikeButton();
    likeBtn_->setTitle(std::string("关注"));
    likeBtn_->titleLabel()->setFont(ui::Font::systemFont(12));
    // Uses the same frame as likeBtn_, so the two would overlap if both were shown; both start
    // hidden.
    levelView_ = ZQCFrsLevelView::create({97, 62, 100, 30});
    levelView_->setHidden(true);
    levelView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { levelTapped(); }));
    // likeBtn_ ends at 97 + 100 = 197, so this button runs from x = 203 to 303 and still fits a
    // 320-point wide row.
    signBtn_ = ui::Button::create(ui::ButtonType::Custom, {likeBtn_->frame().maxX() + 6, 62, 100, 30});
    styleSignButton();
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"));
    signBtn_->setImage(ZQCSkinImage::imageForKey("icon_sign"), ui::ControlState::Disabled);
    signBtn_->setTitle(std::string("签到"));
    signBtn_->titleLabel()->setFont(ui::Font::systemFont(12));
    setSignAction(false);
    blueVImageView_ = ui::ImageView::create();
    blueVImageView_->setImage(ZQCSkinImage::imageForKey("blue_v_icon"));
    blueVImageView_->setHidden(true);

    // Without a top picture the tap area stays an empty rectangle. With one it leaves out the
    // lowest 40 points, so a height of 152 gives a tap area of 112.
    auto topArea = starImgBgView_ ? starImgBgView_->bounds() : ui::Rect{};
    if (!topArea.isEmpty())
        topArea.size.height -= 40;
    starTopTapView_ = ui::View::create(topArea);
    // Off until layoutSubviews() finds a banner of type 2; before that there is no link for a tap
    // to open.
    starTopTapView_->setUserInteractionEnabled(false);
    starTopTapView_->addGestureRecognizer(ui::TapGestureRecognizer::create(
        base::weakFrom(*this), [this](ui::TapGestureRecognizer&) { jumpToStarBarLink(2); }));

    for (const std::shared_ptr<ui::View>& view : std::vector<std::shared_ptr<ui::View>>{
             starBaHeadView_, baNameLabel_, followLabel_, memberNumLabel_, postLabel_, threadNumLabel_, levelView_,
             likeBtn_, signBtn_, blueVImageView_})
        starView_->addSubview(view);
    // Later subviews lie in front, so the tap area must follow the picture to receive its touches.
    if (starImgBgView_)
        addSubview(starImgBgView_);
    addSubview(starView_);
    addSubview(starTopTapView_);

    addBarDetailEntry(*starView_);
    setRecommendHeaderViewAndExtensionView(true);
    // Needs starView_ in its final place, because the line starts at that row's lower edge: for
    // head type 3, 152 plus kRowHeight.
    seperatorView_ = ui::View::create({0, starView_->frame().maxY(), width, ui::Screen::main().hairline()});
    seperatorView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    seperatorView_->setAutoresizingMask(ui::Autoresizing::FlexibleWidth);
    addSubview(seperatorView_);
}

// The star and activity objects are stored before bindData(), so code that runs during the bind
// already sees the new ones. A null dictionary clears both and binds a null forum info.
void ZQCFrsStarHeaderView::bindStarData(const std::shared_ptr<base::Dictionary>& data,
                                        const std::optional<std::string>& membership) {
    auto info = data ? data->lookup("baInfo").objectAs<ZQCFrsBarInfo>() : nullptr;
    starInfo_ = data ? data->lookup("starInfo").objectAs<ZQCStarInfo>() : nullptr;
    headInfo_ = data ? data->lookup("headInfo").objectAs<ZQCActivityHeadInfo>() : nullptr;
    bindData(std::move(info), membership);
}

// Without fan data the flags go back to 0 and the number to nullopt, so nothing remains from a
// star bound earlier.
void ZQCFrsStarHeaderView::initData() {
    ZQCFrsHeaderView::initData();
    const auto fans = starInfo_ ? starInfo_->fans : nullptr;
    isOpen_ = fans ? base::longLongValue(fans->open.value_or("")) : 0;
    isGet_ = fans ? base::longLongValue(fans->isGet.value_or("")) : 0;
    num_ = fans ? fans->num : std::nullopt;
    setRecommendHeaderViewAndExtensionView(true);
}

// The source only selects which statistic is logged. Both known sources open the same link, and
// another value opens it without logging.
void ZQCFrsStarHeaderView::jumpToStarBarLink(int64_t source) {
    if (!bannerOfTypeTwo(barInfo_))
        return;
    if (source == 2)
        ZQCNewStatisticLogService::sharedInstance()->logStat("top_pic_ck", kStarStatType);
    else if (source == 1)
        ZQCNewStatisticLogService::sharedInstance()->logStat("top_area_ck", kStarStatType);
    auto page = controller();
    ZQCFrsHeaderLinks::openLink(page ? page->headerViewController() : nullptr,
                                barInfo_->bannerItem->value.value_or(""));
}

void ZQCFrsStarHeaderView::layoutSubviews() {
    ZQCFrsHeaderView::layoutSubviews();
    // With neither forum nor star data there is nothing to show yet, so only the base layout runs.
    if (!barInfo_ && !starInfo_)
        return;
    if (starInfo_) {
        const auto head = NSStringUtils::imageUrl(starInfo_->head, kHeadPicturePixels, kHeadPicturePixels);
        // Layout passes repeat, so the last requested URL is remembered and an unchanged picture
        // is not requested again. The top picture below follows the same rule.
        if (head != starHeadUrl_) {
            starBaHeadView_->setImageWithURL(head);
            starHeadUrl_ = head;
        }
        if (starImgBgView_ && starInfo_->top != starTopUrl_) {
            starImgBgView_->setClipsToBounds(true);
            starImgBgView_->setImageWithURL(starInfo_->top);
            starTopUrl_ = starInfo_->top;
        }
    }
    // Placed from the right edge on each pass, so it follows the header's width: at 320 points x
    // is 282 and the entry ends at 317, 3 points short of the edge. Its y is 38 + 4 = 42.
    if (barDetailEntry_)
        barDetailEntry_->setFrame({frame().width() - 38, followLabel_->frame().y() + 4, 35, 50});
    // jumpToStarBarLink() checks the banner type again at the moment of the tap.
    if (bannerOfTypeTwo(barInfo_))
        starTopTapView_->setUserInteractionEnabled(true);
    starView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("F"));
    // The star header's sign button keeps its plain picture, re-sign days or
    // not; set only when it differs, so the pass asks for no other.
    const auto sign = ZQCSkinImage::imageForKey("icon_sign");
    if (signBtn_->imageForState(ui::ControlState::Normal) != sign)
        signBtn_->setImage(sign);
}
