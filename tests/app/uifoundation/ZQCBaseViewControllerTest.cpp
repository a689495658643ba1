/*
 * Checks what a base screen gives to the screens built on it: message tags, the no-network tip,
 * the empty-state hint, titles, forced login, back buttons and the clean-up when it is destroyed.
 * Messages go through the shared message manager to a task that echoes the request's tag, so a
 * test can see which tag the screen put on them. The clean-up tests drop the last reference to the
 * screen and then look at what is left on the bus or in the view tree. Shared settings such as
 * visitor mode are put back by the tests that change them.
 */
#include "app/uifoundation/ZQCBaseViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCEmotionPromptView.h"
#include "app/uifoundation/ZQCGestureRecognizerMark.h"
#include "app/uifoundation/ZQCInternetSetupViewController.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/support/TestLogin.h"
#include "support/NotificationRecorder.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/application/TabBarController.h"
#include "platform/ui/controls/BarButtonItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TapGestureRecognizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Strings = std::vector<std::string>;

class BaseScreenTest : public zqtest::ScreenTest {
protected:
    static MXPMessageManager& bus() { return *MXPMessageManager::sharedInstance(); }

    // A task for `cmd` that answers its request's tag as the result.
    void registerTagEcho(int64_t cmd) {
        bus().registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
            cmd, [this](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
                // The tag is read when the task runs, after the screen has had its chance to stamp
                // the message.
                sentTags_.push_back(message->tag);
                return std::make_shared<MXPCustomResponsedMessage>(message, base::Value(message->tag));
            }));
    }

    // The name is copied into the callback, so heard_ shows which listeners were called and in
    // what order.
    std::shared_ptr<MXPCustomMessageListener> hearing(int64_t cmd, std::string name) {
        return std::make_shared<MXPCustomMessageListener>(
            cmd, [this, name](const std::shared_ptr<MXPResponsedMessage>&) { heard_.push_back(name); });
    }

    std::vector<int64_t> sentTags_;
    Strings heard_;
};

TEST_F(BaseScreenTest, ScreensTakeConsecutiveTagsAndStampWhatCarriesNone) {
    auto first = ZQCBaseViewController::create();
    auto second = ZQCBaseViewController::create();
    // Nothing else may create a screen between these two, or the tags would not be neighbours.
    EXPECT_EQ(second->messageTag(), first->messageTag() + 1);
    EXPECT_TRUE(first->slideBackEnabled());

    registerTagEcho(3001001);
    first->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(3001001, base::Value()));
    auto tagged = std::make_shared<MXPCustomRequestMessage>(3001001, base::Value());
    // A tag that is already set must survive sending, since the screen stamps just the messages
    // without one.
    tagged->tag = 77;
    first->sendRequestMessage(tagged);
    auto answer = second->runTask(std::make_shared<MXPCustomRequestMessage>(3001001, base::Value()));
    ASSERT_NE(answer, nullptr);
    // If the first screen had tag 5, the task would have seen 5, 77 and 6. The check needs no time
    // step because the messages are handled during the calls.
    EXPECT_EQ(sentTags_, (std::vector<int64_t>{first->messageTag(), 77, second->messageTag()}));

    // Null arguments are ignored.
    first->sendRequestMessage(nullptr);
    EXPECT_EQ(first->runTask(nullptr), nullptr);
    first->addListener(nullptr);
    first->removeListener(nullptr);
    // Still three, so the null request never reached the task.
    EXPECT_EQ(sentTags_.size(), 3u);
}

TEST_F(BaseScreenTest, DestroyedScreenTakesItsListenersAlongAndNoOthers) {
    registerTagEcho(3001002);
    auto screen = ZQCBaseViewController::create();
    // Made in place: only the bus holds it.
    screen->addListener(hearing(3001002, "screen's"));
    auto foreign = hearing(3001002, "another owner's");
    // This listener is added through the screen but carries its own tag, which keeps it out of the
    // screen's clean-up.
    foreign->tag = 500;
    screen->addListener(foreign);
    auto untagged = hearing(3001002, "untagged");
    // This one goes straight to the bus, so no screen stamps it.
    bus().addListener(untagged);

    screen->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(3001002, base::Value()));
    EXPECT_EQ(heard_, (Strings{"screen's", "another owner's", "untagged"}));

    // The test holds the sole reference, so the screen is destroyed here, before the second
    // request is sent.
    screen.reset();
    heard_.clear();
    // Sent through the bus because the screen is gone. The two listeners that do not carry the
    // screen's tag must still hear it.
    bus().sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(3001002, base::Value()));
    EXPECT_EQ(heard_, (Strings{"another owner's", "untagged"}));
}

