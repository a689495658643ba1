/*
 * Checks how picture bytes are recognised, unwrapped and decoded, when partial pictures are shown
 * during a download, and how the cache moves records between memory and disk. The pictures are
 * encoded on the spot, and a JPEG with a patched header stands for one that is too large to
 * decode. Cache writes run on the storage queue, so the tests wait for that queue before they read
 * from disk or drop the cache. Disk queries answer later through the main loop, memory queries
 * within the call.
 */
#include "app/media/ZQCImageData.h"
#include "app/media/ZQCProgressiveImageSchedule.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/support/AppTestHome.h"

#include "mxp/core/storage/MXPStorageQueues.h"
#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/image/ImageEncoder.h"
#include "support/MainLoopWait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

base::Data bytesOf(std::string_view text) {
    return base::Data(text.begin(), text.end());
}

base::Data pngOf(int width, int height) {
    auto bitmap = ui::Bitmap::create(width, height);
    bitmap->fill(ui::Color::rgba(1, 0, 0));
    return ui::ImageEncoder::png(*bitmap).ensureOk();
}

// A small JPEG whose header claims another size.
base::Data jpegClaiming(uint16_t width, uint16_t height) {
    auto bitmap = ui::Bitmap::create(8, 8);
    bitmap->fill(ui::Color::rgba(0, 0, 1));
    auto jpeg = ui::ImageEncoder::jpeg(*bitmap, 0.8).ensureOk();
    // Looks for the baseline frame header, FF C0. After the marker come two length bytes and one
    // for the precision, then height and width, high byte first: 6,000 is written as 0x17 0x70.
    // The loop bound keeps the furthest write, i + 8, inside the data. The picture data itself
    // still describes 8 × 8 pixels.
    for (size_t i = 0; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0) {
            jpeg[i + 5] = height >> 8;
            jpeg[i + 6] = height & 0xFF;
            jpeg[i + 7] = width >> 8;
            jpeg[i + 8] = width & 0xFF;
            break;
        }
    }
    return jpeg;
}

