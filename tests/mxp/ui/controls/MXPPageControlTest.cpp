#include "mxp/ui/controls/MXPPageControl.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace {

std::shared_ptr<const ui::Image> solid(ui::Color color, int side) {
    auto bitmap = ui::Bitmap::create(side, side);
    bitmap->fill(color);
    return ui::Image::create(std::move(*bitmap));
}

using MXPPageControlTest = zqtest::UiTest;

} // namespace

TEST_F(MXPPageControlTest, SlotsAreCentredOnWholePoints) {
    struct Case {
        const char* name;
        int imageSide;
        double indicatorSize;
        int64_t spacing;
        Rect first;
    };
    const Case kCases[] = {
        {"7-point pictures", 7, 0, 9, Rect(124, 16, 7, 7)},
        {"small pictures grow to 7", 4, 0, 9, Rect(124, 16, 7, 7)},
        {"fixed size", 7, 10, 5, Rect(125, 15, 10, 10)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto control = MXPPageControl::create(Rect(0, 0, 320, 40));
        EXPECT_EQ(control->pageIndicatorSpacing(), 9);
        control->setImageOfPageNormalAndHighlighted(solid(ui::Color::rgba(0, 0, 1), c.imageSide),
                                                    solid(ui::Color::rgba(1, 0, 0), c.imageSide));
        control->setPageIndicatorSize(c.indicatorSize);
        control->setPageIndicatorSpacing(c.spacing);
        control->setNumberOfPages(5);
        EXPECT_EQ(control->slotRect(0), c.first);
        double step = c.first.width() + c.spacing;
        EXPECT_EQ(control->slotRect(4).x(), c.first.x() + 4 * step);
    }
}

TEST_F(MXPPageControlTest, PicturesAreDrawnInPlaceOfTheDots) {
    auto control = MXPPageControl::create(Rect(0, 0, 320, 40));
    control->setTotalAndCurrentPageNumber(5, 2);
    control->setImageOfPageNormalAndHighlighted(solid(ui::Color::rgba(0, 0, 1), 7), solid(ui::Color::rgba(1, 0, 0), 7));
    EXPECT_EQ(control->pageIndicatorTintColor(), ui::Color::clear());
    EXPECT_EQ(control->currentPageIndicatorTintColor(), ui::Color::clear());

    auto canvas = ui::BitmapContext::create(control->bounds().size);
    ui::DrawingContext context(*canvas);
    control->draw(context, control->bounds());
    auto at = [&](long page) {
        ui::Rect slot = control->slotRect(page);
        return canvas->bitmap().pixel(static_cast<int>(slot.midX()), static_cast<int>(slot.midY()));
    };
    EXPECT_EQ(at(2), ui::Color::rgba(1, 0, 0));
    EXPECT_EQ(at(0), ui::Color::rgba(0, 0, 1));
    EXPECT_EQ(at(4), ui::Color::rgba(0, 0, 1));
}

TEST_F(MXPPageControlTest, PagesWithoutPicturesKeepThePlatformDotCentredInTheSlot) {
    auto control = MXPPageControl::create(Rect(0, 0, 320, 40));
    control->setPageIndicatorSize(11);
    control->setNumberOfPages(3);
    control->layoutIfNeeded();
    ASSERT_EQ(control->indicatorViews().size(), 3u);
    for (long page = 0; page < 3; ++page) {
        SCOPED_TRACE(page);
        Rect slot = control->slotRect(page);
        EXPECT_EQ(control->indicatorViews()[page]->frame(), Rect(slot.x() + 2, slot.y() + 2, 7, 7));
    }
}

TEST_F(MXPPageControlTest, PageCountsAndPagesOutOfRangeAreRefused) {
    auto control = MXPPageControl::create(Rect(0, 0, 320, 40));
    control->setNumberOfPages(5);
    control->setCurrentPage(3);
    struct Case {
        const char* name;
        long page;
        long current;
    };
    const Case kCases[] = {{"past the end", 5, 3}, {"negative", -1, 3}, {"last", 4, 4}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        control->setCurrentPage(c.page);
        EXPECT_EQ(control->currentPage(), c.current);
    }
    control->setNumberOfPages(-2);
    EXPECT_EQ(control->numberOfPages(), 0);
    EXPECT_TRUE(control->indicatorViews().empty());

    // A tap right of the middle still turns the page.
    control->setNumberOfPages(3);
    window_->addSubview(control);
    touches_.tap({300, 20});
    EXPECT_EQ(control->currentPage(), 1);
}
