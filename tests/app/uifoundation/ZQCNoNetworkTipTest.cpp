/*
 * Checks the no-network tip in its three forms: a bar in a view, a page filling an empty view, and
 * a bar on the window. Tests switch the simulated network or the long connection, show or dismiss
 * the tip, and let virtual time run its animations. The tip remembers its last form, and this
 * decides whether a returning network asks the delegate to reload.
 */
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"

#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class TipReloadCounter : public ZQCCannotAccessInternetTipDelegate {
public:
    void detailBtnClickInAccessInternetTip() override { ++details; }
    void refreshBtnClickInAccessInternetTip() override { ++reloads; }
    int details = 0;
    int reloads = 0;
};

class NoNetworkTipTest : public zqtest::ScreenTest {
protected:
    NoNetworkTipTest() {
        tip_ = ZQCCannotAccessInternetTip::create();
        tip_->setDelegate(delegate_);
        host_ = ui::View::create({0, 0, 768, 1024});
        window_->addSubview(host_);
    }

    // The fixture keeps the delegate alive for as long as the tip may call it.
    std::shared_ptr<TipReloadCounter> delegate_ = std::make_shared<TipReloadCounter>();
    std::shared_ptr<ZQCCannotAccessInternetTip> tip_;
    std::shared_ptr<ui::View> host_;
};

TEST_F(NoNetworkTipTest, ATipShownDuringAnAnimatedDismissalStaysShown) {
    for (bool pageForm : {false, true}) {
        SCOPED_TRACE(pageForm ? "page" : "bar");
        tip_->showInView(host_);
        time_.advance(1);
        tip_->dismiss(true);
        EXPECT_TRUE(tip_->dismissing());
        // After 0.2 seconds the dismissal is still running. Showing the tip now must cancel it, or
        // its ending would remove the tip during the next second.
        time_.advance(0.2);
        if (pageForm)
            tip_->showInEmptyView(host_);
        else
            tip_->showInView(host_);
        time_.advance(1);
        EXPECT_TRUE(tip_->showed());
        EXPECT_FALSE(tip_->dismissing());
        EXPECT_EQ(tip_->superview(), host_);
        // The fade has to be undone too, or the tip would be in place but not fully visible.
        EXPECT_EQ(tip_->alpha(), 1);
        // Removes the tip at once, so the next pass starts clean.
        tip_->dismiss(false);
    }
}

TEST_F(NoNetworkTipTest, DismissalRunsOnceAndOnlyWhenShown) {
    // Dismissing a tip that is not shown must not start an animation.
    tip_->dismiss(true);
    EXPECT_FALSE(tip_->dismissing());
    tip_->showInView(host_);
    tip_->dismiss(true);
    // A second call during the animation changes nothing: the tip is still gone after one second.
    tip_->dismiss(true);
    time_.advance(1);
    EXPECT_FALSE(tip_->showed());
    EXPECT_EQ(tip_->superview(), nullptr);

    tip_->showInView(host_);
    // The tip leaves just the view it was shown in, so naming the window has no effect although
    // the host lies inside it.
    tip_->removeFromView(window_.get());
    EXPECT_EQ(tip_->superview(), host_) << "not the view it was shown in";
    tip_->removeFromView(host_.get());
    EXPECT_EQ(tip_->superview(), nullptr);
}

TEST_F(NoNetworkTipTest, BarTextsFollowTheNetworkAndTheLongConnection) {
    setNetwork(net::NetworkStatus::NotReachable);
    tip_->showInView(host_);
    EXPECT_EQ(tip_->tipTextUp()->text(), ZQCCannotAccessInternetTip::kNoNetworkTitle);
    EXPECT_FALSE(tip_->showDetailBtn()->isHidden());

    setNetwork(net::NetworkStatus::ReachableViaWiFi);
    // The network is up but the long connection is broken, so the text blames the server and the
    // details button goes away.
    ZQCIMManager::sharedInstance()->setNetworkProblem(true);
    tip_->showInView(host_);
    EXPECT_EQ(tip_->tipTextUp()->text(), ZQCCannotAccessInternetTip::kNoServerTitle);
    EXPECT_EQ(tip_->tipTextDown()->text(), ZQCCannotAccessInternetTip::kNoServerDetail);
    EXPECT_TRUE(tip_->showDetailBtn()->isHidden());

    ZQCIMManager::sharedInstance()->setNetworkProblem(false);
    // With both connections fine there is no new text to choose, so the previous one stays.
    tip_->showInView(host_);
    EXPECT_EQ(tip_->tipTextUp()->text(), ZQCCannotAccessInternetTip::kNoServerTitle) << "kept";
    tip_->showDetailBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_EQ(delegate_->details, 1);
}

TEST_F(NoNetworkTipTest, NetworkComingBackReloadsAfterAPageShowing) {
    setNetwork(net::NetworkStatus::NotReachable);
    tip_->showInEmptyView(host_);
    EXPECT_EQ(tip_->showDetailBtn()->titleForState(ui::ControlState::Normal), ZQCCannotAccessInternetTip::kReloadTitle);
    tip_->dismiss(false);

    // The reload is asked for during this call, so no time step is needed before the count is
    // read.
    setNetwork(net::NetworkStatus::ReachableViaWiFi);
    EXPECT_EQ(delegate_->reloads, 1) << "the page form stays noted after its dismissal";

    // Showing the bar replaces the remembered page form, so the network's return dismisses the tip
    // without another reload.
    tip_->showInView(host_);
    setNetwork(net::NetworkStatus::NotReachable);
    EXPECT_TRUE(tip_->showed()) << "losing the network changes nothing";
    setNetwork(net::NetworkStatus::ReachableViaWWAN);
    time_.advance(1);
    EXPECT_EQ(delegate_->reloads, 1) << "a bar showing does not reload";
    EXPECT_FALSE(tip_->showed());

    // A post from another notifier is not the watcher's.
    tip_->setForceRefresh(true);
    tip_->showInView(host_);
    base::NotificationCenter::defaultCenter().post("kNetworkReachabilityChangedNotification",
                                                   std::make_shared<base::Object>());
    EXPECT_TRUE(tip_->showed());
}

TEST_F(NoNetworkTipTest, TheWindowFormShowsOnlyWithoutANetworkOnTheTopNormalWindow) {
    // With the network up, the window form does nothing.
    tip_->show();
    EXPECT_FALSE(tip_->showed());

    setNetwork(net::NetworkStatus::NotReachable);
    auto alert = ui::Window::create();
    alert->setWindowLevel(ui::Window::LevelAlert);
    alert->makeKeyAndVisible();
    tip_->show();
    EXPECT_TRUE(tip_->showed());
    // The alert window is the key window and lies higher, but the tip goes into the normal window
    // below it.
    EXPECT_EQ(tip_->superview(), window_);
    tip_->dismiss(false);
}

} // namespace
