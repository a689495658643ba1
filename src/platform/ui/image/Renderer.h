#pragma once

#include "platform/base/Result.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/view/Geometry.h"
#include "platform/ui/view/View.h"

#include <filesystem>
#include <optional>

namespace ui {

class DrawingContext;

// Draws view trees into pixels, as the display would show them: each view's
// shadow, background (with its corner radius), layer contents, own drawing
// and subviews in order, cut to its rounded bounds when it clips, then its
// border; alpha applies to a view and its subtree as one group; hidden
// views and their subtrees are left out. Pictures are at the screen's scale
// unless a scale is given.
class Renderer {
public:
    // `view` in the coordinates of its superview's bounds, placed by its
    // centre and transform.
    static void draw(const View& view, DrawingContext& context);
    // The view and its subtree in its own bounds (its place and transform
    // left out). Nothing for an empty view or one over the bitmap limits.
    static std::optional<Bitmap> snapshot(const View& view, std::optional<double> scale = std::nullopt);
    // Every shown window, back to front, on a picture of the screen.
    static std::optional<Bitmap> snapshotScreen(std::optional<double> scale = std::nullopt);

    // The snapshot as a PNG file, written atomically.
    static base::Status writePng(const View& view, const std::filesystem::path& path);
    static base::Status writePng(const Bitmap& bitmap, const std::filesystem::path& path);

    // Where content of `contentSize` goes in `bounds` for `mode`.
    static Rect contentRect(ContentMode mode, Size contentSize, const Rect& bounds);

private:
    static void drawContent(const View& view, DrawingContext& context);
    static void drawShadow(const View& view, DrawingContext& context);
};

} // namespace ui
