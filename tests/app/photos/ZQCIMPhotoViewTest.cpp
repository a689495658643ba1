// The pager of picture addresses: its counter, its pages from the image
// cache, paging and closing. Pictures come from the cache here; the over-peer
// suite loads them from the network.
#include "app/photos/ZQCIMPhotoView.h"
#include "app/photos/ZQCZoomingScrollView.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/media/ZQCWebImageManager.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/widgets/WidgetTestPictures.h"

#include "peer/SampleMedia.h"

#include "platform/base/Value.h"
#include "platform/ui/controls/ActivityIndicatorView.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace imphotoviewtest {

// Hears what the pager tells its screen, in order.
class Listener final : public ZQCPhotoBrowserDelegate {
public:
    // Both kinds of call go into one list, so a test can check their order as well as their
    // number.
    void updateStatusBarHidden(bool hidden) override { calls.push_back(hidden ? "hide" : "show"); }
    void onPhotoViewDisMiss() override { calls.push_back("dismiss"); }
    std::vector<std::string> calls;
};

std::vector<std::string> addresses(int count) {
    std::vector<std::string> urls;
    for (int i = 0; i < count; ++i)
        urls.push_back("https://pic.example.com/wall/" + std::to_string(i) + ".jpg");
    return urls;
}

// Places a pager in a pushed screen and drives it by the fixture's clock, so fades and turns take
// no real time. Shared image state is cleared at both ends of a test, before the screen is pushed
// and again on destruction.
class IMPhotoViewTest : public zqtest::ScreenTest {
protected:
    IMPhotoViewTest() {
        resetPictures();
        push(screen_);
    }
    ~IMPhotoViewTest() override { resetPictures(); }

    static void resetPictures() {
        ZQCWebImageManager::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    // Every address held in memory, so pages fill at once.
    static void holdInMemory(const std::vector<std::string>& urls) {
        // The step is added before the colour is used: the first picture gets 0x4D95F0, the second
        // 0x5DA600. The pictures therefore differ, and a page showing the wrong one can be told
        // from the right one.
        uint32_t colour = 0x3D85E0;
        for (const auto& url : urls)
            ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(400, 300, colour += 0x101010), url,
                                                           false);
    }

    // Adds the pager to the screen first and then sets its first page, in the same order as a real
    // opening. The loop is run until idle, so pages whose pictures are in memory are already
    // filled on return.
    std::shared_ptr<ZQCIMPhotoView> open(std::vector<std::string> urls, int64_t index,
                                         ui::Rect frame = {0, 0, 768, 1024}) {
        auto view = ZQCIMPhotoView::initWithFrame(frame, listener_, std::move(urls), index);
        screen_->view()->addSubview(view);
        view->setInitialPageIndex();
        time_.runUntilIdle();
        return view;
    }

    // Null for an index without a displayed page; otherwise the page object now serving that
    // index. Pages are reused, so look it up again after the pager has moved.
    static std::shared_ptr<ZQCZoomingScrollView> page(const ZQCIMPhotoView& view, int64_t index) {
        if (!view.scrollView()->isDisplayingPageForIndex(index))
            return nullptr;
        return std::dynamic_pointer_cast<ZQCZoomingScrollView>(view.scrollView()->pageAtIndex(index));
    }

    std::shared_ptr<ui::ViewController> screen_ = ui::ViewController::create();
    std::shared_ptr<Listener> listener_ = std::make_shared<Listener>();
};

// The fixed text engine: digits are 6 points wide in the bold 12-point font.
TEST_F(IMPhotoViewTest, TheCounterSitsBetweenItsLinesForEveryCountAndWidth) {
    // The expected label text and line positions for one count, start index and frame. Left and
    // right are the x of the lines' left edges, and lineY is shared by both lines.
    struct Case {
        int count;
        int64_t index;
        ui::Rect frame;
        const char* text;
        double left;
        double right;
        double lineY;
    };
    // The text is centred and each line, 40 long, stops 5 points from it. In a width of 768 the
    // middle is 384, and 2/5 is 18 wide, from 375 to 393: the left line runs from 330 to 370 and
    // the right one starts at 398. The wider 10/12 moves both lines out by 6. An index past the
    // end counts as the last page, so 7 of three reads 3/3, and an empty list reads 0/0.
    const Case kCases[] = {
        {5, 1, {0, 0, 768, 1024}, "2/5", 330, 398, 1006},    {1, 0, {0, 0, 768, 1024}, "1/1", 330, 398, 1006},
        {12, 9, {0, 0, 768, 1024}, "10/12", 324, 404, 1006}, {5, 1, {0, 0, 1024, 768}, "2/5", 458, 526, 750},
        {3, 7, {0, 0, 768, 1024}, "3/3", 330, 398, 1006},    {0, 0, {0, 0, 768, 1024}, "0/0", 330, 398, 1006},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.text);
        auto view = open(addresses(c.count), c.index, c.frame);
        EXPECT_EQ(view->picConutlabel()->text(), c.text);
        EXPECT_EQ(view->picConutlabel()->frame(), ui::Rect(0, c.frame.size.height - 25, c.frame.size.width, 15));
        EXPECT_EQ(view->leftLine()->frame(), ui::Rect(c.left, c.lineY, 40, 1));
        EXPECT_EQ(view->rightLine()->frame(), ui::Rect(c.right, c.lineY, 40, 1));
        // Takes this case's pager off the screen, so the next one is laid out without an older
        // pager beside it.
        view->removeFromSuperview();
    }
}

