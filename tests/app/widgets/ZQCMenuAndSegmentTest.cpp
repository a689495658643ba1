/*
 * Drives a drop-down menu list and a segmented control through their public calls, then compares
 * frames, marks, selection and delegate calls with worked-out values. Recorders turn the delegate
 * callbacks into strings, so that one vector comparison covers which calls came, with what
 * arguments and in what order. The menu folds and the underline slides over time, so the tests
 * step the fixture's clock past the duration before reading end positions. The segmented control
 * is laid out on demand: most frames are read after layoutIfNeeded.
 */
#include "app/widgets/ZQCMenuListView.h"
#include "app/widgets/ZQCSegmentedControl.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

namespace {

// Both callbacks write to one list, which is what lets a test check that the hide comes before the
// row.
class MenuRecorder : public ZQCMenuListViewDelegate {
public:
    std::vector<std::string> calls;
    void menuListHide() override { calls.push_back("hide"); }
    void subMenuDidSelected(long row) override { calls.push_back("row " + std::to_string(row)); }
};

class ZQCMenuListViewTest : public zqtest::ScreenTest {
protected:
    // The item whose index equals marked starts out marked, by default the first, so a later pick
    // has an old mark to clear.
    static std::vector<std::shared_ptr<ZQCMenuItem>> menuItems(int count, int marked = 0) {
        std::vector<std::shared_ptr<ZQCMenuItem>> items;
        for (int i = 0; i < count; ++i)
            items.push_back(std::make_shared<ZQCMenuItem>(ZQCMenuItem{"选项" + std::to_string(i), i == marked}));
        return items;
    }
    // Items are bound and the menu is in the window before showMenuList. The extra 0.05 s carries
    // the clock past the end of the unfolding, so callers see the final height.
    std::shared_ptr<ZQCMenuListView> shownMenu(int count) {
        auto menu = ZQCMenuListView::create({0, 64, 768, 960});
        menu->bindMenuItems(menuItems(count));
        window_->addSubview(menu);
        menu->showMenuList();
        time_.advance(ZQCMenuListView::kFoldDuration + 0.05);
        return menu;
    }
};

TEST_F(ZQCMenuListViewTest, DropsDownFortyPointsPerRowUpToThree) {
    // Two rows give 2 × 40 = 80 points and three give 120. Five would need 200, but the table
    // stops at 120 while its content height stays 200.
    const std::pair<int, double> cases[] = {{2, 80}, {3, 120}, {5, 120}};
    for (auto [count, height] : cases) {
        SCOPED_TRACE(count);
        auto menu = shownMenu(count);
        EXPECT_EQ(menu->tableView()->frame(), ui::Rect(0, 0, 768, height));
        EXPECT_EQ(menu->bkgView()->frame(), ui::Rect(0, 0, 768, 960));
        EXPECT_EQ(menu->tableView()->contentSize().height, 40.0 * count) << "the rest scrolls";
        // The next pass puts a new menu in the same window, so this one is taken out first.
        menu->removeFromSuperview();
    }
}

TEST_F(ZQCMenuListViewTest, PickingARowMarksItAloneAndTellsTheOwnerInOrder) {
    auto recorder = std::make_shared<MenuRecorder>();
    auto menu = shownMenu(3);
    menu->setDelegate(recorder);
    // The table callback is called directly, without a touch. Section 0, row 2 is the last of the
    // three items.
    menu->didSelectRow(*menu->tableView(), ui::IndexPath(0, 2));
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"hide", "row 2"}));
    // A reference into the data source, not a copy. It stays usable after the fold because menu
    // still holds the view, although the window has let it go.
    const auto& rows = menu->dataSource()->sections().front();
    EXPECT_EQ((std::vector<bool>{rows[0]->isMark, rows[1]->isMark, rows[2]->isMark}),
              (std::vector<bool>{false, false, true}));
    time_.advance(ZQCMenuListView::kFoldDuration + 0.05);
    EXPECT_EQ(menu->tableView()->frame().size.height, 0);
    EXPECT_FALSE(menu->superview()) << "the fold takes the menu away";

    // An item from elsewhere is marked all the same, and the list's cleared.
    auto stranger = std::make_shared<ZQCMenuItem>(ZQCMenuItem{"别处", false});
    // changeStatus does not need the item to be in the list: it clears the marks there and marks
    // whatever it is given.
    menu->dataSource()->changeStatus(stranger);
    EXPECT_TRUE(stranger->isMark);
    EXPECT_FALSE(rows[2]->isMark);
}

