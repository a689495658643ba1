#include "platform/base/UserDefaultsJournal.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

using base::Data;
namespace UserDefaultsJournal = base::UserDefaultsJournal;

namespace {

class UserDefaultsJournalTest : public testing::Test {
protected:
    UserDefaultsJournalTest() {
        for (int i = 0; i < 5; ++i) {
            starts_.push_back(journal_.size());
            Data record = UserDefaultsJournal::record("k" + std::to_string(i), i).ensureOk();
            journal_.insert(journal_.end(), record.begin(), record.end());
        }
    }

    // Writes `bytes` as the journal (plainly: a thousand reads need no
    // fsync) and reads it.
    UserDefaultsJournal::Contents readBack(const Data& bytes) {
        {
            std::ofstream file(path_, std::ios::binary | std::ios::trunc);
            file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
            EXPECT_TRUE(file.good()) << path_;
        }
        return UserDefaultsJournal::read(path_);
    }

    static std::vector<std::string> keysOf(const UserDefaultsJournal::Contents& contents) {
        std::vector<std::string> keys;
        for (const auto& entry : contents.entries)
            keys.push_back(entry.key);
        return keys;
    }

    // The keys k<from>..k<to - 1>, leaving out k<without>.
    static std::vector<std::string> settingKeys(int from, int to, int without = -1) {
        std::vector<std::string> keys;
        for (int i = from; i < to; ++i)
            if (i != without)
                keys.push_back("k" + std::to_string(i));
        return keys;
    }

