/*
 * Checks skin switching by the shared resource manager: who is told and in what order, which
 * switches are refused, what is stored and how colours resolve under the night skin. A switch
 * stays pending until virtual time runs, so change() starts it, drains the time and returns 0 or
 * the refusal's code. The manager outlives the tests, so the fixture resets it before and after
 * each one.
 */
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCResManager.h"
#include "app/themes/ZQCResManagerDelegate.h"

#include "app/support/AppTestHome.h"

#include "mxp/core/storage/MXPConfig.h"
#include "platform/base/NotificationCenter.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes down, in order, the listeners' calls and the notification.
class OrderListener final : public ZQCResManagerDelegate {
public:
    // The log is held by reference and shared by all the listeners, which is what makes their
    // order visible; it must outlive them.
    OrderListener(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void resoureManagerDelegate() override { log_.push_back(name_); }

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class ResManagerTest : public testing::Test {
protected:
    // The members are built before this body and destroyed after the destructor's, so both resets
    // run while the temporary home exists.
    ResManagerTest() { skins().resetForTesting(); }
    ~ResManagerTest() override { skins().resetForTesting(); }
    static ZQCResManager& skins() { return *ZQCResManager::sharedInstance(); }

    // The switch's outcome: success, or the refusal's code.
    int64_t change(const std::string& name) {
        // Stays -1 if the completion never runs, so silence is not mistaken for success.
        int64_t outcome = -1;
        skins().changeStyle(name, [&outcome](bool success, const std::optional<base::Error>& error) {
            // A refusal must carry an error, since it is dereferenced here.
            outcome = success ? 0 : error->code();
            if (error) {
                EXPECT_EQ(error->domain(), ZQCResManager::kErrorDomain);
            }
        });
        // The completion writes to a local variable, so it has to run before this method returns.
        time_.runUntilIdle();
        return outcome;
    }

    zqtest::AppTestHome home_;
    zqtest::VirtualTime time_;
};

TEST_F(ResManagerTest, ASwitchTellsEveryListenerThenAnnouncesItAndIsKept) {
    std::vector<std::string> log;
    auto first = std::make_shared<OrderListener>(log, "first");
    auto second = std::make_shared<OrderListener>(log, "second");
    skins().addDelegate(first);
    skins().addDelegate(second);
    // Added a second time on purpose: the log below holds "first" once, in its original place.
    skins().addDelegate(first);
    auto token = base::NotificationCenter::defaultCenter().addObserver(
        ZQCResManager::kSwitchNotification, nullptr, [&log](const base::Notification&) { log.push_back("posted"); });
    EXPECT_EQ(change(ZQCResManager::kNightBundleName), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "posted"}));
    EXPECT_EQ(skins().bundleName(), ZQCResManager::kNightBundleName);
    EXPECT_EQ(MXPConfig(ZQCResManager::kConfigNameSpace).stringForKey(ZQCResManager::kCacheKey),
              ZQCResManager::kNightBundleName);
    // A listener that went away hears nothing; a removed one neither.
    second.reset();
    // The test's own pointer to the second listener is already gone, so the manager must not have
    // kept it alive; the first is still alive and has to be removed explicitly.
    skins().removeDelegate(first.get());
    log.clear();
    EXPECT_EQ(change(ZQCResManager::kDefaultBundleName), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"posted"}));
    // Going back to the default skin clears the stored key instead of storing the default name.
    EXPECT_FALSE(MXPConfig(ZQCResManager::kConfigNameSpace).stringForKey(ZQCResManager::kCacheKey));
}

TEST_F(ResManagerTest, RefusedSwitchesChangeNothing) {
    struct Case {
        const char* name;
        std::string bundle;
        int64_t code;
    };
    const Case cases[] = {
        {"the current bundle", ZQCResManager::kDefaultBundleName, ZQCResManager::kSameBundle},
        {"no name", "", ZQCResManager::kNoSuchBundle},
        {"no such bundle", "FestivalRes", ZQCResManager::kNoSuchBundle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(change(c.bundle), c.code);
        EXPECT_EQ(skins().bundleName(), ZQCResManager::kDefaultBundleName);
    }
    // A second switch before the first one's announcement is refused.
    int64_t second = -1;
    // Left pending without running time, and without a completion, which is allowed.
    skins().changeStyle(ZQCResManager::kNightBundleName, nullptr);
    skins().changeStyle(ZQCResManager::kDefaultBundleName, [&second](bool, const std::optional<base::Error>& error) {
        second = error ? error->code() : 0;
    });
    // Read before time runs, so the refusal is given within the call itself.
    EXPECT_EQ(second, ZQCResManager::kSwitching);
    time_.runUntilIdle();
    // The refused request leaves the pending one intact, and the night skin still arrives.
    EXPECT_EQ(skins().bundleName(), ZQCResManager::kNightBundleName);
}

TEST_F(ResManagerTest, TheNightSkinHasItsOwnColoursAndBorrowsTheDaysForTheRest) {
    // Both colours are read while the day skin is current, to compare against later. The night
    // skin defines A itself but not Z.
    const auto dayText = ZQCResColor::contColorForKey("A");
    const auto dayOther = ZQCResColor::colorForKey("Z", ZQCResColor::ColorType::Content);
    ASSERT_EQ(change(ZQCResManager::kNightBundleName), 0);
    EXPECT_NE(ZQCResColor::contColorForKey("A"), dayText);
    // The day skin's whatever the skin, when asked.
    EXPECT_EQ(ZQCResColor::colorForKey("A", ZQCResColor::ColorType::Content, 1, true), dayText);
    EXPECT_EQ(ZQCResColor::colorForKey("Z", ZQCResColor::ColorType::Content), dayOther);
    // The next launch starts in the kept skin.
    skins().resetForTesting();
    // The reset drops what is in memory, so the name can only come from the stored setting.
    EXPECT_EQ(skins().bundleName(), ZQCResManager::kNightBundleName);
}

} // namespace
