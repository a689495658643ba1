/*
 * Covers what the login service does beneath its single logins: sorting answers to the completion
 * or the error block, dropping answers not yet handed over, trimming text, and keeping a
 * certificate on disk. Requests go to the sandbox server, with a scripted reply where a certain
 * errno is wanted. Answers gathers what the blocks receive, and its two lists tell which block
 * ran. Network answers arrive over later passes of the run loop, so a case waits or settles before
 * it looks.
 */
#include "paqi/support/PassportFixture.h"

#include "paqi/crypto/PAQIEncryptionHelper.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/service/PAQILoginService.h"

#include "platform/base/FileManager.h"
#include "platform/base/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

using paqitest::Answers;

class PAQILoginServiceFrameTest : public PassportTest {
protected:
    static std::shared_ptr<PAQILoginService> service() { return PAQIMainManager::sharedManager()->loginService(); }
    std::string url() const { return server_.baseUrl() + "/v2/paqi/qrlogin?lp=app"; }
};

TEST_F(PAQILoginServiceFrameTest, AnswersGoToTheirBlockByErrno) {
    // Without a body the request goes to a port where nobody listens. An empty errnoText leaves
    // errno uncompared.
    struct Case {
        const char* name;
        std::optional<std::string> body;
        bool completes;
        std::string errnoText;
    };
    // An answer without errno completes here, while PAQIHTTPService on its own turns an object
    // with only errmsg into error -700.
    const Case cases[] = {
        {"110000 as text", R"({"errno": "110000"})", true, "110000"},
        {"140001", R"({"errno": 140001})", true, "140001"},
        {"missing reads as 0", R"({"x": 1})", true, ""},
        {"service error unchanged", R"({"errno": 4, "errmsg": "x"})", false, "4"},
        {"a page", "<html>portal</html>", false, "-100"},
        {"nobody listens", std::nullopt, false, ""},
    };
    peer::Server closed;
    ASSERT_TRUE(closed.start().ok());
    const std::string refused = closed.baseUrl() + "/v2/paqi/qrlogin";
    closed.stop();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answers answers;
        // Scripted only for a request that gets through; a reply nobody fetched would wait for the
        // next request on this path.
        if (c.body)
            server_.script("/v2/paqi/qrlogin", peer::ScriptedReply::reply(peer::Response::json(*c.body)));
        service()->postRequestWithURL(c.body ? url() : refused, base::Dictionary::create({{"n", 5}}),
                                      answers.completion(), answers.error());
        ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }));
        ASSERT_EQ(answers.completions.size(), c.completes ? 1u : 0u);
        auto answer = c.completes ? answers.completions[0] : answers.errors[0];
        if (!c.errnoText.empty()) {
            EXPECT_EQ(answer->get("errno").description(), c.errnoText);
        }
        // Compared as string_view, since == on two const char pointers compares addresses.
        if (std::string_view(c.name) == "a page") {
            EXPECT_EQ(answer->get("errmsg").stringOr(), "未知错误");
        }
        if (!c.body) {
            EXPECT_NE(answer->get("errno").description(), "0");
            EXPECT_FALSE(answer->get("errmsg").stringOr().empty());
        }
    }
    // A number enters the form and the signature in plain decimal.
    EXPECT_EQ(lastValue("/v2/paqi/qrlogin", "n"), "5");
    EXPECT_EQ(passport_->signatureRefusals(), 0);
    // Without an error block a failure calls nothing.
    service()->postRequestWithURL(refused, nullptr, nullptr, nullptr);
    // Gives the failure time to come in; a call to an empty block would show up here.
    settle();
}

TEST_F(PAQILoginServiceFrameTest, UploadsTakeOnlyZeroAsSuccess) {
    Answers answers;
    server_.script("/v2/paqi/qrlogin", peer::ScriptedReply::reply(peer::Response::json(R"({"errno": 140001})")));
    service()->postFileWithURL(url(), base::Data{1, 2}, "jpeg", base::Dictionary::create({{"a", "b"}}),
                               answers.completion(), answers.error());
    ASSERT_TRUE(waitFor([&] { return answers.count() == 1; }));
    // 140001 completes a plain post in the table above, but an upload ends in the error block.
    EXPECT_EQ(answers.errors.size(), 1u);
    auto request = server_.requestsTo("/v2/paqi/qrlogin").back();
    EXPECT_EQ(request.part("file")->contentType, "image/jpeg");
}