TEST_F(BaseScreenTest, NoNetworkTipDecidesByTheNetworkAlone) {
    auto screen = ZQCBaseViewController::create();
    push(screen);

    // With the network up, the call does not even create the tip. Clearing it afterwards does
    // create one, but leaves it unshown.
    screen->showAccessInternetTipInEmptyView(false);
    EXPECT_EQ(screen->cannotAccessInternetTip(), nullptr) << "the network is up";
    screen->clearAccessInternetTip();
    ASSERT_NE(screen->cannotAccessInternetTip(), nullptr);
    EXPECT_FALSE(screen->cannotAccessInternetTip()->showed());

    setNetwork(net::NetworkStatus::NotReachable);
    // The second argument is the tip's top edge in the screen's view, checked below as 64.
    screen->showAccessInternetTipInEmptyView(false, 64);
    const auto& tip = screen->cannotAccessInternetTip();
    EXPECT_TRUE(tip->showed());
    EXPECT_EQ(tip->superview(), screen->view());
    EXPECT_EQ(tip->frame().origin.y, 64);
    EXPECT_FALSE(tip->inEmptyView());

    // The details button pushes the setup screen.
    tip->showDetailBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Lets the push finish before the top screen is read.
    time_.advance(1);
    EXPECT_NE(std::dynamic_pointer_cast<ZQCInternetSetupViewController>(navigation_->topViewController()), nullptr);
}

// Answers just the title, leaving the picture and the button to the delegate's defaults.
class PromptAnswers : public ZQCEmotionPromptViewDelegate {
public:
    std::optional<std::string> hintTitleText() override { return "暂无内容"; }
};

TEST_F(BaseScreenTest, EmptyStateHintFallsBackForUnansweredPartsAndStaysBelowTheTip) {
    auto screen = ZQCBaseViewController::create();
    push(screen);
    screen->showEmotionPromptView();
    EXPECT_EQ(screen->emotionPromptView(), nullptr) << "never created: nothing shown";

    screen->createEmotionPromptView();
    const auto& hint = screen->emotionPromptView();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->isHidden());
    // The screen is its own delegate until another one is set.
    EXPECT_EQ(screen->epDelegate(), screen);

    auto answers = std::make_shared<PromptAnswers>();
    screen->setEpDelegate(answers);
    setNetwork(net::NetworkStatus::NotReachable);
    // The tip is shown before the hint on purpose: showing the hint later must not put it above
    // the tip.
    screen->showAccessInternetTipInEmptyView(true);
    screen->showEmotionPromptView();

    EXPECT_FALSE(hint->isHidden());
    EXPECT_EQ(hint->hintTitle()->text(), "暂无内容");
    // Parts the delegate leaves unanswered are not filled in: there is no picture and the button
    // is hidden.
    EXPECT_EQ(hint->hintImageView()->image(), nullptr);
    EXPECT_TRUE(hint->hintButton()->isHidden());
    EXPECT_EQ(hint->frame().origin.y, 0) << "style 0 keeps the first arrangement";
    const auto& subviews = screen->view()->subviews();
    ASSERT_GE(subviews.size(), 2u);
    // The last subview is the topmost one, so the tip lies on top with the hint directly below it.
    EXPECT_EQ(subviews.back(), screen->cannotAccessInternetTip());
    EXPECT_EQ(subviews[subviews.size() - 2], hint);

    screen->clearEmotionPromptView();
    EXPECT_TRUE(hint->isHidden());
}

TEST_F(BaseScreenTest, TitlesGoIntoTheBarTheScreenShowsIn) {
    struct Case {
        const char* name;
        bool insideTabBar;
        bool visitor;
        const char* expected;
    };
    // Inside a tab bar, a logged-in user's title gets leading spaces, while a visitor's does not.
    // Outside a tab bar the text is unchanged.
    const Case kCases[] = {
        {"tab bar, logged in", true, false, "         消息"},
        {"tab bar, visitor", true, true, "消息"},
        {"elsewhere", false, false, "消息"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCAccountSettings::sharedSettings()->setVisitorMode(c.visitor);
        auto screen = ZQCBaseViewController::create();
        auto tabBar = ui::TabBarController::create();
        if (c.insideTabBar)
            tabBar->setViewControllers({screen});
        screen->setTabNavTitle("消息");

        // The text goes into a title view, so the screen's own title stays empty.
        EXPECT_TRUE(screen->title().empty());
        // Inside a tab bar the title belongs to the tab bar controller's navigation item, as that
        // controller is what the navigation bar shows. Elsewhere the screen's own item has it.
        std::shared_ptr<ui::View> titleView =
            c.insideTabBar ? tabBar->navigationItem()->titleView() : screen->navigationItem()->titleView();
        ASSERT_NE(titleView, nullptr);
        if (c.insideTabBar) {
            auto label = std::dynamic_pointer_cast<ui::Label>(titleView);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text(), c.expected);
            EXPECT_EQ(label->textColor(), ui::Color::opaqueWhite());
            EXPECT_EQ(label->font().pointSize(), 18);
        } else {
            auto button = std::dynamic_pointer_cast<ui::Button>(titleView);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->titleForState(ui::ControlState::Normal), c.expected);
        }
    }
    // The account settings are shared, so the mode must not carry over into later tests.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
}

