#pragma once

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class DrawingContext;
}

class ZQRichTextViewDelegateManager;

// The tiled layer that holds a rich-text view's text, drawn by its delegate.
// Its tiles appear at once: it fades nothing in. This platform's views have
// one layer each and no sublayers, so the view keeps it and draws it before
// its subviews. Drawing may run off the main thread; it reads only what the
// delegate guards.
class ZQCRichTextLayer {
public:
    static constexpr const char* kName = "richtextlayer";
    static constexpr double kContentsScale = 2;
    // Tiles are this many times the default tile in each direction.
    static constexpr double kTileFactor = 8;

    static double fadeDuration() { return 0; }
    static std::shared_ptr<ZQCRichTextLayer> create(const ui::Rect& frame);

    const ui::Rect& frame() const { return frame_; }
    const std::string& name() const { return name_; }
    double contentsScale() const { return contentsScale_; }
    std::shared_ptr<ZQRichTextViewDelegateManager> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQRichTextViewDelegateManager> delegate) { delegate_ = std::move(delegate); }

    // What the delegate draws for the layer, in the layer's coordinates.
    void drawInContext(ui::DrawingContext& context) const;

private:
    explicit ZQCRichTextLayer(const ui::Rect& frame) : frame_(frame) {}

    ui::Rect frame_;
    std::string name_ = kName;
    double contentsScale_ = kContentsScale;
    std::weak_ptr<ZQRichTextViewDelegateManager> delegate_;
};
