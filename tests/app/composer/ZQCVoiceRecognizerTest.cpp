/*
 * Runs the voice recogniser against a peer speech service: a token is fetched, kept in the
 * credential store and sent along with the clip, and the answer comes back to a listener as text
 * or as a failure. Most tests go through recognise(), which hands over a clip and returns what the
 * listener heard. Virtual time lets token lifetimes and the timeout be checked to the second
 * without waiting. The recogniser is a shared singleton, so SetUp() and TearDown() both reset it.
 */
#include "app/composer/ZQCVoiceRecognizer.h"

#include "app/database/ZQCSecretStore.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/support/AppTestHome.h"

#include "peer/SpeechService.h"

#include "platform/base/Clock.h"
#include "platform/net/Reachability.h"

#include "support/HttpPeerFixture.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// This pair is given both to the peer service and, through configure(), to the recogniser, so the
// two sides agree.
constexpr const char* kApiKey = "speechkey0123456789abcde";
constexpr const char* kSecret = "speechsecret0123456789abcdefghij";

// Puts both callbacks into one list, with a prefix telling them apart. Comparing the whole list
// then checks the number and order of the calls as well as their text.
class Listener : public ZQCVoiceRecognizerAPIDelegate {
public:
    void recognizerAPISuccessResult(ZQCVoiceRecognizer&, const std::string& text) override {
        heard.push_back("ok:" + text);
    }
    void recognizerAPIFail(ZQCVoiceRecognizer&, const std::string& text) override { heard.push_back("fail:" + text); }
    std::vector<std::string> heard;
};

class ZQCVoiceRecognizerTest : public zqtest::HttpPeerFixture {
protected:
    void SetUp() override {
        HttpPeerFixture::SetUp();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        speech_ = peer::SpeechService::install(server_, kApiKey, kSecret);
        configure(server_.baseUrl());
        recognizer().resetForTesting();
        recognizer().setDelegate(listener_);
    }

    void TearDown() override {
        recognizer().resetForTesting();
        ZQCServerConfig::setCurrent(base::Value());
        net::Reachability::resetForTesting();
        ZQCReachabilityService::sharedInstance()->resetForTesting();
        HttpPeerFixture::TearDown();
    }

    // One address serves as both the token server and the recognition server; the request path
    // tells them apart.
    static void configure(const std::string& address) {
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
            {ZQCVoiceRecognizer::kTokenServerKey, address},
            {ZQCVoiceRecognizer::kRecognitionServerKey, address},
            {ZQCVoiceRecognizer::kApiKeyKey, kApiKey},
            {ZQCVoiceRecognizer::kSecretKey, kSecret},
        })));
    }

    static ZQCVoiceRecognizer& recognizer() { return *ZQCVoiceRecognizer::sharedInstance(); }

    // Hands over a clip and waits, without moving the clock, for the outcome.
    std::vector<std::string> recognise() {
        // Without this an earlier answer would end the wait below at once.
        listener_->heard.clear();
        recognizer().recognizerVoiceData(clip_);
        EXPECT_TRUE(runUntil([&] { return !listener_->heard.empty(); }, true));
        // A stray second callback would land here and show up in the returned list.
        base::RunLoop::main().runUntilIdle();
        return listener_->heard;
    }

    size_t calls(const char* path) const { return server_.requestsTo(path).size(); }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
    std::shared_ptr<peer::SpeechService> speech_;
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
    // "#!AMR" and a newline are the header of an AMR sound file; the three bytes after it stand
    // for the sound.
    const base::Data clip_ = base::Data{'#', '!', 'A', 'M', 'R', '\n', 1, 2, 3};
};

const std::string kHeardText = std::string("ok:") + peer::SpeechService::kRecognisedText;

TEST_F(ZQCVoiceRecognizerTest, ATokenIsAskedOnceAndKeptInTheCredentialStore) {
    EXPECT_EQ(recognise(), std::vector<std::string>{kHeardText});
    EXPECT_EQ(recognise(), std::vector<std::string>{kHeardText});
    // Two clips but one grant: the second upload used the stored token.
    EXPECT_EQ(speech_->tokensGranted(), 1);
    EXPECT_EQ(calls(peer::SpeechService::kRecognitionPath), 2u);
    const auto upload = server_.requestsTo(peer::SpeechService::kRecognitionPath).back();
    EXPECT_EQ(upload.headers.get("Content-type"), "audio/amr;rate=8000");
    // The clip travels as the raw body, with the token in the query.
    EXPECT_EQ(upload.body, std::string(clip_.begin(), clip_.end()));
    EXPECT_EQ(upload.queryValue("token"), "speech-token-1");
    const auto stored = ZQCSecretStore::load(ZQCVoiceRecognizer::kStorage);
    EXPECT_EQ(stored->get(ZQCVoiceRecognizer::kTokenKey).stringOr(), "speech-token-1");
}

TEST_F(ZQCVoiceRecognizerTest, TheTokenLastsTenDaysToTheSecond) {
    recognise();
    // The clock stood still during recognise(), so the token is now exactly kTokenLifetime old.
    // That still counts as valid; one second more does not.
    time_.advance(ZQCVoiceRecognizer::kTokenLifetime);
    EXPECT_EQ(recognizer().accessToken(), "speech-token-1");
    time_.advance(1);
    EXPECT_FALSE(recognizer().accessToken());
    // Asking for the outdated token has also cleared it from the store.
    EXPECT_TRUE(ZQCSecretStore::load(ZQCVoiceRecognizer::kStorage)->empty());
    EXPECT_EQ(recognise(), std::vector<std::string>{kHeardText});
    EXPECT_EQ(speech_->tokensGranted(), 2);
}

