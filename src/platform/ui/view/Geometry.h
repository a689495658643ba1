#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// Points, sizes and rectangles in points (one point is `Screen::scale()`
// pixels). The y axis grows downwards, as on screen.

struct Point {
    double x = 0;
    double y = 0;
    bool operator==(const Point&) const = default;
};

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
    bool isEmpty() const { return width <= 0 || height <= 0; }
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    bool operator==(const EdgeInsets&) const = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
    constexpr Rect(Point origin, Size size) : origin(origin), size(size) {}
    bool operator==(const Rect&) const = default;

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    // Edges of the rectangle made non-negative (negative sizes count from
    // the other side, as the platform's rectangle functions do).
    Rect standardized() const;
    double minX() const;
    double midX() const;
    double maxX() const;
    double minY() const;
    double midY() const;
    double maxY() const;
    Point center() const { return {midX(), midY()}; }

    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
    bool isNull() const { return *this == null(); }
    // The "no rectangle" answer of an intersection that is empty.
    static Rect null();

    // Half-open: points on the right and bottom edges are outside.
    bool contains(Point point) const;
    bool contains(const Rect& other) const;
    bool intersects(const Rect& other) const;
    Rect intersection(const Rect& other) const;
    Rect united(const Rect& other) const;
    Rect offsetBy(double dx, double dy) const;
    Rect insetBy(double dx, double dy) const;
    Rect inset(const EdgeInsets& insets) const;
    // Smallest rectangle on whole points that contains this one.
    Rect integral() const;
};

// An affine transform: [a b 0; c d 0; tx ty 1], applied to row vectors
// (x' = a·x + c·y + tx, y' = b·x + d·y + ty).
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double tx, double ty);
    static AffineTransform scale(double sx, double sy);
    static AffineTransform rotation(double radians);

    bool operator==(const AffineTransform&) const = default;
    bool isIdentity() const { return *this == identity(); }
    // `this` first, then `then`.
    AffineTransform concat(const AffineTransform& then) const;
    AffineTransform translated(double tx, double ty) const;
    AffineTransform scaled(double sx, double sy) const;
    AffineTransform rotated(double radians) const;
    std::optional<AffineTransform> inverted() const;

    Point apply(Point point) const;
    Size apply(Size size) const;
    // The bounding box of the transformed rectangle.
    Rect apply(const Rect& rect) const;
};

// A section and row (or item) of a list.
class IndexPath {
public:
    IndexPath() = default;
    IndexPath(long section, long row) : indexes_{section, row} {}
    static IndexPath forRow(long row, long section) { return IndexPath(section, row); }

    long section() const { return indexes_.size() > 0 ? indexes_[0] : 0; }
    long row() const { return indexes_.size() > 1 ? indexes_[1] : 0; }
    long item() const { return row(); }
    size_t length() const { return indexes_.size(); }

    auto operator<=>(const IndexPath&) const = default;

private:
    std::vector<long> indexes_;
};

// Texts in the platform's notation: "{x, y}", "{w, h}", "{{x, y}, {w, h}}".
// Readers give zero values for text they cannot read.
std::string toString(Point point);
std::string toString(Size size);
std::string toString(const Rect& rect);
Point pointFromString(std::string_view text);
Size sizeFromString(std::string_view text);
Rect rectFromString(std::string_view text);

std::ostream& operator<<(std::ostream& out, Point point);
std::ostream& operator<<(std::ostream& out, Size size);
std::ostream& operator<<(std::ostream& out, const Rect& rect);
std::ostream& operator<<(std::ostream& out, const IndexPath& path);

} // namespace ui
