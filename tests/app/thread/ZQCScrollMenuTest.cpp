/*
 * Checks a horizontal menu of buttons that takes its content from a delegate. MenuSource plays
 * that delegate: a test writes the count, pictures and selected index into its fields, calls
 * reloadData, and then reads the buttons, frames and content size that come out. The source never
 * notifies the view, so a changed field is read at the next reload. Taps go the other way, from a
 * button's touch event through the view into the source's list of taps.
 */
#include "app/thread/ZQCScrollMenu.h"

#include "app/cells/CellTestSupport.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

// Each call makes a new image object. The tests compare shared pointers, so two icons are told
// apart by identity and not by their pixels.
std::shared_ptr<const ui::Image> picture(int side) {
    return ui::Image::create(std::move(*ui::Bitmap::create(side, side)));
}

struct MenuSource : ZQCScrollMenuDelegate {
    std::optional<size_t> count;
    std::map<size_t, std::shared_ptr<const ui::Image>> images;
    std::map<size_t, std::shared_ptr<const ui::Image>> selectedImages;
    std::optional<size_t> selected;
    std::vector<size_t> taps;

    std::optional<size_t> numbersOfSelectionsInScrollMenu(ZQCScrollMenu&) override { return count; }
    std::optional<std::string> titleForIndex(ZQCScrollMenu&, size_t index) override {
        return "项" + std::to_string(index);
    }
    std::shared_ptr<const ui::Image> imageForIndex(ZQCScrollMenu&, size_t index) override {
        auto found = images.find(index);
        // An index without an entry gives null, which is how a test says that a button has no
        // picture.
        return found == images.end() ? nullptr : found->second;
    }
    std::shared_ptr<const ui::Image> hightlightedImageForIndex(ZQCScrollMenu&, size_t index) override {
        auto found = selectedImages.find(index);
        return found == selectedImages.end() ? nullptr : found->second;
    }
    // An empty optional equals no index, so nothing is selected until a test sets a value.
    bool shouldSelectedAtIndex(ZQCScrollMenu&, size_t index) override { return selected == index; }
    // Only records the index. The selected field stays as the test set it, so a tap does not move
    // the selection here.
    void didSelectIndex(ZQCScrollMenu&, size_t index) override { taps.push_back(index); }
};

class ScrollMenuTest : public zqtest::CellTest {
protected:
    // Reloads once by itself, so a test that needs pictures must fill source_ before calling this.
    std::shared_ptr<ZQCScrollMenu> menu(size_t count) {
        auto view = ZQCScrollMenu::create({0, 0, 200, 60});
        source_->count = count;
        view->setDelegate(source_);
        view->reloadData();
        return view;
    }
    std::shared_ptr<MenuSource> source_ = std::make_shared<MenuSource>();
};

TEST_F(ScrollMenuTest, EqualButtonsSideBySideWithTheirSeparators) {
    auto view = menu(4);
    // Stops the test on a wrong count, because the loop below indexes the buttons without a bounds
    // check.
    ASSERT_EQ(view->getSelections(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view->buttons()[i]->frame(), ui::Rect(72.0 * static_cast<double>(i), 0, 72, 60));
        EXPECT_EQ(view->buttons()[i]->titleForState(ui::ControlState::Normal), "项" + std::to_string(i));
        auto right = view->buttons()[i]->viewWithTag(ZQCScrollMenu::kRightSeparatorTag);
        ASSERT_TRUE(right);
        // The line takes the last point of the 72-point button, from 71 to 72, and ends 4 points
        // above the bottom.
        EXPECT_EQ(right->frame(), ui::Rect(71, 0, 1, 56));
    }
    EXPECT_EQ(view->innerScrollView()->contentSize(), ui::Size(288, 60));

    // Reloading keeps one left separator, on the first button only.
    view->reloadData();
    view->reloadData();
    size_t leftLines = 0;
    // Counts over all subviews, since a lookup by tag returns a single view and could not reveal a
    // duplicate.
    for (const auto& sub : view->buttons()[0]->subviews())
        leftLines += sub->tag() == ZQCScrollMenu::kLeftSeparatorTag;
    EXPECT_EQ(leftLines, 1u);
    EXPECT_FALSE(view->buttons()[1]->viewWithTag(ZQCScrollMenu::kLeftSeparatorTag));
}

TEST_F(ScrollMenuTest, CountChangesShrinkOrEmptyTheList) {
    auto view = menu(4);
    // Holds the button across the reload so that its identity can be compared afterwards.
    auto first = view->buttons()[0];
    source_->count = 2;
    view->reloadData();
    ASSERT_EQ(view->getSelections(), 2u);
    EXPECT_EQ(view->buttons()[0], first); // kept by position
    EXPECT_EQ(view->innerScrollView()->contentSize().width, 144);

    source_->count = 0;
    view->reloadData();
    EXPECT_EQ(view->getSelections(), 0u);
    source_->count.reset(); // a delegate without a count: empty too
    view->reloadData();
    EXPECT_EQ(view->getSelections(), 0u);
}

TEST_F(ScrollMenuTest, SelectedButtonWithoutSelectedPictureKeepsItsIcon) {
    auto icon = picture(8);
    auto selectedIcon = picture(10);
    source_->images = {{0, icon}, {1, icon}};
    source_->selectedImages = {{1, selectedIcon}};
    auto view = menu(2);
    EXPECT_EQ(view->buttons()[0]->imageForState(ui::ControlState::Normal), icon);

    source_->selected = 0; // no selected picture for 0
    view->reloadData();
    EXPECT_EQ(view->buttons()[0]->imageForState(ui::ControlState::Normal), icon);
    source_->selected = 1;
    view->reloadData();
    EXPECT_EQ(view->buttons()[1]->imageForState(ui::ControlState::Normal), selectedIcon);
    // The top inset is 18. The left one is minus the width of the selected picture, the one now
    // shown, not that of the normal icon.
    EXPECT_EQ(view->buttons()[1]->titleEdgeInsets(), ui::EdgeInsets(60 - 42, -selectedIcon->size().width, 0, 0));

    view->buttons()[1]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(source_->taps, std::vector<size_t>{1});
}

TEST_F(ScrollMenuTest, EdgeShadowsFadeWithTheOffset) {
    auto view = menu(6); // 432 points of content in 200
    auto left = ui::View::create({0, 0, 10, 60});
    auto right = ui::View::create({0, 0, 10, 60});
    view->setLeftShadow(left);
    view->setRightShadow(right);
    // The shadow was created at x 0, so setting it must also move it to the right edge: 200 - 10 =
    // 190.
    EXPECT_EQ(right->frame().x(), 190);
    struct Case {
        double offset;
        double leftAlpha;
        double rightAlpha;
    };
    // The largest offset is 432 - 200 = 232. The values fit a fade over 20 points at each end:
    // offset 10 gives 10 / 20 = 0.5 on the left, and 222 leaves 10 points, so 0.5 on the right.
    // Offsets -5 and 25 check that alpha stays within 0 and 1.
    const Case kCases[] = {{-5, 0, 1}, {10, 0.5, 1}, {25, 1, 1}, {222, 1, 0.5}, {232, 1, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.offset);
        view->innerScrollView()->setContentOffset({c.offset, 0});
        // Called by hand, so the alphas are brought up to date whether or not setting the offset
        // reports a scroll.
        view->didScroll(*view->innerScrollView());
        EXPECT_DOUBLE_EQ(left->alpha(), c.leftAlpha);
        EXPECT_DOUBLE_EQ(right->alpha(), c.rightAlpha);
    }
}

} // namespace
