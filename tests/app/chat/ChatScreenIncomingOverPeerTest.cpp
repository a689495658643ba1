// A group chat held against the peer, opened through the open command with
// the long connection up and the store keeping what pulls bring: what the
// sample users write while it is open arrives as rows, in order and once
// each, or as the new-message hint when the reader is further up; the pull
// to load pages back to the first message; a refused send shows its resend
// button, whose tap resends it and leaves it delivered in the store.
#include "ChatScreenOverPeer.h"

#include "app/chat/ZQCGroupBubbleView.h"
#include "app/chat/ZQCGroupMessagesCell.h"
#include "app/chat/ZQCIMChatViewController.h"
#include "app/chat/ZQCIMRefreshTableHeaderView.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/items/ZQCIMMsgItem.h"

#include "peer/im/ImConversations.h"
#include "peer/im/ImSamples.h"
#include "peer/im/ImService.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

using Manager = ZQCIMChatModelManager;
using peer::ImConversations;
using peer::ImSamples;
using zqtest::runUntil;

const std::string kChatGroup = std::to_string(ImConversations::kChatGroupId);
const std::string kPagingGroup = std::to_string(ImSamples::kPagingGroupId);

class ChatScreenIncomingOverPeerTest : public chattest::ChatScreenOverPeerFixture {
protected:
    ChatScreenIncomingOverPeerTest() : ChatScreenOverPeerFixture(true) {}
    void TearDown() override {
        screen_.reset();
        ChatScreenOverPeerFixture::TearDown();
    }

    // Pulls the group's history into the store, then opens its chat by the
    // open command on its newest page.
    void openGroup(const std::string& group, const std::string& name, size_t atLeast) {
        ASSERT_TRUE(pullHistory(group, atLeast)) << storedMessages(group);
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
        stored_ = storedMessages(group);
        screen_ = openByCommand(1, group, name, static_cast<long>(std::min<size_t>(stored_, 20)));
        ASSERT_TRUE(screen_);
        ASSERT_TRUE(screen_->isSameAsChatObj(group, 1));
        ASSERT_EQ(rows(), static_cast<long>(std::min<size_t>(stored_, 20)));
    }
    // How many of the group's messages to wait for: system events may be
    // kept among the group's news rather than its messages.
    size_t chatMessages(int32_t group) const {
        size_t count = 0;
        for (const auto& message : im_->conversations().after(group, 0, "30001"))
            count += message.msgType == 11 ? 0 : 1;
        return count;
    }

    long rows() const { return screen_ ? screen_->tableView()->numberOfRows(0) : 0; }
    static std::vector<std::shared_ptr<ZQCIMMsgItem>> list() {
        std::vector<std::shared_ptr<ZQCIMMsgItem>> items;
        if (auto shown = Manager::sharedInstance()->messageDataSource())
            for (const auto& item : *shown)
                items.push_back(item);
        return items;
    }
    static int64_t serverId(const ZQCIMMsgItem& item) { return std::stoll(item.msgId.value_or("0")) / 100; }
    // Every message once, oldest first, and a row for each.
    void expectRowsInOrder() {
        const auto items = list();
        EXPECT_EQ(rows(), static_cast<long>(items.size()));
        std::set<std::string> seen;
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_TRUE(seen.insert(items[i]->msgId.value_or("")).second) << "twice: " << *items[i]->msgId;
            if (i > 0) {
                EXPECT_LT(serverId(*items[i - 1]), serverId(*items[i])) << i;
            }
        }
    }
    bool endInView() const {
        auto& table = *screen_->tableView();
        return table.contentOffset().y + table.frame().height() - table.contentInset().bottom >=
               table.contentSize().height - 1;
    }
    void tap(const ui::View& view) {
        // On the real clock: down, a short rest, up.
        auto touch = touches_.touchDown(view.convertPointToView({view.bounds().midX(), view.bounds().midY()}, nullptr));
        ASSERT_TRUE(touch);
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(50));
        touches_.touchUp(touch);
        zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    }
    bool headerAtRest() const {
        const auto& header = *screen_->refreshHeaderView();
        return !screen_->reloading() && header.state() == ZQCIMRefreshTableHeaderView::kNormal &&
               !header.activityView()->isAnimating();
    }
    // Pulls the table down past its top and lets go; true once `expected`
    // rows show and the header rests again.
    bool pullToLoad(long expected) {
        auto& table = *screen_->tableView();
        table.setContentOffset({0, 0});
        const auto origin = table.convertPointToView({100, 40}, nullptr);
        // A finger drags 300 points down in 0.4 s on the real clock.
        auto touch = touches_.touchDown(origin);
        if (!touch)
            return false;
        for (int step = 1; step <= 20; ++step) {
            zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(20));
            touches_.touchMove(touch, {origin.x, origin.y + 15 * step});
        }
        touches_.touchUp(touch);
        const bool done = runUntil([&] { return rows() == expected && headerAtRest(); });
        window_->layoutIfNeeded();
        return done;
    }

    std::shared_ptr<ZQCIMChatViewController> screen_;
    size_t stored_ = 0;
    ui::TouchInjector touches_;
};

