/*
 * Draws small view trees into bitmaps and checks single pixels, covering clipping, group alpha,
 * transforms, borders, shadows, layer contents, text and window order. A typical test builds its
 * tree from coloured views, takes a snapshot at scale 1, so that points and pixels agree, and
 * compares chosen pixels with expected colours. The first test goes the longer way through a PNG
 * file at the screen's scale, and the last one draws the whole screen. The sampled points lie
 * clear of blended edges wherever an exact colour is asked for.
 */
#include "../ImageFixtures.h"
#include "support/UiTestFixture.h"
#include "platform/base/FileManager.h"
#include "platform/ui/image/DrawingContext.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/image/Renderer.h"
#include "support/TempAppHome.h"
#include "../TextEngineScope.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using ui::Color;
using ui::Rect;
using ui::Renderer;
using ui::View;

namespace {

using zqtest::kRed;
using zqtest::kBlue;
using zqtest::kWhite;
using zqtest::kBlack;
using zqtest::kClear;

// `rgb` has no alpha byte, unlike the pixels read back: 0xFF0000 here is expected as the opaque
// 0xFFFF0000. The frame is in the coordinates of the view it is added to.
std::shared_ptr<View> coloredView(const Rect& frame, uint32_t rgb) {
    auto view = View::create(frame);
    view->setBackgroundColor(Color::hex(rgb));
    return view;
}

// The pixel under a point of a scale-1 picture.
uint32_t at(const ui::Bitmap& bitmap, double x, double y) {
    return bitmap.argb(static_cast<int>(x), static_cast<int>(y));
}

// A named sample point; the name goes into the failure trace. The colour is compared exactly, so
// the point must not lie on an antialiased edge.
struct PixelCase {
    const char* name;
    double x, y;
    uint32_t argb;
};

// Uses EXPECT rather than ASSERT, so one wrong pixel does not hide the others. Colours are printed
// in hex, as 0xAARRGGBB is unreadable in decimal.
void expectPixels(const ui::Bitmap& bitmap, std::initializer_list<PixelCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(at(bitmap, c.x, c.y), c.argb) << std::hex << at(bitmap, c.x, c.y);
    }
}

// Close to `argb`, each channel within 2 of it.
void expectNear(uint32_t actual, uint32_t argb) {
    // Takes alpha, red, green and blue in turn. Half of 255 is 127.5, which may be rounded to 0x7F
    // or 0x80, so blended colours can't be compared exactly.
    for (int shift : {24, 16, 8, 0}) {
        int a = static_cast<int>((actual >> shift) & 0xFF);
        int b = static_cast<int>((argb >> shift) & 0xFF);
        EXPECT_NEAR(a, b, 2) << std::hex << actual << " against " << argb;
    }
}

class RendererTest : public zqtest::UiTest {};

TEST_F(RendererTest, ClippedRoundedTreeReachesThePngFile) {
    zqtest::TempAppHome home;
    // In points the root is 40 × 40 with corners of radius 10, and the child would reach to 50.
    // The samples below are in pixels, twice as large: (4, 60) is the point (2, 30), left of the
    // child's edge at 10.
    auto root = coloredView(Rect(0, 0, 40, 40), 0xFF0000);
    root->layer().setCornerRadius(10);
    root->setClipsToBounds(true);
    // Reaches past the parent's bottom-right corner, which cuts it.
    root->addSubview(coloredView(Rect(10, 10, 40, 40), 0x0000FF));

    auto path = home.root() / "tree.png";
    ASSERT_TRUE(Renderer::writePng(*root, path));
    auto bytes = base::FileManager::readFile(path);
    ASSERT_TRUE(bytes);
    auto image = ui::ImageDecoder::decode(bytes.value());
    ASSERT_NE(image, nullptr);
    // At the screen's scale: two pixels a point.
    ASSERT_EQ(image->pixelWidth(), 80);
    const ui::Bitmap& pixels = image->bitmap();
    struct Case {
        const char* name;
        int x, y;
        uint32_t argb;
    };
    // (10, 10) is the point (5, 5), about 7.1 from the corner's centre at (10, 10) and so inside
    // the radius of 10. (79, 79) is near (39.5, 39.5), about 13.4 from the centre at (30, 30), so
    // the rounding cuts the child too.
    const Case kCases[] = {
        {"parent", 10, 10, kRed},
        {"parent beside the child", 4, 60, kRed},
        {"child", 40, 40, kBlue},
        {"child near the cut edge", 78, 40, kBlue},
        {"rounded top-left corner", 0, 0, kClear},
        {"child cut at the rounded corner", 79, 79, kClear},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(pixels.argb(c.x, c.y), c.argb) << std::hex << pixels.argb(c.x, c.y);
    }
}

