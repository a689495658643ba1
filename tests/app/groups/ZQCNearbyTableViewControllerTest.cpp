// The nearby groups: the row's distance and badge rules, areas that run on
// into the next page, and the screen against the peer's IM service around a
// sample position, with the hour's cache, its paging and the location
// service switched off.
#include "app/groups/GroupScreenPeerFixture.h"

#include "app/groups/GroupDetailTestSupport.h"
#include "app/groups/ZQCGroupDetailViewController.h"
#include "app/groups/ZQCNearbyTableViewCell.h"
#include "app/groups/ZQCNearbyTableViewController.h"
#include "app/groups/ZQCNearbyTableViewDataSource.h"
#include "app/groups/ZQCNearbyTableViewItem.h"

#include "app/cells/ZQCBaseCell.h"
#include "app/friends/ZQCLocationManager.h"
#include "app/imtransport/ZQCNearbyGroupListIDLCacheHelper.h"
#include "app/media/ZQCWebImageCache.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCTableViewSectionObject.h"
#include "app/widgets/WidgetTestPictures.h"

#include "mxp/core/storage/MXPCache.h"

#include "peer/im/ImGroups.h"

#include "platform/base/Clock.h"
#include "platform/base/StringFormat.h"
#include "platform/net/Reachability.h"
#include "platform/services/LocationManager.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace nearbygroupstest {

using peer::ImGroups;
using services::LocationManager;

// Makes a group with 12 of 200 members, 150 metres away. The numbers are strings, as the item
// holds them. The grade and the badge flags are not set here, so a test that depends on them has
// to set them itself.
std::shared_ptr<ZQCNearbyGroupItem> nearbyGroup(const std::string& id, const std::string& name) {
    auto group = std::make_shared<ZQCNearbyGroupItem>();
    group->groupId = id;
    group->name = name;
    group->memberNum = "12";
    group->maxMemberNum = "200";
    group->distance = "150";
    return group;
}

// Groups the ids under one area in the order given, which becomes the order of the rows. The name
// of each group is "群" followed by its id. An empty id list still gives an array, not null.
std::shared_ptr<ZQCBusinessItem> area(const std::string& name, const std::vector<std::string>& ids) {
    auto business = std::make_shared<ZQCBusinessItem>();
    business->business = name;
    business->groups = base::Array::create();
    for (const auto& id : ids)
        business->groups->add(base::Value(nearbyGroup(id, "群" + id)));
    return business;
}

// An answer nests two levels: its groups array holds areas, and each area holds its own groups.
// The offset and the more flag go in as strings, so a page at 30 with more to come reads "30" and
// "1".
std::shared_ptr<ZQCNearbyGroupListIDL> page(int offset, std::vector<std::shared_ptr<ZQCBusinessItem>> areas,
                                            bool more) {
    auto answer = std::make_shared<ZQCNearbyGroupListIDL>();
    answer->offset = std::to_string(offset);
    answer->hasMore = more ? "1" : "0";
    answer->groups = base::Array::create();
    for (auto& business : areas)
        answer->groups->add(base::Value(business));
    return answer;
}

TEST(ZQCNearbyTableViewCell, DistancesByHundredsUpToOneKilometre) {
    struct Case {
        double metres;
        const char* text;
    };
    // Below 900 the text names the next full hundred above the distance, so 99.9 gives "<100m"
    // while exactly 100 already gives "<200m". From 900 the next step reads "<1km" instead of
    // "<1000m". From 1000 the value is in kilometres with one decimal: 1260 is 1.26 and rounds to
    // "1.3km". A negative distance also takes the kilometre form, where -0.005 prints as "-0.0km".
    const Case kCases[] = {{0, "<100m"},    {99.9, "<100m"},   {100, "<200m"}, {150, "<200m"},
                           {899, "<900m"},  {900, "<1km"},     {999, "<1km"},  {1000, "1.0km"},
                           {1260, "1.3km"}, {12345, "12.3km"}, {-5, "-0.0km"}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.metres);
        EXPECT_EQ(ZQCNearbyTableViewCell::getDistanceStr(c.metres), c.text);
    }
}