TEST_F(ChatScreenIncomingOverPeerTest, WhatTheSampleUsersWriteArrivesAsRowsInOrder) {
    ASSERT_NO_FATAL_FAILURE(openGroup(kChatGroup, "摄影交流群", chatMessages(ImConversations::kChatGroupId)));
    const size_t seeded = stored_;

    // Six messages of the group come due together: each pushed, then pulled.
    im_->setNow(ImSamples::kClockStart + 45);
    ASSERT_TRUE(runUntil([&] { return list().size() == seeded + 6; })) << list().size();
    ASSERT_TRUE(runUntil([&] { return rows() == static_cast<long>(seeded + 6); }));
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    window_->layoutIfNeeded();
    expectRowsInOrder();
    const auto items = list();
    std::vector<std::string> kinds;
    for (size_t i = seeded; i < items.size(); ++i)
        kinds.push_back(items[i]->msgType.value_or("") + "/" + items[i]->userId.value_or(""));
    EXPECT_EQ(kinds, (std::vector<std::string>{"1/40001", "2/40001", "1/40001", "4/40002", "3/40001", "1/40002"}));
    EXPECT_NE(items[seeded]->content.value_or("").find("日落前半小时到湖边集合"), std::string::npos);
    EXPECT_EQ(items.back()->style, 0);
    // Near the end, the table follows: no hint.
    EXPECT_TRUE(endInView());
    EXPECT_FALSE(screen_->messageMetionLabel() && screen_->messageMetionLabel()->superview());

    // Read further up, the next line shows as the hint and the table stays.
    screen_->tableView()->setContentOffset({0, 0});
    im_->setNow(ImSamples::kClockStart + 60);
    ASSERT_TRUE(runUntil([&] { return rows() == static_cast<long>(seeded + 7); }));
    ASSERT_TRUE(runUntil([&] { return screen_->messageMetionLabel() && screen_->messageMetionLabel()->superview(); }));
    expectRowsInOrder();
    EXPECT_NEAR(screen_->tableView()->contentOffset().y, 0, 1);
    EXPECT_EQ(screen_->messageMetionLabel()->text(), "   光影行者：今天的云很漂亮");
    // Nothing new on the clock: nothing comes twice.
    im_->setNow(ImSamples::kClockStart + 60);
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    EXPECT_EQ(rows(), static_cast<long>(seeded + 7));
    // A tap on the hint goes to the end and takes the hint away.
    const auto hint = screen_->messageMetionLabel();
    tap(*hint);
    ASSERT_TRUE(runUntil([&] { return !hint->superview(); }));
    window_->layoutIfNeeded();
    EXPECT_TRUE(endInView());
}

