/*
 * Draws a user's level in a small fixed-layout panel and refreshes it from a record. create builds
 * the subviews once, with an empty bar and a gray speed icon; after that, bindData pushes each
 * record into the same views. The bar's share comes from progressOf, which reads both scores
 * through scoreOf, so text and numeric scores are treated alike. Skin pictures and the name's
 * colour are set while building and again on each bind of a dictionary.
 */
#include "app/forumheader/ZQCFrsLevelView.h"

#include "app/cells/ZQCLevelIconView.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/ui/MXPExtensionImageScaling.h"
#include "mxp/ui/controls/MXPProgressView.h"

#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int64_t kLevelBadgeStyle = 2;

std::shared_ptr<const ui::Image> levelStretched(const char* key, double side) {
    return MXPExtension::safeResizableImageWithCapInsets(ZQCSkinImage::imageForKey(key), {0, side, 0, side});
}

// A score from a number or a decimal text; 0 otherwise, and for a score no
// double holds.
double scoreOf(const base::Value& value) {
    // Stays 0 for a value that is neither text nor a number, such as a missing key.
    double score = 0;
    if (const auto* text = value.string())
        score = base::doubleValue(*text);
    else if (value.isNumber())
        score = value.doubleValue();
    return std::isfinite(score) ? score : 0;
}

} // namespace

std::shared_ptr<ZQCFrsLevelView> ZQCFrsLevelView::create(const ui::Rect& frame) {
    // Building is a separate step after construction, so the view is already owned by a shared_ptr
    // when its subviews are set up.
    auto view = std::shared_ptr<ZQCFrsLevelView>(new ZQCFrsLevelView(frame));
    view->build();
    return view;
}

void ZQCFrsLevelView::build() {
    setBackgroundColor(ui::Color::clear());
    bgImageView_ = ui::ImageView::create(bounds());
    levelIconView_ = ZQCLevelIconView::create({4, 3, 25, 13});
    const auto badge = levelIconView_->frame();
    levelName_ = ui::Label::create({badge.maxX() + 2, badge.y(), 49, 12});
    levelName_->setFont(ui::Font::systemFont(12));
    levelName_->setBackgroundColor(ui::Color::clear());
    speedIcon_ = ui::ImageView::create({82, 7, 15, 15});
    speedIcon_->setImage(ZQCSkinImage::imageForKey("icon_speed_gray"));
    // A slot the side bar shows; nothing fills it.
    dotImageView_ = ui::ImageView::create();
    // The width makes the bar end where the name label ends: with the badge at x 4 and 25 wide,
    // the name starts at 31, so the bar is 49 + 31 - 3 = 77 wide and runs from 3 to 80, just short
    // of the speed icon at 82.
    levelProgress_ = MXPProgressView::create({3, 21, 49 + levelName_->frame().x() - 3, 5});
    levelProgress_->setBackgroundColor(ui::Color::clear());
    levelProgress_->setProgress(0);
    // Must come after the background, name and bar are created, because it writes to all three.
    applySkin();
    addSubview(bgImageView_);
    addSubview(levelIconView_);
    addSubview(levelName_);
    addSubview(speedIcon_);
    addSubview(levelProgress_);
}

// Looks the pictures and colour up afresh on each call, so a view built under one skin takes on
// the current one at its next bind.
void ZQCFrsLevelView::applySkin() {
    bgImageView_->setImage(levelStretched("btn_sign_n", 6));
    levelName_->setTextColor(ZQCResColor::contColorForKey("D"));
    levelProgress_->setProgressImage(levelStretched("bg_frs_signin_bar_up", 5));
    levelProgress_->setBackImage(levelStretched("bg_frs_signin_bar_down", 5));
}

double ZQCFrsLevelView::progressOf(const base::Dictionary& record) {
    const double next = scoreOf(record.get("levelup_score"));
    // Also keeps the division below away from zero. A record with 30 of 120 gives 0.25; a missing
    // or unreadable next score gives an empty bar.
    if (!(next > 0))
        return 0;
    // A score below none or past the next level fills the bar no further
    // than its ends.
    const double share = scoreOf(record.get("cur_score")) / next;
    return std::clamp(share, 0.0, 1.0);
}

void ZQCFrsLevelView::bindData(const base::Value& record) {
    auto info = record.dictionary();
    // Returning before any change leaves the previous record and its display in place.
    if (!info)
        return;
    dataInfo_ = info;
    const auto level = info->get("level_id");
    // The id may arrive as text or as a number; both end up as text for the badge, and any other
    // kind passes on as no level.
    std::optional<std::string> levelText;
    if (const auto* text = level.string())
        levelText = *text;
    else if (level.isNumber())
        levelText = std::to_string(level.int64Value());
    levelIconView_->setLevelId(levelText, kLevelBadgeStyle);
    const auto name = info->get("level_name");
    levelName_->setText(name.isString() ? name.stringOr() : std::string());

    const double share = progressOf(*info);
    if (info->get("isUpdated").stringOr() == "updated") {
        // Fill up, empty, and fill again to the new level's share.
        levelProgress_->setProgress(1, true);
        // The delayed block holds the view strongly, so it stays alive until the reset has run
        // even if it has left the screen. A share of 0 leaves the bar empty after the reset.
        auto self = std::static_pointer_cast<ZQCFrsLevelView>(sharedView());
        base::RunLoop::main().performAfter(kUpdatedResetDelay, [self, share] {
            self->levelProgress_->setProgress(0, false);
            if (share > 0)
                self->levelProgress_->setProgress(share, true);
        });
    } else {
        levelProgress_->setProgress(share, true);
    }
    const auto accelerate = info->get("can_use_accelerate");
    // Accepts the flag as text or number; only a value of exactly 1 turns the icon orange.
    const bool accelerates =
        (accelerate.string() ? base::longLongValue(*accelerate.string()) : accelerate.int64Value()) == 1;
    speedIcon_->setImage(ZQCSkinImage::imageForKey(accelerates ? "icon_speed_orange" : "icon_speed_gray"));
    applySkin();
    setNeedsLayout();
}
