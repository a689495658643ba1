/*
 * Sends a tapped advert through the log service and the installed model to a forum peer, then
 * looks at both ends: the request the peer received and the service's two waiting lists. The
 * answer's errorNum decides what becomes of the entry, which is either dropped or moved to the
 * show list.
 */
#include "app/request/ModelTestSupport.h"
#include "app/request/ServerAPIFixture.h"

#include "app/items/ZQCPromotionItem.h"
#include "app/services/ZQCSendLogModel.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/Json.h"

#include "support/MainLoopWait.h"
#include "support/VirtualTime.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

constexpr int32_t kLogTogetherCommand = 303101;
constexpr const char* kLogTogetherPath = "/c/s/logtogether";

// The number goes in as quoted text, so "0" gives {"error":{"errorNum":"0"}}.
peer::Response logTogetherAnswer(const char* errorNum) {
    return peer::Response::binary(std::string(R"({"error":{"errorNum":")") + errorNum + "\"}}");
}

// The advert log with the installed model against the forum peer; the
// command's messages travel as JSON here.
class ZQCSendLogModelTest : public zqtest::ForumPeerFixture {
protected:
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        queue()->setDelay(0);
        // The override lasts as long as the optional holds it, so TearDown has to release it
        // before the base fixture goes down.
        jsonTransform_.emplace(kLogTogetherCommand, [] { return std::make_shared<apptest::JsonTransform>(); });
        ZQCSendLogModel::install();
    }
    void TearDown() override {
        // The service is one shared instance; entries left waiting here would turn up in the lists
        // of the next test.
        ZQCSendLogService::sharedInstance()->resetForTesting();
        jsonTransform_.reset();
        zqtest::ForumPeerFixture::TearDown();
    }

    static void tap(const std::string& id) {
        ZQCPromotionItem ad;
        ad.adId = id;
        ZQCSendLogService::saveRealTimeLogWithAd(ad, ZQCSendLogService::kAdLogAreaClick, "FRS", "77", "");
    }
    bool sent(size_t count) {
        // True means that the request has arrived, not that its answer was handled. Tests wait
        // separately for the click list to empty.
        return runUntil([&] { return server_.requestsTo(kLogTogetherPath).size() >= count; }, true);
    }
    static ZQCSendLogService& service() { return *ZQCSendLogService::sharedInstance(); }

    zqtest::VirtualTime time_;
    std::optional<apptest::TransformOverride> jsonTransform_;
};

TEST_F(ZQCSendLogModelTest, ATapGoesOutAsTheCommandsAdList) {
    server_.routePrefix(kLogTogetherPath, [](const peer::Request&) { return logTogetherAnswer("0"); });
    tap("11");
    ASSERT_TRUE(sent(1));
    const auto received = server_.requestsTo(kLogTogetherPath);
    EXPECT_EQ(received[0].target, std::string(kLogTogetherPath) + "?cmd=303101");
    const auto* message = received[0].part("data");
    ASSERT_TRUE(message);
    auto body = zqtest::jsonDictionary(message->bytes);
    ASSERT_TRUE(body);
    auto ads = MXPExtension::arrayAtPath(body, "data/Ad");
    ASSERT_TRUE(ads && ads->count() == 1);
    EXPECT_EQ((*ads)[0].dictionary()->get("da_obj_id").stringOr(), "11");
    EXPECT_EQ((*ads)[0].dictionary()->get("da_type").stringOr(), "click");
    ASSERT_TRUE(runUntil([] { return service().realTimeClickAdsArray().empty(); }, true));
    EXPECT_TRUE(service().realTimeShowAdsArray().empty());
}

TEST_F(ZQCSendLogModelTest, ARefusedTapWaitsWithTheDisplays) {
    server_.routePrefix(kLogTogetherPath, [](const peer::Request&) { return logTogetherAnswer("110001"); });
    tap("11");
    ASSERT_TRUE(sent(1));
    ASSERT_TRUE(runUntil([] { return service().realTimeClickAdsArray().empty(); }, true));
    // An errorNum other than 0 takes the entry out of the click list without losing it: the same
    // da_obj_id now waits in the show list.
    ASSERT_EQ(service().realTimeShowAdsArray().size(), 1u);
    EXPECT_EQ(service().realTimeShowAdsArray()[0]->get("da_obj_id").stringOr(), "11");
}

} // namespace
