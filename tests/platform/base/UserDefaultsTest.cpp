/*
 * Tests UserDefaults, a store of keyed values kept in one journal file, by what a later opening
 * reads and by what is left on disk. The usual path is to open a store, set values, let
 * synchronize() or the destructor write them, and open the same file again to compare. The damage
 * tests build a journal record by record, break it at known offsets, and check the settings that
 * still read and the copy kept aside. Scopes matter here: closing a store can write, so several
 * checks wait until the store is gone.
 */
#include "platform/base/UserDefaults.h"

#include "platform/base/Clock.h"
#include "platform/base/FileManager.h"
#include "platform/base/UserDefaultsJournal.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using base::Array;
using base::Data;
using base::Date;
using base::Dictionary;
using base::UserDefaults;
using base::Value;
namespace fs = std::filesystem;
namespace Journal = base::UserDefaultsJournal;

namespace {

// A journal of the settings k0..k4 = 0..4, one record each, as a run that
// synchronised after every setting leaves it; `starts` are where the records
// begin.
struct FiveSettingJournal {
    // The header comes first, so starts[0] equals the size of the header and not 0.
    Data bytes = Journal::header();
    std::vector<size_t> starts;

    FiveSettingJournal() {
        for (int i = 0; i < 5; ++i) {
            starts.push_back(bytes.size());
            Data record = Journal::record("k" + std::to_string(i), i).ensureOk();
            bytes.insert(bytes.end(), record.begin(), record.end());
        }
    }
};

// Inverts one bit in place. at() throws for an index past the end, so a wrong offset fails the
// test instead of writing elsewhere.
void flipBit(Data& bytes, size_t index, int bit) {
    bytes.at(index) ^= static_cast<uint8_t>(1u << bit);
}

// Overwrites the four bytes that open a record, lowest byte first: 0x01020304 is stored as 04 03
// 02 01. The CRC and the payload behind them stay as they were.
void setRecordLength(Data& bytes, size_t start, uint32_t length) {
    for (int i = 0; i < 4; ++i)
        bytes.at(start + i) = static_cast<uint8_t>(length >> (8 * i));
}

Data contentsOf(const fs::path& path) {
    auto read = base::FileManager::readFile(path);
    EXPECT_TRUE(read.ok()) << path;
    return read.valueOr({});
}

// The copies of damaged journals kept in `folder`, by name.
std::vector<fs::path> damagedCopies(const fs::path& folder) {
    std::vector<fs::path> copies;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().starts_with("suite.defaults.damaged-"))
            copies.push_back(entry.path());
    // Directory order is unspecified. Sorted, a plain time stamp comes before the same stamp with
    // a suffix, so a test can rely on copies[0] and copies[1].
    std::sort(copies.begin(), copies.end());
    return copies;
}

// Installs a virtual clock at its default start for the scope.
struct FixedClock {
    FixedClock() { base::Clock::setCurrent(std::make_shared<base::VirtualClock>()); }
    ~FixedClock() { base::Clock::setCurrent(nullptr); }
};

class UserDefaultsTest : public testing::Test {
protected:
    // Makes a new store on the same file at each call, as a new run would. Used as a temporary, as
    // in open()->setObject(...), the store is destroyed at the end of the statement and writes its
    // changes there.
    std::unique_ptr<UserDefaults> open() { return std::make_unique<UserDefaults>(path_); }

    // Has to be declared before path_, which is built from it: members are initialised in
    // declaration order.
    zqtest::TempFolder folder_{"zq-defaults"};
    std::string path_ = (folder_.path() / "suite.defaults").string();
};

