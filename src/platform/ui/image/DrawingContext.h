#pragma once

#include "platform/ui/text/AttributedString.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/text/TextLayout.h"

namespace ui {

// What a view's draw() gets: the canvas, in the view's bounds coordinates
// (points, y downwards), and text drawing that follows the current text
// engine.
//
// With the real-font engine text is drawn in its fonts; with the
// fixed-metric engine of tests every visible character is a box of its
// advance by the line's ascent plus descent in the run's colour, so a
// picture of text can be checked pixel by pixel.
class DrawingContext {
public:
    explicit DrawingContext(BitmapContext& canvas) : canvas_(canvas) {}
    DrawingContext(const DrawingContext&) = delete;
    DrawingContext& operator=(const DrawingContext&) = delete;

    BitmapContext& canvas() { return canvas_; }

    // `layout` with its top-left corner at `origin`.
    void drawText(const TextLayout& layout, Point origin);
    // `text` laid out for the rectangle's width and cut at its height, from
    // its top-left corner; answers the layout drawn.
    TextLayout drawText(const AttributedString& text, const Rect& rect);

private:
    void drawTextBoxes(const TextLayout& layout, Point origin);

    BitmapContext& canvas_;
};

} // namespace ui
