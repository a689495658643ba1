// The conversation screen: loading from storage and memory, paging back
// through history, new messages and their hint, time labels and the festive
// effects.
#include "ChatScreenFixture.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/support/IMStoreTestDB.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "support/TestValues.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "app/chat/ZQCIMRefreshTableHeaderView.h"
#include "app/imchat/ZQCIMChatMsgUtility.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/request/ZQCMessageData.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/text/Label.h"

#include "support/NotificationRecorder.h"

namespace chatviewcontrollertest {

using chatscreentest::ChatScreenFixture;
using chatscreentest::kGroup;
using Manager = ZQCIMChatModelManager;

// Runs the conversation screen on rows written to the test database and checks what it lists,
// where it scrolls and what it announces. Rows are stored before the screen opens; later changes
// come in through pull(), which delivers messages, or postChange(), which only announces a change.
// The list is the shared manager's messageDataSource, and some tests edit it in place to set up a
// case without storing anything. Covering the screen with another and popping that one makes it
// appear again, which the tests use to check what it reloads.
class ZQCIMChatViewControllerTest : public ChatScreenFixture {
protected:
    std::shared_ptr<ZQCIMChatViewController> openGroup() { return open(1, kGroup, "Forum group", -1); }

    // Gives the record ids in list order, with "?" for a message without one, and nothing when the
    // manager has no list.
    static std::vector<std::string> shownIds() {
        std::vector<std::string> ids;
        if (auto list = Manager::sharedInstance()->messageDataSource())
            for (const auto& item : *list)
                ids.push_back(item->recordId.value_or("?"));
        return ids;
    }
    // Each message comes from Ann, user 70, and holds a text followed by a "smile" emoticon, which
    // is why a hint for the text "hi" reads "hi[#smile]".
    static void pull(std::vector<int64_t> ids, int64_t createTime, const std::string& text = "pulled") {
        std::vector<std::shared_ptr<ZQCIMMsgItem>> items;
        for (int64_t id : ids)
            items.push_back(pulledMessage(id, createTime, "70", "Ann",
                                          R"([{"type":"0","text":")" + text + R"("},{"type":"2","c":"smile"}])"));
        ChatScreenFixture::pull(items);
    }
    static void postChange(const ZQCIMChatViewController& screen, std::initializer_list<base::Dictionary::Entry> info) {
        // The screen's own chat info makes the change name this chat. Entries passed in are set
        // afterwards and so replace any of the same key.
        auto object = screen.chatInfo()->formatToDictionary();
        for (const auto& [key, value] : info)
            object->set(key, value);
        base::NotificationCenter::defaultCenter().post(Manager::kMsgChangedNotification, object);
    }
    // Pulls the table past its top and lets go.
    void pullToLoad(ZQCIMChatViewController& screen) {
        auto& table = *screen.tableView();
        // The table goes to its top first, because the drag has to begin there to pull past it;
        // the starting point is worked out after that move.
        table.setContentOffset({0, 0});
        const auto origin = table.convertPointToView({100, 40}, nullptr);
        touches_.drag(origin, {origin.x, origin.y + 300}, 20, 0.4);
        settle(2);
    }
};

TEST_F(ZQCIMChatViewControllerTest, OpensOnTheNewestPageAndPagesBackThroughHistory) {
    // The checks show ids in steps of 100, so 45 messages run from 100 to 4500. The newest page of
    // 20 starts at message 45 - 20 + 1 = 26, id 2600; with 40 shown the first is message 6, id
    // 600.
    storeGroupMessages(45);
    auto screen = openGroup();
    ASSERT_TRUE(screen);
    EXPECT_EQ(rows(*screen), 20);
    EXPECT_EQ(shownIds().front(), "2600");
    EXPECT_EQ(screen->messageID(), "4500");
    // The end of the list is in view.
    auto& table = *screen->tableView();
    // Offset plus height less the bottom inset is the lowest content the person can see. It equals
    // the content height when the table stands at its end, give or take a point for rounding.
    EXPECT_NEAR(table.contentOffset().y + table.frame().height() - table.contentInset().bottom,
                table.contentSize().height, 1);

    const double firstTop = table.rectForRow(ui::IndexPath(0, 0)).y();
    pullToLoad(*screen);
    EXPECT_EQ(rows(*screen), 40);
    EXPECT_EQ(shownIds().front(), "600");
    EXPECT_FALSE(screen->reloading());
    EXPECT_EQ(screen->refreshHeaderView()->state(), ZQCIMRefreshTableHeaderView::kNormal);
    // The message first before the page stands 60 points below the top.
    const double formerFirst = table.rectForRow(ui::IndexPath(0, 20)).y();
    EXPECT_NEAR(formerFirst - table.contentOffset().y, ZQCIMChatViewController::kPageTopGap, 1);
    // Both values are the top of message 2600, first as row 0 and then as row 20, so they must
    // differ once older rows stand above it.
    EXPECT_NE(formerFirst, firstTop);

    // The first of these pulls brings the remaining five messages. The second finds no older ones
    // and must leave the list at 45.
    pullToLoad(*screen);
    pullToLoad(*screen);
    EXPECT_EQ(rows(*screen), 45);
    EXPECT_EQ(shownIds().front(), "100");
}

TEST_F(ZQCIMChatViewControllerTest, AFailedPageStopsTheHeaderSpinner) {
    storeGroupMessages(5);
    auto screen = openGroup();
    auto& header = *screen->refreshHeaderView();
    screen->zqRefreshTableHeaderDidTriggerRefresh(header);
    // The refresh is triggered by calling the delegate method rather than by a drag, so the header
    // is put into its loading state by hand. The failure must then reset both the screen's flag
    // and the header.
    header.setState(ZQCIMRefreshTableHeaderView::kLoading);
    ASSERT_TRUE(screen->reloading());
    postChange(*screen, {{Manager::kInfoKey, "loadMoreMsgsInfo"}, {"resultStatus", false}});
    EXPECT_FALSE(screen->reloading());
    EXPECT_EQ(header.state(), ZQCIMRefreshTableHeaderView::kNormal);
    EXPECT_FALSE(header.activityView()->isAnimating());
}

TEST_F(ZQCIMChatViewControllerTest, AShortListLoadsFromStorageAndALongerOneFromMemory) {
    struct Case {
        const char* group;
        int64_t stored;
        bool readsStore;
    };
    // Three messages are still few enough to read the store again on return, while four are not.
    // Both cases end with four rows: 3 + 1 read again, and 4 left as they were. Separate groups
    // keep the rows of one case out of the other.
    for (const Case& c : {Case{"810001", 3, true}, Case{"810002", 4, false}}) {
        SCOPED_TRACE(c.stored);
        for (int64_t i = 1; i <= c.stored; ++i)
            ASSERT_TRUE(db_.insertMessage("group", c.group, messageRow(i * 100, 1418000000 + i * 60)));
        auto screen = open(1, c.group, "Forum group", -1);
        ASSERT_EQ(rows(*screen), c.stored);
        // A row added behind the screen's back shows only when the store is read again.
        ASSERT_TRUE(db_.insertMessage("group", c.group, messageRow(9900, 1418009000)));
        auto cover = ui::ViewController::create();
        navigation_->pushViewController(cover, false);
        settle();
        navigation_->popViewController(false);
        settle();
        EXPECT_EQ(rows(*screen), c.readsStore ? c.stored + 1 : c.stored);
        // Leaves this chat before the next case opens another group's.
        popToRoot();
    }
}

TEST_F(ZQCIMChatViewControllerTest, ANewMessageScrollsNearTheEndAndShowsTheHintFurtherUp) {
    storeGroupMessages(30);
    auto screen = openGroup();
    ASSERT_EQ(rows(*screen), 20);
    // The id is above those stored, so the message belongs at the end of the list. The table still
    // stands at its end from opening and is expected to follow.
    pull({4600}, 1418005000, "hi");
    settle();
    EXPECT_EQ(rows(*screen), 21);
    // The label may not have been made yet, or may exist without being on screen; either counts as
    // no hint.
    EXPECT_FALSE(screen->messageMetionLabel() && screen->messageMetionLabel()->superview());
    auto& table = *screen->tableView();
    EXPECT_NEAR(table.contentOffset().y + table.frame().height() - table.contentInset().bottom,
                table.contentSize().height, 1);

    // Far up, a new message shows the hint instead of moving the table.
    table.setContentOffset({0, 0});
    pull({4700}, 1418005100, "hi");
    settle();
    EXPECT_EQ(rows(*screen), 22);
    EXPECT_NEAR(table.contentOffset().y, 0, 1);
    ASSERT_TRUE(screen->messageMetionLabel());
    EXPECT_TRUE(screen->messageMetionLabel()->superview());
    EXPECT_EQ(screen->messageMetionLabel()->text(), "   Ann：hi[#smile]");
    // A tap on the hint goes to the end and takes the hint away.
    const auto hint = screen->messageMetionLabel();
    touches_.tap(hint->convertPointToView({10, 10}, nullptr));
    settle();
    EXPECT_FALSE(hint->superview());
    EXPECT_NEAR(table.contentOffset().y + table.frame().height() - table.contentInset().bottom,
                table.contentSize().height, 1);
}

TEST_F(ZQCIMChatViewControllerTest, TimeLabelsShowFromOneHundredEightySecondsApart) {
    // The first message has none before it and gets a label. The second comes 179 seconds later
    // and gets none; the third comes 359 - 179 = 180 seconds after the second, exactly the limit,
    // and gets one. The fourth follows after 41 seconds, the fifth after 600.
    const int64_t base = 1418000000;
    const std::vector<std::pair<int64_t, bool>> times{
        {base, true}, {base + 179, false}, {base + 359, true}, {base + 400, false}, {base + 1000, true}};
    int64_t id = 100;
    // The id grows with the time, from 200 to 600, so sorting by either gives the same order and
    // each label can be compared by index.
    for (const auto& [time, shown] : times)
        ASSERT_TRUE(db_.insertMessage("group", kGroup, messageRow(id += 100, time)));
    auto screen = openGroup();
    auto list = Manager::sharedInstance()->messageDataSource();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), times.size());
    for (size_t i = 0; i < times.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*list)[i]->canDisplayTime, times[i].second);
    }
}

