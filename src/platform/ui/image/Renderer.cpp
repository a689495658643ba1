/*
 * Paints a view tree onto a cairo canvas, recursing from parent to child. draw() places a view in
 * its superview's coordinates and hands over to drawContent(), which paints the view and calls
 * draw() for its subviews. snapshot() enters at drawContent() to leave the placement out, while
 * snapshotScreen() runs draw() on the visible windows. They share the canvas's state stack, so a
 * save without its restore would leak a clip or matrix into whatever is drawn next.
 */
#include "platform/ui/image/Renderer.h"

#include "platform/base/FileManager.h"
#include "platform/ui/image/BitmapContextCairo.h"
#include "platform/ui/image/Blur.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/view/LayerPresentation.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ui {

namespace {

double scaleOrScreen(std::optional<double> scale) {
    return scale.value_or(Screen::main().scale());
}

// The system keyboard is drawn by no window of ours: a plain panel of keys
// in its frame stands for it, so a picture shows what sits on it.
void drawKeyboardStandIn(BitmapContext& canvas, const Rect& frame) {
    canvas.fillRect(frame, Color::hex(0xd2d5db));
    constexpr double kGap = 6;
    // Four rows share the height left after one gap: a frame 216 high gives rows of 52.5 with keys
    // 46.5 high, and the last row ends 6 above the bottom edge.
    const double rowHeight = (frame.height() - kGap) / 4;
    auto keys = [&](int row, double inset, const std::vector<double>& shares) {
        const double top = frame.y() + kGap + row * rowHeight;
        // Taking one gap off the span leaves equal margins left and right. At width 375 the top
        // row spans 369, in steps of 36.9 with keys 30.9 wide.
        const double span = frame.width() - 2 * inset - kGap;
        double left = frame.x() + inset + kGap;
        for (double share : shares) {
            // Letter keys white, the others (the shorter bottom keys) grey.
            const bool letter = row < 3 || share > 0.5;
            canvas.fillRoundedRect({left, top, span * share - kGap, rowHeight - kGap}, 5,
                                   letter ? Color::opaqueWhite() : Color::hex(0xabb0ba));
            left += span * share;
        }
    };
    keys(0, 0, std::vector<double>(10, 0.1));
    keys(1, frame.width() / 20, std::vector<double>(9, 1.0 / 9));
    keys(2, frame.width() / 7, std::vector<double>(7, 1.0 / 7));
    keys(3, 0, {0.2, 0.6, 0.2});
}

} // namespace

void Renderer::draw(const View& view, DrawingContext& context) {
    // A view scaled down to nothing shows nothing, and its matrix would put
    // the whole canvas into cairo's error state.
    if (view.isHidden() || view.alpha() <= 0 || !view.transform().inverted())
        return;
    BitmapContext& canvas = context.canvas();
    const Rect& bounds = view.bounds();
    canvas.save();
    // These calls act on a point from the last to the first: the bounds' centre goes to the
    // origin, the transform turns or scales about it, and the result moves to the view's centre.
    // With bounds 100 by 50 at the origin, centre (200, 100) and no transform, the corner (0, 0)
    // lands at (150, 75).
    canvas.translate(view.center().x, view.center().y);
    canvas.concat(view.transform());
    canvas.translate(-bounds.midX(), -bounds.midY());
    drawContent(view, context);
    canvas.restore();
}

void Renderer::drawContent(const View& view, DrawingContext& context) {
    BitmapContext& canvas = context.canvas();
    cairo_t* cairo = cairoContext(canvas);
    const Layer& layer = view.layer();
    const Rect& bounds = view.bounds();
    // A translucent view fades with its subtree as one picture, so
    // overlapping children do not show through each other.
    bool group = view.alpha() < 1;
    canvas.save();
    // Only the mask's frame counts, as a plain rectangle. Clipping before the group and the shadow
    // makes it cut everything this view paints.
    if (const auto& mask = layer.mask())
        canvas.clipToRect(mask->layer().presentation().frame());
    if (group)
        cairo_push_group(cairo);

    drawShadow(view, context);
    if (const auto& background = view.backgroundColor())
        canvas.fillRoundedRect(bounds, layer.cornerRadius(), *background);

    // The rounded clip starts after the shadow, which would otherwise be cut off at the bounds,
    // and ends before the border, which goes over the subviews.
    canvas.save();
    if (layer.masksToBounds())
        canvas.clipToRoundedRect(bounds, layer.cornerRadius());
    if (const auto& contents = layer.contents()) {
        canvas.save();
        canvas.clipToRect(bounds);
        canvas.drawImage(*contents, contentRect(view.contentMode(), contents->size(), bounds));
        canvas.restore();
    }
    // This clip is for the view's own drawing and is dropped before the subviews, which may reach
    // past the bounds unless the layer masks.
    canvas.save();
    if (!view.drawsPastBounds())
        canvas.clipToRect(bounds);
    view.draw(context, bounds);
    canvas.restore();
    for (const auto& subview : view.subviews())
        draw(*subview, context);
    canvas.restore();

    if (layer.borderWidth() > 0)
        canvas.strokeRoundedRect(bounds, layer.cornerRadius(), layer.borderColor(), layer.borderWidth());

    // Popped only after the inner saves are restored, and before the outer restore, so the mask's
    // clip still applies when the group is painted.
    if (group) {
        cairo_pop_group_to_source(cairo);
        cairo_paint_with_alpha(cairo, view.alpha());
    }
    canvas.restore();
}