TEST_F(RendererTest, WithoutClippingSubviewsSpillButTheBackgroundKeepsItsCorners) {
    auto root = View::create(Rect(0, 0, 60, 60));
    auto parent = coloredView(Rect(0, 0, 40, 40), 0xFF0000);
    // Without clipping the radius shapes the parent's own background and leaves its subviews
    // alone. The child spans 30 to 50, so (45, 45) lies outside the parent's 40 points. The root
    // has no background, which is why the cut corner reads as clear.
    parent->layer().setCornerRadius(10);
    parent->addSubview(coloredView(Rect(30, 30, 20, 20), 0x0000FF));
    root->addSubview(parent);
    auto bitmap = Renderer::snapshot(*root, 1);
    ASSERT_TRUE(bitmap);
    expectPixels(*bitmap, {{"rounded background corner", 0, 0, kClear},
                           {"child past the parent", 45, 45, kBlue},
                           {"background", 20, 20, kRed}});
}

TEST_F(RendererTest, AlphaFadesAViewAndItsSubtreeAsOneGroup) {
    auto root = coloredView(Rect(0, 0, 40, 40), 0xFFFFFF);
    auto faded = coloredView(Rect(0, 0, 20, 40), 0xFF0000);
    faded->setAlpha(0.5);
    // Opaque inside the group: the red below must not show through.
    faded->addSubview(coloredView(Rect(0, 20, 20, 20), 0x0000FF));
    root->addSubview(faded);
    auto hidden = coloredView(Rect(20, 0, 20, 40), 0x000000);
    hidden->setHidden(true);
    root->addSubview(hidden);

    auto bitmap = Renderer::snapshot(*root, 1);
    ASSERT_TRUE(bitmap);
    expectNear(at(*bitmap, 10, 10), 0xFFFF7F7F); // red half over white
    // If the child were faded by itself over the already faded red, this would come out near
    // 0xFF7F3FBF. Drawing the subtree at full strength first and then fading it once leaves no red
    // from below.
    expectNear(at(*bitmap, 10, 30), 0xFF7F7FFF); // blue half over white
    EXPECT_EQ(at(*bitmap, 30, 10), kWhite);      // the hidden view is left out
}

