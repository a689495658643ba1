/*
 * Checks how the posting restrictions of an account are read from JSON, kept in an archive and
 * turned into yes/no answers, and which alert appears for each restriction type. The item tests
 * need nothing but JSON and the archiver. The fixture tests also need a home directory and a
 * logged-in uid, because the "do not remind me" choices are stored in user defaults under a key
 * ending in that uid. Alerts are read back from a list shared by the whole process, so it is
 * emptied between cases and after each test.
 */
#include "app/services/ZQCAntiStat.h"

#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCUserProfileItem.h"
#include "app/support/AppTestHome.h"
#include "app/support/TestLogin.h"
#include "mxp/mvc/MXPExtensionJSON.h"
#include "mxp/ui/controls/MXPAlertView.h"

#include "platform/base/Archive.h"
#include "platform/base/UserDefaults.h"
#include "support/UiTestFixture.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The text must not be null, because a string_view is built from it; the case table below uses
// null for "no item" and tests for it before calling.
std::shared_ptr<ZQCAntiStatItem> itemFrom(const char* json) {
    return ZQCBaseItem::initWithData<ZQCAntiStatItem>(MXPExtension::JSONValue(std::string_view(json)));
}

class ZQCAntiStatTest : public zqtest::UiTest {
protected:
    // An alert left on screen would be found by shown() in the next test.
    ~ZQCAntiStatTest() override { ui::AlertViewBase::resetForTesting(); }

    // Gives null when no alert is up and also when the last one is not an MXPAlertView, so assert
    // on the result before using it.
    static std::shared_ptr<MXPAlertView> shown() {
        auto alerts = ui::AlertView::visibleAlerts();
        return alerts.empty() ? nullptr : std::dynamic_pointer_cast<MXPAlertView>(alerts.back());
    }

    static std::vector<std::string> buttonsOf(const ui::AlertView& alert) {
        std::vector<std::string> titles;
        for (long i = 0; i < alert.numberOfButtons(); ++i)
            titles.push_back(alert.buttonTitleAtIndex(i));
        return titles;
    }

    zqtest::AppTestHome home_;
    zqtest::TestLogin login_{"42"};
    std::shared_ptr<ui::AlertViewDelegate> screen_ = std::make_shared<ui::AlertViewDelegate>();
};

TEST(ZQCAntiStatItem, ArchivedCopiesLeaveTheTokenOut) {
    auto profile = std::make_shared<ZQCUserProfileItem>();
    profile->antiStat = itemFrom(R"({"forbid_info": "请先注册", "zqs": "TOKEN-4f2a"})");
    auto bytes = base::Archive::encode(base::Value(profile));
    ASSERT_TRUE(bytes.ok());
    // Searching the raw bytes catches a token that was written but skipped on reading; the check
    // of the decoded copy below would miss that.
    EXPECT_EQ(std::string(bytes.value().begin(), bytes.value().end()).find("TOKEN-4f2a"), std::string::npos);
    auto restored = zqtest::decodedAs<ZQCUserProfileItem>(bytes.value());
    ASSERT_TRUE(restored && restored->antiStat);
    EXPECT_EQ(restored->antiStat->forbidInfo, "请先注册");
    EXPECT_FALSE(restored->antiStat->zqs);
}

TEST(ZQCAntiStatItem, MapsTheBlockAndAnswersTheScreensQuestions) {
    auto item = itemFrom(R"({"ifpost":1,"ifposta":0,"forbid_flag":1,"forbid_info":"请先注册","block_stat":2,
        "hide_stat":0,"vcode_stat":1,"days_tofree":3,"has_chance":1,"ifvoice":1,"voice_message":"语音",
        "ifaddition":0,"zqs":"z1"})");
    EXPECT_EQ(item->forbidFlag->int64Value(), 1);
    EXPECT_EQ(item->forbidInfo, "请先注册");
    EXPECT_EQ(item->daysTofree->int64Value(), 3);
    EXPECT_EQ(item->voiceMessage, "语音");
    EXPECT_FALSE(item->ifAddition->boolValue());
    EXPECT_EQ(item->zqs, "z1");

    struct Case {
        const char* name;
        // Null leaves antiStatItem unset, while "{}" gives an item without any values; both must
        // answer no to every question.
        const char* json; // nothing: no item
        bool blocked, hidden, vcoded, chance;
    };
    // Only block state 2 counts as a system block: 1 answers false, and "2" as text answers true
    // just like the number.
    const Case kCases[] = {
        {"no item", nullptr, false, false, false, false},
        {"blocked by the system", R"({"block_stat":2,"has_chance":1})", true, false, false, true},
        {"blocked otherwise", R"({"block_stat":1})", false, false, false, false},
        {"block state as text", R"({"block_stat":"2"})", true, false, false, false},
        {"hidden and coded", R"({"hide_stat":true,"vcode_stat":1,"has_chance":0})", false, true, true, false},
        {"empty block", "{}", false, false, false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCAntiStat anti;
        if (c.json)
            anti.antiStatItem = itemFrom(c.json);
        EXPECT_EQ(anti.isSystemBlocked(), c.blocked);
        EXPECT_EQ(anti.isHidden(), c.hidden);
        EXPECT_EQ(anti.isVcoded(), c.vcoded);
        EXPECT_EQ(anti.hasChance(), c.chance);
    }
}

