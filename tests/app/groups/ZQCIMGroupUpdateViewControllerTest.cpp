// Editing a group's name and introduction: the limits as the user types,
// the checks before sending, the back button and a saved change.
#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCIMGroupUpdateIntroView.h"
#include "app/groups/ZQCIMGroupUpdateNameView.h"
#include "app/groups/ZQCIMGroupUpdateViewController.h"

#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMGroupReqData.h"
#include "app/items/ZQCIMGroupResultItems.h"
#include "app/request/ZQCMessageData.h"
#include "app/support/IMStoreTestDB.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/AlertView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextField.h"
#include "platform/ui/text/TextView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace groupupdatetest {

// Opens the group editing screen on a navigation stack and drives it as a user would, for the name
// and for the introduction. A test opens the screen, enters or sets text, and then reads the
// field, the progress HUD, the alerts or the stack. The reply to a save is built here and handed
// straight to handleMessage, so no server takes part. The screen's transitions and queued work run
// on time_, so a check that the screen has closed comes after the clock was advanced.
std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

// The service is one shared instance, so it is reset on both sides of each test. Members are built
// before the constructor body and destroyed after the destructor body, so store_ exists during
// both resets.
class GroupUpdateTest : public zqtest::ScreenTest {
protected:
    GroupUpdateTest() { ZQCIMService::sharedInstance()->resetForTesting(); }
    ~GroupUpdateTest() override { ZQCIMService::sharedInstance()->resetForTesting(); }

    // The group id is fixed at 810001, the id that saved and the stored conversation row use too.
    // The second on the clock gives the push time to finish before a test touches the view.
    std::shared_ptr<ZQCIMGroupUpdateViewController> open(int type, const std::string& content) {
        auto screen = ZQCIMGroupUpdateViewController::pushNavigationController(navigation_, type, "810001", content);
        time_.advance(1);
        return screen;
    }
    // Needs a screen opened for a name: on the introduction view the cast yields null, which is
    // dereferenced here.
    static ui::TextField& nameField(ZQCIMGroupUpdateViewController& screen) {
        return *std::dynamic_pointer_cast<ZQCIMGroupUpdateNameView>(screen.curView())->txtFieldGroupName();
    }
    static ui::TextView& introText(ZQCIMGroupUpdateViewController& screen) {
        return *std::dynamic_pointer_cast<ZQCIMGroupUpdateIntroView>(screen.curView())->txtGroupIntro();
    }
    // Text as typed: the field posts its change as a keyboard would.
    void typeName(ZQCIMGroupUpdateViewController& screen, const std::string& text) {
        auto& field = nameField(screen);
        // Emptied first, so that the inserted text is the whole content and its length alone
        // decides what is cut.
        field.setText("");
        field.insertText(text);
        time_.runUntilIdle();
    }
    static std::shared_ptr<ZQCMessageData> saved(const std::string& name) {
        auto answer = std::make_shared<ZQCIMGroupUpdateIDL>();
        answer->group = std::make_shared<ZQCIMGroupUpdateRespItem>();
        answer->group->groupId = "810001";
        answer->group->name = name;
        // The saved-name test looks for this value in the row's gtype column.
        answer->group->groupType = "2";
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = 103102;
        message->rspItem = answer;
        return message;
    }

    zqtest::IMStoreTestDB store_;
};

TEST_F(GroupUpdateTest, NamesHoldTenDisplayUnitsAndCutOnlyOnceComposingEnds) {
    auto screen = open(ZQCIMGroupUpdateViewController::kUpdateName, "一二三四五六七八九十");
    EXPECT_EQ(zqtest::barTitle(*screen), "群名称");
    EXPECT_EQ(zqtest::rightBarTitle(*screen), "保存");
    EXPECT_EQ(nameField(*screen).text(), "一二三四五六七八九十");
    struct Case {
        std::string typed;
        std::string kept;
    };
    // A Chinese character takes one unit and a Latin letter half of one, so ten of the first or
    // twenty of the second fill the field. After nine Chinese characters one unit is left; the
    // emoji needs more and is dropped whole, not split.
    const Case kCases[] = {
        {"一二三四五六七八九十一", "一二三四五六七八九十"},
        {repeated("a", 20), repeated("a", 20)},
        {repeated("a", 21), repeated("a", 20)},
        {"一二三四五六七八九😀", "一二三四五六七八九"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.typed);
        typeName(*screen, c.typed);
        EXPECT_EQ(nameField(*screen).text(), c.kept);
    }
    // While an input method composes nothing is cut.
    auto& field = nameField(*screen);
    // The field is already full, and the three composing letters bring it to 10 + 3 = 13 UTF-16
    // units. Cutting at this point would break the input method's marked text.
    field.setText("一二三四五六七八九十");
    field.setMarkedText("shi", {3, 0});
    time_.runUntilIdle();
    EXPECT_TRUE(field.markedTextRange());
    EXPECT_EQ(base::utf16Length(field.text()), 13u);
}

