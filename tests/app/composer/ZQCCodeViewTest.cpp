/*
 * Tests the grid code panel, which takes over a refused call, asks its web page for the user's
 * answer and resends the call with it. The peer serves the grid page and judges the answers, while
 * a scripted engine plays the page's JavaScript. The main rule is that the requester hears one
 * final outcome, success or cancel, and nothing about wrong answers in between. The bridge tests
 * at the end need no panel: they check which addresses may load and which script functions a page
 * may name.
 */
#include "VcodeFixture.h"

#include "app/composer/ZQCCodeView.h"
#include "app/composer/ZQCCodeViewBridge.h"

#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/web/PageEngine.h"
#include "platform/ui/web/WebLoaderHttp.h"
#include "platform/ui/web/WebView.h"

namespace {

// The script the panel runs to read the answer; replies are registered under this exact text.
constexpr const char* kAnswerScript = "javascript:IA.submit()";

class ZQCCodeViewTest : public zqtest::VcodeFixture {
protected:
    void SetUp() override {
        VcodeFixture::SetUp();
        ui::HttpWebLoader::Options options;
        options.client = client_.get();
        options.allowsPlainHttp = true;
        ui::WebLoader::setShared(std::make_shared<ui::HttpWebLoader>(options));
    }

    void TearDown() override {
        // The observer's block uses panel_, so it goes first.
        finished_.reset();
        panel_.reset();
        ui::WebLoader::setShared(nullptr);
        VcodeFixture::TearDown();
    }

    // The first report, refused for a grid code, and a panel over the window
    // for it with the page loaded.
    void refusedReportWithPanel() {
        codes_->requireCode(uid(), peer::VerificationCodes::kGridType);
        model_ = report();
        ASSERT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
        // Drops the outcome of the first refusal, so that tests count only what the panel brings
        // about.
        outcomes_.clear();
        ASSERT_EQ(refused_.size(), 1u);
        // This strong reference ends with the helper. Held longer, it would count as another
        // holder of the call and disturb the test where the requester has gone.
        auto api = refused_.front().lock();
        ASSERT_TRUE(api);
        panel_ = ZQCCodeView::showForCall(*window_, api, std::string("http://img.example.com/grid.png"),
                                          std::string(peer::VerificationCodes::kCodeId));
        engine_ = std::make_shared<ui::ScriptedPageEngine>();
        panel_->vCodeWebView()->setPageEngine(engine_);
        // Plays the part of the screen that hosts the panel: it counts the closings and takes the
        // panel off the window.
        finished_ = base::NotificationCenter::defaultCenter().addObserver(ZQCCodeView::kSendReplayFinishNotification,
                                                                          nullptr, [this](const base::Notification&) {
                                                                              ++closes_;
                                                                              panel_->removeFromSuperview();
                                                                          });
        ASSERT_TRUE(runUntil([&] { return !panel_->spinnerView()->isAnimating(); }));
    }

    // Sets what the page will reply, before sendMessage asks for it. For example, answer("2,3")
    // yields canpost true with input 2,3. The input goes into the JSON unescaped, so it must hold
    // no quotes or backslashes.
    void answer(const std::string& input, bool complete = true) {
        engine_->answer(kAnswerScript,
                        std::string("{\"canpost\":") + (complete ? "true" : "false") + ",\"input\":\"" + input + "\"}");
    }

    std::shared_ptr<ZQCAccusationModel> model_;
    std::shared_ptr<ZQCCodeView> panel_;
    std::shared_ptr<ui::ScriptedPageEngine> engine_;
    std::shared_ptr<base::ObserverToken> finished_;
    int closes_ = 0;
};

TEST_F(ZQCCodeViewTest, AnAcceptedGridAnswerReachesTheRequesterOnce) {
    refusedReportWithPanel();
    EXPECT_EQ(codes_->gridPagesServed(), 1);
    answer(peer::VerificationCodes::kGridAnswer);
    panel_->sendMessage();
    // Checked before the run loop turns, so the button is off from the moment of sending and a
    // second tap cannot send again.
    EXPECT_FALSE(panel_->okButton()->isEnabled());
    ASSERT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
    // Lets any second outcome arrive before the count is checked.
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kSucceeded}));
    // Entry 0 is the refused report and entry 1 the resend, which must carry the original fields
    // as well as the code.
    const auto sent = reportRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].formValue("vcode"), peer::VerificationCodes::kGridAnswer);
    EXPECT_EQ(sent[1].formValue("vcode_md5"), peer::VerificationCodes::kCodeId);
    EXPECT_FALSE(sent[1].formValue("vcode_sign"));
    EXPECT_EQ(sent[1].formValue("post_id"), "77");
    EXPECT_FALSE(panel_->isLoading());
}

