// One photo page: what it shows, what a reused page forgets, and its taps.
#include "app/photos/ZQCPhotoBrowserBaseView.h"
#include "app/photos/ZQCZoomingScrollView.h"

#include "app/themes/ZQCSkinImage.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"
#include "app/media/ZQCGifImageView.h"

#include "peer/SampleGif.h"

#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/TouchInjector.h"

#include <gtest/gtest.h>

namespace zoomingpagetest {

// A viewer that counts how often its pages ask it to close.
class CountingBrowser final : public ZQCPhotoBrowserBaseView {
public:
    // The private constructor is out of reach of std::make_shared, hence the plain new. Callers
    // get shared ownership, which the fixture needs to hand the same browser to the view tree and
    // to the page.
    static std::shared_ptr<CountingBrowser> create() { return std::shared_ptr<CountingBrowser>(new CountingBrowser()); }
    void onDismiss() override { ++dismissed; }
    int dismissed = 0;

private:
    CountingBrowser() : ZQCPhotoBrowserBaseView({0, 0, 768, 1024}) {}
};

// Puts one page on screen inside a counting browser. The members are initialised in declaration
// order before the constructor body runs, so browser_ must stay declared above page_, which takes
// it as an argument. The body then nests page in browser in screen, and the injected touches
// travel down that tree.
class ZoomingScrollViewTest : public zqtest::ScreenTest {
protected:
    ZoomingScrollViewTest() {
        screen_->view()->addSubview(browser_);
        browser_->addSubview(page_);
        push(screen_);
    }

    // A still picture as a viewer shows one.
    void show(ui::Size size) {
        // The picture goes straight into the image view, so nothing is loaded. The forced layout
        // at the end matters because the tests read frames right after this helper returns.
        page_->photoImageView()->setImage(zqtest::bandedPicture(int(size.width), int(size.height), 0x4A90D9));
        page_->setCanZoom(true);
        page_->displayImageWithSize(size, true);
        page_->layoutIfNeeded();
    }

    // Where the picture's middle is on the screen.
    ui::Point pictureMiddle() const {
        // The point is taken in the picture's own coordinates and converted, so it follows the
        // picture wherever layout puts it. For the 80 by 80 failure picture at (344, 472) it gives
        // (384, 512).
        const auto& picture = page_->photoImageView();
        const auto size = picture->bounds().size;
        return picture->convertPointToView({size.width / 2, size.height / 2}, nullptr);
    }

