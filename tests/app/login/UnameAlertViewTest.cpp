// The older missing-user-name alert against the peer: it checks and fills
// names through the account adapter, shows each answer and lays out the
// suggested names in its own panel.
#include "app/models/UserModelFixture.h"

#include "app/account/LoginData.h"
#include "app/account/UnameData.h"
#include "app/login/UnameAlertView.h"
#include "app/login/ZQCNoUserNameAlertView.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "peer/ShellCommands.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Stored in the login data as NXUSS; the check request must carry the same value.
constexpr const char* kTicket = "ticket-u1";

class UnameAlertViewTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        peer::ShellCommands::install(server_, kSignSuffix);
        // Filled in before the alert is created, since the alert is handed this login data.
        login_->user = base::Dictionary::create({{"NXUSS", kTicket}});
        alert_ = UnameAlertView::create(login_, std::string("tia"));
        auto& center = base::NotificationCenter::defaultCenter();
        // The callback captures the fixture, so its token is kept in a member and released at the
        // start of tear-down. A notice without matching data is recorded as a null entry, which is
        // why tests check the pointer before using it.
        filled_ =
            center.addObserver(UnameAlertView::kFillUnameSuccessNotice, nullptr,
                               [this](const base::Notification& n) { fills_.push_back(n.objectAs<UnameData>()); });
    }
    void TearDown() override {
        filled_.reset();
        alert_.reset();
        // The simulated status goes first and the service after it, so that neither carries an
        // outage into the next test.
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        zqtest::UserModelFixture::TearDown();
    }

    // A hidden label counts as no error, whatever text it may still hold.
    std::string error() const { return alert_->errorLabel()->isHidden() ? "" : alert_->errorLabel()->text(); }
    // A running spinner or either button being disabled means that a call is under way.
    bool idle() const {
        return !alert_->indicator()->isAnimating() && alert_->checkName()->isEnabled() &&
               alert_->sendBtn()->isEnabled();
    }
    void waitIdle() {
        // A timeout ends this helper and marks the test as failed, but the test carries on with
        // the lines after the call.
        ASSERT_TRUE(runUntil([&] { return idle(); }));
    }
    std::vector<std::shared_ptr<ui::Button>> nameButtons() const {
        std::vector<std::shared_ptr<ui::Button>> found;
        for (const auto& child : alert_->alertView()->subviews()) {
            auto button = std::dynamic_pointer_cast<ui::Button>(child);
            // The tag threshold separates the suggested names from the panel's other buttons. The
            // result keeps the order of the subviews, so index 1 is the second suggestion.
            if (button && button->tag() >= UnameAlertView::kNameButtonTag)
                found.push_back(button);
        }
        return found;
    }
    double panelHeight() const { return alert_->alertView()->frame().height(); }

    std::shared_ptr<LoginData> login_ = std::make_shared<LoginData>();
    std::shared_ptr<UnameAlertView> alert_;
    std::shared_ptr<base::ObserverToken> filled_;
    std::vector<std::shared_ptr<UnameData>> fills_;
};

// A given name is put into the greeting and a general one is used without it. The height of 190 is
// that of the panel without suggestions, to which later tests expect it to return.
TEST_F(UnameAlertViewTest, GreetsAndStandsWhereItsPanelBelongs) {
    EXPECT_EQ(alert_->nameLabel()->text(), "Hi,tia:");
    EXPECT_EQ(UnameAlertView::create()->nameLabel()->text(), "Hi,亲爱的吧友:");
    EXPECT_EQ(alert_->alertView()->frame().minX(), UnameAlertView::kPanelLeft);
    EXPECT_EQ(alert_->alertFrameHeight(), 190);
    EXPECT_TRUE(alert_->errorLabel()->isHidden());
    EXPECT_TRUE(alert_->indicator()->isHidden());
    EXPECT_TRUE(alert_->viewWithTag(UnameAlertView::kBackgroundTag));
}

