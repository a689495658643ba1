/*
 * Checks the bubble-shaped image view from two sides: by the geometry of its cut path, and by
 * drawing the view into a bitmap and asking whether single pixels are opaque. The pictures are
 * solid red, so a pixel's alpha alone tells whether the picture reached that spot or was cut away.
 * The stretch test draws nothing and compares the cap insets given to the returned picture
 * instead.
 */
#include "app/media/ZQChatNetImageView.h"
#include "app/media/ZQCWebImageManager.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/image/Image.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::shared_ptr<const ui::Image> solidImage(int width, int height, double scale = 1) {
    auto bitmap = ui::Bitmap::create(width, height);
    bitmap->fill(ui::Color::rgba(1, 0, 0));
    return ui::Image::create(std::move(*bitmap), scale);
}

// The view drawn at scale 1 into a fresh canvas.
ui::Bitmap drawn(const ZQChatNetImageView& view) {
    auto canvas = ui::BitmapContext::create(view.bounds().size);
    ui::DrawingContext context(*canvas);
    view.draw(context, view.bounds());
    return canvas->bitmap();
}

bool opaqueAt(const ui::Bitmap& bitmap, double x, double y) {
    // Alpha sits in the top byte of the pixel. The casts drop the fraction, so x 97.5 reads column
    // 97.
    return (bitmap.premultipliedAt(static_cast<int>(x), static_cast<int>(y)) >> 24) == 0xFF;
}

TEST(ZQChatNetImageView, BubbleOutlineAsRecorded) {
    using Kind = ui::Path::Element::Kind;
    auto path = ZQChatNetImageView::bubbleCutPath(100, 80, false);
    // Top and bottom strips, four corners, the arrow's strip, the other strip.
    EXPECT_EQ(path.subpathCount(), 8u);
    const auto& elements = path.elements();
    // The limit of 2.5 picks out the arrow's small tip arc, whose radius is about 2.17, as the
    // first match in the path.
    auto arc = std::find_if(elements.begin(), elements.end(),
                            [](const auto& e) { return e.kind == Kind::arc && e.radius < 2.5; });
    ASSERT_NE(arc, elements.end());
    // The half chord 5/3 and the centre's distance 25/18 from the chord give hypot(1.667, 1.389) =
    // 2.17. The angle is asin(1.667 / 2.17) = 0.876, and the tip lies at 96.61 + 2.17 = 98.78.
    const double radius = std::hypot(5.0 / 3, 25.0 / 18);
    EXPECT_NEAR(arc->center.x, 100 - 2 - 25.0 / 18, 1e-9);
    EXPECT_NEAR(arc->center.y, 22, 1e-9);
    EXPECT_NEAR(arc->radius, radius, 1e-9);
    EXPECT_NEAR(arc->startAngle, std::asin((5.0 / 3) / radius), 1e-9);
    EXPECT_NEAR(arc->startAngle, 0.876, 1e-3);
    EXPECT_NEAR(arc->endAngle, -arc->startAngle, 1e-12);
    EXPECT_FALSE(arc->increasing);
    // The arc's ends are the arrow's sides; the tip reaches about x 98.8.
    EXPECT_EQ((arc - 1)->point, ui::Point(98, 71.0 / 3));
    // The arrow's base runs from y 27 to y 17, so it is centred on the arc's y of 22.
    EXPECT_EQ((arc - 2)->point, ui::Point(94, 27));
    EXPECT_EQ((arc + 1)->point, ui::Point(94, 17));
    EXPECT_NEAR(arc->center.x + arc->radius, 98.78, 0.01);

    auto left = ZQChatNetImageView::bubbleCutPath(100, 80, true);
    auto leftArc = std::find_if(left.elements().begin(), left.elements().end(),
                                [](const auto& e) { return e.kind == Kind::arc && e.radius < 2.5; });
    ASSERT_NE(leftArc, left.elements().end());
    // Mirrored about the width of 100: the centre moves to 3.39 and the tip to 3.39 - 2.17 = 1.22,
    // which is 100 - 98.78.
    EXPECT_NEAR(leftArc->center.x, 2 + 25.0 / 18, 1e-9);
    EXPECT_NEAR(leftArc->center.x - leftArc->radius, 1.22, 0.01);
}

