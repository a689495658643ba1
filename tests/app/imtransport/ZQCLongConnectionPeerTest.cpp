// The long connection end to end: the keeper and the online session as the
// start-up installs them, against the peer's IM service, on virtual time.
#include "IMPeerSupport.h"

#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imchat/ZQCIMChatModelManager.h"
#include "app/imchat/ZQCIMGroupMsgModel.h"
#include "app/imstore/ZQCIMService.h"
#include "app/support/IMStoreTestDB.h"
#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMOnlineModel.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/imtransport/ZQCSocketConnectionService.h"
#include "app/imtransport/ZQCSocketRetryService.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCGroupMsgIDL.h"
#include "app/items/ZQCIMGroupItem.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/shell/ZQCStartup.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"

#include "peer/ForumApi.h"
#include "peer/ProtobufCommands.h"
#include "peer/im/ImConversations.h"
#include "peer/im/ImService.h"

#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/net/Reachability.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "../request/ModelTestSupport.h"
#include "../support/TestLogin.h"
#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kLongConnectionUid = "8001";
constexpr const char* kLongConnectionTicket = "ticket-8001";

constexpr const char* kThreadPagePath = "/c/f/pb/page";
constexpr int32_t kThreadPageCommand = 302001;
constexpr const char* kThreadPageReply =
    R"({"error": {"errorno": 0}, "data": {"post_list": [{"id": "11", "floor": 1}], "thread": {"id": "99"}}})";

// An object that sends requests and keeps their answers.
struct LongConnectionAsker {
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
};

std::string cursorText(const base::Value& value) {
    if (value.isNumber())
        return std::to_string(value.int64Value());
    return value.stringOr();
}

class ZQCLongConnectionPeerTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        ForumPeerFixture::SetUp();
        peer::ImService::Options options;
        auto key = base::FileManager::readFile(imtest::peerFixturePath(peer::ImService::kPrivateKeyFixture));
        ASSERT_TRUE(key.ok());
        options.privateKeyPem = std::string(key.value().begin(), key.value().end());
        options.salt = "zqtest01";
        options.accountOfTicket = [](const std::string& ticket) -> std::optional<std::string> {
            if (ticket == kLongConnectionTicket)
                return std::string(kLongConnectionUid);
            return std::nullopt;
        };
        im_ = peer::ImService::install(server_, options);
        ASSERT_TRUE(im_);

        auto settings = base::Dictionary::create(
            {{ZQCServerConfig::kForumServerKey, server_.baseUrl()},
             {ZQCServerConfig::kSignSuffixKey, kSignSuffix},
             {ZQCServerConfig::kImServerKey, "ws://127.0.0.1:" + std::to_string(server_.port()) + "/ws"},
             {ZQCAESModel::kSaltSettingKey, imtest::kPeerSaltHex}});
        ZQCServerConfig::setCurrent(base::Value(settings));
        auto& defaults = base::UserDefaults::standard();
        for (const char* key : {ZQCIPHelper::kAvailableIPKey, ZQCIPHelper::kAvailableIPRefKey, ZQCIPHelper::kIPListKey})
            defaults.removeObject(key);
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        ZQCIPHelper::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ASSERT_EQ(ZQCRSAEncryModel::sharedInstance()->RSACryptoInitWithFile(
                      imtest::peerFixturePath(peer::ImService::kPublicKeyFixture)),
                  0);
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
        // What earlier tests may have dropped: item classes, transforms, the
        // chat text parser.
        ZQCStartup::registerAreas();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCMessageCenter::install();
        ZQCSocketService::sharedInstance()->resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
    }
    void TearDown() override {
        ZQCSocketConnectionService::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->resetForTesting();
        ZQCSocketRetryService::sharedInstance()->resetForTesting();
        ZQCSocketService::sharedInstance()->resetForTesting();
        ZQCIMManager::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCMsgCipher::install(nullptr);
        ZQCRandomChainGenerate::sharedInstance()->resetForTesting();
        ZQCAESModel::sharedInstance()->resetForTesting();
        ZQCRSAEncryModel::sharedInstance()->resetForTesting();
        ZQCIPHelper::sharedInstance()->resetForTesting();
        time_.runUntilIdle();
        ForumPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }
    static ZQCSocketConnectionService& keeper() { return *ZQCSocketConnectionService::sharedInstance(); }

    // Runs what the peer's answers and the loop bring, without moving time,
    // until `done` holds (false after some seconds of real time).
    bool settle(const std::function<bool()>& done, std::chrono::milliseconds patience = std::chrono::seconds(20)) {
        return zqtest::runUntil(
            [&] {
                time_.runUntilIdle();
                return done();
            },
            true, patience);
    }
    // The same, moving time on by the request queue's pump between looks.
    bool pumpUntil(const std::function<bool()>& done) {
        for (int round = 0; round < 60; ++round) {
            if (settle(done, std::chrono::milliseconds(100)))
                return true;
            time_.advance(ZQCIMManager::kPumpInterval);
        }
        return settle(done);
    }
    // As the start-up does, then the application becomes active.
    void start() {
        ZQCStartup::installLongConnection();
        base::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    }
    void goOnline() {
        start();
        ASSERT_TRUE(settle([] { return session().isOnline(); }));
    }
    std::vector<peer::ImService::Received> requestsOf(uint32_t cmd) const {
        std::vector<peer::ImService::Received> found;
        for (const auto& request : im_->received())
            if (request.cmd == cmd)
                found.push_back(request);
        return found;
    }
    // The pull request's cursors as "groupId:lastMsgId".
    static std::vector<std::string> cursorsOf(const peer::ImService::Received& pull) {
        std::vector<std::string> cursors;
        const base::Value request = base::Json::parse(pull.json);
        auto data = request.dictionary() ? request.dictionary()->lookup("data").dictionary() : nullptr;
        auto mids = data ? data->lookup("groupMids").array() : nullptr;
        for (size_t i = 0; mids && i < mids->count(); ++i) {
            auto entry = (*mids)[i].dictionary();
            if (entry)
                cursors.push_back(cursorText(entry->lookup("groupId")) + ":" + cursorText(entry->lookup("lastMsgId")));
        }
        return cursors;
    }
    // A stored group whose newest message has the server id `lastMsgId`.
    void storeGroup(int32_t groupId, int64_t lastMsgId) {
        // The store keeps a group's cursor as 100 times the server's id.
        ASSERT_TRUE(storeDb_.insert(
            "zq_group_list",
            zqtest::dict({{"gid", std::to_string(groupId)}, {"gtype", 1}, {"last_msgid", lastMsgId * 100}})));
    }
    void ask(int32_t cmd) {
        ZQCMessageCenter::sharedInstance()->sendMessage(cmd, 0, base::Value(zqtest::dict({{"timestamp", "1"}})),
                                                        std::weak_ptr<LongConnectionAsker>(asker_));
    }
    // A forum request model loaded socket first, then over HTTP.
    std::shared_ptr<zqtest::RecordingModel> loadThreadPage() {
        auto model = zqtest::RecordingModel::create();
        model->setAddress(kThreadPagePath);
        model->setParams(zqtest::dict({{"kz", "99"}, {"pn", "1"}, {"rn", "20"}, {"r", "0"}}));
        model->setRequestCMD(kThreadPageCommand);
        model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
        return model;
    }
    static int64_t codeOf(const std::shared_ptr<ZQCMessageData>& message) {
        return message && message->error ? message->error->code() : 0;
    }

    zqtest::VirtualTime time_;
    zqtest::TestLogin login_{kLongConnectionUid, kLongConnectionTicket};
    zqtest::IMStoreTestDB storeDb_;
    std::shared_ptr<peer::ImService> im_;
    std::shared_ptr<LongConnectionAsker> asker_ = std::make_shared<LongConnectionAsker>();
    zqtest::NotificationRecorder pulled_{{ZQCHeartbeatModel::kGetGroupNewMessageNotification}};
};

