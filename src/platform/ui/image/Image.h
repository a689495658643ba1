#pragma once

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/view/Geometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {

// How the stored pixels must be turned for display, numbered as the platform
// numbers them.
enum class ImageOrientation {
    up = 0,
    down = 1,          // turned 180°
    left = 2,          // turned 90° counter-clockwise
    right = 3,         // turned 90° clockwise
    upMirrored = 4,    // flipped horizontally
    downMirrored = 5,  // flipped vertically
    leftMirrored = 6,  // x and y swapped
    rightMirrored = 7, // x and y swapped, then turned 180°
};

// How the middle of a stretchable image fills its space.
enum class ImageResizingMode { tile = 0, stretch = 1 };

struct ImageFrame {
    std::shared_ptr<const Bitmap> bitmap;
    // How long the frame shows, in seconds.
    double duration = 0;
    // The delay the file gives, unchanged, and as the system clamps it (tiny
    // delays read as 0.1 s). Both equal `duration` for formats without such a
    // rule.
    double unclampedDelay = 0;
    double delay = 0;
};

// A picture: one or more bitmaps with the scale (pixels per point) and the
// orientation to show them with. Immutable and shared; every "with" call
// makes a new image over the same bitmaps.
class Image {
public:
    static std::shared_ptr<const Image> create(Bitmap bitmap, double scale = 1,
                                               ImageOrientation orientation = ImageOrientation::up);
    static std::shared_ptr<const Image> create(std::shared_ptr<const Bitmap> bitmap, double scale = 1,
                                               ImageOrientation orientation = ImageOrientation::up);
    // Nothing for an empty frame list or a frame without a bitmap. A loop
    // count of 0 plays forever.
    static std::shared_ptr<const Image> animated(std::vector<ImageFrame> frames, uint64_t loopCount, double scale = 1);

    // The first frame's bitmap.
    const Bitmap& bitmap() const { return *frames_.front().bitmap; }
    const std::shared_ptr<const Bitmap>& sharedBitmap() const { return frames_.front().bitmap; }
    int pixelWidth() const { return bitmap().width(); }
    int pixelHeight() const { return bitmap().height(); }
    double scale() const { return scale_; }
    ImageOrientation orientation() const { return orientation_; }
    // In points: pixel size over scale, sides swapped for the quarter turns.
    Size size() const;

    const std::vector<ImageFrame>& frames() const { return frames_; }
    bool isAnimated() const { return frames_.size() > 1; }
    // Sum of the frame durations.
    double duration() const;
    uint64_t loopCount() const { return loopCount_; }

    const EdgeInsets& capInsets() const { return capInsets_; }
    ImageResizingMode resizingMode() const { return resizingMode_; }
    bool isResizable() const { return capInsets_ != EdgeInsets{}; }

    std::shared_ptr<const Image> withScale(double scale) const;
    std::shared_ptr<const Image> withOrientation(ImageOrientation orientation) const;
    // The caps (in points) keep their size; what lies between them stretches
    // or repeats to fill the space.
    std::shared_ptr<const Image> resizableImage(const EdgeInsets& capInsets,
                                                ImageResizingMode mode = ImageResizingMode::stretch) const;

    // Maps stored bitmap coordinates, scaled to the display size with sides
    // swapped for the quarter turns, onto an upright picture of
    // `displaySize` (y growing downwards).
    static AffineTransform orientationTransform(ImageOrientation orientation, Size displaySize);
    static bool swapsSides(ImageOrientation orientation);

private:
    struct Private {};

public:
    Image(Private, std::vector<ImageFrame> frames, double scale, ImageOrientation orientation, uint64_t loopCount);

private:
    std::shared_ptr<Image> copy() const { return std::make_shared<Image>(*this); }

    std::vector<ImageFrame> frames_;
    double scale_ = 1;
    ImageOrientation orientation_ = ImageOrientation::up;
    uint64_t loopCount_ = 0;
    EdgeInsets capInsets_;
    ImageResizingMode resizingMode_ = ImageResizingMode::stretch;
};

} // namespace ui
