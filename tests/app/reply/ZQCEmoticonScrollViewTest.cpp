/*
 * Checks the paged emoticon grid without a panel around it: how many cells fit, which pages are
 * built while scrolling, what a tapped cell sends and how the preview follows a held finger. A
 * test makes a grid for the current device, fills it with the built-in set, a downloaded pack or
 * the fun page, and then moves the scroll offset or touches cells. A recording owner collects the
 * symbols, infos, deletes and bubbles that come out. The device profile is global, so it must be
 * chosen before the grid is made.
 */
#include "EmoticonTestSupport.h"

#include "app/reply/ZQCEmoticonPageView.h"
#include "app/reply/ZQCEmoticonScrollView.h"
#include "app/widgets/ZQCPageControl.h"

#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

class EmoticonGridTest : public zqtest::UiTest {
protected:
    EmoticonGridTest() { zqtest::useDevice(zqtest::padProfile()); }
    // One test switches to phone profiles, so the pad is put back for whatever runs next.
    ~EmoticonGridTest() override { zqtest::useDevice(zqtest::padProfile()); }

    std::shared_ptr<ZQCEmoticonScrollView> grid(uint64_t type) {
        // The width is read from the screen at this moment; changing the device later would not
        // resize the grid.
        auto made = ZQCEmoticonScrollView::create({0, 0, ui::Screen::main().bounds().width(), 176});
        made->setEmoticonPanelType(type);
        made->setDelegate(owner_);
        window_->addSubview(made);
        return made;
    }

    // The cells of a page, in the order they were laid out.
    static std::vector<std::shared_ptr<ui::Button>> cellsOf(const std::shared_ptr<ZQCEmoticonScrollView>& grid,
                                                            long page) {
        std::vector<std::shared_ptr<ui::Button>> cells;
        const double width = grid->emoticonPackageScrollView()->frame().width();
        for (const auto& view : grid->emoticonPackageScrollView()->subviews())
            if (std::dynamic_pointer_cast<ZQCEmoticonPageView>(view) &&
                view->frame().x() == static_cast<double>(page) * width)
                zqtest::collectButtons(view, cells);
        return cells;
    }

    static void scrollTo(const std::shared_ptr<ZQCEmoticonScrollView>& grid, double x) {
        // Setting the offset makes the grid react as it does to a finger, and the tests read the
        // result straight afterwards.
        grid->emoticonPackageScrollView()->setContentOffset({x, 0});
    }

    zqtest::TempAppHome home_;
    std::shared_ptr<zqtest::RecordingEmoticonOwner> owner_ = std::make_shared<zqtest::RecordingEmoticonOwner>();
};