TEST_F(ZQCLongConnectionPeerTest, BecomingActiveConnectsGoesOnlineAndPullsTheGroupsBehind) {
    storeGroup(peer::ImConversations::kChatGroupId, 2);
    goOnline();
    auto online = requestsOf(1001);
    ASSERT_FALSE(online.empty());
    EXPECT_EQ(online.back().flags & 0x80, 0) << "the online request goes in the clear";
    EXPECT_NE(online.back().json.find(kLongConnectionTicket), std::string::npos);
    EXPECT_EQ(im_->onlineSessions(), 1u);

    // The online answer lists the group further on than the store: a pull of
    // type 3 from the stored cursor, encrypted, whose answer the pull
    // responder announces with the messages after the cursor.
    ASSERT_TRUE(settle([&] { return !requestsOf(202003).empty(); }));
    auto pull = requestsOf(202003).front();
    EXPECT_NE(pull.flags & 0x80, 0);
    EXPECT_EQ(cursorsOf(pull), std::vector<std::string>{"701000:2"});
    ASSERT_TRUE(pumpUntil([&] { return pulled_.count(ZQCHeartbeatModel::kGetGroupNewMessageNotification) > 0; }));
    auto envelope = pulled_.posts().front().objectAs<ZQCMessageData>();
    ASSERT_TRUE(envelope);
    auto answer = std::dynamic_pointer_cast<ZQCGroupMsgIDL>(envelope->rspItem);
    ASSERT_TRUE(answer && answer->groupMsg && answer->groupMsg->count() == 1);
    auto block = (*answer->groupMsg)[0].objectAs<ZQCIMGroupItem>();
    ASSERT_TRUE(block && block->msgList);
    EXPECT_EQ(block->msgList->count(),
              im_->conversations().after(peer::ImConversations::kChatGroupId, 2, kLongConnectionUid).size());
}

TEST_F(ZQCLongConnectionPeerTest, APushNoticePullsItsGroup) {
    // Stored as far as the server has them: the online answer pulls nothing.
    const int64_t last =
        im_->conversations().lastMsgId(peer::ImConversations::kOfficialForumGroupId, kLongConnectionUid);
    storeGroup(peer::ImConversations::kOutingGroupId, 1000000);
    storeGroup(peer::ImConversations::kOfficialForumGroupId, last);
    goOnline();

    peer::ImConversations::Message message;
    message.groupId = peer::ImConversations::kOfficialForumGroupId;
    message.userId = peer::ImConversations::kWriterUid;
    message.content = R"([{"type":"0","text":"hello"}])";
    const int64_t written = im_->userWrites(message);
    ASSERT_TRUE(settle([&] { return !requestsOf(202003).empty(); }));
    auto pulls = requestsOf(202003);
    ASSERT_EQ(pulls.size(), 1u);
    // The noticed group alone, from its stored cursor, which is behind.
    EXPECT_EQ(cursorsOf(pulls[0]), std::vector<std::string>{"703000:" + std::to_string(last)});
    EXPECT_NE(pulls[0].json.find("pushTimes"), std::string::npos);

    ASSERT_TRUE(pumpUntil([&] { return pulled_.count(ZQCHeartbeatModel::kGetGroupNewMessageNotification) == 1; }));

    // A notice of a group the store lacks pulls from the notice's id.
    message.groupId = peer::ImConversations::kChatGroupId;
    const int64_t second = im_->userWrites(message);
    ASSERT_TRUE(settle([&] { return requestsOf(202003).size() == 2; }));
    EXPECT_EQ(cursorsOf(requestsOf(202003)[1]), std::vector<std::string>{"701000:" + std::to_string(second)});
    EXPECT_EQ(written, last + 1);
}

