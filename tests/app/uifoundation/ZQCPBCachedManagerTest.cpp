/*
 * Exercises a cache that holds one thread page together with its id and a keyboard flag, and that
 * finds the page by the id object itself rather than by its text. Both tests use the process-wide
 * instance, so the fixture resets it before and after each one.
 */
#include "app/uifoundation/ZQCPBCachedManager.h"

#include "platform/ui/application/ViewController.h"

#include <gtest/gtest.h>

namespace {

// The thread page's class as the cache knows it, by name.
class ZQCPBViewController : public ui::ViewController {
public:
    ZQCPBViewController() = default;
};

class PBCacheTest : public ::testing::Test {
protected:
    PBCacheTest() { cache().resetForTesting(); }
    ~PBCacheTest() override { cache().resetForTesting(); }
    static ZQCPBCachedManager& cache() { return *ZQCPBCachedManager::sharedInstance(); }

    std::shared_ptr<ZQCPBViewController> page_ = std::make_shared<ZQCPBViewController>();
    // The tests must pass this very object to get a hit; an equal string made elsewhere does not
    // count.
    std::shared_ptr<const std::string> id_ = std::make_shared<const std::string>("42");
};

TEST_F(PBCacheTest, OnlyTheIdTheThreadWasCachedUnderFindsIt) {
    cache().cachePB(page_, id_);
    cache().cachePBKeyBoardState(true);
    EXPECT_EQ(cache().pbCachedWithThreadID(id_), page_);
    EXPECT_TRUE(cache().keyBoardAppear());
    // The same text in another id object misses and forgets the keyboard.
    EXPECT_EQ(cache().pbCachedWithThreadID(std::make_shared<const std::string>("42")), nullptr);
    EXPECT_FALSE(cache().keyBoardAppear());
    EXPECT_EQ(cache().cachedPB(), page_);
    cache().setCachedPB(nullptr);
    EXPECT_EQ(cache().pbCachedWithThreadID(id_), nullptr);
    cache().cleanCachedPB();
    // With no page cached, the keyboard state is not taken over, so the flag stays false.
    cache().cachePBKeyBoardState(true);
    EXPECT_FALSE(cache().keyBoardAppear());
}

// A refused screen must not disturb what is already cached: after the second attempt the id is
// still id_, not "7".
TEST_F(PBCacheTest, ScreensOfOtherClassesAreIgnored) {
    cache().cachePB(ui::ViewController::create(), id_);
    EXPECT_EQ(cache().cachedPB(), nullptr);
    cache().cachePB(page_, id_);
    cache().cachePB(ui::ViewController::create(), std::make_shared<const std::string>("7"));
    EXPECT_EQ(cache().threadID(), id_);
}

} // namespace
