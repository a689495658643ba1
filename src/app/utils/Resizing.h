#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/application/StatusBar.h"

#include <cstdint>
#include <memory>

// Fitting pictures into boxes: aspect fill with a centred cut (avatars,
// shared pictures), aspect fit (composer attachments), and the size at which
// the photo browser and the chat show a picture on this device. Every
// operation leaves the picture alone; new pictures are at the main screen's
// scale, with transparent backgrounds.
namespace Resizing {

using ImagePtr = std::shared_ptr<const ui::Image>;

// A picture of exactly `size`: the picture itself drawn when it has that
// size, else scaled to fill it and centred, so the overflowing side is cut
// equally at both ends.
ImagePtr imageScaleAndCroppForSize(const ImagePtr& image, ui::Size size);
ImagePtr scaleAndCropToSize(const ImagePtr& image, ui::Size size);
// The picture itself when `onlyIfNeeded` and it fits in `size` already.
ImagePtr scaleAndCropToSize(const ImagePtr& image, ui::Size size, bool onlyIfNeeded);

// The picture scaled to fit inside `size`, on a canvas of the scaled size
// (not of `size`).
ImagePtr imageScaleToSize(const ImagePtr& image, ui::Size size);
ImagePtr scaleToSize(const ImagePtr& image, ui::Size size);
ImagePtr scaleToSize(const ImagePtr& image, ui::Size size, bool onlyIfNeeded);

// `size` is narrower or lower than the picture.
bool imageNeedsToScale(const ImagePtr& image, ui::Size size);
bool needsToScale(const ImagePtr& image, ui::Size size);

// `size` scaled to fit `box`; the zero size when a side of `size` is 0.
ui::Size originSize(ui::Size size, ui::Size box);

// The display sizes in whole points, by the main screen's resolution type
// (Resolutions) and, for unknown types, the screen or window width.
ui::Size targetSizeWithImageSize(ui::Size imageSize, ui::InterfaceOrientation orientation);
ui::Size targetSizeWithImageSize(ui::Size imageSize);
// For phone layouts.
ui::Size targetSizeWithOriginSize(ui::Size originSize);

// The same for a given resolution type and fallback width: the rules
// themselves.
ui::Size targetSizeWithImageSize(ui::Size imageSize, ui::InterfaceOrientation orientation, uint32_t resolution,
                                 double fallbackWidth);
ui::Size targetSizeWithImageSize(ui::Size imageSize, uint32_t resolution, double fallbackWidth);
ui::Size targetSizeWithOriginSize(ui::Size originSize, uint32_t resolution, double fallbackWidth);

} // namespace Resizing
