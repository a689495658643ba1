/*
 * Draws shapes, bitmaps and images through cairo straight into the pixels of a Bitmap the context
 * owns. Callers work in points; the constructor puts the scale to pixels into cairo's matrix.
 * Transform, clip and blend mode live in cairo's state, while alpha and interpolation quality live
 * in states_, so save and restore move both stacks together. Pictures end in paintSource, which
 * applies quality and alpha, and bitmap() flushes cairo before the pixels are read.
 */
#include "platform/ui/image/BitmapContext.h"

#include "platform/ui/image/Path.h"

#include "platform/ui/image/BitmapContextCairo.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

namespace {

struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// Cairo only reads a source surface, so the const view is honoured.
Surface surfaceOf(const Bitmap& bitmap) {
    // The surface borrows the bitmap's pixels without copying, so the bitmap must outlive it and
    // keep its storage in place.
    return Surface(cairo_image_surface_create_for_data(const_cast<uint8_t*>(bitmap.data()), CAIRO_FORMAT_ARGB32,
                                                       bitmap.width(), bitmap.height(), bitmap.stride()));
}

cairo_filter_t filterFor(InterpolationQuality quality) {
    switch (quality) {
    case InterpolationQuality::none:
        return CAIRO_FILTER_NEAREST;
    case InterpolationQuality::low:
        return CAIRO_FILTER_FAST;
    case InterpolationQuality::high:
        return CAIRO_FILTER_BEST;
    case InterpolationQuality::medium:
    case InterpolationQuality::defaultQuality:
        break;
    }
    return CAIRO_FILTER_GOOD;
}

cairo_operator_t operatorFor(BlendMode mode) {
    switch (mode) {
    case BlendMode::normal:
        return CAIRO_OPERATOR_OVER;
    case BlendMode::copy:
        return CAIRO_OPERATOR_SOURCE;
    case BlendMode::clear:
        return CAIRO_OPERATOR_CLEAR;
    case BlendMode::sourceIn:
        return CAIRO_OPERATOR_IN;
    case BlendMode::destinationIn:
        return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::destinationOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    }
    // Reached only by a value outside the listed modes.
    return CAIRO_OPERATOR_OVER;
}

// Adds to the current path, so callers start a new one first. Radii are cut to half a side: 15 on
// a 40 by 20 rectangle becomes 15 across and 10 down.
void roundedRectPath(cairo_t* cr, const Rect& rect, double rx, double ry) {
    Rect r = rect.standardized();
    rx = std::min(std::max(rx, 0.0), r.width() / 2);
    ry = std::min(std::max(ry, 0.0), r.height() / 2);
    // A plain rectangle here also keeps a zero scale away from cairo, which would put the context
    // into an error state.
    if (rx <= 0 || ry <= 0) {
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        return;
    }
    constexpr double kQuarter = std::numbers::pi / 2;
    // Draws a unit quarter circle under a stretched matrix to get an elliptical corner. Path
    // points are transformed as they are added, so restoring the matrix afterwards leaves the
    // shape as it is.
    auto corner = [&](double cx, double cy, double start) {
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, start, start + kQuarter);
        cairo_restore(cr);
    };
    // Without a new sub-path the first arc would be joined to any earlier point. The straight
    // sides need no calls: cairo_arc draws a line from the previous corner's end to its own start.
    cairo_new_sub_path(cr);
    corner(r.maxX() - rx, r.minY() + ry, -kQuarter);
    corner(r.maxX() - rx, r.maxY() - ry, 0);
    corner(r.minX() + rx, r.maxY() - ry, kQuarter);
    corner(r.minX() + rx, r.minY() + ry, 2 * kQuarter);
    cairo_close_path(cr);
}

void setColor(cairo_t* cr, const Color& color, double alpha) {
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha * alpha);
}

} // namespace

// Owns both handles; they start null and are filled in by the context's constructor body.
struct BitmapContext::Cairo {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    ~Cairo() {
        if (cr)
            cairo_destroy(cr);
        if (surface)
            cairo_surface_destroy(surface);
    }
};

