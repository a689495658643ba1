/*
 * Drives the page that confirms a user name after a social login, from its first layout to the
 * closing of the login stack, and checks which server answers count as a filled login. The fixture
 * presents a navigation stack over a root controller, and `show` pushes the page onto it.
 * `loginHandled` then posts the notification the page reacts to: it reports the login's source,
 * uploads a portrait if one was picked, and dismisses the stack. Tests read the outcome from the
 * fake server's requests, the progress HUD and the statistics records, all of which are filled
 * while the main loop runs.
 */
#include "app/models/UserModelFixture.h"

#include "app/login/ZQCFilledNameLogin.h"
#include "app/login/ZQCLoginNotifications.h"
#include "app/login/ZQCThirdLoginConfirmViewController.h"
#include "app/photos/ZQCImagePickerController.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/mvc/MXPExtensionJSON.h"
#include "mxp/ui/controls/MXPTextField.h"

#include "platform/base/NotificationCenter.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <chrono>

#include <memory>
#include <string>
#include <vector>

namespace {

// Only the type varies between tests, because it decides the `type_val` of the source report and
// the statistics key. The uid matches the one the filled-login test at the end expects.
PAQILoginModel socialLogin(const char* oauthType) {
    PAQILoginModel login;
    login.uid = "3001";
    login.nxuss = "ticket-3001";
    login.ptoken = "ptoken-3001";
    login.displayname = "小明";
    login.oauthType = oauthType;
    return login;
}

// The confirmation page in a login stack presented over the window, the
// forum peer answering the user-source report and the portrait upload.
class ZQCThirdLoginConfirmTest : public zqtest::UserModelFixture {
protected:
    // The window list is emptied before the window is created, so that a window left by an earlier
    // test cannot become the key window or receive this test's touches.
    void SetUp() override {
        UserModelFixture::SetUp();
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        root_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(root_);
        window_->makeKeyAndVisible();
        login();
    }
    // The stack is dismissed while root and window still exist, and `settle` lets work in progress
    // finish before they are released. The simulated network status is shared by the whole
    // process, so it goes back to WiFi here; otherwise the test without a network would affect
    // those after it.
    void TearDown() override {
        root_->dismissViewController(false);
        settle();
        stack_.reset();
        root_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        logout();
        UserModelFixture::TearDown();
    }

    // The page needs a stack that is really presented, since closing is observed as the root no
    // longer presenting it. Waiting for the transition to end matters because later steps rely on
    // the page being the top controller. The check is an EXPECT because a fatal ASSERT cannot be
    // used in a function that returns a value.
    std::shared_ptr<ZQCThirdLoginConfirmViewController> show(const PAQILoginModel& login) {
        stack_ = ui::NavigationController::create(ui::ViewController::create());
        root_->presentViewController(stack_, false);
        auto page = ZQCThirdLoginConfirmViewController::pushThirdLoginConfirmViewController(stack_, login);
        EXPECT_TRUE(runUntil([&] { return stack_->topViewController() == page && !stack_->isTransitioning(); }));
        return page;
    }
    // Lets what is under way arrive for a moment, for what must not happen.
    static void settle() {
        // The condition can't become true, so the loop runs for the full 300 ms. A shorter wait
        // could let an unwanted request or dismissal slip past the checks that follow.
        zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(300));
    }
    bool stackShown() const { return root_->presentedViewController() == stack_; }
    static void loginHandled() {
        base::NotificationCenter::defaultCenter().post(ZQCLoginNotifications::kHandlePAQIModelSuccess);
    }
    // Keeps just the two keys for social logins, in the order they were recorded, so that other
    // entries in the shared log don't disturb an exact comparison.
    static std::vector<std::string> stats() {
        std::vector<std::string> keys;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
            if (record.text == "c10015" || record.text == "c10145")
                keys.push_back(record.text);
        }
        return keys;
    }

    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> root_;
    std::shared_ptr<ui::NavigationController> stack_;
};

