/*
 * Checks which image a view shows over time: a list of animation images, an animated image with
 * its own frame times, or the plain and highlighted stills. Time comes from a virtual clock that
 * the tests move on by hand, after which they read currentImage() and isAnimating(). Frames are
 * told apart by pointer, not by pixels, so blank bitmaps are enough.
 */
#include "platform/ui/image/ImageView.h"

#include "platform/base/RunLoop.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <vector>

using ui::Image;
using ui::ImageView;

namespace {

// The result of create is used unchecked, so `side` has to be a size it accepts. Each call makes a
// new object, which is what lets two bitmaps of the same side be told apart.
std::shared_ptr<const ui::Bitmap> bitmap(int side) {
    return std::make_shared<const ui::Bitmap>(*ui::Bitmap::create(side, side));
}

class ImageViewTest : public ::testing::Test {
protected:
    // Which of `images` is shown, or -1 for another one.
    static int shown(const ImageView& view, const std::vector<std::shared_ptr<const Image>>& images) {
        for (size_t i = 0; i < images.size(); ++i) {
            if (view.currentImage() == images[i])
                return static_cast<int>(i);
        }
        // The still image and a null image both end here, so a caller that expects the still must
        // compare with it as well.
        return -1;
    }

    zqtest::VirtualTime time_;
    std::shared_ptr<const Image> still_ = Image::create(bitmap(8));
    std::vector<std::shared_ptr<const Image>> frames_{Image::create(bitmap(1)), Image::create(bitmap(2)),
                                                      Image::create(bitmap(3))};
};

TEST_F(ImageViewTest, AnimationImagesPlayTheRepeatCountThenShowTheImage) {
    auto view = ImageView::create(still_);
    view->setAnimationImages(frames_);
    // The duration covers one round: 0.3 s over three frames is 0.1 s each, and two rounds end at
    // 0.6 s. So 0.35 s is frame 0 of the second round and 0.65 s is past the end.
    view->setAnimationDuration(0.3);
    view->setAnimationRepeatCount(2);
    EXPECT_EQ(view->currentImage(), still_);
    view->startAnimating();
    struct Step {
        double at;
        int frame; // -1: the still image
        bool animating;
    };
    const Step kSteps[] = {{0.05, 0, true}, {0.15, 1, true},   {0.25, 2, true}, {0.35, 0, true},
                           {0.55, 2, true}, {0.65, -1, false}, {1.5, -1, false}};
    double now = 0;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.at);
        // The steps give times from the start, while advance takes a distance from the present.
        time_.advance(step.at - now);
        now = step.at;
        EXPECT_EQ(shown(*view, frames_), step.frame);
        EXPECT_EQ(view->isAnimating(), step.animating);
        if (step.frame < 0) {
            EXPECT_EQ(view->currentImage(), still_);
        }
    }
}

TEST_F(ImageViewTest, PlaysWhileAListIsDraggedAndStopsOnRequest) {
    auto view = ImageView::create();
    view->setAnimationImages(frames_); // 1/30 s each, repeating until stopped
    view->startAnimating();
    // Tracking is the run loop's mode during a drag, and the animation has to go on in it. The
    // main run loop is shared, so exitTracking below must pair with this. At 0.05 s one and a half
    // frames of 1/30 s have passed, hence frame 1.
    base::RunLoop::main().enterTracking();
    time_.advance(0.05);
    EXPECT_EQ(shown(*view, frames_), 1);
    base::RunLoop::main().exitTracking();
    time_.advance(10);
    EXPECT_TRUE(view->isAnimating());
    view->stopAnimating();
    EXPECT_FALSE(view->isAnimating());
    // No image was set, so nothing is left to show after the stop.
    EXPECT_EQ(view->currentImage(), nullptr);
}

TEST_F(ImageViewTest, AnimatedImagePlaysItsFramesWithTheirDurations) {
    auto first = bitmap(2);
    auto second = bitmap(2);
    // One round lasts 0.1 + 0.3 = 0.4 s and two rounds 0.8 s. The second round starts at 0.4 s, so
    // 0.45 s shows `first` again and 0.85 s is past the end. No startAnimating is needed for such
    // an image.
    auto animated = Image::animated({{first, 0.1, 0.1, 0.1}, {second, 0.3, 0.3, 0.3}}, 2);
    ASSERT_NE(animated, nullptr);
    auto view = ImageView::create(animated);
    EXPECT_EQ(view->frame().size, (ui::Size{2, 2}));
    EXPECT_TRUE(view->isAnimating());
    struct Step {
        double at;
        const char* shows; // "first", "second" or "image"
    };
    const Step kSteps[] = {{0.05, "first"}, {0.15, "second"}, {0.35, "second"},
                           {0.45, "first"}, {0.55, "second"}, {0.85, "image"}};
    double now = 0;
    for (const auto& step : kSteps) {
        SCOPED_TRACE(step.at);
        time_.advance(step.at - now);
        now = step.at;
        auto current = view->currentImage();
        // The whole image is compared first, so the finished state reads "image" even if its own
        // bitmap is one of the frames.
        std::string shows = current == animated                 ? "image"
                            : current->sharedBitmap() == first  ? "first"
                            : current->sharedBitmap() == second ? "second"
                                                                : "other";
        EXPECT_EQ(shows, step.shows);
    }
    EXPECT_FALSE(view->isAnimating());
}

TEST_F(ImageViewTest, HighlightedImageAndSize) {
    auto highlighted = Image::create(bitmap(4));
    auto view = ImageView::create(still_, highlighted);
    EXPECT_EQ(view->frame(), ui::Rect(0, 0, 8, 8));
    view->setHighlighted(true);
    EXPECT_EQ(view->currentImage(), highlighted);
    // The offered size is empty and plays no part: the answer is the size of the image now shown,
    // 4 × 4 while highlighted.
    EXPECT_EQ(view->sizeThatFits({}), (ui::Size{4, 4}));
    view->setHighlighted(false);
    // Six pixels at scale 2 make 3 points.
    view->setImage(Image::create(bitmap(6))->withScale(2));
    EXPECT_EQ(view->sizeThatFits({}), (ui::Size{3, 3}));
    // A view that is gone stops its timer with it.
    view->setAnimationImages(frames_);
    view->startAnimating();
    view.reset();
    // Thirty ticks would fall due here; the test passes if none of them reaches the destroyed
    // view.
    time_.advance(1);
}

} // namespace