TEST_F(ZQCIMChatViewControllerTest, TheHintNamesTheLastMessage) {
    storeGroupMessages(4);
    auto screen = openGroup();
    struct Case {
        int32_t mediaType;
        const char* msgType;
        const char* content;
        const char* text;
    };
    // The first row mixes "type" as a string and as a number, and its last emoticon has no "c", so
    // the general emoticon word stands in. A named face shows its name and an empty one the same
    // general word. Notices and group activities carry no sender. Unlisted kinds, and text that
    // cannot be parsed as a list, fall back to the general new message line.
    const Case cases[] = {
        {0, "1", R"([{"type":"0","text":"hi"},{"type":2,"c":"smile"},{"type":"2"}])", "   Ann：hi[#smile][表情]"},
        {1, "2", "[]", "   Ann：[图片]"},
        {2, "3", "[]", "   Ann：[语音]"},
        {3, "11", "left the group", "   left the group"},
        {4, "4", R"([{"face_name":"wave"}])", "   Ann：wave"},
        {4, "4", "[{}]", "   Ann：[表情]"},
        {7, "6", "[]", "   [群活动]"},
        {9, "9", "[]", "   你有一条新消息"},
        {10, "21", "[]", "   你有一条新消息"},
        {0, "1", "not a list", "   你有一条新消息"},
    };
    auto list = Manager::sharedInstance()->messageDataSource();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->mediaType = c.mediaType;
        item->msgType = c.msgType;
        item->content = c.content;
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userName = "Ann";
        // The hint is built from the last message of the live list, so the item is added only for
        // the call and taken off again. Otherwise it would stay in the shared list for the
        // following cases.
        list->push_back(item);
        screen->showNewMessageMetionLabel();
        list->pop_back();
        EXPECT_EQ(screen->messageMetionLabel()->text(), c.text);
    }
}