TEST_F(ChatScreenIncomingOverPeerTest, PullingToLoadPagesBackToTheFirstMessage) {
    ASSERT_NO_FATAL_FAILURE(openGroup(kPagingGroup, "器材讨论群", chatMessages(ImSamples::kPagingGroupId)));
    const long all = static_cast<long>(stored_);
    EXPECT_EQ(serverId(*list().back()), ImSamples::kFirstMsgId + ImSamples::kPagingGroupMessages - 1);
    for (long shown = 20; shown < all; shown += 20) {
        SCOPED_TRACE(shown);
        ASSERT_TRUE(pullToLoad(std::min(shown + 20, all))) << rows();
    }
    expectRowsInOrder();
    EXPECT_EQ(serverId(*list().front()), ImSamples::kFirstMsgId);
    // At the beginning a pull brings nothing and the spinner still stops.
    EXPECT_TRUE(pullToLoad(all));
    zqtest::runUntil([] { return false; }, true, std::chrono::milliseconds(300));
    EXPECT_EQ(rows(), all);
    EXPECT_TRUE(headerAtRest());
}

TEST_F(ChatScreenIncomingOverPeerTest, ARefusedSendIsResentByATapOnItsButton) {
    ASSERT_NO_FATAL_FAILURE(openGroup(kChatGroup, "摄影交流群", chatMessages(ImConversations::kChatGroupId)));
    const size_t seeded = stored_;
    im_->scriptError(202001, 210009, "发送太频繁");
    screen_->sendPressed(nullptr, "我到湖边了");
    std::shared_ptr<ZQCIMMsgItem> item;
    ASSERT_TRUE(runUntil([&] {
        const auto items = list();
        item = items.size() == seeded + 1 ? items.back() : nullptr;
        return item && item->sendingStatus == ZQCIMMsgItem::kStatusFailed;
    }));
    const std::string table = "zq_groupmsg_" + kChatGroup;
    const auto stored = [&] {
        return db_->text(table, zqtest::dict({{"recordId", item->recordId.value_or("")}}), "msg_state");
    };
    ASSERT_TRUE(runUntil([&] { return stored() == "2"; })) << stored();

    // The row's resend button shows; a tap asks, and "重新发送" sends again.
    ASSERT_TRUE(runUntil([&] { return rows() == static_cast<long>(seeded + 1); }));
    const ui::IndexPath row(0, static_cast<long>(seeded));
    screen_->tableView()->scrollToRow(row, ui::TableViewScrollPosition::Bottom, false);
    window_->layoutIfNeeded();
    std::shared_ptr<ZQCGroupMessagesCell> cell;
    for (const auto& visible : screen_->tableView()->visibleCells()) {
        auto shown = std::dynamic_pointer_cast<ZQCGroupMessagesCell>(visible);
        if (shown && shown->cellData() == item)
            cell = shown;
    }
    ASSERT_TRUE(cell) << rows() << " rows, " << screen_->tableView()->visibleCells().size() << " shown";
    const auto resend = cell->bubbleView()->reSendButton();
    ASSERT_TRUE(resend && !resend->isHidden() && resend->window());
    tap(*resend);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0]->buttonTitleAtIndex(0), "重新发送");
    sheets[0]->tapButton(0);
    ASSERT_TRUE(runUntil([&] { return item->sendingStatus == ZQCIMMsgItem::kStatusDelivered; }));
    ASSERT_TRUE(runUntil([&] { return stored() == "1"; })) << stored();
    EXPECT_EQ(list().size(), seeded + 1) << "resent in place";
    EXPECT_GT(serverId(*item), 0);
    EXPECT_FALSE(db_->text(table, zqtest::dict({{"recordId", item->recordId.value_or("")}}), "msgid").empty());
    window_->layoutIfNeeded();
    EXPECT_TRUE(resend->isHidden());
}

} // namespace
