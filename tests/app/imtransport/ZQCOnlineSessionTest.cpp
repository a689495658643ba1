/*
 * Runs the online session against the peer's IM service and checks both ends: what the service
 * received, and what came back to the session and to an asking object. Opening the connection
 * leads to an online request that carries the key, its answer puts the session online, and the
 * requests checked after that are encrypted. Answers arrive while the main loop runs, so tests
 * wait with runUntil for a condition before they look at results. The session and the message
 * center are shared instances, so the fixture connects and installs in a fixed order and undoes it
 * after each test.
 */
#include "IMPeerConnection.h"
#include "IMPeerSupport.h"
#include "IMSessionSupport.h"

#include "app/imtransport/ZQCAESModel.h"
#include "app/imtransport/ZQCIMCommonModel.h"
#include "app/imtransport/ZQCIMManager.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCIPHelper.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCRSAEncryModel.h"
#include "app/imtransport/ZQCRandomChainGenerate.h"
#include "app/imtransport/ZQCSocketService.h"
#include "app/items/ZQCContactsListIDL.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/wire/ZQCIDLTransformFactory.h"
#include "app/wire/ZQCMsgCipher.h"

#include "peer/ForumApi.h"
#include "peer/im/ImService.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/ApplicationNotifications.h"

#include "../request/ModelTestSupport.h"
#include "support/MainLoopWait.h"
#include "support/NotificationRecorder.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using zqtest::runUntil;

// An object that sends requests and keeps their answers.
struct Asker {
    // Failures arrive here as well as answers, so a wait on the number of messages ends either
    // way; codeOf tells them apart.
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
};

class ZQCOnlineSessionTest : public zqtest::ForumPeerFixture {
protected:
    // Handed to the service as its starting number. The first request must carry exactly 4242,
    // which shows that the client took the number from the peer and did not count from its own.
    static constexpr uint32_t kFirstSequence = 4242;
    static constexpr const char* kUid = "1001";
    // The ticket imtest::login() gives the account.
    static constexpr const char* kTicket = "ticket-1001";

    void SetUp() override {
        ForumPeerFixture::SetUp();
        // The service turns a ticket into an account through this function: "ticket-1001" gives
        // "1001", any other ticket gives no account.
        im_ = imtest::installPeerIm(server_, kFirstSequence, {}, [](const std::string& ticket) {
            return ticket == kTicket ? std::optional<std::string>(kUid) : std::nullopt;
        });
        ASSERT_TRUE(im_);

        ASSERT_TRUE(imtest::connectToPeer(server_, kSignSuffix));
        // Reset before install, so that no state of an earlier test is carried into the new
        // connection.
        session().resetForTesting();
        session().install();
    }
    void TearDown() override {
        // The session goes first and the server last, each part being taken down before the one it
        // depends on.
        session().resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        imtest::disconnectFromPeer();
        ForumPeerFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }

    void goOnline() {
        // This only starts the exchange; the session is online once the answer to its request has
        // been handled, hence the wait.
        ZQCSocketService::sharedInstance()->openConnect();
        ASSERT_TRUE(runUntil([] { return session().isOnline(); }));
    }
    // 205005 with the asker; true once its answer or failure is back.
    bool ask(size_t answers) {
        // `answers` is the total since the test began, so a second call passes 2. The center gets
        // only a weak pointer, and asker_ keeps the object alive until its answer comes.
        ZQCMessageCenter::sharedInstance()->sendMessage(205005, 0, base::Value(zqtest::dict({{"timestamp", "1"}})),
                                                        std::weak_ptr<Asker>(asker_));
        return runUntil([&] { return asker_->answers.size() >= answers; });
    }
    std::vector<peer::ImService::Received> requestsOf(uint32_t cmd) const {
        // A copy of what the service has seen so far; a list taken before a wait does not grow, so
        // conditions call this again each time.
        std::vector<peer::ImService::Received> found;
        for (const auto& request : im_->received())
            if (request.cmd == cmd)
                found.push_back(request);
        return found;
    }
    // A missing message also reads as 0, so a test must know that the answer has come before it
    // takes 0 for success.
    static int64_t codeOf(const std::shared_ptr<ZQCMessageData>& message) {
        return message && message->error ? message->error->code() : 0;
    }

    std::shared_ptr<peer::ImService> im_;
    std::shared_ptr<Asker> asker_ = std::make_shared<Asker>();
};

