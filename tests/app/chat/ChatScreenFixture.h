/*
 * Starts each test from cleared chat singletons and a window whose navigation controller holds one
 * plain root, on which open() pushes a chat. Messages reach a chat in two ways:
 * storeGroupMessages() writes rows into the database for the chat to load, and pull() posts the
 * notification of a network answer. Timed work moves on only when the virtual clock does, so
 * open() ends with settle(), while pull() leaves that to its caller. TearDown takes the chats off
 * the stack before it clears the singletons they use.
 */
#pragma once

// The chat screens over a real IM database of their own, in a shown window
// with a navigation controller, on virtual time and the fixed text engine.
#include "app/chat/ZQCIMChatController.h"
#include "app/chat/ZQCIMChatViewController.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/imtransport/ZQCIMSettings.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/request/ZQCMessageData.h"
#include "app/services/ZQCStatiLogSenger.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"
#include "app/support/TestLogin.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/TextEngineScope.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/FixedTextEngine.h"
#include "platform/ui/text/Keyboard.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace chatscreentest {

// The account login_ logs in. messageRow() defaults to the sender 70, so a stored message is
// someone else's unless this id is passed.
inline constexpr const char* kAccount = "1001";
// The group that storeGroupMessages() and pulledMessage() write for; a chat has to be opened with
// this id to show their messages.
inline constexpr const char* kGroup = "810001";

class ChatScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCStatiLogSenger::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        ui::Keyboard::resetForTesting();
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        window_ = ui::Window::create();
        // The plain root stays at the bottom of the stack, so popToRoot() has something to return
        // to.
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
        settle();
    }

    void TearDown() override {
        // Has to come first: it uses navigation_, and the leaving screens may still need the
        // window, the clock and the singletons while they finish.
        popToRoot();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        ui::Keyboard::resetForTesting();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCIMSettings::sharedInstance()->resetForTesting();
        ZQCStatiLogSenger::sharedInstance()->resetForTesting();
        ZQCProgressHUD::resetForTesting();
        MXPMessageManager::sharedInstance()->resetForTesting();
        resetZQCWindowSizeForTesting();
    }

    void popToRoot() {
        // Each try gives the pop half a second of virtual time. The limit of ten keeps a
        // controller that never leaves from hanging the test run.
        for (int tries = 0; tries < 10 && navigation_->viewControllers().size() > 1; ++tries) {
            navigation_->popToRootViewController(false);
            settle(0.5);
        }
    }

    // Lets pushes, loads and store answers finish, in small steps.
    void settle(double seconds = 1) {
        // Work that falls due in one step runs before the clock moves again, so a timer it starts
        // can still fire within the same call. One second takes about twenty steps; rounding in
        // the sum can add one more, so no test should count on the exact end time.
        for (double passed = 0; passed < seconds; passed += 0.05) {
            time_.advance(0.05);
            time_.runUntilIdle();
        }
        // Layout runs once, after the last step, so frames are current when the call returns. The
        // check allows a call while there is no window.
        if (window_)
            window_->layoutIfNeeded();
    }

    // The screen returned has already had a second for its push and first load. A test that keeps
    // the pointer also keeps the screen alive after it is popped.
    std::shared_ptr<ZQCIMChatViewController> open(int32_t type, const std::string& id, const std::string& name,
                                                  int32_t enterType = 0, base::Value extra = {}) {
        auto screen =
            ZQCIMChatController::pushIMChatViewController(navigation_, type, id, name, std::nullopt, extra, enterType);
        settle();
        return screen;
    }

    // A stored message; own ones come from the account.
    static std::shared_ptr<base::Dictionary> messageRow(int64_t id, int64_t createTime, const std::string& text = "hi",
                                                        const std::string& uid = "70") {
        // The text is pasted into the JSON as it is, so it must not contain double quotes or
        // backslashes. One id serves as both message id and record id.
        return zqtest::dict({{"msgid", std::to_string(id)},
                             {"recordId", std::to_string(id)},
                             {"content", R"([{"type":"0","text":")" + text + R"("}])"},
                             {"uid", uid},
                             {"msgtype", "1"},
                             {"create_time", std::to_string(createTime)},
                             {"msg_state", 1}});
    }
    // The ids are multiples of 100, which leaves free ids between neighbours. A count of 3 stores
    // 100, 200 and 300 at 1418000060, 1418000120 and 1418000180, so the first message is one gap
    // after firstTime. A failed insert ends this helper but not the test that called it.
    void storeGroupMessages(int64_t count, int64_t firstTime = 1418000000, int64_t gap = 60) {
        for (int64_t i = 1; i <= count; ++i)
            ASSERT_TRUE(db_.insertMessage("group", kGroup, messageRow(i * 100, firstTime + i * gap)));
    }
    static long rows(ZQCIMChatViewController& screen) { return screen.tableView()->numberOfRows(0); }
    // A message of the group as a pull brings it.
    static std::shared_ptr<ZQCIMMsgItem> pulledMessage(int64_t id, int64_t createTime, const std::string& uid,
                                                       const std::string& name, const std::string& content) {
        // Takes the content as finished JSON, unlike messageRow(), which wraps plain text itself.
        auto item = std::make_shared<ZQCIMMsgItem>();
        item->msgId = item->recordId = std::to_string(id);
        item->groupId = kGroup;
        item->msgType = "1";
        item->userId = uid;
        item->userInfo = std::make_shared<ZQCIMMsgUserItem>();
        item->userInfo->userId = uid;
        item->userInfo->userName = name;
        item->content = content;
        item->createTime = std::to_string(createTime);
        return item;
    }
    // A pull answer of one block of the group, as the pull responder posts it.
    static void pull(const std::vector<std::shared_ptr<ZQCIMMsgItem>>& items, const std::string& groupId = kGroup,
                     const std::string& groupType = "3") {
        // The group id given here marks the block only; items from pulledMessage() keep kGroup, so
        // a pull for another group needs their groupId changed as well.
        auto block = std::make_shared<ZQCIMGroupItem>();
        block->groupId = groupId;
        block->groupType = groupType;
        block->msgList = base::Array::create();
        for (const auto& item : items)
            block->msgList->add(item);
        auto answer = std::make_shared<ZQCGroupMsgIDL>();
        answer->groupMsg = base::Array::create({base::Value(block)});
        auto message = std::make_shared<ZQCMessageData>();
        message->messageType = 202003;
        message->rspItem = answer;
        base::NotificationCenter::defaultCenter().post(ZQCHeartbeatModel::kGetGroupNewMessageNotification, message);
    }

    // Members are built in this order and destroyed in reverse, so the home and the clock exist
    // before the database and outlast it.
    zqtest::AppTestHome home_;
    // Declared for the call that initializes it, which thus runs before db_ is built; the fixture
    // does not read the value.
    bool quiet_ = zqtest::quietIMDBListener();
    zqtest::VirtualTime time_;
    zqtest::IMStoreTestDB db_;
    zqtest::TestLogin login_{kAccount};
    // Fixed metrics keep text sizes, and so row heights, independent of the fonts installed on the
    // machine.
    zqtest::TextEngineScope engine_{std::make_shared<ui::FixedTextEngine>()};
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;
    ui::TouchInjector touches_;
};

} // namespace chatscreentest
