#include "mxp/core/storage/MXPStorageFileInner.h"
#include "mxp/core/storage/MXPStorageMemoryInner.h"
#include "mxp/core/storage/MXPStorageSqliteInner.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/storage/MXPStorage.h"
#include "mxp/core/storage/StorageTestHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"
#include "support/TestValues.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <sys/xattr.h>

#include <array>
#include <cerrno>
#include <functional>
#include <string>

using zqtest::bytes;

namespace {

// The frame in front of every value file: magic, length and CRC-32.
constexpr size_t kFrameSize = 8 + 8 + 4;

class MXPStorageEnginesTest : public testing::Test {
protected:
    base::SqliteDatabase openDatabase() { return base::SqliteDatabase::open(home_.documents() / "data.db").ensureOk(); }
    int64_t rowCount(const std::string& sql) {
        auto database = openDatabase();
        auto statement = database.prepare(sql).ensureOk();
        EXPECT_TRUE(statement.step().ensureOk());
        return statement.columnInt64(0);
    }

    zqtest::StorageTestHome home_;
};

TEST_F(MXPStorageEnginesTest, FileEnginesOfOneNamespaceShareItsHashedFolder) {
    MXPStorageFileInner first("MultiImageTemp");
    MXPStorageFileInner second("MultiImageTemp");
    auto folder = first.getStoragePath();
    EXPECT_EQ(folder, second.getStoragePath());
    EXPECT_EQ(folder, home_.documents() / MXPExtension::MD5("MultiImageTemp"));
    EXPECT_EQ(folder.filename().string().size(), 32u);
    EXPECT_TRUE(base::FileManager::isDirectory(folder));

    ASSERT_TRUE(first.saveObject(bytes("v"), "key").ok());
    // The value's bytes end the file, behind their frame.
    auto file = base::FileManager::readFile(folder / MXPExtension::MD5("key")).ensureOk();
    EXPECT_EQ(file.size(), kFrameSize + 1);
    EXPECT_EQ(file.back(), 'v');
    EXPECT_TRUE(second.existObjectForKey("key"));
    EXPECT_EQ(second.loadObjectForKey("key").ensureOk(), bytes("v"));
    ASSERT_TRUE(second.saveObject({}, "key").ok());
    EXPECT_EQ(first.loadObjectForKey("key").ensureOk(), base::Data{});
}

TEST_F(MXPStorageEnginesTest, CleaningRemovesTheFolderAndTheNextSaveMakesItAgain) {
    MXPStorageFileInner engine("Clean");
    ASSERT_TRUE(engine.saveObject(bytes("v"), "k").ok());
    ASSERT_TRUE(MXPStorageFileInner::cleanNameSpace("Clean").ok());
    EXPECT_FALSE(base::FileManager::exists(engine.getStoragePath()));
    EXPECT_FALSE(engine.loadObjectForKey("k").ensureOk());
    ASSERT_TRUE(engine.saveObject(bytes("w"), "k").ok());
    EXPECT_EQ(engine.loadObjectForKey("k").ensureOk(), bytes("w"));
}

TEST_F(MXPStorageEnginesTest, ExpirySweepRemovesFilesNeitherWrittenNorReadWithinTheExpiry) {
    zqtest::VirtualTime time;
    MXPStorageFileInner engine("Expiry");
    ASSERT_TRUE(engine.saveObject(bytes("read"), "read recently").ok());
    ASSERT_TRUE(engine.saveObject(bytes("idle"), "idle").ok());
    time.advance(60);
    ASSERT_TRUE(engine.loadObjectForKey("read recently").ensureOk());
    ASSERT_TRUE(engine.saveObject(bytes("new"), "written recently").ok());
    time.advance(30);

    MXPStorageFileInner::cleanExpiredFiles("Expiry", 60.0);
    time.runUntilIdle();
    EXPECT_TRUE(engine.existObjectForKey("read recently"));
    EXPECT_TRUE(engine.existObjectForKey("written recently"));
    EXPECT_FALSE(engine.existObjectForKey("idle"));

    // A missing expiry counts as none at all.
    time.advance(1);
    MXPStorageFileInner::cleanExpiredFiles("Expiry", std::nullopt);
    time.runUntilIdle();
    EXPECT_FALSE(engine.existObjectForKey("read recently"));
    EXPECT_FALSE(engine.existObjectForKey("written recently"));
}

TEST_F(MXPStorageEnginesTest, AReadMovesAFileDateOnlyWhenItIsASecondOrMoreOld) {
    zqtest::VirtualTime time;
    MXPStorageFileInner engine("Stamp");
    ASSERT_TRUE(engine.saveObject(bytes("v"), "k").ok());
    const auto path = engine.getFullPathForKey("k");
    const double saved = base::FileManager::modificationDate(path).ensureOk().unixSeconds();

    time.advance(0.5);
    ASSERT_TRUE(engine.loadObjectForKey("k").ensureOk());
    EXPECT_NEAR(base::FileManager::modificationDate(path).ensureOk().unixSeconds(), saved, 1e-3);

    time.advance(1);
    ASSERT_TRUE(engine.loadObjectForKey("k").ensureOk());
    EXPECT_NEAR(base::FileManager::modificationDate(path).ensureOk().unixSeconds(), saved + 1.5, 1e-3);
}

TEST_F(MXPStorageEnginesTest, EnginesSplitABlockAfterItsHead) {
    MXPStorageFileInner files("Split");
    MXPStorageSqliteInner rows("Split");
    for (MXPStorageProtocolInner* engine :
         {static_cast<MXPStorageProtocolInner*>(&files), static_cast<MXPStorageProtocolInner*>(&rows)}) {
        ASSERT_TRUE(engine->saveObject(bytes("tag!payload"), "whole").ok());
        ASSERT_TRUE(engine->saveObject(bytes("tag!"), "head only").ok());
        ASSERT_TRUE(engine->saveObject(bytes("ta"), "short").ok());
        std::array<uint8_t, 4> head{};
        EXPECT_EQ(engine->loadObjectAfterHead("whole", head).ensureOk(), bytes("payload"));
        EXPECT_EQ(head, (std::array<uint8_t, 4>{'t', 'a', 'g', '!'}));
        head = {};
        EXPECT_EQ(engine->loadObjectAfterHead("head only", head).ensureOk(), bytes(""));
        EXPECT_EQ(head, (std::array<uint8_t, 4>{'t', 'a', 'g', '!'}));
        EXPECT_FALSE(engine->loadObjectAfterHead("short", head).ensureOk());
        EXPECT_FALSE(engine->loadObjectAfterHead("missing", head).ensureOk());
        // The whole block still reads as it was saved.
        EXPECT_EQ(engine->loadObjectForKey("whole").ensureOk(), bytes("tag!payload"));
    }
}

// A value file cut short or changed on disk reads as missing with an error
// and a warning, never as another value; a file saved before values were
// framed reads as it is.
TEST_F(MXPStorageEnginesTest, ADamagedValueFileIsReportedAndReadsAsMissing) {
    MXPStorageFileInner engine("Damage");
    struct Case {
        const char* name;
        std::function<void(base::Data&)> damage;
    };
    const Case kCases[] = {
        {"a flipped payload bit",
         [](base::Data& b) {
             b[b.size() - 3] ^= 0x10;
         }},
        {"a flipped length bit",
         [](base::Data& b) {
             b[9] ^= 0x01;
         }},
        {"a flipped checksum bit",
         [](base::Data& b) {
             b[17] ^= 0x80;
         }},
        {"cut short",
         [](base::Data& b) {
             b.resize(b.size() - 5);
         }},
        {"cut inside the frame",
         [](base::Data& b) {
             b.resize(kFrameSize - 2);
         }},
        {"grown",
         [](base::Data& b) {
             b.push_back(0);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(engine.saveObject(bytes("tag!a payload of some length"), "k").ok());
        auto file = base::FileManager::readFile(engine.getFullPathForKey("k")).ensureOk();
        c.damage(file);
        ASSERT_TRUE(base::FileManager::writeFileAtomically(engine.getFullPathForKey("k"), file).ok());
        testing::internal::CaptureStderr();
        auto whole = engine.loadObjectForKey("k");
        std::array<uint8_t, 4> head{};
        auto split = engine.loadObjectAfterHead("k", head);
        std::string said = testing::internal::GetCapturedStderr();
        ASSERT_FALSE(whole.ok());
        EXPECT_EQ(whole.error().code(), kMXPStorageErrorDamaged);
        ASSERT_FALSE(split.ok());
        EXPECT_NE(said.find("is damaged"), std::string::npos) << said;
    }

    // Written before frames: the bytes as they are, split at the head too.
    ASSERT_TRUE(base::FileManager::writeFileAtomically(engine.getFullPathForKey("old"), bytes("tag!an older value")));
    EXPECT_EQ(engine.loadObjectForKey("old").ensureOk(), bytes("tag!an older value"));
    std::array<uint8_t, 4> head{};
    EXPECT_EQ(engine.loadObjectAfterHead("old", head).ensureOk(), bytes("an older value"));
    EXPECT_EQ(head, (std::array<uint8_t, 4>{'t', 'a', 'g', '!'}));
    ASSERT_TRUE(base::FileManager::writeFileAtomically(engine.getFullPathForKey("old short"), bytes("ta")));
    EXPECT_FALSE(engine.loadObjectAfterHead("old short", head).ensureOk());
}

TEST_F(MXPStorageEnginesTest, SqliteKeepsOneRowPerKeyWithOrWithoutTheUniqueIndex) {
    // Only the first table of a file gets the index named "key".
    for (const char* nameSpace : {"sync", "TipsManager"}) {
        SCOPED_TRACE(nameSpace);
        MXPStorageSqliteInner engine(nameSpace);
        ASSERT_TRUE(engine.saveObject(bytes("one"), "k").ok());
        ASSERT_TRUE(engine.saveObject(bytes("two"), "k").ok());
        EXPECT_EQ(rowCount(std::string("SELECT count(*) FROM ") + nameSpace + " WHERE key = 'k'"), 1);
        EXPECT_EQ(engine.loadObjectForKey("k").ensureOk(), bytes("two"));
    }
    EXPECT_EQ(
        rowCount("SELECT count(*) FROM sqlite_master WHERE type = 'index' AND name = 'key' AND tbl_name = 'sync'"), 1);
    // The tables and the index are made by the service's statement texts,
    // the table named unquoted (SQLite keeps them without "IF NOT EXISTS").
    EXPECT_EQ(rowCount("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND sql = "
                       "'CREATE TABLE TipsManager (key TEXT, value BLOB)'"),
              1);
    EXPECT_EQ(rowCount("SELECT count(*) FROM sqlite_master WHERE sql = 'CREATE UNIQUE INDEX key ON sync(key)'"), 1);
}

TEST_F(MXPStorageEnginesTest, SqliteCleanEmptiesTheTableAndKeepsIt) {
    MXPStorageSqliteInner engine("sync");
    ASSERT_TRUE(engine.saveObject(bytes("v"), "a").ok());
    ASSERT_TRUE(engine.saveObject(bytes("w"), "b").ok());
    ASSERT_TRUE(MXPStorageSqliteInner::cleanNameSpace("sync").ok());
    EXPECT_EQ(rowCount("SELECT count(*) FROM sync"), 0);
    EXPECT_FALSE(engine.existObjectForKey("a"));
    ASSERT_TRUE(engine.removeObjectForKey("a").ok());
}

TEST_F(MXPStorageEnginesTest, NamespacesThatAreNotIdentifiersNeitherChangeSqlNorLoseData) {
    MXPStorageSqliteInner victim("x");
    ASSERT_TRUE(victim.saveObject(bytes("safe"), "k").ok());
    struct Case {
        const char* name;
        const char* nameSpace;
    } const kCases[] = {
        {"statement", "a; DROP TABLE x"},
        {"quote", "x\"; DROP TABLE x; --"},
        {"comment", "x --"},
        {"leading digit", "1abc"},
        {"empty", ""},
        {"non-ASCII", "提示"},
        // Plain identifiers, but words SQL reserves.
        {"keyword", "order"},
        {"column keyword", "key"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        MXPStorageSqliteInner engine(c.nameSpace);
        EXPECT_EQ(MXPStorageSqliteInner::tableName(c.nameSpace), "mxp_" + MXPExtension::MD5(c.nameSpace));
        ASSERT_TRUE(engine.saveObject(bytes(c.name), "k").ok());
        EXPECT_EQ(engine.loadObjectForKey("k").ensureOk(), bytes(c.name));
        ASSERT_TRUE(MXPStorageSqliteInner::cleanNameSpace(c.nameSpace).ok());
        EXPECT_FALSE(engine.existObjectForKey("k"));
        EXPECT_EQ(victim.loadObjectForKey("k").ensureOk(), bytes("safe"));
    }
    EXPECT_EQ(MXPStorageSqliteInner::tableName("sync"), "sync");
}

TEST_F(MXPStorageEnginesTest, BackupExclusionNeedsAnExistingPathOnALaterSystem) {
    struct Case {
        const char* version;
        int64_t number;
        bool supported;
    } const kCases[] = {
        {"4.3.5", 40305, false},  {"5", 50000, false},    {"5.0", 50000, false},
        {"5.0.0", 50000, false},  {"5.0.1", 50001, true}, {"5.1", 50100, true},
        {"6.1.3.9", 60103, true}, {"10.0", 100000, true}, {"", 0, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.version);
        EXPECT_EQ(MXPStorageFileInner::systemVersionNumber(c.version), c.number);
        EXPECT_EQ(MXPStorageFileInner::systemSupportsBackupExclusion(c.version), c.supported);
    }

    EXPECT_FALSE(MXPStorageFileInner::addSkipBackupAttributeToItemAtURL(""));
    EXPECT_FALSE(MXPStorageFileInner::addSkipBackupAttributeToItemAtURL((home_.documents() / "none").string()));
    MXPStorageFileInner engine("Marked");
    auto folder = engine.getStoragePath().string();
    EXPECT_TRUE(MXPStorageFileInner::addSkipBackupAttributeToItemAtURL(folder));
    char value[4] = {};
    ssize_t size = ::getxattr(folder.c_str(), base::FileManager::kBackupExclusionAttribute, value, sizeof value);
    if (size < 0 && errno == ENOTSUP)
        GTEST_SKIP() << "the temporary folder keeps no user attributes";
    ASSERT_EQ(size, 1) << "the engine marks its folder when made";
    EXPECT_EQ(value[0], 1);
}

TEST_F(MXPStorageEnginesTest, MemoryEngineLimitsCountAndCost) {
    auto engine = MXPStorageMemoryInner::create("Memory");
    engine->setMemoryCapacity(2);
    engine->saveObject("a", "a");
    engine->saveObject("b", "b");
    EXPECT_EQ(engine->loadObjectForKey("a"), base::Value("a")); // "b" is now the least recent
    engine->saveObject("c", "c");
    EXPECT_TRUE(engine->existObjectForKey("a"));
    EXPECT_FALSE(engine->existObjectForKey("b"));
    EXPECT_TRUE(engine->existObjectForKey("c"));

    engine->setMemoryCapacity(0);
    EXPECT_EQ(engine->getMemoryCapacity(), 0u);
    for (int i = 0; i < 50; ++i)
        engine->saveObject(i, std::to_string(i));
    EXPECT_TRUE(engine->existObjectForKey("0")) << "0 removes the count limit";

    engine->removeAll();
    engine->setMemoryTotalCost(10);
    engine->saveObject("x", "x", 6);
    engine->saveObject("y", "y", 6);
    EXPECT_FALSE(engine->existObjectForKey("x"));
    EXPECT_TRUE(engine->existObjectForKey("y"));
    engine->saveObject("y", "y", 2);
    engine->saveObject("z", "z", 8);
    EXPECT_TRUE(engine->existObjectForKey("y")) << "replacing a key gives back its old cost";
    EXPECT_TRUE(engine->existObjectForKey("z"));
}

TEST_F(MXPStorageEnginesTest, CleanAllMemoryReachesTheNewestEngineOfEachNamespace) {
    auto older = MXPStorageMemoryInner::create("Shared");
    older->saveObject(1, "k");
    auto newer = MXPStorageMemoryInner::create("Shared");
    EXPECT_FALSE(newer->existObjectForKey("k")) << "a new engine starts empty";
    newer->saveObject(2, "k");
    auto other = MXPStorageMemoryInner::create("Other");
    other->saveObject(3, "k");

    MXPStorageMemoryInner::cleanAllMemory();
    EXPECT_FALSE(newer->existObjectForKey("k"));
    EXPECT_FALSE(other->existObjectForKey("k"));
    EXPECT_TRUE(older->existObjectForKey("k"));
}

} // namespace
