/*
 * Switches tabs on a tab bar controller, in code and by simulated taps, and checks which screens
 * load, appear and change parent. The delegate and the screens write into one journal, so the
 * expected lists also fix when the delegate is asked and told relative to the appearance calls. A
 * tap travels through the window's touch handling to the bar's button, so tests that tap lay out
 * the window first.
 */
#include "../ViewControllerRecorder.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/application/TabBarControllerDelegate.h"
#include "platform/ui/application/TabBarItem.h"
#include "platform/ui/view/View.h"

#include <gtest/gtest.h>

using zqtest::Journal;
using zqtest::RecordingController;
using Entries = std::vector<std::string>;
using Controllers = std::vector<std::shared_ptr<ui::ViewController>>;

namespace {

class RecordingTabDelegate : public ui::TabBarControllerDelegate {
public:
    explicit RecordingTabDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}

    bool tabBarControllerShouldSelect(ui::TabBarController&, ui::ViewController& selected) override {
        journal_->add("shouldSelect(" + selected.title() + ")");
        return allow;
    }
    void tabBarControllerDidSelect(ui::TabBarController&, ui::ViewController& selected) override {
        journal_->add("didSelect(" + selected.title() + ")");
    }

    // The answer given to the controller; true by default, so taps select unless a test refuses
    // them.
    bool allow = true;

private:
    std::shared_ptr<Journal> journal_;
};

// A shown tab bar controller "T" with tabs A, B and C.
class TabBarControllerTest : public zqtest::ScreenTest {
protected:
    // The tabs are in place before the controller is shown, so the first appearance is that of tab
    // A. The journal is empty afterwards, as the first take in the switching test shows.
    TabBarControllerTest() {
        tabs_->setTitle("T");
        tabs_->setViewControllers({a_, b_, c_});
        tabs_->setDelegate(delegate_);
        show(tabs_);
    }

    // Puts a finger on the tab at `index`, as the user would.
    void tapTab(size_t index) {
        // The index must name an existing tab, since the button is used unchecked. Its centre goes
        // from button to window coordinates, which the nullptr asks for, and then to the screen
        // coordinates of the touch.
        auto button = tabs_->tabBar()->buttonAt(index);
        auto center = button->convertPointToView(button->bounds().center(), nullptr);
        touches_.tap(window_->convertPointToScreen(center));
    }

    std::shared_ptr<RecordingController> a_ = screen("A");
    std::shared_ptr<RecordingController> b_ = screen("B");
    std::shared_ptr<RecordingController> c_ = screen("C");
    std::shared_ptr<ui::TabBarController> tabs_ = ui::TabBarController::create();
    std::shared_ptr<RecordingTabDelegate> delegate_ = std::make_shared<RecordingTabDelegate>(journal_);
};

TEST_F(TabBarControllerTest, FirstTabIsShownAndOthersStayUnloaded) {
    EXPECT_EQ(tabs_->selectedIndex(), 0u);
    EXPECT_EQ(tabs_->selectedViewController(), a_);
    EXPECT_EQ(a_->appearanceState(), ui::AppearanceState::Appeared);
    EXPECT_FALSE(b_->isViewLoaded());
    EXPECT_EQ(tabs_->tabBar()->items().size(), 3u);
    EXPECT_EQ(tabs_->tabBar()->selectedItem(), a_->tabBarItem());
    EXPECT_EQ(b_->tabBarController(), tabs_);
}

TEST_F(TabBarControllerTest, SwitchingInCodeTellsBothScreensButNotTheDelegate) {
    tabs_->setSelectedIndex(1);
    EXPECT_EQ(journal_->take(), (Entries{"A.willDisappear", "B.loadView", "B.viewDidLoad", "B.willAppear",
                                         "A.didDisappear", "B.didAppear"}));
    EXPECT_EQ(a_->view()->superview(), nullptr);
    EXPECT_EQ(b_->view()->superview(), tabs_->view());
    // The content ends where the bar begins, so the bar covers none of it.
    EXPECT_EQ(b_->view()->frame().maxY(), tabs_->tabBar()->frame().y());

    // Selecting the current tab again and an index past the last of the three tabs are both
    // ignored.
    tabs_->setSelectedIndex(1);
    tabs_->setSelectedIndex(7);
    EXPECT_EQ(journal_->take(), Entries{});
    EXPECT_EQ(tabs_->selectedIndex(), 1u);
}