// Follows one alert through its whole course: a taken name, the choice of a suggestion, a free
// name and the fill. The steps build on one another, as the name chosen in the middle is the one
// filled at the end.
TEST_F(UnameAlertViewTest, ATakenNameBringsSuggestionsAFreeOneTakesThemAwayAndAFillIsAnnounced) {
    alert_->unameText()->setText("摄影师");
    alert_->checkUname();
    // Busy beside the pressed button until the answer.
    EXPECT_EQ(alert_->checkName()->titleForState(ui::ControlState::Normal).value_or("?"), " ");
    EXPECT_FALSE(alert_->checkName()->isEnabled());
    EXPECT_TRUE(alert_->indicator()->isAnimating());
    waitIdle();
    // Takes the last check request, so it has to come before the second check further down.
    expectForm(server_.requestsTo("/c/s/detectuname").back(), {{"un", "摄影师"}, {"NXUSS", kTicket}});
    EXPECT_EQ(error(), "用户名已被注册");
    const auto buttons = nameButtons();
    ASSERT_EQ(buttons.size(), 3u);
    // The suggestions push the buttons down and make the panel grow; send and back stay level with
    // each other.
    EXPECT_GT(panelHeight(), 190);
    EXPECT_GE(alert_->sendBtn()->frame().minY(), buttons.back()->frame().maxY());
    EXPECT_EQ(alert_->backBtn()->frame().minY(), alert_->sendBtn()->frame().minY());

    // A tap puts the name into the field and marks that name alone.
    alert_->nameClick(*buttons[1]);
    EXPECT_EQ(alert_->unameText()->text(), "摄影师2015");
    // The mark is an image on the button: present at index 1 and absent at 0 and 2.
    for (size_t i = 0; i < buttons.size(); ++i)
        EXPECT_EQ(buttons[i]->imageForState(ui::ControlState::Normal) != nullptr, i == 1) << i;

    alert_->checkUname();
    waitIdle();
    EXPECT_EQ(error(), ZQCNoUserNameAlertView::kNameFreeText);
    EXPECT_TRUE(nameButtons().empty());
    EXPECT_EQ(panelHeight(), 190);
    EXPECT_EQ(alert_->checkName()->titleForState(ui::ControlState::Normal).value_or("?"), "检测用户名");

    alert_->sendUname();
    EXPECT_FALSE(alert_->checkName()->isEnabled());
    EXPECT_EQ(alert_->sendBtn()->titleForState(ui::ControlState::Normal).value_or("?"), " ");
    waitIdle();
    // Exactly one notice has to arrive, and neither of the two checks before may have caused one.
    ASSERT_EQ(fills_.size(), 1u);
    ASSERT_TRUE(fills_[0] && fills_[0]->userDict);
    EXPECT_EQ(fills_[0]->userDict->get("name"), base::Value("摄影师2015"));
    EXPECT_EQ(alert_->sendBtn()->titleForState(ui::ControlState::Normal).value_or("?"), "确定");
}

TEST_F(UnameAlertViewTest, AFailedCallShowsTheNetworkTextAndNeverASuccess) {
    // Replaces both peer answers with a 502 and a body that is not JSON, so the failure lies in
    // the transport and not in an error code.
    for (const char* path : {"/c/s/detectuname", "/c/s/filluname"})
        server_.route(path, [](const peer::Request&) { return peer::Response::text("gone", 502); });
    struct Case {
        const char* name;
        std::function<void(UnameAlertView&)> press;
    };
    const Case kCases[] = {
        {"check",
         [](UnameAlertView& a) {
             a.checkUname();
         }},
        {"fill",
         [](UnameAlertView& a) {
             a.sendUname();
         }},
    };
    // A name has to be typed, or the empty-field text would appear and no call would go out.
    alert_->unameText()->setText("新名字丁");
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        c.press(*alert_);
        waitIdle();
        EXPECT_EQ(error(), ZQCNoUserNameAlertView::kNetworkText);
        EXPECT_TRUE(alert_->indicator()->isHidden());
    }
    EXPECT_TRUE(fills_.empty());
}

