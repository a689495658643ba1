/*
 * Tests the visit history, the per-account settings and the bridge's slots against storage in a
 * test home whose clock the tests move. The history is worked from both ends: tests read or write
 * the stored list directly under the user's key, and drive models through adding, loading,
 * configuring and deleting. Loading fills the raw lists, and configureData then builds the lists
 * for one forum or for the whole history. Models share state beyond a single instance and follow
 * the logged-in user, so the fixture resets that state before and after each test.
 */
#include "app/models/ZQCLocalConfig.h"
#include "app/models/ZQCUserHistoryModel.h"
#include "app/settings/ZQCConfigBridge.h"

#include "app/items/ZQCMarkItem.h"
#include "app/settings/SettingsTestHome.h"
#include "app/support/TestLogin.h"

#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/MXPStorage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double kDay = 86400;

class LocalModelsTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the reset already happens with the test home and
    // the login in place.
    LocalModelsTest() { resetAll(); }
    ~LocalModelsTest() override {
        // The body runs before the members are destroyed, so logging out and resetting still find
        // the test home.
        login_.logInAs(std::nullopt);
        resetAll();
    }

    static void resetAll() {
        ZQCUserHistoryModel::resetForTesting();
        ZQCLocalConfig::resetForTesting();
        ZQCConfigBridge::resetForTesting();
    }

    // The name and type given here are those under which the model keeps its lists. That lets a
    // test read what was really stored, or plant a list behind the model's back.
    static MXPStorage historyStorage() { return MXPStorage("ZQCUserHistoryModel", kMXPStorageTypeFile); }

    // Stores a history of `count` entries visited `age` seconds ago, thread
    // ids starting at `first`.
    void storeHistory(const std::string& uid, std::vector<std::pair<int, double>> groups) {
        auto entries = base::Array::create();
        // Ids run on across the groups: {{6, ...}, {3, ...}} gives threads 1 to 6 with the first
        // age and 7 to 9 with the second.
        int thread = 1;
        for (const auto& [count, age] : groups) {
            for (int i = 0; i < count; ++i) {
                auto entry = std::make_shared<ZQCUserHistoryItem>();
                entry->threadID = std::to_string(thread++);
                entry->forumName = "f";
                entry->date = now().addingSeconds(-age);
                entries->add(base::Value(entry));
            }
        }
        // A failed assertion leaves this helper but not the test that called it, so the caller
        // goes on.
        ASSERT_TRUE(historyStorage().saveCodingObject(base::Value(entries), "history_list_" + uid).ok());
    }

    // The thread ids stored for `uid`, in stored order.
    std::vector<std::string> storedThreads(const std::string& uid) {
        std::vector<std::string> threads;
        auto loaded = historyStorage().loadCodingObject("history_list_" + uid);
        // A failed load and a value that is no array both give an empty result, so an empty answer
        // does not tell a missing list from a stored empty one.
        if (!loaded.ok() || !loaded.value().array())
            return threads;
        auto list = loaded.value().array();
        for (size_t i = 0; i < list->count(); ++i) {
            auto entry = (*list)[i].objectAs<ZQCUserHistoryItem>();
            // An entry of another class or without a thread id shows up as "?", which keeps the
            // count right and makes the comparison fail visibly.
            threads.push_back(entry && entry->threadID ? *entry->threadID : "?");
        }
        return threads;
    }

    // A null list and an empty list look alike here. Tests that care about the difference check
    // the list itself as well.
    static std::vector<std::string> threadsOf(const ZQCUserHistoryModel::List& list) {
        std::vector<std::string> threads;
        if (list) {
            for (const auto& entry : *list)
                threads.push_back(entry->threadID.value_or("?"));
        }
        return threads;
    }

    base::Date now() { return base::Date::now(); }

    // Declared before the login, so the home is built first and destroyed last.
    zqtest::SettingsTestHome home_;
    zqtest::TestLogin login_{std::string("1001")};
};

using Threads = std::vector<std::string>;

