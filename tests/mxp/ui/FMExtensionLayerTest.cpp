#include "mxp/ui/FMExtensionLayer.h"
#include "mxp/ui/GradientLayerView.h"

#include "PictureFixtures.h"

#include "platform/ui/view/Screen.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using ui::Color;
using ui::Rect;
using ui::View;

namespace {

class FMExtensionPictures : public zqtest::DeviceTest {
protected:
    static std::shared_ptr<View> colored(const Rect& frame, const Color& color) {
        auto view = View::create(frame);
        view->setBackgroundColor(color);
        return view;
    }
};

struct PixelCase {
    const char* name;
    int x, y;
    uint32_t argb;
};

void expectPixels(const ui::Image& image, std::initializer_list<PixelCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(zqtest::argbNear(image.bitmap().argb(c.x, c.y), c.argb));
    }
}

TEST_F(FMExtensionPictures, TheScreenImageIsTheViewsBoundsAtScaleOne) {
    ASSERT_EQ(ui::Screen::main().scale(), 2) << "the default pad is a retina one";
    // Where the view sits in its window does not matter.
    auto window = colored({0, 0, 100, 100}, Color::opaqueWhite());
    auto view = colored({30, 40, 8, 6}, Color::rgba(1, 0, 0));
    window->addSubview(view);
    view->addSubview(colored({4, 0, 4, 3}, Color::rgba(0, 0, 1)));

    auto image = FMExtension::getViewScreenImage(*view);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->scale(), 1);
    EXPECT_EQ(image->pixelWidth(), 8);
    EXPECT_EQ(image->pixelHeight(), 6);
    expectPixels(*image, {
                             {"own background", 1, 1, zqtest::kRed},
                             {"subview", 6, 1, zqtest::kBlue},
                             {"below the subview", 6, 4, zqtest::kRed},
                         });

    EXPECT_FALSE(FMExtension::getViewScreenImage(*View::create({0, 0, 0, 5})));
}

TEST_F(FMExtensionPictures, AGradientFillsTheBoundsTopToBottomBehindTheSubviews) {
    auto view = colored({0, 0, 10, 20}, Color::opaqueWhite());
    auto child = colored({0, 0, 4, 4}, Color::rgba(0, 1, 0));
    view->addSubview(child);
    auto gradient = FMExtension::setGradientBackground(*view, Color::rgba(1, 0, 0), Color::rgba(0, 0, 1));
    ASSERT_TRUE(gradient);
    EXPECT_EQ(view->subviews(), (std::vector<std::shared_ptr<View>>{gradient, child}));
    EXPECT_EQ(gradient->frame(), view->bounds());

    auto image = FMExtension::getViewScreenImage(*view);
    ASSERT_TRUE(image);
    // Each row in the colour at its middle: row y is (y + 0.5) / 20 of the way.
    expectPixels(*image, {
                             {"top row", 8, 0, 0xFFF90006},
                             {"row 9", 8, 9, 0xFF860079},
                             {"bottom row", 8, 19, 0xFF0600F9},
                             {"subview over it", 2, 2, zqtest::kGreen},
                         });

    // The gradient takes no touches of its own.
    EXPECT_EQ(view->hitTest({8, 10}, nullptr), view);
}

TEST_F(FMExtensionPictures, EachGradientGoesBelowTheOnesBefore) {
    auto view = colored({0, 0, 10, 10}, Color::opaqueWhite());
    auto first = FMExtension::setGradientBackground(*view, Color::rgba(0, 0, 1), Color::rgba(0, 0, 1));
    auto second = FMExtension::setGradientBackground(*view, Color::black(), Color::black());
    EXPECT_EQ(view->subviews(), (std::vector<std::shared_ptr<View>>{second, first}));
    auto image = FMExtension::getViewScreenImage(*view);
    ASSERT_TRUE(image);
    expectPixels(*image, {{"the first still shows", 5, 5, zqtest::kBlue}});
}

TEST_F(FMExtensionPictures, AScrolledViewsGradientCoversWhatItShows) {
    auto view = colored({0, 0, 10, 20}, Color::opaqueWhite());
    view->setBounds({0, 50, 10, 20});
    FMExtension::setGradientBackground(*view, Color::rgba(1, 0, 0), Color::rgba(0, 0, 1));
    // The gradient keeps its place when the content scrolls back.
    view->setBounds({0, 40, 10, 20});
    auto image = FMExtension::getViewScreenImage(*view);
    ASSERT_TRUE(image);
    expectPixels(*image, {
                             {"above the gradient", 5, 9, zqtest::kWhite},
                             {"the gradient's top row", 5, 10, 0xFFF90006},
                         });
}

} // namespace