TEST_F(IMPhotoViewTest, ItShowsNothingUntilItsFirstPageAndThenThatPage) {
    const auto urls = addresses(5);
    holdInMemory(urls);
    // Built by hand and not through open(), which would already have set the first page and left
    // no chance to see the pager while it is still transparent.
    auto view = ZQCIMPhotoView::initWithFrame({0, 0, 768, 1024}, listener_, urls, 2);
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->backgroundColor(), ui::Color::black());
    // The paging view reaches 10 points past the pager on both sides: 768 + 20 = 788. This leaves
    // a gap between pictures while one page still stops exactly in the frame.
    EXPECT_EQ(view->scrollView()->frame(), ui::Rect(-10, 0, 788, 1024));
    screen_->view()->addSubview(view);
    view->setInitialPageIndex();
    time_.runUntilIdle();
    EXPECT_EQ(view->alpha(), 1);
    // A slot is 788 wide, so index 2 rests at offset 1576, and its page begins 10 points further
    // on, at 1586.
    EXPECT_EQ(view->scrollView()->contentOffset().x, 2 * 788);
    EXPECT_EQ(view->picConutlabel()->text(), "3/5");
    const auto shown = page(*view, 2);
    ASSERT_TRUE(shown);
    // The page shows the very image the cache holds, with no second decoding.
    EXPECT_EQ(shown->photoImageView()->image(), ZQCWebImageCache::sharedInstance()->imageFromKey(urls[2])->image());
    EXPECT_TRUE(shown->canZoom());
    EXPECT_FALSE(shown->spinner()->isAnimating());
    EXPECT_EQ(shown->frame(), ui::Rect(2 * 788 + 10, 0, 768, 1024));
}

// What the cache's memory holds for an address decides whether its page
// spins while it loads (the over-peer suite watches one spin).
TEST_F(IMPhotoViewTest, ThePageSpinsUnlessTheCacheHoldsARealPicture) {
    const auto jpeg = peer::SampleMedia::jpeg(320, 240, 7);
    const auto picture =
        ui::ImageDecoder::decode(std::span(reinterpret_cast<const uint8_t*>(jpeg.data()), jpeg.size()));
    ASSERT_TRUE(picture);
    // What the cache is given before the question, and the answer expected. The same decoded
    // picture is used throughout; the length of the bytes stored with it is what varies.
    struct Case {
        const char* name;
        bool held;
        size_t bytes; // 0: the picture alone
        bool spins;
    };
    const Case kCases[] = {
        {"nothing held", false, 0, true},
        {"a stand-in of 100 bytes", true, 100, true},
        {"a stand-in of 40 bytes", true, 40, true},
        {"101 bytes", true, 101, false},
        {"a real picture with its bytes", true, jpeg.size(), false},
        {"a real picture without its bytes", true, 0, false},
    };
    int n = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // A fresh address for each case, so an entry stored for an earlier case cannot answer for
        // this one.
        const std::string url = "https://pic.example.com/held/" + std::to_string(n++) + ".jpg";
        if (c.held) {
            // The first bytes of the JPEG are enough here, as they are stored beside a picture
            // that is already decoded and nothing in this test decodes them again.
            auto bytes =
                c.bytes ? std::make_shared<const base::Data>(jpeg.begin(), jpeg.begin() + long(c.bytes)) : nullptr;
            ZQCWebImageCache::sharedInstance()->storeImage(picture, bytes, url, false);
        }
        EXPECT_EQ(ZQCIMPhotoView::needsSpinner(url), c.spins);
    }
}

