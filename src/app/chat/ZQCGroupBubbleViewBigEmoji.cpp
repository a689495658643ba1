// The big-emoticon bubble: a pack's picture without a bubble background, and
// the dice and finger guessing, whose drawn result shows after a short roll
// the first time.

#include "app/chat/ZQCGroupBubbleView.h"

#include "app/chat/ZQCGroupBubbleContent.h"
#include "app/chat/ZQCIMChatNotifications.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/themes/ZQCEmoticonInfo.h"
#include "app/themes/ZQCEmoticonManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQNetImageView.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <numbers>

namespace {

// These two values are matched against funType read from the message content and against
// info->funEmojiType, so they have to stay equal to what messages carry.
constexpr int64_t kFunFingerGuessing = 0;
constexpr int64_t kFunDice = 1;
// One pass through the three frames takes half a second, so a three-second roll shows six passes.
constexpr double kFunFrameCycle = 0.5;
constexpr double kFunRollSeconds = 3;
// The key only names the animation on the layer; the animated property is the path given to
// BasicAnimation::create, so nothing here moves the view's position.
constexpr const char* kFunRollAnimationKey = "position";

// Collects the roll's pictures by numbering the key: "gif_dice" gives gif_dice1, gif_dice2 and
// gif_dice3. A picture the skin lacks is left out, which makes the cycle shorter rather than
// leaving an empty frame.
std::vector<std::shared_ptr<const ui::Image>> funFrames(const char* format) {
    std::vector<std::shared_ptr<const ui::Image>> images;
    for (int i = 1; i <= 3; ++i)
        if (auto image = ZQCSkinImage::imageForKey(std::string(format) + std::to_string(i)))
            images.push_back(std::move(image));
    return images;
}

} // namespace

// Overwrites bigEmojiView_ and adds a new subview without removing an earlier one. A caller that
// rebinds has to take the old view and button out first, as layoutBigEmoji does.
void ZQCGroupBubbleView::setUpBigEmoji() {
    bigEmojiView_ = ZQNetImageView::create();
    bigEmojiView_->setBShowIndicatorView(true);
    bigEmojiView_->setBackgroundColor(ui::Color::clear());
    // Width and height are capped separately in bigEmojiSizes, so the frame can lose the picture's
    // proportions: 480 × 240 pixels at scale 2 gives a 120 × 120 frame. Aspect fit keeps the
    // picture itself undistorted.
    bigEmojiView_->setContentMode(ui::ContentMode::ScaleAspectFit);
    bigEmojiView_->setUserInteractionEnabled(true);
    bigEmojiView_->setBShowGifConner(false);
    bigEmojiView_->setBAnimate(true);
    addSubview(bigEmojiView_);

    addClickButton();
}

