// Applying to join a group and the invitation card, against the peer, with
// the IM settings' 60-second wait and the store's conversation rows.
#include "GroupMemberScreensFixture.h"

#include "app/groups/ZQCGroupApplyViewController.h"
#include "app/groups/ZQCGroupInviteItem.h"
#include "app/groups/ZQCGroupInviteView.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/themes/ZQCResColor.h"

#include "peer/im/ImGroups.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/LinkLabel.h"
#include "platform/ui/text/TextView.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using peer::ImGroups;
using Apply = ZQCGroupApplyViewController;
using zqtest::runUntil;

// Repeats whole UTF-8 characters, so count is the number of copies of unit and not of bytes.
std::string repeated(const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += unit;
    return text;
}

// Counts the calls, so a test can tell one announcement from two.
class Sent : public ZQCGroupApplyViewControllerDelegate {
public:
    void onApplySent() override { ++count; }
    int count = 0;
};

class GroupApplyPeerTest : public zqtest::GroupMemberScreensFixture {
protected:
    // Opens the screen as the group page does, with the user's present and greatest number of
    // groups. It returns after the push has ended, since popping or pushing during a transition
    // would mix the two.
    std::shared_ptr<Apply> openFromPage(const std::string& groupId, const std::shared_ptr<Sent>& delegate,
                                        std::optional<std::string> current = "3",
                                        std::optional<std::string> max = "10") {
        auto screen = Apply::pushNavigationController(navigation_, groupId, current, max, delegate);
        EXPECT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
        return screen;
    }
    // insertText adds to what is there, so the field is emptied first. Each text then starts at
    // zero units, whatever the case before left.
    static void type(Apply& screen, const std::string& text) {
        screen.textView()->setText("");
        screen.textView()->insertText(text);
    }
};