TEST_F(ZQCAntiStatTest, EachTypeShowsItsAlert) {
    struct Case {
        int type;
        long tag;
        const char* message;
        std::vector<std::string> buttons;
        // -1 means the alert has no cancel button. Types 0 and 2 look alike with their single
        // button, but only type 2 makes it the cancel button; type 4 cancels with its second
        // button, at index 1.
        long cancelIndex;
    };
    const Case kCases[] = {
        {0, 0, "你的帐号暂不能正常发贴，可以到电脑版服务中心申请恢复哦", {"确定"}, -1},
        {1, 0, "你的帐号被Zequa系统封禁或屏蔽，暂不能正常发贴，你可以申请一键恢复~", {"放弃", "申请一键恢复"}, 0},
        {2, 0, "你的帐号被Zequa系统封禁或屏蔽，可以到电脑版服务中心申请恢复哦", {"确定"}, 0},
        {3, 1, "你的帐号在全站发贴都需要验证码或发贴不可见，你可以申请一键恢复~", {"不再提醒", "申请一键恢复"}, 0},
        {4, 2, "你的帐号在全站发贴都需要验证码或发贴不可见，可以到电脑版服务中心申请恢复", {"不再提醒", "确定"}, 1},
        {5, 3, "签到成功，但由于你的帐号被封禁，本次签到未加经验，你可以申请一键恢复", {"不再提醒", "申请一键恢复"}, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        ui::AlertViewBase::resetForTesting();
        // A new object for each type is needed because types 0 to 2 share tag 0 and a block alert
        // keeps the text it was first shown with.
        ZQCAntiStat anti;
        anti.invokeAlertViewWithViewController(screen_, c.type);
        auto alert = shown();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->tag(), c.tag);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_EQ(buttonsOf(*alert), c.buttons);
        EXPECT_EQ(alert->cancelButtonIndex(), c.cancelIndex);
        EXPECT_EQ(alert->delegate(), screen_);
    }
}

TEST_F(ZQCAntiStatTest, TheFirstBlockAlertShownFixesItsText) {
    ZQCAntiStat anti;
    anti.invokeAlertViewWithViewController(screen_, 0);
    shown()->tapButton(0);
    // The first showing is answered and a second passes, so the alert found below is up because of
    // the second call.
    time_.advance(1);
    anti.invokeAlertViewWithViewController(screen_, 1);
    auto alert = shown();
    ASSERT_TRUE(alert);
    // Type 1 reuses the alert made for type 0, so its own text and its second button for one-key
    // recovery never appear on this object.
    EXPECT_EQ(alert, anti.uegBlockAlert());
    EXPECT_EQ(alert->message(), "你的帐号暂不能正常发贴，可以到电脑版服务中心申请恢复哦");
    EXPECT_EQ(buttonsOf(*alert), (std::vector<std::string>{"确定"}));
}

TEST_F(ZQCAntiStatTest, UnknownTypeShowsNothingButSetsTheDelegates) {
    ZQCAntiStat anti;
    // 6 is one past the last known type. The delegate is set before or regardless of the choice of
    // alert, so all four alerts carry it although none is shown.
    anti.invokeAlertViewWithViewController(screen_, 6);
    EXPECT_FALSE(shown());
    for (const auto& alert : {anti.uegBlockAlert(), anti.uegVCodeAlert1(), anti.uegVCodeAlert2(), anti.uegSignAlert()})
        EXPECT_EQ(alert->delegate(), screen_);
}

TEST_F(ZQCAntiStatTest, ChoicesNotToBeRemindedArePerUser) {
    ZQCAntiStat anti;
    anti.saveNoVCodeAlertState();
    EXPECT_TRUE(anti.hasNoVCodeAlertState());
    EXPECT_FALSE(anti.hasNoSignAlertState());
    EXPECT_TRUE(base::UserDefaults::standard().boolean("ZQCNoVCodeAlert_42"));

    // logInAs is static and replaces the whole login list. The same ZQCAntiStat then answers for
    // user 7, so the uid has to be looked up on each call and not kept from construction.
    login_.logInAs("7");
    EXPECT_FALSE(anti.hasNoVCodeAlertState());
    anti.saveNoSignAlertState();
    EXPECT_TRUE(anti.hasNoSignAlertState());
    anti.removeNoSignAlertState();
    EXPECT_FALSE(anti.hasNoSignAlertState());

    login_.logInAs("42");
    EXPECT_TRUE(anti.hasNoVCodeAlertState());
    anti.removeNoVCodeAlertState();
    EXPECT_FALSE(anti.hasNoVCodeAlertState());
    // Removing takes the key out of the defaults; a stored false would pass the check above but
    // fail here.
    EXPECT_TRUE(base::UserDefaults::standard().object("ZQCNoVCodeAlert_42").isNothing());
}

} // namespace
