/*
 * Checks the picture caches: how a ZQCCachePool drains itself, how the ZQCCache facade spreads
 * pictures over memory pools and a disk level, and which keys ZQCNetImageCache will fetch. An
 * in-memory disk level and a replaced fetch function stand in for storage and network, and virtual
 * time lets entries age at once. The caches are shared instances, so the fixture resets them
 * before and after each test.
 */
#include "app/database/ZQCCache.h"

#include "support/VirtualTime.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/ui/image/Image.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Makes a new object on each call, so comparing pointers tells whether a cache returned the very
// picture it was given.
ZQCCachePool::Object picture() {
    return ui::Image::create(ui::Bitmap::create(1, 1).value());
}

// What the media services would keep on disk, in memory.
class MemoryDiskLevel final : public ZQCImageDiskLevel {
public:
    // Keeps the same pointer instead of encoding the picture, so a picture read back from this
    // level still compares equal to the one stored.
    void storeImage(const ZQCCachePool::Object& image, const std::string& key) override { stored[key] = image; }
    ZQCCachePool::Object imageFromDisk(const std::string& key) override {
        auto found = stored.find(key);
        return found == stored.end() ? nullptr : found->second;
    }
    void removeImageFromDisk(const std::string& key) override { stored.erase(key); }
    void clearDisk() override { stored.clear(); }
    std::map<std::string, ZQCCachePool::Object> stored;
};

class ZQCCachePoolTest : public testing::Test {
protected:
    // The reset here and the one in the destructor both run while time_ exists, since members are
    // built before the constructor body and destroyed after the destructor body.
    ZQCCachePoolTest() { ZQCCache::resetForTesting(); }
    ~ZQCCachePoolTest() override { ZQCCache::resetForTesting(); }

    zqtest::VirtualTime time_;
};

TEST_F(ZQCCachePoolTest, DrainStartsPastAHundredAndAlwaysEndsAtTwenty) {
    ZQCCachePool pool(0);
    // Stored, never read: such entries count as read zero times.
    for (int i = 0; i < 101; ++i)
        pool.setObject(picture(), "k" + std::to_string(i));
    // The 101st store found only 100 entries, so nothing was drained yet.
    EXPECT_EQ(pool.count(), 101u);
    pool.setObject(picture(), "last");
    // The next store finds 101 and drains. All of them are unread and go in the same pass, so
    // twenty is where the passes stop and not a number that is kept: only the new picture remains.
    EXPECT_EQ(pool.count(), 1u);

    // Read counts and ages decide, pass by pass.
    ZQCCachePool aged(0);
    // Each lookup raises the entry's read count, so reads sets how well the entry withstands the
    // drain.
    auto store = [&](const std::string& key, int reads) {
        aged.setObject(picture(), key);
        for (int r = 0; r < reads; ++r)
            aged.objectForKey(key);
    };
    store("old-favourite", 5);
    // Ages only the favourite stored so far, taking it past 180 s while the entries that follow
    // stay new.
    time_.advance(200);
    for (int i = 0; i < 19; ++i)
        store("heavy" + std::to_string(i), 10);
    for (int i = 0; i < 11; ++i)
        store("four" + std::to_string(i), 4);
    for (int i = 0; i < 70; ++i)
        store("unread" + std::to_string(i), 0);
    // 1 + 19 + 11 + 70 makes 101, just enough for the next store to drain. The count then goes
    // from 101 to 31, 30 and 19, and the new picture makes it 20.
    ASSERT_EQ(aged.count(), 101u);
    aged.setObject(picture(), "trigger");
    // Pass 0 takes the unread, pass 2 the old favourite (older than 180 s),
    // pass 3 those read four times; the nineteen others and the new one stay.
    EXPECT_EQ(aged.count(), 20u);
    EXPECT_FALSE(aged.objectForKey("old-favourite"));
    EXPECT_FALSE(aged.objectForKey("four0"));
    EXPECT_TRUE(aged.objectForKey("heavy0"));
    EXPECT_TRUE(aged.objectForKey("trigger"));
}

TEST_F(ZQCCachePoolTest, FacadeLevelsAndMemoryWarnings) {
    auto disk = std::make_shared<MemoryDiskLevel>();
    ZQCDiskCache::install(disk);
    auto cache = ZQCCache::sharedInstance();
    auto image = picture();
    // Type 1 goes to the disk level as well as to memory, while type 0 stays in memory.
    cache->setObject(image, "net", 1);
    cache->setObject(image, "local", 0);
    EXPECT_EQ(disk->stored.count("net"), 1u);
    EXPECT_EQ(disk->stored.count("local"), 0u);
    // An unknown type is ignored without an error, and asking for it again finds nothing.
    cache->setObject(image, "other type", 7);
    EXPECT_FALSE(cache->objectForKey("other type", 7));

    // Removing a network picture leaves its disk copy.
    cache->removeObjectForKey("net", 1);
    // The memory entry has just been removed, so this answer comes from the disk level.
    EXPECT_EQ(cache->objectForKey("net", 1), image);
    // Type 1 empties the picture pool, not the network one.
    cache->setObject(image, "net", 1);
    cache->removeAllObjectsWithCacheType(1);
    EXPECT_FALSE(cache->objectForKey("local", 0));
    // Asks the pool directly, because the facade could answer from disk and hide an emptied pool.
    EXPECT_EQ(cache->memoryCache().netImageCachePool().objectForKey("net"), image);

    auto images = ZQCImageCache::sharedInstance();
    images->setObject(image, "skin");
    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidReceiveMemoryWarningNotification);
    EXPECT_FALSE(images->objectForKey("skin"));
}

TEST_F(ZQCCachePoolTest, NetworkPicturesAreFetchedOnlyFromWebAddresses) {
    std::vector<std::string> fetched;
    // Notes each address before answering, so failed fetches are counted too.
    ZQCNetImageCache::setFetchForTesting([&](const std::string& url) {
        fetched.push_back(url);
        return url.ends_with("missing") ? nullptr : picture();
    });
    auto cache = ZQCNetImageCache::sharedInstance();
    std::map<std::string, bool> answered;
    auto block = [&](ZQCNetImageCache&, const std::string& key, ZQCCachePool::Object image) {
        answered[key] = image != nullptr;
    };
    // The scheme is matched without regard to case, so HTTP is fetched; file, ftp and a bare path
    // are not.
    for (const char* key : {"https://img.example.com/a.jpg", "HTTP://img.example.com/b.jpg", "file:///etc/passwd",
                            "ftp://example.com/c", "/tmp/local.png", "https://img.example.com/missing"})
        cache->objectForKey(key, block);
    EXPECT_EQ(fetched, (std::vector<std::string>{"https://img.example.com/a.jpg", "HTTP://img.example.com/b.jpg",
                                                 "https://img.example.com/missing"}));
    EXPECT_TRUE(answered["https://img.example.com/a.jpg"]);
    EXPECT_FALSE(answered["file:///etc/passwd"]);
    EXPECT_FALSE(answered["https://img.example.com/missing"]);
    // A fetched picture is kept: the next ask does not fetch.
    cache->objectForKey("https://img.example.com/a.jpg", block);
    // Still the three fetches from the loop above.
    EXPECT_EQ(fetched.size(), 3u);
}

} // namespace
