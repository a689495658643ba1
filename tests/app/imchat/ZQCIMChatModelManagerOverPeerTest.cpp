// The chat model manager with the long connection to the peer: a message
// the screen sends gets the server's id and state 1, a refused one state 2
// with the server's text, each told to the screen of its chat as "ackInfo".
#include "../imchat/ChatOverPeer.h"
#include "../imtransport/IMPeerConnection.h"
#include "../request/ModelTestSupport.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMChatMsgError.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/services/ZQCIMGroupSendMsgModel.h"
#include "app/support/IMStoreTestDB.h"

#include "peer/im/ImConversations.h"
#include "peer/im/ImService.h"

#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace chatoverpeertest {

using Manager = ZQCIMChatModelManager;
using zqtest::runUntil;

// The chat screen: it sends as the asking object and hands every answer on.
struct ChatScreen {
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) {
        Manager::sharedInstance()->handleMessage(message);
    }
};

// Signs in to the peer, sends through the real session and watches the result in the posted
// notifications. Waiting is done with runUntil, since the answers come over a live connection and
// not at a fixed point.
class ZQCIMChatModelManagerOverPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        imtest::ChatOverPeer chat;
        // A failed ASSERT inside start() only leaves start(), so this wrapper is needed to end
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(chat.start(server_, kSignSuffix));
        // The local ChatOverPeer ends with SetUp; moving the store and the IM service into the
        // fixture keeps them alive for the test.
        db_ = std::move(chat.db);
        im_ = std::move(chat.im);
    }
    // The shared instances are reset and the connection closed before the store is released, so
    // none of them is left working on a database that is gone.
    void TearDown() override {
        Manager::sharedInstance()->resetForTesting();
        ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        session().resetForTesting();
        imtest::disconnectFromPeer();
        db_.reset();
        ForumPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }

    // Opening the connection only starts the work; the session counts as online later, so the main
    // loop has to run until then. Sign in first, as both tests do.
    void goOnline() {
        ZQCSocketService::sharedInstance()->openConnect();
        ASSERT_TRUE(runUntil([] { return session().isOnline(); }));
    }
    // The content entries of the posts of `infoKey`.
    std::vector<std::shared_ptr<base::Dictionary>> changes(const char* infoKey) const {
        // Filters by notification name and by info key, and skips posts whose object is no
        // dictionary. The list is in posting order, so back() is the newest change.
        std::vector<std::shared_ptr<base::Dictionary>> found;
        for (const auto& note : recorder_.posts()) {
            auto object = note.objectAs<base::Dictionary>();
            if (note.name() == Manager::kMsgChangedNotification && object &&
                object->lookup(Manager::kInfoKey).stringOr() == infoKey)
                found.push_back(object);
        }
        return found;
    }
    // Opens the chat, creates one text message in it and sends it as the
    // screen does; the message as the screen holds it.
    std::shared_ptr<ZQCIMMsgItem> send(const std::shared_ptr<ZQCIMChatInfo>& chat, const std::string& recordId) {
        // Goes through the screen's steps in order: load the page, create the item, save it, send
        // it, wait for the answer. It returns null if a checked step fails or a wait runs out, so
        // callers must check the result.
        auto& manager = *Manager::sharedInstance();
        // One stored message, so the first page reads and is shown.
        if (!db_->insertMessage("group", *chat->chatObjId,
                                zqtest::dict({{"msgid", "100"},
                                              {"recordId", "100"},
                                              {"uid", "40001"},
                                              {"msgtype", "1"},
                                              {"content", R"([{"type":"0","text":"before"}])"},
                                              {"create_time", "1419000000"}})))
            return nullptr;
        manager.loadChatMsgs(chat, -1);
        // The page is read asynchronously, and the new message is created only once the loaded
        // page has been announced.
        if (!runUntil([&] { return !changes("loadMsgsInfo").empty(); }))
            return nullptr;
        const auto content = base::Array::create(
            {base::Value(base::Dictionary::create({{"type", "0"}, {"text", "hello from the screen"}}))});
        manager.createIMMsgItemWithContent(content, "1", 0, chat, recordId,
                                           base::Dictionary::create({{Manager::kCreateMsgItemKey, "kSendPressed"}}));
        std::shared_ptr<ZQCIMMsgItem> item;
        // The created item is handed out through a notification, not as a return value. It is
        // looked up without waiting, so it must have been posted during the call above; the last
        // one posted wins.
        for (const auto& note : recorder_.posts()) {
            if (note.name() == Manager::kCreateMsgNotification)
                item = note.objectAs<base::Dictionary>()->lookup("item").objectAs<ZQCIMMsgItem>();
        }
        if (!item)
            return nullptr;
        // The item is handed to the store before the request goes out, so saving it does not have
        // to compete with the server's answer.
        manager.saveItem(item, chat);
        // The request carries the same recordId as the item, which links the two. The text
        // prepared for sending is preferred; without one the item's content is used, and an empty
        // text if that is missing too.
        auto input = base::Dictionary::create({{"groupId", *chat->chatObjId},
                                               {"msgType", "1"},
                                               {"content", item->sendText.value_or(item->content.value_or(""))},
                                               {"recordId", recordId},
                                               {"duration", "0"}});
        // The asking object is passed as a weak pointer, so the screen must outlive the request to
        // get the answer. The fixture's screen_ holds it.
        if (!ZQCMessageCenter::sharedInstance()->sendMessage(202001, ZQCIMGroupSendMsgModel::kModelID,
                                                             base::Value(input), std::weak_ptr<ChatScreen>(screen_)))
            return nullptr;
        // An "ackInfo" change is posted for a refusal as well as for a success, so the item comes
        // back in both cases and its sendingStatus tells them apart.
        return runUntil([&] { return !changes("ackInfo").empty(); }) ? item : nullptr;
    }

    std::unique_ptr<zqtest::IMStoreTestDB> db_;
    std::shared_ptr<peer::ImService> im_;
    std::shared_ptr<ChatScreen> screen_ = std::make_shared<ChatScreen>();
    // Records from the fixture's construction on and covers only these two notifications;
    // changes() and send() can find no others.
    zqtest::NotificationRecorder recorder_{{Manager::kMsgChangedNotification, Manager::kCreateMsgNotification}};
};