TEST_F(ZQCMenuListViewTest, ShowingAgainDuringTheFoldKeepsTheMenu) {
    auto menu = shownMenu(2);
    menu->hideMenuList();
    // The clock stops partway through the fold. The second show has to cancel what the hide would
    // do at its end, or the menu would be removed while it is meant to be open.
    time_.advance(0.05);
    menu->showMenuList();
    time_.advance(ZQCMenuListView::kFoldDuration + 0.05);
    EXPECT_TRUE(menu->superview());
    EXPECT_EQ(menu->tableView()->frame().size.height, 80);
}

// Each callback has its own prefix, followed by the index and then the button's tag or the
// previous index. "button 2 2" therefore means index 2 with tag 2.
class SegmentRecorder : public ZQCSegmentedControlDelegate {
public:
    std::vector<std::string> calls;
    void buttonClickedAtIndex(ZQCSegmentedControl&, long index) override {
        calls.push_back("clicked " + std::to_string(index));
    }
    void buttonClickedAtIndexButtonClicked(ZQCSegmentedControl&, long index, ui::Button& button) override {
        calls.push_back("button " + std::to_string(index) + " " + std::to_string(button.tag()));
    }
    void buttonClickedAtIndexPreviousButtonIndex(ZQCSegmentedControl&, long index, long previous) override {
        calls.push_back("previous " + std::to_string(index) + " " + std::to_string(previous));
    }
};

class ZQCSegmentedControlTest : public zqtest::ScreenTest {
protected:
    // Leaves the layout pending, so a test that reads frames calls layoutIfNeeded after its own
    // settings.
    std::shared_ptr<ZQCSegmentedControl> control(std::vector<std::string> items, double width = 320) {
        auto segments = ZQCSegmentedControl::create({0, 0, width, 40});
        segments->setItems(std::move(items));
        window_->addSubview(segments);
        return segments;
    }
};

TEST_F(ZQCSegmentedControlTest, SegmentsSeparatorsAndBadgesAsRectangles) {
    auto segments = control({"回复", "提到"});
    segments->setHasSeparateLine(true);
    segments->setHasSeparateLine(true);
    segments->layoutIfNeeded();
    ASSERT_EQ(segments->buttons().size(), 2u);
    EXPECT_EQ(segments->buttons()[0]->frame(), ui::Rect(0, 0, 160, 40));
    EXPECT_EQ(segments->buttons()[1]->frame(), ui::Rect(160, 0, 160, 40));
    EXPECT_TRUE(segments->buttons()[0]->isSelected());
    auto lines = segments->separateLines();
    ASSERT_EQ(lines.size(), 1u) << "writing the flag twice keeps one separator";
    EXPECT_EQ(lines[0]->frame(), ui::Rect(159.75, 10, 0.5, 20)) << "one pixel, centred, half as high";
    // Clearing the flag removes the separators at once, with no layout pass in between.
    segments->setHasSeparateLine(false);
    EXPECT_TRUE(segments->separateLines().empty());

    auto three = control({"全部", "精品", "图片"}, 300);
    three->setHasSeparateLine(true);
    three->layoutIfNeeded();
    auto boundaries = three->separateLines();
    ASSERT_EQ(boundaries.size(), 2u);
    // Three segments in 300 points are 100 wide each, so the boundaries fall at 100 and 200. The
    // tolerance leaves room for pixel alignment.
    EXPECT_NEAR(boundaries[0]->frame().midX(), 100, 0.5);
    EXPECT_NEAR(boundaries[1]->frame().midX(), 200, 0.5);

    auto badge = ui::View::create({0, 0, 8, 8});
    segments->setBadgeView(badge, 1);
    // Segment 1 runs from 160 to 320, so the badge starts 10 points right of its middle at 240.
    // The badge keeps its own size and becomes a child of the control, not of the button.
    EXPECT_EQ(badge->frame(), ui::Rect(250, 4, 8, 8));
    EXPECT_EQ(badge->superview().get(), segments.get());
    // A null view for the same index takes the earlier badge out of the control.
    segments->setBadgeView(nullptr, 1);
    EXPECT_FALSE(badge->superview());
}