TEST_F(ZQCLongConnectionPeerTest, AnOpenButSilentSocketFailsTheParkedRequestAndIsReconnected) {
    goOnline();
    const size_t sockets = server_.webSockets().size();
    const size_t onlines = requestsOf(1001).size();
    im_->setSilent(true);
    ask(205005);
    // The queue writes it on its next pump.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf(205005).empty(); }));
    // The request times out with tries left and waits for the retry, whose
    // heartbeat probe gets no answer either.
    time_.advance(46);
    ASSERT_TRUE(settle([&] { return !requestsOf(1003).empty(); }));
    EXPECT_TRUE(asker_->answers.empty());
    im_->setSilent(false);
    // Unanswered within the heartbeat time-out, the probe has the keeper
    // close and reconnect: the parked request fails rather than waiting for
    // good, and a new socket goes online.
    time_.advance(ZQCSocketRetryService::kProbeTimeout);
    ASSERT_TRUE(settle([&] { return !asker_->answers.empty(); }));
    EXPECT_EQ(codeOf(asker_->answers[0]), -1);
    ASSERT_TRUE(pumpUntil([&] {
        return server_.webSockets().size() > sockets && requestsOf(1001).size() > onlines && session().isOnline();
    }));
    ask(205005);
    ASSERT_TRUE(pumpUntil([&] { return asker_->answers.size() == 2; }));
    EXPECT_EQ(codeOf(asker_->answers[1]), 0);
}