TEST_F(ZQCThirdLoginConfirmTest, ThePageOffersTheSocialAccountsName) {
    // Without a stack to push onto, the call gives back no page.
    EXPECT_FALSE(ZQCThirdLoginConfirmViewController::pushThirdLoginConfirmViewController(nullptr, socialLogin("15")));
    auto page = show(socialLogin("15"));
    EXPECT_EQ(page->nameTextField()->text(), "小明");
    EXPECT_EQ(page->nameTextField()->placeholder(), ZQCThirdLoginConfirmViewController::kPlaceholder);
    EXPECT_EQ(page->headerImageView()->type(), ZQCThirdLoginConfirmViewController::kPortraitType);
    EXPECT_EQ(page->headerImageView()->frame().size.width, 70);
    EXPECT_FALSE(page->pickedPortrait());
}

TEST_F(ZQCThirdLoginConfirmTest, TheTitleThePlaceholderAndTheNameShowWhole) {
    // Measured in the real fonts: the bar's title button is too narrow for
    // this title in bold 18.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // The engine scope above has to exist before the page does, so that title, placeholder and
    // name are measured with real fonts from the start.
    auto login = socialLogin("15");
    login.displayname = "小明同学";
    auto page = show(login);

    auto title = std::dynamic_pointer_cast<ui::Button>(page->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleForState(ui::ControlState::Normal), ZQCThirdLoginConfirmViewController::kTitle);
    const double needed = title->sizeThatFits({}).width;
    // Guards the next check: if the title fitted in 70 points, a button of that width would pass
    // and prove nothing.
    EXPECT_GT(needed, 70);
    EXPECT_GE(title->frame().width(), needed);
    // The bar keeps it whole and centred.
    stack_->navigationBar()->layoutIfNeeded();
    EXPECT_NEAR(title->frame().midX(), stack_->navigationBar()->bounds().midX(), 1);

    // No portrait from the social account: the large person placeholder.
    const auto& portrait = page->headerImageView();
    ASSERT_TRUE(portrait->getPlaceHolder());
    // Both sides are pointers, so the view must show the very placeholder object, not an equal
    // picture.
    EXPECT_EQ(portrait->image(), portrait->getPlaceHolder());
    // Subtracting half of the width of 70 centres the portrait: in a view 320 points wide it spans
    // x = 125 to 195.
    EXPECT_EQ(portrait->frame(), ui::Rect(page->view()->bounds().midX() - 35, 40, 70, 70));
    EXPECT_FALSE(page->pickedPortrait());

    EXPECT_EQ(page->nameTextField()->text(), "小明同学");
    // A margin of 12 on either side makes the field 24 narrower than the page, for example 296 in
    // a view of 320.
    EXPECT_EQ(page->nameTextField()->frame(), ui::Rect(12, 150, page->view()->bounds().width() - 24, 31));
}

TEST_F(ZQCThirdLoginConfirmTest, NoNameOrNoNetworkSendsNothing) {
    auto page = show(socialLogin("15"));
    // Three spaces are not an empty string, yet they have to count as no name.
    page->nameTextField()->setText("   ");
    page->onFinish();
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCThirdLoginConfirmViewController::kEmptyNameText);

    // The valid name is put back first, so that the missing network is the one reason left for
    // refusing.
    page->nameTextField()->setText("小明");
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    // Gives the status change time to reach its observers before `onFinish` asks about the
    // network.
    settle();
    page->onFinish();
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Attention);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCThirdLoginConfirmViewController::kNoNetworkText);
}

