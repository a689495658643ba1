/*
 * Checks how the group-creation wizard starts and what its steps set up. Calls to
 * startCreatingGroup() pass through login, the start item, the rights and the kind of group, and
 * end in a login notice, a toast or a first screen. What was decided travels on in one parameter
 * object, which the tests read from the screen on top. The wizard is also opened through the
 * message bus, single steps are pushed directly, and the keyboard offset is checked as plain
 * arithmetic. The cases of a table share one navigation controller, so the start tables go back to
 * its root before each case.
 */
#include "app/groups/CreateGroupTestSupport.h"
#include "app/groups/ZQCCreateGroupFlowController.h"
#include "app/groups/ZQCGroupIntroduceViewController.h"
#include "app/groups/ZQCGroupNameSetViewController.h"
#include "app/groups/ZQCGroupTypeSelectViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/messageconfig/ZQCCreateGroupMessageDataConfig.h"
#include "app/services/ZQCLBSService.h"
#include "support/NotificationRecorder.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/lists/ScrollView.h"

#include <gtest/gtest.h>

namespace {

using zqtest::CreateGroupTest;

class CreateGroupFlowTest : public CreateGroupTest {};

// The rows follow the order of the decisions: login first, then a missing start item or rights
// item, then owner or member. With a forum id the normal right decides for a member, and without
// one the personal right does. In the "personal refused" row normal is true and still does not
// help.
TEST_F(CreateGroupFlowTest, StartDecisionTable) {
    enum Outcome { None, TypeSelect, Unbuilt };
    struct Case {
        const char* name;
        bool loggedIn;
        bool withItem;
        bool withPerm;
        std::optional<std::string> forumId;
        bool owner, normal, personal;
        std::optional<std::string> tip;
        Outcome screen;
        const char* toast;
        std::optional<int64_t> groupType;
    };
    const Case cases[] = {
        {"not logged in", false, true, true, "77", true, true, true, {}, None, "", {}},
        {"no start item",
         true,
         false,
         true,
         "77",
         true,
         true,
         true,
         {},
         None,
         ZQCCreateGroupFlowController::kServerErrorText,
         {}},
        {"forum without rights item",
         true,
         true,
         false,
         "77",
         true,
         true,
         true,
         {},
         None,
         ZQCCreateGroupFlowController::kServerErrorText,
         {}},
        {"personal without rights item",
         true,
         true,
         false,
         {},
         false,
         false,
         true,
         {},
         None,
         ZQCCreateGroupFlowController::kServerErrorText,
         {}},
        // An owner chooses the kind first, even with no right to any.
        {"forum owner", true, true, true, "77", true, false, false, {}, TypeSelect, "", {}},
        {"forum member allowed", true, true, true, "77", false, true, false, {}, Unbuilt, "", 3},
        {"forum member refused",
         true,
         true,
         true,
         "77",
         false,
         false,
         true,
         "你已经创建了太多群",
         None,
         "你已经创建了太多群",
         {}},
        {"forum member refused without tip", true, true, true, "77", false, false, true, "", None, "", {}},
        {"personal allowed", true, true, true, {}, true, true, true, {}, Unbuilt, "", 2},
        {"personal refused", true, true, true, {}, false, true, false, "先去升级吧", None, "先去升级吧", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The toast and the screens of the case before would otherwise be taken for the result of
        // this one.
        ZQCProgressHUD::resetForTesting();
        navigation_->popToRootViewController(false);
        settle();
        login_.logInAs(c.loggedIn ? std::optional<std::string>("4001") : std::nullopt);
        // Created anew for each case and only after the login state is set, so it counts just the
        // notices of this start.
        zqtest::NotificationRecorder logins({ZQCAccountSettings::kShowLoginNotification});

        auto permissions = c.withPerm ? perm(c.owner, c.normal, false, c.personal) : nullptr;
        // Both tip fields get the same text, so one column serves forum and personal refusals. An
        // empty string is still a value here: it is set, and the refusal then shows no text.
        if (permissions && c.tip) {
            permissions->createNormalGroupTip = c.tip;
            permissions->createPersonalGroupTip = c.tip;
        }
        auto item = c.withItem ? start(c.forumId, permissions) : nullptr;
        ZQCCreateGroupFlowController::startCreatingGroup(item, navigation_);
        settle();

        // Without a login exactly one notice is expected, and none in any other case, so a second
        // request for login would fail too.
        EXPECT_EQ(logins.count(ZQCAccountSettings::kShowLoginNotification), c.loggedIn ? 0u : 1u);
        EXPECT_EQ(toastText(), c.toast);
        auto typeSelect = top<ZQCGroupTypeSelectViewController>();
        EXPECT_EQ(typeSelect != nullptr, c.screen == TypeSelect);
        if (c.screen == None) {
            // Only the root is left, which shows that a refused start pushes no screen at all.
            EXPECT_EQ(navigation_->viewControllers().size(), 1u);
        }
        if (typeSelect) {
            // The forum is already known at this point, but groupType must be missing, because the
            // owner has yet to choose the kind on this screen.
            EXPECT_EQ(typeSelect->paramDic()->fields->lookup("forumId"), base::Value("77"));
            EXPECT_FALSE(typeSelect->paramDic()->fields->contains("groupType"));
            EXPECT_TRUE(typeSelect->paramDic()->lbsService);
        }
    }
}

// The first screen of a non-owner is the location introduction; its
// parameters are checked through the step that follows it.
TEST_F(CreateGroupFlowTest, StartFillsTheSharedParameters) {
    struct Case {
        const char* name;
        std::optional<std::string> forumId;
        std::optional<std::string> entrance;
        int64_t groupType;
    };
    const Case cases[] = {
        {"forum group from the forum list", "77", "bargp", 3},
        {"personal group from my groups", {}, "mygp", 2},
        {"no entrance sends none", {}, {}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation_->popToRootViewController(false);
        settle();
        // Not an owner, but with both the normal and the personal right, so the forum case and the
        // personal cases all get past the rights check to a step whose parameters can be read.
        auto item = start(c.forumId, perm(false, true, false, true), c.entrance);
        ZQCCreateGroupFlowController::startCreatingGroup(item, navigation_);
        settle();
        auto step = topStep();
        ASSERT_TRUE(step);
        const auto& fields = *step->paramDic()->fields;
        EXPECT_EQ(fields.lookup("groupType"), base::Value(c.groupType));
        // A value that was not given must leave its key out altogether; an empty entry would fail
        // this check.
        EXPECT_EQ(fields.contains("forumId"), c.forumId.has_value());
        EXPECT_EQ(fields.contains("page_from_dim"), c.entrance.has_value());
        if (c.entrance) {
            EXPECT_EQ(fields.lookup("page_from_dim"), base::Value(*c.entrance));
        }
        EXPECT_TRUE(step->paramDic()->imGroupPermItem);
        ASSERT_TRUE(step->paramDic()->lbsService);
        // The location service has to be under way by the first step, not merely created.
        EXPECT_NE(step->paramDic()->lbsService->state(), ZQCLBSService::kNotStarted);
    }
}

TEST_F(CreateGroupFlowTest, BusCommandOpensTheWizard) {
    // The handler must be registered before the message is sent below. The rights make the user an
    // owner, so the type selection is the screen to expect.
    ZQCCreateGroupFlowController::registerTasks(*MXPMessageManager::sharedInstance());
    auto config = ZQCCreateGroupMessageDataConfig::buildWithNavigationController(
        navigation_, start("77", perm(true, true, true, false)));
    MXPMessageManager::sharedInstance()->sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCCreateGroupMessageDataConfig::kOpenCommand, base::Value(config)));
    settle();
    EXPECT_TRUE(top<ZQCGroupTypeSelectViewController>());
}

TEST_F(CreateGroupFlowTest, StepScreensTitlesButtonsAndStatistics) {
    struct Case {
        int step;
        const char* title;
        const char* button;
        std::vector<std::string> stats;
    };
    const Case cases[] = {
        {ZQCCreateGroupFlowController::kStepTypeSelect, "创建群组", nullptr, {}},
        {ZQCCreateGroupFlowController::kStepNameSet, "填写群名称(2/4)", "下一步", {"create_g_name"}},
        {ZQCCreateGroupFlowController::kStepIntroduce, "填写群介绍(3/4)", "下一步", {"create_g_intro"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        // The log is emptied for each step, so the list compared below holds only what this screen
        // wrote. The type selection is expected to write nothing.
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        ZQCCreateGroupFlowController::pushNextStep(c.step, ZQCCreateGroupFlowParams::create(), navigation_, {});
        settle();
        EXPECT_EQ(loggedStats(), c.stats);
        auto step = topStep();
        ASSERT_TRUE(step);
        EXPECT_EQ(step->scrollView()->tag(), ZQCCreateGroupFlowBaseViewController::kScrollViewTag);
        // The scroll view is itself the screen's view and not a child of it, so code that uses
        // view() gets the scrolling one.
        EXPECT_EQ(step->view().get(), static_cast<ui::View*>(step->scrollView().get()));
        auto button = step->rightItemButton();
        // A null entry in the table means that the step must have no right button, as with the
        // type selection, which moves on by a choice.
        EXPECT_EQ(button != nullptr, c.button != nullptr);
        if (button && c.button) {
            EXPECT_EQ(button->titleForState(ui::ControlState::Normal), std::optional<std::string>(c.button));
        }
    }
    // 6 is not the number of a step, so no screen is made and the result is null.
    EXPECT_FALSE(ZQCCreateGroupFlowController::createGroupFlowViewController(6));
}

// The offset is how far the input's bottom reaches below height − keyboard − 20, and never less
// than 0. For a height of 1000 that line is 1000 − 264 − 20 = 716, so 716 gives 0 and 800 gives
// 84. For a height of 300 it is 16, so a bottom of 100 gives 84 as well.
TEST_F(CreateGroupFlowTest, KeyboardOffsetRule) {
    struct Case {
        double bottom, height, keyboard, offset;
    };
    const Case cases[] = {
        {200, 1000, 264, 0},  // well above
        {715, 1000, 264, 0},  // just above the 20-point gap
        {716, 1000, 264, 0},  // exactly at the gap
        {800, 1000, 264, 84}, // under the keyboard
        {100, 300, 264, 84},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bottom);
        EXPECT_EQ(ZQCCreateGroupFlowBaseViewController::offsetKeepingInputAboveKeyboard(c.bottom, c.height, c.keyboard),
                  c.offset);
    }
}

} // namespace
