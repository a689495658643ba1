// The group chat's prize egg and prize card: the idle shake, the breaking
// animation on the 0.3 s tick, the prize query and where the card's buttons
// lead.
#include "app/chat/ZQCIMGroupChatViewController.h"

#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/chat/ZQCEmojiDetailViewController.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/settings/ZQCWebConfig.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/themes/ZQCSpringFestivalView.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/core/MXPExtensionString.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"
#include "platform/base/Timer.h"
#include "platform/base/Url.h"
#include "platform/ui/animation/BasicAnimation.h"
#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Screen.h"

#include <limits>

namespace {

// On a 320-point-wide screen the left edge of 30 and the side of 260 leave 30 on the right, so the
// card is centred. Its top is (height - 260 - 104) / 2: on a 568-point-high screen that is 102
// instead of the centred 154, so the card sits half of kCardRaise, 52 points, above the middle.
constexpr double kCardLeft = 30;
constexpr double kCardSide = 260;
constexpr double kCardRaise = 104;
constexpr double kDimAlpha = 0.2;
constexpr double kCardClosing = 0.25;
constexpr double kClaimToastSeconds = 2;
constexpr double kShakeSeconds = 0.1;
constexpr double kIdleSwing = 0.1;
constexpr double kSwingGrowth = 0.03;
constexpr ui::Rect kEggFrame{225, 0, 100, 111};

int32_t prizeNumber(const std::optional<std::string>& text) {
    return base::integerValue(text.value_or(""));
}

// The angles are radians on either side of upright. With autoreverse one repeat goes there and
// back, 0.2 s in all, so the single swing of a breaking step ends before the next 0.3 s tick.
std::shared_ptr<ui::BasicAnimation> eggSwing(double swing, double repeats) {
    auto shake = ui::BasicAnimation::create("transform.rotation.z");
    shake->setFromValue(-swing);
    shake->setToValue(swing);
    shake->setDuration(kShakeSeconds);
    shake->setAutoreverses(true);
    shake->setRepeatCount(repeats);
    return shake;
}

// Only the service's own https pages open with this screen as their source.
bool isServicePage(const std::string& link) {
    // A link that does not parse counts as outside the service. The scheme is lowercased first, so
    // "HTTPS" passes as well.
    auto url = base::Url::parse(link);
    return url && base::lowercase(url->scheme()) == "https" && ZQCWebConfig::isServiceHost(url->host());
}

} // namespace

// Both values are URL-encoded one by one before they are put in, so a separator inside an id or a
// time cannot start another query parameter.
std::string ZQCIMGroupChatViewController::claimPageAddress(const std::string& prizeId, const std::string& opTime) {
    return base::format("%@?prize_id=%@&op_time=%@", ZQCWebConfig::forumWebUrl() + kClaimPagePath,
                        MXPExtension::URLEncoding(prizeId), MXPExtension::URLEncoding(opTime));
}

// The card.

void ZQCIMGroupChatViewController::setupBackgroundView() {
    const auto screen = ui::Screen::main().bounds();
    backgroundView_ = ui::View::create({0, 0, screen.width(), screen.height()});
    backgroundView_->setBackgroundColor(ui::Color::clear());
    backgroundView_->setHidden(true);
    springFestivalView_ =
        ZQCSpringFestivalView::create({kCardLeft, (screen.height() - kCardSide - kCardRaise) / 2, kCardSide, kCardSide});
    backgroundView_->addSubview(springFestivalView_);
    view()->addSubview(backgroundView_);
    // The screen owns the card and the card keeps both blocks, so they hold the screen weakly; a
    // strong capture would be a cycle that keeps the screen alive.
    auto weak = base::weakFrom(*this);
    springFestivalView_->setCancelPrizeBlock([weak] {
        if (auto self = weak.lock())
            self->cancelPrize();
    });
    // gotoPrize leaves the card open for a prize of type 1, so the block closes it afterwards. For
    // the other types hidePrize runs twice and ends at the same state.
    springFestivalView_->setGotoPrizeBlock([weak] {
        if (auto self = weak.lock()) {
            self->gotoPrize();
            self->hidePrize();
        }
    });
}

