/*
 * Provides the arithmetic of rectangles and affine transforms, and their text form. Rectangles may
 * have negative sizes; the edge accessors and most operations read them through standardized(). A
 * null rectangle means "no area at all" and is tested for first where its infinite origin would
 * spoil the sums. Transforms treat points as row vectors, so concat() applies its left side first.
 * Reading text is lenient: numbers are taken in order, whatever stands between them.
 */
#include "platform/ui/view/Geometry.h"

#include "platform/base/Number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace ui {

// Describes the same area with a size that is not negative: x 10 with width -4 becomes x 6 with
// width 4.
Rect Rect::standardized() const {
    Rect rect = *this;
    if (rect.size.width < 0) {
        rect.origin.x += rect.size.width;
        rect.size.width = -rect.size.width;
    }
    if (rect.size.height < 0) {
        rect.origin.y += rect.size.height;
        rect.size.height = -rect.size.height;
    }
    return rect;
}

double Rect::minX() const { return standardized().origin.x; }
double Rect::midX() const { return minX() + std::fabs(size.width) / 2; }
double Rect::maxX() const { return minX() + std::fabs(size.width); }
double Rect::minY() const { return standardized().origin.y; }
double Rect::midY() const { return minY() + std::fabs(size.height) / 2; }
double Rect::maxY() const { return minY() + std::fabs(size.height); }

Rect Rect::null() {
    constexpr double inf = std::numeric_limits<double>::infinity();
    // The infinite origin tells null from an empty rectangle, which has a real place.
    return Rect(inf, inf, 0, 0);
}

bool Rect::contains(Point point) const {
    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the border of two neighbours is in only one of them.
    return !isNull() && point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
}

bool Rect::contains(const Rect& other) const {
    // Here shared edges are allowed, so a rectangle that is not null contains itself.
    return !isNull() && !other.isNull() && other.minX() >= minX() && other.maxX() <= maxX() &&
           other.minY() >= minY() && other.maxY() <= maxY();
}

bool Rect::intersects(const Rect& other) const { return !intersection(other).isNull(); }

Rect Rect::intersection(const Rect& other) const {
    if (isNull() || other.isNull())
        return null();
    double left = std::max(minX(), other.minX());
    double right = std::min(maxX(), other.maxX());
    double top = std::max(minY(), other.minY());
    double bottom = std::min(maxY(), other.maxY());
    // Rectangles that only touch along an edge do not meet.
    if (left >= right || top >= bottom)
        return null();
    return Rect(left, top, right - left, bottom - top);
}

Rect Rect::united(const Rect& other) const {
    // Null adds nothing to a union, so it can serve as the start when many rectangles are
    // gathered; without this check its infinite edges would make the result infinite.
    if (isNull())
        return other;
    if (other.isNull())
        return *this;
    double left = std::min(minX(), other.minX());
    double top = std::min(minY(), other.minY());
    return Rect(left, top, std::max(maxX(), other.maxX()) - left, std::max(maxY(), other.maxY()) - top);
}

Rect Rect::offsetBy(double dx, double dy) const { return Rect(origin.x + dx, origin.y + dy, size.width, size.height); }

// Takes dx off both sides: a width of 10 becomes 4 for a dx of 3, 0 for 5, and null for 6.
// Negative values enlarge the rectangle.
Rect Rect::insetBy(double dx, double dy) const {
    Rect rect = standardized();
    rect.origin.x += dx;
    rect.origin.y += dy;
    rect.size.width -= 2 * dx;
    rect.size.height -= 2 * dy;
    if (rect.size.width < 0 || rect.size.height < 0)
        return null();
    return rect;
}

Rect Rect::inset(const EdgeInsets& insets) const {
    return Rect(origin.x + insets.left, origin.y + insets.top, size.width - insets.left - insets.right,
                size.height - insets.top - insets.bottom);
}

Rect Rect::integral() const {
    // Infinity minus infinity is not a number, so null must be returned before the subtraction
    // below.
    if (isNull())
        return *this;
    double left = std::floor(minX());
    double top = std::floor(minY());
    // Rounds outwards so that nothing is cut off: a span from 0.5 to 2.2 becomes 0 to 3.
    return Rect(left, top, std::ceil(maxX()) - left, std::ceil(maxY()) - top);
}

AffineTransform AffineTransform::translation(double tx, double ty) { return {1, 0, 0, 1, tx, ty}; }
AffineTransform AffineTransform::scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

AffineTransform AffineTransform::rotation(double radians) {
    double cosine = std::cos(radians);
    double sine = std::sin(radians);
    // A positive angle turns the x axis towards the y axis; a quarter turn takes (1, 0) to (0, 1),
    // within rounding.
    return {cosine, sine, -sine, cosine, 0, 0};
}

