#pragma once

#include "platform/ui/view/Geometry.h"

#include <vector>

namespace ui {

// An outline of sub-paths made of straight lines and circular arcs, kept as
// the list of its elements so its geometry can be read back. Angles are in
// radians from +x towards +y (on screen, with y downwards, increasing angles
// turn clockwise).
class Path {
public:
    struct Element {
        enum class Kind { move, line, arc, close };
        Kind kind = Kind::move;
        // The end point of a move or line.
        Point point;
        // An arc: from the current point a line to its start, then the arc.
        Point center;
        double radius = 0;
        double startAngle = 0;
        double endAngle = 0;
        // Towards increasing angles.
        bool increasing = true;
        bool operator==(const Element&) const = default;
    };

    void moveTo(Point point) { elements_.push_back({Element::Kind::move, point, {}}); }
    void lineTo(Point point) { elements_.push_back({Element::Kind::line, point, {}}); }
    void addArc(Point center, double radius, double startAngle, double endAngle, bool increasing) {
        elements_.push_back({Element::Kind::arc, {}, center, radius, startAngle, endAngle, increasing});
    }
    void addRect(const Rect& rect);
    void closeSubpath() { elements_.push_back({Element::Kind::close, {}, {}}); }

    const std::vector<Element>& elements() const { return elements_; }
    // How many sub-paths begin with a move.
    size_t subpathCount() const;

private:
    std::vector<Element> elements_;
};

} // namespace ui
