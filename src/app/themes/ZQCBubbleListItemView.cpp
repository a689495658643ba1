/*
 * Builds a bubble cell from a picture and, above it, a clear button of the same size that takes
 * the taps. Creation has two steps because build() needs a shared owner before it can make the
 * weak reference its tap handler uses. Loading a picture also stores the address and code, and a
 * tap hands the stored code to the delegate.
 */
#include "app/themes/ZQCBubbleListItemView.h"

#include "app/media/ZQCWebImage.h"
#include "app/themes/ZQCResColor.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Layer.h"

namespace {

constexpr double kBubbleCellCornerRadius = 4;

void roundBubbleCellCorners(ui::View& view) {
    view.layer().setCornerRadius(kBubbleCellCornerRadius);
    view.layer().setMasksToBounds(true);
}

} // namespace

std::shared_ptr<ZQCBubbleListItemView> ZQCBubbleListItemView::create() {
    auto cell = std::shared_ptr<ZQCBubbleListItemView>(new ZQCBubbleListItemView());
    cell->build();
    return cell;
}

ZQCBubbleListItemView::ZQCBubbleListItemView() : ui::View(ui::Rect{0, 0, kWidth, kHeight}) {
}

void ZQCBubbleListItemView::build() {
    const auto line = ZQCResColor::bgLineColorForKey("B");
    setBackgroundColor(line);
    layer().setBorderColor(line);
    layer().setBorderWidth(1);
    roundBubbleCellCorners(*this);
    thumbImageView_ = ui::ImageView::create(bounds());
    roundBubbleCellCorners(*thumbImageView_);
    addSubview(thumbImageView_);
    bubbleButton_ = ui::Button::create(ui::ButtonType::Custom, bounds());
    bubbleButton_->setBackgroundColor(ui::Color::clear());
    roundBubbleCellCorners(*bubbleButton_);
    // The cell owns the button, so a strong capture in the button's handler would keep both alive.
    const auto weak = base::weakFrom(*this);
    bubbleButton_->addTarget(
        weak,
        [weak](ui::Control&, const ui::Event&) {
            if (auto cell = weak.lock())
                cell->tapOnBubble();
        },
        ui::ControlEvent::TouchUpInside);
    addSubview(bubbleButton_);
}

void ZQCBubbleListItemView::loadBubbleThumbImage(const std::string& url, const std::optional<std::string>& code) {
    if (url.empty())
        return;
    currentUrl_ = url;
    // A missing or empty code leaves the one set earlier in place.
    if (code && !code->empty())
        bubbleCode_ = code;
    ZQCWebImage::setImageWithURL(thumbImageView_, url, nullptr);
}

void ZQCBubbleListItemView::cancelLoadBubbleThumbImage() {
    // Only the address is forgotten; the code stays, so a tap still offers it.
    currentUrl_.reset();
    ZQCWebImage::cancelCurrentImageLoad(thumbImageView_);
}

void ZQCBubbleListItemView::tapOnBubble() {
    if (auto delegate = delegate_.lock())
        delegate->prepareForSetBubble(bubbleCode_);
}
