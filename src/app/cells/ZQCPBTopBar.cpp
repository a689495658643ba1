/*
 * Runs a strip that slides open over a parent view, with an avatar, a title, a follower count and
 * a follow button. The constructor builds the views once at zero height and fills them from the
 * model; setData() can refill them later. show() and hidden() change the strip's height at once,
 * while the two block variants do the same inside an animation. Presses on the button and taps on
 * the strip go out through callbacks, and updataFollowCount() brings the button and count up to
 * date when called.
 */
#include "app/cells/ZQCPBTopBar.h"
#include "app/cells/ZQCPBTopBarModel.h"

#include "app/network/ZQCReachabilityService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCConversionUtility.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCImageView.h"

#include "mxp/ui/MXPExtensionImageColor.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/AttributedString.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TapGestureRecognizer.h"
#include "platform/ui/view/View.h"

#include <algorithm>

namespace {

constexpr double kTopBarSlideSeconds = 0.3;
constexpr const char* kFollowPrefix = "关注：";

std::shared_ptr<const ui::Image> followButtonImage(const char* name) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(name), {4, 4, 4, 4});
}

// The model's count as a whole number; a negative or unreadable one is none.
uint64_t followerCount(const std::optional<std::string>& text) {
    // Clamped before the cast, since a negative number would wrap to a huge unsigned one: "-5"
    // gives 0, "12" gives 12.
    return static_cast<uint64_t>(std::max<int64_t>(0, base::longLongValue(text.value_or(""))));
}

} // namespace

ZQCPBTopBar::ZQCPBTopBar(std::shared_ptr<ZQCPBTopBarModel> model, const std::shared_ptr<ui::View>& superView,
                         const ui::Rect& barFrame)
    : topBarModel_(std::move(model)), frame_(barFrame), superView_(superView) {
    setUPUI();
    setData(topBarModel_);
}

void ZQCPBTopBar::setUPUI() {
    // A second call would otherwise add a second strip to the parent.
    if (forumInfoView_)
        return;
    const double screenWidth = static_cast<double>(ZQCScreenWidth());
    // The strip starts closed at height 0. Its children are placed for the full height, so it is
    // the clipping below that keeps them out of sight until show().
    forumInfoView_ = ui::View::create({frame_.x(), frame_.y(), frame_.width(), 0});
    forumInfoView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    // A long name is cut at the strip's edge.
    forumInfoView_->setClipsToBounds(true);
    if (auto superView = superView_.lock())
        superView->addSubview(forumInfoView_);

    forumLable_ = ui::Label::create({55, 25, 100, 16});
    forumLable_->setFont(ui::Font::boldSystemFont(16));
    forumLable_->setBackgroundColor(ui::Color::clear());
    forumLable_->setTextColor(ZQCResColor::contColorForKey("B"));
    forumInfoView_->addSubview(forumLable_);

    const double hairline = ui::Screen::main().hairline();
    // Measured from the full bar height, not the strip's current 0, so the line sits at the bottom
    // edge once open: 54.5 for a bar of 55 and a hairline of 0.5.
    auto line = ui::View::create({0, frame_.height() - hairline, screenWidth, hairline});
    line->setBackgroundColor(ZQCResColor::bgLineColorForKey("B"));
    forumInfoView_->addSubview(line);

    avatarImageView_ = ZQCImageView::create({15, 10, 35, 35}, 11);
    forumInfoView_->addSubview(avatarImageView_);

    // Leaves 15 points on the right: on a screen 375 wide the button runs from 316 to 360.
    faveButton_ = ui::Button::create(ui::ButtonType::Custom, {screenWidth - 59, 10, 44, 35});
    faveButton_->setTitle("关注");
    faveButton_->setTitleColor(ZQCResColor::contColorForKey("I"));
    faveButton_->setTitle("已关注", ui::ControlState::Disabled);
    faveButton_->setTitleColor(ZQCResColor::contColorForKey("D"), ui::ControlState::Disabled);
    faveButton_->setBackgroundImage(followButtonImage("btn_ad_download_n"));
    faveButton_->setBackgroundImage(followButtonImage("btn_ad_download_s"), ui::ControlState::Highlighted);
    // The disabled state means already followed; a clear background turns the button into plain
    // text.
    faveButton_->setBackgroundImage(MXPExtension::imageWithColor(ui::Color::clear()), ui::ControlState::Disabled);
    faveButton_->titleLabel()->setFont(ui::Font::systemFont(12));
    // Touch-down only chooses the pressed look; the press itself counts once,
    // on touch-up-inside, so one press sends one follow request.
    faveButton_->addTarget(
        alive_, [this](ui::Control&, const ui::Event&) { touchDownFollow(); }, ui::ControlEvent::TouchDown);
    faveButton_->addTarget(
        alive_, [this](ui::Control&, const ui::Event&) { clickTopFolow(); }, ui::ControlEvent::TouchUpInside);
    forumInfoView_->addSubview(faveButton_);

    followLabel_ = ui::Label::create({15, 30, 120, 16});
    followLabel_->setFrame({60, 30, 120, 16});
    followLabel_->setUserInteractionEnabled(false);
    followLabel_->setFont(ui::Font::boldSystemFont(16));
    followLabel_->setBackgroundColor(ui::Color::clear());
    followLabel_->setTextColor(ZQCResColor::contColorForKey("F"));
    followLabel_->setText("关注:");
    forumInfoView_->addSubview(followLabel_);

    tap_ = ui::TapGestureRecognizer::create(alive_, [this](ui::TapGestureRecognizer&) { gotoFrsView(); });
    forumInfoView_->addGestureRecognizer(tap_);
}