TEST_F(RendererTest, TransformsTurnAndScaleAroundTheCentre) {
    struct Case {
        const char* name;
        ui::AffineTransform transform;
        std::vector<PixelCase> pixels;
    };
    // A 20 × 6 bar centred at (20, 20) on white, then a red square in the
    // top-left corner.
    const Case kCases[] = {
        {"identity", {}, {{"on the bar", 12, 20, kBlue}, {"above the bar", 20, 14, kWhite}}},
        {"quarter turn",
         ui::AffineTransform::rotation(std::numbers::pi / 2),
         {{"now upright", 20, 13, kBlue}, {"old end", 12, 20, kWhite}}},
        {"double width",
         ui::AffineTransform::scale(2, 1),
         {{"stretched end", 3, 20, kBlue}, {"centre", 20, 20, kBlue}}},
        {"collapsed", ui::AffineTransform::scale(0, 0), {{"centre", 20, 20, kWhite}, {"later sibling", 2, 2, kRed}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto root = coloredView(Rect(0, 0, 40, 40), 0xFFFFFF);
        auto bar = coloredView(Rect(10, 17, 20, 6), 0x0000FF);
        bar->setTransform(c.transform);
        root->addSubview(bar);
        // Added after the bar, so it is drawn after it. A scale of zero has no inverse, and this
        // square shows that the drawing goes on correctly after such a view.
        root->addSubview(coloredView(Rect(0, 0, 4, 4), 0xFF0000));
        auto bitmap = Renderer::snapshot(*root, 1);
        ASSERT_TRUE(bitmap);
        for (const auto& p : c.pixels) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(at(*bitmap, p.x, p.y), p.argb) << std::hex << at(*bitmap, p.x, p.y);
        }
    }
}

TEST_F(RendererTest, BordersLieOverSubviewsAndShadowsUnderTheView) {
    auto root = coloredView(Rect(0, 0, 60, 60), 0xFFFFFF);
    auto framed = coloredView(Rect(0, 0, 30, 30), 0xFFFFFF);
    framed->layer().setBorderWidth(2);
    framed->layer().setBorderColor(Color::black());
    // Fills the framed view completely, so black at x = 1 can come only from a border drawn after
    // the subviews. The border is 2 wide and lies inside the bounds, which leaves x = 5 blue.
    framed->addSubview(coloredView(Rect(0, 0, 30, 30), 0x0000FF));
    root->addSubview(framed);
    auto casting = coloredView(Rect(35, 10, 20, 20), 0x0000FF);
    casting->layer().setShadowOpacity(1);
    // A radius of 0 keeps the shadow sharp, so exact colours can be checked. The view covers y 10
    // to 30 and its shadow 20 to 40: at 25 both are present and the view wins, at 35 there is
    // shadow alone, at 45 neither.
    casting->layer().setShadowRadius(0);
    casting->layer().setShadowOffset({0, 10});
    casting->layer().setShadowColor(Color::hex(0xFF0000));
    root->addSubview(casting);

    auto bitmap = Renderer::snapshot(*root, 1);
    ASSERT_TRUE(bitmap);
    expectPixels(*bitmap, {{"border over the subview", 1, 15, kBlack},
                           {"subview inside the border", 5, 15, kBlue},
                           {"view over its shadow", 45, 25, kBlue},
                           {"shadow below the view", 45, 35, kRed},
                           {"beside the shadow", 45, 45, kWhite}});
}

TEST_F(RendererTest, BlurredShadowFadesOutwards) {
    auto root = coloredView(Rect(0, 0, 60, 60), 0xFFFFFF);
    // White on white, so whatever darkening there is comes from the shadow. The view's left edge
    // is at x = 20: x = 19 and 16 lie 1 and 4 points outside it, and x = 2 lies 18 points away.
    auto casting = coloredView(Rect(20, 20, 20, 20), 0xFFFFFF);
    casting->layer().setShadowOpacity(1);
    casting->layer().setShadowOffset({0, 0});
    casting->layer().setShadowRadius(4);
    root->addSubview(casting);
    auto bitmap = Renderer::snapshot(*root, 1);
    ASSERT_TRUE(bitmap);
    // Darkest at the edge, lighter further out, gone well beyond the radius.
    auto red = [&](double x) {
        return (at(*bitmap, x, 30) >> 16) & 0xFF;
    };
    EXPECT_LT(red(19), red(16));
    EXPECT_LT(red(16), 0xFFu);
    EXPECT_EQ(at(*bitmap, 2, 30), kWhite);
}

TEST_F(RendererTest, LayerContentsFollowTheContentMode) {
    auto picture = ui::Image::create(zqtest::solidBitmap(4, 2, kBlue), 1);
    struct Case {
        const char* name;
        ui::ContentMode mode;
        std::vector<PixelCase> pixels;
    };
    // A 20 × 20 red view showing a 4 × 2 blue picture.
    const Case kCases[] = {
        {"fill", ui::ContentMode::ScaleToFill, {{"corner", 0, 0, kBlue}, {"bottom", 10, 19, kBlue}}},
        {"fit", ui::ContentMode::ScaleAspectFit, {{"middle row", 0, 10, kBlue}, {"above", 0, 2, kRed}}},
        {"centre", ui::ContentMode::Center, {{"centre", 10, 10, kBlue}, {"left of it", 7, 10, kRed}}},
        {"bottom right", ui::ContentMode::BottomRight, {{"corner", 19, 19, kBlue}, {"above", 19, 17, kRed}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto view = coloredView(Rect(0, 0, 20, 20), 0xFF0000);
        view->layer().setContents(picture);
        view->setContentMode(c.mode);
        auto bitmap = Renderer::snapshot(*view, 1);
        ASSERT_TRUE(bitmap);
        for (const auto& p : c.pixels) {
            SCOPED_TRACE(p.name);
            EXPECT_EQ(at(*bitmap, p.x, p.y), p.argb) << std::hex << at(*bitmap, p.x, p.y);
        }
    }
}

// Draws a text in its draw hook, the way a label does.
class TextView : public View {
public:
    static std::shared_ptr<TextView> create(const Rect& frame) {
        return std::shared_ptr<TextView>(new TextView(frame));
    }
    void draw(ui::DrawingContext& context, const Rect& rect) const override {
        ui::TextAttributes attributes;
        attributes.font = ui::Font::systemFont(10);
        attributes.foregroundColor = Color::hex(0x0000FF);
        // The shift by 2 leaves an empty margin on the left, which the fixed-metric test samples
        // at x = 1.
        context.drawText(ui::AttributedString("A B", attributes), rect.offsetBy(2, 0));
    }

protected:
    using View::View;
};

TEST_F(RendererTest, FixedMetricTextDrawsACellPerVisibleCharacter) {
    // The scope object installs the engine and has to live until the snapshot is taken, so it must
    // stay a named local.
    zqtest::TextEngineScope engine(std::make_shared<ui::FixedTextEngine>());
    auto view = TextView::create(Rect(0, 0, 20, 20));
    view->setBackgroundColor(Color::opaqueWhite());
    auto bitmap = Renderer::snapshot(*view, 1);
    ASSERT_TRUE(bitmap);
    // Cells of 5 × 10 from x = 2: "A" on 2...7, the space on 7...12, "B" on
    // 12...17; a line is 10 high.
    expectPixels(*bitmap, {{"A", 3, 5, kBlue},
                           {"space", 9, 5, kWhite},
                           {"B", 16, 9, kBlue},
                           {"margin", 1, 5, kWhite},
                           {"below the line", 3, 11, kWhite}});
}

TEST_F(RendererTest, RealFontTextInksOnlyInsideItsLine) {
    zqtest::TextEngineScope engine(std::make_shared<ui::PangoTextEngine>());
    auto view = TextView::create(Rect(0, 0, 40, 30));
    view->setBackgroundColor(Color::opaqueWhite());
    auto bitmap = Renderer::snapshot(*view, 1);
    ASSERT_TRUE(bitmap);
    int inked = 0;
    for (int y = 0; y < bitmap->height(); ++y) {
        for (int x = 0; x < bitmap->width(); ++x) {
            // Glyph shapes depend on the installed font, so no exact pixels are expected. Anything
            // not pure white counts as ink, faint antialiased edges included.
            if (bitmap->argb(x, y) == kWhite)
                continue;
            ++inked;
            EXPECT_LT(y, 16) << x << "," << y;
        }
    }
    // Without this, a renderer that drew no text at all would pass the loop above.
    EXPECT_GT(inked, 10);
}

TEST_F(RendererTest, ScreenSnapshotStacksWindowsByLevel) {
    // snapshotScreen takes no view or scale, so the profile sets both: 40 × 40 points at scale 1
    // give a bitmap 40 wide. The profile is global state, which the reset at the end puts back.
    ui::Screen::setMainProfile({"small", {40, 40}, 1, ui::UserInterfaceIdiom::Pad});
    auto back = ui::Window::create(Rect(0, 0, 40, 40));
    back->setBackgroundColor(Color::hex(0xFF0000));
    back->makeKeyAndVisible();
    auto alert = ui::Window::create(Rect(10, 10, 20, 20));
    alert->setWindowLevel(ui::Window::LevelAlert);
    alert->setBackgroundColor(Color::hex(0x0000FF));
    alert->makeKeyAndVisible();
    // Shown later but lower: stays under the alert.
    back->makeKeyAndVisible();

    auto bitmap = Renderer::snapshotScreen();
    ASSERT_TRUE(bitmap);
    ASSERT_EQ(bitmap->width(), 40);
    // The alert covers 10 to 30 both ways, so (15, 15) lies in both windows and shows which is on
    // top, while (5, 5) lies in the back window alone.
    expectPixels(*bitmap, {{"back window", 5, 5, kRed}, {"alert window", 15, 15, kBlue}});
    ui::Screen::resetForTesting();
}

} // namespace
