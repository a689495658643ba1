// Pictures of the chat screen with real fonts, written beside the test
// programs (build/<preset>/snapshots/chat) for people to look at: the paging
// header, the input bar in each mode with the emoticon panel, the hint, the
// robot's recommendation.
#include "ChatScreenFixture.h"

#include "app/chat/ZQCChatGrowingTextView.h"
#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/chat/ZQCIMChatCards.h"
#include "app/chat/ZQCIMRefreshTableHeaderView.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/reply/ZQCEmoticonPanel.h"
#include "app/request/ZQCMessageData.h"
#include "app/richtext/RichTextTestSupport.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

namespace chatsnapshottest {

using chatscreentest::ChatScreenFixture;
using chatscreentest::kAccount;
using chatscreentest::kGroup;

// Each test brings the screen into one state, lets it settle, then calls shoot with the name of
// its picture. The checks before a picture confirm that the state was reached, so that a picture
// of the wrong screen fails instead of being written unnoticed.
class ChatScreenSnapshotTest : public zqtest::SnapshotTest<ChatScreenFixture> {
protected:
    ChatScreenSnapshotTest() : SnapshotTest("chat") {}
    void SetUp() override {
        // The base goes first because the skin below needs its navigation_.
        SnapshotTest::SetUp();
        zqtest::resetRichTextState();
        zqtest::installTestEmoticons();
        // The bar as the application skins it, so the white title shows.
        ZQCNavigationBarSkin::applyTo(*navigation_->navigationBar());
    }
    void TearDown() override {
        // The rich text state is reset here as well as in SetUp, so the test emoticons do not
        // carry over into whichever test runs next.
        SnapshotTest::TearDown();
        zqtest::resetRichTextState();
    }
    // A conversation of sample users and the account, as pulls bring it.
    static void pullConversation(int64_t firstId, int64_t firstTime) {
        struct Line {
            const char* uid;
            const char* name;
            const char* text;
        };
        const Line lines[] = {
            {"70", "小林", "周末的读书会还去吗？"},
            {kAccount, "我", "去！这次读哪本？"},
            {"71", "阿青", "上次说好读《百年孤独》，我已经看到一半了"},
            {"70", "小林", "那我得抓紧了"},
            {kAccount, "我", "我带点心过去"},
            {"72", "Mia", "See you all on Saturday"},
        };
        std::vector<std::shared_ptr<ZQCIMMsgItem>> items;
        // Both counters step before they are used: with firstId 1000 the six lines get ids 1100 to
        // 1600, and times from firstTime + 200 to firstTime + 1200. A second call must start above
        // the last id and time of the first for its lines to be the newer ones.
        int64_t id = firstId;
        int64_t time = firstTime;
        for (const auto& line : lines)
            items.push_back(pulledMessage(id += 100, time += 200, line.uid, line.name,
                                          std::string(R"([{"type":"0","text":")") + line.text + R"("}])"));
        pull(items);
    }
    // The stored messages are there before the screen opens and the six lines are pulled after it,
    // so they reach a chat that is already showing. The row count is therefore stored + 6.
    std::shared_ptr<ZQCIMChatViewController> openSampleGroup(int64_t stored = 2) {
        storeGroupMessages(stored);
        auto screen = open(1, kGroup, "读书会", -1);
        pullConversation(1000, 1418010000);
        settle();
        return screen;
    }
    // Touches the middle of the view in window coordinates, then settles for 0.6 so that what the
    // tap started has ended before a picture is taken.
    void tap(const std::shared_ptr<ui::View>& view) {
        touches_.tap(view->convertPointToView({view->bounds().width() / 2, view->bounds().height() / 2}, nullptr));
        settle(0.6);
    }
};

TEST_F(ChatScreenSnapshotTest, TheGroupChatWithItsPagingHeader) {
    auto screen = openSampleGroup();
    ASSERT_TRUE(screen);
    // Two stored messages and six pulled ones.
    EXPECT_EQ(rows(*screen), 8);
    shoot("chat-group");
    // Pulled past the top, the header turns its spinner while a page loads.
    auto& table = *screen->tableView();
    // No finger drags here: the refresh callback is called directly and the header is put into its
    // loading state by hand. The inset and the negative offset use the same distance, which holds
    // the table just far enough down to show the header.
    screen->zqRefreshTableHeaderDidTriggerRefresh(*screen->refreshHeaderView());
    screen->refreshHeaderView()->setState(ZQCIMRefreshTableHeaderView::kLoading);
    ZQCIMRefreshTableHeaderView::setScrollViewContentInset(table, ZQCIMRefreshTableHeaderView::kTriggerDistance);
    table.setContentOffset({0, -ZQCIMRefreshTableHeaderView::kTriggerDistance});
    shoot("chat-paging-header");
}

TEST_F(ChatScreenSnapshotTest, TheInputBarInEachMode) {
    auto screen = openSampleGroup();
    ASSERT_TRUE(screen);
    // The tap has to come before the typing, since the keyboard types into whatever has the focus.
    tap(screen->textView());
    ui::Keyboard::shared().type("今晚七点见");
    shoot("chat-input-typing");
    tap(screen->emotionButton());
    ASSERT_TRUE(screen->emojiKeyboardView());
    shoot("chat-input-emoticon-panel");
    // Despite its name, this button is expected to lead to voice input here: the recorder button
    // must be visible afterwards.
    tap(screen->keyBoardButton());
    EXPECT_FALSE(screen->recoderButton()->isHidden());
    shoot("chat-input-voice");
}

TEST_F(ChatScreenSnapshotTest, TheNewMessageHint) {
    auto screen = openSampleGroup(12);
    ASSERT_TRUE(screen);
    // The table has to be away from its end before the second conversation arrives, otherwise it
    // would follow the new lines and show no hint. Ids from 3100 lie above the first
    // conversation's last, 1600.
    screen->tableView()->setContentOffset({0, 0});
    pullConversation(3000, 1418020000);
    settle();
    ASSERT_TRUE(screen->messageMetionLabel() && screen->messageMetionLabel()->superview());
    shoot("chat-new-message-hint");
}

TEST_F(ChatScreenSnapshotTest, AGroupChatWithTheRobotsRecommendation) {
    storeGroupMessages(2);
    // The robot's message goes straight into the store before the chat opens, so it is loaded with
    // the two stored ones and makes the third row.
    auto robot = messageRow(300, 1418000300, "", "90");
    robot->set("msgtype", "21");
    robot->set("content", R"({"robotMessage":"你和阿明都常逛摄影吧，认识一下吧！","userName":"阿明",)"
                          R"("userGender":"1","forumIds":"3","userId":"501","forumName":"摄影"})");
    ASSERT_TRUE(db_.insertMessage("group", kGroup, robot));
    auto screen = open(1, kGroup, "读书会", -1);
    ASSERT_TRUE(screen);
    ASSERT_EQ(rows(*screen), 3);
    // The robot's row holds its card.
    bool shown = false;
    // Cells of other kinds, rows without a bubble and bubbles without a card are passed over. A
    // card counts only when its inner view is attached to a superview, as the card object alone
    // does not prove that it shows.
    for (const auto& cell : screen->tableView()->visibleCells())
        if (auto row = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(cell))
            if (auto card = row->bubbleView() ? row->bubbleView()->robotRecommandView() : nullptr)
                shown = card->cardView()->superview() != nullptr;
    EXPECT_TRUE(shown);
    shoot("chat-group-robot");
}

} // namespace chatsnapshottest