// The rows all share out the same 241 emoticons: 11 full pages of 21 and 10 more on a pad, or 8
// pages of 27 and 25 more on the wide phone. A chat page gives up one place to its delete key, so
// 12 pages of 20 leave just 1. The zoomed phone has the wide model's name but the narrower screen,
// and it is laid out by the screen.
TEST_F(EmoticonGridTest, BuiltInPagesFollowTheDeviceAndThePanelType) {
    struct Case {
        const char* name;
        ui::DeviceProfile device;
        uint64_t type;
        long perPage, fullPages, lastPage, pages;
        // Cells are 43 wide and the row is centred, rounded down: seven cells take 301, and (768 -
        // 301) / 2 gives 233.
        double firstCellX;
        std::optional<double> deleteX; // chat pages only
    };
    const Case kCases[] = {
        {"pad", zqtest::padProfile(), 0, 21, 11, 10, 12, 233, std::nullopt},
        {"pad in a floor reply", zqtest::padProfile(), 2, 21, 11, 10, 12, 233, std::nullopt},
        {"pad chat", zqtest::padProfile(), 3, 20, 12, 1, 13, 233, 491},
        {"phone 6", zqtest::phoneProfile("iPhone7,2", {375, 667}, 2), 0, 24, 10, 1, 11, 15, std::nullopt},
        {"phone 6 plus", zqtest::phoneProfile("iPhone7,1", {414, 736}, 3), 0, 27, 8, 25, 9, 13, std::nullopt},
        {"phone 6 plus chat", zqtest::phoneProfile("iPhone7,1", {414, 736}, 3), 3, 26, 9, 7, 10, 13, 357},
        {"zoomed phone 6 plus", zqtest::phoneProfile("iPhone7,1", {375, 667}, 3), 0, 24, 10, 1, 11, 15, std::nullopt},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        zqtest::useDevice(c.device);
        auto made = grid(c.type);
        made->setupDefaultEmoticons();
        EXPECT_EQ(made->defaultEmojiPageCount(), c.perPage);
        EXPECT_EQ(made->emojiPageCount(), c.fullPages);
        EXPECT_EQ(made->lastPageEmojiCount(), c.lastPage);
        EXPECT_EQ(made->pageControl()->numberOfPages(), c.pages);
        EXPECT_FALSE(made->pageControl()->isHidden());
        // One page more than there are, to wrap round.
        EXPECT_EQ(made->emoticonPackageScrollView()->contentSize().width,
                  ui::Screen::main().bounds().width() * static_cast<double>(c.pages + 1));
        EXPECT_EQ(made->scrolledPages(), (std::set<long>{0, 1, 2}));
        auto cells = cellsOf(made, 0);
        // A chat page holds one button more than its emoticons, because the delete key is laid out
        // as its last cell.
        ASSERT_EQ(cells.size(), static_cast<size_t>(c.perPage + (c.deleteX ? 1 : 0)));
        EXPECT_EQ(cells.front()->frame(), (ui::Rect{c.firstCellX, 7.5, 43, 45}));
        if (c.deleteX) {
            // The delete key fills the last place of the third row: 233 + 6 * 43 = 491 across and
            // 7.5 + 2 * 45 = 97.5 down.
            EXPECT_EQ(cells.back()->frame(), (ui::Rect{*c.deleteX, 97.5, 43, 45}));
        }
        made->removeFromSuperview();
    }
}

TEST_F(EmoticonGridTest, CellsSendTheirMarkupAndTheChatDeleteKeyDeletes) {
    auto made = grid(3);
    made->setupDefaultEmoticons();
    // Set by hand because there is no panel here; in the panel the flag is true while the built-in
    // tab is chosen.
    made->setIsLoadingEmoticonPanel(true);
    auto first = cellsOf(made, 0);
    zqtest::tapControl(first.front());
    zqtest::tapControl(first[1]);
    // On a chat page the last cell deletes instead of sending a symbol, so three taps leave two
    // symbols and one delete.
    zqtest::tapControl(first.back());
    EXPECT_EQ(owner_->symbols, (std::vector<std::string>{"#(呵呵)", "#(哈哈)"}));
    EXPECT_EQ(owner_->deletes, 1);

    // Paging forward one page at a time builds each next page on the way.
    const double width = made->emoticonPackageScrollView()->frame().width();
    for (long page = 1; page <= 12; ++page)
        scrollTo(made, width * static_cast<double>(page));
    EXPECT_EQ(made->scrolledPages().size(), 13u);
    // Twelve pages of 20 come before this one, so its single emoticon is number 241, the last
    // built-in one.
    auto last = cellsOf(made, 12);
    ASSERT_EQ(last.size(), 2u) << "one emoticon and the delete key";
    zqtest::tapControl(last.front());
    EXPECT_EQ(owner_->symbols.back(), "#(十周年)");
}

