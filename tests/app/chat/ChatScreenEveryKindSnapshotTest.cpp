// Shown to a person: the peer's sample group of every message kind as its
// chat shows it after the pulls (typed text with an emoticon and a link, a
// picture, a voice clip, a big and a fun emoticon, a shared thread, a group
// invitation, a group activity, an official forum card, a reply digest,
// system events and the account's own answer), and the same chat with the
// long-press menu open on a text row. The pictures are written into
// build/<preset>/snapshots/chat; the checks guard what they must show.
#include "ChatScreenOverPeer.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/chat/ZQCIMChatViewController.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/uifoundation/SnapshotTestSupport.h"

#include "peer/im/ImSamples.h"

#include "platform/ui/TextEngineScope.h"
#include "platform/ui/controls/MenuController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/PangoTextEngine.h"
#include "platform/ui/view/TouchInjector.h"

#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using peer::ImSamples;
using zqtest::runUntil;

const std::string kEveryKindGroup = std::to_string(ImSamples::kEveryKindGroupId);

class ChatScreenEveryKindSnapshotTest : public chattest::ChatScreenOverPeerFixture {
protected:
    ChatScreenEveryKindSnapshotTest() : ChatScreenOverPeerFixture(true) {}
    void SetUp() override {
        ChatScreenOverPeerFixture::SetUp();
        ui::MenuController::resetForTesting();
        // Waits for all but the two system events, which the store may keep
        // among the group's news rather than its messages; the chat shows
        // what it stored.
        ASSERT_TRUE(pullHistory(kEveryKindGroup, ImSamples::kEveryKindGroupMessages - 2));
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
        const long stored = static_cast<long>(storedMessages(kEveryKindGroup));
        screen_ = openByCommand(1, kEveryKindGroup, "湖畔摄影群", stored);
        ASSERT_TRUE(screen_);
        ASSERT_EQ(screen_->tableView()->numberOfRows(0), stored);
        // Portraits and pictures come from the peer's picture host.
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(1500));
        window_->layoutIfNeeded();
    }
    void TearDown() override {
        ui::MenuController::resetForTesting();
        screen_.reset();
        ChatScreenOverPeerFixture::TearDown();
    }
    std::shared_ptr<ZQCGroupMessagesCell> cellAt(long row) const {
        return std::dynamic_pointer_cast<ZQCGroupMessagesCell>(screen_->tableView()->cellForRow(ui::IndexPath(0, row)));
    }
    // The row of the first message of `msgType` sent by `uid`.
    static long rowOf(const std::string& msgType, const std::string& uid) {
        auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
        for (size_t i = 0; list && i < list->size(); ++i)
            if ((*list)[i]->msgType.value_or("") == msgType && (*list)[i]->userId.value_or("") == uid)
                return static_cast<long>(i);
        return -1;
    }

    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
    std::shared_ptr<ZQCIMChatViewController> screen_;
    ui::TouchInjector touches_;
};

TEST_F(ChatScreenEveryKindSnapshotTest, EveryKindOfMessageInAGroupChat) {
    std::set<int32_t> kinds;
    auto list = ZQCIMChatModelManager::sharedInstance()->messageDataSource();
    ASSERT_TRUE(list);
    for (const auto& item : *list)
        kinds.insert(item->mediaType);
    // Text, picture, voice, big emoticon, invitation, activity, official
    // forum card, share card and reply digest.
    for (int32_t kind : {0, 1, 2, 4, 5, 7, 8, 9, 12})
        EXPECT_TRUE(kinds.count(kind)) << kind;
    // The account's own answer is among the newest rows.
    EXPECT_NE(rowOf("1", "30001"), -1);
    zqtest::writeScreenPicture("chat", "chat-group-every-kind");
}

TEST_F(ChatScreenEveryKindSnapshotTest, TheLongPressMenuOnATextRow) {
    const long row = rowOf("1", "40001");
    ASSERT_GE(row, 0);
    screen_->tableView()->scrollToRow(ui::IndexPath(0, row), ui::TableViewScrollPosition::Middle, false);
    window_->layoutIfNeeded();
    auto cell = cellAt(row);
    ASSERT_TRUE(cell);
    const auto& text = cell->bubbleView()->richTextView();
    ASSERT_TRUE(text);
    // A finger held on the text past the press's 0.3 s, on the real clock.
    auto touch = touches_.touchDown(text->convertPointToView({text->bounds().midX(), text->bounds().midY()}, nullptr));
    ASSERT_TRUE(touch);
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(600));
    touches_.touchUp(touch);
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(200));
    auto& menu = ui::MenuController::shared();
    ASSERT_TRUE(menu.isMenuVisible());
    std::vector<std::string> titles;
    for (const auto& item : menu.visibleItems())
        titles.push_back(item.title);
    EXPECT_EQ(titles.back(), "删除");
    EXPECT_NE(std::find(titles.begin(), titles.end(), "@TA"), titles.end());
    ASSERT_TRUE(menu.menuView());
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "chat-group-long-press");
}

} // namespace
