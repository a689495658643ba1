/*
 * Runs the group news screen on a navigation stack, over a message store that the tests fill by
 * hand. A test writes rows into the zq_group_news table, pushes the screen, lets the test clock
 * run until idle, and then checks the data source, the table cells or the page on top of the
 * stack. The rows must be stored before the screen opens, because nothing here asks an open screen
 * to load again. The snapshot tests at the end reuse the same fixture, but take pictures instead
 * of checking values.
 */
#include "app/groups/ZQCGroupNewsCell.h"
#include "app/groups/ZQCGActivitiesDetailViewController.h"
#include "app/groups/ZQCGroupApplyManageViewController.h"
#include "app/groups/ZQCGroupDetailGradeViewController.h"
#include "app/groups/ZQCGroupNewsViewController.h"

#include "app/imstore/ZQCIMService.h"
#include "app/items/ZQCIMMsgItem.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/support/IMStoreTestDB.h"
#include "app/themes/ZQCNavigationBarSkin.h"
#include "app/uifoundation/ScreenTestSupport.h"
#include "app/uifoundation/SnapshotTestSupport.h"
#include "app/uifoundation/ZQCTableView.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/NavigationBar.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Couples a test store with two process-wide singletons, which would otherwise carry state from
// one test into the next.
class GroupNewsTest : public zqtest::ScreenTest {
protected:
    // The store_ member is built before this body runs, so both singletons are reset with the test
    // store already in place.
    GroupNewsTest() {
        ZQCNavigationBarSkin::applyTo(*navigation_->navigationBar());
        ZQCIMService::sharedInstance()->resetForTesting();
        ZQCIMSysGroupMsgManageModel::sharedInstance()->resetForTesting();
    }
    // Members are destroyed after this body, so the resets still run while store_ exists. They go
    // in the reverse order of the constructor.
    ~GroupNewsTest() override {
        ZQCIMSysGroupMsgManageModel::sharedInstance()->resetForTesting();
        ZQCIMService::sharedInstance()->resetForTesting();
    }

    // Stores one unread notice. The kind goes in twice, as eventId inside the JSON body and as
    // msg_type beside it, and the two must agree. The names are spliced into the JSON without
    // escaping, so they must not hold quotes or backslashes.
    void storeNews(const std::string& noticeId, int kind, const std::string& groupId, const std::string& groupName,
                   const std::string& sysGid = "9000") {
        const std::string body = R"({"eventId":)" + std::to_string(kind) +
                                 R"(,"eventParam":{"title":"群组改名","groupId":")" + groupId + R"(","groupName":")" +
                                 groupName + R"("},"userMsg":"群名称已修改为)" + groupName + R"("})";
        // Each row gets the same time, so the order of a list built from these rows has to come
        // from the notice ids. A failed assertion leaves only this helper, and the calling test
        // goes on.
        ASSERT_TRUE(store_.insert("zq_group_news", base::Dictionary::create({{"notice_id", noticeId},
                                                                             {"content", body},
                                                                             {"time", "1419300000"},
                                                                             {"msg_type", std::to_string(kind)},
                                                                             {"content_state", "0"},
                                                                             {"sys_gid", sysGid}})));
    }

    // Each call builds a new screen, so a second call shows what was kept in the store and not
    // what an earlier screen held in memory.
    std::shared_ptr<ZQCGroupNewsViewController> openScreen() {
        auto screen = ZQCGroupNewsViewController::create();
        push(screen);
        time_.runUntilIdle();
        return screen;
    }

    // Returns the message ids of section 0 from the top down. The states are appended to the given
    // vector, so a caller that reuses one has to clear it first.
    static std::vector<std::string> listed(ZQCGroupNewsViewController& screen, std::vector<std::string>* states = {}) {
        std::vector<std::string> ids;
        for (long row = 0;; ++row) {
            // The data source answers null past its last row, which ends the loop without a row
            // count.
            auto message = screen.newsDataSource()->messageAt({0, row});
            if (!message)
                break;
            ids.push_back(message->msgId.value_or(""));
            if (states)
                states->push_back(message->state.value_or(""));
        }
        return ids;
    }

    zqtest::IMStoreTestDB store_;
};

