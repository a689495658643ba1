/*
 * Shows a measured value object: the text is painted from a layer, and inline objects are placed
 * over it by their records. drawRichTextContent clears the old content, lays the text out, hands
 * the layout to the delegate manager, then places the objects and publishes a new layer. The value
 * object must be set and measured before that call. Taps on clips are passed on to the owner's
 * delegate.
 */
#include "app/richtext/ZQCBelow7RichTextView.h"

#include "app/richtext/ZQCBelow7RichTextParser.h"
#include "app/richtext/ZQCRichTextLayer.h"
#include "app/richtext/ZQRichTextViewDelegateManager.h"
#include "app/themes/ZQCSkinImage.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/TextLayout.h"

using MXPExtension::stringAtPath;

std::shared_ptr<ZQCBelow7RichTextView> ZQCBelow7RichTextView::create(const ui::Rect& frame) {
    std::shared_ptr<ZQCBelow7RichTextView> view(new ZQCBelow7RichTextView(frame));
    // The manager is given a shared pointer to the view, which does not exist until the
    // constructor has returned, so this step cannot move there.
    view->iDelegateManager_->setDelegateView(view);
    return view;
}

ZQCBelow7RichTextView::ZQCBelow7RichTextView(const ui::Rect& frame)
    : ZQRichTextView(frame), iDelegateManager_(std::make_shared<ZQRichTextViewDelegateManager>()) {
    setBackgroundColor(ui::Color::clear());
}

base::Utf16Range ZQCBelow7RichTextView::linkRange() const {
    return iDelegateManager_->linkRange();
}

std::shared_ptr<const ui::TextLayout> ZQCBelow7RichTextView::getCoreTextFrame() {
    // Stays null without a value object or text, so callers must check. A layout once made is kept
    // until it is reset, even if the text changes.
    if (!coreTextFrame_ && richTextVO_ && !richTextVO_->attributedString.empty())
        coreTextFrame_ = std::make_shared<const ui::TextLayout>(ZQCBelow7RichTextParser::layoutOf(*richTextVO_));
    return coreTextFrame_;
}

void ZQCBelow7RichTextView::resetCoreTextFrame() {
    coreTextFrame_.reset();
    getCoreTextFrame();
}

std::shared_ptr<ZQCRichTextLayer> ZQCBelow7RichTextView::productRichTextLayerWithFrame(const ui::Rect& frame) {
    auto layer = ZQCRichTextLayer::create(frame);
    layer->setDelegate(iDelegateManager_);
    return layer;
}

void ZQCBelow7RichTextView::drawRichTextContent() {
    // Both loops run over copies, since each removal changes the view's own list.
    for (auto recognizer : std::vector(gestureRecognizers()))
        removeGestureRecognizer(recognizer);
    for (auto subview : std::vector(subviews()))
        subview->removeFromSuperview();
    {
        std::lock_guard lock(layerMutex_);
        // A drawing thread may still hold this layer through iRichTextLayer(), so its delegate is
        // cut before the view lets go of it.
        if (iRichTextLayer_)
            iRichTextLayer_->setDelegate({});
        iRichTextLayer_.reset();
    }
    coreTextFrame_.reset();
    // Asked for before the empty check, so a view that has lost its text is repainted as well.
    setNeedsDisplay();
    if (!richTextVO_ || richTextVO_->attributedString.empty())
        return;
    resetCoreTextFrame();
    // The manager needs the new layout before the new layer is published below, as a paint may
    // start from then on.
    iDelegateManager_->setCoreTextFrame(coreTextFrame_);
    for (const auto& record : richTextVO_->iVoiceArray)
        drawVoiceViewWithDict(record);
    drawVideoPlaceholders();
    drawXiaoYingClips();
    {
        // The layer is built outside the lock, so a drawing thread waits only for the pointer to
        // be moved.
        auto layer = productRichTextLayerWithFrame(bounds());
        std::lock_guard lock(layerMutex_);
        iRichTextLayer_ = std::move(layer);
    }
    // With pictures off, the owner is asked for neither pictures nor big emoticons; the small ones
    // below are drawn either way.
    if (richTextVO_->isDisPic) {
        tellDelegate(MZQRichTextViewDelegate::kDrawImageWithArray, [&](MZQRichTextViewDelegate& delegate) {
            delegate.drawImageWithArray(richTextVO_->iImageArray, *this);
        });
        if (!richTextVO_->iBigEmojiArr.empty())
            tellDelegate(MZQRichTextViewDelegate::kDrawBigEmojiWithArray, [&](MZQRichTextViewDelegate& delegate) {
                delegate.drawBigEmojiWithArray(richTextVO_->iBigEmojiArr, *this);
            });
    }
    for (const auto& record : richTextVO_->iEmojiArray)
        drawEmojiWithDic(record);
}

