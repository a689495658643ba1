/*
 * Follows a zooming photo browser from its opening flight to its dismissal, including vertical
 * drags and captions. The fixture puts a sender image view in the window; the browser flies a
 * picture from it on opening and, from a loaded first page, back to it on closing. Presenting
 * starts the flight but does not finish it, so the tests read the starting state first and then
 * advance the clock. Sender and dismiss counter are shared by the browsers of one test, so loops
 * restore the sender between cases.
 */
#include "app/widgets/ZQCZoomingPhotoBrowser.h"

#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/widgets/ZQCBrowserPhoto.h"
#include "app/widgets/ZQCPhotoCaptionView.h"
#include "app/widgets/ZQCPhotoZoomingScrollView.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct BrowserDismissCounter : ZQCZoomingPhotoBrowserDelegate {
    int didDismiss = 0;
    void didDismissAtPageIndex(ZQCZoomingPhotoBrowser&, uint64_t) override { ++didDismiss; }
};

class PhotoBrowserOpeningTest : public zqtest::ScreenTest {
protected:
    // The picture is the size of the view, so its 2:1 shape decides the landing sizes expected
    // below.
    PhotoBrowserOpeningTest() {
        sender_ = ui::ImageView::create({10, 20, 100, 50});
        sender_->setImage(zqtest::bandedPicture(100, 50, 0x22AA44));
        window_->addSubview(sender_);
    }

    // Marking the photos as loaded matters for closing: the flight home is made only when the
    // first page has its real picture.
    static std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> loadedPhotos(int count) {
        std::vector<std::shared_ptr<ZQCBrowserPhotoProtocol>> photos;
        for (int i = 0; i < count; ++i) {
            auto photo = ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(40, 30, 0x3366CC));
            photo->setImageLoaded(true);
            photos.push_back(photo);
        }
        return photos;
    }

    std::shared_ptr<ZQCZoomingPhotoBrowser> browserFromSender(int photos = 3) {
        auto browser = ZQCZoomingPhotoBrowser::create(loadedPhotos(photos));
        browser->setAnimationSenderView(sender_);
        browser->setDelegate(counter_);
        return browser;
    }
    // Presented without the controller's own animation. The opening flight is separate and still
    // under way when this returns.
    void present(const std::shared_ptr<ZQCZoomingPhotoBrowser>& browser) {
        navigation_->presentViewController(browser, false);
        time_.runUntilIdle();
    }
    // The views the browser lays over the window while it flies.
    size_t overlays() const { return window_->subviews().size(); }

    std::shared_ptr<ui::ImageView> sender_;
    std::shared_ptr<BrowserDismissCounter> counter_ = std::make_shared<BrowserDismissCounter>();
    ui::TouchInjector touches_;
};

