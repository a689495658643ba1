/*
 * Builds small GIFs in memory and checks how they are decoded, timed and played. An image is
 * usable as soon as its first frame is decoded; the remaining frames arrive on later turns of the
 * main loop, which the fixture's virtual clock drives. Tests that need the full frame count or
 * duration therefore run the loop until it is idle before they look. The view tests then advance
 * the same clock by fractions of a second and read the current frame and the playing state.
 */
#include "app/media/ZQCGifImage.h"
#include "app/media/ZQCGifImageView.h"

#include "app/media/GifTestBytes.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

namespace {

using zqtest::gifBytes;

class GifTest : public ::testing::Test {
protected:
    // Returns the image with its decoding finished, or null where the bytes were refused. An image
    // still decoding must hold exactly its first frame before the loop runs.
    std::shared_ptr<ZQCGifImage> decoded(const std::vector<uint8_t>& bytes) {
        auto image = ZQCGifImage::imageWithData(bytes);
        if (image && !image->decodingFinished()) {
            EXPECT_EQ(image->decodedFrameCount(), 1u);
            time_.runUntilIdle();
        }
        return image;
    }
    zqtest::VirtualTime time_;
};

TEST_F(GifTest, FrameCountsAndPixelsDecideWhatAnimates) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        bool animated;
    };
    // The frame limit includes 1,000 itself. A GIF beyond a limit is not refused: it still gives
    // an image, one that does not animate.
    const Case kCases[] = {
        {"one frame", gifBytes({5}), false},
        {"two frames", gifBytes({5, 5}), true},
        {"1,000 frames", gifBytes(std::vector<int>(1000, 5)), true},
        {"1,001 frames", gifBytes(std::vector<int>(1001, 5)), false},
        // 10 frames of a 2000 × 2000 canvas are 40 Mpixel of bitmaps.
        {"too many pixels", gifBytes(std::vector<int>(10, 5), std::nullopt, 2000, 2000), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        auto image = decoded(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->isAnimated(), c.animated);
        // The picture handed out is a still one even when the GIF itself animates.
        EXPECT_FALSE(image->image()->isAnimated());
    }
    EXPECT_FALSE(ZQCGifImage::imageWithData({}));
    const uint8_t junk[] = {'G', 'I', 'F', '8', '9', 'a', 1};
    EXPECT_FALSE(ZQCGifImage::imageWithData(junk));
}

TEST_F(GifTest, DelaysFollowTheFileWithTheShortDelayRule) {
    auto image = decoded(gifBytes({0, 1, 2, 7}));
    ASSERT_EQ(image->decodedFrameCount(), 4u);
    // Delays of 0 and 1 hundredths are raised to 0.1 s, while 2 is kept as 0.02 s. The total is
    // 0.1 + 0.1 + 0.02 + 0.07 = 0.29 s.
    EXPECT_NEAR(image->durationAt(0), 0.1, 1e-6);
    EXPECT_NEAR(image->durationAt(1), 0.1, 1e-6);
    EXPECT_NEAR(image->durationAt(2), 0.02, 1e-9);
    EXPECT_NEAR(image->durationAt(3), 0.07, 1e-9);
    EXPECT_NEAR(image->duration(), 0.29, 1e-6);
}

TEST_F(GifTest, TheFirstFrameShowsForItsOwnDelayBeforeTheOthersArrive) {
    struct Case {
        int firstDelay; // hundredths of a second, as the file writes it
        double duration;
    };
    const Case kCases[] = {{5, 0.05}, {2, 0.02}, {1, 0.1}, {0, 0.1}, {30, 0.3}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.firstDelay);
        // Not passed through decoded(), which would run the loop and hide the state with a single
        // frame.
        auto image = ZQCGifImage::imageWithData(gifBytes({c.firstDelay, 7, 7}));
        ASSERT_TRUE(image);
        ASSERT_EQ(image->decodedFrameCount(), 1u) << "the others are still decoding";
        EXPECT_NEAR(image->durationAt(0), c.duration, 1e-6);
        EXPECT_NEAR(image->duration(), c.duration, 1e-6);
        time_.runUntilIdle();
        EXPECT_NEAR(image->durationAt(0), c.duration, 1e-6);
        // The two later frames of 7 hundredths add 0.14 s, so a first delay of 30 gives 0.44 s in
        // all.
        EXPECT_NEAR(image->duration(), c.duration + 0.14, 1e-6);
    }
}

TEST_F(GifTest, ViewPlaysOnTheVirtualClockAndCountsLoops) {
    auto view = ZQCGifImageView::getZQCGifImageViewWithContentData(gifBytes({2, 4}, 1), {});
    ASSERT_TRUE(view);
    // The rectangle passed in was empty, so this size comes from the picture.
    EXPECT_EQ(view->frame().size, (ui::Size{1, 1}));
    time_.runUntilIdle();
    EXPECT_TRUE(view->isAnimating());
    // Frame 0 shows 0.02 s (four ticks), frame 1 0.04 s; one pass, then stop.
    time_.advance(0.03);
    EXPECT_EQ(view->currentFrameIndex(), 1u);
    // Now 0.08 s have passed, more than the 0.02 + 0.04 = 0.06 s of the single pass.
    time_.advance(0.05);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->currentFrameIndex(), 1u);
}

TEST_F(GifTest, LoopsAreCountedAgainstTheFilesFrames) {
    auto view = ZQCGifImageView::create();
    view->setImage(ZQCGifImage::imageWithData(gifBytes({2, 2, 2}, 2)));
    time_.runUntilIdle();
    // The view got the image while one frame was decoded. Showing that lone frame must not use up
    // a pass, so both are still to come.
    EXPECT_EQ(view->loopCountdown(), 2u);
    // Two passes of three frames of 0.02 s, then it rests on the last frame.
    time_.advance(0.09);
    EXPECT_TRUE(view->isAnimating());
    // One pass takes 0.06 s and two take 0.12 s: 0.09 s lies in the second pass, 0.19 s after its
    // end.
    time_.advance(0.1);
    EXPECT_FALSE(view->isAnimating());
    EXPECT_EQ(view->currentFrameIndex(), 2u);
}

TEST_F(GifTest, PlainImagesAndSuperviewStartAndStop) {
    auto view = ZQCGifImageView::create({0, 0, 5, 5});
    view->setImage(ZQCGifImage::imageWithData(gifBytes({5})));
    EXPECT_FALSE(view->isAnimating());
    view->setImage(ZQCGifImage::imageWithData(gifBytes({5, 5})));
    // Playing starts without a superview and before the loop has decoded the second frame.
    EXPECT_TRUE(view->isAnimating());
    auto parent = ui::View::create();
    parent->addSubview(view);
    view->removeFromSuperview();
    EXPECT_FALSE(view->isAnimating());
    // Adding the view again is enough to resume; the image is not set a second time.
    parent->addSubview(view);
    EXPECT_TRUE(view->isAnimating());
}

} // namespace
