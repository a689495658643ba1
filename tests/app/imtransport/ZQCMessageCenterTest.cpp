// The message centre: the transport choice and its failure table, delivery
// to the responder model or the asker (held weakly), the IM store's
// hand-over, the session's hooks, and pushes.
#include "IMQueueFixture.h"

#include "app/database/ZQCDB.h"
#include "app/database/ZQCDBService.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCIMModelFactory.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/imtransport/ZQCTransportChoice.h"
#include "app/items/ZQCIMOnlineIDL.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/request/ZQCIMBaseModel.h"
#include "app/settings/SyncData.h"
#include "app/settings/ZQCSyncSettings.h"

#include <gtest/gtest.h>

namespace {

using imtest::kPeerAnswer;
using imtest::kPeerCommand;

using imtest::serverPacket;

// Needs no base class: the centre accepts a weak pointer to this plain struct and calls its
// handleMessage.
struct IMAsker {
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) { answers.push_back(message); }
};

// Plays the responder model, which the centre gets from the factory by command number. A test
// registers one instance and then reads the answers it collected.
class RecordingIMModel : public ZQCIMBaseModel {
public:
    std::vector<std::shared_ptr<ZQCMessageData>> answers;
    void handleMessage(const std::shared_ptr<ZQCMessageData>& message) override { answers.push_back(message); }
};

// Takes every answer over, as a store handler that saves asynchronously.
class HoldingIMStoreHandler : public ZQCIMDBMessageHandler {
public:
    std::vector<std::shared_ptr<ZQCIMDBMsgHandlerInfo>> taken;
    bool accept = true;
    // Returning true keeps the answer from its receiver until kFinishNotification is posted with
    // the same info. Returning false lets the centre go on at once.
    bool handleIMDBMessage(const std::shared_ptr<ZQCIMDBMsgHandlerInfo>& info) override {
        if (accept)
            taken.push_back(info);
        return accept;
    }
};

// Runs the real message centre on the base fixture's queue and socket, with the session replaced
// by three hooks that only record. The centre, the factory, the online flag and the settings are
// shared by the whole process, so SetUp and TearDown both put them into a known state.
class ZQCMessageCenterTest : public imtest::IMQueueFixture {
protected:
    void SetUp() override {
        IMQueueFixture::SetUp();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        // The transport choice refuses the socket while this flag is off.
        ZQCIMMessageManager::sharedInstance()->setOnline(true);
        settings_ = ZQCSyncSettings::getInstance()->syncData;
        ASSERT_TRUE(settings_);
        // A copy by value, because the tests change the shared SyncData object in place and
        // TearDown writes this copy back into it.
        saved_ = *settings_;
        ZQCMessageCenter::SessionLinks links;
        links.answerReturned = [this](const std::shared_ptr<ZQCMessageData>& m) {
            handedOver_.push_back(m);
        };
        links.pushReturned = [this](const std::shared_ptr<ZQCIMBaseMessageItem>& item) {
            pushes_.push_back(item);
        };
        links.sendOnlineReq = [this] {
            ++onlineRequests_;
        };
        ZQCMessageCenter::sharedInstance()->installSessionLinks(links);
    }
    void TearDown() override {
        *settings_ = saved_;
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCIMModelFactory::resetForTesting();
        ZQCIMMessageManager::sharedInstance()->setOnline(false);
        IMQueueFixture::TearDown();
    }
    static ZQCMessageCenter& center() { return *ZQCMessageCenter::sharedInstance(); }
    // Answers the request the queue wrote last.
    void answerLast(const std::string& body) {
        // Lets the queue write the request first, since the answer has to repeat the sequence
        // number found in the header of the last packet sent. The command is fixed, so this helper
        // only suits requests sent with kPeerCommand.
        time_.runUntilIdle();
        ASSERT_FALSE(socket_->sent.empty());
        receive(serverPacket(kPeerCommand, socket_->header(socket_->sent.size() - 1).sequence, body, true));
    }

    std::shared_ptr<SyncData> settings_;
    SyncData saved_;
    std::vector<std::shared_ptr<ZQCMessageData>> handedOver_;
    std::vector<std::shared_ptr<ZQCIMBaseMessageItem>> pushes_;
    int onlineRequests_ = 0;
};

