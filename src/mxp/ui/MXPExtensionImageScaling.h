#pragma once

#include "platform/base/Result.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

#include <memory>

// Fitting pictures to sizes: the upload size limit, cuts, resizes and
// thumbnails. Every operation leaves the receiver alone and gives nothing
// where the result would be empty or larger than a bitmap may be.
namespace MXPExtension {

// Stretches (never tiles) what lies between the caps. Systems before 6 only
// knew a one-pixel stretchable middle at the left and top caps.
std::shared_ptr<const ui::Image> safeResizableImageWithCapInsets(const std::shared_ptr<const ui::Image>& image,
                                                                 const ui::EdgeInsets& capInsets);

// The receiver itself when neither side exceeds `maxSize` points; otherwise
// scaled so the longer side is `maxSize`, at the main screen's scale.
std::shared_ptr<const ui::Image> scaleWithMaxSize(const std::shared_ptr<const ui::Image>& image, double maxSize,
                                                  ui::InterpolationQuality quality = ui::InterpolationQuality::high);

// The stored pixels inside `pixels`, as a picture of scale 1.
std::shared_ptr<const ui::Image> croppedImage(const ui::Image& image, const ui::Rect& pixels);
inline std::shared_ptr<const ui::Image> imageSnipWithRect(const ui::Image& image, const ui::Rect& pixels) {
    return croppedImage(image, pixels);
}

// The stored pixels (orientation not applied) drawn into a bitmap of `size`
// rounded outward, at scale 1. `transform` acts in the bitmap's own
// coordinates, whose y axis grows upwards; `drawTransposed` draws into a
// rectangle with the sides swapped, as a quarter-turn transform needs.
std::shared_ptr<const ui::Image> resizedImage(const ui::Image& image, ui::Size size,
                                              const ui::AffineTransform& transform, bool drawTransposed,
                                              ui::InterpolationQuality quality);
std::shared_ptr<const ui::Image> resizedImage(const ui::Image& image, ui::Size size, ui::InterpolationQuality quality);

// Scaled by the smaller (aspect fit) or larger (aspect fill) ratio of
// `bounds` to the picture's size; other modes fail with an invalid-argument
// error "Unsupported content mode: <mode>".
base::Result<std::shared_ptr<const ui::Image>> resizedImageWithContentMode(const ui::Image& image, ui::ContentMode mode,
                                                                           ui::Size bounds,
                                                                           ui::InterpolationQuality quality);

// A square of `side` cut from the middle of the picture filled into it, with
// a transparent border and rounded corners inside the border.
std::shared_ptr<const ui::Image> thumbnailImage(const ui::Image& image, double side, double transparentBorder,
                                                double cornerRadius, ui::InterpolationQuality quality);

} // namespace MXPExtension
