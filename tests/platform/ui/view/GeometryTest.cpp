/*
 * Pins down the value types that views are built on: rectangles, affine transforms, their text
 * forms and colours read from hex strings. Each test calls the functions directly, with no window
 * or shared state. Input that can't be used gives a distinct result in place of an error: a null
 * rectangle, an empty optional or a zero size.
 */
#include "platform/ui/image/Color.h"
#include "platform/ui/view/Geometry.h"

#include <gtest/gtest.h>

#include <numbers>

using ui::AffineTransform;
using ui::Point;
using ui::Rect;

// Each row also checks intersects(), which must be true exactly when the intersection is not null.
// A negative size extends back from the origin, so Rect(10, 10, -10, -10) covers 0 to 10 on both
// axes.
TEST(Rect, IntersectionUnionAndContainment) {
    struct Case {
        const char* name;
        Rect a, b;
        Rect intersection;
    };
    const Case kCases[] = {
        {"overlap", Rect(0, 0, 10, 10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
        {"inside", Rect(0, 0, 10, 10), Rect(2, 2, 3, 3), Rect(2, 2, 3, 3)},
        {"apart", Rect(0, 0, 10, 10), Rect(20, 0, 5, 5), Rect::null()},
        {"negative size", Rect(10, 10, -10, -10), Rect(5, 5, 10, 10), Rect(5, 5, 5, 5)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.a.intersects(c.b), !c.intersection.isNull());
    }
    EXPECT_EQ(Rect(0, 0, 10, 10).united(Rect(20, 20, 5, 5)), Rect(0, 0, 25, 25));
    EXPECT_TRUE(Rect(0, 0, 10, 10).contains(Point{0, 0}));
    // The far edges are outside, so two rectangles side by side never both contain a point on
    // their shared edge.
    EXPECT_FALSE(Rect(0, 0, 10, 10).contains(Point{10, 5}));
    // Rounds outwards: the origin goes down to 0, and the far edges 10.5 and 10.25 both go up to
    // 11.
    EXPECT_EQ(Rect(0.5, 0.25, 10, 10).integral(), Rect(0, 0, 11, 11));
}

// The receiver of concat() is applied first: (1, 1) is scaled to (2, 2), then moved to (12, 2).
// The other order would give (22, 2). A scale of 0 flattens an axis and can't be undone, so there
// is no inverse.
TEST(AffineTransform, ComposesInOrderAndInverts) {
    auto t = AffineTransform::scale(2, 2).concat(AffineTransform::translation(10, 0));
    EXPECT_EQ(t.apply(Point{1, 1}), (Point{12, 2}));
    auto inverse = t.inverted();
    ASSERT_TRUE(inverse);
    auto back = inverse->apply(Point{12, 2});
    EXPECT_NEAR(back.x, 1, 1e-12);
    EXPECT_NEAR(back.y, 1, 1e-12);
    EXPECT_FALSE(AffineTransform::scale(0, 1).inverted());

    // Applying a transform to a rectangle gives the box around its turned corners. A quarter turn
    // maps (x, y) to (-y, x), so x runs from -20 to 0 and the sides swap.
    auto quarter = AffineTransform::rotation(std::numbers::pi / 2).apply(Rect(0, 0, 10, 20));
    EXPECT_NEAR(quarter.minX(), -20, 1e-9);
    EXPECT_NEAR(quarter.width(), 20, 1e-9);
    EXPECT_NEAR(quarter.height(), 10, 1e-9);
}

TEST(Geometry, BraceNotationRoundTrips) {
    EXPECT_EQ(ui::toString(ui::Size{120, 90.5}), "{120, 90.5}");
    EXPECT_EQ(ui::sizeFromString("{120, 90.5}"), (ui::Size{120, 90.5}));
    EXPECT_EQ(ui::rectFromString(ui::toString(Rect(1, -2, 3, 4))), Rect(1, -2, 3, 4));
    EXPECT_EQ(ui::sizeFromString("garbage"), (ui::Size{0, 0}));
}

// Six digits get full alpha, eight carry alpha first, and three are doubled digit by digit. Other
// lengths and non-hex characters give no colour.
TEST(Color, HexTexts) {
    struct Case {
        const char* text;
        std::optional<uint32_t> argb;
    };
    const Case kCases[] = {
        {"#FF0000", 0xFFFF0000}, {"00ff00", 0xFF00FF00}, {"#80000000", 0x80000000},
        {"#fff", 0xFFFFFFFF},    {"#12345", std::nullopt}, {"zzzzzz", std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto color = ui::Color::fromHexString(c.text);
        // Ends the test on a mismatch, so *c.argb is only read when it holds a value.
        ASSERT_EQ(color.has_value(), c.argb.has_value());
        if (color) {
            EXPECT_EQ(color->argb32(), *c.argb);
        }
    }
}
