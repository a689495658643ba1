#include "mxp/core/storage/MXPStorageSqliteInner.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPStorageSqliteConnection.h"
#include "mxp/core/storage/StorageTestHome.h"
#include "platform/base/FileManager.h"
#include "platform/base/SqliteDatabase.h"
#include "support/TestValues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

using zqtest::bytes;

namespace {

// Enough rows of a kilobyte to spread the table over dozens of pages.
constexpr int kFilledRows = 200;

std::string filledKey(int i) {
    return "key" + std::to_string(i);
}

base::Data filledValue(int i) {
    return base::Data(1000, static_cast<uint8_t>(i));
}

void overwriteBytes(const std::filesystem::path& file, uint64_t offset, uint64_t count) {
    std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
    stream.seekp(static_cast<std::streamoff>(offset));
    std::string garbage(count, '\xa5');
    stream.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    ASSERT_TRUE(stream.good()) << file;
}

uint64_t pageSizeOf(const std::filesystem::path& file) {
    auto header = base::FileManager::readFile(file).ensureOk();
    // Big-endian at offset 16; 1 stands for 65536.
    uint64_t size = (uint64_t{header.at(16)} << 8) | header.at(17);
    return size == 1 ? 65536 : size;
}

class MXPStorageSqliteRecoveryTest : public testing::Test {
protected:
    MXPStorageSqliteRecoveryTest() {
        MXPSetLogHandlerForTesting([this](const MXPLogRecord& record) { warnings_.push_back(record.message); });
    }
    ~MXPStorageSqliteRecoveryTest() override { MXPSetLogHandlerForTesting(nullptr); }

    // Fills the namespace "sync" and closes the database, as the end of a
    // run does.
    static void fill() {
        MXPStorageSqliteInner engine("sync");
        for (int i = 0; i < kFilledRows; ++i)
            ASSERT_TRUE(engine.saveObject(filledValue(i), filledKey(i)).ok());
        zqtest::StorageTestHome::restart();
    }

    // Reads every filled key; returns how many still hold their value.
    static int readBack(MXPStorageSqliteInner& engine) {
        int found = 0;
        for (int i = 0; i < kFilledRows; ++i) {
            auto loaded = engine.loadObjectForKey(filledKey(i));
            found += loaded.ok() && loaded.value() == filledValue(i);
        }
        return found;
    }

    bool warnedOfDamage() const {
        return std::any_of(warnings_.begin(), warnings_.end(),
                           [](const std::string& warning) { return warning.find("damaged") != std::string::npos; });
    }

    std::vector<std::string> warnings_;
};

TEST_F(MXPStorageSqliteRecoveryTest, ADamagedFileIsMovedAsideAndTheStorageStartsEmpty) {
    using Damage = std::function<void(const std::filesystem::path&)>;
    struct Case {
        const char* name;
        Damage damage;
    };
    const Case kCases[] = {
        {"header overwritten",
         [](const auto& file) {
             overwriteBytes(file, 0, 100);
         }},
        {"truncated to a few bytes",
         [](const auto& file) {
             std::filesystem::resize_file(file, 8);
         }},
        {"truncated to half",
         [](const auto& file) {
             std::filesystem::resize_file(file, std::filesystem::file_size(file) / 2);
         }},
        {"a garbled page in the middle",
         [](const auto& file) {
             uint64_t pageSize = pageSizeOf(file);
             uint64_t pages = std::filesystem::file_size(file) / pageSize;
             ASSERT_GT(pages, 20u);
             overwriteBytes(file, pages / 2 * pageSize, pageSize);
         }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        warnings_.clear();
        zqtest::StorageTestHome home;
        const auto file = home.documents() / "data.db";
        fill();
        c.damage(file);

        {
            MXPStorageSqliteInner engine("sync");
            // The read that meets the damage starts afresh; every read after
            // it finds nothing.
            readBack(engine);
            EXPECT_EQ(readBack(engine), 0);
            ASSERT_TRUE(engine.saveObject(bytes("new"), "new").ok());
        }
        EXPECT_TRUE(warnedOfDamage());
        EXPECT_TRUE(base::FileManager::exists(home.documents() / "data-damaged-1.db"));

        zqtest::StorageTestHome::restart();
        MXPStorageSqliteInner reopened("sync");
        EXPECT_EQ(reopened.loadObjectForKey("new").ensureOk(), bytes("new"));
        EXPECT_EQ(readBack(reopened), 0);
    }
}

TEST_F(MXPStorageSqliteRecoveryTest, AnIntactFileIsKept) {
    zqtest::StorageTestHome home;
    fill();
    MXPStorageSqliteInner engine("sync");
    EXPECT_EQ(readBack(engine), kFilledRows);
    EXPECT_FALSE(warnedOfDamage());
    EXPECT_EQ(base::FileManager::contentsOfDirectory(home.documents()).ensureOk(), std::vector<std::string>{"data.db"});
}

TEST_F(MXPStorageSqliteRecoveryTest, ALockedFileFailsTheCallAndIsKept) {
    zqtest::StorageTestHome home;
    MXPStorageSqliteInner engine("sync");
    ASSERT_TRUE(engine.saveObject(bytes("kept"), "k").ok());
    // The lock below lasts until released, so waiting for it would only
    // delay the failure.
    ASSERT_TRUE(engine.getDatabase()
                    ->withDatabase([](base::SqliteDatabase& database) -> base::Status {
                        database.setBusyTimeout(std::chrono::milliseconds(0));
                        return base::okStatus();
                    })
                    .ok());
    auto other = base::SqliteDatabase::open(home.documents() / "data.db").ensureOk();
    ASSERT_TRUE(other.exec("BEGIN EXCLUSIVE").ok());

    constexpr int64_t kSqliteBusy = 5;
    auto read = engine.loadObjectForKey("k");
    ASSERT_FALSE(read.ok());
    EXPECT_TRUE(read.error().is(base::SqliteDatabase::kErrorDomain, kSqliteBusy)) << read.error();
    EXPECT_FALSE(engine.saveObject(bytes("lost"), "k").ok());

    ASSERT_TRUE(other.rollback().ok());
    EXPECT_EQ(engine.loadObjectForKey("k").ensureOk(), bytes("kept"));
    EXPECT_FALSE(warnedOfDamage());
    EXPECT_FALSE(base::FileManager::exists(home.documents() / "data-damaged-1.db"));
}

} // namespace
