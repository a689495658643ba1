// Read reports of a private chat (205006): what reaches the wire for each
// order of the stored position, the screen's report and the group id.
#include "../imtransport/IMQueueFixture.h"
#include "../imtransport/IMSessionSupport.h"

#include "app/imchat/ZQCChatReadMsgReportManager.h"
#include "app/imchat/ZQCIMChatInfo.h"
#include "app/imstore/ZQCIMDBListener.h"
#include "app/imstore/ZQCIMService.h"
#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/imtransport/ZQCMessageCenter.h"
#include "app/items/ZQCGroupMsgSendIDL.h"
#include "app/support/AppTestHome.h"
#include "app/support/IMStoreTestDB.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace readreporttest {

// Runs the report manager over a captured socket and a real store. Tests put a position in the
// store, drive the manager, let virtual time run until idle, and then read the written packets
// back through reported().
class ZQCChatReadMsgReportManagerTest : public imtest::IMQueueFixture {
protected:
    void SetUp() override {
        IMQueueFixture::SetUp();
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        // The base fixture is set up first, then the session is put online, so that reports can be
        // written to the socket. TearDown undoes this in the opposite order.
        ZQCIMMessageManager::sharedInstance()->setOnline(true);
    }
    void TearDown() override {
        ZQCMessageCenter::sharedInstance()->resetForTesting();
        ZQCIMMessageManager::sharedInstance()->setOnline(false);
        IMQueueFixture::TearDown();
    }

    // The "msgId" of every read report written so far.
    std::vector<std::string> reported() const {
        std::vector<std::string> ids;
        // Other commands may share the socket, so packets are picked by the command in their
        // header; one whose header cannot be read is skipped. The order is the order of writing.
        for (const auto& packet : socket_->sent) {
            auto header = ZQCMsgDecodeAndEncode::readHeader(packet);
            if (header && header->cmd == ZQCChatReadMsgReportManager::kCommitReceivedCmd)
                ids.push_back(imtest::fieldText(*imtest::requestData(packet), "msgId"));
        }
        return ids;
    }
    void storePosition(const std::optional<std::string>& position) {
        // An empty condition deletes every row, so each call leaves exactly one row for the peer,
        // whatever an earlier case stored.
        db_.onQueue([](ZQCIMDB& db) { db.delRowInTable("zq_user_list", base::Dictionary()); });
        auto row = zqtest::dict({{"uid", kPeer}});
        // Without a position the row still exists but lacks read_last_id_out, which is the
        // "nothing stored" case.
        if (position)
            row->set("read_last_id_out", *position);
        ASSERT_TRUE(db_.insert("zq_user_list", row));
    }

    static constexpr const char* kPeer = "5001";
    zqtest::AppTestHome appHome_;
    bool quiet_ = zqtest::quietIMDBListener();
    zqtest::IMStoreTestDB db_;
};