TEST_F(BaseScreenTest, DestroyedScreenDisarmsMarkedRecognisersAndItsControlTargets) {
    auto screen = ZQCBaseViewController::create();
    auto holder = ui::View::create({0, 0, 100, 100});
    auto button = ui::Button::create(ui::ButtonType::Custom, {0, 0, 44, 44});
    int taps = 0;
    // The first target is tied to the screen's lifetime and the second has no owner. After the
    // screen is destroyed, one of the two should be left.
    button->addTarget(
        base::weakFrom(*screen), [&](ui::Control&, const ui::Event&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    button->addTarget([&](ui::Control&, const ui::Event&) { ++taps; }, ui::ControlEvent::TouchUpInside);
    auto marked = ui::TapGestureRecognizer::create();
    ZQCGestureRecognizerMark::identifyForGestureRecognizer(*marked);
    auto unmarked = ui::TapGestureRecognizer::create();
    // The recognisers and the button sit one level below the screen's view, so the clean-up has to
    // go down the view tree to reach them.
    holder->addGestureRecognizer(marked);
    holder->addGestureRecognizer(unmarked);
    holder->addSubview(button);
    screen->view()->addSubview(holder);
    EXPECT_FALSE(ZQCGestureRecognizerMark::isIdentifiedGestureRecognizer(*unmarked));

    // The screen's view stays in the window after the screen is gone.
    auto view = screen->view();
    // Keeping the view in the window lets the recognisers outlive the screen, so their state can
    // still be checked.
    window_->addSubview(view);
    screen.reset();

    EXPECT_FALSE(marked->isEnabled());
    // Just the marked recogniser is switched off. The other may serve someone else and must go on
    // working.
    EXPECT_TRUE(unmarked->isEnabled());
    EXPECT_EQ(button->actionsForControlEvents(ui::ControlEvent::TouchUpInside).size(), 1u);
}

TEST_F(BaseScreenTest, ForcedLoginAsksForTheLoginPageOnlyWhenNeeded) {
    zqtest::NotificationRecorder asks({ZQCAccountSettings::kShowLoginNotification});
    auto screen = ZQCBaseViewController::create();
    auto& settings = *ZQCAccountSettings::sharedSettings();

    // The account settings ask for the page a moment later.
    const double later = ZQCAccountSettings::kShowLoginDelay;
    settings.setVisitorMode(true);
    screen->checkAndForceLogin(true);
    // The request is posted after a delay, so time has to pass before a count of zero means
    // anything.
    time_.advance(later);
    EXPECT_EQ(asks.posts().size(), 0u) << "visitors allowed";
    screen->checkAndForceLogin(false);
    time_.advance(later);
    EXPECT_EQ(asks.posts().size(), 1u) << "visitor, nobody logged in";
    // Visitor mode is switched off so that the next check covers a plain logged-in user.
    settings.setVisitorMode(false);

    zqtest::TestLogin login("1001");
    screen->checkAndForceLogin(false);
    time_.advance(later);
    // The count stays at the one post from the visitor case.
    EXPECT_EQ(asks.posts().size(), 1u) << "logged in";
}

TEST_F(BaseScreenTest, BackButtonsDismissTheHudAndPop) {
    auto middle = ZQCBaseViewController::create();
    auto top = ZQCBaseViewController::create();
    push(middle);
    push(top);
    ZQCCategory::setBackButtonNotPressedStyle(*top);
    // The HUD is up before the tap, so finding it hidden afterwards shows that the button
    // dismissed it.
    ZQCProgressHUD::show();
    // The back button is a custom view inside the bar item, so the tap is sent to that view.
    auto back = std::dynamic_pointer_cast<ui::Button>(top->navigationItem()->leftBarButtonItem()->customView());
    ASSERT_NE(back, nullptr);
    back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(1);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Hidden);
    EXPECT_EQ(navigation_->topViewController(), middle);

    // By now the middle screen is on top. Its button goes back to the root, which leaves one
    // screen on the stack.
    ZQCCategory::setBackToRootButtonNotPressedStyle(*middle);
    back = std::dynamic_pointer_cast<ui::Button>(middle->navigationItem()->leftBarButtonItem()->customView());
    back->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    time_.advance(1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

} // namespace
