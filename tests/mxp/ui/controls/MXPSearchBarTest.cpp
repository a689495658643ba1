/*
 * Pins down what a caller sees of the search bar: the factory's styling, the size that layout
 * forces, the swap of the platform's cancel button for the bar's own one, and the placeholder's
 * colour in drawn pixels. Frames are read after layoutIfNeeded, because the layout pass turns
 * viewWidth into the real width. The searching test also moves the fixture's clock, since the
 * button is gone once its slide has run. The last test works on snapshots and compares each with
 * one taken before there was a placeholder.
 */
#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/base/FileManager.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/image/ImageLibrary.h"
#include "platform/ui/image/Renderer.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

using ui::Rect;

namespace {

// Counts the cancel callbacks, so that one tap on the bar's own button can be shown to reach the
// delegate exactly once.
struct SearchRecorder : ui::SearchBarDelegate {
    void cancelButtonClicked(ui::SearchBar&) override { ++cancels; }
    int cancels = 0;
};

using MXPSearchBarTest = zqtest::UiTest;

} // namespace

TEST_F(MXPSearchBarTest, FactoryStylesTheBarAndItsCancelButton) {
    auto background = ui::ImageLibrary::placeholder("bar", {20, 41});
    auto field = ui::ImageLibrary::placeholder("field", {20, 31});
    auto bar = MXPSearchBar::searchBarWithBackgroundImage(background, field);
    EXPECT_EQ(bar->frame(), Rect(0, 0, 320, 41));
    EXPECT_EQ(bar->backgroundImage(), background);
    EXPECT_EQ(bar->searchFieldBackgroundImageForState(ui::ControlState::Normal), field);

    const auto& cancel = bar->cancleBtn();
    // The button takes the last 50 points, 320 - 50 = 270, and its height of 31 with 5 above and
    // below makes the bar's 41.
    EXPECT_EQ(cancel->frame(), Rect(270, 5, 50, 31));
    EXPECT_EQ(cancel->titleForState(ui::ControlState::Normal), "取消");
    EXPECT_EQ(cancel->titleLabel()->font(), ui::Font::systemFont(15));
    EXPECT_EQ(cancel->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0.09, 0.53, 0.98));
    EXPECT_EQ(cancel->titleColorForState(ui::ControlState::Highlighted), ui::Color::rgba(0.78, 0.87, 0.96));
    // The button is styled from the start but belongs to no view until the bar is searching.
    EXPECT_EQ(cancel->superview(), nullptr);

    // Null and nullopt mean "leave as it is": with just a title passed, the font and the normal
    // colour must read as before.
    bar->setCancleBtnBackGroundImage(nullptr, std::nullopt, std::string("关闭"), std::nullopt);
    EXPECT_EQ(cancel->titleForState(ui::ControlState::Normal), "关闭");
    EXPECT_EQ(cancel->titleLabel()->font(), ui::Font::systemFont(15));
    EXPECT_EQ(cancel->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0.09, 0.53, 0.98));
}

TEST_F(MXPSearchBarTest, LayoutForcesTheSizeAndPlacesTheField) {
    auto bar = MXPSearchBar::create(Rect(0, 64, 320, 44));
    window_->addSubview(bar);
    // The pass also overrides the height, 44 becoming 41, and keeps the origin.
    bar->layoutIfNeeded();
    // Nobody set the width.
    EXPECT_EQ(bar->frame(), Rect(0, 64, 0, 41));

    bar->viewWidth = 320;
    // viewWidth is assigned as a bare member, so the test asks for the new layout itself before
    // running it.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), Rect(0, 64, 320, 41));
    // The field keeps 5 points on each side: 320 - 10 = 310 wide and 41 - 10 = 31 high.
    EXPECT_EQ(bar->searchField()->frame(), Rect(5, 5, 310, 31));
    EXPECT_EQ(bar->backgroundView()->frame().width(), 320);
    EXPECT_EQ(bar->cancleBtn()->superview(), nullptr);
}