TEST_F(ZQCIMChatViewControllerTest, FestiveWordsPlayTheirEffect) {
    storeGroupMessages(12);
    // The unread count has to be in the store before the chat opens.
    ASSERT_TRUE(db_.insert("zq_group_list", zqtest::dict({{"gid", kGroup}, {"gtype", 1}, {"unread_count", 10}})));
    auto screen = openGroup();
    auto list = Manager::sharedInstance()->messageDataSource();
    ASSERT_EQ(list->size(), 12u);
    // Makes every message plain and not one's own, then turns a single one festive. It also
    // removes an effect left by an earlier case, so plays() answers for the next step alone.
    auto festiveAt = [&](size_t index, bool own) {
        for (const auto& item : *list) {
            item->content = R"([{"type":"0","text":"hello"}])";
            item->style = 0;
        }
        (*list)[index]->content = R"([{"type":"0","text":"新年快乐"}])";
        (*list)[index]->style = own ? 1 : 0;
        if (auto old = screen->view()->viewWithTag(ZQCIMChatViewController::kEggsViewTag))
            old->removeFromSuperview();
    };
    auto plays = [&] {
        return screen->view()->viewWithTag(ZQCIMChatViewController::kEggsViewTag) != nullptr;
    };

    // Coming back to the chat, the newest six of its ten unread messages are looked at.
    struct Back {
        size_t festiveAt;
        bool plays;
    };
    // Among twelve messages the newest six have indexes 6 to 11, so index 6 is the oldest one
    // still looked at.
    for (const Back& c : {Back{6, true}}) {
        festiveAt(c.festiveAt, false);
        navigation_->pushViewController(ui::ViewController::create(), false);
        settle();
        navigation_->popViewController(false);
        settle();
        EXPECT_EQ(plays(), c.plays);
        EXPECT_EQ(screen->unReadCount(), 0);
    }
    // A new message looks at itself only, and only at others' messages.
    struct Case {
        size_t festiveAt;
        bool own;
        bool plays;
    };
    // Index 11 is the last message and counts as the new one. Festive words at index 10 are passed
    // over, and so are one's own at index 11.
    for (const Case& c : {Case{11, false, true}, Case{10, false, false}, Case{11, true, false}}) {
        SCOPED_TRACE(c.festiveAt);
        festiveAt(c.festiveAt, c.own);
        // Nothing is added to the list; the change is only announced, and the effect is checked at
        // once without settling.
        postChange(*screen, {{Manager::kInfoKey, "newMsgNotifyInfo"}, {"saveStartIndex", 12}});
        EXPECT_EQ(plays(), c.plays);
    }
    // An own message acknowledged plays its words; the effect goes after five seconds.
    festiveAt(11, true);
    // The same own message that stayed quiet as a new message plays once its acknowledgement
    // arrives.
    postChange(*screen, {{Manager::kInfoKey, "ackInfo"}});
    ASSERT_TRUE(plays());
    settle(5.5);
    EXPECT_FALSE(plays());
}