TEST_F(TabBarControllerTest, TapAsksTheDelegateFirst) {
    struct Case {
        const char* name;
        bool allow;
        size_t selected;
        Entries expected;
    };
    // The refusal comes first and must leave A selected and C unloaded, because the second row
    // expects A to disappear and C to load.
    const Case kCases[] = {
        {"refused", false, 0, {"shouldSelect(C)"}},
        {"allowed",
         true,
         2,
         {"shouldSelect(C)", "A.willDisappear", "C.loadView", "C.viewDidLoad", "C.willAppear", "A.didDisappear",
          "C.didAppear", "didSelect(C)"}},
    };
    window_->layoutIfNeeded();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        delegate_->allow = c.allow;
        tapTab(2);
        EXPECT_EQ(journal_->take(), c.expected);
        EXPECT_EQ(tabs_->selectedIndex(), c.selected);
        // Holds for the refused tap too: the bar must not highlight a tab that the controller did
        // not select.
        EXPECT_EQ(tabs_->tabBar()->selectedItem(), tabs_->selectedViewController()->tabBarItem());
    }
}

// The tab is already selected, yet the delegate is still asked before the pop and told after it.
// The navigation controller has no title, hence the empty brackets; the entries between come from
// the screens and are not compared.
TEST_F(TabBarControllerTest, TappingTheSelectedNavigationTabPopsToItsRoot) {
    auto root = screen("R");
    auto pushed = screen("P");
    auto nav = ui::NavigationController::create(root);
    tabs_->setViewControllers({nav, b_});
    nav->pushViewController(pushed, false);
    window_->layoutIfNeeded();
    journal_->take();

    tapTab(0);
    EXPECT_EQ(nav->viewControllers(), Controllers{root});
    auto entries = journal_->take();
    EXPECT_EQ(entries.front(), "shouldSelect()");
    EXPECT_EQ(entries.back(), "didSelect()");
}

TEST_F(TabBarControllerTest, NewTabsKeepTheSelectedScreen) {
    tabs_->setSelectedIndex(2);
    journal_->take();

    // C stays selected although its index goes from 2 to 0. It was on screen all along, so there
    // are no appearance calls, and only B, which is dropped, hears of a parent change.
    tabs_->setViewControllers({c_, a_});
    EXPECT_EQ(tabs_->selectedIndex(), 0u);
    EXPECT_EQ(tabs_->selectedViewController(), c_);
    EXPECT_EQ(journal_->take(), (Entries{"B.willMoveTo(null)", "B.didMoveTo(null)"}));

    auto d = screen("D");
    // The selected screen is gone from the new list, so the first tab takes over. Both old tabs
    // are released before D is taken in, and D.didMoveTo(T) waits until D has appeared.
    tabs_->setViewControllers({d});
    EXPECT_EQ(tabs_->selectedViewController(), d);
    EXPECT_EQ(journal_->take(),
              (Entries{"C.willMoveTo(null)", "C.didMoveTo(null)", "A.willMoveTo(null)", "A.didMoveTo(null)",
                       "D.willMoveTo(T)", "C.willDisappear", "D.loadView", "D.viewDidLoad", "D.willAppear",
                       "C.didDisappear", "D.didAppear", "D.didMoveTo(T)"}));
}

TEST_F(TabBarControllerTest, DisabledTabTakesNoTaps) {
    // A disabled tab stops the tap before the delegate is asked, so even shouldSelect is missing.
    b_->tabBarItem()->setEnabled(false);
    window_->layoutIfNeeded();
    tapTab(1);
    EXPECT_EQ(journal_->take(), Entries{});
    EXPECT_EQ(tabs_->selectedIndex(), 0u);
}

} // namespace
