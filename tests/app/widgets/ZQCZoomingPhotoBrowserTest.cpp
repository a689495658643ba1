/*
 * Tests a full-screen photo browser from paging and loading to zooming, dismissal and its
 * controls. Photos are handed over before the browser is presented; the tests then run the clock
 * until pending work is done and drive the browser through scroll offsets, direct calls or
 * injected touches. Pages are found by tag, and a subclass records page changes. Tests that inject
 * touches go through open(), which also waits out the opening animation. The last two tests need
 * no browser on screen and check photo lists and frame arithmetic directly.
 */
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCPhotoCaptionView.h"
#include "app/widgets/ZQCPhotoTapDetectingView.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"
#include "support/TestFiles.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageEncoder.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

#include "platform/ui/view/LayerPresentation.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// Overrides the page-change hook to log the indexes it receives, so a test can check both that a
// change was reported and that it was reported once. Opening on page 0 adds no entry.
class CountingPhotoBrowser : public ZQCZoomingPhotoBrowser {
public:
    static std::shared_ptr<CountingPhotoBrowser> create(std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos) {
        auto browser = std::shared_ptr<CountingPhotoBrowser>(new CountingPhotoBrowser());
        browser->setPhotoArray(std::move(photos));
        return browser;
    }
    std::vector<int32_t> changes;

protected:
    void pageChangedToIndex(int32_t index) override { changes.push_back(index); }
};

class ZQCZoomingPhotoBrowserTest : public zqtest::ScreenTest {
protected:
    // Photos made from pictures already in memory, so paging tests do not depend on files or a
    // network. At 40 × 30 they are wider than the screen's shape and leave background above and
    // below.
    static std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> picturePhotos(int count) {
        std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
        for (int i = 0; i < count; ++i)
            photos.push_back(ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(40, 30, 0x3366CC)));
        return photos;
    }

    std::shared_ptr<CountingPhotoBrowser> open(std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos) {
        auto browser = CountingPhotoBrowser::create(std::move(photos));
        navigation_->presentViewController(browser, false);
        time_.runUntilIdle();
        // The opening's backdrop covers the window until the picture has flown.
        time_.advance(browser->animationDuration() + 0.05);
        return browser;
    }

    // A page carries its photo's index as a tag offset by kPageTagBase. Returning a set makes the
    // comparison independent of the order in which the browser keeps its pages.
    static std::set<long> visibleIndexes(const ZQCZoomingPhotoBrowser& browser) {
        std::set<long> indexes;
        for (const auto& page : browser.visiblePages())
            indexes.insert(page->tag() - ZQCPhotoZoomingScrollView::kPageTagBase);
        return indexes;
    }
};

// A slot is one page plus a 10-point margin on both sides, here 768 + 20 = 788. The test scrolls
// slowly across one boundary, then jumps whole slots to fill the recycled set.
TEST_F(ZQCZoomingPhotoBrowserTest, PagesAreTiledAndRecycledWhilePaging) {
    auto browser = open(picturePhotos(6));
    auto& pager = *browser->pagingScrollView();
    double slot = pager.bounds().size.width;
    ASSERT_EQ(slot, browser->view()->bounds().size.width + 20);
    EXPECT_EQ(visibleIndexes(*browser), (std::set<long>{0}));
    EXPECT_EQ(pager.contentSize().width, 6 * slot);
    EXPECT_EQ(browser->visiblePages()[0]->frame(), ui::Rect(10, 0, slot - 20, pager.bounds().size.height));

    struct Step {
        double offset;
        std::set<long> visible;
        int64_t current;
    };
    // The steps build on one another, since a page made at one offset is still there at the next.
    // A page exists while more than 20 points of its slot are in view, in either direction,
    // whereas the current index switches at half a slot, 394 points.
    const Step steps[] = {
        {20, {0}, 0},              // 20 points of photo 1's slot: not yet
        {21, {0, 1}, 0},           // 21 points: its page is made
        {slot / 2 - 1, {0, 1}, 0}, // less than half of it in view
        {slot / 2, {0, 1}, 1},     // half: photo 1 is current
        {slot - 21, {0, 1}, 1},    // 21 points of photo 0's slot remain
        {slot - 20, {1}, 1},       // 20 points: its page is recycled
        {slot, {1}, 1},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.offset);
        pager.setContentOffset({step.offset, 0});
        EXPECT_EQ(visibleIndexes(*browser), step.visible);
        EXPECT_EQ(browser->getCurrentImageIndex(), step.current);
    }
    // Seven offsets give a single report: the hook is called when the current index changes, not
    // for each scroll.
    EXPECT_EQ(browser->changes, (std::vector<int32_t>{1}));
    // Page 0 went into the recycled set when its slot was down to 20 points.
    EXPECT_EQ(browser->recycledPages().size(), 1u);

    // Far along, no more than two pages wait in the recycled set.
    for (int page = 2; page < 6; ++page)
        pager.setContentOffset({page * slot, 0});
    EXPECT_EQ(visibleIndexes(*browser), (std::set<long>{5}));
    EXPECT_EQ(browser->recycledPages().size(), ZQCZoomingPhotoBrowser::kMaxRecycledPages);
    EXPECT_EQ(browser->changes, (std::vector<int32_t>{1, 2, 3, 4, 5}));
    EXPECT_EQ(browser->counterLabel()->text(), "6 / 6");
}