TEST_F(ZQCCodeViewTest, AWrongAnswerReloadsTheGridWhileTheRequesterWaits) {
    refusedReportWithPanel();
    answer("2,3");
    panel_->sendMessage();
    // One page was served on opening, so a count of 2 means the wrong answer fetched a new grid.
    ASSERT_TRUE(runUntil([&] { return codes_->gridPagesServed() == 2 && !panel_->isLoading(); }));
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_TRUE(panel_->okButton()->isEnabled());
    EXPECT_EQ(closes_, 0);

    answer(peer::VerificationCodes::kGridAnswer);
    panel_->sendMessage();
    ASSERT_TRUE(runUntil([&] { return !outcomes_.empty(); }));
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kSucceeded}));
}

TEST_F(ZQCCodeViewTest, AnIncompleteAnswerSendsNothing) {
    refusedReportWithPanel();
    answer("", false);
    panel_->sendMessage();
    EXPECT_EQ(ZQCProgressHUD::current().text, "请输入完整验证码");
    base::RunLoop::main().runUntilIdle();
    // The one request is the report refused at the start; the incomplete answer stops before the
    // network.
    EXPECT_EQ(reportRequests().size(), 1u);
    EXPECT_TRUE(panel_->okButton()->isEnabled());
}

TEST_F(ZQCCodeViewTest, ClosingDuringTheResendCancelsItAndTheRequesterHearsOneOutcome) {
    refusedReportWithPanel();
    // Holds back the peer's reply, so the resend is certain to be in flight when the panel closes.
    auto gate = server_.stallUntilReleased(peer::ComplaintCommands::kPath);
    answer(peer::VerificationCodes::kGridAnswer);
    panel_->sendMessage();
    ASSERT_TRUE(runUntil([&] { return panel_->isLoading() && reportRequests().size() == 2; }));
    panel_->dismiss();
    // No run loop turn comes between, so the cancel must reach the requester within dismiss
    // itself.
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kCancelled}));
    EXPECT_EQ(closes_, 1);
    // The late reply is let through to show that it adds no second outcome.
    gate->release();
    base::RunLoop::main().runUntilIdle();
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kCancelled}));
    EXPECT_TRUE(complaints_->reports().empty());
}

TEST_F(ZQCCodeViewTest, ClosingTheIdlePanelEndsTheCallCancelled) {
    refusedReportWithPanel();
    panel_->dismiss();
    EXPECT_EQ(outcomes_, (std::vector<int32_t>{MXPServerAPI::kCancelled}));
    EXPECT_EQ(closes_, 1);
    // With no resend running there is nothing to stop, yet the waiting requester is still told.
    EXPECT_EQ(reportRequests().size(), 1u);
}

TEST_F(ZQCCodeViewTest, WithTheRequesterGoneAFinishedResendClosesThePanelAndTellsNobody) {
    refusedReportWithPanel();
    // Only the model is dropped, so its completion block can no longer record anything. The test
    // therefore waits on closes_, as outcomes_ would stay empty for good, and the report itself
    // still reaches the peer.
    model_.reset();
    answer(peer::VerificationCodes::kGridAnswer);
    panel_->sendMessage();
    ASSERT_TRUE(runUntil([&] { return closes_ == 1; }));
    EXPECT_TRUE(outcomes_.empty());
    EXPECT_EQ(complaints_->reports().size(), 1u);
}

