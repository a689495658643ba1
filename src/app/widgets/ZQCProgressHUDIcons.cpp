/*
 * Draws a white tick and a white cross as line strokes on a bitmap at scale 2. Each accessor fills
 * a function-local static on its first call and hands out that same picture afterwards.
 */
#include "app/widgets/ZQCProgressHUDIcons.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/Screen.h"

#include <functional>

namespace {

constexpr double kIconSide = 28;
constexpr double kStroke = 3;

std::shared_ptr<const ui::Image> drawIcon(const std::function<void(ui::BitmapContext&)>& strokes) {
    auto canvas = ui::BitmapContext::create({kIconSide, kIconSide}, 2);
    // Without a canvas the result is null, and the static of the calling accessor then keeps that
    // null for good.
    if (!canvas)
        return nullptr;
    strokes(*canvas);
    return canvas->makeImage();
}

} // namespace

namespace ZQCProgressHUDIcons {

std::shared_ptr<const ui::Image> success() {
    static const auto icon = drawIcon([](ui::BitmapContext& canvas) {
        auto white = ui::Color::opaqueWhite();
        canvas.strokeLine({5, 15}, {11.5, 21.5}, white, kStroke);
        canvas.strokeLine({11.5, 21.5}, {23.5, 7}, white, kStroke);
    });
    return icon;
}

std::shared_ptr<const ui::Image> error() {
    static const auto icon = drawIcon([](ui::BitmapContext& canvas) {
        auto white = ui::Color::opaqueWhite();
        canvas.strokeLine({6, 6}, {22, 22}, white, kStroke);
        canvas.strokeLine({22, 6}, {6, 22}, white, kStroke);
    });
    return icon;
}

} // namespace ZQCProgressHUDIcons