// The result applies this transform first and `t` second. Doubling and then moving by 10 takes x =
// 1 to 12.
AffineTransform AffineTransform::concat(const AffineTransform& t) const {
    return {a * t.a + b * t.c,         a * t.b + b * t.d,         c * t.a + d * t.c,
            c * t.b + d * t.d,         tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
}

// These three put the new step before the existing transform. Translating a doubling by 10 moves
// first and doubles afterwards, so x = 1 goes to 22, not 12.
AffineTransform AffineTransform::translated(double x, double y) const { return translation(x, y).concat(*this); }
AffineTransform AffineTransform::scaled(double sx, double sy) const { return scale(sx, sy).concat(*this); }
AffineTransform AffineTransform::rotated(double radians) const { return rotation(radians).concat(*this); }

std::optional<AffineTransform> AffineTransform::inverted() const {
    double determinant = a * d - b * c;
    // A transform that flattens the plane, such as a scale of 0 along one axis, cannot be undone.
    // The second test also turns away overflow and values that are not numbers.
    if (determinant == 0 || !std::isfinite(determinant))
        return std::nullopt;
    return AffineTransform{d / determinant,
                           -b / determinant,
                           -c / determinant,
                           a / determinant,
                           (c * ty - d * tx) / determinant,
                           (b * tx - a * ty) / determinant};
}

Point AffineTransform::apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }

// A size has no position, so the translation is left out.
Size AffineTransform::apply(Size s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }

// Gives the upright box around the moved corners, which can be larger than the shape itself. A
// quarter turn of a 10 by 20 rectangle at the origin spans x from -20 to 0 and y from 0 to 10.
Rect AffineTransform::apply(const Rect& rect) const {
    // Multiplying the infinite origin by a zero factor would give values that are not numbers.
    if (rect.isNull())
        return rect;
    Rect r = rect.standardized();
    Point corners[] = {apply(Point{r.minX(), r.minY()}), apply(Point{r.maxX(), r.minY()}),
                       apply(Point{r.minX(), r.maxY()}), apply(Point{r.maxX(), r.maxY()})};
    double left = corners[0].x, right = corners[0].x, top = corners[0].y, bottom = corners[0].y;
    for (const auto& corner : corners) {
        left = std::min(left, corner.x);
        right = std::max(right, corner.x);
        top = std::min(top, corner.y);
        bottom = std::max(bottom, corner.y);
    }
    return Rect(left, top, right - left, bottom - top);
}

namespace {

std::string number(double value) { return base::Number(value).stringValue(); }

// Reads the numbers of a brace notation in order, ignoring the braces and
// separators; missing numbers read as 0.
std::vector<double> numbersIn(std::string_view text, size_t wanted) {
    std::vector<double> numbers;
    // strtod() needs a terminating zero, which a string_view does not promise.
    std::string buffer(text);
    const char* p = buffer.c_str();
    while (*p && numbers.size() < wanted) {
        if (*p == '-' || *p == '+' || *p == '.' || (*p >= '0' && *p <= '9')) {
            char* end = nullptr;
            double value = std::strtod(p, &end);
            // A lone sign or dot starts like a number but is none; stepping over it keeps the loop
            // from standing still.
            if (end == p) {
                ++p;
                continue;
            }
            numbers.push_back(value);
            p = end;
        } else {
            ++p;
        }
    }
    numbers.resize(wanted, 0);
    return numbers;
}

} // namespace

std::string toString(Point p) { return "{" + number(p.x) + ", " + number(p.y) + "}"; }
std::string toString(Size s) { return "{" + number(s.width) + ", " + number(s.height) + "}"; }
std::string toString(const Rect& r) { return "{" + toString(r.origin) + ", " + toString(r.size) + "}"; }

Point pointFromString(std::string_view text) {
    // "{3}" reads as (3, 0), and text without numbers as (0, 0).
    auto n = numbersIn(text, 2);
    return {n[0], n[1]};
}

Size sizeFromString(std::string_view text) {
    auto n = numbersIn(text, 2);
    return {n[0], n[1]};
}

Rect rectFromString(std::string_view text) {
    // The nested braces do not matter, only the order: "{{1, 2}, {3, 4}}" gives origin (1, 2) and
    // size 3 by 4, matching what toString() writes.
    auto n = numbersIn(text, 4);
    return Rect(n[0], n[1], n[2], n[3]);
}

std::ostream& operator<<(std::ostream& out, Point p) { return out << toString(p); }
std::ostream& operator<<(std::ostream& out, Size s) { return out << toString(s); }
std::ostream& operator<<(std::ostream& out, const Rect& r) { return out << toString(r); }
std::ostream& operator<<(std::ostream& out, const IndexPath& path) {
    return out << "[" << path.section() << ", " << path.row() << "]";
}

} // namespace ui