// The counter shows the position and a total. The total is the list's length unless
// setPicTotalAmount gives a larger one, as when 10 photos out of 30 have been handed over.
TEST_F(ZQCZoomingPhotoBrowserTest, CounterAndArrows) {
    auto single = CountingPhotoBrowser::create(picturePhotos(1));
    single->setDisplayArrowButton(true);
    navigation_->presentViewController(single, false);
    time_.runUntilIdle();
    EXPECT_EQ(single->counterLabel()->text(), "1 / 1");
    EXPECT_FALSE(single->previousButton()->superview()) << "no arrows for a single photo";
    // The second browser is presented from the same navigation controller, so the first has to be
    // gone by then.
    single->dismissViewController(false);
    time_.runUntilIdle();

    auto browser = CountingPhotoBrowser::create(picturePhotos(10));
    browser->setDisplayArrowButton(true);
    browser->setPicTotalAmount(30);
    // Without animation a page change takes effect within the call, so the counter can be read
    // without moving the clock.
    browser->setArrowButtonsChangePhotosAnimated(false);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();
    EXPECT_TRUE(browser->previousButton()->superview());
    EXPECT_FALSE(browser->previousButton()->isEnabled());
    browser->gotoNextPage();
    browser->gotoNextPage();
    EXPECT_EQ(browser->counterLabel()->text(), "3 / 30");
    browser->jumpToPageAtIndex(9);
    EXPECT_EQ(browser->counterLabel()->text(), "10 / 30");
    // The arrow goes by the total of 30, not by the 10 photos in the list, and so stays enabled on
    // the last one. Jumping to index 10 is still refused.
    EXPECT_TRUE(browser->nextButton()->isEnabled());
    browser->jumpToPageAtIndex(10);
    EXPECT_EQ(browser->getCurrentImageIndex(), 9) << "no page beyond the list";
}

// An initial index past the end is clamped to the last photo, 9 becoming 3 in a list of four. An
// empty list has no last photo, so the index becomes 0 rather than -1.
TEST_F(ZQCZoomingPhotoBrowserTest, InitialIndexStaysInsideTheList) {
    auto empty = CountingPhotoBrowser::create({});
    empty->setInitialPageIndex(5);
    EXPECT_EQ(empty->getInitialImageIndex(), 0);
    EXPECT_EQ(empty->getCurrentImageIndex(), 0);
    navigation_->presentViewController(empty, false);
    time_.runUntilIdle();
    EXPECT_TRUE(empty->visiblePages().empty());
    // Even with no photo and no page the counter reads as if there were one.
    EXPECT_EQ(empty->counterLabel()->text(), "1 / 1");
    empty->dismissViewController(false);
    time_.runUntilIdle();

    auto browser = CountingPhotoBrowser::create(picturePhotos(4));
    browser->setInitialPageIndex(9);
    EXPECT_EQ(browser->getInitialImageIndex(), 3);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();
    EXPECT_EQ(visibleIndexes(*browser), (std::set<long>{3}));
    EXPECT_EQ(browser->counterLabel()->text(), "4 / 4");
}

