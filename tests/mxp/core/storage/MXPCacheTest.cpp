#include "mxp/core/storage/MXPCache.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPImageObject.h"
#include "mxp/core/storage/MXPStorage.h"
#include "mxp/core/storage/StorageTestHome.h"
#include "platform/ui/application/ApplicationNotifications.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/image/Image.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Unsaveable : base::Object {
    std::optional<std::string> text;
    BASE_OBJECT(Unsaveable, base::Object, text)
};

class MXPCacheTest : public testing::Test {
protected:
    MXPCacheTest() {
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { warnings_.push_back(record.message); });
    }
    ~MXPCacheTest() override { MXPSetLogHandlerForTesting(nullptr); }

    static std::shared_ptr<base::Dictionary> record(const std::string& nameSpace) {
        return MXPConfig(nameSpace).dictionaryForKey(MXPCache::kConfigKey);
    }
    static std::vector<std::string> listed() {
        std::vector<std::string> names;
        auto list = MXPCache::allNameSpaces();
        for (const auto& item : *list)
            names.push_back(item.stringOr());
        return names;
    }
    bool fileExists(const std::string& nameSpace, const std::string& key) const {
        return base::FileManager::exists(home_.documents() / MXPExtension::MD5(nameSpace) / MXPExtension::MD5(key));
    }

    zqtest::StorageTestHome home_;
    zqtest::VirtualTime time_;
    std::vector<std::string> warnings_;
};

TEST_F(MXPCacheTest, SettingsRecordOfANewAndARecreatedNamespace) {
    MXPCache first("GameDetailNameSpace", kMXPCacheFileOnly);
    EXPECT_EQ(record("GameDetailNameSpace")->entries(),
              base::Dictionary::create({{MXPCache::kDiskExpiredTimeKey, 3600}, {MXPCache::kPolicyKey, 1}})->entries());
    EXPECT_EQ(first.getMemoryCapacity(), 0u);

    MXPCache again("GameDetailNameSpace", kMXPCacheMemoryAndFile);
    EXPECT_EQ(record("GameDetailNameSpace")->entries(),
              base::Dictionary::create({{MXPCache::kMemoryCapacityKey, 1000}, {MXPCache::kDiskExpiredTimeKey, 3600}})
                  ->entries());
    EXPECT_EQ(again.getMemoryCapacity(), 1000u);
    EXPECT_EQ(again.getDiskExpiredTime(), 3600u);
    for (int i = 0; i <= 1000; ++i)
        again.setObj(i, "k" + std::to_string(i));
    EXPECT_FALSE(again.existCacheForKeyInMemory("k0")) << "the memory level holds 1000 items";
    EXPECT_TRUE(again.existCacheForKeyInMemory("k1000"));
}

TEST_F(MXPCacheTest, RecordWithoutEntriesTakesTheDefaults) {
    ASSERT_TRUE(MXPConfig("apiStatCacheKey").setObject(base::Dictionary::create(), MXPCache::kConfigKey).ok());
    MXPCache cache("apiStatCacheKey", kMXPCacheFileOnly);
    EXPECT_EQ(cache.getMemoryCapacity(), 1000u);
    EXPECT_EQ(cache.getDiskExpiredTime(), 10800u);
}

TEST_F(MXPCacheTest, MemoryOnlyCacheHasNoDiskSettings) {
    MXPCache cache("MemoryOnly", kMXPCacheMemoryOnly);
    cache.setDiskExpiredTime(99);
    EXPECT_EQ(cache.getDiskExpiredTime(), 0u);
    EXPECT_TRUE(record("MemoryOnly")->empty());
    EXPECT_TRUE(base::FileManager::isDirectory(home_.documents() / MXPExtension::MD5("MemoryOnly")));
    cache.setMemoryCapacity(5);
    EXPECT_EQ(record("MemoryOnly")->get(MXPCache::kMemoryCapacityKey), base::Value(5));
}