TEST_F(PhotoBrowserOpeningTest, OpeningFliesTheSenderToTheMiddle) {
    struct Case {
        const char* name;
        bool loadingAnimation;
        bool sender;
        ui::Rect target;
    } const kCases[] = {
        // A 100 × 50 snapshot at the full width, centred.
        {"full width", false, true, {0, 320, 768, 384}},
        // Where the first page's thumbnail starts: 60 % of the fitting size.
        {"thumbnail", true, true, {153, 396, 460.8, 230.4}},
        {"no sender", true, false, {384, 512, 0, 0}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Counted again in each pass, so the checks depend on what this browser adds: three views
        // during the flight, and just its own view afterwards.
        size_t before = overlays();
        auto browser = browserFromSender();
        browser->setUseLoadingAnimation(c.loadingAnimation);
        if (!c.sender)
            browser->setAnimationSenderView(nullptr);
        present(browser);
        EXPECT_EQ(browser->view()->alpha(), 0);
        EXPECT_EQ(overlays(), before + 3) << "the browser, its backdrop and the flying picture";
        auto flying = browser->getResizeImageView();
        ASSERT_TRUE(flying);
        // The sender is hidden while its picture flies, so it is not seen twice. Without a sender
        // the browser leaves the view alone.
        EXPECT_EQ(sender_->isHidden(), c.sender);
        EXPECT_EQ(browser->senderViewOriginalFrame(), c.sender ? ui::Rect(10, 20, 100, 50) : ui::Rect());
        // Read before the clock is advanced: frame() already gives the landing place, not the
        // point reached so far.
        auto frame = flying->frame();
        EXPECT_NEAR(frame.x(), c.target.x(), 1e-3);
        EXPECT_NEAR(frame.y(), c.target.y(), 1e-3);
        EXPECT_NEAR(frame.width(), c.target.width(), 1e-3);
        EXPECT_NEAR(frame.height(), c.target.height(), 1e-3);
        time_.advance(browser->animationDuration() + 0.05);
        EXPECT_EQ(browser->view()->alpha(), 1);
        EXPECT_EQ(overlays(), before + 1);

        browser->dismissViewController(false);
        time_.runUntilIdle();
        // The opening hid the sender, and the next case has to start with it visible.
        sender_->setHidden(false);
    }
}

TEST_F(PhotoBrowserOpeningTest, CachedOpeningBuildsThePagesWhenItEnds) {
    auto browser = browserFromSender();
    browser->setOriginImage(zqtest::bandedPicture(10, 10, 0x111111), {10, 10});
    // The cached picture is 200 × 100, which at the full width gives 768 × 384. The square origin
    // image would give 768 × 768, so it does not set the landing size.
    browser->setCachedImage(true, zqtest::bandedPicture(200, 100, 0x884400), {200, 100});
    browser->setUsePopAnimation(true);
    present(browser);
    EXPECT_FALSE(sender_->isHidden()) << "the sender stays visible";
    // In this mode no page exists during the spring; the first one is built when it ends.
    EXPECT_TRUE(browser->visiblePages().empty());
    time_.advance(ZQCZoomingPhotoBrowser::kSpringDuration + 0.1);
    EXPECT_EQ(browser->getResizeImageView()->frame(), ui::Rect(0, 320, 768, 384));
    EXPECT_EQ(browser->visiblePages().size(), 1u);
    EXPECT_EQ(browser->view()->alpha(), 1);
}

TEST_F(PhotoBrowserOpeningTest, DoneFliesHomeOnlyFromTheFirstLoadedPage) {
    auto browser = browserFromSender();
    browser->setUseLoadingAnimation(false);
    present(browser);
    time_.advance(1);
    browser->doneButtonPressed();
    // The clock moves in two steps. At 0.3 s the browser's view is already hidden and the picture
    // is on its way; another animationDuration brings the landing and the dismissal.
    time_.advance(0.2 + 0.1);
    EXPECT_TRUE(browser->view()->isHidden()) << "the picture flies home";
    // The sender takes over the first photo's picture before it is shown again, so the landing
    // matches what flew.
    EXPECT_EQ(sender_->image(), browser->photoAtIndex(0)->underlyingImage());
    time_.advance(browser->animationDuration());
    EXPECT_FALSE(sender_->isHidden());
    EXPECT_FALSE(browser->senderView());
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(counter_->didDismiss, 1);

    // Another page: no flight, the sender shows again at once.
    auto second = browserFromSender();
    present(second);
    time_.advance(1);
    // Page 1 is not the one the sender stands for. The dismissal then leaves the browser's view
    // visible, yet still reaches the delegate, which raises the count to 2.
    second->jumpToPageAtIndex(1);
    time_.advance(1);
    second->doneButtonPressed();
    time_.advance(0.25);
    EXPECT_FALSE(sender_->isHidden());
    EXPECT_FALSE(second->view()->isHidden());
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController());
    EXPECT_EQ(counter_->didDismiss, 2);

    // The first page, but its picture is not the real photo: no flight.
    auto unloaded = ZQCZoomingPhotoBrowser::create({ZQCBrowserPhoto::photoWithImage(zqtest::bandedPicture(40, 30, 0))});
    unloaded->setAnimationSenderView(sender_);
    present(unloaded);
    time_.advance(1);
    unloaded->doneButtonPressed();
    time_.advance(0.25);
    EXPECT_FALSE(unloaded->view()->isHidden());
    EXPECT_FALSE(sender_->isHidden());
    time_.advance(1);
    EXPECT_FALSE(navigation_->presentedViewController());
}