// The number kinds are checked with isDouble() and its like because equality is not enough: values
// of 42 and 42.0 compare equal.
TEST_F(UserDefaultsTest, SynchronizedValuesSurviveReopenWithTheirKinds) {
    // The keys stand out of alphabetical order, b before a, so a journal that sorted them would
    // fail the check of keys() below.
    auto settings = Dictionary::create({{"b", 1}, {"a", Array::create({"x", 2.5, false})}});
    {
        auto defaults = open();
        ASSERT_TRUE(defaults->setObject("int", 42).ok());
        ASSERT_TRUE(defaults->setObject("double", 42.0).ok());
        ASSERT_TRUE(defaults->setObject("bool", true).ok());
        ASSERT_TRUE(defaults->setObject("text", "话题").ok());
        ASSERT_TRUE(defaults->setObject("data", Data{0, 1, 255}).ok());
        ASSERT_TRUE(defaults->setObject("date", Date::fromAbsoluteSeconds(1.5)).ok());
        ASSERT_TRUE(defaults->setObject("settings", settings).ok());
        ASSERT_TRUE(defaults->synchronize());

        // What reaches the disk is what a second reader sees while the first
        // is still open.
        auto reader = open();
        EXPECT_EQ(reader->object("int"), Value(42));
    }
    auto defaults = open();
    EXPECT_TRUE(defaults->object("int").isInt());
    EXPECT_TRUE(defaults->object("double").isDouble());
    EXPECT_TRUE(defaults->object("bool").isBool());
    EXPECT_EQ(defaults->object("text"), Value("话题"));
    EXPECT_EQ(defaults->data("data"), (Data{0, 1, 255}));
    EXPECT_EQ(defaults->object("date").date(), Date::fromAbsoluteSeconds(1.5));
    auto read = defaults->dictionary("settings");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keys(), (std::vector<std::string>{"b", "a"}));
    EXPECT_EQ(Value(read), Value(settings));
    EXPECT_EQ(defaults->dictionaryRepresentation()->keys(),
              (std::vector<std::string>{"int", "double", "bool", "text", "data", "date", "settings"}));
}

TEST_F(UserDefaultsTest, RemovalsAndOverwritesPersist) {
    {
        auto defaults = open();
        ASSERT_TRUE(defaults->setObject("gone", 1).ok());
        ASSERT_TRUE(defaults->setObject("cleared", 2).ok());
        ASSERT_TRUE(defaults->setObject("kept", 3).ok());
        // Saves the first values before they change, so the removals and the overwrite have to win
        // over records already in the file.
        ASSERT_TRUE(defaults->synchronize());
        defaults->removeObject("gone");
        ASSERT_TRUE(defaults->setObject("cleared", Value()).ok());
        ASSERT_TRUE(defaults->setObject("kept", "three").ok());
        EXPECT_TRUE(defaults->object("gone").isNothing());
        ASSERT_TRUE(defaults->synchronize());
    }
    auto defaults = open();
    EXPECT_TRUE(defaults->object("gone").isNothing());
    EXPECT_TRUE(defaults->object("cleared").isNothing());
    EXPECT_EQ(defaults->object("kept"), Value("three"));
}

TEST_F(UserDefaultsTest, ChangesReachTheFileOnDestructionToo) {
    ASSERT_TRUE(open()->setObject("k", 7).ok());
    EXPECT_EQ(open()->integer("k"), 7);
}

// Adding to the list after it was set, or to the one array() returned, must not reach the store:
// the stored list keeps its single element.
TEST_F(UserDefaultsTest, StoredValuesAreCopies) {
    auto defaults = open();
    auto list = Array::create(std::vector<Value>{1});
    ASSERT_TRUE(defaults->setObject("list", list).ok());
    list->add(2);
    defaults->array("list")->add(3);
    EXPECT_EQ(defaults->array("list")->count(), 1u);
}