TEST_F(LocalModelsTest, RevisitKeepsOneEntryWithTheNewPostAndTime) {
    auto model = ZQCUserHistoryModel::create();
    int completions = 0;
    model->setCompletionBlock([&] { ++completions; });
    model->addHistory(std::string("1"), std::string("f"), std::string("first title"), std::string("p1"));
    home_.clock().advance(60);
    model->addHistory(std::string("2"), std::string("g"), std::string("other"), std::string("p9"));
    home_.clock().advance(60);
    // The third visit repeats thread 1 with another forum, title and post, to show which of the
    // fields a revisit may change.
    model->addHistory(std::string("1"), std::string("h"), std::string("second title"), std::string("p2"));
    // The revisited entry keeps its place in the stored list instead of moving behind thread 2.
    EXPECT_EQ(storedThreads("1001"), (Threads{"1", "2"}));
    EXPECT_TRUE(ZQCUserHistoryModel::isModified());

    model->loadFirstPage();
    // Adding marks the history as modified, and loading it clears the mark again.
    EXPECT_FALSE(ZQCUserHistoryModel::isModified());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(model->procState(), MXPServerAPI::kSucceeded);
    ASSERT_EQ(threadsOf(model->rawUserHistoryDataList()), (Threads{"1", "2"}));
    const auto& first = model->rawUserHistoryDataList()->front();
    EXPECT_EQ(first->iPostID, "p2");
    // Title and forum stay as first recorded, while the post above and the date below are those of
    // the revisit.
    EXPECT_EQ(first->title, "first title");
    EXPECT_EQ(first->forumName, "f");
    // Exact equality works because the clock stands still between the calls to advance.
    EXPECT_EQ(first->date, now());
    EXPECT_FALSE(model->hasMore());
}

TEST_F(LocalModelsTest, PruningPassesStepDownTenDaysAtATime) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, double>> stored;
        size_t left;
    };
    // The limit is tested on the list as it was before the new visit, so 300 stored entries pass
    // and become 301. In the third row the six entries of 31 days and the three of 25 days go: 301
    // - 9 + 1 = 293. In the last row the first pass already takes eleven, so the five entries of
    // 25 days stay: 301 - 11 + 1 = 291. With recent entries alone, as in the second row, the
    // cutoff steps down until it reaches them too.
    const Case kCases[] = {
        {"301 entries: adding prunes nothing yet", {{300, 1}}, 301},
        {"over 300, all recent: every earlier entry goes", {{301, 9 * kDay}}, 1},
        {"nine older than 20 days go", {{6, 31 * kDay}, {3, 25 * kDay}, {292, 1}}, 293},
        {"eleven older than 30 days go at once", {{11, 40 * kDay}, {5, 25 * kDay}, {285, 1}}, 291},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the list under the same key, and adding has to start from what is
        // stored now, not from the previous case's entries.
        storeHistory("1001", c.stored);
        auto model = ZQCUserHistoryModel::create();
        model->addHistory(std::string("new"), std::string("f"), std::string("t"), std::string("p"));
        auto stored = storedThreads("1001");
        EXPECT_EQ(stored.size(), c.left);
        EXPECT_EQ(stored.back(), "new");
    }
}

TEST_F(LocalModelsTest, ModelsOfSeveralScreensNeitherLoseNorRestoreVisits) {
    auto threadPage = ZQCUserHistoryModel::create();
    auto otherThreadPage = ZQCUserHistoryModel::create();
    auto historyScreen = ZQCUserHistoryModel::create();
    threadPage->addHistory(std::string("1"), std::string("f"), std::string("t"), std::string("p"));
    otherThreadPage->addHistory(std::string("2"), std::string("f"), std::string("t"), std::string("p"));
    threadPage->addHistory(std::string("3"), std::string("f"), std::string("t"), std::string("p"));
    // Each model adds to the shared stored list. If one wrote back a copy of its own, thread 2
    // would be lost when the first page adds thread 3.
    EXPECT_EQ(storedThreads("1001"), (Threads{"1", "2", "3"}));

    historyScreen->loadFirstPage();
    historyScreen->deleteAllHistory();
    EXPECT_TRUE(storedThreads("1001").empty());
    // The older page's copy does not bring the deleted visits back.
    otherThreadPage->addHistory(std::string("4"), std::string("f"), std::string("t"), std::string("p"));
    EXPECT_EQ(storedThreads("1001"), (Threads{"4"}));
}

TEST_F(LocalModelsTest, HistoryStaysWithTheAccountItWasLoadedFor) {
    auto model = ZQCUserHistoryModel::create();
    model->addHistory(std::string("1"), std::string("f"), std::string("mine"), std::string("p"));
    model->loadFirstPage();
    // Loading alone fills the raw list. The configured list stays empty until configureData builds
    // it.
    ASSERT_EQ(threadsOf(model->userHistoryDataList()), Threads{});
    model->configureData(1, std::nullopt);
    ASSERT_EQ(threadsOf(model->userHistoryDataList()), (Threads{"1"}));

    login_.logInAs(std::string("1002"));
    // After the switch both lists are null, not merely empty, because the loaded visits belong to
    // user 1001.
    EXPECT_FALSE(model->rawUserHistoryDataList());
    EXPECT_FALSE(model->userHistoryDataList());
    // Saving now must not put the visits of 1001 under the key of 1002.
    model->saveData();
    EXPECT_TRUE(storedThreads("1002").empty());

    model->addHistory(std::string("2"), std::string("f"), std::string("theirs"), std::string("p"));
    EXPECT_EQ(storedThreads("1002"), (Threads{"2"}));
    EXPECT_EQ(storedThreads("1001"), (Threads{"1"}));
}