TEST_F(ZQCThirdLoginConfirmTest, FillErrorsAndStatisticsKeys) {
    struct Case {
        int64_t number;
        const char* text;
    };
    const Case cases[] = {{160100, "用户名为空"},
                          {160110, "用户名格式错误"},
                          {160111, "用户名已被占用"},
                          {160105, "用户名不可用"},
                          {160000, "您的网络有些问题，请稍后再试"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_STREQ(ZQCThirdLoginConfirmViewController::fillNameErrorText(c.number), c.text);
    }
    EXPECT_STREQ(ZQCThirdLoginConfirmViewController::statKeyForOauthType(std::string("42")), "c10145");
    EXPECT_STREQ(ZQCThirdLoginConfirmViewController::statKeyForOauthType(std::string("15")), "c10015");
    // A type without a key and a missing type both give a null pointer, which callers have to
    // expect before they use the text.
    EXPECT_EQ(ZQCThirdLoginConfirmViewController::statKeyForOauthType(std::string("2")), nullptr);
    EXPECT_EQ(ZQCThirdLoginConfirmViewController::statKeyForOauthType(std::nullopt), nullptr);
}

TEST_F(ZQCThirdLoginConfirmTest, AHandledLoginReportsTheSourceWithoutThePlaceholderAndCloses) {
    replyJson("/c/c/user/addUserAttr");
    // The upload gets an answer although none should be sent, so a mistaken request would still be
    // recorded and the stack could still close; the request list then shows the mistake.
    replyJson("/c/c/img/portrait");
    auto page = show(socialLogin("15"));
    loginHandled();
    // `type_val` is the login's own type, here 15, the same value that selects the key c10015
    // checked below.
    expectForm(requestTo("/c/c/user/addUserAttr"), {{"type", "1"}, {"type_val", "15"}});
    ASSERT_TRUE(runUntil([&] { return !stackShown(); }));
    // Nothing was picked: the placeholder is no portrait of the user's.
    EXPECT_TRUE(server_.requestsTo("/c/c/img/portrait").empty());
    EXPECT_EQ(stats(), std::vector<std::string>{"c10015"});
}

TEST_F(ZQCThirdLoginConfirmTest, APickedPortraitIsUploaded) {
    replyJson("/c/c/user/addUserAttr");
    replyJson("/c/c/img/portrait", R"({"error_code": "0", "info": {}})");
    auto page = show(socialLogin("42"));
    // Hands over a picture through the overload the chooser calls, without opening any sheet. The
    // overload without arguments, used in the tap test, returns the chooser itself.
    page->imagePickerController(ui::Image::create(ui::Bitmap::create(8, 8).value()));
    ASSERT_TRUE(page->pickedPortrait());
    loginHandled();
    requestTo("/c/c/img/portrait");
    ASSERT_TRUE(runUntil([&] { return !stackShown(); }));
    EXPECT_EQ(stats(), std::vector<std::string>{"c10145"});
}

TEST_F(ZQCThirdLoginConfirmTest, ATapOnThePortraitOffersTheChooserAndTheNameTakesTheKeyboardBack) {
    zqtest::VirtualTime time;
    std::shared_ptr<const ui::Image> offered = ui::Image::create(ui::Bitmap::create(8, 8).value());
    std::vector<bool> editing;
    // Stands in for the system's picture dialog. It answers at once with whatever `offered` holds
    // at that moment, so the loop below can change the answer between taps.
    ZQCImagePickerController::setPicturePicker([&](const std::shared_ptr<ui::ViewController>&,
                                                   ZQCImagePickerController::Source, bool allowEditing,
                                                   ZQCImagePickerController::Chosen chosen) {
        editing.push_back(allowEditing);
        chosen(offered);
    });
    // The hook is static and refers to local variables. Declared after them, this guard is
    // destroyed before them and removes the hook even when an ASSERT leaves the test early.
    struct Unhook {
        ~Unhook() { ZQCImagePickerController::setPicturePicker({}); }
    } unhook;
    auto page = show(socialLogin("15"));
    // No chooser exists until the portrait is first tapped.
    EXPECT_FALSE(page->imagePickerController());
    const auto& portrait = page->headerImageView();
    // The touch injector and the sheet's source rectangle both work in these coordinates, so one
    // conversion serves the tap and the later comparison.
    const ui::Rect onScreen = portrait->convertRectToView(portrait->bounds(), nullptr);
    ui::TouchInjector touches;
    // The picture chosen, then the library left without one.
    const std::shared_ptr<const ui::Image> picture = offered;
    for (const auto& answer : {picture, std::shared_ptr<const ui::Image>()}) {
        SCOPED_TRACE(answer ? "chosen" : "cancelled");
        offered = answer;
        // Takes the keyboard away from the field first; otherwise the check that it is first
        // responder again would hold without the page doing anything.
        page->nameTextField()->resignFirstResponder();
        touches.tap({onScreen.midX(), onScreen.midY()});
        ASSERT_TRUE(page->imagePickerController());
        const auto sheets = ui::ActionSheet::visibleSheets();
        // One sheet in each round also shows that the sheet of the round before has gone.
        ASSERT_EQ(sheets.size(), 1u);
        EXPECT_EQ(sheets[0]->title(), ZQCThirdLoginConfirmViewController::kPickerTitle);
        // No camera here and no delete entry: the library and the cancel.
        ASSERT_EQ(sheets[0]->numberOfButtons(), 2);
        EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), "选择一张照片");
        EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), "取消");
        EXPECT_EQ(sheets[0]->sourceRect(), onScreen);
        sheets[0]->tapButton(0);
        EXPECT_TRUE(page->nameTextField()->isFirstResponder());
        // Compared with `picture`, not with `answer`: in the second round the library returns
        // null, and the portrait chosen earlier must remain.
        EXPECT_EQ(page->pickedPortrait(), picture);
    }
    // One chooser for the page, which lets the user crop.
    EXPECT_EQ(editing, (std::vector<bool>{true, true}));
}