TEST_F(ZQCMessageCenterTest, TheTransportChoiceFollowsTheSettingsAndTheFailureTable) {
    auto choose = [](const base::Value& other = {}) {
        return ZQCTransportChoice::choose(301001, other);
    };
    EXPECT_TRUE(choose().useSocket);
    // The expected value follows the reported network, 5 s when the status is 1 and 15 s
    // otherwise.
    const bool wifi = ZQCReachabilityService::sharedInstance()->netStatus() == 1;
    EXPECT_EQ(choose().timeOut, wifi ? 5 : 15);
    // A setting of "0" does not mean a time-out of zero: with both at "0" the choice falls back to
    // 5 s on either network.
    settings_->timeoutForWifiLongCon = "0";
    settings_->timeoutFor2GLongCon = "0";
    EXPECT_EQ(choose().timeOut, 5);
    // A time-out passed with the request wins over the settings: the text "9" gives 9, not 5.
    EXPECT_EQ(choose(base::Value(zqtest::dict({{ZQCMessageCenter::kTimeoutKey, "9"}}))).timeOut, 9);

    // Each condition that rules the socket out is set alone and undone before the next, so every
    // refusal has a single cause.
    settings_->connectionType = "1";
    EXPECT_FALSE(choose().useSocket);
    settings_->connectionType.reset();
    ZQCIMMessageManager::sharedInstance()->setOnline(false);
    EXPECT_FALSE(choose().useSocket);
    ZQCIMMessageManager::sharedInstance()->setOnline(true);
    queue().setNetworkProblem(true);
    EXPECT_FALSE(choose().useSocket);
    queue().setNetworkProblem(false);

    // Three socket failures send the command over HTTP for 300 s; the next
    // socket attempt's answer resets the count.
    for (int failure = 0; failure < 3; ++failure) {
        // Checked before each count, so the socket is still chosen after 0, 1 and 2 failures and
        // refused only after the third.
        EXPECT_TRUE(choose().useSocket);
        ZQCTransportChoice::countFailure(301001);
    }
    EXPECT_FALSE(choose().useSocket);
    time_.clock().advance(299);
    EXPECT_FALSE(choose().useSocket);
    // 299 + 2 = 301 s, just past the hold.
    time_.clock().advance(2);
    EXPECT_TRUE(choose().useSocket);
    // The end of the hold does not clear the count: one more failure is enough to refuse the
    // socket again. Only resetFailures starts afresh.
    ZQCTransportChoice::countFailure(301001);
    EXPECT_FALSE(choose().useSocket);
    ZQCTransportChoice::resetFailures(301001);
    EXPECT_TRUE(choose().useSocket);

    // A black-listed command goes over HTTP and loses its row; a text entry
    // also keeps its failures from being counted.
    ZQCTransportChoice::countFailure(301001);
    // The failure counted just above gives the command a row, and the call to choose() below is
    // what removes it, so the table is read after that call.
    settings_->blackList = base::Array::create({base::Value(301001)});
    EXPECT_FALSE(choose().useSocket);
    ZQCDB::Rows rows;
    ASSERT_TRUE(ZQCDBService::sharedInstance()->db()->getMultiRowsInShortToLongConfigTableWithRetResult(rows));
    EXPECT_TRUE(rows.empty());
    settings_->blackList = base::Array::create({base::Value("301001")});
    for (int failure = 0; failure < 3; ++failure)
        ZQCTransportChoice::countFailure(301001);
    ASSERT_TRUE(ZQCDBService::sharedInstance()->db()->getMultiRowsInShortToLongConfigTableWithRetResult(rows));
    EXPECT_TRUE(rows.empty());
}

TEST_F(ZQCMessageCenterTest, AnswersReachTheResponderModelElseTheAskerWhileItLives) {
    auto model = std::make_shared<RecordingIMModel>();
    // The factory function returns the same instance every time, which lets the test see what the
    // centre delivered to it.
    ZQCIMModelFactory::registerModel(1005, [model] { return model; });
    EXPECT_FALSE(ZQCIMModelFactory::createModel(1001));
    // Number 0 never yields a model, so sending with 0 as the responder makes the asker the
    // receiver.
    EXPECT_FALSE(ZQCIMModelFactory::createModel(0));

    auto asker = std::make_shared<IMAsker>();
    ASSERT_TRUE(center().sendMessage(kPeerCommand, 1005, base::Value(zqtest::dict({})), std::weak_ptr(asker)));
    answerLast(kPeerAnswer);
    // Both receivers are given here and the model takes precedence. The session's hook gets the
    // answer as well, whoever receives it.
    EXPECT_EQ(model->answers.size(), 1u);
    EXPECT_TRUE(asker->answers.empty());
    EXPECT_EQ(handedOver_.size(), 1u);

    ASSERT_TRUE(center().sendMessage(kPeerCommand, 0, base::Value(zqtest::dict({})), std::weak_ptr(asker)));
    answerLast(kPeerAnswer);
    ASSERT_EQ(asker->answers.size(), 1u);
    EXPECT_TRUE(asker->answers[0]->rspItem);

    // An asker gone before its answer is simply not called.
    auto gone = std::make_shared<IMAsker>();
    ASSERT_TRUE(center().sendMessage(kPeerCommand, 0, base::Value(zqtest::dict({})), std::weak_ptr(gone)));
    gone.reset();
    answerLast(kPeerAnswer);
    // One for each of the three answers so far, including the one whose asker was gone.
    EXPECT_EQ(handedOver_.size(), 3u);

    // Failures come the same way; an input that is neither array nor
    // dictionary is refused.
    netStatus_ = 0;
    // The request is still accepted with the status at 0; the failure arrives later as an answer
    // with code -2, once the pending work has run.
    ASSERT_TRUE(center().sendMessage(kPeerCommand, 0, base::Value(zqtest::dict({})), std::weak_ptr(asker)));
    time_.runUntilIdle();
    ASSERT_EQ(asker->answers.size(), 2u);
    EXPECT_EQ(codeOf(asker->answers[1]), -2);
    EXPECT_FALSE(center().sendMessage(kPeerCommand, 0, base::Value("text"), std::weak_ptr(asker)));
}