void ZQCGroupBubbleView::layoutBigEmoji(const ZQCIMMsgItem& item, const ui::Rect& bubble) {
    const auto emoji = ZQCGroupBubbleContent::bigEmoji(item.content.value_or(""));
    if (!emoji)
        return;
    // One emoticon view and one button per bubble, made afresh.
    if (bigEmojiView_)
        bigEmojiView_->removeFromSuperview();
    if (buttonForClick_)
        buttonForClick_->removeFromSuperview();
    // The previous message's roll or result goes before the new views are made. Clearing
    // funResultView_ also makes the end handler of an old roll fail its comparison, so it can't
    // finish on the new message.
    removeFunResult();
    setUpBigEmoji();

    const ui::Size shown = bigEmojiSizes(&item).shown;
    const double width = layoutWidth();
    // With W = 375 and a shown width of 120, an outgoing picture starts at 375 - 120 - 55 = 200
    // and leaves 55 points on its right; an incoming one starts at 60.
    const ui::Rect frame{item.style == 1 ? width - shown.width - 55 : 60, bubble.y() + 4, shown.width, shown.height};
    bigEmojiView_->setFrame(frame);
    bigEmojiView_->bindResourceImage(ZQCSkinImage::imageForKey("image_m_not"));
    buttonForClick_->setFrame(frame);
    bigEmojiView_->setBShowGif(true);
    // The picture is drawn without a bubble, so the background and its cover are hidden instead of
    // sized.
    bubbleImageView_->setHidden(true);
    if (coverView_)
        coverView_->setHidden(true);

    // The bound item takes the addresses as they came, local files included; the web address check
    // below applies only to the info handed to the emoticon view.
    if (contentItem_) {
        contentItem_->icon = emoji->urlS;
        contentItem_->packet_name = emoji->packetName;
        contentItem_->pid = emoji->pid;
        contentItem_->faceName = emoji->faceName;
        contentItem_->path = emoji->urlD;
    }
    auto info = std::make_shared<ZQCEmoticonInfo>();
    // Only web addresses leave the message: a local file is the pack's own,
    // found by the emoticon view through the installed pack.
    if (ZQCGroupBubbleContent::isWebAddress(emoji->urlD))
        info->dynamicPath = emoji->urlD;
    if (ZQCGroupBubbleContent::isWebAddress(emoji->urlS))
        info->staticPath = emoji->urlS;
    info->emotionTitle = emoji->faceName;
    info->emotionPackName = emoji->packetName;
    if (ZQCEmoticonManager::isPackId(emoji->pid))
        info->emotionPackId = emoji->pid;
    // These are the capped sizes in points from bigEmojiSizes, not the pixel sizes the message
    // states.
    info->width = shown.width;
    info->height = shown.height;

    // A fun emoticon shows through funResultView_, which lies over bigEmojiView_, so the
    // placeholder set above is cleared or it would show behind the dice. The click button is
    // hidden too, leaving no picture tap for this kind.
    if (emoji->funType) {
        bigEmojiView_->cleanImage();
        info->funEmojiType = static_cast<int32_t>(*emoji->funType);
        buttonForClick_->setHidden(true);
        handleFunEmoji(info, emoji->funShowAnim);
        fixSendButtonAndIndicatoViewFrame();
    } else {
        buttonForClick_->setHidden(false);
        bigEmojiView_->loadEmoticonWithEmoticonInfo(info, std::nullopt, true, true);
    }
    // Only x changes: the label's right edge ends 10 points left of the picture. For a picture at
    // 200 and a label 30 wide, x is 160.
    const ui::Rect status = msgStatusLabel_->frame();
    msgStatusLabel_->setFrame({frame.x() - status.width() - 10, status.y(), status.width(), status.height()});
    bringSubviewToFront(buttonForClick_);
}

// Places both marks from the picture's left edge, so its frame has to be set first. For a picture
// at x = 200 the resend button ends at 195 and the spinner at 184, each keeping its own size.
void ZQCGroupBubbleView::fixSendButtonAndIndicatoViewFrame() {
    if (!bigEmojiView_)
        return;
    const ui::Rect emoji = bigEmojiView_->frame();
    const ui::Rect resend = reSendButton_->frame();
    reSendButton_->setFrame({emoji.x() - 5 - resend.width(), emoji.y() + 10, resend.width(), resend.height()});
    const ui::Rect spinner = indicatorView_->frame();
    indicatorView_->setFrame({emoji.x() - 16 - spinner.width(), emoji.y() + 20, spinner.width(), spinner.height()});
}