TEST_F(LocalModelsTest, UserIdsNameNoFiles) {
    // An id holding path parts is put through both stores, the history and the config, and the
    // history must still be found again under it.
    login_.logInAs(std::string("../../escape/1"));
    auto model = ZQCUserHistoryModel::create();
    model->addHistory(std::string("1"), std::string("f"), std::string("t"), std::string("p"));
    ZQCLocalConfig::sharedInstance()->setIsClosedHistoryAndSave(true);
    model->loadFirstPage();
    EXPECT_EQ(threadsOf(model->rawUserHistoryDataList()), (Threads{"1"}));
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home_.root()))
        EXPECT_EQ(entry.path().string().find("escape"), std::string::npos) << entry.path();
    // The walk above sees only what lies below the root, so the place beside the root is checked
    // separately.
    EXPECT_FALSE(std::filesystem::exists(home_.root().parent_path() / "escape"));
}

TEST_F(LocalModelsTest, NothingIsKeptWhileNobodyIsLoggedIn) {
    login_.logInAs(std::nullopt);
    auto model = ZQCUserHistoryModel::create();
    int completions = 0;
    model->setCompletionBlock([&] { ++completions; });
    model->addHistory(std::string("1"), std::string("f"), std::string("t"), std::string("p"));
    model->loadFirstPage();
    model->saveData();
    // Without a user there is no storage key, so adding and saving have nowhere to write, and
    // loading ends without calling the completion block.
    EXPECT_FALSE(ZQCUserHistoryModel::getMXPStorageKey());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(ZQCUserHistoryModel::isModified());
    EXPECT_FALSE(model->rawUserHistoryDataList());
}

TEST_F(LocalModelsTest, TodayAndWeekListsFollowTheCalendar) {
    // 2025-01-01 08:00 in Shanghai, a Wednesday; weeks start on Monday.
    auto entries = base::Array::create();
    // Yesterday is Tuesday, 31 December 2024: in the same week although in another year. Six days
    // back is Thursday of the week before. As 2024 has 366 days, the last visit falls on 1 January
    // 2024, the same day and month as today, so a comparison that leaves out the year would
    // wrongly list it under today.
    const std::pair<const char*, double> kVisits[] = {
        {"now", 0}, {"yesterday", kDay}, {"last week", 6 * kDay}, {"a year ago", 366 * kDay}};
    for (const auto& [thread, age] : kVisits) {
        auto entry = std::make_shared<ZQCUserHistoryItem>();
        entry->threadID = thread;
        entry->forumName = std::string(thread) == "yesterday" ? "g" : "f";
        entry->date = now().addingSeconds(-age);
        entries->add(base::Value(entry));
    }
    // Stored out of order, with an entry of another class the file must not
    // hand back.
    entries->add(base::Value(std::make_shared<ZQCMarkItem>()));
    ASSERT_TRUE(historyStorage().saveCodingObject(base::Value(entries), "history_list_1001").ok());

    auto model = ZQCUserHistoryModel::create();
    model->loadFirstPage();
    EXPECT_EQ(threadsOf(model->rawUserHistoryDataList()), (Threads{"now", "yesterday", "last week", "a year ago"}));
    EXPECT_EQ(threadsOf(model->rawUserHistoryDataListFromToday()), (Threads{"now"}));
    EXPECT_EQ(threadsOf(model->rawUserHistoryDataListFromWeek()), (Threads{"now", "yesterday"}));

    model->configureData(0, std::string("f"));
    EXPECT_EQ(model->forumName(), "f");
    EXPECT_EQ(threadsOf(model->userHistoryDataList()), (Threads{"now", "last week", "a year ago"}));
    // The forum and the week both apply: yesterday's visit lies in this week but belongs to forum
    // g.
    EXPECT_EQ(threadsOf(model->userHistoryDataListFromWeek()), (Threads{"now"}));

    // A visit recorded elsewhere shows in the forum lists only once they are
    // built again.
    ZQCUserHistoryModel::create()->addHistory(std::string("later"), std::string("f"), std::string("t"),
                                              std::string("p"));
    model->loadFirstPage();
    // The same forum is asked for again, so the list built earlier is kept and the new visit does
    // not show, though the raw list has been loaded afresh.
    model->configureData(0, std::string("f"));
    EXPECT_EQ(threadsOf(model->userHistoryDataList()), (Threads{"now", "last week", "a year ago"}));

    // With 1 as the first argument the forum is ignored and the whole history is listed: the four
    // dated visits and the later one make five.
    model->configureData(1, std::string("f"));
    EXPECT_FALSE(model->forumName());
    EXPECT_EQ(threadsOf(model->userHistoryDataList()).size(), 5u);

    // Deleting with a forum chosen keeps the other forums' visits.
    model->configureData(0, std::string("f"));
    model->deleteAllHistory();
    EXPECT_EQ(storedThreads("1001"), (Threads{"yesterday"}));
    EXPECT_EQ(threadsOf(model->rawUserHistoryDataListFromWeek()), (Threads{"yesterday"}));
    EXPECT_TRUE(threadsOf(model->rawUserHistoryDataListFromToday()).empty());
    EXPECT_FALSE(model->userHistoryDataList());
}