TEST_F(GroupUpdateTest, ChecksRefuseShortOrBlankNamesAndShortIntroductions) {
    struct Case {
        int type;
        std::string text;
        const char* toast; // null: the request is attempted
    };
    // Blanks at the ends do not count: " a " has three characters but is refused as one. A name of
    // blanks alone gets its own message, while an empty one counts as too short. Each minimum is
    // tried from both sides, with 1 and 2 characters for names and 14 and 15 for introductions.
    const Case kCases[] = {
        {0, "", "群名称最少2个字"}, {0, "   ", "群名称不允许全部是空格"},        {0, " a ", "群名称最少2个字"},
        {0, "ab", nullptr},         {1, repeated("字", 14), "群介绍最少15个字"}, {1, repeated("字", 15), nullptr},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        auto screen = open(c.type, c.type == 0 ? "风光交流群" : repeated("简", 20));
        screen->curView()->setContent(c.text);
        // Only for names, since nameField would dereference a null cast on the introduction view.
        if (c.type == 0)
            nameField(*screen).setText(c.text);
        screen->doCommit();
        // Without a long connection an allowed text fails to be sent.
        EXPECT_EQ(ZQCProgressHUD::current().text, c.toast ? c.toast : "保存失败");
        EXPECT_FALSE(screen->isEditing());
        // The screen stays open after a refused or failed save, so it is popped before the next
        // case pushes its own.
        navigation_->popViewController(false);
        time_.runUntilIdle();
    }
}

TEST_F(GroupUpdateTest, IntroductionsKeepThreeHundredUnitsOfWholeCharactersWithTheCounterFromFifty) {
    auto screen = open(ZQCIMGroupUpdateViewController::kUpdateIntro, repeated("简", 20));
    auto& view = *std::dynamic_pointer_cast<ZQCIMGroupUpdateIntroView>(screen->curView());
    EXPECT_TRUE(view.labelTxtPlaceholder()->isHidden());
    // 20 of 300 units are used, so 280 are left, far above the fifty at which the counter appears.
    EXPECT_TRUE(view.labelLeftInputNum()->isHidden());
    // 299 units and an emoji across the limit: the emoji goes whole.
    auto& text = introText(*screen);
    text.setText("");
    text.insertText(repeated("字", 299) + "😀");
    EXPECT_EQ(text.text(), repeated("字", 299));
    EXPECT_TRUE(base::isValidUtf8(text.text()));
    EXPECT_FALSE(view.labelLeftInputNum()->isHidden());
    // 300 - 299 = 1: the counter follows the text that was kept, not the 301 units that were
    // typed.
    EXPECT_EQ(view.labelLeftInputNum()->text(), "1");
    text.setText("");
    text.insertText(repeated("字", 400));
    EXPECT_EQ(base::utf16Length(text.text()), 300u);
    EXPECT_EQ(view.labelLeftInputNum()->text(), "0");
    // Setting the content applies the limit as well. Each thumb with its skin tone is 2 + 2 = 4
    // units, so two of them reach 298. The bare third thumb would still fit into the last two
    // units, but it is not parted from its tone.
    view.setContent(repeated("a", 290) + "👍🏽👍🏽👍🏽");
    EXPECT_EQ(text.text(), repeated("a", 290) + "👍🏽👍🏽");
}

TEST_F(GroupUpdateTest, BackAsksOnlyAboutAChangedTextAndBlanksAroundANameAreAChange) {
    auto screen = open(ZQCIMGroupUpdateViewController::kUpdateName, " 风光交流群 ");
    // Only the request holds the trimmed name. Comparing the field with it would make the
    // untouched name look changed and raise the alert.
    EXPECT_EQ(screen->reqData()->name, "风光交流群");
    screen->onNaviLeftBtnEvt();
    time_.advance(1);
    EXPECT_TRUE(ui::AlertView::visibleAlerts().empty());
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);

    screen = open(ZQCIMGroupUpdateViewController::kUpdateName, "风光交流群");
    // Equal to the opened name once trimmed, yet the alert comes, because the comparison is made
    // on the text as it stands.
    nameField(*screen).setText(" 风光交流群 ");
    screen->onNaviLeftBtnEvt();
    time_.advance(1);
    auto alerts = ui::AlertView::visibleAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "是否保存修改？");
    alerts[0]->tapButton(0);
    time_.advance(1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(GroupUpdateTest, ASavedNameIsAnnouncedWrittenToTheConversationRowAndTheScreenCloses) {
    // Starts with an old name, an unread count of 3 and no group type, so that each column checked
    // at the end must have been written by the save.
    store_.insert("zq_group_list",
                  base::Dictionary::create({{"gid", "810001"}, {"gname", "旧名"}, {"unread_count", "3"}}));
    auto screen = open(ZQCIMGroupUpdateViewController::kUpdateName, "风光交流群");
    std::vector<std::string> heard;
    auto& center = base::NotificationCenter::defaultCenter();
    auto listChanged = center.addObserver(ZQCIMGroupUpdateViewController::kGroupListChangedNotification, nullptr,
                                          [&](const base::Notification& note) { heard.push_back(note.name()); });
    auto nameChanged = center.addObserver(ZQCIMGroupUpdateViewController::kNameNotification, nullptr,
                                          [&](const base::Notification& note) { heard.push_back(note.name()); });
    typeName(*screen, "风光交流群二");
    screen->handleMessage(saved("风光交流群二"));
    EXPECT_EQ(ZQCProgressHUD::current().text, "保存成功");
    // The order counts here too: the list change is posted before the name change.
    EXPECT_EQ(heard, (std::vector<std::string>{ZQCIMGroupUpdateViewController::kGroupListChangedNotification,
                                               ZQCIMGroupUpdateViewController::kNameNotification}));
    // The saved name becomes the text that later edits are compared with.
    EXPECT_EQ(screen->originalContent(), "风光交流群二");
    time_.advance(1);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
    const auto row = base::Dictionary::create({{"gid", "810001"}});
    EXPECT_EQ(store_.text("zq_group_list", row, "gname"), "风光交流群二");
    EXPECT_EQ(store_.text("zq_group_list", row, "gtype"), "2");
    EXPECT_EQ(store_.text("zq_group_list", row, "unread_count"), "0");
}

} // namespace groupupdatetest
