/*
 * Follows the shared menu from its items and target to the bar on screen and the action a tap
 * performs. The target view says which actions it can do, the menu shows just those items, and
 * tapping one makes the view write to the pasteboard. Menu and pasteboard are shared objects that
 * outlive a test, so the fixture resets both before each test. A recorder collects the show and
 * hide notifications, whose order and absence are checked as well.
 */
#include "support/UiTestFixture.h"
#include "support/NotificationRecorder.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/application/Pasteboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using ui::MenuController;
using ui::MenuItem;

namespace {

// A text bubble that can copy its text and nothing else.
class BubbleView : public ui::View, public ui::MenuActionTarget {
public:
    static std::shared_ptr<BubbleView> create(const ui::Rect& frame) {
        return std::shared_ptr<BubbleView>(new BubbleView(frame));
    }
    // The decision rests on the action string, not on the title shown. "report:" is turned down
    // here, which is what keeps the second menu item out of the bar.
    bool canPerformMenuAction(std::string_view action) const override { return action == "copyText:"; }
    // The action's name can be ignored because canPerformMenuAction accepts a single one.
    void performMenuAction(std::string_view) override { ui::Pasteboard::general().setString("楼主说得对"); }

protected:
    using View::View;
};

class MenuControllerTest : public zqtest::UiTest {
protected:
    // One of the two items can be performed by the bubble and the other cannot, so a test can tell
    // the items that were set from those that are visible.
    MenuControllerTest() {
        MenuController::resetForTesting();
        ui::Pasteboard::resetForTesting();
        window_->addSubview(bubble_);
        menu().setMenuItems({{"复制", "copyText:"}, {"举报", "report:"}});
    }
    // This body runs before the members and the base fixture are destroyed, so the menu is reset
    // while the bubble and the window still exist.
    ~MenuControllerTest() override { MenuController::resetForTesting(); }

    static MenuController& menu() { return MenuController::shared(); }

    std::shared_ptr<BubbleView> bubble_ = BubbleView::create(ui::Rect(10, 10, 200, 40));
    zqtest::NotificationRecorder posted_{
        {MenuController::kWillShowMenuNotification, MenuController::kWillHideMenuNotification}};
};

TEST_F(MenuControllerTest, ShowsWhatTheResponderCanDoAndCopiesOnTap) {
    menu().setTargetRect(bubble_->bounds(), bubble_);
    menu().setMenuVisible(true, true);
    ASSERT_TRUE(menu().isMenuVisible());
    EXPECT_EQ(menu().visibleItems(), (std::vector<MenuItem>{{"复制", "copyText:"}}));
    // Showing again changes nothing.
    menu().setMenuVisible(true, true);
    EXPECT_EQ(posted_.names(), std::vector<std::string>{MenuController::kWillShowMenuNotification});

    auto before = ui::Pasteboard::general().changeCount();
    // The index counts visible items, not the ones that were set. Only "copyText:" is visible, so
    // 1 is out of range and the call fails, leaving the menu up for the next tap.
    EXPECT_FALSE(menu().tapItem(1));
    ASSERT_TRUE(menu().tapItem(0));
    EXPECT_FALSE(menu().isMenuVisible());
    EXPECT_EQ(ui::Pasteboard::general().string(), "楼主说得对");
    EXPECT_GT(ui::Pasteboard::general().changeCount(), before);
    EXPECT_EQ(posted_.names(), (std::vector<std::string>{MenuController::kWillShowMenuNotification,
                                                         MenuController::kWillHideMenuNotification}));
}

TEST_F(MenuControllerTest, StaysHiddenWithoutATargetItCanServe) {
    struct Case {
        const char* name;
        bool inWindow;
        std::vector<MenuItem> items;
    };
    // Each case meets one condition and fails the other: the first has an action the view can
    // perform but no window, the second a window but no such action. Neither may post even the
    // will-show notification.
    const std::vector<Case> kCases = {
        {"view outside any window", false, {{"复制", "copyText:"}}},
        {"no item the chain can perform", true, {{"举报", "report:"}}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bubble = BubbleView::create(ui::Rect(0, 0, 50, 20));
        if (c.inWindow)
            window_->addSubview(bubble);
        menu().setMenuItems(c.items);
        menu().setTargetRect(bubble->bounds(), bubble);
        menu().setMenuVisible(true, false);
        EXPECT_FALSE(menu().isMenuVisible());
        EXPECT_TRUE(posted_.posts().empty());
    }
}

// What a person sees: a bar over the target with a button for each item
// the chain can perform; a tap on one performs it and takes the bar away.
// With no room above the target, the bar goes below it.
TEST_F(MenuControllerTest, ShowsABarOfItsItemsThatTakesTaps) {
    struct Case {
        ui::Rect bubble;
        bool above;
    };
    // The bubble at y 300 leaves room for the bar above it. The one at y 12 has only 12 points
    // above, so the bar must start at 52, the bubble's lower edge, or further down.
    for (const auto& c : {Case{{100, 300, 200, 40}, true}, Case{{100, 12, 200, 40}, false}}) {
        SCOPED_TRACE(c.above);
        bubble_->setFrame(c.bubble);
        menu().setMenuItems({{"复制", "copyText:"}, {"举报", "report:"}});
        menu().setTargetRect(bubble_->bounds(), bubble_);
        menu().setMenuVisible(true, false);
        // This strong reference keeps the bar alive after the menu lets go of it, so its missing
        // superview can still be checked at the end.
        auto bar = menu().menuView();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->superview().get(), window_.get());
        EXPECT_EQ(bar->subviews().size(), 1u) << "one button, no separator";
        if (c.above)
            EXPECT_LE(bar->frame().maxY(), c.bubble.y());
        else
            EXPECT_GE(bar->frame().y(), c.bubble.maxY());
        EXPECT_NEAR(bar->frame().midX(), c.bubble.midX(), 1);
        // With a single button in the bar, the bar's centre falls on that button. The point is
        // converted out of the bar's own coordinates before it is tapped.
        touches_.tap(bar->convertPointToView({bar->bounds().midX(), bar->bounds().midY()}, nullptr));
        EXPECT_FALSE(menu().isMenuVisible());
        EXPECT_FALSE(menu().menuView());
        EXPECT_FALSE(bar->superview());
        EXPECT_EQ(ui::Pasteboard::general().string(), "楼主说得对");
        // Clears the copied text, so the second case cannot pass on what the first one left
        // behind.
        ui::Pasteboard::resetForTesting();
    }
}

TEST_F(MenuControllerTest, TargetViewIsHeldWeakly) {
    auto bubble = BubbleView::create(ui::Rect(0, 0, 50, 20));
    menu().setTargetRect(bubble->bounds(), bubble);
    // Drops the last strong reference. The menu items are still set, but without a target nobody
    // can perform them, so none are visible.
    bubble.reset();
    EXPECT_EQ(menu().targetView(), nullptr);
    EXPECT_TRUE(menu().visibleItems().empty());
}

} // namespace
