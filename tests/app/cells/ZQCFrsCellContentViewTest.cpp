/*
 * Checks the body of a thread cell: title with its badges, abstract, picture strip, clip and voice
 * button, along with the class functions that work out heights without a view. A configured mode
 * steers much of it: 1 keeps to title and voice, 2 adds abstract and media, and it has to be set
 * before binding or measuring. Binding lays out the view, while network pictures need a separate
 * loading call afterwards. Expected heights combine text measured by the platform's text engine
 * with fixed gaps.
 */
#include "app/cells/ZQCFrsCellContentView.h"

#include "app/cells/CellTestSupport.h"
#include "app/items/Content.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsVoiceInfo.h"
#include "app/richtext/ZQCRichTextVoiceButtons.h"
#include "app/richtext/ZQCTextCut.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResFont.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCZoomingPhotoBrowser.h"
#include "app/widgets/ZQNetImageView.h"

#include "platform/base/Utf16.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/text/TextEngine.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

// A forum screen that plays clips.
class ClipScreen : public ui::ViewController, public ZQCFrsClipPlayer {
public:
    static std::shared_ptr<ClipScreen> create() { return std::shared_ptr<ClipScreen>(new ClipScreen); }
    void xiaoYingVideoPlayClick(const base::Value& clip) override { played.push_back(clip); }
    std::vector<base::Value> played;
};

class FrsCellContentViewTest : public zqtest::CellTest {
protected:
    // Mode, reading record and statistics live in shared objects. Without the reset on both sides,
    // a mode set by one test would change the layout in the next.
    FrsCellContentViewTest() { reset(); }
    ~FrsCellContentViewTest() override { reset(); }
    static void reset() {
        ZQCConfigBridge::resetForTesting();
        FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting();
        ZQCNewStatisticLogService::sharedInstance()->resetForTesting();
    }

    // An empty argument leaves its field unset instead of storing an empty text. The tests use
    // type 0 for text, 3 for pictures and 5 for a video.
    static std::shared_ptr<Content> piece(int64_t type, std::string text = {}, std::string src = {},
                                          std::string big = {}) {
        auto content = std::make_shared<Content>();
        content->type = type;
        if (!text.empty())
            content->text = text;
        if (!src.empty())
            content->src = src;
        if (!big.empty())
            content->bigImageUrl = big;
        content->isNewCDNUrl = true;
        return content;
    }
    // Small and big addresses share an index but not a name: s0.jpg fills the slot, while the p0
    // of big/p0.jpg comes back as the picture id.
    static std::shared_ptr<base::Array> pictures(size_t count) {
        auto list = base::Array::create();
        for (size_t i = 0; i < count; ++i)
            list->add(piece(3, {}, "http://img.example.com/s" + std::to_string(i) + ".jpg",
                            "http://img.example.com/big/p" + std::to_string(i) + ".jpg"));
        return list;
    }
    static std::shared_ptr<ZQCFrsDataItem> thread(std::string title = "标题") {
        auto item = std::make_shared<ZQCFrsDataItem>();
        item->tID = "1001";
        item->tTitle = std::move(title);
        return item;
    }
    // The voice button binds to type "10"; "9" serves below as a type it does not bind to.
    static void withVoice(ZQCFrsDataItem& item, std::string type = "10") {
        auto voice = std::make_shared<ZQCFrsVoiceInfo>();
        voice->voiceType = std::move(type);
        voice->voiceTime = "3000";
        voice->voiceMd5 = "0123456789abcdef0123456789abcdef";
        item.voiceInfo = base::Array::create({voice});
    }
    // Created with no height, because binding sets it. The top of 55 has to be added when a tap is
    // aimed at something inside the view.
    static std::shared_ptr<ZQCFrsCellContentView> body() {
        return ZQCFrsCellContentView::create({0, 55, static_cast<double>(ZQCScreenWidth()), 0});
    }
    // Uses the width the view leaves for text, the screen less 12 points on either side. Another
    // width or break mode could give a different number of lines.
    static double measure(const std::string& text, const ui::Font& font) {
        return ui::TextEngine::current()
            ->sizeOfText(text, font, {static_cast<double>(ZQCScreenWidth()) - 24, 0}, ui::LineBreakMode::CharWrap)
            .height;
    }
    static size_t visibleSlots(const ZQCFrsCellContentView& view) {
        size_t count = 0;
        for (const auto& slot : view.imageViewArray())
            count += !slot->isHidden();
        return count;
    }
};