    zqtest::TempFolder folder_{"zq-journal"};
    std::string path_ = (folder_.path() / "suite.defaults").string();
    // The settings k0..k4 = 0..4, one record each; `starts_` are where the
    // records begin.
    Data journal_ = UserDefaultsJournal::header();
    std::vector<size_t> starts_;
};

TEST_F(UserDefaultsJournalTest, AnIntactJournalReadsWhole) {
    auto contents = readBack(journal_);
    EXPECT_EQ(keysOf(contents), settingKeys(0, 5));
    EXPECT_EQ(contents.size, journal_.size());
    EXPECT_FALSE(contents.damaged);
    EXPECT_FALSE(contents.tornTail);
    EXPECT_TRUE(contents.original.empty());
}

// Whatever single bit flips, the journal reads as damaged; outside a length
// field only the record it hit is lost, and no flip reads out of bounds.
TEST_F(UserDefaultsJournalTest, EveryFlippedBitIsDamageThatCostsItsOwnRecord) {
    for (size_t index = 0; index < journal_.size(); ++index) {
        int record = -1;
        size_t offset = 0;
        for (size_t i = 0; i < starts_.size(); ++i)
            if (index >= starts_[i]) {
                record = static_cast<int>(i);
                offset = index - starts_[i];
            }
        for (int bit = 0; bit < 8; ++bit) {
            SCOPED_TRACE("byte " + std::to_string(index) + " bit " + std::to_string(bit));
            Data damaged = journal_;
            damaged[index] ^= static_cast<uint8_t>(1u << bit);
            auto contents = readBack(damaged);
            EXPECT_TRUE(contents.damaged);
            EXPECT_FALSE(contents.tornTail);
            EXPECT_EQ(contents.original, damaged);
            auto keys = keysOf(contents);
            if (record < 0) {
                EXPECT_EQ(keys, settingKeys(0, 5)); // the header
            } else if (offset < 4) {
                // A damaged length: reading stops at the latest there.
                auto before = settingKeys(0, record);
                ASSERT_GE(keys.size(), before.size());
                EXPECT_TRUE(std::equal(before.begin(), before.end(), keys.begin()));
                EXPECT_EQ(std::count(keys.begin(), keys.end(), "k" + std::to_string(record)), 0);
            } else {
                EXPECT_EQ(keys, settingKeys(0, 5, record));
                EXPECT_EQ(contents.skippedRecords, 1u);
                EXPECT_EQ(contents.size, journal_.size());
            }
        }
    }
}

// A crash mid-append leaves the last record cut short anywhere: that record
// is lost and the journal is not damaged.
TEST_F(UserDefaultsJournalTest, EveryCutInsideTheLastRecordIsATornTail) {
    for (size_t size = starts_[4] + 1; size < journal_.size(); ++size) {
        SCOPED_TRACE("cut to " + std::to_string(size));
        auto contents = readBack(Data(journal_.begin(), journal_.begin() + static_cast<ptrdiff_t>(size)));
        EXPECT_EQ(keysOf(contents), settingKeys(0, 4));
        EXPECT_EQ(contents.size, starts_[4]);
        EXPECT_TRUE(contents.tornTail);
        EXPECT_FALSE(contents.damaged);
        EXPECT_TRUE(contents.original.empty());
    }
}

// A journal written whole gives its size: a cut anywhere below it (at a
// record boundary too) lost saved records and is damage, said with what is
// left; appends after it are torn as before.
TEST_F(UserDefaultsJournalTest, ACutBelowTheWrittenSizeIsDamageAndAnAppendAfterItIsNot) {
    const Data written = UserDefaultsJournal::whole(Data(journal_.begin() + 8, journal_.end()));
    const size_t shift = written.size() - journal_.size();
    Data appended = written;
    const Data extra = UserDefaultsJournal::record("k5", 5).ensureOk();
    appended.insert(appended.end(), extra.begin(), extra.end());
    struct Case {
        const char* name;
        Data bytes;
        std::vector<std::string> keys;
        bool damaged;
        bool tornTail;
    };
    const auto cut = [](const Data& bytes, size_t size) {
        return Data(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(size));
    };
    const Case kCases[] = {
        {"whole", written, settingKeys(0, 5), false, false},
        {"cut inside the third record", cut(written, starts_[2] + shift + 5), settingKeys(0, 2), true, true},
        {"cut where the fourth record starts", cut(written, starts_[3] + shift), settingKeys(0, 3), true, false},
        {"cut to the header", cut(written, 16), {}, true, false},
        {"an append after it, torn", cut(appended, appended.size() - 3), settingKeys(0, 5), false, true},
        {"an append after it, whole", appended, settingKeys(0, 6), false, false},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto contents = readBack(c.bytes);
        EXPECT_EQ(keysOf(contents), c.keys);
        EXPECT_EQ(contents.damaged, c.damaged);
        EXPECT_EQ(contents.tornTail, c.tornTail);
        if (c.damaged) {
            EXPECT_EQ(contents.original, c.bytes);
            EXPECT_NE(contents.damage.find("cut short: " + std::to_string(c.bytes.size()) + " of the " +
                                           std::to_string(written.size()) + " byte(s) written, " +
                                           std::to_string(c.keys.size()) + " record(s) read"),
                      std::string::npos)
                << contents.damage;
        }
    }
}

// An implausible length hides where the next record starts: reading goes on
// at the next sound record, so only the record itself is lost.
TEST_F(UserDefaultsJournalTest, ImplausibleLengthsCostOnlyTheirRecord) {
    struct Case {
        const char* name;
        int record;
        std::optional<uint32_t> length; // nothing: one byte past the end of the file
    };
    const Case kCases[] = {
        {"zero", 1, 0},
        {"shorter than an archive", 1, 3},
        {"the largest", 1, 0xFFFF'FFFF},
        {"one past the end", 1, std::nullopt},
        {"the first record's, the largest", 0, 0xFFFF'FFFF},
        {"the last record's, the largest", 4, 0xFFFF'FFFF},
        {"the last record's, one past the end", 4, std::nullopt},
        {"the last record's, zero", 4, 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Data damaged = journal_;
        size_t start = starts_[c.record];
        uint32_t length = c.length.value_or(static_cast<uint32_t>(damaged.size() - start - 8 + 1));
        for (int i = 0; i < 4; ++i)
            damaged[start + i] = static_cast<uint8_t>(length >> (8 * i));
        auto contents = readBack(damaged);
        EXPECT_EQ(keysOf(contents), settingKeys(0, 5, c.record));
        EXPECT_TRUE(contents.damaged);
        EXPECT_FALSE(contents.tornTail);
        EXPECT_EQ(contents.original, damaged);
    }
}

// The first hundred bytes (the header and the first records) overwritten:
// the records after them are read, and the file comes back for a copy.
TEST_F(UserDefaultsJournalTest, ADamagedStartCostsOnlyWhatItCovers) {
    Data journal = UserDefaultsJournal::header();
    std::vector<size_t> starts;
    for (int i = 0; i < 20; ++i) {
        starts.push_back(journal.size());
        Data record = UserDefaultsJournal::record("k" + std::to_string(i), i).ensureOk();
        journal.insert(journal.end(), record.begin(), record.end());
    }
    ASSERT_GT(journal.size(), 200u);
    Data damaged = journal;
    for (size_t i = 0; i < 100; ++i)
        damaged[i] = static_cast<uint8_t>(0xA5 ^ i);
    auto contents = readBack(damaged);
    // Every record that starts past the damage reads; none it reached does.
    std::vector<std::string> expected;
    for (size_t i = 0; i < starts.size(); ++i)
        if (starts[i] >= 100)
            expected.push_back("k" + std::to_string(i));
    EXPECT_EQ(keysOf(contents), expected);
    EXPECT_TRUE(contents.damaged);
    EXPECT_NE(contents.damage.find("damaged header"), std::string::npos) << contents.damage;
    EXPECT_EQ(contents.original, damaged);
}

// Zeros inside the file (a hole an interrupted write left) are stepped over
// in one go, and a long zero tail is a torn tail found in one pass.
TEST_F(UserDefaultsJournalTest, ZeroRunsAreSteppedOverWhole) {
    Data gap(journal_.begin(), journal_.begin() + static_cast<ptrdiff_t>(starts_[2]));
    gap.insert(gap.end(), 64 * 1024, 0);
    gap.insert(gap.end(), journal_.begin() + static_cast<ptrdiff_t>(starts_[2]), journal_.end());
    auto contents = readBack(gap);
    EXPECT_EQ(keysOf(contents), settingKeys(0, 5));
    EXPECT_TRUE(contents.damaged);
    EXPECT_EQ(contents.skippedRecords, 0u);
    EXPECT_NE(contents.damage.find("65536 byte(s) unreadable"), std::string::npos) << contents.damage;

    Data tail = journal_;
    tail.insert(tail.end(), size_t{16} << 20, 0);
    contents = readBack(tail);
    EXPECT_EQ(keysOf(contents), settingKeys(0, 5));
    EXPECT_TRUE(contents.tornTail);
    EXPECT_FALSE(contents.damaged);
    EXPECT_EQ(contents.size, journal_.size());
}

TEST_F(UserDefaultsJournalTest, TailsThatHoldNothingAreTorn) {
    struct Case {
        const char* name;
        Data tail;
    };
    const Case kCases[] = {
        {"a few bytes of framing", {0x20, 0}},
        {"a length past the end", {0xFF, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 'Z', 'Q'}},
        {"zero bytes", Data(40, 0)},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        Data bytes = journal_;
        bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
        auto contents = readBack(bytes);
        EXPECT_EQ(keysOf(contents), settingKeys(0, 5));
        EXPECT_EQ(contents.size, journal_.size());
        EXPECT_TRUE(contents.tornTail);
        EXPECT_FALSE(contents.damaged);
    }
}

// A file that holds no journal reads as empty but comes back whole, so a
// copy is kept before a save replaces it; an empty file is nothing.
TEST_F(UserDefaultsJournalTest, AForeignFileIsNoJournalAndIsKeptForACopy) {
    for (std::string text : {"not a journal", "ZQUD\x02 and more text after it", "ZQU"}) {
        SCOPED_TRACE(text);
        auto contents = readBack(Data(text.begin(), text.end()));
        EXPECT_TRUE(contents.entries.empty());
        EXPECT_EQ(contents.size, 0u);
        EXPECT_TRUE(contents.damaged);
        EXPECT_FALSE(contents.tornTail);
        EXPECT_EQ(contents.original, Data(text.begin(), text.end()));
    }
    auto contents = readBack(Data());
    EXPECT_FALSE(contents.damaged);
    EXPECT_TRUE(contents.original.empty());
}

TEST_F(UserDefaultsJournalTest, KeptCopiesNeverOverwriteEachOther) {
    auto first = UserDefaultsJournal::keepAside(path_, Data{1, 2, 3});
    auto second = UserDefaultsJournal::keepAside(path_, Data{4, 5});
    ASSERT_TRUE(first.ok());
    ASSERT_TRUE(second.ok());
    EXPECT_NE(first.value(), second.value());
    EXPECT_EQ(std::filesystem::path(first.value()).parent_path(), folder_.path());
    EXPECT_TRUE(std::filesystem::path(first.value()).filename().string().starts_with("suite.defaults.damaged-"));
    EXPECT_EQ(zqtest::permissionsOf(first.value()), 0600u);
    EXPECT_EQ(std::filesystem::file_size(first.value()), 3u);
    EXPECT_EQ(std::filesystem::file_size(second.value()), 2u);
}

} // namespace