TEST_F(GroupNewsTest, OpeningListsTheNewsNewestFirstAndMarksThemRead) {
    storeNews("10100", 101, "810001", "风光交流群");
    storeNews("10300", 1, "810001", "风光交流群"); // an application: not news
    storeNews("10500", 107, "810002", "夜拍群");
    storeNews("10200", 100, "810003", "人像群");
    auto screen = openScreen();
    std::vector<std::string> states;
    // The rows went in as 10100, 10300, 10500, 10200 and come out by falling id, without the
    // application 10300.
    EXPECT_EQ(listed(*screen, &states), (std::vector<std::string>{"10500", "10200", "10100"}));
    // Read in the visit that marks them.
    EXPECT_EQ(states, (std::vector<std::string>{"0", "0", "0"}));
    // Row 2 is the oldest notice, 10100, so the cell must show the title, group name and text from
    // that row's JSON.
    auto cell = std::dynamic_pointer_cast<ZQCGroupNewsCell>(screen->tableView()->cellForRow({0, 2}));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->groupNameLabel()->text(), "风光交流群");
    EXPECT_EQ(cell->kindLabel()->text(), "群组改名");
    EXPECT_EQ(cell->messageLabel()->text(), "群名称已修改为风光交流群");

    navigation_->popViewController(false);
    time_.runUntilIdle();
    // Without this the vector would hold six states, the three old zeros before the three new
    // ones.
    states.clear();
    auto again = openScreen();
    listed(*again, &states);
    // The first visit wrote the read state to the store after its own list was loaded, so the
    // change shows in the next screen.
    EXPECT_EQ(states, (std::vector<std::string>{"1", "1", "1"}));

    // The edit button toggles editing.
    again->onEdit();
    EXPECT_TRUE(again->tableView()->isEditing());
    // While editing, the button offers to finish instead.
    EXPECT_EQ(again->editButton()->titleForState(ui::ControlState::Normal), std::optional<std::string>("完成"));
    again->onEdit();
    EXPECT_FALSE(again->tableView()->isEditing());
}

TEST_F(GroupNewsTest, DeletingNeedsTheSystemGroupAndRemovesTheStoredRow) {
    // The empty sys_gid belongs to the older notice, which is listed at row 1, the row that the
    // delete request names below.
    storeNews("10100", 101, "810001", "风光交流群", "");
    storeNews("10200", 102, "810001", "风光交流群");
    auto screen = openScreen();
    // No system group: nothing is sent and no HUD shows.
    screen->requestDel({0, 1});
    EXPECT_FALSE(ZQCProgressHUD::isVisible());

    // Stands in for a refusal by the server. With no message given, the fixed failure text is
    // shown, and both rows stay.
    screen->handleDelFailed(std::nullopt);
    EXPECT_EQ(ZQCProgressHUD::sharedView()->stringLabel()->text(), ZQCGroupNewsViewController::kDeleteFailedText);
    EXPECT_EQ(listed(*screen).size(), 2u);

    // The server deleted it: the row goes, and the store's row with it.
    screen->deleteItem({"10200", "10100"});
    time_.runUntilIdle();
    // Two ids are passed, but only 10200 leaves the list.
    EXPECT_EQ(listed(*screen), std::vector<std::string>{"10100"});
    navigation_->popViewController(false);
    time_.runUntilIdle();
    // A new screen reads from the store again, so 10200 would come back here if it had been
    // removed from the first screen's list alone.
    EXPECT_EQ(listed(*openScreen()), std::vector<std::string>{"10100"});
}

TEST_F(GroupNewsTest, ARenameOpensTheGroupPageOtherKindsOpenNothing) {
    std::vector<std::shared_ptr<ZQCGroupDetailMessageDataConfig>> opened;
    // Takes the place of the group page: the open command lands in this task, which keeps the
    // config it was sent and opens nothing.
    auto task = std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCGroupDetailMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            opened.push_back(message->dataConfig.objectAs<ZQCGroupDetailMessageDataConfig>());
            return nullptr;
        });
    // The checks follow each selection without running the clock, so the task has to run inside
    // didSelectObject.
    task->isSynchronized = true;
    MXPMessageManager::sharedInstance()->registerTaskConfig(task);
    storeNews("10700", 107, "810002", "夜拍群");
    storeNews("10100", 101, "810001", "风光交流群");
    auto screen = openScreen();
    auto& table = *screen->tableView();
    // Row 0 is 10700, the higher id, with kind 107. Row 1 is the rename, kind 101.
    screen->didSelectObject(screen->newsDataSource()->firstSectionItems()->at(0), {0, 0});
    EXPECT_TRUE(opened.empty());
    screen->didSelectObject(screen->newsDataSource()->firstSectionItems()->at(1), {0, 1});
    ASSERT_EQ(opened.size(), 1u);
    ASSERT_TRUE(opened[0]);
    EXPECT_EQ(opened[0]->groupDetailType, 3);
    // The id and the name come from eventParam in the stored JSON.
    EXPECT_EQ(opened[0]->groupId, std::optional<std::string>("810001"));
    EXPECT_EQ(opened[0]->groupName, std::optional<std::string>("风光交流群"));
    (void)table;
}