TEST(ZQCNearbyTableViewCell, TheFirstBadgeThatAppliesMovesTheDistanceDown) {
    struct Case {
        const char* name;
        const char* meizhi;
        const char* fresh;
        const char* busy;
        const char* badge; // null: none
    };
    // The rows set more flags at once as they go down, which fixes the precedence: the owner mark
    // beats new, and new beats busy. The last row clears them all after a badge was shown, so a
    // badge or a moved distance left over from the row before would fail there.
    const Case kCases[] = {
        {"none", nullptr, "0", "0", nullptr},
        {"busy", nullptr, "0", "1", "icon_lbs_reliao"},
        {"new and busy", nullptr, "1", "1", "icon_lbs_xinqun"},
        {"owner marked", "1", "1", "1", "icon_lbs_meizi"},
        {"none again", "0", "0", "0", nullptr},
    };
    // One cell serves all the cases, as a table reuses its rows, so each binding has to undo what
    // the last one did.
    auto cell = std::dynamic_pointer_cast<ZQCNearbyTableViewCell>(
        ZQCNearbyTableViewCell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "nearby")));
    ASSERT_TRUE(cell);
    // The top of the name is taken before any group is bound. It is the line the distance must
    // return to whenever no badge shows.
    const double nameLine = cell->groupNameLabel()->frame().minY();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto group = nearbyGroup("810001", "风光交流群");
        // A null case leaves the field as a new item has it, which is checked apart from an
        // explicit "0".
        if (c.meizhi)
            group->authorIsMeizhi = c.meizhi;
        group->isNewlyCreate = c.fresh;
        group->isRecentlyReply = c.busy;
        // Grade "2" has to come out as two subviews in the grade view.
        group->grade = "2";
        cell->setObject(ZQCNearbyTableViewItem::bindWithNearbyGroupItem(group));
        EXPECT_EQ(cell->distanceLabel()->text(), "<200m");
        EXPECT_EQ(cell->memberCountLabel()->text(), "12/200");
        EXPECT_EQ(cell->gradeLevelView()->subviews().size(), 2u);
        // The grade starts 6 points after the member count, so it depends on how wide that label
        // was laid out for "12/200".
        EXPECT_EQ(cell->gradeLevelView()->frame().minX(), cell->memberCountLabel()->frame().maxX() + 6);
        if (c.badge) {
            EXPECT_EQ(cell->badgeKey(), c.badge);
            EXPECT_FALSE(cell->iconImageView()->isHidden());
            // With a badge the distance shares the member count's centre line. Without one it
            // lines up with the top of the name instead.
            EXPECT_DOUBLE_EQ(cell->distanceLabel()->frame().midY(), cell->memberCountLabel()->frame().midY());
        } else {
            EXPECT_FALSE(cell->badgeKey());
            EXPECT_TRUE(cell->iconImageView()->isHidden());
            EXPECT_EQ(cell->distanceLabel()->frame().minY(), nameLine);
        }
    }
    // No group gives no item, so a null entry cannot become a blank row.
    EXPECT_FALSE(ZQCNearbyTableViewItem::bindWithNearbyGroupItem(nullptr));
}

TEST(ZQCNearbyTableViewDataSource, AnAreaGoingOnInTheNextPageStaysOneSection) {
    auto source = ZQCNearbyTableViewDataSource::create();
    // The first page ends inside 酒仙桥 and the second begins with the same area. This call drops any
    // older sections first, while the plain setter below adds to what is there.
    source->setDataSourceArrayAndClean(page(0, {area("望京", {"1", "2"}), area("酒仙桥", {"3"})}, true)->groups);
    source->setDataSourceArray(page(30, {area("酒仙桥", {"4"}), area("国贸", {"5"})}, false)->groups);
    std::vector<std::string> headers;
    std::vector<size_t> rows;
    for (const auto& section : source->sections()) {
        headers.push_back(section->headerText.value_or(""));
        rows.push_back(section->itemCount());
    }
    EXPECT_EQ(headers, (std::vector<std::string>{"望京", "酒仙桥", "国贸"}));
    // The middle section has one row from each page, 1 + 1 = 2. Without the joining there would be
    // four sections with 2, 1, 1 and 1 rows.
    EXPECT_EQ(rows, (std::vector<size_t>{2, 2, 1}));
    // The cleaning setter leaves nothing of the three sections before it, as a fresh search needs.
    source->setDataSourceArrayAndClean(page(0, {area("三里屯", {"6"})}, false)->groups);
    ASSERT_EQ(source->sections().size(), 1u);
    EXPECT_EQ(source->sections()[0]->headerText, "三里屯");
}

// Runs the nearby screen in a navigation stack against the peer. Position, authorization and the
// stored search live in shared objects that outlast a test, so they are reset both before and
// after each one.
class NearbyScreenTest : public imtest::GroupScreenPeerFixture {
protected:
    // This position differs from the 39.9 and 116.4 that storeSearch writes, so a request shows
    // whether it used a new fix or the stored search.
    static constexpr double kLat = 39.99;
    static constexpr double kLng = 116.47;