std::unique_ptr<BitmapContext> BitmapContext::create(Size size, double scale) {
    // Written as negated comparisons so that NaN is refused as well.
    if (!(scale > 0) || !(size.width > 0) || !(size.height > 0))
        return nullptr;
    // Rounds up so that a partly covered pixel is kept, but forgives rounding noise:
    // 100.0000000001 gives 100, while 100.5 gives 101.
    double width = std::ceil(size.width * scale - 1e-9);
    double height = std::ceil(size.height * scale - 1e-9);
    // Converting a huge double to an integer is undefined, so it is capped first; 1e9 is still far
    // above kMaxSide and is refused.
    if (!Bitmap::fitsLimits(static_cast<int64_t>(std::min(width, 1e9)), static_cast<int64_t>(std::min(height, 1e9))))
        return nullptr;
    auto bitmap = Bitmap::create(static_cast<int>(width), static_cast<int>(height));
    if (!bitmap)
        return nullptr;
    return std::unique_ptr<BitmapContext>(new BitmapContext(std::move(*bitmap), size, scale));
}

BitmapContext::BitmapContext(Bitmap bitmap, Size size, double scale)
    : bitmap_(std::move(bitmap)), size_(size), scale_(scale), cairo_(std::make_unique<Cairo>()) {
    // The surface must be made from the member, not the parameter, whose pixels have been moved
    // away.
    cairo_->surface = surfaceOf(bitmap_).release();
    cairo_->cr = cairo_create(cairo_->surface);
    cairo_scale(cairo_->cr, scale, scale);
}

BitmapContext::~BitmapContext() = default;

// The handle stays owned by the context and must not be destroyed or kept beyond it.
cairo_t* cairoContext(BitmapContext& context) {
    return context.cairo_->cr;
}

void BitmapContext::save() {
    cairo_save(cairo_->cr);
    states_.push_back(states_.back());
}

void BitmapContext::restore() {
    // The bottom state stays, because drawing reads states_.back(). An unmatched cairo_restore
    // would also leave cairo in an error state, so an extra restore is ignored.
    if (states_.size() <= 1)
        return;
    cairo_restore(cairo_->cr);
    states_.pop_back();
}

void BitmapContext::translate(double dx, double dy) {
    cairo_translate(cairo_->cr, dx, dy);
}
void BitmapContext::scaleBy(double sx, double sy) {
    cairo_scale(cairo_->cr, sx, sy);
}
void BitmapContext::rotate(double radians) {
    cairo_rotate(cairo_->cr, radians);
}

void BitmapContext::concat(const AffineTransform& t) {
    // cairo's fields run xx, yx, xy, yy, x0, y0, which is why b lands in yx and c in xy.
    cairo_matrix_t matrix{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cairo_->cr, &matrix);
}

AffineTransform BitmapContext::transform() const {
    cairo_matrix_t m;
    cairo_get_matrix(cairo_->cr, &m);
    return AffineTransform{m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}.scaled(1 / scale_, 1 / scale_);
}

void BitmapContext::setAlpha(double alpha) {
    // Replaces the state's alpha; it is multiplied in at drawing, so 0.5 with a colour of alpha
    // 0.5 paints at 0.25.
    states_.back().alpha = std::clamp(alpha, 0.0, 1.0);
}
void BitmapContext::setBlendMode(BlendMode mode) {
    cairo_set_operator(cairo_->cr, operatorFor(mode));
}
void BitmapContext::setInterpolationQuality(InterpolationQuality quality) {
    // Only remembered here: cairo keeps the filter on the source pattern, and each picture sets a
    // new one.
    states_.back().quality = quality;
}

void BitmapContext::clipToRect(const Rect& rect) {
    clipToRoundedRect(rect, 0, 0);
}

// Cuts the present clip down further; only restoring an earlier state widens it again.
void BitmapContext::clipToRoundedRect(const Rect& rect, double radiusX, double radiusY) {
    cairo_new_path(cairo_->cr);
    roundedRectPath(cairo_->cr, rect, radiusX, radiusY);
    cairo_clip(cairo_->cr);
}

void BitmapContext::clear() {
    cairo_t* cr = cairo_->cr;
    // Saves cairo's state alone, since just the operator changes. The current clip still limits
    // what is cleared.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(cr);
    cairo_restore(cr);
}

void BitmapContext::fillRect(const Rect& rect, const Color& color) {
    fillRoundedRect(rect, 0, color);
}