void ZQCIMGroupChatViewController::showPrize() {
    // The card and its backdrop are made together in setupBackgroundView, so this one test covers
    // both.
    if (!springFestivalView_)
        return;
    springFestivalView_->refreshUI();
    backgroundView_->setBackgroundColor(ui::Color::black().withAlpha(kDimAlpha));
    backgroundView_->setHidden(false);
    // The backdrop was added while the screen was being set up, so views added later, such as the
    // egg, would otherwise lie over the card.
    view()->bringSubviewToFront(backgroundView_);
    if (textView())
        textView()->resignFirstResponder();
}

void ZQCIMGroupChatViewController::hidePrize() {
    if (!springFestivalView_)
        return;
    backgroundView_->setBackgroundColor(ui::Color::clear());
    backgroundView_->setHidden(true);
    const double bottom = ui::Screen::main().bounds().height();
    // The animation block holds the card itself and not the screen, so it needs nothing from this
    // object once it has started.
    auto card = springFestivalView_;
    ui::ViewAnimation::animate(kCardClosing,
                               [card, bottom] { card->setFrame({kCardLeft, bottom, kCardSide, kCardSide}); });
}

void ZQCIMGroupChatViewController::cancelPrize() {
    // The conditional yields a temporary, whose life the const reference extends to the end of the
    // method. A missing card and a card without a prize both end up as null here.
    const auto& prize = springFestivalView_ ? springFestivalView_->prizeItem() : nullptr;
    if (prize && prizeNumber(prize->type) == 1)
        ZQCProgressHUD::showAttentionWithStatus(kClaimByMessageToast, kClaimToastSeconds);
    hidePrize();
}

void ZQCIMGroupChatViewController::gotoPrize() {
    const auto& prize = springFestivalView_ ? springFestivalView_->prizeItem() : nullptr;
    // Type 0 stands for no prize, so a match with 1 or 2 below also proves that prize is not null
    // and may be dereferenced.
    const int32_t type = prize ? prizeNumber(prize->type) : 0;
    const std::string link = prize ? prize->link.value_or("") : std::string();
    if (type == 1) {
        const std::string page =
            link.empty() ? claimPageAddress(prize->prizeId.value_or(""), prize->opTime.value_or("")) : link;
        // Both kinds of page open, but only a service page is handed this screen as its source.
        // The claim address built above goes through the same test as a link from the answer.
        if (isServicePage(page))
            ZQCWebViewController::pushWebViewController(navigationController(), page, base::sharedFrom(*this));
        else
            ZQCWebViewController::pushWebViewController(navigationController(), page);
        return;
    }
    hidePrize();
    // For type 2 with subtype 2 the link field is not an address but the id of an emoticon pack,
    // and an empty one falls back to the default pack. Other combinations just close the card.
    if (type == 2 && prizeNumber(prize->subType) == 2)
        ZQCEmojiDetailViewController::pushEmojiDetailViewController(navigationController(),
                                                                    link.empty() ? kDefaultEmoticonPack : link);
}

// The egg.

void ZQCIMGroupChatViewController::setupEgg() {
    // The picture and its button are built once and reused by later calls. Those calls do not
    // clear the hidden flag, so an egg that has already been broken stays away.
    if (!eggImageView_) {
        eggImageView_ = ui::ImageView::create(kEggFrame);
        auto tap = ui::Button::create(ui::ButtonType::Custom, {0, 0, kEggFrame.width(), kEggFrame.height()});
        tap->setBackgroundColor(ui::Color::clear());
        // The button lives inside the egg picture, which the screen owns, so its handler must hold
        // the screen weakly.
        tap->addTarget(
            [weak = base::weakFrom(*this)](ui::Control& control, const ui::Event&) {
                if (auto self = weak.lock())
                    self->eggClicked(base::sharedFrom(control));
            },
            ui::ControlEvent::TouchUpInside);
        eggImageView_->addSubview(tap);
    }
    showEggFrame(0);
    eggImageView_->setUserInteractionEnabled(true);
    shakeAnimation();
    view()->addSubview(eggImageView_);
}

