#pragma once

// A chat screen against the in-process peer: the account 30001 online at
// the peer's IM service over a fresh account store, and a shown window with
// a navigation controller to push the screen on. Tests drop their screen
// before this fixture's tear-down.
#include "../imchat/ChatOverPeer.h"
#include "../imtransport/IMPeerConnection.h"
#include "../media/MediaTestSupport.h"

#include "app/chat/ZQCIMChatController.h"
#include "app/chat/ZQCIMChatViewController.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDB.h"
#include "app/imstore/ZQCIMDBMessageHandlerFactory.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/shell/ZQCStartup.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/messageconfig/ZQCIMChatMessageDataConfig.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/view/Screen.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"

#include "support/MainLoopWait.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace chattest {

class ChatScreenOverPeerFixture : public mediatest::MediaPeerFixture {
protected:
    // With `storeHandlers`, the store keeps what answers carry before their
    // askers hear them and notices bring pulls, as in the program (the
    // online answer's groups, the pulls' messages).
    explicit ChatScreenOverPeerFixture(bool storeHandlers = false) : storeHandlers_(storeHandlers) {}

    void SetUp() override {
        MediaPeerFixture::SetUp();
        imtest::ChatOverPeer chat;
        ASSERT_NO_FATAL_FAILURE(chat.start(server_, kSignSuffix));
        db_ = std::move(chat.db);
        im_ = std::move(chat.im);
        if (storeHandlers_) {
            ZQCMessageCenter::sharedInstance()->installHandlerFactory(
                &ZQCIMDBMessageHandlerFactory::handlerWithMessageType);
            ZQCStartup::installLongConnection();
        }
        ZQCProgressHUD::resetForTesting();
        ui::WindowList::resetForTesting();
        ui::Screen::resetForTesting();
        resetZQCWindowSizeForTesting();
        ASSERT_TRUE(imtest::signInAsCurrent("30001"));
        ZQCSocketService::sharedInstance()->openConnect();
        ASSERT_TRUE(zqtest::runUntil([] { return ZQCIMMessageManager::sharedInstance()->isOnline(); }));
        window_ = ui::Window::create();
        navigation_ = ui::NavigationController::create(ui::ViewController::create());
        window_->setRootViewController(navigation_);
        window_->makeKeyAndVisible();
    }
    void TearDown() override {
        MXPMessageManager::sharedInstance()->resetForTesting();
        navigation_.reset();
        window_.reset();
        ui::WindowList::resetForTesting();
        resetZQCWindowSizeForTesting();
        ZQCProgressHUD::resetForTesting();
        ZQCIMChatModelManager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        if (storeHandlers_)
            ZQCSocketConnectionService::sharedInstance()->resetForTesting();
        imtest::disconnectFromPeer();
        db_.reset();
        MediaPeerFixture::TearDown();
    }

    // The online answer lists a group at its newest message, so a fresh
    // account pulls only what comes later. For a chat with its history, the
    // store's cursor of `group` goes back to the start and the stored
    // conversations are pulled, as the program's pull timer does; true when
    // `count` of its messages are stored.
    bool pullHistory(const std::string& group, size_t count) {
        auto row = zqtest::dict({{"gid", group}});
        if (!zqtest::runUntil([&] { return !db_->rows("zq_group_list", row).empty(); }))
            return false;
        db_->onQueue([&](ZQCIMDB& db) {
            db.updateRowInTable("zq_group_list", *zqtest::dict({{"last_msgid", 0}}), *row);
            db.sync();
        });
        ZQCSocketConnectionService::sharedInstance()->pullMsgData(nullptr, ZQCSocketConnectionService::kPullTimed);
        return zqtest::runUntil([&] { return db_->rows("zq_groupmsg_" + group).size() >= count; });
    }
    size_t storedMessages(const std::string& group) { return db_->rows("zq_groupmsg_" + group).size(); }
    // Opens a chat as the program does, by the open command 3000020 on the
    // message bus; the screen on top once it is loaded and shows `rows`
    // (the caller checks that it does).
    std::shared_ptr<ZQCIMChatViewController> openByCommand(int32_t chatType, const std::string& id,
                                                           const std::string& name, long rows) {
        auto& bus = *MXPMessageManager::sharedInstance();
        ZQCIMChatController::registerTasks(bus);
        auto config = ZQCIMChatMessageDataConfig::buildWithNavigationController(navigation_, chatType, id, name,
                                                                                std::nullopt, {}, -1, 0);
        bus.sendRequestMessage(
            std::make_shared<MXPCustomRequestMessage>(ZQCIMChatController::kOpenCommand, base::Value(config)));
        std::shared_ptr<ZQCIMChatViewController> screen;
        zqtest::runUntil([&] {
            screen = std::dynamic_pointer_cast<ZQCIMChatViewController>(navigation_->topViewController());
            return screen && screen->isViewLoaded() && !navigation_->isTransitioning() &&
                   screen->tableView()->numberOfRows(0) == rows;
        });
        if (window_)
            window_->layoutIfNeeded();
        return screen;
    }

    std::unique_ptr<zqtest::IMStoreTestDB> db_;
    std::shared_ptr<peer::ImService> im_;
    std::shared_ptr<ui::Window> window_;
    std::shared_ptr<ui::NavigationController> navigation_;

private:
    bool storeHandlers_ = false;
};

} // namespace chattest