TEST_F(MXPCacheTest, LevelsAnswerByPolicy) {
    MXPStorage files("Levels", kMXPStorageTypeFile);
    ASSERT_TRUE(files.saveString("on disk", "disk").ok());

    MXPCache memoryOnly("Levels", kMXPCacheMemoryOnly);
    EXPECT_FALSE(memoryOnly.existCacheForKeyOnDisk("disk"));
    EXPECT_TRUE(memoryOnly.objectForKey("disk").isNothing());

    MXPCache fileOnly("Levels", kMXPCacheFileOnly);
    EXPECT_TRUE(fileOnly.existCacheForKey("disk"));
    EXPECT_EQ(fileOnly.objectForKey("disk"), base::Value("on disk"));
    EXPECT_FALSE(fileOnly.existCacheForKeyInMemory("disk"));
    EXPECT_TRUE(fileOnly.objectForKeyOnlyInMemory("disk").isNothing());

    MXPCache both("Levels", kMXPCacheMemoryAndFile);
    EXPECT_FALSE(both.existCacheForKeyInMemory("disk"));
    EXPECT_EQ(both.objectForKey("disk"), base::Value("on disk"));
    EXPECT_TRUE(both.existCacheForKeyInMemory("disk"));
    ASSERT_TRUE(files.removeDataForKey("disk").ok());
    EXPECT_EQ(both.objectForKey("disk"), base::Value("on disk")) << "the second read is served from memory";
}

TEST_F(MXPCacheTest, AsynchronousLookupsAnswerFromMemoryAtOnceAndFromDiskOnMain) {
    MXPStorage files("Async", kMXPStorageTypeFile);
    ASSERT_TRUE(files.saveString("on disk", "disk").ok());
    MXPCache both("Async", kMXPCacheMemoryAndFile);
    both.setObj("in memory", "memory");

    std::vector<std::string> answers;
    auto note = [&](bool found, base::Value object) {
        answers.push_back((found ? "found " : "missing ") + object.stringOr());
    };
    both.objectForKey("memory", note);
    EXPECT_EQ(answers, std::vector<std::string>{"found in memory"});
    both.objectForKey("disk", note);
    both.objectForKey("none", note);
    EXPECT_EQ(answers.size(), 1u);
    time_.runUntilIdle();
    EXPECT_EQ(answers, (std::vector<std::string>{"found in memory", "found on disk", "missing "}));
    EXPECT_TRUE(both.existCacheForKeyInMemory("disk"));
}

TEST_F(MXPCacheTest, FileLevelKeepsEachKindItCanSave) {
    MXPCache cache("Kinds", kMXPCacheFileOnly);
    auto bitmap = ui::Bitmap::create(3, 2);
    bitmap->fill(ui::Color::rgb255(0, 0, 255));
    struct Case {
        const char* key;
        base::Value object;
        uint32_t tag;
    } const kCases[] = {
        {"data", base::Data{1, 2}, 1},
        {"string", "text", 4},
        {"array", base::Array::create({1, 2}), 2},
        {"dictionary", base::Dictionary::create({{"a", 1}}), 3},
        {"image", std::make_shared<MXPImageObject>(ui::Image::create(std::move(*bitmap))), 5},
        {"number", 7, 6},
        {"date", base::Date::fromUnixSeconds(1000), 6},
    };
    for (const auto& c : kCases)
        cache.setObj(c.object, c.key);
    time_.runUntilIdle();
    MXPStorage files("Kinds", kMXPStorageTypeFile);
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        auto stored = files.dataForKey(c.key).ensureOk();
        ASSERT_TRUE(stored && stored->size() >= 4);
        EXPECT_EQ((*stored)[0], c.tag);
        auto read = cache.objectForKey(c.key);
        if (c.tag == 5)
            EXPECT_EQ(read.objectAs<MXPImageObject>()->image()->pixelWidth(), 3);
        else
            EXPECT_EQ(read, c.object);
    }
    EXPECT_TRUE(warnings_.empty());
}

TEST_F(MXPCacheTest, UnsaveableObjectsStayInMemoryOnly) {
    MXPCache cache("Unsaveable", kMXPCacheMemoryAndFile);
    auto object = std::make_shared<Unsaveable>();
    cache.setObj(object, "k");
    time_.runUntilIdle();
    EXPECT_EQ(warnings_, std::vector<std::string>{"can't save this type of obj"});
    EXPECT_TRUE(cache.existCacheForKeyInMemory("k"));
    EXPECT_FALSE(cache.existCacheForKeyOnDisk("k"));

    cache.setObj(base::Value(), "absent");
    EXPECT_FALSE(cache.existCacheForKey("absent"));
}

TEST_F(MXPCacheTest, RemovalsReachBothLevels) {
    MXPCache cache("Removals", kMXPCacheMemoryAndFile);
    cache.setObj("a", "a");
    cache.setObj("b", "b");
    time_.runUntilIdle();
    cache.removeObjcetForKey("a");
    EXPECT_FALSE(cache.existCacheForKeyInMemory("a"));
    time_.runUntilIdle();
    EXPECT_FALSE(fileExists("Removals", "a"));

    cache.removeObjcetForKeyOnlyInMemory("b");
    EXPECT_TRUE(cache.existCacheForKeyOnDisk("b"));
    cache.setObj("b", "b");
    cache.removeAll();
    EXPECT_FALSE(cache.existCacheForKeyInMemory("b"));
    time_.runUntilIdle();
    EXPECT_FALSE(base::FileManager::exists(home_.documents() / MXPExtension::MD5("Removals")));
}

