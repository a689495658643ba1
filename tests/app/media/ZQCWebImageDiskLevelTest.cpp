/*
 * Checks that a picture put into ZQCCache under a network address is also written to the web image
 * cache's disk store and can be read back from there. The disk level must be installed before the
 * first picture is stored, and its writes are asynchronous, so the test polls for them. Emptying
 * the memory pool then forces a lookup to go to the disk.
 */
#include "app/media/ZQCWebImageDiskLevel.h"

#include "app/media/ZQCWebImageCache.h"
#include "app/support/AppTestHome.h"
#include "support/MainLoopWait.h"

#include "platform/ui/image/Bitmap.h"
#include "platform/ui/image/Image.h"

#include <gtest/gtest.h>

namespace {

class ZQCWebImageDiskLevelTest : public testing::Test {
protected:
    ZQCWebImageDiskLevelTest() { reset(); }
    ~ZQCWebImageDiskLevelTest() override {
        reset();
        // The installed disk level is process-wide and would otherwise stay behind for later
        // tests.
        ZQCDiskCache::install(nullptr);
    }
    static void reset() {
        ZQCCache::resetForTesting();
        ZQCWebImageCache::resetForTesting();
    }

    zqtest::AppTestHome home_;
};

TEST_F(ZQCWebImageDiskLevelTest, NetworkPicturesOfTheCachesOutliveTheirMemoryInTheWebImageCache) {
    ZQCWebImageDiskLevel::install();
    auto cache = ZQCCache::sharedInstance();
    auto image = ui::Image::create(std::move(*ui::Bitmap::create(6, 4)));
    cache->setObject(image, "https://img.example.com/a.jpg", 1);
    cache->setObject(image, "skin", 0);
    // The disk level writes on its own queue.
    ASSERT_TRUE(zqtest::runUntil([] {
        return ZQCWebImageCache::sharedInstance()->imageFromKeyOnlyFromDisk("https://img.example.com/a.jpg", true) !=
               nullptr;
    }));
    EXPECT_FALSE(ZQCWebImageCache::sharedInstance()->imageFromKeyOnlyFromDisk("skin", true)) << "memory-only pictures";

    cache->memoryCache().netImageCachePool().clearCachePool();
    auto fromDisk = cache->objectForKey("https://img.example.com/a.jpg", 1);
    ASSERT_TRUE(fromDisk);
    EXPECT_EQ(fromDisk->size(), image->size());

    cache->diskCache().removeObjectForKey("https://img.example.com/a.jpg", 1);
    // The pool is emptied again so that no memory copy can answer for the removed picture.
    cache->memoryCache().netImageCachePool().clearCachePool();
    EXPECT_TRUE(zqtest::runUntil([&] { return cache->objectForKey("https://img.example.com/a.jpg", 1) == nullptr; }));
}

} // namespace