TEST_F(UserDefaultsTest, CompactionBoundsTheFileAndKeepsValues) {
    const std::string big(1000, 'x');
    {
        auto defaults = open();
        ASSERT_TRUE(defaults->setObject("stable", "s").ok());
        for (int i = 0; i < 200; ++i) {
            ASSERT_TRUE(defaults->setObject("counter", i).ok());
            ASSERT_TRUE(defaults->setObject("big", big + std::to_string(i)).ok());
            // Even rounds set the key and odd rounds remove it. The last round, 199, is odd, so
            // the key must be missing at the end; compaction must not bring back an older value
            // such as the 198 of the round before.
            if (i % 2)
                defaults->removeObject("stable");
            else
                ASSERT_TRUE(defaults->setObject("stable", i).ok());
            ASSERT_TRUE(defaults->synchronize());
        }
    }
    // 200 appends of over 1 KB each would pass 200 KB without compaction.
    EXPECT_LT(fs::file_size(path_), 40'000u);
    auto defaults = open();
    EXPECT_EQ(defaults->integer("counter"), 199);
    EXPECT_EQ(defaults->string("big"), big + "199");
    EXPECT_TRUE(defaults->object("stable").isNothing());
}

TEST_F(UserDefaultsTest, TornTailLosesOnlyTheLastRecord) {
    {
        auto defaults = open();
        ASSERT_TRUE(defaults->setObject("first", 1).ok());
        ASSERT_TRUE(defaults->synchronize());
        ASSERT_TRUE(defaults->setObject("second", 2).ok());
        ASSERT_TRUE(defaults->synchronize());
        ASSERT_TRUE(defaults->setObject("last", "a record cut short by a crash").ok());
        ASSERT_TRUE(defaults->synchronize());
    }
    fs::resize_file(path_, fs::file_size(path_) - 3);
    {
        auto defaults = open();
        EXPECT_EQ(defaults->integer("first"), 1);
        EXPECT_EQ(defaults->integer("second"), 2);
        EXPECT_TRUE(defaults->object("last").isNothing());
        // Later writes are not lost behind the damaged bytes.
        ASSERT_TRUE(defaults->setObject("after", 3).ok());
        ASSERT_TRUE(defaults->synchronize());
    }
    auto defaults = open();
    EXPECT_EQ(defaults->integer("first"), 1);
    EXPECT_EQ(defaults->integer("after"), 3);
    // A crash mid-append is not damage: nothing is kept aside.
    EXPECT_TRUE(damagedCopies(folder_.path()).empty());
}

// Each case damages a fresh copy of the same journal, opens it, adds a setting and closes it. The
// old settings that read must be the same before and after the rewrite, and a copy must exist
// exactly where the case asks for one.
TEST_F(UserDefaultsTest, DamagedJournalsReadOnAndAreKeptAsideBeforeTheRewrite) {
    using Damage = std::function<void(Data & bytes, const std::vector<size_t>& starts)>;
    struct Case {
        const char* name;
        Damage damage;
        std::vector<int> readable; // the settings k<n> still read
        bool keptAside;
    };
    const std::vector<int> all{0, 1, 2, 3, 4};
    // Within a record, bytes 0 to 3 hold the length, 4 to 7 the CRC, and the payload starts at 8.
    // So s[1] + 5 hits the CRC of k1 and s[1] + 8 + 6 its seventh payload byte. Flipping bit 0 of
    // byte s[1] changes the length by one; flipping bit 7 of byte s[4] + 3 changes it by 2 to the
    // power 31. Cutting the file to s[4] + 5 leaves five of the eight framing bytes of k4.
    const Case kCases[] = {
        {"intact", [](Data&, auto&) {}, all, false},
        {"a payload bit of the second record",
         [](Data& b, auto& s) { flipBit(b, s[1] + 8 + 6, 3); },
         {0, 2, 3, 4},
         true},
        {"a CRC bit of the second record", [](Data& b, auto& s) { flipBit(b, s[1] + 5, 0); }, {0, 2, 3, 4}, true},
        {"the first record's archive magic", [](Data& b, auto& s) { flipBit(b, s[0] + 8, 1); }, {1, 2, 3, 4}, true},
        {"two records in a row",
         [](Data& b, auto& s) {
             flipBit(b, s[1] + 8 + 6, 3);
             flipBit(b, s[2] + 8 + 6, 3);
         },
         {0, 3, 4},
         true},
        {"the last record, whole", [](Data& b, auto& s) { flipBit(b, s[4] + 8 + 6, 3); }, {0, 1, 2, 3}, true},
        {"a header bit", [](Data& b, auto&) { flipBit(b, 2, 5); }, all, true},
        // An implausible length costs its record: reading goes on at the
        // next sound one.
        {"a length past the end", [](Data& b, auto& s) { setRecordLength(b, s[1], 0xFFFF'FFFF); }, {0, 2, 3, 4}, true},
        {"a length off every record boundary", [](Data& b, auto& s) { flipBit(b, s[1], 0); }, {0, 2, 3, 4}, true},
        {"the header and the first record overwritten",
         [](Data& b, auto& s) { std::fill(b.begin(), b.begin() + static_cast<ptrdiff_t>(s[1]), uint8_t{0x5A}); },
         {1, 2, 3, 4},
         true},
        {"the last record's length past the end",
         [](Data& b, auto& s) { flipBit(b, s[4] + 3, 7); },
         {0, 1, 2, 3},
         true},
        // A crash mid-append is no damage.
        {"a torn last record", [](Data& b, auto&) { b.resize(b.size() - 3); }, {0, 1, 2, 3}, false},
        {"a torn last record's framing", [](Data& b, auto& s) { b.resize(s[4] + 5); }, {0, 1, 2, 3}, false},
        {"a zero-filled tail", [](Data& b, auto&) { b.resize(b.size() + 40, 0); }, all, false},
        {"a torn last record after a damaged one",
         [](Data& b, auto& s) {
             flipBit(b, s[1] + 8 + 6, 3);
             // A torn end by itself asks for no copy; the damaged k1 before it does. Both k1 and
             // k4 are lost.
             b.resize(b.size() - 3);
         },
         {0, 2, 3},
         true},
    };
    const FiveSettingJournal journal;
    int index = 0;
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // One folder per case, so the count of copies below cannot include those of another case.
        fs::path folder = folder_.path() / std::to_string(index++);
        fs::path path = folder / "suite.defaults";
        Data damaged = journal.bytes;
        c.damage(damaged, journal.starts);
        zqtest::writeFile(path, damaged);
        // Lists each n from 0 to 4 whose k<n> has a value. It also checks that the value is still
        // n, so a damaged record read with a wrong number fails.
        auto readableSettings = [](const UserDefaults& defaults) {
            std::vector<int> found;
            for (int i = 0; i < 5; ++i)
                if (Value value = defaults.object("k" + std::to_string(i)); value.hasValue()) {
                    EXPECT_EQ(value.int64Value(), i);
                    found.push_back(i);
                }
            return found;
        };
        {
            UserDefaults defaults(path.string());
            EXPECT_EQ(readableSettings(defaults), c.readable);
            ASSERT_TRUE(defaults.setObject("after", 5).ok());
        } // the compaction at exit

        auto copies = damagedCopies(folder);
        EXPECT_EQ(copies.size(), c.keptAside ? 1u : 0u);
        if (c.keptAside && copies.size() == 1) {
            EXPECT_TRUE(contentsOf(copies[0]) == damaged) << "the copy differs from the damaged journal";
        }
        {
            UserDefaults defaults(path.string());
            EXPECT_EQ(readableSettings(defaults), c.readable) << "after the compaction";
            EXPECT_EQ(defaults.integer("after"), 5);
        }
        // The rewrite left a sound journal: no second copy.
        EXPECT_EQ(damagedCopies(folder).size(), copies.size());
    }
}

// The flipped bit lies in the payload of k1, so the message must count one skipped record. Opening
// and closing without a change is enough to have the copy made.
TEST_F(UserDefaultsTest, KeepingADamagedJournalAsideIsSaid) {
    FiveSettingJournal journal;
    flipBit(journal.bytes, journal.starts[1] + 8 + 6, 3);
    zqtest::writeFile(path_, journal.bytes);
    testing::internal::CaptureStderr();
    open().reset();
    std::string said = testing::internal::GetCapturedStderr();
    auto copies = damagedCopies(folder_.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_NE(said.find(path_ + " is damaged (1 record(s) skipped); kept a copy at " + copies[0].string()),
              std::string::npos)
        << said;
}

// A journal cut in half between runs lost saved records, though what is
// left looks like an interrupted append: it is said once, with the counts,
// and the cut file kept aside before the rewrite.
TEST_F(UserDefaultsTest, AJournalCutInHalfIsSaidOnceAndKeptAside) {
    {
        auto defaults = open();
        // Each text is one letter repeated 100 times, so the forty records are nearly equal in
        // size and half the file holds about twenty of them.
        for (int i = 0; i < 40; ++i)
            ASSERT_TRUE(defaults->setObject("k" + std::to_string(i), std::string(100, 'a' + i % 26)).ok());
        ASSERT_TRUE(defaults->synchronize());
    }
    fs::resize_file(path_, fs::file_size(path_) / 2);
    const Data cut = contentsOf(path_);

    testing::internal::CaptureStderr();
    size_t kept = 0;
    {
        auto defaults = open();
        kept = defaults->dictionaryRepresentation()->count();
        ASSERT_TRUE(defaults->setObject("after", 1).ok());
    }
    {
        auto defaults = open();
        // The surviving settings plus the one added. This opening reads the rewritten journal; the
        // capture is still running, so a second report of the cut would show up below.
        EXPECT_EQ(defaults->dictionaryRepresentation()->count(), kept + 1);
        ASSERT_TRUE(defaults->setObject("later", 2).ok());
    }
    const std::string said = testing::internal::GetCapturedStderr();

    EXPECT_GT(kept, 10u);
    EXPECT_LT(kept, 30u);
    auto copies = damagedCopies(folder_.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(contentsOf(copies[0]), cut);
    const std::string expected = path_ + " is damaged (cut short: " + std::to_string(cut.size()) + " of the ";
    EXPECT_NE(said.find(expected), std::string::npos) << said;
    EXPECT_NE(said.find(std::to_string(kept) + " record(s) read"), std::string::npos) << said;
    // The first and the last place where the text occurs are the same, so it occurs once.
    EXPECT_EQ(said.find(expected), said.rfind(expected)) << "said once: " << said;
}

TEST_F(UserDefaultsTest, RepeatedDamageKeepsEveryCopy) {
    // Gives both copies the same time stamp and so forces the clash of names. It has to be in
    // place before the first open().
    FixedClock clock;
    FiveSettingJournal journal;
    Data first = journal.bytes, second = journal.bytes;
    flipBit(first, journal.starts[1] + 8 + 6, 3);
    flipBit(second, journal.starts[3] + 8 + 6, 3);
    zqtest::writeFile(path_, first);
    open().reset();
    zqtest::writeFile(path_, second);
    open().reset();

    auto copies = damagedCopies(folder_.path());
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0].filename(), "suite.defaults.damaged-20250101T000000Z");
    EXPECT_EQ(copies[1].filename(), "suite.defaults.damaged-20250101T000000Z-2");
    EXPECT_EQ(contentsOf(copies[0]), first);
    EXPECT_EQ(contentsOf(copies[1]), second);
}

// A file that is no journal reads as an empty store, and opening it leaves its 13 bytes as they
// are. The first change replaces it, and the old bytes then go to a copy.
TEST_F(UserDefaultsTest, ReadingAloneWritesNothingAndForeignFilesAreKeptWhenReplaced) {
    EXPECT_TRUE(open()->synchronize());
    EXPECT_FALSE(fs::exists(path_));

    {
        std::ofstream foreign(path_, std::ios::binary);
        foreign << "not a journal";
    }
    EXPECT_TRUE(open()->dictionaryRepresentation()->empty());
    EXPECT_EQ(fs::file_size(path_), 13u);
    EXPECT_TRUE(damagedCopies(folder_.path()).empty());
    ASSERT_TRUE(open()->setObject("k", 1).ok());
    EXPECT_EQ(open()->integer("k"), 1);
    auto copies = damagedCopies(folder_.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(contentsOf(copies[0]),
              Data(std::string_view("not a journal").begin(), std::string_view("not a journal").end()));
}

// Each row gives a stored value and what every scalar getter must return for it. Fractions are cut
// toward zero, so -3.75 reads as integer -3. Text is read as far as its leading number goes: 12abc
// gives 12, and a number too large for 64 bits stops at the maximum. Text without a number reads
// as 0, yet YES and True are true. Data and arrays have no text form and read as 0 and false.
TEST_F(UserDefaultsTest, TypedGettersConvertAsThePlatformDoes) {
    struct Case {
        const char* name;
        Value stored;
        std::optional<std::string> string;
        int64_t integer;
        double number;
        bool boolean;
    };
    const Case kCases[] = {
        {"missing", Value(), std::nullopt, 0, 0, false},
        {"int", 12, "12", 12, 12, true},
        {"negative double", -3.75, "-3.75", -3, -3.75, true},
        {"fraction", 0.5, "0.5", 0, 0.5, true},
        {"true", true, "1", 1, 1, true},
        {"false", false, "0", 0, 0, false},
        {"leading number", "12abc", "12abc", 12, 12, true},
        {"spaces and sign", "  -8.5kg", "  -8.5kg", -8, -8.5, true},
        {"saturating", "99999999999999999999", "99999999999999999999", std::numeric_limits<int64_t>::max(), 1e20, true},
        {"word", "abc", "abc", 0, 0, false},
        {"YES", "YES", "YES", 0, 0, true},
        {"true text", "True", "True", 0, 0, true},
        {"one", "1", "1", 1, 1, true},
        {"zero", "0", "0", 0, 0, false},
        {"no", "no", "no", 0, 0, false},
        {"data", Data{1}, std::nullopt, 0, 0, false},
        {"array", Array::create(std::vector<Value>{1}), std::nullopt, 0, 0, false},
    };
    auto defaults = open();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(defaults->setObject("k", c.stored).ok());
        EXPECT_EQ(defaults->string("k"), c.string);
        EXPECT_EQ(defaults->integer("k"), c.integer);
        EXPECT_DOUBLE_EQ(defaults->doubleValue("k"), c.number);
        EXPECT_EQ(defaults->boolean("k"), c.boolean);
        // Arrays and data are not converted: these getters answer for their own kind alone. No row
        // stores a dictionary, so that getter must return null throughout.
        EXPECT_EQ(defaults->array("k") != nullptr, c.stored.isArray());
        EXPECT_EQ(defaults->data("k").has_value(), c.stored.isData());
        EXPECT_FALSE(defaults->dictionary("k"));
    }
}

TEST_F(UserDefaultsTest, StringArrayNeedsStringsOnly) {
    auto defaults = open();
    ASSERT_TRUE(defaults->setObject("names", Array::create({"a", "b"})).ok());
    ASSERT_TRUE(defaults->setObject("mixed", Array::create({"a", 1})).ok());
    ASSERT_TRUE(defaults->stringArray("names"));
    EXPECT_EQ(defaults->stringArray("names")->count(), 2u);
    EXPECT_FALSE(defaults->stringArray("mixed"));
}

// A refused value must leave the old one in place. An empty Value is taken as a removal when set
// directly, but inside an array it makes the whole value invalid.
TEST_F(UserDefaultsTest, RefusesValuesThatAreNotPropertyLists) {
    auto selfHolding = Array::create();
    selfHolding->add(selfHolding);
    struct Case {
        const char* name;
        Value value;
    };
    const Case kCases[] = {
        {"null marker", Value::null()},
        {"null marker inside a dictionary", Dictionary::create({{"a", Value::null()}})},
        {"nothing inside an array", Array::create({1, Value()})},
        {"array holding itself", selfHolding},
    };
    auto defaults = open();
    ASSERT_TRUE(defaults->setObject("k", "before").ok());
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto status = defaults->setObject("k", c.value);
        EXPECT_FALSE(status.ok());
        EXPECT_EQ(defaults->object("k"), Value("before"));
    }
    // Breaks the cycle. Collections are shared by reference, so an array that holds itself would
    // never be freed.
    selfHolding->clear();
}

// Each thread has its own keys and reads back each value while other threads write and save.
// Thread 3 at i = 42 uses key 3.42 and value 3042; with i below 100 no two threads share a value.
TEST_F(UserDefaultsTest, ConcurrentWritersAllLand) {
    constexpr int kThreads = 4, kKeys = 100;
    {
        auto defaults = open();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            // t is captured by value because the loop changes it while the thread runs. The
            // reference to defaults holds because the threads are joined before the store is
            // destroyed.
            threads.emplace_back([&defaults, t] {
                for (int i = 0; i < kKeys; ++i) {
                    std::string key = std::to_string(t) + "." + std::to_string(i);
                    EXPECT_TRUE(defaults->setObject(key, t * 1000 + i).ok());
                    EXPECT_EQ(defaults->integer(key), t * 1000 + i);
                    if (i % 10 == 0) {
                        EXPECT_TRUE(defaults->synchronize());
                    }
                }
            });
        }
        for (auto& thread : threads)
            thread.join();
        ASSERT_TRUE(defaults->synchronize());
    }
    auto defaults = open();
    EXPECT_EQ(defaults->dictionaryRepresentation()->count(), size_t{kThreads * kKeys});
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i)
            EXPECT_EQ(defaults->integer(std::to_string(t) + "." + std::to_string(i)), t * 1000 + i);
}