void ZQCGroupBubbleView::handleFunEmoji(const std::shared_ptr<ZQCEmoticonInfo>& info, bool animated) {
    if (!info)
        return;
    if (info->funEmojiType != kFunFingerGuessing && info->funEmojiType != kFunDice)
        return;
    // The drawn value comes from the bound message's content, not from info, so contentItem_ must
    // already be the message being laid out.
    if (!animated) {
        showFunResult();
        return;
    }
    const bool dice = info->funEmojiType == kFunDice;
    // The roll occupies funResultView_ until showFunResult puts the result view in its place.
    auto roll = placeFunResultView();
    roll->setAnimationImages(funFrames(dice ? "gif_dice" : "img_morra"));
    roll->setImage(ZQCSkinImage::imageForKey(dice ? "gif_dice1" : "img_morra1"));
    roll->setAnimationDuration(kFunFrameCycle);
    roll->startAnimating();

    // The dice turns eight times; finger guessing only waits the same time.
    auto animation = ui::BasicAnimation::create(dice ? "transform.rotation" : "contents");
    if (dice)
        animation->setToValue(ui::AnimationValue(16 * std::numbers::pi));
    animation->setDuration(kFunRollSeconds);
    animation->setRemovedOnCompletion(true);
    // The bubble owns the roll view, whose layer holds this handler, so strong references here
    // would keep them all alive in a cycle. The comparison with funResultView_ drops the end of a
    // roll that has since been replaced. The finished flag is ignored, so a roll cut short still
    // leads to its result.
    const std::weak_ptr<ZQCGroupBubbleView> weak = self();
    const std::weak_ptr<ui::ImageView> weakRoll = roll;
    animation->setDidStopHandler([weak, weakRoll](bool) {
        auto bubble = weak.lock();
        auto rolled = weakRoll.lock();
        if (bubble && rolled && rolled == bubble->funResultView_)
            bubble->funAnimationDidStop();
    });
    roll->layer().addAnimation(animation, kFunRollAnimationKey);
    post(ZQCIMChatNotifications::kMsgItemUpdate);
}

void ZQCGroupBubbleView::funAnimationDidStop() {
    if (funResultView_)
        funResultView_->stopAnimating();
    if (contentItem_) {
        // Played once: the content keeps the result only.
        if (auto content = ZQCIMChatMsgUtility::convertContent2Dic(contentItem_->content)) {
            // With the flag off, the next bind of this item goes straight to showFunResult. If the
            // content can't be parsed or written back it stays as it was, and the result is still
            // shown now.
            content->set("fun_show_anim", false);
            if (auto json = base::Json::write(base::Value(content))) {
                contentItem_->content = *json;
                text_ = contentItem_->content;
            }
        }
    }
    showFunResult();
}

// Makes a new view each time, so a result never inherits the roll's frames or rotation. Bounds
// start at zero, hence the separate centring on the picture's frame, which is in the same parent's
// coordinates.
std::shared_ptr<ui::ImageView> ZQCGroupBubbleView::placeFunResultView() {
    removeFunResult();
    funResultView_ = ui::ImageView::create(bigEmojiView_ ? bigEmojiView_->bounds() : ui::Rect{});
    if (bigEmojiView_)
        funResultView_->setCenter(bigEmojiView_->frame().center());
    addSubview(funResultView_);
    return funResultView_;
}

void ZQCGroupBubbleView::removeFunResult() {
    if (!funResultView_)
        return;
    funResultView_->stopAnimating();
    funResultView_->removeFromSuperview();
    funResultView_.reset();
}

void ZQCGroupBubbleView::showFunResult() {
    const auto emoji =
        contentItem_ ? ZQCGroupBubbleContent::bigEmoji(contentItem_->content.value_or("")) : std::nullopt;
    if (!emoji || !emoji->funType)
        return;
    // Placing the view first removes the roll, so a message without a usable value ends with an
    // empty view rather than a stopped frame.
    auto result = placeFunResultView();
    // A value outside the pictures' range draws nothing.
    if (!emoji->funValue)
        return;
    // Dice values match the picture numbers, so 4 shows img_dice4. Finger guessing counts from
    // zero, so 0 shows img_morra1 and 2 shows img_morra3.
    if (*emoji->funType == kFunDice)
        result->setImage(ZQCSkinImage::imageForKey("img_dice" + std::to_string(*emoji->funValue)));
    else if (*emoji->funType == kFunFingerGuessing)
        result->setImage(ZQCSkinImage::imageForKey("img_morra" + std::to_string(*emoji->funValue + 1)));
}
