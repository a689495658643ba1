/*
 * Checks the two views that show a video clip: the one placed over rich text, and the preview with
 * a delete button. Taps are sent at window coordinates and land in a ClipTaps log or, for the rich
 * text view, in callbacks, so the tests see the order and the object reported. Covers are looked
 * up by address in a shared cache, and play taps are counted in a shared statistics log. Both are
 * cleared around each test. Expected frames are worked out from the view's size and the clip's
 * proportions.
 */
#include "RichTextTestSupport.h"

#include "app/items/ZQCFrsMediaItem.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/richtext/ZQCBelow7RichTextView.h"
#include "app/richtext/ZQCXiaoYingDisplayView.h"
#include "app/richtext/ZQCXiaoYingVideoView.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/core/MXPExtensionKeyPath.h"

#include "support/UiTestFixture.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/text/Label.h"

#include <cmath>

namespace {

using ui::Rect;
using zqtest::element;
using zqtest::elements;

// Serves as delegate to both views and writes to one log, so a call that arrives twice, out of
// order or from the wrong control shows up in a single comparison.
struct ClipTaps : ZQCXiaoYingVideoViewDelegate, TZQCXiaoYingDisplayViewDelegate {
    void zqcXiaoYingVideoViewDidClickPlay(ZQCXiaoYingVideoView&, const base::Value& object) override {
        log.push_back("play");
        last = object;
    }
    void zqcXiaoYingVideoViewDidClickTail(ZQCXiaoYingVideoView&, const base::Value& object) override {
        log.push_back("tail");
        last = object;
    }
    void zqcXiaoYingDisplayViewDidClickPlay(ZQCXiaoYingDisplayView&) override { log.push_back("preview play"); }
    void zqcXiaoYingDisplayViewDidClickDelete(ZQCXiaoYingDisplayView&) override { log.push_back("delete"); }

    std::vector<std::string> log;
    base::Value last;
};

class XiaoYingViewsTest : public zqtest::UiTest {
protected:
    // Caches, the image manager and the statistics log outlive a test, so they are cleared on the
    // way in and on the way out. Leftover records would upset the tap counts.
    XiaoYingViewsTest() { reset(); }
    ~XiaoYingViewsTest() override { reset(); }
    static void reset() {
        zqtest::resetRichTextState();
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }
    // Stores a small blank picture under the address, so binding that address finds a cover in the
    // cache.
    static void cachePicture(const std::string& url) {
        ZQCWebImageCache::sharedInstance()->storeImage(ui::Image::create(std::move(*ui::Bitmap::create(4, 4))), url,
                                                       false);
    }
    // Counts only records of type 2 whose text is the key; the same key under another type does
    // not count.
    size_t statCount(const std::string& key) const {
        size_t count = 0;
        for (const auto& record : ZQCNewStatisticLogService::sharedInstance()->records())
            count += record.text == key && record.type == 2;
        return count;
    }