void BitmapContext::fillRoundedRect(const Rect& rect, double radius, const Color& color) {
    cairo_t* cr = cairo_->cr;
    cairo_new_path(cr);
    roundedRectPath(cr, rect, radius, radius);
    setColor(cr, color, states_.back().alpha);
    cairo_fill(cr);
}

void BitmapContext::fillPath(const Path& path, const Color& color) {
    cairo_t* cr = cairo_->cr;
    cairo_new_path(cr);
    for (const auto& element : path.elements()) {
        switch (element.kind) {
        case Path::Element::Kind::move:
            cairo_move_to(cr, element.point.x, element.point.y);
            break;
        case Path::Element::Kind::line:
            cairo_line_to(cr, element.point.x, element.point.y);
            break;
        case Path::Element::Kind::arc:
            // The direction decides which way round the arc runs: from 0 to a quarter turn it
            // covers one quarter when increasing and the other three when not.
            if (element.increasing)
                cairo_arc(cr, element.center.x, element.center.y, element.radius, element.startAngle, element.endAngle);
            else
                cairo_arc_negative(cr, element.center.x, element.center.y, element.radius, element.startAngle,
                                   element.endAngle);
            break;
        case Path::Element::Kind::close:
            cairo_close_path(cr);
            break;
        }
    }
    setColor(cr, color, states_.back().alpha);
    cairo_fill(cr);
}

void BitmapContext::fillEllipse(const Rect& rect, const Color& color) {
    Rect r = rect.standardized();
    // The oversized radius is cut to half of each side by roundedRectPath: 40 by 20 gives radii 20
    // and 10, whose corners meet as an ellipse.
    fillRoundedRect(r, std::max(r.width(), r.height()), color);
}

void BitmapContext::strokeRoundedRect(const Rect& rect, double radius, const Color& color, double lineWidth) {
    if (lineWidth <= 0)
        return;
    cairo_t* cr = cairo_->cr;
    double half = lineWidth / 2;
    cairo_new_path(cr);
    // cairo strokes half the width on each side of the path, so the path is moved inwards to keep
    // the outer edge on the rectangle. Radius 10 with a line of 4 gives a path radius of 8 and an
    // outer radius of 10.
    roundedRectPath(cr, rect.standardized().insetBy(half, half), std::max(radius - half, 0.0),
                    std::max(radius - half, 0.0));
    setColor(cr, color, states_.back().alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

void BitmapContext::strokeLine(Point from, Point to, const Color& color, double lineWidth) {
    cairo_t* cr = cairo_->cr;
    cairo_new_path(cr);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    setColor(cr, color, states_.back().alpha);
    cairo_set_line_width(cr, lineWidth);
    cairo_stroke(cr);
}

// Expects the source to be set and cairo's state to be saved by the caller, as the clip made here
// is left in place. Clipping and painting is used because a fill takes no alpha; the clip also
// confines operators such as IN that would otherwise affect pixels outside the rectangle.
void BitmapContext::paintSource(const Rect& rect) {
    cairo_t* cr = cairo_->cr;
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, filterFor(states_.back().quality));
    cairo_new_path(cr);
    cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, states_.back().alpha);
}

void BitmapContext::drawBitmap(const Bitmap& bitmap, const Rect& rect) {
    Rect r = rect.standardized();
    if (r.isEmpty())
        return;
    cairo_t* cr = cairo_->cr;
    Surface surface = surfaceOf(bitmap);
    cairo_save(cr);
    // cairo ties a source to the matrix in force when it is set, so moving and scaling come first.
    // From here one unit is one bitmap pixel: 100 by 50 drawn into 200 by 200 scales by 2 and 4.
    cairo_translate(cr, r.x(), r.y());
    cairo_scale(cr, r.width() / bitmap.width(), r.height() / bitmap.height());
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    // Padding keeps the edges crisp when scaling instead of fading them.
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    paintSource(Rect(0, 0, bitmap.width(), bitmap.height()));
    cairo_restore(cr);
}

