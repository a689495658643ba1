/*
 * Works out how large pictures are shown and draws scaled copies of them. The drawing functions
 * either fill a size and crop the overhang or fit inside it, and all end in drawInto. The target
 * size functions only calculate: the short overloads look up the device's resolution type and
 * screen width, then call the overloads that take both as arguments. Those pick limits in pixels,
 * fit the picture to them and divide down to whole points.
 */
#include "app/utils/Resizing.h"

#include "app/utils/ZQCWindowSize.h"

#include "mxp/ui/Resolutions.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/view/Screen.h"

#include <algorithm>
#include <cmath>

namespace Resizing {

namespace {

// Display limits of one resolution type: pictures narrower than keepWidth
// (lower than keepWidth and narrower than keepHeight sideways) keep their
// size; others fit maxWidth × maxHeight pixels, which the divisor turns into
// points.
struct Limits {
    double keepWidth;
    double keepHeight;
    double maxWidth;
    double maxHeight;
    double divisor;
};

// The fallback width serves unlisted resolution types as both the keep width and the maximum
// width, with a divisor of 1, so pixels and points are the same there.
Limits orientedLimits(uint32_t resolution, double fallbackWidth) {
    switch (resolution) {
    case 2:
        return {320, 480, 640, 960, 2};
    case 3:
        return {320, 568, 640, 1136, 2};
    case 4:
        // The pad at scale 1 never keeps a portrait picture's own size.
        return {0, 0, 743, 999, 1};
    case 5:
        return {743, 999, 1486, 1998, 2};
    case 6:
        return {375, 667, 750, 1334, 2};
    case 7:
        return {414, 736, 1242, 2208, 3};
    default:
        return {fallbackWidth, 480, fallbackWidth, 480, 1};
    }
}

// The limits when the orientation is not known; only the keep sizes are
// unused.
Limits unorientedLimits(uint32_t resolution, double fallbackWidth) {
    switch (resolution) {
    case 2:
        return {0, 0, 640, 960, 2};
    case 3:
        return {0, 0, 640, 1136, 2};
    case 4:
        return {0, 0, 743, 999, 1};
    case 5:
        return {0, 0, 1486, 1998, 2};
    default:
        return {0, 0, fallbackWidth, 480, 1};
    }
}

// Going through float before rounding down absorbs tiny errors of the double arithmetic:
// 639.99999999 becomes 640 and, with divisor 2, gives 320 instead of 319. Real fractions are
// dropped: 1001 / 2 gives 500.
ui::Size wholePoints(double width, double height, double divisor = 1) {
    auto whole = [divisor](double side) {
        return static_cast<double>(std::floor(static_cast<float>(side) / static_cast<float>(divisor)));
    };
    return {whole(width), whole(height)};
}

// Fills the width unless the picture is tall enough to fill the height
// first; very tall pictures fill the width again and scroll.
ui::Size fitPortrait(ui::Size size, double maxWidth, double maxHeight) {
    // With limits 640 × 960 the limit ratio is 1.5. A 500 × 500 picture fills the width as 640 ×
    // 640; 1000 × 2000 has ratio 2 and fills the height as 480 × 960; 100 × 300 has ratio 3, past
    // 2.25, and fills the width as 640 × 1920.
    double aspect = size.height / size.width;
    double limit = maxHeight / maxWidth;
    if (aspect < limit || aspect >= 1.5 * limit)
        return {maxWidth, maxWidth * aspect};
    return {maxHeight * size.width / size.height, maxHeight};
}

double fallbackWidth() {
    return static_cast<double>(getZQCScreenWidth());
}

// The canvas sets the size of the result, and whatever part of rect lies outside it is cut off.
// Null when no context can be made, so callers must expect null even for a valid picture.
ImagePtr drawInto(const ui::Image& image, ui::Size canvas, const ui::Rect& rect) {
    auto context = ui::BitmapContext::create(canvas, ui::Screen::main().scale());
    if (!context)
        return nullptr;
    context->drawImage(image, rect);
    return context->makeImage();
}

} // namespace

ImagePtr imageScaleAndCroppForSize(const ImagePtr& image, ui::Size size) {
    if (!image)
        return nullptr;
    ui::Size own = image->size();
    // An equal size is still redrawn, so the result is a new bitmap made at the main screen's
    // scale.
    if (own == size)
        return drawInto(*image, size, ui::Rect(ui::Point{}, size));
    // Must come before the divisions below, which need both sides to be non-zero.
    if (own.isEmpty())
        return nullptr;
    // The larger factor covers the whole size, and the negative origin centres the overhang. For
    // 200 × 100 into 100 × 100 the factors are 0.5 and 1; the picture stays 200 × 100 and is drawn
    // at (-50, 0), losing 50 on each side.
    double factor = std::max(size.width / own.width, size.height / own.height);
    ui::Size scaled{own.width * factor, own.height * factor};
    ui::Point origin{(size.width - scaled.width) / 2, (size.height - scaled.height) / 2};
    return drawInto(*image, size, ui::Rect(origin, scaled));
}

ImagePtr scaleAndCropToSize(const ImagePtr& image, ui::Size size) {
    return imageScaleAndCroppForSize(image, size);
}

// With onlyIfNeeded a picture no larger than the size comes back as the same object, neither
// enlarged nor cropped. A null picture needs no scaling and comes back as null.
ImagePtr scaleAndCropToSize(const ImagePtr& image, ui::Size size, bool onlyIfNeeded) {
    if (onlyIfNeeded && !needsToScale(image, size))
        return image;
    return scaleAndCropToSize(image, size);
}

// The result takes the fitted size, not the full box: 200 × 100 into 100 × 100 gives 100 × 50,
// without borders. Smaller pictures are enlarged; the overload with onlyIfNeeded avoids that.
ImagePtr imageScaleToSize(const ImagePtr& image, ui::Size size) {
    if (!image)
        return nullptr;
    ui::Size scaled = originSize(image->size(), size);
    return drawInto(*image, scaled, ui::Rect(ui::Point{}, scaled));
}

ImagePtr scaleToSize(const ImagePtr& image, ui::Size size) {
    return imageScaleToSize(image, size);
}

ImagePtr scaleToSize(const ImagePtr& image, ui::Size size, bool onlyIfNeeded) {
    if (onlyIfNeeded && !needsToScale(image, size))
        return image;
    return scaleToSize(image, size);
}

// One side being too large is enough: 200 × 50 needs scaling for 100 × 100, while 80 × 50 does
// not.
bool imageNeedsToScale(const ImagePtr& image, ui::Size size) {
    if (!image)
        return false;
    ui::Size own = image->size();
    return size.width < own.width || size.height < own.height;
}

bool needsToScale(const ImagePtr& image, ui::Size size) {
    return imageNeedsToScale(image, size);
}

// The smaller factor keeps both sides inside the box. A zero side answers an empty size before it
// could be divided by.
ui::Size originSize(ui::Size size, ui::Size box) {
    if (size.width == 0 || size.height == 0)
        return {};
    double factor = std::min(box.width / size.width, box.height / size.height);
    return {size.width * factor, size.height * factor};
}

ui::Size targetSizeWithImageSize(ui::Size imageSize, ui::InterfaceOrientation orientation) {
    return targetSizeWithImageSize(imageSize, orientation, Resolutions::resolution(), fallbackWidth());
}

ui::Size targetSizeWithImageSize(ui::Size imageSize) {
    return targetSizeWithImageSize(imageSize, Resolutions::resolution(), fallbackWidth());
}

ui::Size targetSizeWithOriginSize(ui::Size size) {
    return targetSizeWithOriginSize(size, Resolutions::resolution(), fallbackWidth());
}

ui::Size targetSizeWithImageSize(ui::Size imageSize, ui::InterfaceOrientation orientation, uint32_t resolution,
                                 double fallbackWidth) {
    Limits limits = orientedLimits(resolution, fallbackWidth);
    double w = imageSize.width;
    double h = imageSize.height;
    ui::Size target;
    if (orientation == ui::InterfaceOrientation::Portrait) {
        // A kept size skips the divisor, so its numbers are taken as points: with resolution 2 a
        // 300 × 200 picture stays 300 × 200, while 1000 × 1000 is fitted to 640 × 640 pixels and
        // becomes 320 × 320 points.
        if (w < limits.keepWidth)
            return wholePoints(w, h);
        target = fitPortrait(imageSize, limits.maxWidth, limits.maxHeight);
    } else {
        // Every orientation other than Portrait comes here, with the limits swapped. With
        // resolution 2, 1920 × 1080 has ratio 0.5625, below 640 / 960, so it fills the long side
        // as 960 × 540 and becomes 480 × 270 points.
        if (h < limits.keepWidth && w < limits.keepHeight)
            return wholePoints(w, h);
        // Sideways the long side of the limits runs across.
        if (h / w <= limits.maxWidth / limits.maxHeight)
            target = {limits.maxHeight, limits.maxHeight * h / w};
        else
            target = {limits.maxWidth * w / h, limits.maxWidth};
    }
    return wholePoints(target.width, target.height, limits.divisor);
}

ui::Size targetSizeWithImageSize(ui::Size imageSize, uint32_t resolution, double fallbackWidth) {
    Limits limits = unorientedLimits(resolution, fallbackWidth);
    // Half the maximum width takes the place of the keep width. It is rounded down, so with 743
    // the bound is 371: a picture 370 wide keeps its size, one 371 wide is scaled.
    if (std::floor(static_cast<float>(limits.maxWidth) / 2) > imageSize.width)
        return wholePoints(imageSize.width, imageSize.height);
    ui::Size target = fitPortrait(imageSize, limits.maxWidth, limits.maxHeight);
    return wholePoints(target.width, target.height, limits.divisor);
}

ui::Size targetSizeWithOriginSize(ui::Size size, uint32_t resolution, double fallbackWidth) {
    double maxWidth = resolution == 2 || resolution == 3 ? 640 : fallbackWidth;
    double maxHeight = resolution == 3 ? 1136 : resolution == 2 ? 960 : 480;
    double w = size.width;
    double h = size.height;
    ui::Size target;
    // With resolution 2, pictures under 213 wide keep their size whatever their height, as do
    // those inside 640 × 960. Of the rest, 800 × 600 fills the width as 640 × 480, and 400 × 1200,
    // lower than 1440, fills the height as 320 × 960.
    if (w < std::floor(maxWidth / 3) || (w < maxWidth && h < maxHeight))
        target = size;
    else if (w >= maxWidth || h >= 1.5 * maxHeight)
        target = {maxWidth, maxWidth * h / w};
    else
        target = {maxHeight * w / h, maxHeight};
    // Kept sizes are halved here too, unlike in the functions above: 200 × 2000 gives 100 × 1000.
    return wholePoints(target.width, target.height, 2);
}

} // namespace Resizing