void ZQCIMGroupChatViewController::showEggFrame(long frame) {
    // The tag is the only record of how far the egg has broken: eggBrokenAnimation reads it back
    // on the next tick. Frame 3, for example, shows "spring_festival_egg3".
    eggImageView_->setTag(frame);
    eggImageView_->setImage(ZQCSkinImage::imageForKey(base::format(kEggPictureFormat, frame)));
}

void ZQCIMGroupChatViewController::eggClicked(const std::shared_ptr<ui::View>&) {
    if (!eggImageView_ || !chatInfo_ || !chatInfo_->chatObjId)
        return;
    if (textView())
        textView()->resignFirstResponder();
    // Touches stay off from here on, so a second tap cannot send another query. stopEggAnimation
    // turns them on again when the answer is an error or says the user has not spoken today.
    eggImageView_->setUserInteractionEnabled(false);
    ZQCMessageCenter::sharedInstance()->sendMessage(
        kPrizeCommand, 0, base::Value(base::Dictionary::create({{"groupId", *chatInfo_->chatObjId}})),
        std::weak_ptr<ZQCIMGroupChatViewController>(base::weakFrom(*this)));
    // The animation does not wait for the answer. The query and the ticks run side by side, and
    // handlePrizeAnswer fills the card or calls the breaking off.
    if (!animatingTimer_) {
        startEggTimer();
        eggClicked_ = true;
    }
}

void ZQCIMGroupChatViewController::startEggTimer() {
    // An earlier timer is ended first, as two of them would advance the frame twice per tick.
    stopEggTimer();
    // Common modes: the egg goes on breaking while the table scrolls.
    animatingTimer_ = base::Timer::scheduled(
        kEggTick, true,
        [weak = base::weakFrom(*this)](base::Timer&) {
            if (auto self = weak.lock())
                self->eggBrokenAnimation();
        },
        base::RunLoopMode::Common);
}

void ZQCIMGroupChatViewController::stopEggTimer() {
    if (animatingTimer_)
        animatingTimer_->invalidate();
    // The pointer must become null as well, because eggClicked starts a new timer only when there
    // is none.
    animatingTimer_.reset();
}

void ZQCIMGroupChatViewController::eggBrokenAnimation() {
    if (!eggImageView_)
        return;
    // The idle shake turns the same rotation without end, so it has to go before the growing
    // swings take over. Ticks after the first find nothing left to remove.
    eggImageView_->layer().removeAnimation(kIdleShakeKey);
    long frame = eggImageView_->tag();
    // From frame 0, ticks one to eight show frames 1 to 8. The ninth finds frame 8 and opens the
    // card, 9 x 0.3 = 2.7 s after the tap.
    if (frame >= kLastEggFrame) {
        stopEggTimer();
        eggClicked_ = false;
        showPrize();
        // Once per screen: the egg stays away until the screen is made again.
        eggImageView_->setHidden(true);
        // The tag returns to the whole egg, although the picture is hidden by now.
        frame = 0;
    } else {
        ++frame;
    }
    showEggFrame(frame);
    shakeAnimationByIndex(frame);
}

// Takes back what eggClicked and the ticks did: whole egg, touches on, no timer, idle shake
// running. The hidden flag is left alone.
void ZQCIMGroupChatViewController::stopEggAnimation() {
    if (!eggImageView_)
        return;
    showEggFrame(0);
    eggImageView_->setUserInteractionEnabled(true);
    stopEggTimer();
    eggClicked_ = false;
    shakeAnimation();
}

void ZQCIMGroupChatViewController::shakeAnimation() {
    if (eggImageView_)
        eggImageView_->layer().addAnimation(eggSwing(kIdleSwing, std::numeric_limits<double>::infinity()),
                                            kIdleShakeKey);
}

// The swing widens with the frame: 0.13 rad at frame 1, 0.1 + 0.03 x 8 = 0.34 rad at frame 8. It
// has its own key, so removing the idle shake on a tick does not touch it.
void ZQCIMGroupChatViewController::shakeAnimationByIndex(long index) {
    if (eggImageView_)
        eggImageView_->layer().addAnimation(eggSwing(kIdleSwing + kSwingGrowth * static_cast<double>(index), 1),
                                            kBreakShakeKey);
}