// Covers both sides of the asynchronous store read: a report made before it answers is remembered
// and compared later, one made after it is compared at once.
TEST_F(ZQCChatReadMsgReportManagerTest, OnlyAPositionAboveTheStoredOneIsReported) {
    struct Case {
        const char* name;
        std::optional<std::string> stored;
        // True calls reportLastReadMsgID before the queued store read has run; false calls it
        // after the read has finished.
        bool beforeTheStoreAnswers;
        const char* screenId;
        std::optional<std::string> groupId;
        std::vector<std::string> sent;
        // The manager's position at the end. After a late report it is still the stored one, since
        // no server answer comes in this test; an early report that wins is already held as the
        // position.
        const char* lastRead;
    };
    // Ids on the wire are the client's ids divided by 100 with the remainder dropped: "700" is
    // sent as "7" and "1250" as "12". The comparison uses the client's scale, and an equal id such
    // as 900 against 900 is not sent.
    const Case kCases[] = {
        {"remembered above stored: reported once the store answers", "500", true, "700", "61", {"7"}, "700"},
        {"stored above remembered: the remembered one is discarded", "900", true, "700", "61", {}, "900"},
        {"nothing stored: the remembered one waits", std::nullopt, true, "700", "61", {}, "700"},
        {"after the answer: an id above goes at once, in the server's scale",
         "500",
         false,
         "1250",
         "61",
         {"12"},
         "500"},
        {"after the answer: an id not above goes nowhere", "900", false, "900", "61", {}, "900"},
        {"no group id yet: the report waits", "500", false, "700", std::nullopt, {}, "500"},
        {"the store's \"0\" is no group id", "500", false, "700", "0", {}, "500"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // The socket is shared by all cases, so packets of the previous case must go before
        // reported() is compared.
        socket_->sent.clear();
        storePosition(c.stored);
        auto manager = ZQCChatReadMsgReportManager::initWithChatInfo(ZQCIMChatInfo::chatInfo(kPeer, 2));
        ASSERT_TRUE(manager);
        manager->setUploadNameSpaceId(c.groupId);
        manager->loadLastReadMsgID();
        if (c.beforeTheStoreAnswers)
            manager->reportLastReadMsgID(std::string(c.screenId));
        // Lets the store read finish. For an early report this is also where the remembered id
        // meets the stored one: 700 beats 500 and is sent, but loses to 900.
        time_.runUntilIdle();
        EXPECT_TRUE(manager->hasQueryFromDB());
        if (!c.beforeTheStoreAnswers)
            manager->reportLastReadMsgID(std::string(c.screenId));
        time_.runUntilIdle();
        EXPECT_EQ(reported(), c.sent);
        EXPECT_EQ(manager->lastReadMsgID().value_or(""), c.lastRead);
    }
}

// Without a group id the report is held back, and setting the id is what releases it. No new call
// to reportLastReadMsgID is needed.
TEST_F(ZQCChatReadMsgReportManagerTest, AWaitingReportGoesOutWhenTheGroupIdIsKnown) {
    storePosition("500");
    auto manager = ZQCChatReadMsgReportManager::initWithChatInfo(ZQCIMChatInfo::chatInfo(kPeer, 2));
    manager->loadLastReadMsgID();
    time_.runUntilIdle();
    manager->reportLastReadMsgID(std::string("800"));
    // A lower id must not replace the waiting one: 800 stays, so exactly one report goes out
    // later, with "8" for 800.
    manager->reportLastReadMsgID(std::string("700"));
    time_.runUntilIdle();
    EXPECT_TRUE(reported().empty());
    manager->setUploadNameSpaceId(std::string("61"));
    time_.runUntilIdle();
    ASSERT_EQ(reported(), (std::vector<std::string>{"8"}));
    auto data = imtest::requestData(socket_->sent.back());
    EXPECT_EQ(imtest::fieldText(*data, "groupId"), "61");
    EXPECT_EQ(imtest::fieldText(*data, "toUid"), kPeer);
    EXPECT_EQ(imtest::fieldText(*data, "toUserType"), "0");
    EXPECT_EQ(imtest::fieldText(*data, "msgType"), "22");
}

// Feeds answers straight into handleMessage, without sending a request. The stored position is
// never loaded here, so the manager starts with none and the first two cases expect an empty text.
TEST_F(ZQCChatReadMsgReportManagerTest, OnlyASuccessfulAnswerRaisesThePositionWhichIsThenStored) {
    storePosition("500");
    auto manager = ZQCChatReadMsgReportManager::initWithChatInfo(ZQCIMChatInfo::chatInfo(kPeer, 2));
    struct Case {
        const char* name;
        const char* requestId;
        int64_t error;
        bool item;
        const char* lastRead;
    };
    // The cases share one manager, so the position carries over. Request id "12" times 100 gives
    // 1200; the following "9" would give 900 and must not lower it.
    const Case kCases[] = {
        {"a failed answer", "20", 110, true, ""},
        {"an answer without its item", "20", 0, false, ""},
        {"a success, in the client's scale", "12", 0, true, "1200"},
        {"a success below the position", "9", 0, true, "1200"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto answer = imtest::answer(ZQCChatReadMsgReportManager::kCommitReceivedCmd,
                                     c.item ? std::make_shared<ZQCCommitReceivedMsgIDL>() : nullptr, c.error);
        // The new position is taken from the request that the answer belongs to, so the answer has
        // to carry that request's msgId in the server's scale.
        answer->reqParm = zqtest::dict({{"msgId", c.requestId}});
        manager->handleMessage(answer);
        EXPECT_EQ(manager->lastReadMsgID().value_or(""), c.lastRead);
    }
    // Writes the position to the peer's row, on the store's queue; only after running until idle
    // does the row hold 1200 in place of 500.
    manager->updateLastReadMsgID();
    time_.runUntilIdle();
    EXPECT_EQ(db_.text("zq_user_list", zqtest::dict({{"uid", kPeer}}), "read_last_id_out"), "1200");
}

} // namespace readreporttest