TEST_F(ZQCZoomingPhotoBrowserTest, LoadsCurrentAndNeighbouringPhotosAndReleasesThemOnMemoryWarning) {
    zqtest::TempFolder folder;
    auto png = ui::ImageEncoder::png(zqtest::bandedPicture(60, 40, 0xCC6633)->bitmap());
    ASSERT_TRUE(png.ok());
    std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
    // The same objects as in photos, kept under their concrete type so that the test can follow
    // the loading of one photo at a time.
    std::vector<std::shared_ptr<ZQCBrowserPhoto>> files;
    for (int i = 0; i < 4; ++i) {
        auto path = folder.path() / ("photo" + std::to_string(i) + ".png");
        zqtest::writeFile(path, png.value());
        files.push_back(ZQCBrowserPhoto::photoWithFilePath(path.string()));
        photos.push_back(files.back());
    }
    auto fixed = ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(10, 10, 0x00FF00));
    // At index 4 this photo is no neighbour of the opening page; it is here for the memory
    // warning, where it must behave differently from the photos read from files.
    photos.push_back(fixed);
    auto browser = CountingPhotoBrowser::create(photos);
    // Starting at 1 gives the current photo a neighbour on both sides, 0 and 2, and leaves 3 out
    // of reach.
    browser->setInitialPageIndex(1);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();

    // The current photo, then its neighbours; photo 3 waits for its page.
    EXPECT_TRUE(files[1]->underlyingImage());
    EXPECT_TRUE(files[0]->underlyingImage());
    EXPECT_TRUE(files[2]->underlyingImage());
    EXPECT_FALSE(files[3]->underlyingImage());
    auto page = browser->pageDisplayedAtIndex(1);
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->photoImageView()->isHidden());
    EXPECT_EQ(page->progressView()->alpha(), 0);
    // The 60 × 40 picture fills the page's width and sits centred.
    auto pageSize = page->bounds().size;
    // The scale is well above 1 (768 / 60 = 12.8 on a 768-point page), so a small picture is
    // enlarged to fit and not shown at its own size.
    EXPECT_DOUBLE_EQ(page->zoomScale(), pageSize.width / 60);
    EXPECT_EQ(page->photoImageView()->frame().x(), 0);

    // Pictures that can be read again from their files are let go, that of the photo on screen
    // included, and so are the recycled pages. A picture given directly has no source to come back
    // from.
    browser->didReceiveMemoryWarning();
    for (const auto& file : files)
        EXPECT_FALSE(file->underlyingImage());
    EXPECT_TRUE(fixed->underlyingImage()) << "a photo made from a picture keeps it";
    EXPECT_TRUE(browser->recycledPages().empty());
}

// The list maker skips empty addresses, so three strings give two photos. A photo with a null
// picture still gets its page, but the load has to finish as a failure, or the progress indicator
// would stay for good.
TEST_F(ZQCZoomingPhotoBrowserTest, PhotoWithoutSourceEndsWithoutPicture) {
    auto photo = ZQCBrowserPhoto::photosWithURLs({"https://example.com/a.jpg", "", "https://example.com/b.jpg"});
    EXPECT_EQ(photo.size(), 2u);
    auto browser = open({ZQCBrowserPhoto::photoWithImage(nullptr)});
    auto page = browser->pageDisplayedAtIndex(0);
    ASSERT_TRUE(page);
    EXPECT_TRUE(page->photoImageView()->isHidden());
    EXPECT_FALSE(page->progressView()->superview()) << "the indicator goes when the load ends empty";
}

// Both calls go into one list, so the comparison covers their order as well as the index. Opening
// at 2 shows that the index passed on is that of the page displayed.
TEST_F(ZQCZoomingPhotoBrowserTest, DismissalTellsTheDelegateBeforeAndAfter) {
    struct Recorder : ZQCZoomingPhotoBrowserDelegate {
        std::vector<std::string> calls;
        void willDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t index) override {
            calls.push_back("will " + std::to_string(index));
        }
        void didDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t index) override {
            calls.push_back("did " + std::to_string(index));
        }
    };
    auto recorder = std::make_shared<Recorder>();
    auto browser = CountingPhotoBrowser::create(picturePhotos(3));
    browser->setDelegate(recorder);
    browser->setInitialPageIndex(2);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();
    browser->dismissPhotoBrowserAnimated(false);
    time_.runUntilIdle();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"will 2", "did 2"}));
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(ZQCZoomingPhotoBrowserTest, TapsCloseAndDoubleTapsZoom) {
    auto browser = open(picturePhotos(1));
    auto page = browser->pageDisplayedAtIndex(0);
    ASSERT_TRUE(page);
    double fitting = page->minimumZoomScale();
    // A 40 × 30 picture on a 768 × 1024 screen is limited by its width: 768 / 40 = 19.2. Its
    // height becomes 30 × 19.2 = 576, which leaves (1024 - 576) / 2 = 224 above it.
    EXPECT_DOUBLE_EQ(fitting, 768.0 / 40);
    // The usual limit, 4 / 2 = 2, would lie below the minimum of 19.2 and leave no room to zoom,
    // so twice the fitting scale, 38.4, is used.
    EXPECT_DOUBLE_EQ(page->maximumZoomScale(), 2 * fitting) << "4 / scale 2 is below the fitting scale";
    EXPECT_EQ(page->photoImageView()->frame(), ui::Rect(0, 224, 768, 576)) << "centred on whole points";

    ui::TouchInjector fingers;
    fingers.tap({384, 512}, 2);
    // A second is enough for the zoom to finish, and also for a delayed single tap to act, so the
    // check below would notice a double tap that closes the browser as well.
    time_.advance(1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), page->maximumZoomScale());
    EXPECT_TRUE(page->isScrollEnabled()) << "a zoomed page scrolls by itself";
    EXPECT_EQ(navigation_->presentedViewController(), browser) << "a double tap does not close";
    fingers.tap({384, 512}, 2);
    time_.advance(1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), fitting);

    fingers.tap({384, 512});
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController()) << "a single tap on the picture closes";
}

