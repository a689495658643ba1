/*
 * Checks what model loads leave behind in two logs shared by the process: the UI trail, which gets
 * one entry per HTTP load, and the statistics log, which gets a network record for some load
 * types. Each test runs loads against the scripted server, waits for the model's events, then
 * reads both logs through the fixture's helpers. The fixture clears both logs around each test,
 * because the checks compare exact contents.
 */
#include "app/request/ModelTestSupport.h"

#include "app/items/ZQCPBListItem.h"
#include "app/services/ZQCUILog.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "peer/ProtobufCommands.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

namespace {

using zqtest::dict;
using zqtest::RecordingModel;

class ZQCBaseModelTrailTest : public zqtest::ForumPeerFixture {
protected:
    // Cleared before the test as well as after it, since other tests in the same process may have
    // written to these shared instances.
    void SetUp() override {
        zqtest::ForumPeerFixture::SetUp();
        ZQCUILog::sharedInstance().resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }
    void TearDown() override {
        ZQCUILog::sharedInstance().resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
        zqtest::ForumPeerFixture::TearDown();
    }

    std::vector<std::string> trail() const {
        std::vector<std::string> entries;
        const auto& names = ZQCUILog::sharedInstance().uiNameArray();
        for (size_t i = 0; i < names->count(); ++i)
            entries.push_back((*names)[i].stringOr());
        return entries;
    }

    std::vector<std::string> netLogs() const {
        std::vector<std::string> texts;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records()) {
            // The service can hold records of other kinds, so only the network ones are picked
            // out; otherwise the exact counts in the tests would depend on unrelated logging.
            if (record.text.find("module=net_perform") != std::string::npos)
                texts.push_back(record.text);
        }
        return texts;
    }
};

TEST_F(ZQCBaseModelTrailTest, EveryHttpLoadIsNotedInTheUITrail) {
    // One prefix route answers both /c/f/page and /c/f/list, the two loads of this test.
    server_.routePrefix("/c/f/", [](const peer::Request&) { return peer::Response::json(R"({"error_code": "0"})"); });
    auto model = RecordingModel::create();
    model->setAddress("/c/f/page");
    model->setParams(dict({{"kw", "a"}}));
    model->loadInner();
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    // A long-connection load that falls back notes the path without its command.
    model->events.clear();
    model->setAddress("/c/f/list");
    model->loadWithLongConnection(ZQCBaseModel::kLongConnection);
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    EXPECT_EQ(trail(), (std::vector<std::string>{"s-/c/f/page", "s-/c/f/list"}));
    EXPECT_TRUE(netLogs().empty()) << "no network log for loads of types 0 to 2 that end over HTTP";
}

TEST_F(ZQCBaseModelTrailTest, CommandLoadFallingBackToHttpSendsItsProtobufBodyAndOneNetworkLog) {
    // The reply is written as JSON and served for command 302001. The model names no item class,
    // yet the parsed hook receives a ZQCPBListItem, and the nested zan number 2 arrives as its
    // favorerCount.
    server_.route("/c/f/pb/page", 302001, peer::ProtobufCommands::serve(kSignSuffix, [](const auto&) {
                      return std::string(R"({"error": {"errorno": 0}, "data": {"thread": {"zan": {"num": 2}}}})");
                  }));
    auto model = RecordingModel::create();
    model->setAddress("/c/f/pb/page");
    model->setParams(dict({{"kz", "99"}}));
    model->setRequestCMD(302001);
    model->loadWithLongConnection(ZQCBaseModel::kLongThenHttp);
    ASSERT_TRUE(runUntil([&] { return !model->events.empty(); }));
    EXPECT_EQ(model->events, (std::vector<std::string>{"parsed", "completion"}));
    auto item = std::dynamic_pointer_cast<ZQCPBListItem>(model->parsed);
    ASSERT_TRUE(item && item->favorInfo);
    EXPECT_EQ(item->favorInfo->favorerCount, base::Number(2));

    auto received = server_.requestsTo("/c/f/pb/page");
    ASSERT_EQ(received.size(), 1u);
    // A kLongThenHttp load puts the command in the query, but the trail entry below keeps the bare
    // path.
    EXPECT_EQ(received[0].target, "/c/f/pb/page?cmd=302001");
    EXPECT_EQ(trail(), (std::vector<std::string>{"s-/c/f/pb/page"}));

    const auto logs = netLogs();
    ASSERT_EQ(logs.size(), 1u);
    // The interface is logged without its leading slash and with the others escaped, so
    // /c/f/pb/page reads c%2Ff%2Fpb%2Fpage. The ampersand after err_msg= proves that the field is
    // present but empty.
    for (const char* part : {"isHttp=1", "cmd=302001", "interface=c%2Ff%2Fpb%2Fpage", "result=0", "err_msg=&"})
        EXPECT_NE(logs[0].find(part), std::string::npos) << part << " in " << logs[0];
}

} // namespace