TEST(ZQChatNetImageView, EverythingOutsideTheBubbleIsCutAway) {
    auto view = ZQChatNetImageView::create({0, 0, 100, 80});
    view->setImage(solidImage(100, 80));
    struct Case {
        const char* name;
        bool isLeft;
        double x, y;
        bool opaque;
    };
    const Case cases[] = {
        {"body", false, 50, 40, true},
        {"top strip", false, 50, 3, false},
        {"bottom strip", false, 50, 77, false},
        {"rounded corner", false, 6.2, 6.2, false},
        {"inside the corner", false, 9, 9, true},
        {"arrow tip", false, 97.5, 22, true},
        {"beside the arrow", false, 97.5, 12, false},
        {"left side without arrow", false, 3, 22, false},
        {"left arrow tip", true, 2.5, 22, true},
        {"right side without arrow", true, 97, 22, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // One view serves the whole table, so a changed side has to show in the very next drawing.
        view->setIsLeft(c.isLeft);
        EXPECT_EQ(opaqueAt(drawn(*view), c.x, c.y), c.opaque);
    }
}

TEST(ZQChatNetImageView, DefaultPictureIsShrunkToFitAndCentred) {
    auto view = ZQChatNetImageView::create({0, 0, 120, 150});
    view->setDefaultImg(solidImage(200, 100));
    auto bitmap = drawn(*view);
    // Scale 108 / 200: 108 × 54 at (6, 48).
    EXPECT_TRUE(opaqueAt(bitmap, 7, 49));
    // The picture covers x 6 to 114 and y 48 to 102, so (113, 101) is its last pixel. The rows 46
    // and 103 checked below lie just outside it.
    EXPECT_TRUE(opaqueAt(bitmap, 113, 101));
    EXPECT_FALSE(opaqueAt(bitmap, 60, 46));
    EXPECT_FALSE(opaqueAt(bitmap, 60, 103));
}

TEST(ZQChatNetImageView, StretchRequestsBecomeOnePointStretchLines) {
    auto view = ZQChatNetImageView::create({0, 0, 100, 100});
    auto request = [](double top, double left, double bottom, double right) {
        return base::Value(base::Dictionary::create(
            {{"UIEdgeInsets", base::Array::create({top, left, bottom, right})}, {"imgStandardWidth", int64_t{200}}}));
    };
    auto picture = solidImage(100, 60);
    auto stretched = view->imageWithImage(picture, request(30, 20, 0, 0));
    ASSERT_TRUE(stretched);
    // The insets come out at half the requested positions, less one point on the near side: 30 / 2
    // - 1 = 14 and 60 - 15 = 45. Together they take 59 of 60 rows, which leaves one row to
    // stretch; across, 9 + 90 leaves one column.
    EXPECT_EQ(stretched->capInsets(), (ui::EdgeInsets{14, 9, 60 - 15, 100 - 10}));
    auto fromBottom = view->imageWithImage(picture, request(0, 0, 15, 10));
    // Positions counted from the bottom and right work the same way: 15 / 2 is cut to 7, and 52 +
    // 7 = 59 again leaves one row.
    EXPECT_EQ(fromBottom->capInsets(), (ui::EdgeInsets{60 - 8, 100 - 5, 7, 4}));
    // Fewer than four positions, or no dictionary: the picture as it is.
    auto three = base::Value(base::Dictionary::create({{"UIEdgeInsets", base::Array::create({1, 2, 3})}}));
    // The pointers are compared, so the very same image object has to come back, not an equal
    // copy.
    EXPECT_EQ(view->imageWithImage(picture, three), picture);
    EXPECT_EQ(view->imageWithImage(picture, base::Value()), picture);
}

} // namespace