TEST_F(PhotoBrowserOpeningTest, VerticalDragClosesPastFortyPoints) {
    // The sign of drag gives the direction, negative being up, and the distance counts either way:
    // 30 stays, 41 closes. The page decides how it closes.
    struct Case {
        const char* name;
        int page;
        double drag;
        bool closes;
    } const kCases[] = {
        {"30 down springs back", 1, 30, false},
        {"41 up throws it out", 1, -41, true},
        {"100 down throws it out", 1, 100, true},
        {"first page flies home", 0, 100, true},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto browser = browserFromSender();
        browser->setDisableVerticalSwipe(false);
        present(browser);
        time_.advance(1);
        browser->jumpToPageAtIndex(c.page);
        time_.advance(1);
        auto page = browser->pageDisplayedAtIndex(c.page);
        ASSERT_TRUE(page);
        // Taken before the finger goes down, as the place a short drag has to spring back to.
        double home = page->center().y;
        // Slowly, so the release has no speed to speak of; the slop of the
        // recogniser is made up at the start.
        auto finger = touches_.touchDown({384, 400});
        touches_.touchMove(finger, {384, 400 + (c.drag > 0 ? 20.0 : -20.0)});
        touches_.touchMove(finger, {384, 400 + c.drag});
        ui::TouchInjector::wait(0.5);
        // Repeating the same point after half a second makes the last movement zero, so the
        // distance alone decides the outcome.
        touches_.touchMove(finger, {384, 400 + c.drag});
        EXPECT_TRUE(browser->isDraggingPhoto());
        touches_.touchUp(finger);
        // Long enough for any of the endings: the spring back, the throw or the flight home.
        time_.advance(2);
        if (c.closes) {
            EXPECT_FALSE(navigation_->presentedViewController());
            EXPECT_FALSE(sender_->isHidden());
        } else {
            EXPECT_EQ(navigation_->presentedViewController(), browser);
            EXPECT_EQ(page->center().y, home);
            EXPECT_FALSE(browser->isDraggingPhoto());
            // A short drag leaves the browser presented, and the next case needs the navigation
            // controller free.
            browser->dismissViewController(false);
            time_.runUntilIdle();
        }
        sender_->setHidden(false);
    }
}

TEST_F(PhotoBrowserOpeningTest, CaptionsSitAboveTheToolbar) {
    auto photos = loadedPhotos(2);
    // Only the first photo gets a caption. The second is kept without one for the blank case
    // below.
    std::static_pointer_cast<ZQCBrowserPhoto>(photos[0])->setCaption("湖边的黄昏");
    auto browser = ZQCZoomingPhotoBrowser::create(photos);
    present(browser);
    auto page = browser->pageDisplayedAtIndex(0);
    auto caption = std::dynamic_pointer_cast<ZQCPhotoCaptionView>(page->captionView());
    ASSERT_TRUE(caption);
    // The caption lies beside the page in the scroll view, not inside it, so its x has to include
    // the page's own offset.
    EXPECT_EQ(caption->superview(), browser->pagingScrollView());
    EXPECT_EQ(caption->label()->text(), "湖边的黄昏");
    auto size = caption->sizeThatFits({page->frame().width(), 0});
    // The caption's bottom edge stays 44 points above the page's. On a page 1024 high, a caption
    // of 60 would start at 1024 − 60 − 44 = 920.
    EXPECT_EQ(caption->frame(), ui::Rect(page->frame().x(), page->frame().height() - size.height - 44,
                                         page->frame().width(), size.height));

    // A photo class with captions but none for this photo shows one space;
    // an empty text measures nothing.
    auto blank = ZQCPhotoCaptionView::create(photos[1]);
    EXPECT_EQ(blank->label()->text(), " ");
    EXPECT_NE(blank->sizeThatFits({768, 0}), ui::Size());
    blank->label()->setText("");
    EXPECT_EQ(blank->sizeThatFits({768, 0}), ui::Size());

    // Paging away recycles the page and removes its caption.
    browser->jumpToPageAtIndex(1);
    time_.advance(1);
    EXPECT_FALSE(caption->superview());
}

} // namespace
