/*
 * Tests two small views of the forum header: the bar of good-thread classes and the dark notice
 * overlay. The bar turns an array of class items into buttons, and the buttons are read only after
 * the window has been laid out. A tap then changes the bar's current index and passes the class
 * item to the delegate. The overlay only reports taps to its delegate.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forumheader/ZQCFrsGoodView.h"
#include "app/forumheader/ZQCFrsTopNoticeView.h"

#include "app/items/ZQCFrsGoodClassifyItem.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

class GoodClicks : public ZQCFrsGoodViewDelegate {
public:
    void goodClick(const std::shared_ptr<ZQCFrsGoodClassifyItem>& item) override {
        // An item without a name is recorded as an empty string, so a click still leaves one
        // entry.
        names.push_back(item->className.value_or(""));
    }
    std::vector<std::string> names;
};

class FrsGoodViewTest : public zqtest::CellTest {
protected:
    // Ids start at 5 and names at 1, so an id cannot be mistaken for a position. withAll puts an
    // "all" class of the server's own, with id 0, in front.
    static std::shared_ptr<base::Array> classes(size_t count, bool withAll = false) {
        auto array = base::Array::create();
        if (withAll) {
            auto all = std::make_shared<ZQCFrsGoodClassifyItem>();
            all->classId = "0";
            all->className = "服务器的全部";
            array->add(base::Value(all));
        }
        for (size_t i = 0; i < count; ++i) {
            auto item = std::make_shared<ZQCFrsGoodClassifyItem>();
            item->classId = std::to_string(i + 5);
            item->className = "类" + std::to_string(i + 1);
            array->add(base::Value(item));
        }
        return array;
    }
};

TEST_F(FrsGoodViewTest, ClassesFillAndScroll) {
    struct Case {
        size_t received;
        double contentWidth;
        size_t buttons;
    };
    // Four buttons fit the width of 768. Twelve would get only 64 each, so the content grows to
    // 972, which is 81 per button, and scrolls.
    for (const auto& c : {Case{3, 768, 4}, Case{11, 972, 12}}) {
        SCOPED_TRACE(c.received);
        auto bar = ZQCFrsGoodView::create({0, 0, 768, 36});
        // The bar sets its own height of 44, whatever the frame says.
        EXPECT_EQ(bar->frame().height(), 44);
        show(bar);
        bar->bindData(classes(c.received, true));
        window_->layoutIfNeeded();
        EXPECT_EQ(bar->scrollView()->contentSize().width, c.contentWidth);
        const auto buttons = bar->buttons();
        ASSERT_EQ(buttons.size(), c.buttons);
        // The server's "all" class shows under the bar's own title, and it is not doubled: 11
        // classes and this one make 12 buttons.
        EXPECT_EQ(buttons.front()->currentTitle(), "全部");
        EXPECT_EQ(buttons[1]->currentTitle(), "类1");
        bar->removeFromSuperview();
    }
}

TEST_F(FrsGoodViewTest, TapSelectsAndReports) {
    auto bar = ZQCFrsGoodView::create({0, 0, 768, 36});
    auto clicks = std::make_shared<GoodClicks>();
    bar->setDelegate(clicks);
    show(bar);
    // No "all" class is received here, yet the bar still puts its own first, so button 2 is the
    // second class.
    bar->bindData(classes(3));
    window_->layoutIfNeeded();
    auto buttons = bar->buttons();
    buttons[2]->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(bar->curIndex(), 2);
    EXPECT_EQ(clicks->names, std::vector<std::string>{"类2"});
    for (const auto& button : buttons)
        EXPECT_EQ(button->isSelected(), button->tag() == 2);
    // A new binding keeps the selection.
    bar->bindData(classes(4));
    window_->layoutIfNeeded();
    // The buttons are fetched again, because the list taken earlier belongs to the previous
    // binding.
    EXPECT_TRUE(bar->buttons()[2]->isSelected());
}

} // namespace

namespace {

class NoticeTaps : public ZQCFrsTopNoticeViewDelegate {
public:
    void topNoticeViewTouchDelegate() override { ++taps; }
    int taps = 0;
};

TEST_F(FrsGoodViewTest, TheNoticeOverlayIsAHalfDarkLayerThatReportsTapsAndShowsNoText) {
    auto overlay = ZQCFrsTopNoticeView::create({0, 0, 300, 120});
    auto taps = std::make_shared<NoticeTaps>();
    overlay->setDelegate(taps);
    show(overlay);
    ASSERT_TRUE(overlay->noticeBgView());
    EXPECT_EQ(overlay->noticeBgView()->frame(), overlay->bounds());
    EXPECT_DOUBLE_EQ(overlay->noticeBgView()->alpha(), 0.5);
    // The text must not add a subview, so the count before the call is kept for comparison.
    const auto before = overlay->subviews().size();
    overlay->setNoticeText("公告");
    EXPECT_EQ(overlay->subviews().size(), before);
    touches_.tap({150, 60});
    time_.runUntilIdle();
    EXPECT_EQ(taps->taps, 1);
    // The test gives up its delegate here. No expectation follows the second tap; what counts is
    // that it runs through.
    taps.reset();
    touches_.tap({150, 60});
    time_.runUntilIdle();
}

} // namespace