// Opens one folder, then another, then the first again. The setting must be missing in the second
// and come back in the first, so the folders do not mix.
TEST_F(UserDefaultsTest, StandardDefaultsLiveInTheGivenFolder) {
    fs::path preferences = folder_.path() / "Library" / "Preferences";
    UserDefaults::openStandard(preferences.string());
    ASSERT_TRUE(UserDefaults::standard().setObject("UserIsMem>_<flag", true).ok());
    ASSERT_TRUE(UserDefaults::standard().synchronize());
    UserDefaults::openStandard((folder_.path() / "other").string());
    EXPECT_TRUE(UserDefaults::standard().object("UserIsMem>_<flag").isNothing());
    UserDefaults::openStandard(preferences.string());
    EXPECT_TRUE(UserDefaults::standard().boolean("UserIsMem>_<flag"));
}

// At exit the statics a save needs (the clock, the cipher library) may be
// gone before the defaults: the process saves before it ends, and the
// standard defaults do nothing at exit.
TEST_F(UserDefaultsTest, TheStandardDefaultsDoNoFileWorkAtExit) {
    fs::path preferences = folder_.path() / "exit";
    // The block runs in a child process, so ending it leaves the test run alive. std::exit
    // destroys the statics, which is the moment under test; std::_Exit(2) skips that and marks a
    // failed setObject() by its code.
    EXPECT_EXIT(
        {
            UserDefaults::openStandard(preferences.string());
            if (!UserDefaults::standard().setObject("unsaved", 1).ok())
                std::_Exit(2);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(fs::exists(preferences / "standard.defaults"));
}

} // namespace