    std::shared_ptr<ClipTaps> taps_ = std::make_shared<ClipTaps>();
};

TEST_F(XiaoYingViewsTest, BindingKeepsTheObjectAndLoadsACoverWhenThereIsOne) {
    cachePicture("http://img.example.com/cover.jpg");
    auto clip = ZQCXiaoYingVideoView::create({0, 0, 195, 110});
    auto media = std::make_shared<ZQCFrsMediaItem>();
    media->vpic = "http://img.example.com/cover.jpg";
    clip->bindData(media);
    EXPECT_EQ(clip->object().objectAs<ZQCFrsMediaItem>(), media);
    EXPECT_EQ(clip->backgroundImageView()->currentURL(), "http://img.example.com/cover.jpg");

    // An empty value is ignored as a whole: the earlier object stays bound, and so does its cover.
    clip->bindData(base::Value());
    EXPECT_EQ(clip->object().objectAs<ZQCFrsMediaItem>(), media);
    // A clip element without a cover address is kept; the cover stays.
    auto element = base::Dictionary::create({{"type", 12}, {"src", ""}});
    clip->bindData(element);
    EXPECT_EQ(clip->object().dictionary(), element);
    EXPECT_EQ(clip->backgroundImageView()->currentURL(), "http://img.example.com/cover.jpg");
}

TEST_F(XiaoYingViewsTest, CoverFillsATypeZeroViewAndAnyTapIsAPlayTap) {
    // The view is offset by (10, 20) so that window and view coordinates differ. The 50 pt play
    // button is centred: (195 - 50) / 2 = 72.5 and (110 - 50) / 2 = 30.
    auto clip = ZQCXiaoYingVideoView::create({10, 20, 195, 110});
    clip->setDelegate(std::weak_ptr<ZQCXiaoYingVideoViewDelegate>(taps_));
    clip->bindData(base::Value("clip-1"));
    window_->addSubview(clip);
    window_->layoutIfNeeded();
    EXPECT_FALSE(clip->logoImageView());
    EXPECT_FALSE(clip->tailButton());
    EXPECT_EQ(clip->backgroundImageView()->frame(), Rect(0, 0, 195, 110));
    EXPECT_EQ(clip->playButton()->frame(), Rect(72.5, 30, 50, 50));

    // This point is (5, 5) inside the view, well outside the play button; the next one is the
    // centre of the button. Both must report one play tap each.
    touches_.tap({15, 25});
    touches_.tap({10 + 97.5, 20 + 55});
    EXPECT_EQ(taps_->log, (std::vector<std::string>{"play", "play"}));
    EXPECT_EQ(taps_->last.stringOr(), "clip-1");
    EXPECT_EQ(statCount("c10067"), 2u);

    // Without a delegate the tap is still counted.
    clip->setDelegate({});
    touches_.tap({15, 25});
    EXPECT_EQ(statCount("c10067"), 3u);
    EXPECT_EQ(taps_->log.size(), 2u);
}

TEST_F(XiaoYingViewsTest, RichTextViewPlacesAClipOverEachClipElement) {
    // Showing clips is a switch on a shared manager, and it is set before the elements are laid
    // out.
    ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(true);
    auto clipElement = base::Dictionary::create(
        {{"type", 12}, {"width", "640"}, {"height", "360"}, {"src", "http://img.example.com/c.jpg"}});
    auto facade = ZQRichTextDataParser::create();
    auto vo =
        facade->richTextVOWithArray(elements({element({{"text", "ab"}}), base::Value(clipElement)}), 320, 0, 28, true);
    vo->xiaoYingInfo = clipElement;
    // The height comes from the laid-out text, so it must be computed before the view gets its
    // frame; the clip views appear only after the content is drawn.
    const double height = facade->richTextHightWithVO(*vo, std::nullopt);
    auto view = facade->productRichTextView();
    view->setRichTextVO(vo);
    view->setFrame({0, 0, 320, height});
    std::vector<std::string> reports;
    auto delegate = std::make_shared<zqtest::CallbackRichTextDelegate>();
    // The callback must hand back the very dictionary that was laid out, compared by pointer.
    // Another one would be logged with a question mark and fail the comparison.
    delegate->onClickXiaoYingVideo = [&](const std::shared_ptr<base::Dictionary>& info) {
        reports.push_back(info == clipElement ? "video" : "video?");
    };
    delegate->onClickXiaoYingTail = [&](const std::shared_ptr<base::Dictionary>& info) {
        reports.push_back(info == clipElement ? "tail" : "tail?");
    };
    view->setIDelegate(delegate);
    window_->addSubview(view);
    view->drawRichTextContent();
    window_->layoutIfNeeded();

    std::shared_ptr<ZQCXiaoYingVideoView> clip;
    for (const auto& subview : view->subviews())
        if (auto found = std::dynamic_pointer_cast<ZQCXiaoYingVideoView>(subview))
            clip = found;
    ASSERT_TRUE(clip);
    ASSERT_EQ(vo->xiaoYingArray.size(), 1u);
    // The layout records the clip's top under the key "ypositon", spelled that way. It is cut to a
    // whole point, as the clip's frame is expected to start on one.
    const double y =
        std::trunc(MXPExtension::numberAtPath(vo->xiaoYingArray[0], "ypositon", base::Number(0)).doubleValue());
    // 640 × 360 shown 320 wide, with the 30 pt strip of the kit's logo.
    EXPECT_EQ(clip->frame(), Rect(0, y, 320, 210));
    EXPECT_EQ(clip->type(), 1);
    EXPECT_EQ(clip->backgroundImageView()->frame(), Rect(0, 0, 320, 180));
    // The cover is 360 * 320 / 640 = 180 high. The 25 pt logo starts 5 pt below it and ends at
    // 210, the bottom of the clip; the tail button starts 10 pt to the right of the logo.
    EXPECT_EQ(clip->logoImageView()->frame(), Rect(0, 185, 25, 25));
    ASSERT_TRUE(clip->tailButton());
    EXPECT_EQ(clip->tailButton()->titleForState(ui::ControlState::Normal), "来自小影视频");
    EXPECT_EQ(clip->tailButton()->frame().x(), 35);

    touches_.tap({160, y + 90});
    const auto tail = clip->tailButton()->frame();
    // The clip starts at x = 0 in a view at the window's origin, so only y has to be added to the
    // button's own coordinates.
    touches_.tap({tail.midX(), y + tail.midY()});
    EXPECT_EQ(reports, (std::vector<std::string>{"video", "tail"}));

    // A redraw replaces the clip view rather than adding a second one.
    view->drawRichTextContent();
    size_t clips = 0;
    for (const auto& subview : view->subviews())
        clips += std::dynamic_pointer_cast<ZQCXiaoYingVideoView>(subview) != nullptr;
    EXPECT_EQ(clips, 1u);
}

TEST_F(XiaoYingViewsTest, PreviewIsLaidOutOnlyOnceBoundAndByOrientation) {
    struct Case {
        int64_t type;
        Rect cover;
        double captionTop;
    };
    // In a 320 × 216 view; the caption's label is 13 pt high (font "E",
    // fixed metrics), its bottom 10 pt above the view's in types 0 and 1.
    const Case kCases[] = {
        {2, {62.5, 40, 195, 110}, 162},
        {0, {88, 37, 144, 144}, 193},
        {1, {105, -14, 110, 195}, 193},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.type);
        auto preview = ZQCXiaoYingDisplayView::create({0, 0, 320, 216});
        preview->bindUrl(std::string("http://img.example.com/rec.jpg"), c.type);
        preview->layoutIfNeeded();
        EXPECT_EQ(preview->backgroundImageView()->frame(), c.cover);
        EXPECT_EQ(preview->tailLabel()->text(), "视频由小影提供");
        EXPECT_EQ(preview->tailLabel()->frame().y(), c.captionTop);
        EXPECT_EQ(preview->tailLabel()->frame().y() - c.cover.maxY(), 12);
        // The 20 pt delete button is centred on the cover's top right corner, so half of it lies
        // outside the cover on both axes.
        EXPECT_EQ(preview->deleteButton()->frame(), Rect(c.cover.maxX() - 10, c.cover.y() - 10, 20, 20));
    }

