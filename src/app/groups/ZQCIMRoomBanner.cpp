/*
 * Builds and moves the strip of member portraits and the countdown bar under it. Binding a member
 * list replaces the portraits, gives each a tag derived from its list index, and hands the
 * countdown its total. A tap comes back through the image view delegate, where the tag is turned
 * into that index again for the banner's own delegate. Showing and hiding share one animation, and
 * two flags keep the moves strictly alternating.
 */
#include "app/groups/ZQCIMRoomBanner.h"

#include "app/groups/ZQCGroupSafeValues.h"
#include "app/groups/ZQCIMRoomCountdownView.h"
#include "app/items/ZQCIMMsgUserItem.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCImageView.h"

#include "platform/ui/animation/ViewAnimation.h"
#include "platform/ui/lists/ScrollView.h"

#include <algorithm>

namespace {

// The image view type of a member's portrait.
constexpr uint64_t kBannerPortraitType = 5;

std::optional<std::string> bannerPhotoHost() {
    const auto& sync = ZQCSyncSettings::getInstance()->syncData;
    return sync ? sync->userBigPhotoHost : std::nullopt;
}

} // namespace

std::shared_ptr<ZQCIMRoomBanner> ZQCIMRoomBanner::create(const ui::Rect& frame) {
    auto banner = std::shared_ptr<ZQCIMRoomBanner>(new ZQCIMRoomBanner(frame));
    banner->buildSubviews();
    return banner;
}

// The strip takes the frame's width, the bar the window's. The bar starts at y 52, directly below
// the strip, so the two together are 68 high.
void ZQCIMRoomBanner::buildSubviews() {
    setBackgroundColor(ui::Color::hex(0xA0A9B3));
    profileBanner_ = ui::ScrollView::create({0, 0, frame().size.width, kStripHeight});
    profileBanner_->setShowsHorizontalScrollIndicator(false);
    profileBanner_->setShowsVerticalScrollIndicator(false);
    profileBanner_->setAlwaysBounceHorizontal(true);
    addSubview(profileBanner_);
    countdownView_ =
        ZQCIMRoomCountdownView::create({0, kStripHeight, static_cast<double>(getZQCWindowWidth()), kBarHeight});
    countdownView_->setNormalImage(ZQCSkinImage::imageForKey("bg_chatprogress_bar_blue"));
    countdownView_->setEmergentImage(ZQCSkinImage::imageForKey("bg_chatprogress_bar_orange"));
    addSubview(countdownView_);
}

void ZQCIMRoomBanner::bindUserData(const std::shared_ptr<base::Array>& users, int32_t totalTime) {
    // The list is copied first, because removing a view changes the subviews being walked.
    const auto shown = profileBanner_->subviews();
    for (const auto& view : shown)
        view->removeFromSuperview();
    const size_t count = users ? users->count() : 0;
    std::weak_ptr<ZQCIMRoomBanner> weak = base::weakFrom(*this);
    for (size_t i = 0; i < count; ++i) {
        auto user = (*users)[i].objectAs<ZQCIMMsgUserItem>();
        const auto url = user ? ZQCGroupSafeValues::portraitURL(bannerPhotoHost(), user->portrait) : std::nullopt;
        // A skipped member leaves a gap instead of closing up, so position and tag still follow
        // the list index.
        if (!url)
            continue;
        // Each 40-point portrait with a 6-point gap fills one pitch of 46: index 3 sits at x 144
        // and gets tag 1003. Vertically, 6 + 40 + 6 makes the strip's 52.
        auto portrait = ZQCImageView::create({kPitch * static_cast<double>(i) + 6, 6, 40, 40}, kBannerPortraitType);
        portrait->setTag(kPortraitTag + static_cast<long>(i));
        portrait->setImageWithURL(url);
        portrait->setUserInteractionEnabled(true);
        profileBanner_->addSubview(portrait);
        // The portrait reports its own taps.
        portrait->setImageDelegate(weak);
    }
    // Five members need 46 * 5 + 6 = 236 points; a shorter row is widened to the frame.
    profileBanner_->setContentSize(
        {std::max(kPitch * static_cast<double>(count) + 6, frame().size.width), kStripHeight});
    // Only a negative total is replaced, so binding again after a member has left doesn't set the
    // running countdown to a new total.
    if (countdownView_->totalTime() < 0)
        countdownView_->setTotalTime(totalTime);
    countdownView_->startCounting();
}

void ZQCIMRoomBanner::profileTapped(const ui::View& portrait) {
    if (auto delegate = delegate_.lock())
        delegate->profileTappedWithIndex(portrait.tag() - kPortraitTag);
}

// Moves the whole banner but fades only the portraits, so the bar stays opaque. The shift is
// relative to the current frame, so two hides in a row would move it 104 points. bannerHidden_
// changes only on completion, and until then animating_ makes show and hide return at once; such a
// request is dropped, not queued.
void ZQCIMRoomBanner::slide(double by, double alpha, bool hidden) {
    animating_ = true;
    std::weak_ptr<ZQCIMRoomBanner> weak = base::weakFrom(*this);
    ui::ViewAnimation::animate(
        0.2,
        [this, by, alpha] {
            profileBanner_->setAlpha(alpha);
            auto moved = frame();
            moved.origin.y += by;
            setFrame(moved);
        },
        [weak, hidden](bool) {
            if (auto self = weak.lock()) {
                self->animating_ = false;
                self->bannerHidden_ = hidden;
            }
        });
}

void ZQCIMRoomBanner::show() {
    if (!bannerHidden_ || animating_)
        return;
    slide(kStripHeight, 1, false);
}

void ZQCIMRoomBanner::hide() {
    if (bannerHidden_ || animating_)
        return;
    // From y 0 the banner goes to -52, which puts the bar at the top edge where the portraits
    // were.
    slide(-kStripHeight, 0, true);
}

void ZQCIMRoomBanner::finishToZero(bool toZero) {
    countdownView_->finishToZero(toZero);
}
