/*
 * Sets up the create-group wizard for tests and offers the steps they share: building permissions
 * and a start item, finding the screen on top, tapping, and reading toasts, statistics and
 * collected fields. The tap helpers let virtual time run on afterwards, so a test can look at the
 * next screen at once. The location, statistics and keyboard state is shared by the whole process,
 * and the fixture resets it before each test.
 */
#pragma once

#include "app/groups/ZQCCreateGroupFlowBaseViewController.h"

#include "app/items/ZQCCreateGroupFlowStartItem.h"
#include "app/support/TestLogin.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/services/ZQCLocator.h"

#include "platform/services/LocationManager.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zqtest {

// The create-group wizard on virtual time with a logged-in user whose
// device can be located.
class CreateGroupTest : public ScreenTest {
protected:
    // login_ is a member, so the user is already logged in when these resets run, and stays so
    // until the destructor body is done.
    CreateGroupTest() {
        services::LocationManager::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ui::Keyboard::resetForTesting();
    }
    ~CreateGroupTest() override {
        ui::Keyboard::resetForTesting();
        ZQCLocator::sharedInstance()->resetForTesting();
        services::LocationManager::resetForTesting();
    }

    // Flags are the texts "1" and "0", not booleans. Other fields, such as canCreateNormalNum, are
    // left for the test to fill in.
    static std::shared_ptr<ZQCIMGroupPermItem> perm(bool owner, bool normal, bool official, bool personal) {
        auto item = std::make_shared<ZQCIMGroupPermItem>();
        item->isForumOwner = owner ? "1" : "0";
        item->canCreateNormalGroup = normal ? "1" : "0";
        item->canCreateOfficalGroup = official ? "1" : "0";
        item->canCreatePersonalGroup = personal ? "1" : "0";
        return item;
    }

    // Pass std::nullopt as entrance for a start that names none; leaving it out gives "mygp".
    static std::shared_ptr<ZQCCreateGroupFlowStartItem> start(std::optional<std::string> forumId,
                                                              std::shared_ptr<ZQCIMGroupPermItem> permissions,
                                                              std::optional<std::string> entrance = "mygp") {
        auto item = ZQCCreateGroupFlowStartItem::createGroupFlowStartItemWithForumID(std::move(forumId),
                                                                                     std::move(permissions));
        item->fromEntrance = std::move(entrance);
        return item;
    }

    // Null when the stack is empty or another kind of screen is on top, so check the result before
    // use.
    template <class Screen> std::shared_ptr<Screen> top() const {
        return std::dynamic_pointer_cast<Screen>(navigation_->topViewController());
    }

    std::shared_ptr<ZQCCreateGroupFlowBaseViewController> topStep() const {
        return top<ZQCCreateGroupFlowBaseViewController>();
    }

    // Lets pushes and animations finish, short of a toast's end.
    void settle() { time_.advance(0.5); }

    // Taps the middle of the view: one of 100 by 40 is touched at {50, 20} in its own coordinates,
    // converted with no target view into those the injector uses.
    void tapView(const ui::View& view) {
        touches_.tap(view.convertPointToView({view.bounds().width() / 2, view.bounds().height() / 2}, nullptr));
        settle();
    }

    // A failed assertion here returns from this helper only and the test runs on, so callers
    // should still check which screen came up.
    void tapRightButton() {
        auto step = topStep();
        ASSERT_TRUE(step && step->rightItemButton());
        tapView(*step->rightItemButton());
    }

    // Gives "" when no toast is showing.
    std::string toastText() const {
        return ZQCProgressHUD::isVisible() ? ZQCProgressHUD::sharedView()->stringLabel()->text() : std::string();
    }

    // Keeps only records of kind Stat with type 2. The service is emptied in the constructor, so
    // the list begins with this test.
    std::vector<std::string> loggedStats() const {
        std::vector<std::string> keys;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            if (record.kind == ZQCNewStatisticLogService::Kind::Stat && record.type == 2)
                keys.push_back(record.text);
        return keys;
    }

    // A key without a string value reads as "(none)", which keeps it apart from a stored empty
    // string.
    static std::string fieldText(const ZQCCreateGroupFlowBaseViewController& step, const char* key) {
        const std::string* text = step.paramDic()->fields->lookup(key).string();
        return text ? *text : std::string("(none)");
    }

    TestLogin login_{"4001"};
    ui::TouchInjector touches_;
};

} // namespace zqtest