TEST_F(GroupApplyPeerTest, TheTextIsCutAtThirtyUnitsBetweenWholeCharacters) {
    auto screen = openFromPage("810003", nullptr);
    EXPECT_FALSE(screen->sendButton()->isEnabled());
    struct Case {
        std::string typed;
        std::string kept;
        bool counter;
    };
    // The limit counts UTF-16 units, and the emoji takes two. After 29 characters it would reach
    // 31, so it is dropped whole and 29 remain; after 28 it ends at exactly 30 and stays. The
    // counter shows only when the kept text fills all 30.
    const std::vector<Case> cases{
        {repeated("申", 35), repeated("申", 30), true},
        {repeated("a", 30), repeated("a", 30), true},
        {repeated("a", 29), repeated("a", 29), false},
        // An emoji across the limit goes whole.
        {repeated("字", 29) + "😀", repeated("字", 29), false},
        {repeated("字", 28) + "😀", repeated("字", 28) + "😀", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        type(*screen, c.typed);
        EXPECT_EQ(screen->textView()->text(), c.kept);
        EXPECT_TRUE(screen->sendButton()->isEnabled());
        EXPECT_EQ(!screen->countLabel()->isHidden(), c.counter);
    }
    type(*screen, repeated("申", 30));
    // One unit below the limit, at 29, the counter goes away again.
    screen->textView()->deleteBackward();
    EXPECT_TRUE(screen->countLabel()->isHidden());
    // While an input method composes nothing is cut or counted.
    type(*screen, repeated("申", 29));
    screen->textView()->setMarkedText("shen", {4, 0});
    // 29 characters and the four marked letters make 33, over the limit of 30 and still uncut.
    EXPECT_EQ(base::utf16Length(screen->textView()->text()), 33u);
    EXPECT_TRUE(screen->countLabel()->isHidden());
    // Spaces alone may be sent once typed.
    type(*screen, "   ");
    EXPECT_TRUE(screen->sendButton()->isEnabled());
}

TEST_F(GroupApplyPeerTest, APresetOfSpacesIsNotPrefilledAndTheHintShowsBothNumbers) {
    // This opener takes a preset text and an inviter but no group numbers, so there is nothing for
    // the hint to show.
    auto blank = Apply::pushNavigationController(navigation_, std::string("810003"), std::string("  "), 1,
                                                 std::string("30002"), {});
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    EXPECT_EQ(blank->textView()->text(), "");
    EXPECT_FALSE(blank->sendButton()->isEnabled());
    EXPECT_TRUE(blank->hintLabel()->isHidden());
    navigation_->popViewController(false);

    auto screen = openFromPage("810003", nullptr, "3", "10");
    const auto& hint = screen->hintLabel()->attributedText();
    ASSERT_TRUE(hint);
    // The second number is worked out: 10 allowed less 3 joined leaves 7.
    EXPECT_EQ(hint->text(), "你已加入3个群，最多还能加入7个群");
    const auto link = ZQCResColor::linkTipColorForKey("D");
    // Counting from zero, the 3 stands at index 4 and the 7 at index 14. Index 5 is the character
    // after the first number and must keep the ordinary colour.
    EXPECT_EQ(hint->attributesAt(4).foregroundColor, link);
    EXPECT_EQ(hint->attributesAt(14).foregroundColor, link);
    EXPECT_NE(hint->attributesAt(5).foregroundColor, link);
}

TEST_F(GroupApplyPeerTest, AnAcceptedApplicationIsRecordedAnnouncedAndLeaves) {
    auto delegate = std::make_shared<Sent>();
    std::vector<std::string> announced;
    // The group's id travels as the object of the notification, which is why the observer reads it
    // from there.
    auto token = base::NotificationCenter::defaultCenter().addObserver(Apply::kApplySuccessNotification, nullptr,
                                                                       [&](const base::Notification& note) {
                                                                           if (auto id = note.objectAs<std::string>())
                                                                               announced.push_back(*id);
                                                                       });
    auto screen = openFromPage("810003", delegate);
    type(*screen, "我也喜欢拍风景 ");
    screen->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // Success pops the screen, so the wait is for the root alone on the stack with its transition
    // over.
    ASSERT_TRUE(
        runUntil([&] { return navigation_->viewControllers().size() == 1 && !navigation_->isTransitioning(); }));
    EXPECT_EQ(hudText(), "申请成功，请等待群主审核");
    EXPECT_EQ(delegate->count, 1);
    EXPECT_EQ(announced, std::vector<std::string>{"810003"});
    // An accepted application starts the group's wait, during which it may not be applied for
    // again.
    EXPECT_FALSE(ZQCIMSettings::sharedInstance()->canApply("810003"));
    const auto sent = sentData(Apply::kApplyCommand);
    ASSERT_EQ(sent.size(), 1u);
    // The set of keys is compared as a whole, so a field sent in addition, such as an inviter,
    // fails the test too.
    std::set<std::string> keys;
    for (const auto& entry : *sent[0])
        keys.insert(entry.first);
    // No inviter from the group page; the text goes as typed.
    EXPECT_EQ(keys, (std::set<std::string>{"groupId", "userMsg", "joinType"}));
    // The trailing space is part of the check: the text is not trimmed on its way out.
    EXPECT_EQ(sent[0]->lookup("userMsg").stringOr(""), "我也喜欢拍风景 ");
    EXPECT_EQ(sent[0]->lookup("joinType").int64Value(), 0);
}

TEST_F(GroupApplyPeerTest, ARefusedApplicationKeepsTheScreenAndItsText) {
    auto delegate = std::make_shared<Sent>();
    // The user already belongs to this group, so the peer answers with a refusal.
    auto screen = openFromPage(std::to_string(ImGroups::kOtherGroupId), delegate);
    type(*screen, "再来一次");
    screen->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return hudText() == "你已经是群成员了"; }));
    EXPECT_EQ(navigation_->topViewController(), screen);
    EXPECT_EQ(screen->textView()->text(), "再来一次");
    EXPECT_EQ(delegate->count, 0);
    // A refusal starts no wait, so the user can try again at once.
    EXPECT_TRUE(ZQCIMSettings::sharedInstance()->canApply(std::to_string(ImGroups::kOtherGroupId)));
}