TEST_F(MXPSearchBarTest, SearchingBringsInOurCancelButtonWithThePlatformsActions) {
    auto recorder = std::make_shared<SearchRecorder>();
    auto bar = MXPSearchBar::create(Rect(0, 64, 320, 41));
    bar->viewWidth = 320;
    bar->setDelegate(recorder);
    window_->addSubview(bar);

    // Searching twice must not register the actions twice.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bar->setShowsCancelButton(true);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->cancleBtn()->superview(), bar);
        EXPECT_EQ(bar->cancleBtn()->frame(), Rect(270, 5, 50, 31));
        EXPECT_EQ(bar->cancelButton()->superview(), nullptr);
        // The field gives up its right margin as well: 5 + 265 = 270, exactly where the button
        // begins.
        EXPECT_EQ(bar->searchField()->frame(), Rect(5, 5, 265, 31));

        bar->setShowsCancelButton(false);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->searchField()->frame(), Rect(5, 5, 310, 31));
        // The frame takes its end value at once, 320 being just past the right edge; removal is
        // checked after the slide's full duration.
        EXPECT_EQ(bar->cancleBtn()->frame().x(), 320);
        time_.advance(MXPSearchBar::kCancelSlideDuration);
        time_.runUntilIdle();
        EXPECT_EQ(bar->cancleBtn()->superview(), nullptr);
    }

    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    // x 295 is the middle of the button's 270 to 320. This is the third time the button is shown,
    // so an action registered once per showing would count more than one cancel here.
    touches_.tap({295, 64 + 20});
    EXPECT_EQ(recorder->cancels, 1);
}

TEST_F(MXPSearchBarTest, PlaceholderShowsInTheColourSet) {
    // The test counts glyph pixels, so it brings its own text engine; the scope object has to live
    // until the last snapshot is taken.
    zqtest::TextEngineScope engine(std::make_shared<ui::PangoTextEngine>());
    auto bar = MXPSearchBar::create(Rect(0, 0, 320, 44));
    bar->viewWidth = 320;
    bar->setBackgroundColor(ui::Color::white(0.9));
    // White behind the glyphs makes the colour checks workable: a grey blended with white stays
    // neutral, and a red just gets paler.
    bar->searchField()->setBackgroundColor(ui::Color::opaqueWhite());
    bar->searchField()->layer().setCornerRadius(6);
    window_->addSubview(bar);
    bar->layoutIfNeeded();
    auto shoot = [&] {
        auto picture = ui::Renderer::snapshot(*bar, 2);
        EXPECT_TRUE(picture);
        return std::move(*picture);
    };
    // The baseline has to be taken before a placeholder is set and after all other styling, or
    // those changes would be counted as glyphs.
    const ui::Bitmap empty = shoot();
    // The pixels the placeholder's glyphs changed, and how many of them are
    // of the colour asked for.
    struct Glyphs {
        int changed = 0;
        int matching = 0;
    };
    // Takes a new snapshot and applies the test to the pixels that differ from the baseline, so
    // matching can never exceed changed.
    auto glyphs = [&](auto matches) {
        const ui::Bitmap picture = shoot();
        Glyphs found;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (picture.pixel(x, y) != empty.pixel(x, y)) {
                    ++found.changed;
                    found.matching += matches(picture.pixel(x, y)) ? 1 : 0;
                }
        return found;
    };
    auto neutral = [](const ui::Color& c) {
        return std::abs(c.red - c.green) < 0.03 && std::abs(c.red - c.blue) < 0.03;
    };
    // The red asked for has a gap of 0.9 - 0.1 = 0.8. At half coverage over white it is 0.95
    // against 0.55 and still passes; at a fifth the gap is 0.16 and it fails, which is why a share
    // of edge pixels may miss.
    auto reddish = [](const ui::Color& c) {
        return c.red > c.green + 0.2 && c.red > c.blue + 0.2;
    };

    bar->setPlaceholder("搜索吧内帖子 Search");
    const Glyphs platform = glyphs(neutral);
    EXPECT_GT(platform.changed, 100);
    EXPECT_EQ(platform.matching, platform.changed) << "the platform's grey";

    // The text is not set again, so a colour given later must reach the placeholder already on
    // show.
    bar->setPlaceholderColor(ui::Color::rgba(0.9, 0.1, 0.1));
    const Glyphs red = glyphs(reddish);
    EXPECT_GT(red.changed, 100);
    // Edges blend with the white behind them.
    EXPECT_GT(red.matching, red.changed * 3 / 4);

    // Starts from the running program instead of the working directory: a binary at build/bin/test
    // writes to build/snapshots/mxp.
    const auto folder =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "snapshots" / "mxp";
    ASSERT_TRUE(base::FileManager::createDirectory(folder).ok());
    EXPECT_TRUE(ui::Renderer::writePng(*bar, folder / "search-bar-placeholder.png").ok());

    // A typed text hides the placeholder.
    bar->setText("摄影");
    // The typed text changes pixels too, so the check is for no reddish ones and not for no
    // change.
    EXPECT_EQ(glyphs(reddish).matching, 0);
}
