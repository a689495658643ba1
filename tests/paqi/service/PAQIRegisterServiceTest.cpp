/*
 * Checks registration by an SMS the user sends: how the request body is built and signed, which
 * answers complete, and what happens on transport failure or cancellation. Each test calls a
 * service of its own, collects the outcome in an Answers object and waits until its count reaches
 * one, or settles and expects it to stay at zero. Answers come from the test server's real route,
 * from a scripted reply, or from a reply held back behind a gate.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQIRegisterService.h"
#include "paqi/share/PAQILoginShareService.h"

#include <gtest/gtest.h>

namespace {

using paqitest::Answers;
using paqitest::PassportTest;

class PAQIRegisterServiceTest : public PassportTest {
protected:
    void SetUp() override {
        PassportTest::SetUp();
        service_ = PAQIRegisterService::create();
    }
    void TearDown() override {
        // Dropped before the fixture is taken down, so requests still under way are given up while
        // the server they went to exists.
        service_.reset();
        PassportTest::TearDown();
    }
    std::shared_ptr<PAQIRegisterService> service_;
};

TEST_F(PAQIRegisterServiceTest, TheBodyIsSignedOverItsEncodedText) {
    // The blank, the comma and the non-ASCII text all change under URL encoding, so signing the
    // raw text would give a different digest.
    const std::string sms = "ABC-1 2,发送即可注册";
    const std::string body = PAQIRegisterService::bodyForSMS(sms);
    // The signature is the MD5 of this encoded text with the key appended as sign_key. The key
    // goes into the digest only and is never part of the body.
    const std::string text = "appid=1&sms=" + PAQIStringAdditions::urlEncode(sms) + "&tpl=zq";
    EXPECT_EQ(body, text + "&sig=" + PAQIStringAdditions::md5Encrypt(text + "&sign_key=" + paqitest::kAppKey));
    EXPECT_EQ(body.find(' '), std::string::npos);
}

TEST_F(PAQIRegisterServiceTest, ARegisteredSmsCompletesAndTheServiceAcceptsTheSignature) {
    const std::string sms = "upward-1,发送即可注册";
    // The server has to hold the SMS before the app asks about it; a text it never received is
    // refused, as the last test of answers shows.
    passport_->receiveUpwardSms(sms);
    Answers answers;
    service_->registerAtOnceWithSMSContent(sms, answers.completion(), answers.error());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }));
    ASSERT_EQ(answers.completions.size(), 1u) << answers.firstError();
    const std::string uid = answers.completions[0]->get("uid").stringOr();
    EXPECT_EQ(passport_->uidOfTicket(answers.completions[0]->get("nxuss").stringOr()), uid);
    EXPECT_EQ(passport_->signatureRefusals(), 0);
    // A finished request must leave the service's list, or the count would grow with every
    // registration.
    EXPECT_EQ(service_->requestCount(), 0u);
    // The service only answers; logging in is the caller's.
    EXPECT_FALSE(PAQILoginShareService::sharedInstance()->readCurrentLoginModel());
}

TEST_F(PAQIRegisterServiceTest, AnswersWithErrnoZeroOrNoneCompleteAndTheRestAreErrors) {
    struct Case {
        const char* name;
        std::string body;
        bool completes;
        std::string errnoText;
    };
    // A body that is not a JSON object gives errno -100, whether it fails to parse like the page
    // or parses to something else like the array. An object without errno counts as success.
    const Case cases[] = {
        {"zero as text", R"({"errno": "0", "uid": "1"})", true, ""},
        {"zero as number", R"({"errno": 0, "uid": "1"})", true, ""},
        {"not arrived", R"({"errno": 2, "errmsg": "短信不存在"})", false, "2"},
        {"no errno reads as zero", R"({"uid": "1", "nxuss": "T"})", true, ""},
        {"a page", "<html>portal</html>", false, "-100"},
        {"an array", "[0]", false, "-100"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.script("/v2/paqi/smsgetlogin", peer::ScriptedReply::reply(peer::Response::json(c.body)));
        Answers answers;
        service_->registerAtOnceWithSMSContent("s", answers.completion(), answers.error());
        ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }));
        ASSERT_EQ(answers.completions.size(), c.completes ? 1u : 0u);
        // An empty errnoText marks a case that completes, where errors is empty and must not be
        // indexed.
        if (!c.errnoText.empty()) {
            EXPECT_EQ(answers.errors[0]->get("errno").description(), c.errnoText);
        }
    }
    // A refused SMS at the real route.
    Answers refused;
    // Nothing is scripted for this call, so the server's own handler answers.
    service_->registerAtOnceWithSMSContent("never sent", refused.completion(), refused.error());
    ASSERT_TRUE(waitFor([&] { return refused.count() == 1; }));
    EXPECT_EQ(refused.errors.size(), 1u);
    EXPECT_EQ(passport_->signatureRefusals(), 0);
}

TEST_F(PAQIRegisterServiceTest, TransportFailuresAreErrors) {
    // Starting a server and stopping it again yields an address where nothing listens any more.
    // The address is read while the server still runs.
    peer::Server closed;
    ASSERT_TRUE(closed.start().ok());
    auto settings = this->settings();
    settings->set("passportServer", closed.baseUrl());
    closed.stop();
    installSettings(settings);
    // The manager is rebuilt after the new settings are installed, and the new one needs its
    // appid, tpl and environment set again.
    PAQIMainManager::resetForTesting();
    PAQIMainManager::sharedManager()->setAppid("1");
    PAQIMainManager::sharedManager()->setTpl("zq");
    PAQIMainManager::sharedManager()->setEnvironmentType(1);
    Answers answers;
    service_->registerAtOnceWithSMSContent("s", answers.completion(), answers.error());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }));
    ASSERT_EQ(answers.errors.size(), 1u);
    EXPECT_NE(answers.errors[0]->get("errno").description(), "0");
}

TEST_F(PAQIRegisterServiceTest, CancelledRequestsCallNothing) {
    // The held reply keeps both requests under way, so the count of 2 and the cancellation do not
    // depend on timing.
    auto gate = server_.stallUntilReleased("/v2/paqi/smsgetlogin", peer::Response::json(R"({"errno": 0})"));
    Answers answers;
    service_->registerAtOnceWithSMSContent("s", answers.completion(), answers.error());
    service_->registerAtOnceWithSMSContent("t", answers.completion(), answers.error());
    EXPECT_EQ(service_->requestCount(), 2u);
    service_->cancelAllRequest();
    EXPECT_EQ(service_->requestCount(), 0u);
    // Released only after the cancellation: the replies can now arrive, and a callback that was
    // still attached would be counted.
    gate->release();
    settle();
    EXPECT_EQ(answers.count(), 0u);
    // A service dropped with requests under way calls nothing either.
    Answers late;
    service_->registerAtOnceWithSMSContent("u", late.completion(), late.error());
    service_.reset();
    settle();
    EXPECT_EQ(late.count(), 0u);
}

} // namespace
