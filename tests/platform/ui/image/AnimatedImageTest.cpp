/*
 * Builds small GIF and WebP files in memory, decodes them and checks timing, loop counts and the
 * pixels of each frame. Every decoded frame carries a bitmap of the whole canvas, already combined
 * with the frames before it, so the tests read pixels outside the area a frame painted as well as
 * inside it. The last GIF test compares the strict decoder with the incremental one on data that
 * breaks off early.
 */
#include "../ImageFixtures.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/IncrementalImageDecoder.h"

#include <gtest/gtest.h>

using ui::ImageDecoder;

namespace {

using zqtest::kRed;
using zqtest::kBlue;
using zqtest::kGreen;

using zqtest::gifFrame;

} // namespace

TEST(GifDecoding, FrameDelaysRawClampedAndShown) {
    struct Case {
        const char* name;
        std::optional<int> centiseconds; // nothing: the frame has no control block
        double unclamped, clamped, duration;
    };
    // GIF delays come in hundredths of a second. Raw delays below 0.02 are replaced by 0.1, while
    // exactly 0.02 is kept, so 1 becomes 0.1 but 2 stays 0.02. A frame without a control block is
    // treated like a zero delay.
    const Case kCases[] = {
        {"50 ms", 5, 0.05, 0.05, 0.05},
        {"zero", 0, 0, 0.1, 0.1},
        {"10 ms", 1, 0.01, 0.1, 0.1},
        {"exactly 20 ms", 2, 0.02, 0.02, 0.02},
        {"no control block", std::nullopt, 0, 0.1, 0.1},
        {"1.5 s", 150, 1.5, 1.5, 1.5},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bytes = zqtest::makeGif(2, 2, {gifFrame(0, 0, 2, 2, 1, c.centiseconds), gifFrame(0, 0, 2, 2, 2, 3)});
        auto image = ImageDecoder::decode(bytes);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->frames().size(), 2u);
        const auto& first = image->frames()[0];
        EXPECT_DOUBLE_EQ(first.unclampedDelay, c.unclamped);
        EXPECT_DOUBLE_EQ(first.delay, c.clamped);
        EXPECT_DOUBLE_EQ(first.duration, c.duration);
        // The second frame's delay of 3 hundredths is above the limit and adds 0.03 unchanged. The
        // total is built from the shown durations, not the raw delays.
        EXPECT_DOUBLE_EQ(image->duration(), c.duration + 0.03);
    }
}

TEST(GifDecoding, LoopCountFromTheLoopingBlock) {
    struct Case {
        const char* name;
        std::optional<int> loop;
        uint64_t expected;
    };
    // A file that asks to loop forever and one with no looping block both give 0, so the count
    // alone does not tell them apart.
    const Case kCases[] = {{"forever", 0, 0}, {"three", 3, 3}, {"large", 1000, 1000}, {"absent", std::nullopt, 0}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto image =
            ImageDecoder::decode(zqtest::makeGif(2, 2, {gifFrame(0, 0, 2, 2, 1), gifFrame(0, 0, 2, 2, 2)}, c.loop));
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(image->isAnimated());
        EXPECT_EQ(image->loopCount(), c.expected);
    }
}

// Frame 1 fills the canvas red, frame 2 paints blue over the top-left 2 × 2
// and is then disposed of as the case says, frame 3 paints one green pixel.
TEST(GifDecoding, FramesAreCompositedByDisposal) {
    struct Case {
        const char* name;
        int disposal;
        uint32_t thirdFrameTopLeft;
    };
    // Only the top-left pixel of the third frame differs. Keeping leaves the blue there, clearing
    // makes it fully transparent rather than bringing the red back, and restoring returns the red
    // of frame 1.
    const Case kCases[] = {
        {"keep", 1, kBlue},
        {"clear to background", 2, 0},
        {"restore previous", 3, kRed},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto bytes = zqtest::makeGif(
            4, 4, {gifFrame(0, 0, 4, 4, 1), gifFrame(0, 0, 2, 2, 2, 10, c.disposal), gifFrame(3, 3, 1, 1, 3)});
        auto image = ImageDecoder::decode(bytes);
        ASSERT_NE(image, nullptr);
        ASSERT_EQ(image->frames().size(), 3u);
        const auto& second = *image->frames()[1].bitmap;
        EXPECT_EQ(second.argb(0, 0), kBlue);
        EXPECT_EQ(second.argb(3, 3), kRed);
        const auto& third = *image->frames()[2].bitmap;
        EXPECT_EQ(third.argb(0, 0), c.thirdFrameTopLeft);
        EXPECT_EQ(third.argb(3, 3), kGreen);
        // Neither of the later frames touches this corner, so it stays red whatever the disposal.
        EXPECT_EQ(third.argb(3, 0), kRed);
    }
}