TEST_F(FrsCellContentViewTest, TitleBadgesAndVoiceMark) {
    auto top = thread();
    top->tIsTop = base::Number(1);
    withVoice(*top);
    auto view = body();
    view->bindData(top);
    EXPECT_TRUE(top->hasVoice);
    // The marks lie over leading spaces in the title, four for the voice mark and six for the
    // badge, which makes ten. They stand in the same order, at 12 and 32.
    EXPECT_EQ(view->titleContent()->text(), std::string(10, ' ') + "标题");
    EXPECT_EQ(view->voiceIcon()->frame().x(), 12);
    EXPECT_FALSE(view->voiceIcon()->isHidden());
    EXPECT_FALSE(view->iconImage()->isHidden());
    EXPECT_EQ(view->iconImage()->frame().x(), 32);
    EXPECT_EQ(view->iconImage()->frame().size, ui::Size(32, 18));
    EXPECT_EQ(view->iconImage()->image(), ZQCSkinImage::imageForKey("icon_top"));
    EXPECT_FALSE(view->voiceView()->isHidden());

    auto hot = thread();
    // A hot thread gets neither a badge nor leading spaces here, although it is also marked good.
    hot->tIsGood = base::Number(1);
    hot->isHotThread = true;
    view->bindData(hot);
    EXPECT_EQ(view->titleContent()->text(), "标题");
    EXPECT_TRUE(view->iconImage()->isHidden());
    EXPECT_TRUE(view->voiceIcon()->isHidden());
    EXPECT_TRUE(view->voiceView()->isHidden());
}

TEST_F(FrsCellContentViewTest, AbstractIsCutAt140CharactersAlikeInViewAndHeight) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    auto item = thread();
    // 139 letters, then a character outside the basic plane: the cut keeps
    // the pair whole by leaving it out.
    const std::string text = std::string(139, 'a') + "😀" + std::string(59, 'b');
    // The outer spaces are trimmed before counting, or the cut would come two letters earlier. The
    // emoji fills units 140 and 141, so 139 letters stay, and the dots are added without counting
    // towards the limit.
    item->pContentArray = base::Array::create({piece(0, "  " + text + "  ")});
    auto view = body();
    view->bindData(item);
    const std::string expected = std::string(139, 'a') + "...";
    EXPECT_EQ(view->abstractContent()->text(), expected);
    EXPECT_EQ(ZQCFirstCharacters(text, 140), std::string(139, 'a'));
    const double abstract = measure(expected, ZQCResFont::fontForKey("D"));
    EXPECT_EQ(view->abstractContent()->frame().height(), abstract);
    // Given the same mode, the class function must agree with the bound view. Mode 1 shows no
    // abstract, so its height is 0.
    EXPECT_EQ(ZQCFrsCellContentView::abstractHeight(item.get(), 2), abstract);
    EXPECT_EQ(ZQCFrsCellContentView::abstractHeight(item.get(), 1), 0);
}

TEST_F(FrsCellContentViewTest, ThreadWithoutTitleReservesItsFirstLine) {
    ZQCConfigBridge::setFrsAbstractOnStat(1);
    // With no title text the label is hidden, but a line of one font size plus 5 stays reserved
    // and holds the top badge.
    auto item = thread("");
    item->tIsNTitle = base::Number(1);
    item->tIsTop = base::Number(1);
    auto view = body();
    view->bindData(item);
    const double size = ZQCFrsCellContentView::titleFont().pointSize();
    EXPECT_EQ(view->frame().height(), size + 5);
    EXPECT_TRUE(view->titleContent()->isHidden());
    EXPECT_FALSE(view->iconImage()->isHidden());
    EXPECT_LT(view->iconImage()->frame().y(), size + 5);
    EXPECT_EQ(ZQCFrsCellContentView::titleHeight(item.get(), 1), measure(std::string(6, ' '), ZQCFrsCellContentView::titleFont()));
}