// Each case has a single obstacle: a name without network, then a network without a name. Both
// buttons are pressed every time, so four presses have to leave the log empty.
TEST_F(UnameAlertViewTest, NothingGoesOutWithoutNetworkOrWithoutAName) {
    struct Case {
        const char* name;
        bool reachable;
        const char* typed;
        const char* shown;
    };
    const Case kCases[] = {
        {"no network", false, "新名字戊", ZQCNoUserNameAlertView::kNetworkText},
        {"empty field", true, "", ZQCNoUserNameAlertView::kEmptyNameText},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        net::Reachability::setSimulatedStatus(c.reachable ? net::NetworkStatus::ReachableViaWiFi
                                                          : net::NetworkStatus::NotReachable);
        // Reset after the status is set, so that the service does not go on with what it knew in
        // the previous case.
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        alert_->unameText()->setText(c.typed);
        alert_->checkUname();
        alert_->sendUname();
        EXPECT_EQ(error(), c.shown);
        // Checked without waiting, because a press that sends nothing must not leave the alert
        // busy.
        EXPECT_TRUE(idle());
    }
    EXPECT_TRUE(server_.requestsTo("/c/s/detectuname").empty());
    EXPECT_TRUE(server_.requestsTo("/c/s/filluname").empty());
}

// Passes the names in directly, so the layout is tested without a call to the peer.
TEST_F(UnameAlertViewTest, ManyNamesWrapIntoRowsInsideThePanelAndNoneBringsItBack) {
    auto names = base::Array::create();
    for (int i = 0; i < 9; ++i)
        names->add(base::Value("很长的建议用户名" + std::to_string(i)));
    alert_->showUnameList(names);
    const auto buttons = nameButtons();
    ASSERT_EQ(buttons.size(), 9u);
    // Buttons in one row share their top edge, so the number of distinct values is the number of
    // rows; more than 2 means at least three.
    std::set<double> rows;
    for (const auto& button : buttons) {
        rows.insert(button->frame().minY());
        // A name's label carries its button's tag minus 1000. Its right edge is measured inside
        // the panel, hence the comparison with the panel's width and not its position.
        auto label = alert_->alertView()->viewWithTag(button->tag() - 1000);
        ASSERT_TRUE(label);
        EXPECT_LE(label->frame().maxX(), alert_->alertView()->frame().width()) << button->tag();
    }
    EXPECT_GT(rows.size(), 2u);
    const double listBottom = alert_->sendBtn()->frame().minY();
    EXPECT_GT(listBottom, *rows.rbegin());
    // Laid out in whole points.
    EXPECT_NEAR(panelHeight(), 190 + listBottom - (alert_->errorLabel()->frame().maxY() + 5), 1.0);

    // A null list stands for no suggestions: the buttons go, and both the panel and the send
    // button return to their places.
    alert_->showUnameList(nullptr);
    EXPECT_TRUE(nameButtons().empty());
    EXPECT_EQ(panelHeight(), 190);
    EXPECT_EQ(alert_->sendBtn()->frame().minY(), alert_->errorLabel()->frame().maxY() + 10);
}

TEST_F(UnameAlertViewTest, BackRemovesTheAlertBeforeItTells) {
    // Gives the alert a superview to leave; without one the check in the observer would hold from
    // the start.
    auto holder = ui::View::create(ui::Rect(0, 0, 320, 640));
    holder->addSubview(alert_);
    // Starts as false, so the test also fails when the notice never comes.
    bool removedFirst = false;
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        UnameAlertView::kFillUnameBackNotice, nullptr,
        [&](const base::Notification&) { removedFirst = !alert_->superview(); });
    // The superview is read while the notice is being delivered, so removing the alert after
    // posting would be caught.
    alert_->backClick();
    EXPECT_TRUE(removedFirst);
}

// A picture of the alert over a window, with the names the peer suggests
// for a taken one and the second one chosen.
TEST_F(UnameAlertViewTest, PictureWithTheNamesSuggestedForATakenOne) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // Laid out anew with the real fonts.
    alert_ = UnameAlertView::create(login_, std::string("tia"));
    auto window = ui::Window::create({0, 0, 768, 1024});
    window->makeKeyAndVisible();
    window->addSubview(alert_);
    alert_->unameText()->setText("摄影师");
    alert_->checkUname();
    waitIdle();
    ASSERT_EQ(nameButtons().size(), 3u);
    alert_->nameClick(*nameButtons()[1]);
    window->layoutIfNeeded();
    zqtest::writeScreenPicture("login", "missing-user-name-alert-older");
    // The fixture keeps the alert until tear-down, so it is taken off the window before the window
    // is dropped.
    alert_->removeFromSuperview();
    window.reset();
    ui::WindowList::resetForTesting();
}

} // namespace
