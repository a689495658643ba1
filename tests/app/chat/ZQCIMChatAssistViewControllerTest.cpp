/*
 * Exercises the assist page in two modes: type 0 lays out a chat message as large text, and type 1
 * turns a voice clip into text. Tests go through present(), which hands the value to the page
 * before it is shown and returns once its view is loaded. For voice, cacheClip() first puts the
 * clip where the page looks for it; without that step the page asks the server for a download. The
 * recogniser, the voice player and the pasteboard are shared by the whole process, so SetUp resets
 * them after pointing the configuration at the test server.
 */
#include "app/chat/EmoticonPackFixture.h"

#include "app/chat/ZQCIMChatAssistViewController.h"
#include "app/composer/ZQCVoiceRecognizer.h"
#include "app/items/ZQRichTextVO.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/richtext/ZQRichTextView.h"
#include "app/settings/ZQCServerConfig.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "peer/SpeechService.h"

#include "mxp/core/storage/MXPCache.h"

#include "platform/ui/application/Pasteboard.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/PangoTextEngine.h"

namespace {

// The peer's speech service and the client configuration both take these two constants in SetUp,
// so the two ends cannot drift apart.
constexpr const char* kAssistApiKey = "speechkey0123456789abcde";
constexpr const char* kAssistSecret = "speechsecret0123456789abcdefghij";
constexpr const char* kClip = "0123456789abcdef0123456789abcdef";
// No test puts this clip in the cache, so presenting it forces a request to the server.
constexpr const char* kMissingClip = "fedcba9876543210fedcba9876543210";

// The assist page presented over the chat's navigation, with the peer's
// speech service and voice clips.
class ZQCIMChatAssistViewControllerTest : public zqtest::EmoticonPackFixture {
protected:
    void SetUp() override {
        EmoticonPackFixture::SetUp();
        speech_ = peer::SpeechService::install(server_, kAssistApiKey, kAssistSecret);
        // Forum, token and recognition addresses all name the one test server, which is why the
        // tests can count downloads and recognitions alike through server_.
        ZQCServerConfig::setCurrent(base::Value(base::Dictionary::create({
            {ZQCServerConfig::kForumServerKey, server_.baseUrl()},
            {ZQCServerConfig::kSignSuffixKey, kSignSuffix},
            {ZQCVoiceRecognizer::kTokenServerKey, server_.baseUrl()},
            {ZQCVoiceRecognizer::kRecognitionServerKey, server_.baseUrl()},
            {ZQCVoiceRecognizer::kApiKeyKey, kAssistApiKey},
            {ZQCVoiceRecognizer::kSecretKey, kAssistSecret},
        })));
        ZQCVoiceRecognizer::sharedInstance()->resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        ui::Pasteboard::resetForTesting();
    }

    void TearDown() override {
        // The fixture's hold on the page is given up first, before the shared objects it works
        // with are reset and the base fixture takes the rest down.
        page_.reset();
        ZQCVoiceRecognizer::sharedInstance()->resetForTesting();
        ZQCVoicePlayer::resetForTesting();
        EmoticonPackFixture::TearDown();
    }

    // Type 0 takes the value as message content, and any other type takes it as the voice clip's
    // address. The value has to be set before the presentation, because loading the view already
    // acts on it.
    std::shared_ptr<ZQCIMChatAssistViewController> present(uint64_t type, const std::string& value) {
        auto page = ZQCIMChatAssistViewController::initWithType(type);
        if (type == 0)
            page->setContent(value);
        else
            page->setVoiceURL(value);
        navigation_->presentViewController(page, false);
        // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function
        // returning void.
        EXPECT_TRUE(runUntil([&] { return page->isViewLoaded(); }));
        base::RunLoop::main().runUntilIdle();
        return page;
    }

    // Puts a clip into the voice player's file cache and waits for the write.
    // The waits for the network hold the clock: the recogniser's exchanges
    // time out on it.
    static void cacheClip(const std::string& md5) {
        auto& cache = ZQCVoicePlayer::sharedInstance()->cache();
        // The bytes are the AMR file header, "#!AMR" and a newline, then three filler bytes:
        // enough to be a clip without any real audio.
        cache.setObj(base::Value(base::Data{'#', '!', 'A', 'M', 'R', '\n', 1, 2, 3}), md5);
        // A failure here leaves only this helper; the calling test carries on and fails later at
        // its own wait.
        ASSERT_TRUE(runUntil([&] {
            const base::Value stored = cache.objectForKey(md5);
            return stored.data() != nullptr;
        }));
    }

