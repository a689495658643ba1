/*
 * Draws the location strip: the views are made once, and each later layout only changes their
 * pictures, text, colour and the arrow's frame. The state passed to the layout picks the text, and
 * the stored place supplies it once a place is ready. A new place set by the owner shows only
 * after another layout call.
 */
#include "app/groups/ZQCLocationView.h"

#include "app/items/ZQCQueryGroupPlaceItem.h"
#include "app/services/ZQCLBSService.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"

#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

constexpr ui::EdgeInsets kBackgroundCaps{23, 4, 23, 4};
constexpr ui::Rect kIconFrame{20, 14, 18, 18};
constexpr double kTextLeft = 42;
constexpr double kArrowRight = 15;

} // namespace

std::shared_ptr<ZQCLocationView> ZQCLocationView::create(const ui::Rect& frame, int32_t state,
                                                         std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo,
                                                         bool showArrow) {
    auto view = std::shared_ptr<ZQCLocationView>(new ZQCLocationView(frame, std::move(placeInfo), showArrow));
    // The order matters: the layout writes to the icon, label and arrow that createViews makes.
    view->createViews();
    view->layoutSubViewsWithLBSState(state);
    return view;
}

// Only the position and width of the frame count; a frame 100 high still gives a strip of kHeight,
// 46.
ZQCLocationView::ZQCLocationView(const ui::Rect& frame, std::shared_ptr<ZQCQueryGroupPlaceItem> placeInfo,
                                 bool showArrow)
    : ui::View({frame.x(), frame.y(), frame.width(), kHeight}), placeInfo_(std::move(placeInfo)),
      showArrow_(showArrow) {
}

void ZQCLocationView::createViews() {
    auto background = ZQCSkinImage::imageForKey("position_area_bg");
    positionAreaBgView_ = ui::ImageView::create(background ? background->resizableImage(kBackgroundCaps) : nullptr);
    positionAreaBgView_->setFrame(bounds());
    addSubview(positionAreaBgView_);
    positionIcon_ = ui::ImageView::create(kIconFrame);
    addSubview(positionIcon_);
    positionLabel_ = ui::Label::create({kTextLeft, 0, bounds().width() - kTextLeft, kHeight});
    positionLabel_->setFont(ui::Font::systemFont(16));
    positionLabel_->setBackgroundColor(ui::Color::clear());
    addSubview(positionLabel_);
    arrowIcon_ = ui::ImageView::create(ZQCSkinImage::imageForKey("icon_frs_ba_arrows"));
    addSubview(arrowIcon_);
}

void ZQCLocationView::layoutSubViewsWithLBSState(int32_t state) {
    // One test drives the icon, the text colour and the arrow, so they cannot disagree; every
    // other state gets the "lose" icon.
    const bool found = state == ZQCLBSService::kPlaceReady;
    positionIcon_->setImage(ZQCSkinImage::imageForKey(found ? "icon_position" : "icon_position_lose"));
    positionLabel_->setTextColor(ZQCResColor::contColorForKey(found ? "B" : "C"));
    switch (state) {
    case ZQCLBSService::kNotStarted:
    case ZQCLBSService::kLocating:
    case ZQCLBSService::kQueryingPlace:
        positionLabel_->setText(kLocatingText);
        break;
    case ZQCLBSService::kLocationRefused:
        positionLabel_->setText(kRefusedText);
        break;
    case ZQCLBSService::kPlaceReady:
        // Without a place the label keeps the text it had.
        if (placeInfo_) {
            const std::string zone = placeInfo_->currentBusinessZone.value_or("");
            const std::string position = placeInfo_->position.value_or("");
            // The business zone wins over the position, and an empty string counts as missing:
            // zone "" with position "X" shows "X".
            positionLabel_->setText(!zone.empty() ? zone : !position.empty() ? position : kNoPlaceText);
        }
        break;
    default:
        positionLabel_->setText(kFailedText);
        break;
    }
    // Without an arrow picture the size is zero. Rounding down keeps the arrow on whole points:
    // one 13 high gets (46 - 13) / 2 = 16.5, so 16.
    const ui::Size arrow = arrowIcon_->image() ? arrowIcon_->image()->size() : ui::Size{};
    arrowIcon_->setFrame({bounds().width() - kArrowRight - arrow.width, std::floor((kHeight - arrow.height) / 2),
                          arrow.width, arrow.height});
    arrowIcon_->setHidden(!(found && showArrow_));
}
