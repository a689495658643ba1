/*
 * Drives a container that shows a centre screen with a side screen next to it, through calls, taps
 * and injected touches, and reads back its state and the centre's horizontal position. The pan
 * fixture pushes a container with a centre and a right side, and moves a virtual clock to run its
 * slides. Position 0 means the centre is at home, and a negative one means it has moved left to
 * uncover the right side. Tests therefore let the clock run before they check where a slide has
 * ended. The last test is apart from this and covers which cell classes the spacer and filler rows
 * get.
 */
#include "app/forumheader/ZQCFrsSpacerCells.h"
#include "app/forumheader/ZQCHotThreadDataSource.h"
#include "app/forumheader/ZQCSideViewController.h"

#include "app/cells/ZQCTableViewCell.h"
#include "app/items/ItemTestSupport.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/PanGestureRecognizer.h"
#include "platform/ui/view/TouchInjector.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace {

class ZQCSideViewControllerTest : public zqtest::ScreenTest {};

TEST_F(ZQCSideViewControllerTest, TheCentreScreenIsItsChildAndFillsIt) {
    auto container = ZQCSideViewController::create();
    auto first = ui::ViewController::create();
    container->setCenterPanel(first);
    push(container);
    EXPECT_EQ(container->centerPanel(), first);
    EXPECT_EQ(first->parentViewController(), container);
    ASSERT_TRUE(first->viewIfLoaded());
    EXPECT_EQ(first->view()->frame().size.width, container->view()->bounds().size.width);

    // Replacing the centre while no side is open takes effect at once: the old screen loses its
    // parent and its view leaves the tree without any clock step.
    auto second = ui::ViewController::create();
    container->setCenterPanel(second);
    EXPECT_FALSE(first->parentViewController());
    EXPECT_FALSE(first->view()->superview());
    EXPECT_EQ(second->parentViewController(), container);
    EXPECT_TRUE(second->view()->superview());
}

// A container with a centre and a right side, on top of the navigation
// stack, filling the window.
class SideContainerPanTest : public zqtest::ScreenTest {
protected:
    // Both sides are set before the push, so the container already has them when it comes on
    // screen. No left side is set, which later tests rely on.
    SideContainerPanTest() {
        container_ = ZQCSideViewController::create();
        container_->setCenterPanel(center_);
        container_->setRightPanel(right_);
        push(container_);
    }
    // Lets a slide that is still running finish, then takes the container off the stack without
    // animation and runs what is left over while the fixture's members are still alive.
    ~SideContainerPanTest() override {
        time_.advance(1);
        navigation_->popToRootViewController(false);
        time_.runUntilIdle();
    }

    double centreX() const { return container_->centerPanelContainer()->frame().x(); }
    double width() const { return container_->view()->bounds().width(); }
    // One virtual second, long enough for the slides in these tests to come to rest.
    void settle() { time_.advance(1); }

    std::shared_ptr<ZQCSideViewController> container_;
    std::shared_ptr<ui::ViewController> center_ = ui::ViewController::create();
    std::shared_ptr<ui::ViewController> right_ = ui::ViewController::create();
    ui::TouchInjector touches_;
};

TEST_F(SideContainerPanTest, VisibleWidthsAreShareOfTheWidthUnlessFixed) {
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
    // The share is taken in float and rounded down, and the test repeats that arithmetic to get
    // the same whole number. For a width of 768 the left gives 614.4, so 614, and the right 652.8,
    // so 652.
    EXPECT_DOUBLE_EQ(container_->leftVisibleWidth(), std::floor(static_cast<float>(width()) * 0.8f));
    EXPECT_DOUBLE_EQ(container_->rightVisibleWidth(), std::floor(static_cast<float>(width()) * 0.85f));
    container_->rightFixedWidth = 200;
    EXPECT_DOUBLE_EQ(container_->rightVisibleWidth(), 200);
    // Zero means no fixed width, so the share applies again.
    container_->rightFixedWidth = 0;
}

TEST_F(SideContainerPanTest, ShowingASideCoversTheCentreAndTurnsTheBackSwipeOff) {
    auto edge = navigation_->interactivePopGestureRecognizer();
    container_->showRightPanelAnimated(false);
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateRightVisible);
    // The centre moves left by the width it uncovers: at a width of 768 that is -652, which leaves
    // a strip of 116 at the left.
    EXPECT_DOUBLE_EQ(centreX(), -container_->rightVisibleWidth());
    EXPECT_FALSE(container_->rightPanelContainer()->isHidden());
    ASSERT_TRUE(container_->tapView());
    EXPECT_EQ(container_->tapView()->superview(), container_->centerPanelContainer());
    if (edge) {
        EXPECT_FALSE(edge->isEnabled());
    }

    // A tap on the strip of centre still showing, at the left, closes the side.
    touches_.tap({20, 500});
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
    EXPECT_DOUBLE_EQ(centreX(), 0);
    EXPECT_FALSE(container_->tapView());
    EXPECT_TRUE(container_->rightPanelContainer()->isHidden());
    if (edge) {
        EXPECT_TRUE(edge->isEnabled());
    }

    // Without a left side the left one never opens.
    container_->showLeftPanelAnimated(false);
    container_->toggleLeftPanel();
    settle();
    // Two calls for the missing left side must not end up opening the right one instead.
    EXPECT_NE(container_->state(), ZQCSideViewController::kStateRightVisible);
    // Puts the container back to the centre, so that the toggle below starts from a known state
    // and has to open the side.
    container_->showCenterPanelAnimated(false);
    container_->toggleRightPanel();
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateRightVisible);
    container_->toggleRightPanel();
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
}