TEST_F(FrsCellContentViewTest, PictureStripAndCountBadge) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    struct Case {
        size_t pictures;
        size_t slots;
        std::optional<std::string> badge;
    };
    // The badge appears from three pictures on and counts them all, up to "999+", while the strip
    // stops at three slots. All cases share one view, and the 2 comes last, so the third slot and
    // the badge left by earlier binds have to disappear.
    const Case kCases[] = {{5, 3, "共5张"}, {1200, 3, "共999+张"}, {3, 3, "共3张"}, {2, 2, std::nullopt}};
    auto view = body();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pictures);
        auto item = thread();
        item->pMediaArray = pictures(c.pictures);
        view->bindData(item);
        EXPECT_FALSE(view->imageViewContainer()->isHidden());
        EXPECT_EQ(visibleSlots(*view), c.slots);
        EXPECT_EQ(!view->photoCount()->isHidden(), c.badge.has_value());
        if (c.badge) {
            EXPECT_EQ(view->photoCount()->titleForState(ui::ControlState::Disabled), c.badge);
            EXPECT_EQ(view->photoCount()->frame().maxX(), view->imageViewArray()[2]->frame().maxX());
            EXPECT_EQ(view->photoCount()->frame().maxY(), view->imageViewArray()[2]->frame().maxY());
        }
        EXPECT_EQ(view->imageViewArray()[1]->frame(), Rect(95, 0, 93, 93));
    }

    // Titles only: nothing but the title, whatever the media.
    ZQCConfigBridge::setFrsAbstractOnStat(1);
    // Bound to the view that has just shown pictures, so the strip has to be hidden again and not
    // just left unfilled.
    auto item = thread();
    item->pMediaArray = pictures(5);
    item->pContentArray = base::Array::create({piece(0, "摘要")});
    view->bindData(item);
    EXPECT_EQ(visibleSlots(*view), 0u);
    EXPECT_TRUE(view->imageViewContainer()->isHidden());
    EXPECT_TRUE(view->abstractContent()->isHidden());
    EXPECT_TRUE(view->photoCount()->isHidden());
}

TEST_F(FrsCellContentViewTest, PictureTapsOpenTheBrowserAtTheTappedPicture) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    auto screen = navigation_->topViewController();
    auto item = thread();
    item->pMediaArray = pictures(3);
    auto view = body();
    view->setFromViewController(screen);
    view->bindData(item);
    show(view);
    auto info = ZQCFrsCellContentView::photoInfo(*item, nullptr);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->get("ZQCPhotoPicIDKey").stringOr(), "p0");
    EXPECT_EQ(info->lookup("ZQCPhotoPhotoURLsKey").array()->count(), 3u);
    EXPECT_FALSE(info->contains("ZQCPhotoForumNameKey"));

    // The slot's frame is relative to the strip and the strip's to the view, so both offsets and
    // the view's top are added up.
    const auto slot = view->imageViewArray()[1]->frame();
    const auto strip = view->imageViewContainer()->frame();
    touches_.tap({strip.x() + slot.midX(), 55 + strip.y() + slot.midY()});
    time_.runUntilIdle();
    auto browser = std::dynamic_pointer_cast<ZQCZoomingPhotoBrowser>(screen->presentedViewController());
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->getInitialImageIndex(), 1);
    EXPECT_EQ(browser->numberOfPhotos(), 3u);
}

TEST_F(FrsCellContentViewTest, VideoSlotTakesNoTapsAndNoPictureIdMeansNoBrowser) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    auto screen = navigation_->topViewController();
    auto item = thread();
    item->pMediaArray = base::Array::create({piece(5, {}, "http://img.example.com/v.jpg"),
                                             piece(3, {}, "http://img.example.com/s.jpg", "http://img.example.com/b.jpg")});
    auto view = body();
    view->setFromViewController(screen);
    view->bindData(item);
    view->loadImageNet();
    EXPECT_FALSE(view->imageViewArray()[0]->isUserInteractionEnabled());
    ASSERT_TRUE(view->imageViewArray()[0]->image());
    EXPECT_EQ(view->imageViewArray()[0]->image()->bitmap(), ZQCSkinImage::imageForKey("image_bjVideo_normal")->bitmap());
    // This list yields no photo information, and without it a tap on the picture slot opens
    // nothing. The handler is called directly, so hit testing plays no part.
    EXPECT_FALSE(ZQCFrsCellContentView::photoInfo(*item, nullptr));
    view->onTapImage(*view->imageViewArray()[1]);
    EXPECT_FALSE(screen->presentedViewController());
}

TEST_F(FrsCellContentViewTest, NetworkLoadsAndANewBindClearsThePictures) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    cachedPicture("http://img.example.com/s0.jpg");
    auto item = thread();
    item->pMediaArray = pictures(1);
    auto view = body();
    view->bindData(item);
    // Binding alone does not fetch pictures; this call does. The picture was put in the cache
    // beforehand, so it can be checked right away without waiting.
    view->loadImageNet();
    EXPECT_EQ(view->imageViewArray()[0]->netCurrentURL(), "http://img.example.com/s0.jpg");
    EXPECT_TRUE(view->imageViewArray()[0]->image());
    // Binding even the same item empties the slots, so loading has to be requested again after a
    // bind.
    view->bindData(item);
    EXPECT_EQ(view->imageViewArray()[0]->netCurrentURL(), std::nullopt);
    EXPECT_FALSE(view->imageViewArray()[0]->image());
}