TEST_F(GroupApplyPeerTest, IdsOutOfRangeAreRefusedBeforeSending) {
    // 2147483648 is one more than the largest signed 32-bit number, 2147483647.
    auto screen = openFromPage("2147483648", nullptr);
    type(*screen, "加我");
    screen->sendApply();
    // Here the group is fine and the inviter is not a number, so either id alone is enough to stop
    // the send.
    auto invited = Apply::pushNavigationController(navigation_, std::string("810003"), std::string("加我"), 1,
                                                   std::string("30002x"), {});
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    invited->sendApply();
    EXPECT_TRUE(sentData(Apply::kApplyCommand).empty());
}

TEST(GroupInviteItem, ACardIsDrawnOnlyForItsSenderAndADecimalGroup) {
    struct Case {
        const char* content;
        const char* sender;
        bool card;
    };
    // Content may be an object or an array holding one, and ids may be numbers or texts. The card
    // is refused when fromUid differs from the message's sender, when the group is missing, or
    // when the content is not JSON. "810001 OR 1" shows that the whole text must be decimal: a
    // parse stopping at the first other character would take it for 810001.
    const Case cases[] = {
        {R"({"type":1,"groupId":810001,"fromUid":"30002","title":"风光交流群"})", "30002", true},
        {R"([{"type":1,"groupId":"810001","fromUid":30002}])", "30002", true},
        {R"({"type":1,"groupId":810001,"fromUid":"30002"})", "40009", false},
        {R"({"type":1,"groupId":"810001 OR 1","fromUid":"30002"})", "30002", false},
        {R"({"type":1,"groupId":"../810001","fromUid":"30002"})", "30002", false},
        {R"({"type":1,"fromUid":"30002"})", "30002", false},
        {"邀请你加入", "30002", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        auto item = ZQCGroupInviteItem::cardOfMessage(std::string(c.content), std::string(c.sender));
        EXPECT_EQ(item != nullptr, c.card);
    }
    auto item = ZQCGroupInviteItem::cardOfMessage(
        std::string(R"({"type":1,"groupId":810001,"fromUid":"30002","notice":"一起拍照","text":"加我"})"),
        std::string("30002"));
    ASSERT_TRUE(item);
    // The number in the JSON comes out as text, the form in which the screens pass group ids on.
    EXPECT_EQ(item->groupId, "810001");
    EXPECT_EQ(item->introduction, "一起拍照");
    // The card's "text" becomes the preset of the application, and its "notice" the introduction.
    EXPECT_EQ(item->applyInfo, "加我");
}

class GroupInviteCardTest : public GroupApplyPeerTest {
protected:
    // The id is put into the JSON without quotes, so it must be plain digits or no card is made.
    // The view goes onto whichever screen is on top at the time.
    std::shared_ptr<ZQCGroupInviteView> card(const std::string& groupId) {
        auto item = ZQCGroupInviteItem::cardOfMessage(
            R"({"type":1,"groupId":)" + groupId +
                R"(,"fromUid":"30002","title":"风光交流群","notice":"一起拍照，一起出游","text":"我是小林的朋友"})",
            std::string("30002"));
        auto view = ZQCGroupInviteView::create({0, 0, 220, 110}, item);
        navigation_->topViewController()->view()->addSubview(view);
        return view;
    }
    // Empty until the card has found out how the user stands to the group, so tests wait for a
    // title before they check anything.
    static std::string acceptTitle(const ZQCGroupInviteView& view) {
        return view.acceptButton()->currentTitle().value_or("");
    }
    // Gives the store a conversation row for the group, one of the two things that make the user a
    // member.
    void storeRow(const std::string& groupId) {
        ASSERT_TRUE(
            store_.insert("zq_group_list", base::Dictionary::create({{"gid", groupId}, {"gname", "风光交流群"}})));
    }
};

TEST_F(GroupInviteCardTest, TheButtonFollowsMembershipAndTheWait) {
    struct Case {
        const char* name;
        bool row;
        bool active;
        bool applied;
        const char* title;
        bool mask;
    };
    // Chatting needs both a stored row and an active group. With the row but inactive, or active
    // without a row, the button offers to join. Only the wait adds the mask, and it leaves the
    // title alone.
    const Case cases[] = {
        {"member", true, true, false, "进入聊天", false},
        {"left the group", true, false, false, "我要加入", false},
        {"stranger", false, true, false, "我要加入", false},
        {"applied just now", false, true, true, "我要加入", true},
    };
    // Counted up before use, so the cases get 811001 to 811004. An id of its own keeps one case's
    // row, activity and wait away from the next.
    int32_t group = 811000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string id = std::to_string(++group);
        if (c.row)
            storeRow(id);
        // Set before the card is made, so its first look at the group already finds this state.
        ZQCIMSettings::sharedInstance()->setActive(id, c.active);
        if (c.applied)
            ZQCIMSettings::sharedInstance()->setApply(id);
        auto view = card(id);
        ASSERT_TRUE(runUntil([&] { return !acceptTitle(*view).empty(); }));
        EXPECT_EQ(acceptTitle(*view), c.title);
        EXPECT_EQ(view->maskView() != nullptr, c.mask);
    }
}

