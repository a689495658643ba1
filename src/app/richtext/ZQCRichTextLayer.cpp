/*
 * Makes the layer and forwards its drawing to the delegate, held weakly; once that is gone,
 * nothing is drawn.
 */
#include "app/richtext/ZQCRichTextLayer.h"

#include "app/richtext/ZQRichTextViewDelegateManager.h"

std::shared_ptr<ZQCRichTextLayer> ZQCRichTextLayer::create(const ui::Rect& frame) {
    return std::shared_ptr<ZQCRichTextLayer>(new ZQCRichTextLayer(frame));
}

void ZQCRichTextLayer::drawInContext(ui::DrawingContext& context) const {
    if (auto manager = delegate_.lock())
        manager->drawLayer(*this, context);
}