TEST_F(SideContainerPanTest, APanPastTheThresholdOpensWithABounceAndAShortOneSnapsBack) {
    // The same float arithmetic as for the widths: 768 * 0.15 is 115.2, so the threshold is 115.
    const double threshold = std::floor(static_cast<float>(width()) * 0.15f);
    // Short of the threshold: back to the centre.
    auto shortPan = touches_.touchDown({600, 500});
    // Stops 20 or more short of the threshold. With 115 the last move is to x = 510, a pull of 90.
    for (double x = 590; x >= 600 - threshold + 20; x -= 10)
        touches_.touchMove(shortPan, {x, 500});
    EXPECT_LT(centreX(), 0) << "the centre follows the finger";
    touches_.touchUp(shortPan);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
    EXPECT_DOUBLE_EQ(centreX(), 0);

    // Far to the left: the centre stops at the leftmost place while dragged.
    auto pan = touches_.touchDown({700, 500});
    double leftmost = 0;
    // Pulls up to 680 to the left, noting the smallest position after every move, so a brief
    // overshoot during the drag would be caught as well.
    for (double x = 680; x >= 20; x -= 20) {
        touches_.touchMove(pan, {x, 500});
        leftmost = std::min(leftmost, centreX());
    }
    EXPECT_GE(leftmost, ZQCSideViewController::kLeftmostPan);
    touches_.touchUp(pan);
    // It slides to the side's resting place, past it by the bounce, and back.
    const double resting = -container_->rightVisibleWidth();
    double furthest = 0;
    // A hundred steps of 0.01 make one second. Sampling between them is what reveals the bounce,
    // since the end position alone would not show it.
    for (int step = 0; step < 100; ++step) {
        time_.advance(0.01);
        furthest = std::min(furthest, centreX());
    }
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateRightVisible);
    EXPECT_DOUBLE_EQ(centreX(), resting);
    EXPECT_LT(furthest, resting) << "the bounce";
    EXPECT_EQ(container_->visiblePanel(), right_);

    // The centre follows a drag back only once it is within the leftmost
    // place, so a drag shorter than that leaves the side open; a longer one
    // closes it.
    touches_.drag({30, 500}, {30 + threshold + 40, 500}, 10, 0.3);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateRightVisible);
    EXPECT_DOUBLE_EQ(centreX(), resting);
    // Covers 450, enough to bring the centre back within its range and on to closing.
    touches_.drag({30, 500}, {480, 500}, 10, 0.3);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
    EXPECT_DOUBLE_EQ(centreX(), 0);
}

TEST_F(SideContainerPanTest, OnlyAPanThatOpensTheRightSideCountsTheSlider) {
    auto& stats = *ZQCNewStatisticLogService::sharedInstance();
    // The log service is shared by the whole process, so records of earlier tests are cleared
    // before counting, and this test's own at the end.
    stats.resetForTesting();
    auto sliderOpens = [&] {
        return std::count_if(stats.records().begin(), stats.records().end(),
                             [](const auto& record) { return record.text == "FRS_open_slider"; });
    };
    // Opens and closes the side by calls first, so that the count of 0 proves the record is tied
    // to the gesture and not to the change of state.
    container_->showRightPanelAnimated(false);
    container_->showCenterPanelAnimated(false);
    EXPECT_EQ(sliderOpens(), 0) << "a call is no pan";
    touches_.drag({700, 500}, {200, 500}, 10, 0.3);
    settle();
    ASSERT_EQ(container_->state(), ZQCSideViewController::kStateRightVisible);
    EXPECT_EQ(sliderOpens(), 1);
    touches_.drag({30, 500}, {480, 500}, 10, 0.3);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
    EXPECT_EQ(sliderOpens(), 1) << "closing counts nothing";
    stats.resetForTesting();
}