    std::shared_ptr<ui::ViewController> screen_ = ui::ViewController::create();
    std::shared_ptr<CountingBrowser> browser_ = CountingBrowser::create();
    std::shared_ptr<ZQCZoomingScrollView> page_ = ZQCZoomingScrollView::initWithFrame({0, 0, 768, 1024}, browser_);
    ui::TouchInjector fingers_;
};

TEST_F(ZoomingScrollViewTest, AShownPictureSitsInTheMiddleAndMaySaveAFailureMayNot) {
    // Centred in 768 by 1024: (768 - 40) / 2 = 364 and (1024 - 40) / 2 = 492.
    EXPECT_EQ(page_->spinner()->frame(), ui::Rect(364, 492, 40, 40));
    EXPECT_TRUE(page_->canExit());
    EXPECT_FALSE(page_->canSave()) << "nothing shown yet";

    // Started by hand so that the check after show() proves that displaying with true stops the
    // spinner.
    page_->startAnimating();
    show({100, 80});
    EXPECT_FALSE(page_->spinner()->isAnimating());
    // Smaller than the page, the picture keeps its size and is centred: (768 - 100) / 2 = 334 and
    // (1024 - 80) / 2 = 472. The tap view still spans the whole page, while the content size is
    // just the picture's.
    EXPECT_EQ(page_->photoImageView()->frame(), ui::Rect(334, 472, 100, 80));
    EXPECT_EQ(page_->tapView()->frame(), ui::Rect(0, 0, 768, 1024));
    EXPECT_EQ(page_->contentSize(), ui::Size(100, 80));
    EXPECT_TRUE(page_->canSave());
    EXPECT_FALSE(page_->disPlayErrorImage());
    EXPECT_EQ(page_->currentImgSize(), ui::Size(100, 80));

    // Laid out without animation the spinner goes on.
    page_->startAnimating();
    page_->displayImageWithSize({100, 80}, false);
    EXPECT_TRUE(page_->spinner()->isAnimating());

    // The page could save a moment ago, so this also checks that a failure takes that permission
    // back.
    page_->displayImageFailure();
    page_->layoutIfNeeded();
    EXPECT_FALSE(page_->spinner()->isAnimating());
    EXPECT_TRUE(page_->disPlayErrorImage());
    EXPECT_FALSE(page_->canSave());
    EXPECT_EQ(page_->photoImageView()->image(), ZQCSkinImage::imageForKey(ZQCZoomingScrollView::kFailureImage));
    EXPECT_EQ(page_->photoImageView()->frame(), ui::Rect(344, 472, 80, 80));

    // A long press on the failure picture offers nothing.
    fingers_.longPress(pictureMiddle(), 1);
    EXPECT_TRUE(ui::ActionSheet::visibleSheets().empty());
}

TEST_F(ZoomingScrollViewTest, AReusedPageIsBackAtItsOwnSizeAndSavesNothing) {
    show({400, 300});
    page_->setZoomScale(2);
    // Stops here if the zoom did not take hold, since the reset below would otherwise pass without
    // having reset anything.
    ASSERT_EQ(page_->zoomScale(), 2);
    page_->prepareForReuse();
    EXPECT_EQ(page_->zoomScale(), 1);
    EXPECT_EQ(page_->minimumZoomScale(), 1);
    EXPECT_EQ(page_->maximumZoomScale(), 2);
    EXPECT_FALSE(page_->canSave());

    // Also when it had stopped zooming while it waits for its next picture.
    page_->setZoomScale(2);
    // Zooming is forbidden after the page was enlarged, so the reset to 1 may not depend on
    // zooming being allowed.
    page_->setCanZoom(false);
    page_->prepareForReuse();
    EXPECT_EQ(page_->zoomScale(), 1);
}

// Taps on the picture (the middle) and on the black around it.
TEST_F(ZoomingScrollViewTest, OneTapClosesAfterAMomentTwoTapsZoomInstead) {
    // One gesture with the page's two switches. dismissed and scale are the values expected once
    // the wait for a second tap is over.
    struct Case {
        const char* name;
        ui::Point point;
        int taps;
        bool canZoom;
        bool canExit;
        int dismissed;
        double scale;
    };
    // The 400 by 300 picture covers x from 184 to 584 and y from 362 to 662, so (384, 512) hits it
    // and (40, 900) hits the black.
    const Case kCases[] = {
        {"one tap on the picture", {384, 512}, 1, true, true, 1, 1},
        {"one tap on the black", {40, 900}, 1, true, true, 1, 1},
        {"two taps on the picture", {384, 512}, 2, true, true, 0, 2},
        {"two taps on the black", {40, 900}, 2, true, true, 0, 2},
        {"two taps while loading", {384, 512}, 2, false, true, 0, 1},
        {"one tap while turning", {384, 512}, 1, true, false, 0, 1},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        browser_->dismissed = 0;
        show({400, 300});
        page_->prepareForReuse();
        // Set after show(), which turns zooming on. The reuse before it brings the scale back to 1
        // after a row that ended at 2.
        page_->setCanZoom(c.canZoom);
        page_->setCanExit(c.canExit);
        fingers_.tap(c.point, c.taps);
        // A single tap cannot act until a second one is ruled out: nothing has closed after 0.1
        // seconds, and the close has come by 1.1.
        time_.advance(0.1);
        EXPECT_EQ(browser_->dismissed, 0) << "not at once";
        time_.advance(1);
        EXPECT_EQ(browser_->dismissed, c.dismissed);
        EXPECT_EQ(page_->zoomScale(), c.scale);
    }
    // Two more taps at the maximum go back out.
    page_->setCanExit(true);
    page_->setCanZoom(true);
    // Zooming in stopped at 2 in the table above, so the same double tap has to lead back to 1
    // from here.
    page_->setZoomScale(2);
    fingers_.tap({40, 900}, 2);
    time_.advance(1);
    EXPECT_EQ(page_->zoomScale(), 1);
    EXPECT_EQ(browser_->dismissed, 0);
}

TEST_F(ZoomingScrollViewTest, ALongPressOnAStillPictureOffersToSaveIt) {
    show({100, 80});
    fingers_.longPress(pictureMiddle(), 1);
    ASSERT_EQ(ui::ActionSheet::visibleSheets().size(), 1u);
    const auto sheet = ui::ActionSheet::visibleSheets()[0];
    EXPECT_EQ(sheet, page_->actionSheet());
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), ZQCZoomingScrollView::kSaveTitle);
    EXPECT_EQ(sheet->buttonTitleAtIndex(sheet->cancelButtonIndex()), ZQCZoomingScrollView::kCancelTitle);
    sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
    // Lets the first sheet leave completely, so that the single visible sheet counted later comes
    // from the second long press.
    time_.runUntilIdle();

    // An animation of its own size: no still picture, so saving is refused.
    const auto gif = peer::SampleGif::bouncingDisc(60, 3);
    page_->startAnimating();
    // The span refers to gif's bytes without copying them, so gif has to outlive the call.
    page_->displayGifWithData(std::span(reinterpret_cast<const uint8_t*>(gif.data()), gif.size()), {}, true);
    page_->layoutIfNeeded();
    ASSERT_TRUE(page_->gifImageView());
    EXPECT_EQ(page_->gifImageView()->superview(), page_->photoImageView());
    EXPECT_EQ(page_->photoImageView()->frame().size, page_->gifImageView()->frame().size);
    EXPECT_FALSE(page_->photoImageView()->image());
    EXPECT_FALSE(page_->spinner()->isAnimating());
    // An animation counts as savable here although the picture view holds no still image. The
    // sheet is therefore offered, and the refusal comes when its save button is tapped.
    EXPECT_TRUE(page_->canSave());
    fingers_.longPress(pictureMiddle(), 1);
    ASSERT_EQ(ui::ActionSheet::visibleSheets().size(), 1u);
    sheet->tapButton(0);
    EXPECT_EQ(ZQCProgressHUD::current().kind, ZQCProgressHUD::Kind::Error);
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCZoomingScrollView::kGifNotSavedText);

    // A reused page leaves the animation out of its tree.
    page_->removeGifView();
    // The page still holds the animation view after removing it; what is gone is its place in the
    // tree.
    EXPECT_FALSE(page_->gifImageView()->superview());
}

TEST_F(ZoomingScrollViewTest, PagesAreAsLargeAsTheScreenTheyAreMadeFor) {
    // A resolution code and an orientation with the page size expected for them. Landscape rows
    // expect the long side as width: 6 in portrait gives 375 by 667, 9 in landscape 667 by 375.
    struct Case {
        uint32_t resolution;
        ui::InterfaceOrientation orientation;
        ui::Size size;
    };
    using O = ui::InterfaceOrientation;
    const Case kCases[] = {
        {5, O::Portrait, {768, 1024}},      {4, O::LandscapeLeft, {1024, 768}}, {6, O::Portrait, {375, 667}},
        {9, O::LandscapeRight, {667, 375}}, {7, O::Portrait, {414, 736}},       {3, O::Portrait, {320, 568}},
        {1, O::LandscapeLeft, {480, 320}},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.resolution);
        EXPECT_EQ(ZQCZoomingScrollView::sizeWithOrientation(c.orientation, c.resolution, 320), c.size);
    }
}

} // namespace zoomingpagetest
