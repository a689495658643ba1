// A push the user opened from outside is confirmed to the service and
// logged, against the peer.
#include "app/models/UserModelFixture.h"

#include "app/services/ZQCStatiLogSenger.h"
#include "app/shell/ZQCGlobalMsgController.h"

#include "peer/ForumApi.h"
#include "platform/base/Json.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

class PushArrivalTest : public zqtest::UserModelFixture {
protected:
    void SetUp() override {
        zqtest::UserModelFixture::SetUp();
        peer::ForumApi::install(server_, kSignSuffix);
    }
    void TearDown() override {
        ZQCStatiLogSenger::sharedInstance()->resetForTesting();
        zqtest::UserModelFixture::TearDown();
    }
};

TEST_F(PushArrivalTest, APushOpenedFromOutsideIsConfirmedAndLogged) {
    auto& router = *ZQCGlobalMsgController::sharedInstance();
    router.resetForTesting();
    auto push = [](const char* json) {
        return zqtest::jsonDictionary(json);
    };
    // Received in the foreground, refused, or without an id: no confirmation.
    router.parserPushMsg(push(R"({"ext": {"url": "frs:abc", "id": "11", "stat": "s"}})"), true);
    router.parserPushMsg(push(R"({"ext": {"url": "ftp://x", "id": "12", "stat": "s"}})"), false);
    router.parserPushMsg(push(R"({"ext": {"url": "frs:abc", "stat": "s"}})"), false);
    router.parserPushMsg(push(R"({"ext": {"url": "frs:abc", "id": 13, "stat": "s"}})"), false);
    const auto check = requestTo("/c/m/check");
    expectForm(check, {{"message_id", "13"}});
    // Every push with a link is logged, the refused one too.
    size_t logged = 0;
    for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
        logged += record.text.starts_with("module=msg&");
    EXPECT_EQ(logged, 4u);
    router.resetForTesting();
}

} // namespace