    void SetUp() override {
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
        GroupScreenPeerFixture::SetUp();
        LocationManager::resetForTesting();
        // Set after the reset above, so that the permission holds whatever the reset does to it. A
        // screen opened in a test can then locate without asking.
        LocationManager::setAuthorizationStatus(services::AuthorizationStatus::AuthorizedWhenInUse);
        ZQCLocationManager::sharedInstance()->resetForTesting();
        helper().resetForTesting();
    }
    // Undoes the set-up in reverse, ending with the network state, so the next test does not
    // inherit a cached search or a location failure.
    void TearDown() override {
        helper().resetForTesting();
        ZQCLocationManager::sharedInstance()->resetForTesting();
        LocationManager::resetForTesting();
        GroupScreenPeerFixture::TearDown();
        net::Reachability::setSimulatedStatus(net::NetworkStatus::ReachableViaWiFi);
    }
    static ZQCNearbyGroupListIDLCacheHelper& helper() { return *ZQCNearbyGroupListIDLCacheHelper::sharedInstance(); }

    // Pushes a new screen without animation. A second call puts another screen above the first,
    // which stays in the stack, and the requests of both are counted together.
    std::shared_ptr<ZQCNearbyTableViewController> open() {
        auto screen = ZQCNearbyTableViewController::create();
        navigation_->pushViewController(screen, false);
        return screen;
    }
    // The offsets the peer was asked for, in order ("0" for a first page).
    std::vector<std::string> askedOffsets() const {
        // A request without data or without an offset counts as "0", because a first page leaves
        // the offset out. A page that did send 0 would look the same here.
        std::vector<std::string> offsets;
        for (const auto& data : sent(ZQCNearbyTableViewController::kNearbyCommand))
            offsets.push_back(data && data->contains("offset") ? numberText(data->lookup("offset")) : "0");
        return offsets;
    }
    // The titles come in section order, and a section without a title gives an empty string, so
    // the positions still match the sections.
    static std::vector<std::string> headers(ZQCNearbyTableViewController& screen) {
        std::vector<std::string> names;
        for (const auto& section : screen.nearbyDataSource()->sections())
            names.push_back(section->headerText.value_or(""));
        return names;
    }
    // Counts the groups across all sections, so the total is the same whether or not an area was
    // joined over two pages.
    static size_t rows(ZQCNearbyTableViewController& screen) {
        size_t count = 0;
        for (const auto& section : screen.nearbyDataSource()->sections())
            count += section->itemCount();
        return count;
    }
    // A stored search of `pages` pages of 30 groups, started `age` seconds ago.
    void storeSearch(int pages, double age) {
        auto record = std::make_shared<ZQCNearbyGroupListIDLCache>();
        // The start time is kept as text in seconds. An age of 59 * 60 puts it 3540 seconds back,
        // just inside the hour.
        record->time = base::format("%f", base::Clock::current().unixTime() - age);
        record->currentLat = "39.900000";
        record->currentLng = "116.400000";
        for (int i = 0; i < pages; ++i) {
            std::vector<std::string> ids;
            // The ids run on without overlap: page 0 has 812000 to 812029 and page 1 has 812030 to
            // 812059. Each page also has its own area name, so no sections are joined.
            for (int n = 0; n < 30; ++n)
                ids.push_back(std::to_string(812000 + i * 30 + n));
            // Each stored page says that more follows. The list can therefore still be pulled
            // after the last cached page, which is when the server takes over.
            record->nearbyGroupArray->add(base::Value(page(i * 30, {area("缓存" + std::to_string(i), ids)}, true)));
        }
        // The record goes straight into the store under the helper's key, so the screen finds it
        // the way it finds one from an earlier visit.
        helper().mxpCache().setObj(base::Value(record), ZQCNearbyGroupListIDLCacheHelper::cacheKey());
    }
    // The condition never holds, so this runs the loop for the full 400 milliseconds. It belongs
    // before a check that nothing was sent, because a request still on its way would otherwise be
    // missed.
    static void settle() {
        (void)zqtest::runUntil([] { return false; }, false, std::chrono::milliseconds(400));
    }
};

