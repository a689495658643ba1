/*
 * Taps the lock button of a personal page and checks the value sent to the server, the toast and
 * the stored permission. A tap disables the button, sends the next value and frees the button once
 * the answer is in; the permission manager changes only if the server accepted. That manager is
 * shared by all screens, so the fixture sets the friend permission back to 0 around each test. A
 * stored 0 appears on the screen as 1.
 */
#include "app/uifoundation/ZQCPersonalPermissionViewController.h"
#include "app/models/UserModelFixture.h"
#include "app/services/ZQCPermissionManager.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/ui/controls/Button.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The friends list's lock, as the personal pages subclass the screen.
class FriendListPermissionScreen : public ZQCPersonalPermissionViewController {
public:
    static std::shared_ptr<FriendListPermissionScreen> create() {
        return std::shared_ptr<FriendListPermissionScreen>(new FriendListPermissionScreen());
    }
    // Has to match the operation name used in SetUp() and TearDown(), or the tests would reset a
    // different permission from the one they change.
    std::optional<std::string> getOperationName() const override { return std::string("friend"); }
};

class PermissionScreenTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        ZQCPermissionManager::sharedInstance()->setPermissionForOperation("friend", 0);
    }
    void TearDown() override {
        // Undone before the base fixture is taken down, in the reverse order of SetUp().
        ZQCPermissionManager::sharedInstance()->setPermissionForOperation("friend", 0);
        UserModelFixture::TearDown();
    }

    // Taps the lock and waits for the answer to reach the screen.
    void tap(FriendListPermissionScreen& screen) {
        screen.permissionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
        // The button must be locked as soon as it is tapped, which makes its release below a sure
        // sign that the answer has arrived. A failed ASSERT in here leaves only this helper, not
        // the test.
        EXPECT_FALSE(screen.permissionButton()->isEnabled());
        ASSERT_TRUE(runUntil([&] { return screen.permissionButton()->isEnabled(); }));
    }
};

TEST_F(PermissionScreenTest, ThreeAcceptedTapsComeBackToTheStart) {
    replyJson("/c/c/friend/setprivate");
    auto screen = FriendListPermissionScreen::create();
    screen->loadViewIfNeeded();
    EXPECT_EQ(screen->currentPermission(), 1);
    std::vector<std::string> toasts;
    std::vector<std::string> sent;
    for (int i = 0; i < 3; ++i) {
        // Drops the previous round's request, so that requestTo() finds the one sent by this tap.
        server_.clearRecords();
        tap(*screen);
        sent.push_back(requestTo("/c/c/friend/setprivate").formValue("val").value_or(""));
        toasts.push_back(ZQCProgressHUD::current().text);
        EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Success);
    }
    // The value sent is the one being moved to, not the current one: 1 goes to 2, 2 to 3, and 3
    // wraps round to 1.
    EXPECT_EQ(sent, (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(toasts, (std::vector<std::string>{"好友可见", "完全隐藏", "完全公开"}));
    EXPECT_EQ(ZQCPermissionManager::sharedInstance()->getFriendPermission(), 1);
}

TEST_F(PermissionScreenTest, AFailedChangeKeepsTheValueAndFreesTheButton) {
    // The request itself is answered; the refusal is in the error_code of the body.
    replyJson("/c/c/friend/setprivate", R"({"error_code": "1", "error_msg": "busy"})");
    auto screen = FriendListPermissionScreen::create();
    screen->loadViewIfNeeded();
    auto before = screen->permissionButton()->imageForState(ui::ControlState::Normal);
    tap(*screen);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCPersonalPermissionViewController::kFailedToast);
    EXPECT_EQ(screen->currentPermission(), 1);
    EXPECT_EQ(screen->permissionButton()->imageForState(ui::ControlState::Normal), before);
}

// Both screens load while the value is 1. The first tap makes it 2, and the second screen must go
// on from that shared 2 to reach 3; going on from the 1 it loaded with would end at 2.
TEST_F(PermissionScreenTest, TwoScreensEachHearTheirOwnAnswer) {
    replyJson("/c/c/friend/setprivate");
    auto first = FriendListPermissionScreen::create();
    auto second = FriendListPermissionScreen::create();
    first->loadViewIfNeeded();
    second->loadViewIfNeeded();
    tap(*first);
    tap(*second);
    EXPECT_TRUE(first->permissionButton()->isEnabled());
    EXPECT_EQ(ZQCPermissionManager::sharedInstance()->getFriendPermission(), 3);
}

} // namespace