TEST_F(LocalModelsTest, LocalConfigFollowsTheAccount) {
    auto config = ZQCLocalConfig::sharedInstance();
    EXPECT_FALSE(config->isClosedHistory);
    config->setIsClosedHistoryAndSave(true);
    // Looks past the object into the store: each user has a dictionary of their own, under "user_"
    // and the id.
    EXPECT_EQ(MXPConfig(ZQCLocalConfig::kNameSpace).dictionaryForKey("user_1001")->get("isClosedHistory"),
              base::Value(true));

    login_.logInAs(std::string("1002"));
    EXPECT_FALSE(config->isClosedHistory);
    // Set in memory only and not saved, so it belongs to the time user 1002 is logged in.
    config->isClosedHistory = true;
    login_.logInAs(std::string("1001"));
    EXPECT_TRUE(config->isClosedHistory);

    login_.logInAs(std::nullopt);
    EXPECT_FALSE(config->isClosedHistory);
    EXPECT_FALSE(config->getConfigKeyForUser());
    // With no user there is no key to save under. The value lives in memory, and load leaves it as
    // it is instead of falling back to false.
    config->setIsClosedHistoryAndSave(true);
    config->load();
    EXPECT_TRUE(config->isClosedHistory);
}

TEST_F(LocalModelsTest, LocalConfigTakesOnlyItsOwnKeyOfItsOwnKind) {
    struct Case {
        const char* name;
        base::Value stored;
        bool closed;
    };
    // A number counts as a switch, so 1 reads as true. A text or a list leaves the value at its
    // default of false, and the unrelated key x stored beside it has no effect.
    const Case kCases[] = {
        {"a switch", base::Value(true), true},
        {"a number", base::Value(1), true},
        {"a text is not a switch", base::Value("yes"), false},
        {"a list is not a switch", base::Value(base::Array::create({base::Value(1)})), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(MXPConfig(ZQCLocalConfig::kNameSpace)
                        .setObject(base::Value(base::Dictionary::create({{"isClosedHistory", c.stored}, {"x", 2}})),
                                   "user_1001")
                        .ok());
        // A new object for each case starts from the default, so a true left by the case before
        // cannot show through.
        ZQCLocalConfig config;
        config.load();
        EXPECT_EQ(config.isClosedHistory, c.closed);
    }
}

TEST_F(LocalModelsTest, BridgeSlotsStartAtZeroAndKeepWhatIsSet) {
    EXPECT_EQ(ZQCConfigBridge::getFrsAbstractOnStat(), 0);
    EXPECT_EQ(ZQCConfigBridge::getPBTitleOnStat(), 0);
    ZQCConfigBridge::setFrsAbstractOnStat(2);
    ZQCConfigBridge::setPbTitleOnStat(1);
    ZQCConfigBridge::setFriendTitleOnStat(1);
    EXPECT_EQ(ZQCConfigBridge::getFrsAbstractOnStat(), 2);
    EXPECT_EQ(ZQCConfigBridge::getPBTitleOnStat(), 1);
    EXPECT_EQ(ZQCConfigBridge::getFriendTitleOnStat(), 1);
    // This slot was never set, so it shows that writing the others does not spill over. The
    // fixture's reset is what lets the slots start at zero.
    EXPECT_EQ(ZQCConfigBridge::getPBAbstractOnStat(), 0);
}

} // namespace