TEST_F(NearbyScreenTest, GroupsAroundThePositionLoadByAreaAndPageOn) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // The pictures are stored under the groups' addresses beforehand, so the rows can be drawn
    // without fetching them. The remainders 1 and 2 give the two groups different colours.
    for (int id = 810001; id <= 810002; ++id)
        ZQCWebImageCache::sharedInstance()->storeImage(zqtest::bandedPicture(120, 120, 0x4FA3E0 + (id % 5) * 0x202000),
                                                       "http://pic.example.com/group/" + std::to_string(id) + ".jpg",
                                                       false);
    // The fix stands before the screen opens, so its first search has a position to send.
    LocationManager::simulateFix(kLat, kLng, 10);
    auto screen = open();
    EXPECT_EQ(zqtest::barTitle(*screen), "附近群组");
    EXPECT_EQ(zqtest::rightBarTitle(*screen), "建群");
    // A full first page is 30 groups. The second adds 5, which is why later waits look for 35.
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*screen) == 30; }));
    EXPECT_EQ(askedOffsets(), (std::vector<std::string>{"0"}));
    const auto first = sent(ZQCNearbyTableViewController::kNearbyCommand).front();
    EXPECT_NEAR(first->lookup("lat").doubleValue(), kLat, 1e-9);
    EXPECT_NEAR(first->lookup("lng").doubleValue(), kLng, 1e-9);
    EXPECT_FALSE(first->contains("rn"));
    EXPECT_EQ(headers(*screen), (std::vector<std::string>{"望京", "酒仙桥", "大山子", "四元桥"}));
    EXPECT_TRUE(screen->isNeedPullUpToRefreshAction());
    // The cell is asked for directly, as the second row of the first section, so it does not
    // matter whether the table has laid it out.
    auto row = std::dynamic_pointer_cast<ZQCNearbyTableViewCell>(
        screen->nearbyDataSource()->cellForRow(*screen->tableView(), ui::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->groupNameLabel()->text(), "人像爱好者");
    EXPECT_EQ(row->distanceLabel()->text(), "<200m");
    EXPECT_EQ(row->badgeKey(), "icon_lbs_xinqun");
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("groups", "nearby-groups");

    // The second page goes on with the last area and ends the paging.
    screen->pullUpToRefreshAction();
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*screen) == 35; }));
    EXPECT_EQ(askedOffsets(), (std::vector<std::string>{"0", "30"}));
    EXPECT_EQ(headers(*screen), (std::vector<std::string>{"望京", "酒仙桥", "大山子", "四元桥", "三里屯", "国贸"}));
    EXPECT_FALSE(screen->isNeedPullUpToRefreshAction());
    const auto cached = helper().getIDLInCache();
    ASSERT_TRUE(cached);
    // Both pages were added to one stored search, with its position written to six decimals. A
    // screen opened within the hour can thus show them without asking.
    EXPECT_EQ(cached->nearbyGroupArray->count(), 2u);
    EXPECT_EQ(cached->currentLat, "39.990000");

    // A row opens its group's page.
    const auto& firstRow = screen->nearbyDataSource()->sections()[0]->items()[0];
    screen->didSelectObject(firstRow, ui::IndexPath::forRow(0, 0));
    auto groupPage = std::dynamic_pointer_cast<ZQCGroupDetailViewController>(navigation_->topViewController());
    ASSERT_TRUE(groupPage);
    EXPECT_EQ(groupPage->groupId(), std::to_string(ImGroups::kBigGroupId));
}

TEST_F(NearbyScreenTest, ASearchWithinTheHourIsPagedFromTheCacheThenFromTheServer) {
    // No fix is simulated for this first screen, so its list and its position can only come from
    // the stored search.
    storeSearch(2, 59 * 60);
    auto screen = open();
    EXPECT_TRUE(screen->isCacheModel());
    // Checked without waiting: the first cached page is in place as soon as the screen is pushed.
    // Only one page shows, although two are stored.
    EXPECT_EQ(rows(*screen), 30u);
    EXPECT_EQ(screen->currentLat(), 39.9);
    screen->pullUpToRefreshAction();
    EXPECT_EQ(screen->currentPageIdx(), 1);
    EXPECT_EQ(rows(*screen), 60u);
    // Gives a wrongly sent request time to arrive before the check that there was none.
    settle();
    EXPECT_TRUE(askedOffsets().empty());
    // Past the cached pages the server is asked for the next one.
    screen->pullUpToRefreshAction();
    EXPECT_FALSE(screen->isCacheModel());
    ASSERT_TRUE(zqtest::runUntil([&] { return askedOffsets().size() == 1; }));
    // Two cached pages of 30 make the next offset 60, so the server goes on exactly where the
    // cache ended.
    EXPECT_EQ(askedOffsets(), (std::vector<std::string>{"60"}));
    const auto asked = sent(ZQCNearbyTableViewController::kNearbyCommand).front();
    // The request keeps the latitude of the stored search. Paging on from another position would
    // mix two different orders of groups in one list.
    EXPECT_NEAR(asked->lookup("lat").doubleValue(), 39.9, 1e-9);

    // An hour after the search the screen searches again.
    helper().resetForTesting();
    // At 3600 seconds the search is already too old, so the limit itself lies outside the hour.
    storeSearch(2, 60 * 60);
    LocationManager::simulateFix(kLat, kLng, 10);
    auto later = open();
    EXPECT_FALSE(later->isCacheModel());
    // The first screen's request for offset 60 is still in the count, so the new search is the
    // second one.
    ASSERT_TRUE(zqtest::runUntil([&] { return askedOffsets().size() == 2; }));
    EXPECT_EQ(askedOffsets().back(), "0");
}

