/*
 * Draws the input's own text over whatever the placeholder base class paints.
 */
#include "app/reply/ZQCGrowingTextView.h"

#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/TextLayout.h"

std::shared_ptr<ZQCGrowingTextView> ZQCGrowingTextView::create(const ui::Rect& frame) {
    return finishCreating(std::shared_ptr<ZQCGrowingTextView>(new ZQCGrowingTextView(frame)));
}

void ZQCGrowingTextView::draw(ui::DrawingContext& context, const ui::Rect& rect) const {
    ZQCPlaceHolderTextView::draw(context, rect);
    if (text().empty())
        return;
    // The line fragment padding shifts the text on the left only; the top uses the bare inset.
    const auto& inset = textContainerInset();
    context.drawText(textLayout(), {inset.left + kLineFragmentPadding, inset.top});
}