void BitmapContext::drawImage(const Image& image, const Rect& rect) {
    Rect r = rect.standardized();
    if (r.isEmpty())
        return;
    const Bitmap& bitmap = image.bitmap();
    if (image.isResizable()) {
        // Slices in points: caps keep their size, the middle fills the rest.
        const EdgeInsets& caps = image.capInsets();
        Size size = image.size();
        // Width 30 with side caps of 10, drawn 100 wide: the source cuts are 0, 10, 20, 30 and the
        // destination cuts 0, 10, 90, 100, so only the middle grows, from 10 to 80.
        double srcX[] = {0, caps.left, size.width - caps.right, size.width};
        double srcY[] = {0, caps.top, size.height - caps.bottom, size.height};
        double dstX[] = {0, caps.left, r.width() - caps.right, r.width()};
        double dstY[] = {0, caps.top, r.height() - caps.bottom, r.height()};
        bool tile = image.resizingMode() == ImageResizingMode::tile;
        for (int row = 0; row < 3; ++row) {
            for (int column = 0; column < 3; ++column) {
                Rect source(srcX[column], srcY[row], srcX[column + 1] - srcX[column], srcY[row + 1] - srcY[row]);
                Rect destination(r.x() + dstX[column], r.y() + dstY[row], dstX[column + 1] - dstX[column],
                                 dstY[row + 1] - dstY[row]);
                // The four corners keep their size and have nothing to repeat, so they are never
                // tiled.
                drawSlice(bitmap, source, destination, tile && (row == 1 || column == 1), image.scale());
            }
        }
        return;
    }
    Size display = r.size;
    // For an orientation that swaps sides, a 400 by 300 bitmap shown at 30 by 40 is stored as 40
    // by 30, which gives an even scale of 0.1.
    Size stored = Image::swapsSides(image.orientation()) ? Size{display.height, display.width} : display;
    cairo_t* cr = cairo_->cr;
    cairo_save(cr);
    cairo_translate(cr, r.x(), r.y());
    // The calls act on a pixel in reverse order: it is scaled to the stored size, turned by the
    // orientation, then moved to the rectangle.
    concat(Image::orientationTransform(image.orientation(), display));
    cairo_scale(cr, stored.width / bitmap.width(), stored.height / bitmap.height());
    Surface surface = surfaceOf(bitmap);
    cairo_set_source_surface(cr, surface.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    paintSource(Rect(0, 0, bitmap.width(), bitmap.height()));
    cairo_restore(cr);
}

void BitmapContext::drawSlice(const Bitmap& bitmap, const Rect& source, const Rect& destination, bool tile,
                              double imageScale) {
    if (source.isEmpty() || destination.isEmpty())
        return;
    // The source comes in image points, while the bitmap is cut in pixels.
    Rect pixels(source.x() * imageScale, source.y() * imageScale, source.width() * imageScale,
                source.height() * imageScale);
    Rect clipped = pixels.intersection(Rect(0, 0, bitmap.width(), bitmap.height()));
    if (clipped.isNull() || clipped.isEmpty())
        return;
    cairo_t* cr = cairo_->cr;
    Surface whole = surfaceOf(bitmap);
    // A surface of the slice alone makes padding and repeating work at the slice's own edges, not
    // with pixels of its neighbours.
    Surface piece(
        cairo_surface_create_for_rectangle(whole.get(), clipped.x(), clipped.y(), clipped.width(), clipped.height()));
    cairo_save(cr);
    cairo_translate(cr, destination.x(), destination.y());
    if (tile)
        cairo_scale(cr, 1 / imageScale, 1 / imageScale);
    else
        cairo_scale(cr, destination.width() / clipped.width(), destination.height() / clipped.height());
    cairo_set_source_surface(cr, piece.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), tile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_PAD);
    // Slices meet between pixels; clipped sharp, each pixel of the seam is
    // drawn by one slice whole, not by two halves that leave it light.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Undoes the scale above so that the painted area is the destination exactly. For a width of
    // 80, tiling at image scale 2 paints 160 half-point units; stretching 20 pixels paints 20
    // units of 4.
    double sx = tile ? imageScale : clipped.width() / destination.width();
    double sy = tile ? imageScale : clipped.height() / destination.height();
    paintSource(Rect(0, 0, destination.width() * sx, destination.height() * sy));
    cairo_restore(cr);
}

const Bitmap& BitmapContext::bitmap() const {
    // cairo may hold back drawing, so it is flushed before the memory is read. The reference is to
    // the live pixels, which later drawing changes.
    cairo_surface_flush(cairo_->surface);
    return bitmap_;
}

std::shared_ptr<const Image> BitmapContext::makeImage() const {
    return Image::create(bitmap(), scale_);
}

} // namespace ui