TEST_F(ZQCSegmentedControlTest, TapsTellTheDelegateAndTheUnderlineSlides) {
    auto recorder = std::make_shared<SegmentRecorder>();
    auto segments = control({"回复", "提到", "私信"}, 300);
    segments->setDelegate(recorder);
    segments->setHasLine(true);
    segments->layoutIfNeeded();
    ASSERT_TRUE(segments->movingLine());
    // The underline is one segment wide, 300 / 3 = 100, and its 2 points sit on the bottom edge:
    // 40 − 2 = 38.
    EXPECT_EQ(segments->movingLine()->frame(), ui::Rect(0, 38, 100, 2));

    segments->selectAtIndex(7);
    EXPECT_TRUE(recorder->calls.empty()) << "no segment has that index";
    segments->selectAtIndex(2);
    // One selection makes all three calls, in this order. The previous index is 0 because the
    // first segment starts out selected.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 2", "button 2 2", "previous 2 0"}));
    EXPECT_EQ(segments->buttonIndex(), 2);
    EXPECT_FALSE(segments->buttons()[0]->isSelected());
    EXPECT_TRUE(segments->buttons()[2]->isSelected());
    time_.advance(ZQCSegmentedControl::kLineSlideDuration + 0.05);
    // Segment 2 starts at 2 × 100 = 200. Only x changes in the slide.
    EXPECT_EQ(segments->movingLine()->frame(), ui::Rect(200, 38, 100, 2));

    recorder->calls.clear();
    segments->selectAtIndex(2);
    // Picking the selected segment again is still reported, with the previous index equal to the
    // new one.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"clicked 2", "button 2 2", "previous 2 2"}));

    // Moving the selection from the screen does not call the delegate.
    recorder->calls.clear();
    segments->setButtonIndex(1);
    EXPECT_TRUE(recorder->calls.empty());
}

// Setting the items and laying out afterwards do not widen an underline that already exists. Code
// that wants a visible one sets the items first, as the test above does.
TEST_F(ZQCSegmentedControlTest, UnderlineMadeBeforeTheItemsHasNoWidth) {
    auto segments = ZQCSegmentedControl::create({0, 0, 320, 40});
    segments->setHasLine(true);
    segments->setItems({"关注", "粉丝"});
    window_->addSubview(segments);
    segments->layoutIfNeeded();
    EXPECT_EQ(segments->movingLine()->frame().size.width, 0);
}

TEST_F(ZQCSegmentedControlTest, ResetColorGivesFirstMiddleAndLastTheirImages) {
    auto left = ui::Image::create(*ui::Bitmap::create(2, 2));
    auto center = ui::Image::create(*ui::Bitmap::create(2, 2));
    auto right = ui::Image::create(*ui::Bitmap::create(2, 2));
    auto single = control({"一"});
    single->setBackgroundImages(left, center, right);
    single->resetColor();
    // A lone segment is both first and last, and the left image wins.
    EXPECT_EQ(single->buttons()[0]->backgroundImageForState(ui::ControlState::Normal), left);

    auto segments = control({"一", "二", "三", "四"});
    segments->setBackgroundImages(left, center, right);
    segments->setTextColor(ui::Color::hex(0x333333));
    segments->setTextColorHighlight(ui::Color::hex(0x3385FF));
    // The images and colours are set first, and resetColor then applies them to the existing
    // buttons. With four segments the images run left, center, center, right.
    segments->resetColor();
    const auto& buttons = segments->buttons();
    EXPECT_EQ(buttons[0]->backgroundImageForState(ui::ControlState::Normal), left);
    EXPECT_EQ(buttons[1]->backgroundImageForState(ui::ControlState::Normal), center);
    EXPECT_EQ(buttons[2]->backgroundImageForState(ui::ControlState::Normal), center);
    EXPECT_EQ(buttons[3]->backgroundImageForState(ui::ControlState::Normal), right);
    EXPECT_EQ(buttons[0]->titleColorForState(ui::ControlState::Selected), ui::Color::hex(0x3385FF));
}

} // namespace
