/*
 * Drives the rich text view from element arrays to delegate reports. A helper parses an array,
 * measures it, gives the view the measured height, puts it in a touch-logging cell and draws it;
 * simulated touches follow. What the view recognises reaches the fixture's report log through
 * delegate callbacks, and what it passes on reaches the cell's log, so touch tests read both.
 * Other tests examine the created subviews, the text layer and its pixels. Views in one test share
 * the cell and the logs, so these are cleared or removed where a later case would otherwise meet
 * an earlier one.
 */
#include "RichTextTestSupport.h"

#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQCRichTextLayer.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"
#include "app/richtext/ZQRichTextViewDelegateManager.h"

#include "platform/ui/image/BitmapContext.h"
#include "platform/ui/image/DrawingContext.h"

#include "support/TestValues.h"
#include "support/UiTestFixture.h"

namespace {

using zqtest::element;
using zqtest::elements;

// Collects what the callbacks deliver. URL reports write lastExt and picture reports write
// lastRect, so both keep older values until a test assigns an empty Reports.
struct Reports {
    std::vector<std::string> log;
    std::shared_ptr<base::Dictionary> lastExt;
    ui::Rect lastRect;
};

class RichTextViewTest : public zqtest::UiTest {
protected:
    // The cell and the view shown in it both start at {0, 0}, so a tap point reads directly as a
    // point of the view. The shared rich text state is reset here and again in the destructor, so
    // that emoticons installed for one test do not reach the next.
    RichTextViewTest() {
        zqtest::resetRichTextState();
        zqtest::installTestEmoticons();
        cell_ = zqtest::TouchLogView::create({0, 0, 768, 1000});
        window_->addSubview(cell_);
    }
    ~RichTextViewTest() override { zqtest::resetRichTextState(); }

    // Voice type 2 yields post buttons (ZQCVoiceView) and 0 yields chat bubbles (ZQCIMVoiceView).
    // The frame takes the height measured from the same value object. Type, identifier and
    // delegate are set before drawRichTextContent, so the voice subviews can take them over, as
    // with the identifier "post-1".
    std::shared_ptr<ZQCBelow7RichTextView> show(const ZQCRichTextElements& array, double width = 320,
                                                bool pictures = true, int32_t voiceType = 2) {
        auto facade = ZQRichTextDataParser::create();
        auto vo = facade->richTextVOWithArray(array, width, 0, 28, pictures);
        const double height = facade->richTextHightWithVO(*vo, std::nullopt);
        auto view = facade->productRichTextView();
        view->setRichTextVO(vo);
        view->setFrame({0, 0, width, height});
        view->setVoiceViewType(voiceType);
        view->setIdentifier("post-1");
        view->setIDelegate(delegate());
        cell_->addSubview(view);
        view->drawRichTextContent();
        return view;
    }

    // Turns a callback into one line, a kind word and a value, so that a test can compare the
    // whole log and notice a missing, extra or wrong report.
    std::shared_ptr<zqtest::CallbackRichTextDelegate> delegate() {
        auto d = std::make_shared<zqtest::CallbackRichTextDelegate>();
        d->onClickUrl = [this](const std::string& url, const MZQRichTextViewDelegate::Record& ext) {
            reports_.log.push_back("url " + url);
            reports_.lastExt = ext;
        };
        d->onClickAtObject = [this](const base::Value& uid) {
            reports_.log.push_back("at " + uid.stringOr());
        };
        d->onClickTelNumber = [this](const MZQRichTextViewDelegate::Record& ext) {
            reports_.log.push_back("tel " + ext->get("telNumber").stringOr());
        };
        d->onClickPicWithUrl = [this](const std::string& url, const ui::Rect& rect) {
            reports_.log.push_back("pic " + url);
            reports_.lastRect = rect;
        };
        d->onClickVedioWithUrl = [this](const std::string& url, const MZQRichTextViewDelegate::Record&) {
            reports_.log.push_back("video " + url);
        };
        // The fixture keeps its own reference, so a delegate lives through the test whatever
        // ownership the view takes.
        delegates_.push_back(d);
        return d;
    }

