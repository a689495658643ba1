#include "mxp/ui/MXPExtensionImageRotation.h"

#include "mxp/ui/MXPExtensionImageGray.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/BitmapContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace MXPExtension {

namespace {

double radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

} // namespace

std::shared_ptr<const ui::Image> rotateImage(const ui::Image& image, double degrees) {
    ui::Size size = image.size();
    ui::Size box = imageSizeForRect(ui::Rect(ui::Point{}, size), degrees);
    double longer = std::max(box.width, box.height);
    double factor = longer > kMaxRotatedSide ? kMaxRotatedSide / longer : 1;
    ui::Size canvas{box.width * factor, box.height * factor};
    auto context = ui::BitmapContext::create(canvas);
    if (!context)
        return nullptr;
    double gray = avarageColorOfThe8bppImageBorder(image) / 255.0;
    context->fillRect(ui::Rect(ui::Point{}, canvas).insetBy(-2, -2), ui::Color::white(gray));
    context->translate(canvas.width / 2, canvas.height / 2);
    context->rotate(radians(degrees));
    ui::Size drawn{size.width * factor, size.height * factor};
    context->drawImage(image, ui::Rect(-drawn.width / 2, -drawn.height / 2, drawn.width, drawn.height));
    return context->makeImage();
}

std::shared_ptr<const ui::Image> rotateImageandRotateAngle(const ui::Image& image, int type) {
    ui::Size size = image.size();
    auto context = ui::BitmapContext::create(size);
    if (!context)
        return nullptr;
    switch (type) {
    case 0:
        context->translate(size.width, 0);
        context->rotate(std::numbers::pi / 2);
        break;
    case 2:
        context->rotate(-std::numbers::pi / 2);
        break;
    case 3:
        context->rotate(std::numbers::pi / 2);
        break;
    default:
        break;
    }
    context->drawImage(image, ui::Rect(ui::Point{}, size));
    return context->makeImage();
}

ui::Point rotatePoint(ui::Point point, double degrees, ui::Point origin) {
    double a = radians(degrees);
    double dx = point.x - origin.x;
    double dy = point.y - origin.y;
    return ui::Point{dx * std::cos(a) - dy * std::sin(a) + origin.x, dy * std::cos(a) + dx * std::sin(a) + origin.y};
}

ui::Point getPointAtIndex(int index, const ui::Rect& rect) {
    switch (index) {
    case 1:
        return ui::Point{rect.maxX(), rect.minY()};
    case 2:
        return ui::Point{rect.minX(), rect.maxY()};
    case 3:
        return ui::Point{rect.maxX(), rect.maxY()};
    default:
        return ui::Point{rect.minX(), rect.minY()};
    }
}

ui::Size imageSizeForRect(const ui::Rect& rect, double degrees) {
    double minX = std::numeric_limits<double>::infinity();
    double minY = minX;
    double maxX = -minX;
    double maxY = -minX;
    for (int i = 0; i < 4; ++i) {
        ui::Point p = rotatePoint(getPointAtIndex(i, rect), degrees, ui::Point{});
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
        maxX = std::max(maxX, p.x);
        maxY = std::max(maxY, p.y);
    }
    return ui::Size{maxX - minX, maxY - minY};
}

int degreesInPixelsForImage(double degrees, const ui::Image& image) {
    float tangent = std::tan(static_cast<float>(radians(degrees)));
    double pixels = std::trunc(image.size().width * tangent);
    // Near a right angle the tangent outgrows any picture.
    if (std::isnan(pixels))
        return 0;
    return static_cast<int>(
        std::clamp<double>(pixels, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::vector<int> newNumOfPixelsInEachLineForWidth(int run, int rise) {
    // No line across a picture is longer than a bitmap's side.
    if (run < 0 || rise < 0 || run > ui::Bitmap::kMaxSide || rise > ui::Bitmap::kMaxSide)
        return {};
    std::vector<int> rows(static_cast<size_t>(rise) + 1, 0);
    size_t row = 0;
    int count = 1;
    int64_t decision = int64_t{3} * rise - int64_t{2} * run;
    for (int step = 0; step < run; ++step) {
        if (decision < 0) {
            decision += int64_t{2} * rise;
            ++count;
        } else {
            rows[row] = count;
            // A line never climbs more rows than its rise; stay inside them.
            row = std::min(row + 1, rows.size() - 1);
            decision += int64_t{2} * rise - int64_t{2} * run;
            count = 1;
        }
    }
    rows[row] = count;
    return rows;
}

} // namespace MXPExtension