// A null model is stored too, but the views keep showing the previous one. The model has to be in
// place before the two text methods, which use it unchecked.
void ZQCPBTopBar::setData(std::shared_ptr<ZQCPBTopBarModel> model) {
    topBarModel_ = std::move(model);
    if (!topBarModel_)
        return;
    faveButton_->setEnabled(!topBarModel_->isFlow);
    avatarImageView_->setImageWithURL(topBarModel_->avatar);
    setForumLableTiltle();
    setFollowLabelText();
}

// Adds one on every call and writes the sum back to the shared model: "99" becomes "100", a
// missing count "1". isFlow is only read here, so it must be set beforehand for the button to
// change to its followed look.
void ZQCPBTopBar::updataFollowCount() {
    if (!topBarModel_)
        return;
    faveButton_->setEnabled(!topBarModel_->isFlow);
    topBarModel_->followCount = std::to_string(followerCount(topBarModel_->followCount) + 1);
    setFollowLabelText();
}

void ZQCPBTopBar::setForumLableTiltle() {
    forumLable_->setText(topBarModel_->title.value_or(""));
    // Only the fitted height is kept; it centres the name on y = 18, so a label 20 high starts at
    // 8. The width is then replaced by one taken from the screen.
    forumLable_->sizeToFit();
    ui::Rect frame = forumLable_->frame();
    frame.size.width = static_cast<double>(ZQCScreenWidth()) - 40;
    frame.origin = {60, 18 - frame.size.height / 2};
    forumLable_->setFrame(frame);
}

void ZQCPBTopBar::setFollowLabelText() {
    const std::string count = ZQCConversionUtility::numConversion(followerCount(topBarModel_->followCount));
    ui::TextAttributes all;
    all.font = ui::Font::systemFont(13);
    all.foregroundColor = ZQCResColor::linkTipColorForKey("D");
    ui::AttributedString text(std::string(kFollowPrefix) + count, all);
    ui::TextAttributes prefix;
    prefix.foregroundColor = ZQCResColor::contColorForKey("C");
    // The 3 is the number of characters in kFollowPrefix and must change with it. The prefix gets
    // its own colour; the number keeps the one set for the whole text.
    text.addAttributes(prefix, {0, 3});
    followLabel_->setAttributedText(std::move(text));
}

void ZQCPBTopBar::setStripHeight(double height) {
    ui::Rect frame = forumInfoView_->frame();
    frame.size.height = height;
    forumInfoView_->setFrame(frame);
}

// Expects a closed strip, because the bar height is added to the current one: 0 + 55 = 55.
void ZQCPBTopBar::show() {
    forumInfoView_->setHidden(false);
    setStripHeight(forumInfoView_->frame().height() + frame_.height());
    if (auto superView = superView_.lock()) {
        // Adding the strip again puts it above views the parent gained in the meantime.
        forumInfoView_->removeFromSuperview();
        superView->addSubview(forumInfoView_);
    }
}

void ZQCPBTopBar::hidden() {
    // Closing a closed strip leaves it closed rather than upside down.
    setStripHeight(std::max(0.0, forumInfoView_->frame().height() - frame_.height()));
}

void ZQCPBTopBar::showWithBlock(SlideBlock block) {
    slideWithBlock(true, std::move(block));
}

void ZQCPBTopBar::hiddeWithBlock(SlideBlock block) {
    slideWithBlock(false, std::move(block));
}

// The caller's block runs inside the animated step, so view changes it makes move along with the
// strip. It gets 0 and the bar height in both directions; the direction itself is not passed.
void ZQCPBTopBar::slideWithBlock(bool opening, SlideBlock block) {
    const double height = frame_.height();
    ui::ViewAnimation::animate(
        kTopBarSlideSeconds,
        [this, opening, block = std::move(block), height] {
            // show() also clears the hidden flag, which the end of an earlier closing slide has
            // set.
            if (opening)
                show();
            else
                hidden();
            if (block)
                block(0, height);
        },
        [strip = forumInfoView_, opening](bool) { strip->setHidden(!opening); });
}

void ZQCPBTopBar::touchDownFollow() {
    // Without a network the button shows no pressed state.
    const bool reachable = ZQCReachabilityService::sharedInstance()->isReachable();
    faveButton_->setBackgroundImage(followButtonImage(reachable ? "btn_ad_download_s" : "btn_ad_download_n"),
                                    ui::ControlState::Highlighted);
}

void ZQCPBTopBar::clickTopFolow() {
    // Checks the network again, as it may have changed since touch-down. The callback is all that
    // happens here: the model, count and button state stay as they are.
    touchDownFollow();
    if (ZQCReachabilityService::sharedInstance()->isReachable() && clickFlowButtonBlock_)
        clickFlowButtonBlock_();
}

void ZQCPBTopBar::gotoFrsView() {
    if (clickTopBarBlock_)
        clickTopBarBlock_();
}