TEST_F(NearbyScreenTest, AFailedPageIsAskedForAgainAndTheListKeepsWhatItShowed) {
    LocationManager::simulateFix(kLat, kLng, 10);
    auto screen = open();
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*screen) == 30; }));
    // The second page fails on the server.
    im_->scriptError(ZQCNearbyTableViewController::kNearbyCommand, 110003, "busy");
    screen->pullUpToRefreshAction();
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return ZQCProgressHUD::current().text == ZQCNearbyTableViewController::kNetworkErrorText; }));
    EXPECT_EQ(ZQCProgressHUD::current().text, ZQCNearbyTableViewController::kNetworkErrorText);
    // The 30 rows of the first page stay when the second page fails.
    EXPECT_EQ(rows(*screen), 30u);
    screen->pullUpToRefreshAction();
    ASSERT_TRUE(zqtest::runUntil([&] { return rows(*screen) == 35; }));
    // The failure must not move the offset on. The retry asks for 30 again; asking for 60 would
    // skip the groups from 30 on.
    EXPECT_EQ(askedOffsets(), (std::vector<std::string>{"0", "30", "30"}));
}

TEST_F(NearbyScreenTest, LocationServicesOffExplainWhyAndTurnThePullOff) {
    zqtest::TextEngineScope engine{std::make_shared<ui::PangoTextEngine>()};
    // Switched off before the screen opens, so the first attempt to locate already meets it.
    LocationManager::setServicesEnabled(false);
    auto screen = open();
    ASSERT_TRUE(zqtest::runUntil([&] { return screen->emptyView() != nullptr; }));
    window_->layoutIfNeeded();
    zqtest::writeScreenPicture("groups", "nearby-groups-location-off");
    // With the pull off, the explanation stays in place, and no search reaches the peer without a
    // position.
    EXPECT_FALSE(screen->isNeedPullDownToRefreshAction());
    EXPECT_TRUE(askedOffsets().empty());
    EXPECT_EQ(screen->nearbyDataSource()->titleForEmpty(), ZQCNearbyTableViewDataSource::kLocationOffText);

    // Other failures only say that locating failed.
    LocationManager::setServicesEnabled(true);
    auto second = open();
    // The error has to wait until locating has begun, since before that no update is running that
    // it could end.
    ASSERT_TRUE(zqtest::runUntil([&] { return ZQCLocationManager::sharedInstance()->isUpdating(); }));
    LocationManager::simulateError(services::kLocationErrorNetwork);
    ASSERT_TRUE(zqtest::runUntil(
        [&] { return ZQCProgressHUD::current().text == ZQCNearbyTableViewController::kLocateFailedText; }));
    // A network error can pass, so the pull stays on for another try and no empty view covers the
    // list.
    EXPECT_TRUE(second->isNeedPullDownToRefreshAction());
    EXPECT_FALSE(second->emptyView());
}

TEST_F(NearbyScreenTest, CreatingAGroupAsksForTheUsersRightsFirst) {
    // A fresh stored search fills the list, so this test needs no position.
    storeSearch(1, 60);
    auto screen = open();
    screen->createGroupButtonClick();
    ASSERT_TRUE(zqtest::runUntil([&] { return requestsOf(ZQCNearbyTableViewController::kUserGroupsCommand) == 1; }));
    const auto asked = sent(ZQCNearbyTableViewController::kUserGroupsCommand).front();
    // Without a friendId the question is about the account's own groups, whose answer carries the
    // rights.
    EXPECT_FALSE(asked->contains("friendId"));
    // The answer's rights start the flow: its first step replaces the list.
    ASSERT_TRUE(zqtest::runUntil([&] { return navigation_->topViewController() != screen; }));
}

} // namespace nearbygroupstest