TEST_F(IMPhotoViewTest, ClosingHidesTheCounterShowsTheBarAndFadesOnce) {
    const auto urls = addresses(2);
    holdInMemory(urls);
    auto view = open(urls, 0);
    view->onDismiss();
    // The flag is set as soon as closing begins, not when the fade is over. A second tap during
    // the fade can be recognised by it.
    EXPECT_TRUE(view->dismiss());
    EXPECT_TRUE(view->picConutlabel()->isHidden());
    EXPECT_TRUE(view->leftLine()->isHidden());
    EXPECT_TRUE(view->rightLine()->isHidden());
    EXPECT_EQ(listener_->calls, std::vector<std::string>{"show"});
    // The fade lasts more than 0.2 s and at most 0.4 s. The screen hears of the dismissal at its
    // end, so it does not go away under a picture that is still visible.
    time_.advance(0.2);
    EXPECT_EQ(listener_->calls, std::vector<std::string>{"show"}) << "still fading";
    time_.advance(0.2);
    EXPECT_EQ(listener_->calls, (std::vector<std::string>{"show", "dismiss"}));
    EXPECT_EQ(view->scrollView()->alpha(), 0);
    // A tap while it fades or after changes nothing.
    view->onDismiss();
    time_.advance(1);
    EXPECT_EQ(listener_->calls.size(), 2u);
}

TEST_F(IMPhotoViewTest, AnAddressThatIsNoWebAddressShowsTheFailureAtOnce) {
    // The pager keeps a page for such an address, while the browser screen drops it from the list
    // beforehand. No time passes after opening: the failure comes without a download.
    auto view = open({"file:///etc/hosts", "ftp://pic.example.com/a.jpg"}, 0);
    for (int64_t index : {0, 1}) {
        auto shown = page(*view, index);
        ASSERT_TRUE(shown);
        EXPECT_TRUE(shown->disPlayErrorImage()) << index;
        EXPECT_FALSE(shown->spinner()->isAnimating());
    }
}

TEST_F(IMPhotoViewTest, PagingEndedResetsOnlyTheZoomedNeighbours) {
    const auto urls = addresses(6);
    holdInMemory(urls);
    auto view = open(urls, 2);
    // The pages are fetched before the call, so that the same three objects can be compared before
    // and after it.
    auto before = page(*view, 1);
    auto current = page(*view, 2);
    auto after = page(*view, 3);
    ASSERT_TRUE(before && current && after);
    before->setZoomScale(2);
    current->setZoomScale(2);
    ASSERT_EQ(before->zoomScale(), 2);
    // Called directly, without a scroll, so the current index stays 2 and the pages at 1 and 3 are
    // its neighbours. The page after was never zoomed and must simply remain at 1.
    view->didEndDecelerating(*view->scrollView());
    EXPECT_EQ(before->zoomScale(), 1);
    EXPECT_EQ(current->zoomScale(), 2) << "the page looked at keeps its zoom";
    EXPECT_EQ(after->zoomScale(), 1);
    EXPECT_EQ(view->picConutlabel()->text(), "3/6");

    // On the first page there is no page before it.
    view->setPageIndex(0);
    // The move has to be finished before the pages are fetched again: the objects held from above
    // may by now serve other indexes.
    time_.runUntilIdle();
    auto first = page(*view, 0);
    auto second = page(*view, 1);
    ASSERT_TRUE(first && second);
    first->setZoomScale(2);
    second->setZoomScale(2);
    // With the current index at 0 the one before would be -1, which has no page, so the next page
    // is the sole neighbour to reset.
    view->didEndDecelerating(*view->scrollView());
    EXPECT_EQ(first->zoomScale(), 2);
    EXPECT_EQ(second->zoomScale(), 1);
    EXPECT_EQ(view->picConutlabel()->text(), "1/6");
}

TEST_F(IMPhotoViewTest, TurningKeepsThePageAndHidesTheCounterOnlyWhileItTurns) {
    const auto urls = addresses(4);
    holdInMemory(urls);
    auto view = open(urls, 1);
    view->scrollView()->scrollToIndex(3, false);
    time_.runUntilIdle();
    // The three turn calls are made in the order the platform makes them: before the turn, inside
    // its animation, and after it. The pager was opened at 1 and scrolled to 3, and 3 is what it
    // must carry through the turn.
    view->willRotateToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.3);
    EXPECT_EQ(view->currentIndex(), 3);
    EXPECT_EQ(view->orientation(), ui::InterfaceOrientation::LandscapeLeft);
    view->willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation::LandscapeLeft, 0.3);
    EXPECT_TRUE(view->picConutlabel()->isHidden());
    // Longer than the turn's 0.3 s, so its animation is over before the pager is told that the
    // turn has ended.
    time_.advance(0.5);
    view->didRotateFromInterfaceOrientation(ui::InterfaceOrientation::Portrait);
    // The counter is checked after some more time, since its return need not be complete when the
    // last turn call comes back.
    time_.advance(0.5);
    EXPECT_FALSE(view->picConutlabel()->isHidden());
    EXPECT_FALSE(view->rightLine()->isHidden());
    EXPECT_EQ(view->picConutlabel()->text(), "4/4");
    EXPECT_EQ(view->scrollView()->currentInternalIndex(), 3);
}

} // namespace imphotoviewtest