TEST_F(ZQCLongConnectionPeerTest, AClosedConnectionFailsWhatIsPendingThenReconnectsAfterTheBackOff) {
    goOnline();
    im_->setSilent(true);
    ask(205005);
    // The queue writes it on its next pump.
    ASSERT_TRUE(pumpUntil([&] { return !requestsOf(205005).empty(); }));
    const size_t sockets = server_.webSockets().size();
    const size_t onlines = requestsOf(1001).size();
    im_->setSilent(false);
    im_->closeAll();
    ASSERT_TRUE(settle([&] { return !asker_->answers.empty(); }));
    EXPECT_EQ(codeOf(asker_->answers[0]), -1);

    // The first reconnection waits 1 s.
    time_.advance(0.9);
    settle([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(server_.webSockets().size(), sockets);
    time_.advance(0.1);
    ASSERT_TRUE(pumpUntil([&] { return server_.webSockets().size() > sockets && requestsOf(1001).size() > onlines; }));
    EXPECT_TRUE(settle([] { return session().isOnline(); }));
}

TEST_F(ZQCLongConnectionPeerTest, AHandshakeThatNeverCompletesIsCutAndTriedAgain) {
    server_.stallWebSocketHandshakes(true);
    start();
    ASSERT_TRUE(settle([&] { return server_.requestsTo("/ws").size() == 1; }));
    settle([] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(keeper().connecting());
    EXPECT_FALSE(session().isOnline());
    server_.stallWebSocketHandshakes(false);
    // The watchdog cuts the attempt after 30 s; a later one opens.
    time_.advance(ZQCSocketConnectionService::kAttemptTimeout);
    ASSERT_TRUE(pumpUntil([] { return session().isOnline(); }));
    EXPECT_GE(server_.requestsTo("/ws").size(), 2u);
}

TEST_F(ZQCLongConnectionPeerTest, ResigningActiveSaysGoodbyeAndBecomingActiveComesBackOnline) {
    goOnline();
    const size_t onlines = requestsOf(1001).size();
    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification);
    ASSERT_TRUE(settle([&] { return !requestsOf(1002).empty() && !session().isOnline(); }));
    EXPECT_NE(requestsOf(1002).front().flags & 0x80, 0);

    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidBecomeActiveNotification);
    ASSERT_TRUE(settle([&] { return requestsOf(1001).size() > onlines && session().isOnline(); }));
}

TEST_F(ZQCLongConnectionPeerTest, AForumRequestGoesOnTheSocketElseOverHttpAndAfterThreeFailuresOverHttpFor300s) {
    size_t httpCalls = 0;
    server_.route(kThreadPagePath, kThreadPageCommand,
                  peer::ProtobufCommands::serve(kSignSuffix, [&httpCalls](const peer::ProtobufCommands::Decoded&) {
                      ++httpCalls;
                      return std::string(kThreadPageReply);
                  }));
    goOnline();
    auto onSocket = [&] {
        return requestsOf(kThreadPageCommand).size();
    };
    auto completed = [](const std::shared_ptr<zqtest::RecordingModel>& model) {
        return [model] {
            return !model->events.empty() && model->events.back() == "completion";
        };
    };

    // Online, it travels on the socket, answered there.
    im_->relay(kThreadPageCommand, std::string(kThreadPageReply));
    auto model = loadThreadPage();
    ASSERT_TRUE(pumpUntil(completed(model)));
    EXPECT_EQ(onSocket(), 1u);
    EXPECT_EQ(model->events.front(), "parsed");
    EXPECT_EQ(httpCalls, 0u);

    // Unanswered on the socket, it times out and goes over HTTP; three times.
    im_->relay(kThreadPageCommand, std::nullopt);
    for (size_t failure = 1; failure <= 3; ++failure) {
        SCOPED_TRACE(failure);
        model = loadThreadPage();
        ASSERT_TRUE(pumpUntil(completed(model)));
        EXPECT_EQ(onSocket(), 1 + failure);
        EXPECT_EQ(httpCalls, failure);
    }

    // After the third failure it goes straight over HTTP, for 300 s.
    im_->relay(kThreadPageCommand, std::string(kThreadPageReply));
    model = loadThreadPage();
    ASSERT_TRUE(pumpUntil(completed(model)));
    EXPECT_EQ(onSocket(), 4u);
    EXPECT_EQ(httpCalls, 4u);
    time_.advance(301);
    ASSERT_TRUE(settle([] { return session().isOnline(); }));
    model = loadThreadPage();
    ASSERT_TRUE(pumpUntil(completed(model)));
    EXPECT_EQ(onSocket(), 5u);
    EXPECT_EQ(httpCalls, 4u);
}

// The whole way of a message a sample user writes while its chat is open:
// the notice, the pull, the store, the merge on the main thread, and the
// open chat's screen told, the messages in order.
TEST_F(ZQCLongConnectionPeerTest, WhatAUserWritesWhileTheChatIsOpenJoinsItInOrder) {
    const auto group = peer::ImConversations::kChatGroupId;
    storeGroup(group, im_->conversations().lastMsgId(group, kLongConnectionUid));
    goOnline();
    auto& manager = *ZQCIMChatModelManager::sharedInstance();
    ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
    manager.resetForTesting();
    zqtest::NotificationRecorder changes{{ZQCIMChatModelManager::kMsgChangedNotification}};
    auto chat = ZQCIMChatInfo::chatInfo(std::to_string(group), ZQCIMChatInfo::kChatGroup);
    manager.loadChatMsgs(chat, -1);
    ASSERT_TRUE(settle([] { return true; }));

    peer::ImConversations::Message message;
    message.groupId = group;
    message.userId = peer::ImConversations::kWriterUid;
    message.content = R"([{"type":"0","text":"first"}])";
    const int64_t first = im_->userWrites(message);
    message.content = R"([{"type":"0","text":"second"}])";
    const int64_t second = im_->userWrites(message);
    auto shownIds = [&] {
        std::vector<std::string> ids;
        if (auto list = manager.messageDataSource()) {
            for (const auto& item : *list)
                ids.push_back(item->msgId.value_or("?"));
        }
        return ids;
    };
    ASSERT_TRUE(pumpUntil([&] { return shownIds().size() >= 2; }));
    EXPECT_EQ(shownIds(), (std::vector<std::string>{std::to_string(first * 100), std::to_string(second * 100)}));
    ASSERT_GE(changes.count(ZQCIMChatModelManager::kMsgChangedNotification), 1u);
    auto last = changes.posts().back().objectAs<base::Dictionary>();
    EXPECT_EQ(last->lookup(ZQCIMChatModelManager::kInfoKey).stringOr(), "newMsgNotifyInfo");
    EXPECT_EQ(last->lookup(ZQCIMChatInfo::kChatObjIdKey).stringOr(), std::to_string(group));
    manager.resetForTesting();
    ZQCIMGroupMsgModel::sharedInstance()->resetForTesting();
}

} // namespace