TEST_F(MXPCacheTest, MemoryCostLimitDropsEarlierItems) {
    MXPCache cache("Cost", kMXPCacheMemoryOnly);
    cache.setMemoryTotalCost(10);
    cache.setObj("x", "x", 6);
    cache.setObj("y", "y", 6);
    EXPECT_FALSE(cache.existCacheForKeyInMemory("x"));
    EXPECT_TRUE(cache.existCacheForKeyInMemory("y"));
    EXPECT_TRUE(record("Cost")->empty()) << "the cost limit is not recorded";
}

TEST_F(MXPCacheTest, NamespaceListKeepsEachNamespaceOnce) {
    MXPCache::addNameSpaceToAllCache("one");
    MXPCache::addNameSpaceToAllCache("one");
    MXPCache two("two", kMXPCacheFileOnly);
    MXPCache three("three", kMXPCacheFileOnly);
    three.setObj("v", "k");
    time_.runUntilIdle();
    EXPECT_EQ(listed(), (std::vector<std::string>{"one", "two", "three"}));

    MXPCache::removeNameSpace("three");
    EXPECT_EQ(listed(), (std::vector<std::string>{"one", "two"}));
    EXPECT_FALSE(fileExists("three", "k"));

    two.setObj("v", "k");
    time_.runUntilIdle();
    MXPCache::removeAllNameSpaces();
    EXPECT_TRUE(listed().empty());
    EXPECT_FALSE(fileExists("two", "k"));
}

TEST_F(MXPCacheTest, MemoryWarningEmptiesEveryMemoryLevel) {
    MXPCache first("WarnA", kMXPCacheMemoryOnly);
    MXPCache second("WarnB", kMXPCacheMemoryAndFile);
    first.setObj(1, "k");
    second.setObj(2, "k");
    time_.runUntilIdle();
    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidReceiveMemoryWarningNotification);
    EXPECT_FALSE(first.existCacheForKeyInMemory("k"));
    EXPECT_FALSE(second.existCacheForKeyInMemory("k"));
    EXPECT_TRUE(second.existCacheForKeyOnDisk("k"));
}

TEST_F(MXPCacheTest, BackgroundEmptiesMemoryAndSweepsIdleFiles) {
    MXPCache cache("Background", kMXPCacheMemoryAndFile);
    cache.setDiskExpiredTime(60);
    cache.setObj("old", "old");
    time_.runUntilIdle();
    time_.advance(61);
    cache.setObj("fresh", "fresh");
    time_.runUntilIdle();
    // Listed, but its record is gone: forgotten, files left alone.
    MXPCache forgotten("Forgotten", kMXPCacheFileOnly);
    forgotten.setObj("v", "k");
    time_.runUntilIdle();
    MXPConfig("Forgotten").removeObjectForKey(MXPCache::kConfigKey);

    base::NotificationCenter::defaultCenter().post(ui::kApplicationDidEnterBackgroundNotification);
    EXPECT_FALSE(cache.existCacheForKeyInMemory("fresh"));
    time_.runUntilIdle();
    EXPECT_FALSE(fileExists("Background", "old"));
    EXPECT_TRUE(fileExists("Background", "fresh"));
    EXPECT_TRUE(fileExists("Forgotten", "k"));
    EXPECT_EQ(listed(), std::vector<std::string>{"Background"});
}

TEST_F(MXPCacheTest, MemoryOnlyCacheOverAFileNamespaceDoesNotGetItsFilesSwept) {
    MXPCache files("SharedName", kMXPCacheFileOnly);
    files.setObj("v", "k");
    time_.runUntilIdle();
    MXPCache memory("SharedName", kMXPCacheMemoryOnly);
    EXPECT_TRUE(record("SharedName")->empty());
    time_.advance(1);
    MXPCache::cleanFileCache();
    time_.runUntilIdle();
    EXPECT_TRUE(fileExists("SharedName", "k"));
    EXPECT_EQ(listed(), std::vector<std::string>{"SharedName"});
}

TEST_F(MXPCacheTest, SharedCacheHasBothLevels) {
    auto shared = MXPCache::sharedCache();
    EXPECT_EQ(shared, MXPCache::sharedCache());
    EXPECT_EQ(shared->nameSpace(), "default_cache");
    EXPECT_EQ(shared->cacheStoragePolicy(), kMXPCacheMemoryAndFile);
}

} // namespace