TEST_F(EmoticonGridTest, PagingPreparesAheadAndWrapsRoundPastTheLastPage) {
    auto made = grid(0);
    made->setupDefaultEmoticons();
    made->setIsLoadingEmoticonPanel(true);
    const double width = made->emoticonPackageScrollView()->frame().width();

    scrollTo(made, width);
    EXPECT_EQ(made->pageControl()->currentPage(), 1);
    // Being prepared comes before being laid out: page 3 is prepared on reaching page 1, and joins
    // scrolledPages on reaching page 2.
    EXPECT_TRUE(made->hasPreparedPage(3)) << "the page two ahead is prepared when paging forward";
    scrollTo(made, width * 2);
    EXPECT_TRUE(made->scrolledPages().count(3));
    auto fourth = cellsOf(made, 3);
    ASSERT_EQ(fourth.size(), 21u);
    // Three pages of 21 go before it, which is 63 emoticons.
    zqtest::tapControl(fourth.front());
    EXPECT_EQ(owner_->symbols, (std::vector<std::string>{"#(不要嘛)"})) << "the 64th built-in emoticon";

    for (long page = 3; page <= 11; ++page)
        scrollTo(made, width * static_cast<double>(page));
    EXPECT_EQ(made->pageControl()->currentPage(), 11);
    // The last page starts at 11 * 768 = 8448. At 8468 the grid still counts as on that page; at
    // 8469 it jumps back to offset 0. The content is one page wider than the pages so that the
    // finger can get that far.
    scrollTo(made, width * 11 + 20);
    EXPECT_EQ(made->pageControl()->currentPage(), 11) << "20 points past the last page is not yet past";
    scrollTo(made, width * 11 + 21);
    EXPECT_EQ(made->pageControl()->currentPage(), 0);
    EXPECT_EQ(made->emoticonPackageScrollView()->contentOffset().x, 0);
}

TEST_F(EmoticonGridTest, DownloadedPacksShowEachTitleOnceEightToAPage) {
    std::vector<ZQCEmoticonPackInfo> records;
    std::vector<std::string> nine;
    for (int i = 1; i <= 9; ++i)
        nine.push_back("#(猫_喵" + std::to_string(i) + ")=cat" + std::to_string(i));
    // Repeats the first title as the fourth line. The later copy must be dropped, which leaves
    // nine titles and moves number 4 into the fourth cell.
    nine.insert(nine.begin() + 3, "#(猫_喵1)=again");
    zqtest::installPack("9", nine, records);
    // Eight good lines fill exactly one page. The last three have two equals signs, no text or no
    // equals sign, and if even one of them were taken the pack would need a second page.
    zqtest::installPack(
        "8", {"a=a1", "b=b1", "c=c1", "d=d1", "e=e1", "f=f1", "g=g1", "h=h1", "bad=line=x", "", "noequals"}, records);

    struct Case {
        const char* pack;
        long pages;
        bool dotsHidden;
    };
    for (const Case& c : {Case{"8", 1, true}, Case{"9", 2, false}}) {
        SCOPED_TRACE(c.pack);
        auto made = grid(0);
        made->setupEmoticonsWithIndex(1, std::string(c.pack));
        EXPECT_EQ(made->pageControl()->numberOfPages(), c.pages);
        // The dots are hidden when there is a single page, as there is nothing to move between.
        EXPECT_EQ(made->pageControl()->isHidden(), c.dotsHidden);
        made->removeFromSuperview();
    }

    auto made = grid(0);
    made->setupEmoticonsWithIndex(1, std::string("9"));
    ASSERT_EQ(made->noDuplicateEmojiArray().size(), 9u);
    auto firstPage = cellsOf(made, 0);
    // Read without scrolling, so the second page must already be built when the pack is set up.
    auto secondPage = cellsOf(made, 1);
    ASSERT_EQ(firstPage.size(), 8u);
    ASSERT_EQ(secondPage.size(), 1u);
    // Four cells make a row, so index 4 opens the second row, at x (768 - 280) / 2 - 5 = 239.
    EXPECT_EQ(firstPage[4]->frame(), (ui::Rect{(768 - 280) / 2 - 5, 80, 60, 60}));
    EXPECT_TRUE(firstPage[3]->imageForState(ui::ControlState::Normal)) << "the still picture of the pack";
    zqtest::tapControl(firstPage[3]);
    zqtest::tapControl(secondPage[0]);
    ASSERT_EQ(owner_->infos.size(), 2u);
    EXPECT_EQ(owner_->infos[0]->emotionTitle, "#(猫_喵4)") << "the repeated title was left out";
    EXPECT_EQ(owner_->infos[1]->emotionTitle, "#(猫_喵9)");
    // Marks an ordinary pack emoticon; the two fun ones carry 0 and 1 instead.
    EXPECT_EQ(owner_->infos[0]->funEmojiType, -1);
    EXPECT_EQ(owner_->infos[0]->emotionPackName, "pack 9");
}

