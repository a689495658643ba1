/*
 * Checks the stored record of nearby group searches: pages go in through setIDLInCache with a
 * position and a flag for a new search, and come back from getIDLInCache as one record holding the
 * pages, a time and the position as text. Pages are made from reply text through the command's
 * transform, so the registered transforms are needed before a page is built. The helper is a
 * shared instance, reset around each test, and the age of a record is measured on the fixture's
 * virtual clock.
 */
#include "app/imtransport/ZQCNearbyGroupListIDLCacheHelper.h"

#include "app/support/AppTestHome.h"
#include "app/wire/WireTestSupport.h"

#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace nearbygroupcachetest {

class ZQCNearbyGroupListIDLCacheHelperTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZQCIDLTransformFactory::registerCommandTransforms();
        helper().resetForTesting();
    }
    void TearDown() override { helper().resetForTesting(); }

    static ZQCNearbyGroupListIDLCacheHelper& helper() { return *ZQCNearbyGroupListIDLCacheHelper::sharedInstance(); }

    // A 103009 page read from its text form by the command's transform.
    static std::shared_ptr<ZQCNearbyGroupListIDL> page(int offset, int32_t groupId) {
        // One area with one group, so groupOf can take index 0 at both inner levels. The groupId
        // is what tells one page from another in the checks.
        auto result = wiretest::replyFromText(103009, "protobuf.QueryGroupsByLocation.QueryGroupsByLocationResIdl",
                                              "data { offset: " + std::to_string(offset) +
                                                  " hasMore: 1 groups { business: \"望京\" groups { groupId: " +
                                                  std::to_string(groupId) + " lat: 39.99 } } }");
        return result ? result->lookup("data").objectAs<ZQCNearbyGroupListIDL>() : nullptr;
    }
    static std::string groupOf(const ZQCNearbyGroupListIDLCache& record, size_t index) {
        // Nothing is checked on the way down from page to area to group, so callers assert the
        // page count before they pass an index.
        auto answer = (*record.nearbyGroupArray)[index].objectAs<ZQCNearbyGroupListIDL>();
        auto area = (*answer->groups)[0].objectAs<ZQCBusinessItem>();
        return (*area->groups)[0].objectAs<ZQCNearbyGroupItem>()->groupId.value_or("(none)");
    }

    // Declared before the home, so the virtual clock is in place while the home is built and
    // outlives it.
    zqtest::VirtualTime time_{1000000};
    zqtest::AppTestHome home_;
};

TEST_F(ZQCNearbyGroupListIDLCacheHelperTest, PagesOfOneSearchAreKeptInOrderWithTheFirstPagesTimeAndPosition) {
    EXPECT_FALSE(helper().getIDLInCache());
    const double started = base::Clock::current().unixTime();
    helper().setIDLInCache(page(0, 810001), 39.99, 116.47, true);
    time_.advance(20);
    // Stored 20 seconds after the first page; the record's time must stay at `started`, not move
    // to this page's time.
    helper().setIDLInCache(page(30, 810002), 39.99, 116.47, false);
    // A null page is left out: the count below is 2, not 3.
    helper().setIDLInCache(nullptr, 39.99, 116.47, false);

    auto record = helper().getIDLInCache();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->nearbyGroupArray->count(), 2u);
    EXPECT_EQ(groupOf(*record, 0), "810001");
    EXPECT_EQ(groupOf(*record, 1), "810002");
    EXPECT_EQ(record->currentLat, "39.990000");
    EXPECT_EQ(record->currentLng, "116.470000");
    char expected[64];
    // The record keeps its time and position as %f text with six decimals, so 39.99 reads back as
    // 39.990000.
    std::snprintf(expected, sizeof expected, "%f", started);
    EXPECT_EQ(record->time, expected);
    // The record's groups come back whole: numbers as text, no qrcode.
    auto first = (*record->nearbyGroupArray)[0].objectAs<ZQCNearbyGroupListIDL>();
    EXPECT_EQ(first->offset, "0");
    auto group = (*(*first->groups)[0].objectAs<ZQCBusinessItem>()->groups)[0].objectAs<ZQCNearbyGroupItem>();
    EXPECT_EQ(group->lat, "39.990000");
    EXPECT_FALSE(group->qrcode);

    // A new search of another position replaces the record; its further
    // page joins the new one.
    helper().setIDLInCache(page(0, 810004), 39.91, 116.46, true);
    // Had the old pages stayed, the count would now be 4; it is 2, with 810004 first.
    helper().setIDLInCache(page(30, 810005), 39.91, 116.46, false);
    record = helper().getIDLInCache();
    ASSERT_TRUE(record);
    ASSERT_EQ(record->nearbyGroupArray->count(), 2u);
    EXPECT_EQ(groupOf(*record, 0), "810004");
    EXPECT_EQ(record->currentLat, "39.910000");
}

TEST_F(ZQCNearbyGroupListIDLCacheHelperTest, AFurtherPageWithNothingStoredStartsARecordWithoutAPosition) {
    // With the flag false the position passed here is not kept, even though this page starts the
    // record; only the time is set.
    helper().setIDLInCache(page(30, 810003), 39.99, 116.47, false);
    auto record = helper().getIDLInCache();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->nearbyGroupArray->count(), 1u);
    EXPECT_TRUE(record->time && !record->time->empty());
    EXPECT_FALSE(record->currentLat);
    EXPECT_FALSE(record->currentLng);
}

TEST_F(ZQCNearbyGroupListIDLCacheHelperTest, ARecordIsShownUntilItIsAnHourOld) {
    helper().setIDLInCache(page(0, 810001), 39.99, 116.47, true);
    // The key names the version, not the account.
    EXPECT_EQ(ZQCNearbyGroupListIDLCacheHelper::cacheKey(), "nearbyGroupListIDL-6.8.0.1");
    // At 3599 seconds the record is still fresh; one second more makes 3600, which is already too
    // old.
    time_.advance(3599);
    auto record = helper().getIDLInCache();
    ASSERT_TRUE(record);
    EXPECT_TRUE(ZQCNearbyGroupListIDLCacheHelper::isFresh(*record));
    time_.advance(1);
    // The old record is still handed out, so a caller has to ask isFresh before showing it.
    EXPECT_FALSE(ZQCNearbyGroupListIDLCacheHelper::isFresh(*helper().getIDLInCache()));
}

} // namespace nearbygroupcachetest