TEST_F(ZQCCodeViewTest, ThePageCallsAFunctionItNamesWithTheAddressAsAString) {
    refusedReportWithPanel();
    engine_->answer("javascript:IA.show(\"http://img.example.com/grid.png\");", "ok");
    panel_->vCodeWebView()->navigateFromPage({"objc:jsGetVcodeImageUrl(IA.show)", {}});
    // The text in the outer brackets is no plain function name, so no script may run for it. The
    // last script therefore remains the one from the line above.
    panel_->vCodeWebView()->navigateFromPage({"objc:jsChangeVcode(alert(1);x)", {}});
    const auto& scripts = engine_->evaluatedScripts();
    ASSERT_FALSE(scripts.empty());
    EXPECT_EQ(scripts.back(), "javascript:IA.show(\"http://img.example.com/grid.png\");");
    EXPECT_EQ(std::count_if(scripts.begin(), scripts.end(),
                            [](const std::string& s) { return s.find("alert") != std::string::npos; }),
              0);
}

TEST(ZQCCodeViewBridgeTest, OnlyTheForumServersPagesLoadAndCommandsNameScriptFunctions) {
    const std::string server = "http://forum.example.com";
    struct Case {
        const char* address;
        bool load;
        std::optional<std::string> getImage;
        std::optional<std::string> change;
    };
    // Pages load over http or https when the host equals the server's, ignoring case; another port
    // or a longer host that merely starts the same is refused. Commands never load. Their function
    // name is made of identifiers joined by single dots, so IA.showPicture and $cb pass while
    // 1abc, a..b and an empty name do not. A command may follow other text in an https address,
    // but not in a file one.
    const Case cases[] = {
        {"http://forum.example.com/c/f/anti/gridcaptchaios?cuid=AB", true, {}, {}},
        {"https://forum.example.com/c/f/anti/gridcaptchaios", true, {}, {}},
        {"HTTP://FORUM.example.com/x", true, {}, {}},
        {"http://forum.example.com:8080/x", false, {}, {}},
        {"http://evil.example.com/c/f/anti/gridcaptchaios", false, {}, {}},
        {"http://forum.example.com.evil.example.com/", false, {}, {}},
        {"https://evil.example.com/", false, {}, {}},
        {"file:///etc/passwd", false, {}, {}},
        {"file://forum.example.com/etc/passwd", false, {}, {}},
        {"", false, {}, {}},
        {"objc:jsGetVcodeImageUrl(IA.showPicture)", false, "IA.showPicture", {}},
        {"objc:jsChangeVcode(refresh_1)", false, {}, "refresh_1"},
        {"https://x.example.com/?objc:jsGetVcodeImageUrl($cb)", false, "$cb", {}},
        {"objc:jsChangeVcode", false, {}, {}},
        {"objc:jsChangeVcode)(", false, {}, {}},
        {"objc:jsChangeVcode(a');alert('x)", false, {}, {}},
        {"objc:jsGetVcodeImageUrl(1abc)", false, {}, {}},
        {"objc:jsGetVcodeImageUrl(a..b)", false, {}, {}},
        {"objc:jsGetVcodeImageUrl(a.)", false, {}, {}},
        {"objc:jsGetVcodeImageUrl()", false, {}, {}},
        {"file:///objc:jsChangeVcode(x)", false, {}, {}},
    };
    for (const auto& c : cases) {
        const auto decision = ZQCCodeViewBridge::decide(c.address, server);
        // All three results are compared for every row, so a command that also allowed loading, or
        // filled the other function, would fail.
        EXPECT_EQ(decision.load, c.load) << c.address;
        EXPECT_EQ(decision.getImageUrlFunction, c.getImage) << c.address;
        EXPECT_EQ(decision.changeVcodeFunction, c.change) << c.address;
    }
}

TEST(ZQCCodeViewBridgeTest, TheAddressTravelsAsAStringLiteral) {
    EXPECT_EQ(ZQCCodeViewBridge::callScript("IA.show", "http://img.example.com/a.png"),
              "IA.show(\"http://img.example.com/a.png\");");
    // Double quotes and backslashes gain a backslash, while single quotes pass unchanged because
    // the literal is enclosed in double ones. The whole address stays one argument.
    EXPECT_EQ(ZQCCodeViewBridge::callScript("f", "x');alert('1\"\\"), "f(\"x');alert('1\\\"\\\\\");");
    // A name that is not a plain function path, or is empty, gives no script at all.
    EXPECT_FALSE(ZQCCodeViewBridge::callScript("alert(1)", "x"));
    EXPECT_FALSE(ZQCCodeViewBridge::callScript("", "x"));
}

} // namespace
