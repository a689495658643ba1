#include "mxp/ui/controls/MXPSearchBar.h"

#include "platform/ui/image/ImageLibrary.h"
#include "support/UiTestFixture.h"

#include <gtest/gtest.h>

using ui::Rect;

namespace {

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
    EXPECT_EQ(cancel->frame(), Rect(270, 5, 50, 31));
    EXPECT_EQ(cancel->titleForState(ui::ControlState::Normal), "取消");
    EXPECT_EQ(cancel->titleLabel()->font(), ui::Font::systemFont(15));
    EXPECT_EQ(cancel->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0.09, 0.53, 0.98));
    EXPECT_EQ(cancel->titleColorForState(ui::ControlState::Highlighted), ui::Color::rgba(0.78, 0.87, 0.96));
    EXPECT_EQ(cancel->superview(), nullptr);

    bar->setCancleBtnBackGroundImage(nullptr, std::nullopt, std::string("关闭"), std::nullopt);
    EXPECT_EQ(cancel->titleForState(ui::ControlState::Normal), "关闭");
    EXPECT_EQ(cancel->titleLabel()->font(), ui::Font::systemFont(15));
    EXPECT_EQ(cancel->titleColorForState(ui::ControlState::Normal), ui::Color::rgba(0.09, 0.53, 0.98));
}

TEST_F(MXPSearchBarTest, LayoutForcesTheSizeAndPlacesTheField) {
    auto bar = MXPSearchBar::create(Rect(0, 64, 320, 44));
    window_->addSubview(bar);
    bar->layoutIfNeeded();
    // Nobody set the width.
    EXPECT_EQ(bar->frame(), Rect(0, 64, 0, 41));

    bar->viewWidth = 320;
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
    EXPECT_EQ(bar->frame(), Rect(0, 64, 320, 41));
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
        EXPECT_EQ(bar->searchField()->frame(), Rect(5, 5, 265, 31));

        bar->setShowsCancelButton(false);
        bar->layoutIfNeeded();
        EXPECT_EQ(bar->searchField()->frame(), Rect(5, 5, 310, 31));
        EXPECT_EQ(bar->cancleBtn()->frame().x(), 320);
        time_.advance(MXPSearchBar::kCancelSlideDuration);
        time_.runUntilIdle();
        EXPECT_EQ(bar->cancleBtn()->superview(), nullptr);
    }

    bar->setShowsCancelButton(true);
    bar->layoutIfNeeded();
    touches_.tap({295, 64 + 20});
    EXPECT_EQ(recorder->cancels, 1);
}