TEST_F(ZQCOnlineSessionTest, AnOpenSendsTheOnlineRequestInTheClearThenTalksEncrypted) {
    zqtest::NotificationRecorder recorder({ZQCIMMessageManager::kOnlineNotificationName});
    goOnline();
    EXPECT_EQ(recorder.count(ZQCIMMessageManager::kOnlineNotificationName), 1u);
    auto online = requestsOf(1001);
    ASSERT_EQ(online.size(), 1u);
    EXPECT_EQ(online[0].flags & 0x80, 0);
    // Numbered from the handshake's "Seq-Id".
    EXPECT_EQ(online[0].sequence, kFirstSequence);
    // A visitor: the key and the device, no ticket.
    EXPECT_EQ(online[0].json.find("nxuss"), std::string::npos);
    EXPECT_NE(online[0].json.find("secretKey"), std::string::npos);
    EXPECT_NE(online[0].json.find("device"), std::string::npos);

    ASSERT_TRUE(ask(1));
    EXPECT_EQ(codeOf(asker_->answers[0]), 0);
    auto info = requestsOf(205005);
    ASSERT_EQ(info.size(), 1u);
    // The same bit that was clear in the online request is now set, and the answer above came back
    // without an error, so both sides hold the same key.
    EXPECT_NE(info[0].flags & 0x80, 0);
    EXPECT_EQ(im_->onlineSessions(), 1u);
}

TEST_F(ZQCOnlineSessionTest, An110004AnswerSendsANewOnlineRequestUnderANewKey) {
    goOnline();
    // The script covers one answer: the first ask gets 110004, the second gets 0.
    im_->scriptError(205005, 110004, "relogin");
    ASSERT_TRUE(ask(1));
    EXPECT_EQ(codeOf(asker_->answers[0]), 110004);
    // Neither half is enough alone: the session was online before the error, and the second
    // request reaches the service before its answer reaches the session.
    ASSERT_TRUE(runUntil([&] { return requestsOf(1001).size() == 2 && session().isOnline(); }));
    // Both sides took the second key: the next answer reads.
    ASSERT_TRUE(ask(2));
    EXPECT_EQ(codeOf(asker_->answers[1]), 0);
}

TEST_F(ZQCOnlineSessionTest, ResigningActiveFailsWhatIsPendingAndSaysGoodbye) {
    goOnline();
    // Keeps the request pending: the service records it but does not answer. The wait below makes
    // sure it has arrived before the service may speak again.
    im_->setSilent(true);
    ZQCMessageCenter::sharedInstance()->sendMessage(205005, 0, base::Value(zqtest::dict({{"timestamp", "1"}})),
                                                    std::weak_ptr<Asker>(asker_));
    ASSERT_TRUE(runUntil([&] { return !requestsOf(205005).empty(); }));
    im_->setSilent(false);

    base::NotificationCenter::defaultCenter().post(ui::kApplicationWillResignActiveNotification);
    ASSERT_TRUE(runUntil([&] { return !asker_->answers.empty(); }));
    // The service never answered this request, so the -1 was set on the client's side.
    EXPECT_EQ(codeOf(asker_->answers[0]), -1);
    ASSERT_TRUE(runUntil([&] { return !requestsOf(1002).empty() && !session().isOnline(); }));
}

TEST_F(ZQCOnlineSessionTest, ALoggedInUsersOnlineAnswerFetchesTheContactsOverTheSocket) {
    // The login must come before the connection opens, because the online request carries the
    // ticket and only a logged-in user's online answer fetches the contacts.
    imtest::login(kUid);
    zqtest::NotificationRecorder recorder({ZQCIMCommonModel::kGetContactsSuccessNotification});
    goOnline();
    ASSERT_TRUE(runUntil([&] { return recorder.count(ZQCIMCommonModel::kGetContactsSuccessNotification) == 1; }));

    auto online = requestsOf(1001);
    ASSERT_EQ(online.size(), 1u);
    EXPECT_NE(online[0].json.find(kTicket), std::string::npos);
    auto contacts = requestsOf(ZQCIMCommonModel::kContactsCommand);
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_NE(contacts[0].flags & 0x80, 0);
    const base::Value request = base::Json::parse(contacts[0].json);
    auto fields = request.dictionary();
    ASSERT_TRUE(fields) << contacts[0].json;
    auto data = fields->lookup("data").dictionary();
    ASSERT_TRUE(data) << contacts[0].json;
    // Presence is checked on its own, so that the 0 below is known to be a value that was sent.
    ASSERT_TRUE(data->find("timestamp")) << contacts[0].json;
    EXPECT_EQ(data->lookup("timestamp").int64Value(), 0);

    auto message = recorder.posts()[0].objectAs<ZQCMessageData>();
    ASSERT_TRUE(message);
    EXPECT_FALSE(message->error);
    // The message holds its item under a base type; the cast gives null if the answer was read
    // into some other item.
    auto list = std::dynamic_pointer_cast<ZQCContactsListIDL>(message->rspItem);
    ASSERT_TRUE(list);
    ASSERT_TRUE(list->addContactsGroupList);
    // These counts and the time are what the peer answers for this account, so a change to its
    // data has to be followed here.
    EXPECT_EQ(list->addContactsGroupList->count(), 3u);
    ASSERT_TRUE(list->officialAccountList);
    EXPECT_EQ(list->officialAccountList->count(), 1u);
    EXPECT_EQ(list->contactsTime, "1418000000");
}

} // namespace