TEST_F(GroupNewsTest, AGradeChangeOpensTheGradePageAndANewActivityItsDetail) {
    storeNews("10400", 104, "810003", "人像群");
    // Written by hand because the body that storeNews builds has no activityId, which the detail
    // page needs.
    ASSERT_TRUE(store_.insert(
        "zq_group_news",
        base::Dictionary::create({{"notice_id", "12400"},
                                  {"content", R"({"eventId":124,"eventParam":{"groupId":"810003","activityId":"77"}})"},
                                  {"time", "1419300100"},
                                  {"msg_type", "124"},
                                  {"content_state", "0"},
                                  {"sys_gid", "9000"}})));
    auto screen = openScreen();
    ASSERT_EQ(listed(*screen), (std::vector<std::string>{"12400", "10400"}));
    const auto rows = screen->newsDataSource()->firstSectionItems();
    struct Case {
        long row;
        const char* opened;
    };
    // Row 1 is notice 10400 of kind 104, and row 0 is notice 12400 of kind 124.
    for (const Case& c : {Case{1, "grade"}, Case{0, "activity"}}) {
        SCOPED_TRACE(c.opened);
        screen->didSelectObject(rows->at(static_cast<size_t>(c.row)), {0, c.row});
        time_.advance(1);
        auto top = navigation_->topViewController();
        // Compared as a string, since comparing the bare pointers would compare addresses and not
        // text.
        if (std::string(c.opened) == "grade") {
            EXPECT_TRUE(std::dynamic_pointer_cast<ZQCGroupDetailGradeViewController>(top));
        } else {
            auto detail = std::dynamic_pointer_cast<ZQCGActivitiesDetailViewController>(top);
            ASSERT_TRUE(detail);
            EXPECT_EQ(detail->activitiesID(), "77");
        }
        navigation_->popViewController(false);
        time_.advance(1);
        // The pop has to end on the same news screen, because the next case selects from it again.
        EXPECT_EQ(navigation_->topViewController(), screen);
    }
}

// The screen with real fonts, in build/<preset>/snapshots/groups, for people
// to look at.
class GroupNewsSnapshotTest : public zqtest::SnapshotTest<GroupNewsTest> {
protected:
    // The fixture's storeNews and openScreen stay usable through the template's base. The argument
    // names the snapshot folder.
    GroupNewsSnapshotTest() : SnapshotTest("groups") {}
};

// Three kinds of notice in one picture: 101, 104 and 107.
TEST_F(GroupNewsSnapshotTest, News) {
    storeNews("10100", 101, "810001", "风光交流群");
    storeNews("10200", 104, "810003", "人像爱好者");
    storeNews("10500", 107, "810002", "夜拍群");
    openScreen();
    shoot("group-news-states");
}

// Shows one application in each of the content states 0, 1 and 2. storeNews cannot make these
// rows, since it fixes the state at 0 and writes no applicant.
TEST_F(GroupNewsSnapshotTest, Applications) {
    const char* states[] = {"0", "1", "2"};
    const char* names[] = {"小林", "阿杰", "Mia"};
    for (int i = 0; i < 3; ++i) {
        const std::string body =
            std::string(R"({"eventId":1,"eventParam":{"userId":"4030)") + std::to_string(i) + R"(","userName":")" +
            names[i] +
            R"(","groupId":"810001","groupName":"风光交流群"},"userMsg":"周末常去郊外拍风景，想和大家一起交流构图和后期。"})";
        // For i = 2 this is notice 12500 from user 40302, in state 2.
        ASSERT_TRUE(
            store_.insert("zq_group_news", base::Dictionary::create({{"notice_id", std::to_string(12300 + i * 100)},
                                                                     {"content", body},
                                                                     {"time", "1419300000"},
                                                                     {"msg_type", "1"},
                                                                     {"content_state", states[i]},
                                                                     {"sys_gid", "9000"}})));
    }
    // Applications have their own screen. The one that openScreen pushes leaves kind 1 out.
    push(ZQCGroupApplyManageViewController::create());
    time_.runUntilIdle();
    shoot("group-applications-states");
}

} // namespace