    auto unbound = ZQCXiaoYingDisplayView::create({0, 0, 320, 216});
    // An empty address and a missing one both leave the preview unbound, so layout gives the cover
    // no frame and the caption stays empty.
    unbound->bindUrl(std::string(""), 2);
    unbound->bindUrl(std::nullopt, 2);
    unbound->layoutIfNeeded();
    EXPECT_FALSE(unbound->isBound());
    EXPECT_EQ(unbound->tailLabel()->text(), "");
    EXPECT_EQ(unbound->backgroundImageView()->frame(), Rect());
}

TEST_F(XiaoYingViewsTest, PreviewReportsDeleteOnceAndItsPlayMarkIsInert) {
    auto preview = ZQCXiaoYingDisplayView::create({0, 0, 320, 216});
    preview->setDelegate(std::weak_ptr<TZQCXiaoYingDisplayViewDelegate>(taps_));
    preview->bindUrl(std::string("http://img.example.com/rec.jpg"), 2);
    window_->addSubview(preview);
    window_->layoutIfNeeded();
    const auto play = preview->playButton()->frame();
    // The play mark lies inside the preview, yet a tap on it must leave no entry. The log checked
    // at the end holds the delete alone.
    touches_.tap({play.midX(), play.midY()});
    const auto remove = preview->deleteButton()->frame();
    touches_.tap({remove.midX(), remove.midY()});
    EXPECT_EQ(taps_->log, (std::vector<std::string>{"delete"}));
}

} // namespace