// The caption is what follows the underscore, without the closing bracket. Without an underscore
// the whole title is kept, less the bracket. A blank or absent title gives an empty caption, and
// an emoji is never cut in half.
TEST_F(EmoticonGridTest, CaptionsKeepTheLastPartOfTheTitle) {
    struct Case {
        std::optional<std::string> title;
        std::string caption;
    };
    const Case kCases[] = {
        {"#(xx_abc)", "abc"}, {"a_b", "b"},    {"   ", ""},   {std::nullopt, ""},
        {"猫_喵喵)", "喵喵"}, {"笑😀)", "笑😀"}, {"x_😀😀", "😀"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.title.value_or("(none)"));
        EXPECT_EQ(ZQCEmoticonScrollView::captionForTitle(c.title), c.caption);
    }
}

TEST_F(EmoticonGridTest, FunPageSitsAtTheStartWithoutDots) {
    auto made = grid(3);
    made->setupDefaultEmoticons();
    // Moves away from the first page, so that the offset of 0 below has to come from setting up
    // the fun page.
    scrollTo(made, 768 * 2);
    made->setupFunEmoticons();
    EXPECT_EQ(made->emoticonPackageScrollView()->contentOffset().x, 0);
    EXPECT_TRUE(made->pageControl()->isHidden());
    auto cells = cellsOf(made, 0);
    std::vector<std::shared_ptr<ui::Button>> fun;
    for (const auto& cell : cells)
        if (cell->frame().width() == 60)
            fun.push_back(cell);
    ASSERT_EQ(fun.size(), 2u);
    EXPECT_EQ(fun[0]->frame().x(), 15);
    EXPECT_EQ(fun[1]->frame().x(), 90);
    zqtest::tapControl(fun[0]);
    zqtest::tapControl(fun[1]);
    ASSERT_EQ(owner_->infos.size(), 2u);
    EXPECT_EQ(owner_->infos[0]->emotionTitle, "[猜拳]");
    EXPECT_EQ(owner_->infos[0]->funEmojiType, 0);
    EXPECT_EQ(owner_->infos[1]->emotionTitle, "[骰子]");
    EXPECT_EQ(owner_->infos[1]->funEmojiType, 1);
}

// Holding starts the preview, after which the bubble follows the cell beneath the finger. Entering
// a cell shows one bubble, moving within it shows no more, and crossing to another cell shows the
// next. The owner is asked to remove the bubble once, when the finger lifts, and not between
// cells.
TEST_F(EmoticonGridTest, HoldingALargeEmoticonShowsAndMovesThePreview) {
    std::vector<ZQCEmoticonPackInfo> records;
    zqtest::installPack("5", {"one=d1", "two=d2", "three=d3"}, records);
    auto made = grid(0);
    made->setupEmoticonsWithIndex(1, std::string("5"));
    const double left = (768 - 280) / 2 - 5;

    // Down outside every cell: nothing until the finger enters one.
    auto touch = touches_.touchDown({left + 320, 30});
    // Long enough for the hold to be recognised. There is still no bubble, since no cell lies
    // under the finger, but from here on moves are followed at once.
    ui::TouchInjector::wait(0.35);
    EXPECT_TRUE(owner_->bubbles.empty());
    touches_.touchMove(touch, {left + 80, 30});
    touches_.touchMove(touch, {left + 84, 32});
    ASSERT_EQ(owner_->bubbles.size(), 1u) << "one bubble for the cell entered, none for staying in it";
    // The second part of a recorded bubble is the picture's path, which shows which cell the
    // finger was on.
    EXPECT_NE(owner_->bubbles[0].second.find("d_d2.gif"), std::string::npos);
    touches_.touchMove(touch, {left + 10, 30});
    touches_.touchUp(touch);
    ASSERT_EQ(owner_->bubbles.size(), 2u);
    EXPECT_NE(owner_->bubbles[1].second.find("d_d1.gif"), std::string::npos);
    EXPECT_EQ(owner_->bubbleRemovals, 1);
    // A cell may be marked while the finger is on it; after the lift no mark may remain.
    for (const auto& cell : cellsOf(made, 0))
        EXPECT_FALSE(cell->isSelected());
}

} // namespace