    std::vector<std::shared_ptr<zqtest::CallbackRichTextDelegate>> delegates_;
    std::shared_ptr<zqtest::TouchLogView> cell_;
    Reports reports_;
};

// "ab" 0–16, native link "nat" 16–40, link "oth" 40–64, "@me" 64–88,
// "123" 88–112 on one line (8 points a letter); baseline 12.8.
ZQCRichTextElements mixedLine() {
    // The two links are neighbours and only the first has native_app values, so values carried
    // over from one run to the next would show in the second link's report.
    return elements({element({{"text", "ab"}}),
                     element({{"type", 1},
                              {"text", "nat"},
                              {"link", "http://n.example.com"},
                              {"is_native_app", 1},
                              {"native_app",
                               zqtest::dict({{"jump_ios", "app://open"}, {"download_ios", "https://d.example.com"}})}}),
                     element({{"type", 1}, {"text", "oth"}, {"link", "http://o.example.com"}}),
                     element({{"type", 4}, {"text", "@me"}, {"uid", 7}}),
                     element({{"type", 9}, {"text", "123"}, {"phonetype", "2"}})});
}

TEST_F(RichTextViewTest, EachTextRunReportsItsOwnValues) {
    auto view = show(mixedLine());
    struct Case {
        double x;
        std::string report;
        bool native;
    };
    // Each x lies 11 points into its run, inside the second letter: 16 + 11 = 27, 40 + 11 = 51, 64
    // + 11 = 75, 88 + 11 = 99.
    const Case kCases[] = {{27, "url http://n.example.com", true},
                           {51, "url http://o.example.com", false},
                           {75, "at 7", false},
                           {99, "tel 123", false}};
    for (const Case& c : kCases) {
        reports_ = {};
        touches_.tap({c.x, 8});
        ASSERT_EQ(reports_.log, std::vector<std::string>{c.report}) << c.x;
        // Only the URL callback stores lastExt, and the reset above clears it, so the "at" and
        // "tel" rows skip this check.
        if (reports_.lastExt) {
            EXPECT_EQ(reports_.lastExt->contains("native_app_jump"), c.native) << c.x;
        }
        // A touch the view handles must not also reach the cell, and the link range must be back
        // to empty once the tap has ended.
        EXPECT_TRUE(cell_->log.empty());
        EXPECT_EQ(view->linkRange(), (base::Utf16Range{0, 0}));
    }
}

TEST_F(RichTextViewTest, TapOnPlainTextReachesTheCellEvenAfterANativeLink) {
    show(mixedLine());
    // x = 3 lies in "ab" (0–16), which has no link of its own although links follow on the same
    // line.
    touches_.tap({3, 8});
    EXPECT_TRUE(reports_.log.empty());
    EXPECT_EQ(cell_->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(RichTextViewTest, LinkHighlightCoversTheElementUntilTheTouchEnds) {
    auto view = show(mixedLine());
    auto touch = touches_.touchDown({27, 8});
    // The range counts UTF-16 units: "ab" takes 0 and 1, so "nat" starts at 2 and is 3 long. The
    // whole element is marked, not just the touched letter.
    EXPECT_EQ(view->linkRange(), (base::Utf16Range{2, 3}));
    EXPECT_TRUE(view->isHandleClick());
    touches_.touchCancel(touch);
    // Cancelling clears the highlight as an ended touch does, but must not report the link.
    EXPECT_EQ(view->linkRange(), (base::Utf16Range{0, 0}));
    EXPECT_TRUE(reports_.log.empty());
    touches_.tap({27, 8}, 2);
    EXPECT_EQ(reports_.log, (std::vector<std::string>{"url http://n.example.com"}));
}

TEST_F(RichTextViewTest, TouchBandsStartFifteenPointsAboveTheBaseline) {
    // Line 2 (the link) has its baseline at 36.8.
    show(elements({element({{"text", "abc\n"}}), element({{"type", 1}, {"text", "link"}, {"link", "u"}})}));
    touches_.tap({3, 36.8 - 14});
    EXPECT_EQ(reports_.log, (std::vector<std::string>{"url u"}));
    // At 20.8 the tap is above the link's band. The report count stays at 1, and the cell's log
    // holds this tap alone because the first was consumed.
    touches_.tap({3, 36.8 - 16});
    EXPECT_EQ(reports_.log.size(), 1u);
    EXPECT_EQ(cell_->log, (std::vector<std::string>{"began", "ended"}));
}

TEST_F(RichTextViewTest, PictureTapsByWidthAndType) {
    struct Case {
        const char* bsize;
        const char* imgtype;
        double x; // of the reported rectangle; < 0: passed on
    };
    // Three widths are reported, each with another x, and width 80 is passed on. The last row
    // repeats width 300 with imgtype "1", so there the type alone stops the report.
    const Case kCases[] = {
        {"300,145", "0", 8}, {"250,145", "0", 16}, {"320,145", "0", 7}, {"80,145", "0", -1}, {"300,145", "1", -1}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.bsize + std::string(" ") + c.imgtype);
        reports_ = {};
        cell_->log.clear();
        auto view = show(elements(
            {element({{"type", 3}, {"bsize", c.bsize}, {"src", "s"}, {"cdn_src", "cdn"}, {"imgtype", c.imgtype}})}));
        // The point is within 80 × 145 too, so the narrow picture is refused for its width and not
        // because the tap missed it.
        touches_.tap({40, 50});
        if (c.x < 0) {
            EXPECT_TRUE(reports_.log.empty());
            EXPECT_EQ(cell_->log.back(), "ended");
        } else {
            // With both addresses present, the report carries cdn_src and not src.
            EXPECT_EQ(reports_.log, (std::vector<std::string>{"pic cdn"}));
            EXPECT_EQ(reports_.lastRect.origin.x, c.x);
        }
        // The next view takes the same place in the cell, so the old one has to go before the next
        // tap.
        view->removeFromSuperview();
    }
    // Pictures off: never reported.
    reports_ = {};
    show(elements({element({{"type", 3}, {"bsize", "300,145"}})}), 320, false);
    touches_.tap({10, 8});
    EXPECT_TRUE(reports_.log.empty());
}

TEST_F(RichTextViewTest, VideoAndBigEmoticonTaps) {
    auto view = show(elements({element({{"type", 5}, {"text", "http://v.example.com"}})}));
    ASSERT_EQ(view->subviews().size(), 1u);
    touches_.tap({100, 50});
    EXPECT_EQ(reports_.log, (std::vector<std::string>{"video http://v.example.com"}));
    view->removeFromSuperview();

    auto emoji = show(elements({element({{"type", 11}, {"c", "b"}, {"width", "100"}, {"height", "100"}})}));
    touches_.tap({10, 10});
    // The big emoticon leaves no clicked object behind, and the single log entry is still the
    // video's from above.
    EXPECT_TRUE(emoji->clickObjectDic()->empty());
    EXPECT_EQ(reports_.log.size(), 1u);
}

TEST_F(RichTextViewTest, ObjectsArePlacedAndRedrawStartsAfresh) {
    auto view = show(elements(
        {element({{"type", 2}, {"text", "smile"}}), element({{"text", "a"}}),
         element({{"type", 10}, {"voice_md5", "0123456789abcdef0123456789abcdef"}, {"during_time", "2500"}})}));
    ASSERT_EQ(view->subviews().size(), 2u);
    // Subviews do not follow text order: the voice button comes first although the emoticon
    // precedes it in the array.
    auto voice = std::dynamic_pointer_cast<ZQCVoiceView>(view->subviews()[0]);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(voice->large());
    EXPECT_EQ(voice->frame().size.width, 68);
    EXPECT_EQ(voice->identifier(), "post-1");
    // The emoticon: 18 × 18 one point right of the measured x.
    EXPECT_EQ(view->subviews()[1]->frame(), (ui::Rect{1, 0, 18, 18}));
    // Drawing again must replace the two subviews; if it only added to them there would be four.
    view->drawRichTextContent();
    EXPECT_EQ(view->subviews().size(), 2u);
}

TEST_F(RichTextViewTest, TheTextLayerIsDrawnByTheDelegateManagerOfTheView) {
    auto view = show(elements({element({{"type", 1}, {"text", "oth"}, {"link", "http://o.example.com"}})}));
    const auto layer = view->iRichTextLayer();
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->name(), "richtextlayer");
    EXPECT_EQ(layer->frame(), view->bounds());
    EXPECT_EQ(layer->contentsScale(), 2);
    EXPECT_EQ(ZQCRichTextLayer::fadeDuration(), 0) << "tiles appear at once";
    // Drawing runs from the layer to its delegate, the manager, which refers back to the view and
    // uses the view's own text frame.
    ASSERT_EQ(layer->delegate(), view->iDelegateManager());
    EXPECT_EQ(view->iDelegateManager()->delegateView(), view);
    EXPECT_EQ(view->iDelegateManager()->coreTextFrame(), view->getCoreTextFrame());
    // A redraw makes a new layer; the old one no longer draws.
    view->drawRichTextContent();
    EXPECT_NE(view->iRichTextLayer(), layer);
    EXPECT_FALSE(layer->delegate());

    // The text and, under it, the touched link's highlight.
    auto render = [&] {
        // A new bitmap for each call, so that pixels of an earlier drawing cannot hide a missing
        // one.
        auto canvas = ui::BitmapContext::create(view->bounds().size);
        ui::DrawingContext context(*canvas);
        view->draw(context, view->bounds());
        return canvas->bitmap();
    };
    // Three letters of 8 points end at x = 24, so that pixel is empty in the plain drawing and can
    // be filled only by a highlight reaching past the text.
    const auto plain = render();
    view->reFreshLinkWithRange({0, 3});
    EXPECT_EQ(view->iDelegateManager()->linkRange(), (base::Utf16Range{0, 3}));
    const auto highlighted = render();
    // A point right of the run's last glyph: only the highlight is there.
    EXPECT_EQ(plain.pixel(24, 8).alpha, 0);
    EXPECT_GT(highlighted.pixel(24, 8).alpha, 0);
    view->removeFromSuperview();
    // x = 5 is inside the first letter and the range highlighted above, so an empty pixel shows
    // that neither was drawn.
    EXPECT_EQ(render().pixel(5, 8).alpha, 0) << "nothing is drawn out of a view hierarchy";
}

TEST_F(RichTextViewTest, VoiceButtonsTellTheViewWhichCountsPostsAndReportsChatBubbles) {
    auto delegate = std::make_shared<zqtest::CallbackRichTextDelegate>();
    std::vector<std::string> reported;
    delegate->onClickIMVoiceView = [&](const std::string& identifier) {
        reported.push_back(identifier);
    };
    auto post = show(elements(
        {element({{"type", 10}, {"voice_md5", "0123456789abcdef0123456789abcdef"}, {"during_time", "2500"}})}));
    // Replacing the delegate after drawing works because the button calls the view, and the view
    // looks to its current delegate when play arrives.
    post->setIDelegate(delegate);
    auto button = std::dynamic_pointer_cast<ZQCVoiceView>(post->subviews()[0]);
    ASSERT_TRUE(button);
    ASSERT_EQ(button->delegate(), std::static_pointer_cast<ZQCVoiceViewDelegate>(post));
    button->delegate()->play();
    EXPECT_TRUE(reported.empty()) << "a post button is only counted";

    auto chat = show(
        elements({element({{"type", 10}, {"voice_md5", "0123456789abcdef0123456789abcdef"}, {"during_time", "5"}})}),
        200, true, 0);
    chat->setIDelegate(delegate);
    auto bubble = std::dynamic_pointer_cast<ZQCIMVoiceView>(chat->subviews()[0]);
    ASSERT_TRUE(bubble);
    ASSERT_EQ(bubble->delegate(), std::static_pointer_cast<ZQCIMVoiceViewDelegate>(chat));
    // The bubble reports through the view, which passes on the identifier given in show. One entry
    // in total also confirms that the post button added none.
    bubble->delegate()->play();
    EXPECT_EQ(reported, (std::vector<std::string>{"post-1"}));
}

TEST_F(RichTextViewTest, ChatVoiceBubbleSizesTheView) {
    auto view = show(
        elements({element({{"type", 10}, {"voice_md5", "0123456789abcdef0123456789abcdef"}, {"during_time", "5"}})}),
        200, true, 0);
    ASSERT_EQ(view->subviews().size(), 1u);
    auto bubble = std::dynamic_pointer_cast<ZQCIMVoiceView>(view->subviews()[0]);
    ASSERT_TRUE(bubble);
    EXPECT_EQ(bubble->frame(), (ui::Rect{0, 0, 92, 36}));
    // The view was framed 200 wide by show; drawing a chat bubble shrinks it to the bubble's 92 ×
    // 36.
    EXPECT_EQ(view->frame().size, (ui::Size{92, 36}));
}

} // namespace