TEST_F(ZQCVoiceRecognizerTest, AShorterAnnouncedLifetimeEndsTheTokenSooner) {
    // With 60 seconds announced the token is gone at 61, long before the usual lifetime is over.
    recognizer().setAccessToken("short", 60);
    time_.advance(61);
    EXPECT_FALSE(recognizer().accessToken());
}

TEST_F(ZQCVoiceRecognizerTest, ARefusedTokenIsDroppedAndAskedForOnceMore) {
    recognise();
    // The recogniser doesn't know of this. It sends the stored token, is refused, fetches
    // "speech-token-2" and sends the clip again, while the listener hears just the success.
    speech_->revokeTokens();
    EXPECT_EQ(recognise(), std::vector<std::string>{kHeardText});
    EXPECT_EQ(speech_->tokensGranted(), 2);
    EXPECT_EQ(recognizer().accessToken(), "speech-token-2");

    // A service that refuses every token: one new grant, then the failure.
    recognizer().setAccessToken("stale");
    server_.route(peer::SpeechService::kRecognitionPath,
                  [](const peer::Request&) { return peer::Response::text("no", 401); });
    EXPECT_EQ(recognise(), std::vector<std::string>{std::string("fail:") + ZQCVoiceRecognizer::kFailText});
    // From two grants to three: the refusal of the fresh token ends in a failure instead of
    // another round, and that token isn't kept.
    EXPECT_EQ(speech_->tokensGranted(), 3);
    EXPECT_FALSE(recognizer().accessToken());
}

TEST_F(ZQCVoiceRecognizerTest, AStalledExchangeTimesOutLikeAForumCall) {
    auto gate = server_.stallUntilReleased(peer::SpeechService::kTokenPath);
    recognizer().recognizerVoiceData(clip_);
    // The clock may move only once the request is under way, so that the timeout runs against a
    // real exchange.
    ASSERT_TRUE(server_.waitForRequestsTo(peer::SpeechService::kTokenPath, 1, std::chrono::seconds(10)));
    // One second short of the limit nothing is heard; the next second brings the failure, straight
    // from advance().
    time_.advance(ZQCVoiceRecognizer::kTimeout - 1);
    EXPECT_TRUE(listener_->heard.empty());
    time_.advance(1);
    EXPECT_EQ(listener_->heard, std::vector<std::string>{std::string("fail:") + ZQCVoiceRecognizer::kFailText});
    EXPECT_FALSE(recognizer().isRunning());
    // The late answer arrives after the call was given up, and must not reach the listener as a
    // second outcome.
    gate->release();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(listener_->heard.size(), 1u);
}

TEST_F(ZQCVoiceRecognizerTest, AnswersOfTheServiceAsTheListenerHearsThem) {
    // With a token in place the cases below go straight to the recognition request.
    recognizer().setAccessToken("speech-token-x");
    struct Case {
        const char* body;
        int status;
        std::string heard;
    };
    const std::string fail = std::string("fail:") + ZQCVoiceRecognizer::kFailText;
    const std::string none = std::string("ok:") + ZQCVoiceRecognizer::kNoContentText;
    // err_no may be the number 0 or the string "0". Blank text, an empty list and error 3004 count
    // as a success without content. A missing result, a missing or other err_no, a body that is
    // not an object and a 404 with a good body are failures.
    const Case cases[] = {
        {R"({"err_no":0,"result":["你好，"]})", 200, "ok:你好，"},
        {R"({"err_no":"0","result":["好"]})", 200, "ok:好"},
        {R"({"err_no":0,"result":["  \n"]})", 200, none},
        {R"({"err_no":0,"result":[]})", 200, none},
        {R"({"err_no":3004})", 200, none},
        {R"({"err_no":0})", 200, fail},
        {R"({"err_no":3301,"result":["x"]})", 200, fail},
        {R"({"result":["x"]})", 200, fail},
        {R"(["x"])", 200, fail},
        {"", 200, fail},
        {"not json", 200, fail},
        {R"({"err_no":0,"result":["x"]})", 404, fail},
    };
    for (const auto& c : cases) {
        const std::string body = c.body;
        const int status = c.status;
        // Replaces the route of the previous case. The handler owns copies of the body and status,
        // so it doesn't lean on the loop's variables.
        server_.route(peer::SpeechService::kRecognitionPath,
                      [body, status](const peer::Request&) { return peer::Response::json(body, status); });
        EXPECT_EQ(recognise(), std::vector<std::string>{c.heard}) << c.body;
    }
}

TEST_F(ZQCVoiceRecognizerTest, ATokenRefusalStoresNothingAndNoNetworkFailsAtOnce) {
    server_.route(peer::SpeechService::kTokenPath, [](const peer::Request&) { return peer::Response::text("", 404); });
    EXPECT_EQ(recognise(), std::vector<std::string>{std::string("fail:") + ZQCVoiceRecognizer::kFailText});
    EXPECT_FALSE(recognizer().accessToken());

    listener_->heard.clear();
    net::Reachability::setSimulatedStatus(net::NetworkStatus::NotReachable);
    base::RunLoop::main().runUntilIdle();
    // Losing the network tells the listener even while idle.
    EXPECT_EQ(listener_->heard, std::vector<std::string>{std::string("fail:") + ZQCVoiceRecognizer::kFailText});
    listener_->heard.clear();
    // Offline the failure comes within the call itself, so it is checked without turning the run
    // loop.
    recognizer().recognizerVoiceData(clip_);
    EXPECT_EQ(listener_->heard, std::vector<std::string>{std::string("fail:") + ZQCVoiceRecognizer::kFailText});
}

} // namespace