TEST_F(SideContainerPanTest, ANewCentreWhileASideIsOpenComesInAfterTheOldOneLeaves) {
    // Setting the centre that is already there must run the same way as a new one: slide off, then
    // come back in, still attached to the container.
    for (const bool same : {false, true}) {
        SCOPED_TRACE(same ? "the same centre again" : "another centre");
        // Fetched before the side opens, because in the second round the next centre is the one
        // the first round put in.
        auto next = same ? container_->centerPanel() : ui::ViewController::create();
        container_->showRightPanelAnimated(false);
        const auto previous = container_->centerPanel();
        container_->setCenterPanel(next);
        // Looks in mid-slide: after 0.1 seconds the centre must be further left than its resting
        // place, on its way out and not yet coming home.
        time_.advance(0.1);
        EXPECT_LT(centreX(), -container_->rightVisibleWidth()) << "the old centre slides off first";
        settle();
        EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
        EXPECT_DOUBLE_EQ(centreX(), 0);
        EXPECT_EQ(next->parentViewController(), container_);
        EXPECT_EQ(next->view()->superview(), container_->centerPanelContainer());
        if (!same) {
            EXPECT_FALSE(previous->parentViewController());
        }
    }
}

TEST_F(SideContainerPanTest, UpDownMovesAndDeeperScreensNeverStartAPan) {
    // Moves 40 sideways and 400 down, so the vertical part wins and the centre stays.
    touches_.drag({600, 300}, {560, 700}, 10, 0.3);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
    // A clear pull to the right, which would uncover a left side if there were one.
    touches_.drag({200, 500}, {700, 500}, 10, 0.3);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible) << "no left side";
    EXPECT_DOUBLE_EQ(centreX(), 0);

    // A navigation controller in the centre lets the pan start only on its
    // first screen.
    auto stack = ui::NavigationController::create(ui::ViewController::create());
    container_->setCenterPanel(stack);
    time_.runUntilIdle();
    // Two screens deep now, so a drag that opened the side in other tests must do nothing here.
    stack->pushViewController(ui::ViewController::create(), false);
    time_.runUntilIdle();
    touches_.drag({700, 500}, {200, 500}, 10, 0.3);
    settle();
    EXPECT_EQ(container_->state(), ZQCSideViewController::kStateCenterVisible);
}

TEST_F(SideContainerPanTest, SwitchingThePanOnWithASideClosedAddsNoTapView) {
    container_->enablePanGesture(false);
    // Off and on again with the side closed. A tap view added by this would lie over a centre that
    // should take touches itself.
    container_->enablePanGesture(true);
    EXPECT_FALSE(container_->tapView()) << "nothing may cover the centre";
    container_->showRightPanelAnimated(false);
    ASSERT_TRUE(container_->tapView());
    // The tap view stays when the pan is switched off, so a tap can still close the side; just its
    // pan recognizer has to go.
    container_->enablePanGesture(false);
    ASSERT_TRUE(container_->tapView());
    for (const auto& recognizer : container_->tapView()->gestureRecognizers())
        EXPECT_FALSE(dynamic_cast<ui::PanGestureRecognizer*>(recognizer.get()));
    container_->enablePanGesture(true);
    // One pan recognizer among them is enough, whatever others the tap view carries.
    bool pans = false;
    for (const auto& recognizer : container_->tapView()->gestureRecognizers())
        pans = pans || dynamic_cast<ui::PanGestureRecognizer*>(recognizer.get());
    EXPECT_TRUE(pans);
}

TEST_F(ZQCSideViewControllerTest, SpacerAndFillerRowsTakeTheCellsTheForumPageInstalls) {
    auto dataSource = ZQCHotThreadDataSource::create();
    auto table = ui::TableView::create({0, 0, 320, 480});
    auto spacer = ZQCFrsSpacerCells::makeTopSpacer();
    auto filler = std::make_shared<ZQCForumGroupEmptyItem>();
    // The start-up registrations installed the forum page's cells; they are
    // put back at the end, or the forum lists of later tests would show
    // their spacer rows in the base cell.
    const auto* installedSpacer = ZQCFrsSpacerCells::cellClassFor(spacer.get());
    const auto* installedFiller = ZQCFrsSpacerCells::cellClassFor(filler.get());
    // With nothing installed, the data source falls back to the base cell class for the spacer
    // row.
    ZQCFrsSpacerCells::install(nullptr, nullptr);
    EXPECT_EQ(&dataSource->cellClassForObject(*table, spacer.get()), &ZQCTableViewCell::cellClass());
    ZQCFrsSpacerCells::install(&ZQCTableViewCell::cellClass(), &ZQCTableViewCell::cellClass());
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(spacer.get()), &ZQCTableViewCell::cellClass());
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(filler.get()), &ZQCTableViewCell::cellClass());
    // The same item type as the spacer but with another key gets no class, so the choice depends
    // on the identifier and not on the type alone.
    auto other = std::make_shared<ZQCBaOrgItem>();
    other->itemIdentifier = ZQCBaOrgItem::kForumGameKey;
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(other.get()), nullptr);
    ZQCFrsSpacerCells::install(nullptr, nullptr);
    EXPECT_EQ(ZQCFrsSpacerCells::cellClassFor(spacer.get()), nullptr);
    // Puts back the two classes saved above; the registration is shared state that outlives this
    // test.
    ZQCFrsSpacerCells::install(installedSpacer, installedFiller);
}

} // namespace
