#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"

#include <memory>
#include <vector>

struct _cairo;

namespace ui {

class Path;

// Numbered as the platform numbers them.
enum class InterpolationQuality { defaultQuality = 0, none = 1, low = 2, high = 3, medium = 4 };

enum class BlendMode {
    normal,         // source over destination
    copy,           // source replaces destination, alpha included
    clear,          // destination becomes transparent where painted
    sourceIn,       // source where the destination is
    destinationIn,  // destination kept where the source is (masking)
    destinationOut, // destination kept where the source is not
    multiply,
};

// A canvas over a bitmap of its own, measured in points (y downwards) at a
// given number of pixels per point. Drawing state (transform, clip, alpha,
// blend mode, interpolation) is saved and restored as a stack.
class BitmapContext {
public:
    // A transparent canvas; pixel sides are the point sides times the scale,
    // rounded up. Nothing when that is empty or over the bitmap limits.
    static std::unique_ptr<BitmapContext> create(Size size, double scale = 1);
    ~BitmapContext();
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }

    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& transform);
    // From the current user space to points.
    AffineTransform transform() const;

    // Multiplies everything drawn from now on.
    void setAlpha(double alpha);
    void setBlendMode(BlendMode mode);
    void setInterpolationQuality(InterpolationQuality quality);

    void clipToRect(const Rect& rect);
    // Corner arcs of radius `radiusX` across and `radiusY` down; a plain
    // rectangle when either is 0.
    void clipToRoundedRect(const Rect& rect, double radiusX, double radiusY);
    void clipToRoundedRect(const Rect& rect, double radius) { clipToRoundedRect(rect, radius, radius); }

    // Everything inside the clip becomes transparent.
    void clear();
    void fillRect(const Rect& rect, const Color& color);
    void fillRoundedRect(const Rect& rect, double radius, const Color& color);
    void fillEllipse(const Rect& rect, const Color& color);
    // Every sub-path of `path`, filled by the non-zero rule.
    void fillPath(const Path& path, const Color& color);
    // The line lies inside the rectangle, as a layer border does.
    void strokeRoundedRect(const Rect& rect, double radius, const Color& color, double lineWidth);
    void strokeLine(Point from, Point to, const Color& color, double lineWidth);

    // The image upright (its orientation applied) filling `rect`; a
    // resizable image keeps its caps and stretches or tiles its middle (its
    // pixels taken as stored: skin pictures are always upright).
    void drawImage(const Image& image, const Rect& rect);
    // The stored pixels filling `rect`, no orientation applied.
    void drawBitmap(const Bitmap& bitmap, const Rect& rect);

    // The pixels drawn so far.
    const Bitmap& bitmap() const;
    // A copy of them as an image at the context's scale.
    std::shared_ptr<const Image> makeImage() const;

private:
    struct State {
        double alpha = 1;
        InterpolationQuality quality = InterpolationQuality::defaultQuality;
    };
    struct Cairo;
    friend _cairo* cairoContext(BitmapContext& context);

    BitmapContext(Bitmap bitmap, Size size, double scale);
    void drawSlice(const Bitmap& bitmap, const Rect& source, const Rect& destination, bool tile, double imageScale);
    void paintSource(const Rect& rect);

    Bitmap bitmap_;
    Size size_;
    double scale_ = 1;
    std::vector<State> states_{State{}};
    std::unique_ptr<Cairo> cairo_;
};

} // namespace ui