TEST_F(FrsCellContentViewTest, VoiceButtonRebindsOnlyPlayableClips) {
    auto view = body();
    auto playable = thread();
    withVoice(*playable);
    view->bindData(playable);
    EXPECT_EQ(view->voiceView()->identifier(), "1001");
    const auto bound = view->voiceView()->frame();

    auto other = thread();
    other->tID = "2002";
    // Type "9" leaves the button visible but does not bind it anew, so it keeps the identifier and
    // size from thread 1001. The identifier therefore need not belong to the thread on show.
    withVoice(*other, "9");
    view->bindData(other);
    EXPECT_FALSE(view->voiceView()->isHidden());
    EXPECT_EQ(view->voiceView()->identifier(), "1001");
    EXPECT_EQ(view->voiceView()->frame().size, bound.size);
}

TEST_F(FrsCellContentViewTest, ClipTapsReachOnlyAClipPlayingScreen) {
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    auto clip = std::make_shared<ZQCFrsMediaItem>();
    clip->vsrc = "http://video.example.com/c.mp4";
    auto item = thread();
    item->xiaoYingItem = clip;
    auto view = body();
    view->bindData(item);
    EXPECT_FALSE(view->xiaoYingVideoView()->isHidden());
    EXPECT_TRUE(view->imageViewContainer()->isHidden());
    // The clip takes the place of the strip: the title, a gap of 5, the clip's 110 and a closing
    // gap of 5.
    EXPECT_EQ(view->frame().height(), view->titleContent()->frame().height() + 5 + 110 + 5);

    auto plain = ui::ViewController::create();
    // A plain screen does not implement the clip player interface, so this tap is dropped quietly.
    // The same view then gets a screen that does.
    view->setFromViewController(plain);
    view->xiaoYingVideoView()->onTapPlay();
    auto screen = ClipScreen::create();
    view->setFromViewController(screen);
    view->xiaoYingVideoView()->onTapPlay();
    ASSERT_EQ(screen->played.size(), 1u);
    EXPECT_EQ(screen->played[0].objectAs<ZQCFrsMediaItem>(), clip);
}

TEST_F(FrsCellContentViewTest, ClassHeightsByCase) {
    const ui::Font title = ZQCFrsCellContentView::titleFont();
    const ui::Font abstractFont = ZQCResFont::fontForKey("D");
    const double titleLine = measure("标题", title);
    struct Case {
        const char* name;
        int32_t mode;
        bool voice, media, clip, abstract;
        double expected;
    };
    const double abstractLine = measure("摘要", abstractFont);
    // The 98 is a strip of 93 plus 5, and the 115 a clip of 110 plus 5. With both present only the
    // clip counts. Mode 1 leaves out abstract, pictures and clip, giving title + 5 + 5, but a
    // voice button still adds its 40.
    const Case kCases[] = {
        {"title only", 1, false, true, false, true, titleLine + 5 + 5},
        {"voice", 1, true, false, false, false, measure("    标题", title) + 5 + 40 + 5},
        {"abstract and pictures", 2, false, true, false, true, titleLine + 5 + abstractLine + 5 + 98},
        {"clip", 2, false, true, true, true, titleLine + 5 + abstractLine + 5 + 115},
        {"clip in titles-only mode", 1, false, false, true, false, titleLine + 5 + 5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ZQCConfigBridge::setFrsAbstractOnStat(c.mode);
        auto item = thread();
        if (c.voice)
            withVoice(*item);
        if (c.media)
            item->pMediaArray = pictures(2);
        if (c.clip)
            item->xiaoYingItem = std::make_shared<ZQCFrsMediaItem>();
        if (c.abstract)
            item->pContentArray = base::Array::create({piece(0, "摘要")});
        // No view is involved: the height comes from the item and the configured mode, so it can
        // be asked for before a cell is bound.
        EXPECT_DOUBLE_EQ(ZQCFrsCellContentView::cellContentHeight(*item), c.expected);
    }
    // A friend-trends thread follows the friend list's mode.
    auto friendThread = thread();
    friendThread->isNotFrsData = true;
    friendThread->pMediaArray = pictures(1);
    // The two modes differ, so the result shows which one was read: the forum's mode 1 would leave
    // out the strip and give 98 less.
    ZQCConfigBridge::setFrsAbstractOnStat(1);
    ZQCConfigBridge::setFriendAbstractOnStat(2);
    EXPECT_DOUBLE_EQ(ZQCFrsCellContentView::cellContentHeight(*friendThread), titleLine + 5 + 5 + 98);
}

} // namespace
