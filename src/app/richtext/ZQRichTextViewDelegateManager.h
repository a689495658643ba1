#pragma once

#include "platform/base/Utf16.h"

#include <memory>
#include <mutex>

namespace ui {
class DrawingContext;
class TextLayout;
class View;
} // namespace ui

class ZQCRichTextLayer;

// The rich-text layer's delegate: draws the text frame of its view and,
// under it, the highlight of the link being touched. It keeps its own
// reference to the frame, so a redraw of the view that replaces the frame
// never pulls one from under a drawing in progress; the frame and the range
// are guarded for the drawing threads.
class ZQRichTextViewDelegateManager {
public:
    // A null frame is ignored.
    void setCoreTextFrame(std::shared_ptr<const ui::TextLayout> frame);
    std::shared_ptr<const ui::TextLayout> coreTextFrame() const;
    void setDelegateView(std::weak_ptr<ui::View> view) { delegateView_ = std::move(view); }
    std::shared_ptr<ui::View> delegateView() const { return delegateView_.lock(); }
    // The characters of the active link; length 0 means none.
    base::Utf16Range linkRange() const;
    void setLinkRange(base::Utf16Range range);

    // Nothing while the view is out of a view hierarchy or no frame is held.
    void drawLayer(const ZQCRichTextLayer& layer, ui::DrawingContext& context) const;
    // One rectangle per line over the link's runs, a point wider all round.
    void drawActiveLinkHighlightForRect(ui::DrawingContext& context) const;

private:
    mutable std::mutex mutex_;
    std::shared_ptr<const ui::TextLayout> coreTextFrame_;
    base::Utf16Range linkRange_;
    std::weak_ptr<ui::View> delegateView_;
};