TEST_F(ZQCIMChatViewControllerTest, AppearanceAndDisappearanceTellTheManagerAndKeepTheInput) {
    storeGroupMessages(4);
    // The recorder must exist before the screen opens, or the first appearance would be missed.
    zqtest::NotificationRecorder recorder{
        {Manager::kAppearNotification, Manager::kDisappearNotification, Manager::kLeaveNotification}};
    auto screen = openGroup();
    EXPECT_EQ(recorder.count(Manager::kAppearNotification), 1u);
    ASSERT_TRUE(navigation_->navigationBar());
    EXPECT_TRUE(navigation_->navigationBar()->viewWithTag(ZQCNavigationBarSkin::kBackgroundTag))
        << "the white title needs the skin's top";
    screen->textView()->setText("half typed");
    auto cover = ui::ViewController::create();
    navigation_->pushViewController(cover, false);
    settle();
    ASSERT_EQ(recorder.count(Manager::kDisappearNotification), 1u);
    // The newest recorded post must be the disappearance, as its object carries the input's state.
    const auto& gone = recorder.posts().back();
    auto object = gone.objectAs<base::Dictionary>();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->lookup(ZQCIMChatViewController::kInputTextFieldStatus).stringOr(), "half typed");
    EXPECT_TRUE(object->lookup(ZQCIMChatViewController::kVoiceButtonStatus).boolValue());
    // Covered, the screen hears no change of its chat; shown again, it catches up.
    pull({500}, 1418001000);
    settle();
    // Ids 100 to 400 were stored, so 500 is a fifth message. The count stays at 4 while the screen
    // is covered and reaches 5 only after it is shown again.
    EXPECT_EQ(screen->count(), 4);
    navigation_->popViewController(false);
    settle();
    EXPECT_EQ(screen->count(), 5);
    EXPECT_EQ(recorder.count(Manager::kAppearNotification), 2u);

    navigation_->popViewController(false);
    settle();
    // With the screen popped and the test's own pointer dropped, the weak pointer expires only if
    // nothing else, such as an observer or a timer, still holds the screen.
    std::weak_ptr<ZQCIMChatViewController> weak = screen;
    screen.reset();
    settle();
    EXPECT_TRUE(weak.expired());
    // The count covers the whole test, so one leave in total means that being covered earlier did
    // not count as leaving.
    EXPECT_EQ(recorder.count(Manager::kLeaveNotification), 1u);
}

} // namespace chatviewcontrollertest