TEST(ZQCImageData, RecognisesWrappedPicturesAndGifs) {
    const std::string header(ZQCImageData::kWrapHeader);
    struct Case {
        const char* name;
        std::string bytes;
        bool special;
        size_t unwrappedSize;
        bool hasHeaderText;
        bool gif;
    };
    // Being recognised and being unwrapped are separate: 22 bytes of the header are enough for the
    // first, but nothing is cut until the header is whole. The type 1 prefix is 23 bytes long and
    // stays in place, so 23 + 10 = 33 bytes remain. Header text is reported where bytes follow the
    // header, for type 1 as well.
    const Case cases[] = {
        {"22 bytes of the header", header.substr(0, 22), true, 22, false, false},
        {"the whole header alone", header, true, 0, false, false},
        {"header and 7 bytes", header + "GIF89ab", true, 7, true, true},
        {"type 1 is not unwrapped", "app:zequaclient;type:1;" + std::string(10, 'x'), false, 33, true, false},
        {"GIF signature", "GIF8", false, 4, false, true},
        {"three letters are no GIF", "GIF", false, 3, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bytes = bytesOf(c.bytes);
        EXPECT_EQ(ZQCImageData::isZequaSepicalImage(bytes), c.special);
        EXPECT_EQ(ZQCImageData::getDataNoheader(bytes).size(), c.unwrappedSize);
        EXPECT_EQ(ZQCImageData::getHeaderData(bytes).has_value(), c.hasHeaderText);
        // Asked about the unwrapped bytes, so a GIF behind the header counts as one.
        EXPECT_EQ(ZQCImageData::isGifImageNoHeader(ZQCImageData::getDataNoheader(bytes)), c.gif);
    }
    // A record keeps the unwrapped bytes and the length handed in.
    auto wrapped = std::make_shared<const base::Data>(bytesOf(header + "GIF89a-body"));
    // No content type is passed, so image/gif is derived from the bytes. Without a decoded picture
    // the record has a memory cost of 0.
    auto record = ZQCImageData::create(nullptr, wrapped, std::nullopt, wrapped->size());
    EXPECT_EQ(*record->data(), bytesOf("GIF89a-body"));
    EXPECT_EQ(record->contentType(), "image/gif");
    EXPECT_EQ(record->dataLength(), wrapped->size());
    EXPECT_EQ(record->memoryCost(), 0);
}

TEST(ZQCImageData, LargePicturesTakeTheScreenScaleAndHugeOnesAreRefused) {
    // The test screen is 768 × 1024 points at scale 2.
    auto wide = ZQCImageData::getImageFromData(pngOf(1536, 900));
    ASSERT_TRUE(wide);
    // A width of 1536 equals the screen's 768 × 2 pixels, which is enough although the height of
    // 900 is far below 2048. At scale 2 the picture is then 768 points wide.
    EXPECT_EQ(wide->scale(), 2);
    EXPECT_EQ(wide->size().width, 768);
    // One pixel short of the screen in both directions, so the scale stays 1.
    auto smaller = ZQCImageData::getImageFromData(pngOf(1535, 2047));
    ASSERT_TRUE(smaller);
    EXPECT_EQ(smaller->scale(), 1);
    auto header = std::string(ZQCImageData::kWrapHeader);
    auto png = pngOf(3, 2);
    base::Data wrapped = bytesOf(header);
    wrapped.insert(wrapped.end(), png.begin(), png.end());
    EXPECT_TRUE(ZQCImageData::getImageFromData(wrapped));
    base::Data otherType = bytesOf("app:zequaclient;type:1;");
    otherType.insert(otherType.end(), png.begin(), png.end());
    // The same PNG as above, but the type 1 header is not removed and the decoder meets text
    // instead of a picture.
    EXPECT_FALSE(ZQCImageData::getImageFromData(otherType));
    // A small file claiming 6,000 × 6,000 pixels is not decoded at all.
    EXPECT_FALSE(ZQCImageData::getImageFromData(jpegClaiming(6000, 6000)));
    EXPECT_TRUE(ZQCImageData::getImageFromData(jpegClaiming(8, 8)));
}

TEST(ZQCProgressiveImageSchedule, PartialPicturesComeAtGrowingCountsAndRespectThePixelCap) {
    ZQCProgressiveImageSchedule schedule;
    const size_t expected = 1000000;
    std::vector<size_t> turns;
    // Bytes arrive in steps of 16,384. The first turn comes at 32,768 and each later one at four
    // times the count before; another such step would be 2,097,152, beyond the expected million.
    for (size_t received = 16384; received <= expected; received += 16384) {
        if (schedule.takeTurn(received, expected))
            turns.push_back(received);
    }
    EXPECT_EQ(turns, (std::vector<size_t>{32768, 131072, 524288}));
    // 40,000 is past the first count of 32,768, and each line uses a fresh schedule, so it is the
    // expected length that refuses the turn in both.
    EXPECT_FALSE(ZQCProgressiveImageSchedule().takeTurn(40000, 0)) << "no length, no partial pictures";
    EXPECT_FALSE(ZQCProgressiveImageSchedule().takeTurn(40000, 40000)) << "the whole picture is no partial";

    // Half a picture shows; half of one claiming too many pixels is refused.
    auto png = pngOf(64, 64);
    base::Data half(png.begin(), png.begin() + png.size() / 2);
    EXPECT_TRUE(ZQCProgressiveImageSchedule::decodePartial(half));
    auto huge = jpegClaiming(6000, 6000);
    base::Data hugeHalf(huge.begin(), huge.begin() + huge.size() / 2);
    EXPECT_FALSE(ZQCProgressiveImageSchedule::decodePartial(hugeHalf));
}

class ZQCWebImageCacheTest : public testing::Test {
protected:
    ZQCWebImageCacheTest() { ZQCWebImageCache::resetForTesting(); }
    ~ZQCWebImageCacheTest() override {
        // The empty task returns once the writes queued before it are done. The test home is
        // destroyed after this body, so no write is left to run into a removed folder.
        MXPStorageQueues::asyncQueue()->sync([] {});
        ZQCWebImageCache::resetForTesting();
    }
    zqtest::AppTestHome home_;
};

TEST_F(ZQCWebImageCacheTest, DiskRecordsComeBackDecodedAndMoveIntoMemory) {
    auto cache = ZQCWebImageCache::sharedInstance();
    auto png = std::make_shared<const base::Data>(pngOf(4, 3));
    cache->storeImage(nullptr, png, "http://img.test/a.png", true);
    auto gif = std::make_shared<const base::Data>(bytesOf("GIF89a and more"));
    cache->storeImage(nullptr, gif, "http://img.test/b.gif", true, std::nullopt);
    // Nothing is stored without a key, or without picture and data.
    cache->storeImage(nullptr, png, "", true);
    cache->storeImage(nullptr, nullptr, "http://img.test/c", true);
    MXPStorageQueues::asyncQueue()->sync([] {});
    // The files are written by now; with memory emptied, the lookups below can succeed through the
    // disk alone.
    cache->clearMemory();

    EXPECT_FALSE(cache->imageFromKey("http://img.test/a.png", false));
    // The file exists, as the kDisk answer below shows, yet with false as the second argument this
    // lookup returns nothing.
    EXPECT_FALSE(cache->imageFromKeyOnlyFromDisk("http://img.test/a.png", false));
    EXPECT_FALSE(cache->imageFromKey("http://img.test/c"));
    int32_t answeredType = -1;
    std::shared_ptr<ZQCImageData> answered;
    // The callback writes to locals by reference, so the test has to wait for the answer before it
    // leaves this scope.
    cache->queryDiskCacheForkey("http://img.test/a.png", [&](bool, int32_t type, const std::string&, auto record) {
        answeredType = type;
        answered = std::move(record);
    });
    EXPECT_EQ(answeredType, -1) << "a disk answer comes on a later turn";
    ASSERT_TRUE(zqtest::runUntil([&] { return answeredType != -1; }));
    EXPECT_EQ(answeredType, ZQCWebImageCache::kDisk);
    ASSERT_TRUE(answered && answered->image());
    EXPECT_EQ(answered->image()->pixelWidth(), 4);
    EXPECT_FALSE(answered->data()) << "a decoded disk record keeps the picture only";
    // The length of the stored PNG is kept although its bytes are gone.
    EXPECT_EQ(answered->dataLength(), png->size());
    EXPECT_EQ(answered->contentType(), "image/jpeg");
    cache->queryDiskCacheForkey("http://img.test/a.png",
                                [&](bool, int32_t type, const std::string&, auto) { answeredType = type; });
    // Answered without a turn of the main loop, and from memory: the disk query before it put the
    // record there.
    EXPECT_EQ(answeredType, ZQCWebImageCache::kMemory);

    auto gifRecord = cache->imageFromKey("http://img.test/b.gif");
    ASSERT_TRUE(gifRecord);
    EXPECT_EQ(gifRecord->contentType(), "image/gif");
    // A GIF comes back from disk the other way round, with its bytes and no picture.
    EXPECT_FALSE(gifRecord->image());
    EXPECT_EQ(*gifRecord->data(), *gif);

    cache->removeImageForKey("http://img.test/a.png");
    // The file is removed on the storage queue, and a lookup made sooner could still find it.
    MXPStorageQueues::asyncQueue()->sync([] {});
    EXPECT_FALSE(cache->imageFromKey("http://img.test/a.png"));
}

} // namespace
