/*
 * Checks the shared cache of bubble backgrounds, in which address and width together form the key.
 * The instance outlives each test, so the fixture empties it afterwards.
 */
#include "app/themes/ZQCPbBubbleBgViewCache.h"

#include "app/widgets/WidgetTestPictures.h"

#include "platform/ui/image/Image.h"

#include <gtest/gtest.h>

namespace {

class ZQCPbBubbleBgViewCacheTest : public ::testing::Test {
protected:
    void TearDown() override { cache().clearAll(); }
    static ZQCPbBubbleBgViewCache& cache() { return ZQCPbBubbleBgViewCache::sharedInstance(); }
};

TEST_F(ZQCPbBubbleBgViewCacheTest, BackgroundsAreKeptPerAddressAndWidthUntilClearAll) {
    const std::string url = "http://img.example.com/bubble/7.png";
    auto wide = zqtest::bandedPicture(20, 20, 0x336699);
    auto narrow = zqtest::bandedPicture(10, 20, 0x993366);
    // Both pictures go in under the same address, so the second would replace the first if the
    // width were not part of the key.
    cache().setPbBubbleBgViewImage(wide, url, 738);
    cache().setPbBubbleBgViewImage(narrow, url, 300);
    EXPECT_EQ(cache().getPbBubbleBgViewImage(url, 738), wide);
    EXPECT_EQ(cache().getPbBubbleBgViewImage(url, 300), narrow) << "each width has its own copy";
    // Widths match exactly: 301 finds nothing although 300 is kept, and no nearby picture is
    // offered instead.
    EXPECT_FALSE(cache().getPbBubbleBgViewImage(url, 301));
    EXPECT_FALSE(cache().getPbBubbleBgViewImage("http://img.example.com/bubble/8.png", 738));

    // Nothing is kept or found without an address, a picture or a width.
    cache().setPbBubbleBgViewImage(nullptr, url, 500);
    cache().setPbBubbleBgViewImage(wide, "", 500);
    EXPECT_FALSE(cache().getPbBubbleBgViewImage(url, 500));
    EXPECT_FALSE(cache().getPbBubbleBgViewImage("", 738));
    EXPECT_FALSE(cache().getPbBubbleBgViewImage(url, 0));

    cache().clearAll();
    EXPECT_FALSE(cache().getPbBubbleBgViewImage(url, 738)) << "the thread page empties it when it closes";
}

} // namespace