void Renderer::drawShadow(const View& view, DrawingContext& context) {
    const Layer& layer = view.layer();
    if (!layer.shadowColor() || layer.shadowOpacity() <= 0)
        return;
    BitmapContext& canvas = context.canvas();
    const Rect& bounds = view.bounds();
    Color color = layer.shadowColor()->withAlpha(layer.shadowColor()->alpha * layer.shadowOpacity());
    Rect shape = bounds.offsetBy(layer.shadowOffset().width, layer.shadowOffset().height);
    double radius = layer.shadowRadius();
    if (radius <= 0) {
        canvas.fillRoundedRect(shape, layer.cornerRadius(), color);
        return;
    }
    // The shape on a canvas of its own with room for the spread, blurred by
    // three box passes (close to a Gaussian), then laid under the view.
    double margin = 2 * radius;
    Rect area = shape.insetBy(-margin, -margin);
    auto shadow = BitmapContext::create(area.size, canvas.scale());
    if (!shadow)
        return;
    shadow->fillRoundedRect(Rect(margin, margin, shape.width(), shape.height()), layer.cornerRadius(), color);
    // The radius in pixels, made odd so the box has a middle pixel: radius 4 at scale 2 gives 8,
    // then 9. Three passes reach 12 pixels, or 6 points, which fits the margin of 8.
    int kernel = std::clamp(static_cast<int>(std::lround(radius * canvas.scale())) | 1, 1, Blur::kMaxKernel);
    auto blurred = Blur::boxBlur(shadow->bitmap(), kernel, 3);
    if (!blurred)
        return;
    // The size comes from the bitmap's pixels, not from `area`, so the shadow is not stretched if
    // its canvas was rounded to whole pixels.
    canvas.drawBitmap(*blurred,
                      Rect(area.origin, Size{blurred->width() / canvas.scale(), blurred->height() / canvas.scale()}));
}

std::optional<Bitmap> Renderer::snapshot(const View& view, std::optional<double> scale) {
    const Rect& bounds = view.bounds();
    auto canvas = BitmapContext::create(bounds.size, scaleOrScreen(scale));
    if (!canvas)
        return std::nullopt;
    // A hidden or fully transparent view still yields a picture of its size, with nothing drawn on
    // it.
    if (!view.isHidden() && view.alpha() > 0) {
        DrawingContext context(*canvas);
        // Bounds need not start at zero: with an origin of (0, 100), what lies at y 100 belongs at
        // the top of the picture.
        canvas->translate(-bounds.x(), -bounds.y());
        drawContent(view, context);
    }
    return canvas->bitmap();
}

std::optional<Bitmap> Renderer::snapshotScreen(std::optional<double> scale) {
    auto canvas = BitmapContext::create(Screen::main().bounds().size, scaleOrScreen(scale));
    if (!canvas)
        return std::nullopt;
    DrawingContext context(*canvas);
    // The list is walked in reverse so that front windows cover those behind them; the keyboard
    // then goes over them all.
    auto windows = WindowList::shared().visibleWindowsFrontToBack();
    for (auto window = windows.rbegin(); window != windows.rend(); ++window)
        draw(**window, context);
    if (const auto& keyboard = Keyboard::shared(); keyboard.isVisible())
        drawKeyboardStandIn(*canvas, keyboard.frame());
    return canvas->bitmap();
}

base::Status Renderer::writePng(const View& view, const std::filesystem::path& path) {
    auto bitmap = snapshot(view);
    if (!bitmap)
        return base::Error::make(base::Error::kInvalidArgument, "nothing to draw for " + path.string());
    return writePng(*bitmap, path);
}

base::Status Renderer::writePng(const Bitmap& bitmap, const std::filesystem::path& path) {
    BASE_TRY_ASSIGN(auto bytes, ImageEncoder::png(bitmap));
    return base::FileManager::writeFileAtomically(path, bytes);
}

Rect Renderer::contentRect(ContentMode mode, Size content, const Rect& bounds) {
    // An empty size would lead to a division by zero below.
    if (content.isEmpty())
        return bounds;
    Size size = content;
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw:
        return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        // Content 200 by 100 in bounds 100 by 100 gives 0.5 and 1. Fit takes 0.5 for 100 by 50;
        // fill takes 1 and stays 200 by 100, hanging over by 50 on both sides once centred.
        double sx = bounds.width() / content.width;
        double sy = bounds.height() / content.height;
        double factor = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        size = Size{content.width * factor, content.height * factor};
        break;
    }
    default:
        break;
    }
    double left = bounds.minX();
    double right = bounds.maxX() - size.width;
    double top = bounds.minY();
    double bottom = bounds.maxY() - size.height;
    double midX = bounds.midX() - size.width / 2;
    double midY = bounds.midY() - size.height / 2;
    switch (mode) {
    case ContentMode::Top:
        return Rect(midX, top, size.width, size.height);
    case ContentMode::Bottom:
        return Rect(midX, bottom, size.width, size.height);
    case ContentMode::Left:
        return Rect(left, midY, size.width, size.height);
    case ContentMode::Right:
        return Rect(right, midY, size.width, size.height);
    case ContentMode::TopLeft:
        return Rect(left, top, size.width, size.height);
    case ContentMode::TopRight:
        return Rect(right, top, size.width, size.height);
    case ContentMode::BottomLeft:
        return Rect(left, bottom, size.width, size.height);
    case ContentMode::BottomRight:
        return Rect(right, bottom, size.width, size.height);
    // Fit, fill and the modes not named above are centred.
    default:
        return Rect(midX, midY, size.width, size.height);
    }
}

} // namespace ui