TEST_F(ZQCThirdLoginConfirmTest, WithoutASocialTypeTheStackStillCloses) {
    // With an empty type there is no source to report, so the page goes straight to closing the
    // stack.
    auto page = show(socialLogin(""));
    loginHandled();
    ASSERT_TRUE(runUntil([&] { return !stackShown(); }));
    EXPECT_TRUE(server_.requestsTo("/c/c/user/addUserAttr").empty());
}

TEST_F(ZQCThirdLoginConfirmTest, AFailedReportKeepsThePageWithTheServersMessage) {
    replyJson("/c/c/user/addUserAttr", R"({"error_code": "5", "error_msg": "不行"})");
    auto page = show(socialLogin("15"));
    loginHandled();
    ASSERT_TRUE(runUntil([] { return ZQCProgressHUD::current().kind == ZQCProgressHUD::Kind::Error; }));
    EXPECT_FALSE(ZQCProgressHUD::current().text.empty());
    EXPECT_TRUE(stackShown());
    // No key is recorded for a failed report, so the statistics count reports that succeeded and
    // not attempts.
    EXPECT_TRUE(stats().empty());
}

TEST_F(ZQCThirdLoginConfirmTest, APageUnderAnotherDoesNothing) {
    auto page = show(socialLogin("15"));
    // Covers the page with another controller. The notification still arrives, but a page that is
    // not on top must neither report nor close the stack.
    stack_->pushViewController(ui::ViewController::create(), false);
    loginHandled();
    settle();
    EXPECT_TRUE(stackShown());
    EXPECT_TRUE(server_.requestsTo("/c/c/user/addUserAttr").empty());
}

TEST(ZQCFilledNameLogin, OnlyAnAnswerForTheFilledLoginWithItsTicketsCounts) {
    struct Case {
        const char* name;
        const char* json;
        bool taken;
    };
    // Every refused row differs from the complete one in a single field, so a failure names the
    // check that broke. The numeric uid shows that 3001 and "3001" are taken as the same account.
    const Case cases[] = {
        {"complete", R"({"uid": "3001", "uname": "ming", "nxuss": "t", "ptoken": "p"})", true},
        {"a numeric uid", R"({"uid": 3001, "uname": "ming", "nxuss": "t", "ptoken": "p"})", true},
        {"another account", R"({"uid": "3002", "uname": "ming", "nxuss": "t", "ptoken": "p"})", false},
        {"no ticket", R"({"uid": "3001", "uname": "ming", "ptoken": "p"})", false},
        {"no pass token", R"({"uid": "3001", "uname": "ming", "nxuss": "t"})", false},
        {"an empty name", R"({"uid": "3001", "uname": "", "nxuss": "t", "ptoken": "p"})", false},
        {"no uid", R"({"uname": "ming", "nxuss": "t", "ptoken": "p"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = MXPExtension::JSONValue(c.json);
        auto answer = parsed.dictionary();
        EXPECT_EQ(ZQCFilledNameLogin::filledLogin(answer, std::string("3001")).has_value(), c.taken);
    }
    auto complete = MXPExtension::JSONValue(R"({"uid": "3001", "uname": "m", "nxuss": "t", "ptoken": "p"})");
    // With no expected uid there is nothing to match, so even a complete answer is refused.
    EXPECT_FALSE(ZQCFilledNameLogin::filledLogin(complete.dictionary(), std::nullopt));
}

} // namespace