void ZQCBelow7RichTextView::drawVideoPlaceholders() {
    for (const auto& record : richTextVO_->iVedioArray) {
        // The position is cut to whole points, so 87.6 becomes 87; a record without one goes to
        // the top at 0.
        const auto y = static_cast<double>(
            static_cast<int32_t>(MXPExtension::numberAtPath(record, "ypositon", base::Number(0)).doubleValue()));
        const ui::Size size = ui::sizeFromString(stringAtPath(record, "picsize").value_or(std::string()));
        auto placeholder = ui::ImageView::create(ZQCSkinImage::imageForKey("image_bjVideo_normal"));
        placeholder->setFrame({0, y, size.width, size.height});
        addSubview(placeholder);
    }
}

void ZQCBelow7RichTextView::drawXiaoYingClips() {
    // The view holds the clips as subviews, so they are given a weak reference to it; a strong one
    // could keep both alive.
    std::weak_ptr<ZQCXiaoYingVideoViewDelegate> self = std::static_pointer_cast<ZQCBelow7RichTextView>(sharedView());
    for (const auto& record : richTextVO_->xiaoYingArray) {
        const auto y = static_cast<double>(
            static_cast<int32_t>(MXPExtension::numberAtPath(record, "ypositon", base::Number(0)).doubleValue()));
        const ui::Size size = ui::sizeFromString(stringAtPath(record, "picsize").value_or(std::string()));
        // The clip's laid-out size holds the 30 pt strip of the kit's logo.
        auto clip = ZQCXiaoYingVideoView::create({0, y, size.width, size.height}, 1);
        // Every clip is bound to the same info object of the value object, while its frame comes
        // from its own record.
        clip->bindData(richTextVO_->xiaoYingInfo);
        clip->setDelegate(self);
        addSubview(clip);
    }
}

void ZQCBelow7RichTextView::zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView&, const base::Value& object) {
    tellDelegate(MZQRichTextViewDelegate::kClickXiaoYingVideo,
                 [&](MZQRichTextViewDelegate& delegate) { delegate.clickXiaoYingVideo(object.dictionary()); });
}

void ZQCBelow7RichTextView::zqcXiaoYingVideoViewDidClickTail(ZQCXiaoYingVideoView&, const base::Value& object) {
    tellDelegate(MZQRichTextViewDelegate::kClickXiaoYingTail,
                 [&](MZQRichTextViewDelegate& delegate) { delegate.clickXiaoYingTail(object.dictionary()); });
}

void ZQCBelow7RichTextView::reFreshLinkWithRange(base::Utf16Range range) {
    // The range is stored before the redraw is requested, so the repaint finds the new one.
    iDelegateManager_->setLinkRange(range);
    setNeedsDisplay();
}

std::shared_ptr<ZQCRichTextLayer> ZQCBelow7RichTextView::iRichTextLayer() const {
    std::lock_guard lock(layerMutex_);
    // The caller gets its own shared reference, so the layer outlives a swap made after the lock
    // is released.
    return iRichTextLayer_;
}

// The lock is not held while painting; the local reference alone keeps the layer alive if the
// content is replaced meanwhile. Before the first content, or with empty text, there is no layer
// and nothing is painted.
void ZQCBelow7RichTextView::draw(ui::DrawingContext& context, const ui::Rect&) const {
    // The layer lies under the subviews.
    if (auto layer = iRichTextLayer())
        layer->drawInContext(context);
}