TEST_F(ZQCZoomingPhotoBrowserTest, BackgroundTapClosesAtOnce) {
    auto browser = open(picturePhotos(1));
    ui::TouchInjector fingers;
    // The picture begins at y = 224, so a touch at y = 100 lands on the background and not on the
    // picture.
    fingers.tap({384, 100});
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController());
}

// The share button offers the browser's titles and "取消"; a title reaches
// the delegate with the photo shown, the cancel button does not.
TEST_F(ZQCZoomingPhotoBrowserTest, TheActionButtonOffersItsTitlesToTheDelegate) {
    // Logs pairs of button index and photo index. It answers true to answersDidDismissActionSheet
    // to announce that it handles the choice itself.
    struct Recorder : ZQCZoomingPhotoBrowserDelegate {
        bool answersDidDismissActionSheet() const override { return true; }
        void didDismissActionSheetWithButtonIndex(ZQCZoomingPhotoBrowser&, long button, uint64_t photo) override {
            chosen.push_back({button, photo});
        }
        std::vector<std::pair<long, uint64_t>> chosen;
    };
    auto recorder = std::make_shared<Recorder>();
    auto photos = picturePhotos(2);
    // Index 2 is a photo known only by its address, with no picture yet, for the last part of the
    // test.
    photos.push_back(ZQCBrowserPhoto::photoWithURL("https://example.com/not-loaded.jpg"));
    auto browser = CountingPhotoBrowser::create(std::move(photos));
    browser->setDelegate(recorder);
    browser->setDisplayActionButton(true);
    browser->setActionButtonTitles({"保存图片", "复制链接"});
    browser->setInitialPageIndex(1);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();
    time_.advance(browser->animationDuration() + 0.05);
    ASSERT_EQ(browser->actionButton()->superview(), browser->toolbar());

    browser->actionButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto sheets = ui::ActionSheet::visibleSheets();
    ASSERT_EQ(sheets.size(), 1u);
    // Two titles plus the cancel button.
    ASSERT_EQ(sheets[0]->numberOfButtons(), 3);
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(0), "保存图片");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(1), "复制链接");
    EXPECT_EQ(sheets[0]->buttonTitleAtIndex(sheets[0]->cancelButtonIndex()), "取消");
    sheets[0]->tapButton(sheets[0]->cancelButtonIndex());
    time_.advance(1);
    EXPECT_TRUE(recorder->chosen.empty());

    // Calls the handler directly, where the first round went through the button's event. Button 1
    // is the second title and photo 1 the page shown, which gives the pair {1, 1}.
    browser->actionButtonPressed();
    ui::ActionSheet::visibleSheets().at(0)->tapButton(1);
    time_.advance(1);
    EXPECT_EQ(recorder->chosen, (std::vector<std::pair<long, uint64_t>>{{1, 1}}));
    // The browser must let go of a sheet that has closed.
    EXPECT_FALSE(browser->actionsSheet());

    // A photo without its picture offers nothing.
    browser->jumpToPageAtIndex(2);
    time_.advance(1);
    browser->actionButtonPressed();
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
}