TEST_F(ZQCMessageCenterTest, AStoreHandlerThatTakesTheAnswerOverDeliversItWhenItFinishes) {
    auto handler = std::make_shared<HoldingIMStoreHandler>();
    center().installHandlerFactory([handler](int32_t cmd) {
        return cmd == kPeerCommand || cmd == ZQCIMManager::kPushCommand ? handler : nullptr;
    });
    auto asker = std::make_shared<IMAsker>();
    auto gone = std::make_shared<IMAsker>();
    ASSERT_TRUE(center().sendMessage(kPeerCommand, 0, base::Value(zqtest::dict({})), std::weak_ptr(asker)));
    answerLast(kPeerAnswer);
    ASSERT_TRUE(center().sendMessage(kPeerCommand, 0, base::Value(zqtest::dict({})), std::weak_ptr(gone)));
    answerLast(kPeerAnswer);
    ASSERT_EQ(handler->taken.size(), 2u);
    EXPECT_TRUE(asker->answers.empty());
    // The queue has let the responders go; the store kept them weakly.
    EXPECT_TRUE(handler->taken[0]->msgData->rsponderUI.expired());
    // This asker dies after its answer came in but before the store finishes, so the centre must
    // check again at delivery that the receiver still lives.
    gone.reset();
    for (const auto& info : handler->taken)
        base::NotificationCenter::defaultCenter().post(ZQCIMDBMsgHandlerInfo::kFinishNotification, info);
    ASSERT_EQ(asker->answers.size(), 1u);
    // Both finished answers reach the session, though only one still had an asker.
    EXPECT_EQ(handedOver_.size(), 2u);

    // A push the handler declines goes straight to the session.
    handler->accept = false;
    auto notice = std::make_shared<ZQCIMNewMessageNoticeIDL>();
    // The handler factory is asked by command number, so the notice must carry the push command to
    // reach the declining handler.
    notice->messageType = ZQCIMManager::kPushCommand;
    base::NotificationCenter::defaultCenter().post(ZQCIMManager::kReceivedNotification,
                                                   std::static_pointer_cast<ZQCIMBaseMessageItem>(notice));
    ASSERT_EQ(pushes_.size(), 1u);
    EXPECT_EQ(pushes_[0], notice);
}

TEST_F(ZQCMessageCenterTest, AnExpiredSessionAsksForANewOnlineRequestExceptOnTheOnlineAnswer) {
    auto asker = std::make_shared<IMAsker>();
    ASSERT_TRUE(center().sendMessage(kPeerCommand, 0, base::Value(zqtest::dict({})), std::weak_ptr(asker)));
    answerLast(imtest::errorAnswer(110004));
    // The expired session triggers the hook once, and the asker still gets the error instead of
    // waiting for a silent retry.
    EXPECT_EQ(onlineRequests_, 1);
    ASSERT_EQ(asker->answers.size(), 1u);
    EXPECT_EQ(codeOf(asker->answers[0]), 110004);

    // The online request's own 110004 does not ask again.
    auto online = std::make_shared<ZQCMessageData>();
    // Posted straight to the centre without a request, so both the envelope and its item need the
    // command number set by hand.
    online->messageType = 1001;
    online->rspItem = std::make_shared<ZQCIMOnlineIDL>();
    online->rspItem->messageType = 1001;
    online->error = base::Error(ZQCIMManager::kErrorDomain, 110004);
    base::NotificationCenter::defaultCenter().post(ZQCIMManager::kReceivedNotification, online);
    // Still 1 from the first part. If the online answer asked again, a server that kept refusing
    // with 110004 would cause an endless run of online requests.
    EXPECT_EQ(onlineRequests_, 1);
}

} // namespace