TEST_F(GroupInviteCardTest, AnApplicationDimsEveryCardOfItsGroupAndTheWaitIsTold) {
    auto mine = card("810003");
    // A card of another group, there to show that an application dims only the cards of its own.
    auto other = card("810005");
    ASSERT_TRUE(runUntil([&] { return !acceptTitle(*mine).empty() && !acceptTitle(*other).empty(); }));
    EXPECT_FALSE(mine->maskView());
    // Tapping opens the application with the card's text and inviter.
    mine->acceptButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(
        runUntil([&] { return std::dynamic_pointer_cast<Apply>(navigation_->topViewController()) != nullptr; }));
    auto apply = std::dynamic_pointer_cast<Apply>(navigation_->topViewController());
    // An application begun from a card has join type 1, where one from the group page has 0.
    EXPECT_EQ(apply->joinType(), 1);
    ASSERT_TRUE(runUntil([&] { return !navigation_->isTransitioning(); }));
    EXPECT_EQ(apply->textView()->text(), "我是小林的朋友");
    apply->sendButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    // The mask appears on the card although the application was sent from another screen and the
    // card itself was not touched again.
    ASSERT_TRUE(runUntil([&] { return mine->maskView() != nullptr; }));
    EXPECT_FALSE(other->maskView());
    const auto sent = sentData(Apply::kApplyCommand);
    ASSERT_EQ(sent.size(), 1u);
    // The inviter may be sent as text or as a number; falling back on the description reads both
    // as "30002".
    EXPECT_EQ(sent[0]->lookup("inviteUserId").stringOr(sent[0]->lookup("inviteUserId").description()), "30002");
    EXPECT_EQ(sent[0]->lookup("joinType").int64Value(), 1);
    ASSERT_TRUE(
        runUntil([&] { return !navigation_->isTransitioning() && navigation_->viewControllers().size() == 1; }));

    // Within the wait a tap only tells.
    ZQCProgressHUD::resetForTesting();
    // The toast was cleared just before, so the text waited for comes from this tap. The stack
    // still holding one screen shows that no second application was opened.
    mine->acceptButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_TRUE(runUntil([&] { return hudText() == "你已经申请过本群了"; }));
    EXPECT_EQ(navigation_->viewControllers().size(), 1u);
}

TEST_F(GroupInviteCardTest, Pictures) {
    // Set up before the first view, so that the cards and the screen are measured and drawn with
    // real fonts.
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    storeRow("810002");
    auto member = card("810002");
    // Starts the wait directly, without an application going to the peer.
    ZQCIMSettings::sharedInstance()->setApply("810005");
    auto waiting = card("810005");
    // Where a chat bubble would hold them, below the bar.
    member->setFrame({20, 90, 220, 110});
    waiting->setFrame({20, 230, 220, 110});
    // The cards are ready by different signs: one by its title, the other by its mask.
    ASSERT_TRUE(runUntil([&] { return !acceptTitle(*member).empty() && waiting->maskView(); }));
    picture("group-invite-card");
    auto screen = openFromPage("810003", nullptr, "3", "10");
    type(*screen, "我也喜欢拍风景，想和大家一起出去走走");
    picture("group-apply");
}

} // namespace
