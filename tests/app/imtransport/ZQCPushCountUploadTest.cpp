#include "IMQueueFixture.h"

#include "app/imtransport/ZQCIMMessageManager.h"
#include "app/items/ZQCIMOnlineIDL.h"

#include "platform/base/UserDefaults.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The session's push count and its upload (202101), on virtual time over
// the stand-in socket.
class ZQCPushCountUploadTest : public imtest::IMQueueFixture {
protected:
    void SetUp() override {
        IMQueueFixture::SetUp();
        session().resetForTesting();
        for (const char* key :
             {ZQCIMMessageManager::kPushTimesKey, ZQCIMManager::kUploadBytesKey, ZQCIMManager::kDownloadBytesKey})
            (void)defaults().setObject(key, base::Value(int64_t{0}));
    }
    void TearDown() override {
        session().resetForTesting();
        IMQueueFixture::TearDown();
    }

    static ZQCIMMessageManager& session() { return *ZQCIMMessageManager::sharedInstance(); }
    static base::UserDefaults& defaults() { return base::UserDefaults::standard(); }
    static void notice() {
        auto item = std::make_shared<ZQCIMNewMessageNoticeIDL>();
        item->messageType = ZQCIMManager::kPushCommand;
        session().dataReturnWith(std::shared_ptr<ZQCIMBaseMessageItem>(item));
    }
    size_t uploads() const {
        size_t count = 0;
        for (size_t i = 0; i < socket_->sent.size(); ++i)
            count += socket_->header(i).cmd == ZQCIMMessageManager::kPusherCountCommand ? 1 : 0;
        return count;
    }
};

TEST_F(ZQCPushCountUploadTest, NoticesAreCountedAndUploadedOnceAMinuteWhileOnline) {
    session().setOnline(true);
    notice();
    notice();
    EXPECT_EQ(defaults().integer(ZQCIMMessageManager::kPushTimesKey), 2);
    time_.advance(ZQCIMMessageManager::kUploadDelay - 1);
    time_.runUntilIdle();
    EXPECT_EQ(uploads(), 0u);
    time_.advance(1);
    time_.runUntilIdle();
    EXPECT_EQ(uploads(), 1u);
    // The upload takes the count with it: the stored value falls from 2 to 0, so the next upload
    // can't report the same notices again.
    EXPECT_EQ(defaults().integer(ZQCIMMessageManager::kPushTimesKey), 0);
}

TEST_F(ZQCPushCountUploadTest, OfflineOrNothingCountedSendsNothingAndTheNextMessageRearms) {
    // Nothing counted: no upload.
    session().setOnline(true);
    // A null message adds no push to the count, so there is still nothing to send when the delay
    // has passed.
    session().dataReturnWith(std::shared_ptr<ZQCMessageData>());
    time_.advance(ZQCIMMessageManager::kUploadDelay);
    time_.runUntilIdle();
    EXPECT_EQ(uploads(), 0u);

    // Offline: the counts wait.
    session().setOnline(false);
    notice();
    time_.advance(ZQCIMMessageManager::kUploadDelay);
    time_.runUntilIdle();
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(defaults().integer(ZQCIMMessageManager::kPushTimesKey), 1);

    session().setOnline(true);
    // The count kept from the offline spell and this new notice share the one upload.
    notice();
    time_.advance(ZQCIMMessageManager::kUploadDelay);
    time_.runUntilIdle();
    EXPECT_EQ(uploads(), 1u);
}

} // namespace