    std::shared_ptr<peer::SpeechService> speech_;
    std::shared_ptr<ZQCIMChatAssistViewController> page_;
    // As a member it is in place before SetUp runs and goes only after TearDown, so every layout
    // in these tests is measured by this engine.
    zqtest::TextEngineScope engine_{std::make_shared<ui::PangoTextEngine>()};
};

TEST_F(ZQCIMChatAssistViewControllerTest, TextModeLaysTheMessageOutLarge) {
    struct Case {
        const char* name;
        std::string content;
        bool shown;
    };
    // The first element of the outer array decides. An object, a string or a nested array there
    // gives a text view; a number there, JSON that is no array, or text that is no JSON gives
    // none.
    const Case cases[] = {
        {"elements", R"([{"type":"0","text":"今天一起去爬山吧"}])", true},
        {"a plain text at the head", R"x(["晚上见 #(呵呵)", {"type":"0","text":"not shown"}])x", true},
        {"an array at the head", R"([[{"type":"0","text":"数组里的字"}]])", true},
        {"no JSON", "今天一起去爬山吧", false},
        {"a number at the head", "[7]", false},
        {"an object", R"({"type":"0"})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = present(0, c.content);
        // A null text view is how the page shows that the content could not be used.
        EXPECT_EQ(page->richTextView() != nullptr, c.shown);
        if (c.shown) {
            const auto& shown = *page->richTextView();
            EXPECT_GT(shown.frame().width(), 0);
            // The text is centred and keeps a margin: in a scroll view 320 wide its centre lies
            // within half a point of 160 and its width is at most 300.
            EXPECT_NEAR(shown.center().x, page->scrollView()->frame().width() / 2, 0.5);
            EXPECT_LE(shown.frame().width(), page->scrollView()->frame().width() - 20);
        }
        // Each row presents on the same navigation controller, so the page has to be gone before
        // the next one comes.
        navigation_->dismissViewController(false);
        base::RunLoop::main().runUntilIdle();
    }
}

TEST_F(ZQCIMChatAssistViewControllerTest, TextModeShowsLinksAndEmoticonsOfTheText) {
    // Link and emoticon sit inside one plain string, so the page has to find them in the text
    // itself. The assertion covers the height, and the picture shows the rest.
    auto page = present(0, R"x(["周末一起去爬山吧，路线在这里 http://www.example.com/route #(呵呵)"])x");
    ASSERT_TRUE(page->richTextView());
    EXPECT_GT(page->richTextVO()->richTextHight, 24);
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("chat", "assist-text");
}

TEST_F(ZQCIMChatAssistViewControllerTest, AClipInTheVoiceCacheIsRecognisedOnceAndKept) {
    cacheClip(kClip);
    page_ = present(1, kClip);
    EXPECT_EQ(page_->tintLabel()->text(), "正在为你转换...");
    EXPECT_TRUE(page_->indicatorView()->isAnimating());
    // The clock is held during this wait. On failure the tint label is printed, because that is
    // where the page puts its error text.
    ASSERT_TRUE(
        runUntil([&] { return page_->voiceToTextResultLabel()->text() == peer::SpeechService::kRecognisedText; }, true))
        << page_->tintLabel()->text();
    EXPECT_FALSE(page_->indicatorView()->isAnimating());
    EXPECT_TRUE(page_->tintLabel()->isHidden());
    EXPECT_NEAR(page_->voiceToTextResultLabel()->center().x, page_->scrollView()->frame().width() / 2, 0.5);
    EXPECT_TRUE(server_.requestsTo("/c/p/voice").empty()) << "no download";
    // Taken as a baseline instead of assuming one request, so the second opening is judged only by
    // whether the count grows.
    const size_t recognised = server_.requestsTo(peer::SpeechService::kRecognitionPath).size();
    zqtest::writeScreenPicture("chat", "assist-voice-text");
    navigation_->dismissViewController(false);
    base::RunLoop::main().runUntilIdle();

    // The same clip again: the text at once, from the page's own cache.
    page_ = present(1, kClip);
    EXPECT_EQ(page_->voiceToTextResultLabel()->text(), peer::SpeechService::kRecognisedText);
    // With the result at hand no spinner is created at all, unlike the first opening, where it
    // exists and is stopped.
    EXPECT_FALSE(page_->indicatorView());
    // A request sent with a delay gets a second to show up before the count is compared.
    time_.advance(1);
    EXPECT_EQ(server_.requestsTo(peer::SpeechService::kRecognitionPath).size(), recognised);
    // A separate cache object over the same name space finds the text under the clip's own name,
    // so the result is kept outside the page and outlives it.
    EXPECT_EQ(MXPCache(ZQCIMChatAssistViewController::kResultCacheNameSpace, 2).objectForKey(kClip).stringOr(),
              peer::SpeechService::kRecognisedText);
}

TEST_F(ZQCIMChatAssistViewControllerTest, AFailedDownloadStopsTheSpinnerWithTheErrorText) {
    page_ = present(1, kMissingClip);
    ASSERT_TRUE(runUntil([&] { return page_->tintLabel()->text() == "出错啦!请再试试"; }));
    EXPECT_FALSE(page_->indicatorView()->isAnimating());
    // Exactly one request: the page does not retry by itself after the failure.
    EXPECT_EQ(server_.requestsTo("/c/p/voice").size(), 1u);
}

TEST_F(ZQCIMChatAssistViewControllerTest, TheRecognisedTextCopiesFromItsMenuAndATapCloses) {
    cacheClip(kClip);
    page_ = present(1, kClip);
    ASSERT_TRUE(runUntil(
        [&] { return page_->voiceToTextResultLabel()->text() == peer::SpeechService::kRecognisedText; }, true));
    // The label has only just received its text, so its frame must be brought up to date before a
    // touch point is worked out from it.
    window_->layoutIfNeeded();
    const auto label = page_->voiceToTextResultLabel();
    // Converting to a null view gives window coordinates, which the touches need; the label itself
    // sits inside a scroll view.
    const auto frame = label->convertRectToView(label->bounds(), nullptr);
    const ui::Point middle{frame.x() + frame.width() / 2, frame.y() + frame.height() / 2};
    touches_.longPress(middle, 0.5);
    auto& menu = ui::MenuController::shared();
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.visibleItems().size(), 1u);
    EXPECT_TRUE(menu.tapItem(0));
    EXPECT_EQ(ui::Pasteboard::general().string(), peer::SpeechService::kRecognisedText);
    // Choosing the item must also leave the label without a highlight.
    EXPECT_EQ(label->backgroundColor(), ui::Color::clear());
    // The tap lands on the text itself, so the label must not swallow it. The second that follows
    // lets the page finish closing before the navigation is asked what it still presents.
    touches_.tap(middle);
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController());
}

} // namespace
