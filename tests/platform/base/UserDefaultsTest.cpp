#include "platform/base/UserDefaults.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

namespace {

class UserDefaultsTest : public testing::Test {
protected:
    std::unique_ptr<UserDefaults> open() { return std::make_unique<UserDefaults>(path_); }

    zqtest::TempFolder folder_{"zq-defaults"};
    std::string path_ = (folder_.path() / "suite.defaults").string();
};

TEST_F(UserDefaultsTest, SynchronizedValuesSurviveReopenWithTheirKinds) {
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
}

TEST_F(UserDefaultsTest, ReadingAloneWritesNothingAndForeignFilesAreReplacedOnWrite) {
    EXPECT_TRUE(open()->synchronize());
    EXPECT_FALSE(fs::exists(path_));

    {
        std::ofstream foreign(path_, std::ios::binary);
        foreign << "not a journal";
    }
    EXPECT_TRUE(open()->dictionaryRepresentation()->empty());
    EXPECT_EQ(fs::file_size(path_), 13u);
    ASSERT_TRUE(open()->setObject("k", 1).ok());
    EXPECT_EQ(open()->integer("k"), 1);
}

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
    selfHolding->clear();
}

TEST_F(UserDefaultsTest, ConcurrentWritersAllLand) {
    constexpr int kThreads = 4, kKeys = 100;
    {
        auto defaults = open();
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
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

} // namespace
