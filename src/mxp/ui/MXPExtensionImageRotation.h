#pragma once

#include "platform/ui/view/Geometry.h"
#include "platform/ui/image/Image.h"

#include <memory>
#include <vector>

// Turning pictures by any angle, and the geometry that goes with it.
namespace MXPExtension {

// Larger rotated pictures are scaled down so the longer side of their box
// is this many points.
inline constexpr double kMaxRotatedSide = 1024;

// The picture turned clockwise by `degrees` about its centre, on a canvas
// (scale 1) that holds all of it, the corners filled with the grey of the
// picture's border.
std::shared_ptr<const ui::Image> rotateImage(const ui::Image& image, double degrees);

// The picture on a canvas of its own size at scale 1: type 0 turned 90°
// clockwise about the top-left corner and shifted right by the width; type
// 2 turned -90° and type 3 +90° about that corner, unshifted (which leaves
// them outside the canvas); other types unchanged.
std::shared_ptr<const ui::Image> rotateImageandRotateAngle(const ui::Image& image, int type);

ui::Point rotatePoint(ui::Point point, double degrees, ui::Point origin);

// Corner 0 top-left, 1 top-right, 2 bottom-left, 3 bottom-right; any other
// index gives corner 0.
ui::Point getPointAtIndex(int index, const ui::Rect& rect);

// The size of the box holding the rectangle's corners turned about (0, 0).
ui::Size imageSizeForRect(const ui::Rect& rect, double degrees);

// The picture's width times the single-precision tangent of the angle, cut
// to an integer: how far a line at that angle climbs across the picture.
int degreesInPixelsForImage(double degrees, const ui::Image& image);

// For a stepped line of `run` + 1 pixels climbing `rise` rows: how many of
// its pixels lie in each row (rise + 1 rows). Empty for negative sides or
// sides longer than a bitmap's.
std::vector<int> newNumOfPixelsInEachLineForWidth(int run, int rise);

} // namespace MXPExtension