// The controls fade out and in together (captions too) over 0.1 s and never
// hide by themselves.
TEST_F(ZQCZoomingPhotoBrowserTest, ControlsHideAndShowTogether) {
    auto photo = ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(40, 30, 0x3366CC));
    photo->setCaption("黄昏的湖面");
    auto browser = CountingPhotoBrowser::create({photo});
    browser->setDisplayDoneButton(true);
    navigation_->presentViewController(browser, false);
    time_.runUntilIdle();
    time_.advance(browser->animationDuration() + 0.05);
    auto caption = browser->pageDisplayedAtIndex(0)->captionView();
    ASSERT_TRUE(caption);
    EXPECT_FALSE(browser->areControlsHidden());
    time_.advance(10);
    EXPECT_FALSE(browser->areControlsHidden()) << "no timer hides them";

    browser->setControlsHidden(true, true, false);
    // Halfway through the 0.1 s fade the toolbar must still be partly visible, which proves that
    // the change is animated. Another 0.1 s carries the clock past the end.
    time_.advance(0.05);
    EXPECT_GT(browser->toolbar()->layer().presentation().opacity, 0);
    time_.advance(0.1);
    EXPECT_TRUE(browser->areControlsHidden());
    // The cast gives the list a single element type, which the loop needs to deduce it.
    for (const auto& control : {browser->toolbar(), std::static_pointer_cast<ui::View>(browser->doneButton()), caption})
        EXPECT_EQ(control->alpha(), 0);
    browser->toggleControls();
    time_.advance(0.2);
    EXPECT_FALSE(browser->areControlsHidden());
    EXPECT_EQ(caption->alpha(), 1);
    // The status bar is hidden here although the controls are visible, because forced hiding is on
    // until the next line turns it off. From then on the status bar follows the controls.
    EXPECT_TRUE(browser->prefersStatusBarHidden());
    browser->setForceHideStatusBar(false);
    // With animation off the new state holds as soon as the call returns, so the clock is not
    // moved.
    browser->setControlsHidden(true, false, true);
    EXPECT_TRUE(browser->prefersStatusBarHidden()) << "hidden controls hide the status bar";
    browser->setControlsHidden(false, false, true);
    EXPECT_FALSE(browser->prefersStatusBarHidden());
}

// Each tap of a quick series is reported with its own count, so three taps produce a single, a
// double and a triple call. A delegate that acts on single taps must therefore be ready for a
// double tap to follow.
TEST_F(ZQCZoomingPhotoBrowserTest, TheBackgroundReportsTapsByTheirCount) {
    struct Recorder : ZQCPhotoTapDetectingViewDelegate {
        void singleTapDetected(ZQCPhotoTapDetectingView&, const ui::Touch&) override { taps.push_back(1); }
        void doubleTapDetected(ZQCPhotoTapDetectingView&, const ui::Touch&) override { taps.push_back(2); }
        void tripleTapDetected(ZQCPhotoTapDetectingView&, const ui::Touch&) override { taps.push_back(3); }
        std::vector<int> taps;
    };
    auto recorder = std::make_shared<Recorder>();
    auto view = ZQCPhotoTapDetectingView::create(window_->bounds());
    view->setTapDelegate(recorder);
    window_->addSubview(view);
    ui::TouchInjector fingers;
    fingers.tap({100, 100}, 3);
    EXPECT_EQ(recorder->taps, (std::vector<int>{1, 2, 3}));
}

// A null picture is skipped and does not become an empty photo, so three entries give two photos
// and later ones move up by one index.
TEST(ZQCBrowserPhotoLists, PicturesAndFilesMakeOnePhotoEach) {
    const auto photos = ZQCBrowserPhoto::photosWithImages(
        {zqtest::bandedPicture(4, 4, 0x112233), nullptr, zqtest::bandedPicture(4, 4, 0x445566)});
    ASSERT_EQ(photos.size(), 2u);
    EXPECT_TRUE(photos[0]->underlyingImage());
    EXPECT_EQ(ZQCBrowserPhoto::photosWithFilePaths({"/tmp/a.png", "/tmp/b.png"}).size(), 2u);
}

TEST(ZQCZoomingPhotoBrowserGeometry, PicturesFitTheScreenOnWholePoints) {
    // There is no fixture here to set up the screen, and the expected frames depend on its size.
    ui::Screen::resetForTesting();
    struct Case {
        ui::Size picture;
        ui::Rect fitted;
        ui::Rect thumb;
    };
    // The screen is 768 × 1024.
    const Case cases[] = {
        {{384, 256}, {0, 256, 768, 512}, {153, 358, 460.8, 307.2}},
        {{100, 400}, {256, 0, 256, 1024}, {307, 204, 153.6, 614.4}},
        {{0, 0}, {384, 512, 0, 0}, {384, 512, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picture.width);
        EXPECT_EQ(ZQCZoomingPhotoBrowser::generateSuitableImageFrame({{0, 0}, c.picture}), c.fitted);
        auto thumb = ZQCZoomingPhotoBrowser::generateSuitableThumbImageFrame({{0, 0}, c.picture});
        // The origin is in whole points and can be compared exactly; the size is not rounded and
        // needs a tolerance for products such as 768 × 0.6.
        EXPECT_EQ(thumb.origin, c.thumb.origin);
        EXPECT_NEAR(thumb.size.width, c.thumb.size.width, 1e-9);
        EXPECT_NEAR(thumb.size.height, c.thumb.size.height, 1e-9);
    }
}

} // namespace