TEST(GifDecoding, TransparentIndexShowsWhatIsBelow) {
    auto top = gifFrame(0, 0, 2, 2, 2);
    // Only the first pixel uses the transparent index; the rest keep the frame's blue. Pixel (0,
    // 0) therefore lets the red below through, while (1, 0) covers it.
    top.transparentIndex = 0;
    top.firstPixelIndex = 0;
    auto image = ImageDecoder::decode(zqtest::makeGif(2, 2, {gifFrame(0, 0, 2, 2, 1), top}));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->frames()[1].bitmap->argb(0, 0), kRed);
    EXPECT_EQ(image->frames()[1].bitmap->argb(1, 0), kBlue);

    // As the only frame it has nothing beneath it, so the same pixel comes out fully transparent.
    auto single = ImageDecoder::decode(zqtest::makeGif(2, 2, {top}));
    ASSERT_NE(single, nullptr);
    EXPECT_FALSE(single->isAnimated());
    EXPECT_EQ(single->bitmap().argb(0, 0), 0u);
}

TEST(GifDecoding, MissingTrailerKeepsWholeFramesAndPartialDownloadsShowThem) {
    auto bytes = zqtest::makeGif(4, 4, {gifFrame(0, 0, 4, 4, 1), gifFrame(0, 0, 4, 4, 2)});
    bytes.pop_back(); // the trailer
    auto image = ImageDecoder::decode(bytes);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->frames().size(), 2u);

    // Cut inside the second frame's pixels.
    base::Data cut(bytes.begin(), bytes.end() - 4);
    // A missing trailer is forgiven because both frames are whole, but pixels that break off make
    // the strict decoder give up on the entire image. The incremental decoder takes the same bytes
    // and returns the one finished frame.
    EXPECT_EQ(ImageDecoder::decode(cut), nullptr);
    ui::IncrementalImageDecoder decoder;
    decoder.append(cut);
    auto partial = decoder.image();
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->frames().size(), 1u);
    EXPECT_EQ(partial->bitmap().argb(2, 2), kRed);
}

TEST(WebpDecoding, AnimatedFramesDurationsAndLoopCount) {
    auto bytes =
        zqtest::makeAnimatedWebp({zqtest::solidBitmap(3, 2, kRed), zqtest::solidBitmap(3, 2, kBlue)}, {70, 250}, 4);
    auto image = ImageDecoder::decode(bytes);
    ASSERT_NE(image, nullptr);
    ASSERT_EQ(image->frames().size(), 2u);
    EXPECT_EQ(image->loopCount(), 4u);
    EXPECT_DOUBLE_EQ(image->frames()[0].duration, 0.07);
    EXPECT_DOUBLE_EQ(image->frames()[1].duration, 0.25);
    // Pixel (2, 1) is the far corner of a 3 × 2 frame, so a wrong width or row order would be
    // likely to show here.
    EXPECT_EQ(image->frames()[0].bitmap->argb(2, 1), kRed);
    EXPECT_EQ(image->frames()[1].bitmap->argb(2, 1), kBlue);
    EXPECT_EQ(ImageDecoder::info(bytes), (ui::ImageInfo{ui::ImageFormat::webp, 3, 2}));
}
