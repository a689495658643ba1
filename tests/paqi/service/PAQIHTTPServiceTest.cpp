/*
 * Drives the HTTP service against the fixture's sandbox server and looks at both ends of a call:
 * what the caller's blocks are given and what the server recorded. A typical case scripts a reply
 * for a path, sends through the shared service, waits until a block has run and then reads the
 * recorded request. The signing key and the server addresses come from the settings, so a case
 * that needs others installs changed settings before it sends.
 */
#include "paqi/support/PassportFixture.h"

#include "peer/passport/PassportCrypto.h"

#include "paqi/service/PAQIHTTPService.h"
#include "paqi/service/PAQISignedForm.h"

#include <gtest/gtest.h>

namespace {

using paqitest::PassportTest;

// done is kept apart from the two results, so a wait can end whichever block ran.
struct Outcome {
    std::shared_ptr<base::Dictionary> answer;
    std::optional<base::Error> error;
    bool done = false;
};

class PAQIHTTPServiceTest : public PassportTest {
protected:
    // A signed interface of the sandbox that answers {"errno": 0, ...}.
    std::string interface() const { return server_.baseUrl() + "/v2/paqi/qrlogin?lp=pc"; }
    // Turns the pair of blocks into one blocking call: both write into the local Outcome, and the
    // wait runs until one of them has set done.
    Outcome post(const std::string& url, const std::shared_ptr<base::Dictionary>& params, int retries = 3) {
        Outcome outcome;
        PAQIHTTPService::sharedInstance()->postWithInterface(
            url, params, retries,
            [&outcome](std::shared_ptr<base::Dictionary> answer) {
                outcome.answer = answer;
                outcome.done = true;
            },
            [&outcome](base::Error error) {
                outcome.error = error;
                outcome.done = true;
            });
        waitFor([&outcome] { return outcome.done; });
        return outcome;
    }
};

TEST_F(PAQIHTTPServiceTest, SignatureIsTheServicesOwnReading) {
    auto params = base::Dictionary::create({{"b", 2}, {"a", "x y"}, {"cmd", "c&d"}});
    // Pairs are sorted by key and each closes with &, the last one too. Values stay raw, so the &
    // inside c&d looks like a separator.
    EXPECT_EQ(PAQISignedForm::genSig(*params), "a=x y&b=2&cmd=c&d&");
    auto outcome = post(interface(), params);
    ASSERT_TRUE(outcome.answer);
    EXPECT_EQ(outcome.answer->get("cmd").stringOr(), "c&d");
    EXPECT_EQ(passport_->signatureRefusals(), 0);
    auto form = lastForm("/v2/paqi/qrlogin");
    // Computed again from the form the server received, so a value changed by the encoding on its
    // way would show up.
    EXPECT_EQ(lastValue("/v2/paqi/qrlogin", "sig"), peer::PassportCrypto::signatureOf(form, paqitest::kAppKey));
    // The body is the form encoding: blanks as "+", "&" escaped.
    EXPECT_NE(server_.requestsTo("/v2/paqi/qrlogin").back().body.find("a=x+y"), std::string::npos);

    // Signed with another key, the service refuses the call.
    auto settings = this->settings();
    settings->set("passportAppKey", "ffffffffffffffffffffffffffffffff");
    installSettings(settings);
    auto refused = post(interface(), params);
    ASSERT_TRUE(refused.error);
    EXPECT_EQ(refused.error->code(), peer::PassportService::kSignatureRefused);
    EXPECT_EQ(refused.error->domain(), "通信错误");
    EXPECT_EQ(passport_->signatureRefusals(), 1);
    // With no pairs in front, only the key's own pair is left to hash.
    EXPECT_EQ(PAQISignedForm::signature(base::Dictionary(), "k"), peer::PassportCrypto::md5Hex("sign_key=k"));
}

TEST_F(PAQIHTTPServiceTest, AnswersAreSortedBeforeTheyReachTheCaller) {
    // Without an errorCode the case expects an answer. requests is both the number of replies
    // scripted and the number of requests expected.
    struct Case {
        const char* name;
        const char* body;
        std::optional<int64_t> errorCode;
        const char* errorText;
        size_t requests;
    };
    // An errno such as 4 becomes the error's code, with errmsg or a default text as its domain,
    // while 0, 110000 and 140001 count as answers; an object without errno gives -700. A body that
    // is no JSON object is tried again: one request and 3 retries make 4, then -704.
    const Case cases[] = {
        {"text zero", R"({"errno": "0"})", std::nullopt, "", 1},
        {"110000", R"({"errno": 110000, "x": 1})", std::nullopt, "", 1},
        {"140001", R"({"errno": 140001})", std::nullopt, "", 1},
        {"server error", R"({"errno": 4, "errmsg": "登录密码错误"})", 4, "登录密码错误", 1},
        {"no message", R"({"errno": 4})", 4, "未知错误，请稍后重试", 1},
        {"no number", R"({"errmsg": "坏了"})", -700, "坏了", 1},
        {"array, retried then refused", "[1]", -704, "服务异常，请稍后重试", 4},
        {"page of a portal", "<html></html>", -704, "服务异常，请稍后重试", 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.clearRecords();
        // A scripted reply serves one request, so each expected attempt needs its own; the
        // sandbox's usual answer would otherwise end the retries early.
        for (size_t i = 0; i < c.requests; ++i)
            server_.script("/v2/paqi/qrlogin", peer::ScriptedReply::reply(peer::Response::json(c.body)));
        auto outcome = post(interface(), base::Dictionary::create());
        ASSERT_TRUE(outcome.done);
        EXPECT_EQ(outcome.error.has_value(), c.errorCode.has_value());
        if (outcome.error) {
            EXPECT_EQ(outcome.error->code(), *c.errorCode);
            EXPECT_EQ(outcome.error->domain(), c.errorText);
        }
        EXPECT_EQ(server_.requestsTo("/v2/paqi/qrlogin").size(), c.requests);
    }
    auto negative = post(interface(), base::Dictionary::create(), -1);
    EXPECT_EQ(negative.error->code(), -705);
}

TEST_F(PAQIHTTPServiceTest, RetriesGoToTheOtherAddressesWithTheHostUnchanged) {
    // The sandbox listens on 127.0.0.1 only: the first two addresses tried
    // refuse the connection, the last reaches it.
    auto settings = this->settings();
    settings->set("passportServerAddresses", "127.0.0.1, 127.0.0.2, 127.0.0.3");
    installSettings(settings);
    auto service = PAQIHTTPService::sharedInstance();
    EXPECT_EQ(service->ipArray(), (std::vector<std::string>{"127.0.0.1", "127.0.0.2", "127.0.0.3"}));
    // The number counts the retries left. With 3 left the URL's own host is used, with 2 the third
    // address, and 7, past the end of the list, gives the first.
    EXPECT_EQ(service->connectAddressForURL(interface(), 3), std::nullopt);
    EXPECT_EQ(service->connectAddressForURL(interface(), 2), "127.0.0.3");
    EXPECT_EQ(service->connectAddressForURL(interface(), 7), "127.0.0.1");
    // Costs the first attempt only, so the one that reaches the sandbox later is answered as
    // usual.
    server_.script("/v2/paqi/qrlogin", peer::ScriptedReply::dropped());
    auto outcome = post(interface(), base::Dictionary::create());
    ASSERT_TRUE(outcome.answer);
    // Attempts 1 (dropped) and 4 (127.0.0.1) reached the sandbox; each kept
    // the URL and its Host, only the connection moved.
    auto requests = server_.requestsTo("/v2/paqi/qrlogin");
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().target, "/v2/paqi/qrlogin?lp=pc");
    EXPECT_EQ(requests.back().headers.get("Host"), requests.front().headers.get("Host"));

    service->setEnableRetry(false);
    EXPECT_EQ(service->connectAddressForURL(interface(), 2), std::nullopt);
}

TEST_F(PAQIHTTPServiceTest, UploadsAreSignedMultipartWithTheFilePart) {
    addAccount("3001");
    auto login = loggedIn("3001");
    bool done = false;
    std::shared_ptr<base::Dictionary> answer;
    PAQIHTTPService::sharedInstance()->postFileWithInterface(
        server_.baseUrl() + "/v2/paqi/center/setportrait", base::Data{0x89, 'P', 'N', 'G'}, "png",
        base::Dictionary::create({{"nxuss", *login.nxuss}, {"tpl", "zq"}}),
        [&](std::shared_ptr<base::Dictionary> reply) {
            answer = reply;
            done = true;
        },
        [&](base::Error) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_TRUE(answer);
    auto request = server_.requestsTo("/v2/paqi/center/setportrait").back();
    const auto* file = request.part("file");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->contentType, "image/png");
    // The hex escape stops at P, which is no hex digit, so these are the four bytes sent.
    EXPECT_EQ(file->bytes, std::string("\x89PNG"));
    EXPECT_EQ(request.headers.get("Content-Type"), "multipart/form-data; charset=utf-8; boundary=5YOCdOoiQx");
}

TEST_F(PAQIHTTPServiceTest, GetAppendsItsQueryAndReportsTransportFailures) {
    bool done = false;
    base::Data body;
    PAQIHTTPService::sharedInstance()->getWithInterface(
        server_.baseUrl() + "/kestrel/account/startlogin?display=native",
        base::Dictionary::create({{"type", "42"}, {"app_key", "wx1"}}),
        [&](base::Data reply) {
            body = reply;
            done = true;
        },
        [&](base::Error) { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    // The URL already has a query, so the pairs follow with &, in the order given and not sorted
    // as for a signature.
    EXPECT_EQ(server_.requestsTo("/kestrel/account/startlogin").back().target,
              "/kestrel/account/startlogin?display=native&type=42&app_key=wx1");
    std::optional<base::Error> failure;
    // Started and stopped to get a port where nobody listens; its address has to be read before
    // the stop.
    peer::Server closed;
    ASSERT_TRUE(closed.start().ok());
    const std::string refused = closed.baseUrl() + "/kestrel/account/startlogin";
    closed.stop();
    PAQIHTTPService::sharedInstance()->getWithInterface(
        refused, nullptr, [](base::Data) {}, [&](base::Error error) { failure = error; });
    ASSERT_TRUE(waitFor([&] { return failure.has_value(); }));
    EXPECT_EQ(failure->domain(), "网络异常，请检查网络后重试");
}

} // namespace