TEST_F(PAQILoginServiceFrameTest, ClearAllRequestDropsAnswersThatArrivedButWereNotDelivered) {
    Answers answers;
    service()->postRequestWithURL(url(), nullptr, answers.completion(), answers.error());
    // Pass by pass until the answer arrived; it is handed over a pass later.
    ASSERT_TRUE(waitFor([&] { return service()->waitingAnswerCount() > 0 || answers.count() > 0; }));
    // The wait also ends if the answer was already delivered; this line then fails at once,
    // because the clear would have nothing left to drop.
    ASSERT_EQ(service()->waitingAnswerCount(), 1u);
    service()->clearAllRequest();
    settle();
    EXPECT_EQ(answers.count(), 0u);
    // A request sent after the clear is answered.
    service()->postRequestWithURL(url(), nullptr, answers.completion(), answers.error());
    // Still one in all, so the cleared answer did not turn up late.
    ASSERT_TRUE(waitFor([&] { return answers.completions.size() == 1; }));
}

TEST_F(PAQILoginServiceFrameTest, TrimmingHelpers) {
    struct Case {
        const char* text;
        std::optional<std::string> json;
    };
    // Text is kept up to its last closing brace: {"a":{}}x loses the x, and the inner brace does
    // not end it. A lone brace or text without one gives nothing.
    const Case cases[] = {
        {"{\"a\":1}   ", "{\"a\":1}"}, {"}", std::nullopt}, {"ab", std::nullopt}, {"{\"a\":{}}x", "{\"a\":{}}"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PAQILoginService::trim4JSON(c.text), c.json);
    }
    // The first run of digits counts, here 12 and not 34; without digits the result is 0.
    EXPECT_EQ(PAQILoginService::trim4Uid("ab12cd34"), "12");
    EXPECT_EQ(PAQILoginService::trim4Uid("none"), "0");
    EXPECT_EQ(PAQILoginService::genSig(base::Dictionary()), "");
}

TEST_F(PAQILoginServiceFrameTest, CertificateCheckFetchesOnceAndRunsTheBlockEitherWay) {
    int runs = 0;
    service()->certFilterOnCompletion([&runs] { ++runs; });
    ASSERT_TRUE(waitFor([&runs] { return runs == 1; }));
    EXPECT_TRUE(base::FileManager::exists(service()->certPath()));
    EXPECT_EQ(server_.requestsTo("/sslcrypt/get_last_cert").size(), 1u);
    // Present: the block runs at once, on the caller's thread.
    service()->certFilterOnCompletion([&runs] { ++runs; });
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(server_.requestsTo("/sslcrypt/get_last_cert").size(), 1u);
    EXPECT_TRUE(service()->certPath().ends_with("/paqi/paqi/login_cert.cer"));

    // A kept certificate found damaged is fetched again, never used as it is
    // (every native login would fail with it).
    auto kept = base::FileManager::readFile(service()->certPath());
    ASSERT_TRUE(kept.ok());
    const std::string body(kept.value().begin(), kept.value().end());
    // Cut in half, empty, and the right length with wrong content: the last one passes a
    // comparison of sizes, so the content has to be looked at.
    for (const std::string& damaged : {body.substr(0, body.size() / 2), std::string(), std::string(body.size(), 'A')}) {
        SCOPED_TRACE(damaged.size());
        ASSERT_TRUE(base::FileManager::writeFileAtomically(service()->certPath(), damaged, 0600).ok());
        // Counts are taken anew in each round, since the records and runs of earlier rounds add
        // up.
        const size_t fetched = server_.requestsTo("/sslcrypt/get_last_cert").size();
        const int before = runs;
        service()->certFilterOnCompletion([&runs] { ++runs; });
        ASSERT_TRUE(waitFor([&] { return runs == before + 1; }));
        EXPECT_EQ(server_.requestsTo("/sslcrypt/get_last_cert").size(), fetched + 1);
        auto fetchedAgain = base::FileManager::readFile(service()->certPath());
        ASSERT_TRUE(fetchedAgain.ok());
        EXPECT_EQ(std::string(fetchedAgain.value().begin(), fetchedAgain.value().end()), body);
    }
}

} // namespace
