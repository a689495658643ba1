/*
 * Draws a text frame into a layer, with a tinted background behind the active link. The frame and
 * the link range go in through locking setters, and drawing fetches them through locking getters,
 * so the mutex is not held while painting.
 */
#include "app/richtext/ZQRichTextViewDelegateManager.h"

#include "app/richtext/ZQCRichTextLayer.h"
#include "app/themes/ZQCResColor.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/TextLayout.h"
#include "platform/ui/view/View.h"

#include <cmath>
#include <optional>

void ZQRichTextViewDelegateManager::setCoreTextFrame(std::shared_ptr<const ui::TextLayout> frame) {
    if (!frame)
        return;
    std::lock_guard lock(mutex_);
    coreTextFrame_ = std::move(frame);
}

// Returns a shared reference, so the caller's frame outlives a later setCoreTextFrame().
std::shared_ptr<const ui::TextLayout> ZQRichTextViewDelegateManager::coreTextFrame() const {
    std::lock_guard lock(mutex_);
    return coreTextFrame_;
}

base::Utf16Range ZQRichTextViewDelegateManager::linkRange() const {
    std::lock_guard lock(mutex_);
    return linkRange_;
}

void ZQRichTextViewDelegateManager::setLinkRange(base::Utf16Range range) {
    std::lock_guard lock(mutex_);
    linkRange_ = range;
}

void ZQRichTextViewDelegateManager::drawLayer(const ZQCRichTextLayer&, ui::DrawingContext& context) const {
    auto view = delegateView_.lock();
    auto frame = coreTextFrame();
    if (!view || !view->superview() || !frame)
        return;
    // Painted before the text so that the glyphs stay on top of the fill.
    if (linkRange().length != 0)
        drawActiveLinkHighlightForRect(context);
    context.drawText(*frame, {0, 0});
}

void ZQRichTextViewDelegateManager::drawActiveLinkHighlightForRect(ui::DrawingContext& context) const {
    auto frame = coreTextFrame();
    const base::Utf16Range range = linkRange();
    if (!frame)
        return;
    const ui::Color fill = ZQCResColor::colorForKey("F", ZQCResColor::ColorType::Other, 0.15);
    for (const ui::TextLine& line : frame->lines()) {
        // Neighbouring boxes overlap once widened, so they are united first and the shared strip
        // is not filled twice. A run outside the link closes the current rectangle.
        std::optional<ui::Rect> pending;
        auto flush = [&] {
            if (pending)
                context.canvas().fillRect(*pending, fill);
            pending.reset();
        };
        for (const ui::GlyphRun& run : line.runs) {
            // Ranges are half-open: for a link over 5 to 10, a run from 10 to 14 is outside, while
            // one from 8 to 12 is inside and highlighted whole.
            const bool inLink = run.range.location < range.end() && range.location < run.range.end();
            if (!inLink) {
                flush();
                continue;
            }
            // Edges are rounded outward before the extra point: a run from 10.4 to 30.7 gives a
            // box from 9 to 32.
            const double left = std::floor(line.origin.x + run.xOffset) - 1;
            const double top = std::floor(line.origin.y - run.ascent) - 1;
            const double right = std::ceil(line.origin.x + run.xOffset + run.width) + 1;
            const double bottom = std::ceil(line.origin.y + run.descent) + 1;
            const ui::Rect box{left, top, right - left, bottom - top};
            pending = pending ? pending->united(box) : box;
        }
        // A link that reaches the end of the line has no later run to close its rectangle.
        flush();
    }
}