TEST_F(ZQCIMChatModelManagerOverPeerTest, ASentMessageGetsTheServersIdAndStateOne) {
    ASSERT_TRUE(imtest::signInAsCurrent("30001"));
    goOnline();
    auto chat = ZQCIMChatInfo::chatInfo(std::to_string(peer::ImConversations::kChatGroupId), 1);
    auto item = send(chat, "100001");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusDelivered);
    ASSERT_TRUE(item->msgId);
    EXPECT_GT(std::stoll(*item->msgId), 0);
    // The id is held in the client's scale, a multiple of 100, so a server id of 57 would appear
    // here as 5700.
    EXPECT_EQ(std::stoll(*item->msgId) % 100, 0);
    // The record id given at creation stays; only msgId is filled in from the answer.
    EXPECT_EQ(item->recordId.value_or(""), "100001");
    const auto ack = changes("ackInfo").back();
    EXPECT_EQ(ack->lookup(ZQCIMChatInfo::kChatObjIdKey).stringOr(), *chat->chatObjId);
    EXPECT_FALSE(ack->lookup("error").hasValue());
    // Compares pointers: the change must carry the very item the screen already holds, updated in
    // place, and not a copy.
    EXPECT_EQ(ack->lookup("item").objectAs<ZQCIMMsgItem>(), item);
}

TEST_F(ZQCIMChatModelManagerOverPeerTest, ARefusedMessageGetsStateTwoWithTheServersText) {
    ASSERT_TRUE(imtest::signInAsCurrent("30001"));
    goOnline();
    // No group of the account has this id: the peer refuses the message.
    auto chat = ZQCIMChatInfo::chatInfo(std::string("799999"), 1);
    // The group id is valid in form, so loading, creating and saving work as usual and the refusal
    // comes only with the server's answer.
    auto item = send(chat, "100002");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->sendingStatus, ZQCIMMsgItem::kStatusFailed);
    const auto ack = changes("ackInfo").back();
    auto error = ack->lookup("error").objectAs<ZQCIMChatMsgError>();
    ASSERT_TRUE(error && error->error);
    // The server's own text is kept in the error's user info under "usermsg", where the screen can
    // read it for display.
    EXPECT_EQ(error->error->userInfoValue("usermsg").stringOr(), "参数错误");
}

} // namespace chatoverpeertest
