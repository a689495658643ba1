/*
 * Follows a forum's manager team from the service's reply to the page. The model loads the team,
 * the data source turns each role into a section of header, rows of two members and spacer, and
 * the view controller shows the sections or a prompt when loading fails. The data source and the
 * half-row view are also tested alone with teams built by member() and team(). The peer's replies
 * are scripted before the request that should receive them, because each load uses whatever is
 * ready at that moment.
 */
#include "app/forum/ForumScreenFixture.h"
#include "app/forumheader/ForumHeaderPeerFixture.h"

#include "app/forumheader/ZQCBarOrgManagerCellSubView.h"
#include "app/forumheader/ZQCBarOrgManagerCells.h"
#include "app/forumheader/ZQCBarOrgManagerDataSource.h"
#include "app/forumheader/ZQCBarOrgManagerItems.h"
#include "app/forumheader/ZQCBarOrgManagerModel.h"
#include "app/forumheader/ZQCBarOrgManagerViewController.h"

#include "app/items/ZQCBarOrgManagerGroupList.h"
#include "app/items/ZQCBarOrgManagerListItem.h"
#include "app/messageconfig/ZQCPersonalMessageDataConfig.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQCImageView.h"
#include "app/widgets/ZQCInsetsLabel.h"
#include "app/widgets/ZQCLoadingView.h"

#include "mxp/message/MXPMessageManager.h"

#include "platform/ui/application/NavigationItem.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class ZQCBarOrgManagerModelTest : public zqtest::ForumHeaderPeerFixture {};

// The id is "u" plus the name, so 甲 gets "u甲". An empty name makes the nameless member that the
// data source has to drop.
std::shared_ptr<ZQCBarOrgManagerInfo> member(const std::string& name, const std::string& level,
                                             const std::string& title = "常客") {
    auto info = std::make_shared<ZQCBarOrgManagerInfo>();
    info->userName = name;
    info->userID = "u" + name;
    info->userLevel = level;
    info->levelName = title;
    return info;
}

// Builds the list in the given order, one group per role. That order counts, since sections and
// rows are expected to keep it.
std::shared_ptr<ZQCBarOrgManagerListItem> team(std::vector<std::pair<std::string, std::vector<std::shared_ptr<ZQCBarOrgManagerInfo>>>> roles) {
    auto list = std::make_shared<ZQCBarOrgManagerListItem>();
    list->bawuTeamInfo = base::Array::create();
    for (auto& [role, members] : roles) {
        auto group = std::make_shared<ZQCBarOrgManagerGroupList>();
        group->roleName = role;
        group->roleInfoList = base::Array::create();
        for (auto& one : members)
            group->roleInfoList->add(one);
        list->bawuTeamInfo->add(group);
    }
    return list;
}

TEST_F(ZQCBarOrgManagerModelTest, TheTeamBecomesAHeaderRowsOfTwoAndASpacerPerRole) {
    int completions = 0;
    auto model = ZQCBarOrgManagerModel::create();
    model->setForumID("81570");
    // A counter rather than a flag, because the model loads twice here and the second wait must
    // not be satisfied by the first completion.
    model->setCompletionBlock([&] { ++completions; });
    model->getBarOrgManagerData();
    ASSERT_TRUE(runUntil([&] { return completions == 1; }));
    ASSERT_TRUE(model->barOrgListData());
    auto source = ZQCBarOrgManagerDataSource::create();
    source->setModeWithItem(model->barOrgListData());
    ASSERT_EQ(source->sections().size(), 2u);
    const auto& second = source->sections()[1]->items();
    // Two members fill one row, so the section holds header, row and spacer: 1 + 1 + 1 = 3.
    ASSERT_EQ(second.size(), 3u) << "header, one row of two, spacer";
    auto header = std::dynamic_pointer_cast<ZQCBarOrgManagerHeaderItem>(second[0]);
    ASSERT_TRUE(header);
    EXPECT_EQ(header->sectionTitle, "小吧主");
    EXPECT_EQ(header->sectionMemberNum, "2");
    auto row = std::dynamic_pointer_cast<ZQCBarOrgManagerCellItem>(second[1]);
    ASSERT_TRUE(row && row->leftSubViewItem && row->rightSubViewItem);
    EXPECT_EQ(row->leftSubViewItem->userName, "乙");
    EXPECT_EQ(row->rightSubViewItem->userName, "丙");
    EXPECT_TRUE(std::dynamic_pointer_cast<ZQCBarOrgManagerFooterItem>(second[2]));

    auto kept = model->barOrgListData();
    // The reply reports no error but carries no team. The model must finish the load and still
    // hold the very same list object as before.
    scriptReply("/c/f/forum/getBawuInfo", 301007, R"({"error": {"errorno": 0}, "data": {}})");
    model->getBarOrgManagerData();
    ASSERT_TRUE(runUntil([&] { return completions == 2; }));
    EXPECT_EQ(model->barOrgListData(), kept) << "an empty team is not taken";
    EXPECT_FALSE(model->isLoading());
}

// Four members go in and the nameless one is dropped, leaving three: 甲 and 乙 share the first row,
// 丙 has the second alone. With header and spacer that makes four items, and the header's number is
// "3", not "4".
TEST(ZQCBarOrgManagerDataSource, AnOddCountLeavesTheLastRowHalfAndTheNamelessAreDropped) {
    auto nameless = member("", "3");
    auto list = team({{"吧主", {member("甲", "12"), nameless, member("乙", "3"), member("丙", "4")}}});
    // An entry of another type must be skipped without adding a section, so the count stays at
    // one.
    list->bawuTeamInfo->add(base::Value(std::string("not a group")));
    auto source = ZQCBarOrgManagerDataSource::create();
    source->setModeWithItem(list);
    ASSERT_EQ(source->sections().size(), 1u);
    const auto& items = source->sections()[0]->items();
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(std::dynamic_pointer_cast<ZQCBarOrgManagerHeaderItem>(items[0])->sectionMemberNum, "3")
        << "the count is of the members shown";
    auto last = std::dynamic_pointer_cast<ZQCBarOrgManagerCellItem>(items[2]);
    ASSERT_TRUE(last);
    EXPECT_EQ(last->leftSubViewItem->userName, "丙");
    EXPECT_FALSE(last->rightSubViewItem);

    auto table = ui::TableView::create({0, 0, 320, 480});
    // Compares addresses: each kind of item must lead to the one class object of its cell, not
    // merely to an equal one.
    EXPECT_EQ(&source->cellClassForObject(*table, items[0].get()), &ZQCBarOrgManagerHeaderCell::cellClass());
    EXPECT_EQ(&source->cellClassForObject(*table, items[1].get()), &ZQCBarOrgManagerCell::cellClass());
    EXPECT_EQ(&source->cellClassForObject(*table, items[3].get()), &ZQCBarOrgManagerFooterCell::cellClass());
    EXPECT_EQ(ZQCBarOrgManagerHeaderCell::tableViewRowHeightForObject(nullptr, items[0].get()), 35);
    EXPECT_EQ(ZQCBarOrgManagerCell::tableViewRowHeightForObject(nullptr, items[1].get()), 70);
    EXPECT_EQ(ZQCBarOrgManagerFooterCell::tableViewRowHeightForObject(nullptr, items[3].get()), 10);

    // Passing null leaves the sections as they are instead of emptying the table.
    source->setModeWithItem(nullptr);
    EXPECT_EQ(source->sections().size(), 1u) << "nothing to show keeps what is shown";
}

TEST(ZQCBarOrgManagerCellSubView, TheBadgeOnlyForLevelsOfTheScaleAndTheTitleIsCut) {
    auto half = ZQCBarOrgManagerCellSubView::creatBarOrgManagerCellSubView();
    half->bindTheViewDataWithItem(nullptr);
    EXPECT_FALSE(half->memberInfo());
    // The badge needs a whole number from 1 to 18; the cases sit on both edges, just outside them,
    // and on text that is no number. The same view is used throughout, so "0" after "18" must hide
    // a badge that was showing.
    for (const auto& [level, shown] : std::vector<std::pair<std::string, bool>>{
             {"1", true}, {"18", true}, {"0", false}, {"19", false}, {"", false}, {"x7", false}}) {
        half->bindTheViewDataWithItem(member("甲", level));
        EXPECT_EQ(!half->levelIcon()->isHidden(), shown) << "level '" << level << "'";
    }
    half->bindTheViewDataWithItem(member("乙", "5", "一个非常非常非常非常长的头衔名字"));
    // A long title is held to the widest allowed width, while the name label keeps its fixed width
    // even for a single character.
    EXPECT_LE(half->levelTitleView()->frame().width(), ZQCBarOrgManagerCellSubView::kLongestTitle);
    EXPECT_EQ(half->nameLable()->text(), "乙");
    EXPECT_EQ(half->nameLable()->frame().width(), ZQCBarOrgManagerCellSubView::kNameWidth);
}

class ZQCBarOrgManagerViewControllerTest : public zqtest::ForumScreenFixture {
protected:
    // Pushes the page for the sample forum and returns it, or null if the push did not bring one
    // to the top. Callers waiting for the reply depend on the view being asked for here.
    std::shared_ptr<ZQCBarOrgManagerViewController> open() {
        ZQCBarOrgManagerViewController::pushViewControllerWithNavigation(navigation_, std::to_string(peer::SampleForum::kForumId), false);
        auto page = std::dynamic_pointer_cast<ZQCBarOrgManagerViewController>(navigation_->topViewController());
        // EXPECT and not ASSERT, because GoogleTest's ASSERT macros return without a value and
        // cannot be used in a function that returns one.
        EXPECT_TRUE(page);
        if (page)
            page->view();
        return page;
    }
};

TEST_F(ZQCBarOrgManagerViewControllerTest, TheSampleForumsTeamShowsPerRoleAndAMemberOpensTheirPage) {
    // Without a forum id nothing is pushed, so the stack keeps its single root controller.
    ZQCBarOrgManagerViewController::pushViewControllerWithNavigation(navigation_, std::nullopt, false);
    EXPECT_EQ(navigation_->viewControllers().size(), 1u) << "no forum, no page";
    auto page = open();
    ASSERT_TRUE(page);
    auto title = std::dynamic_pointer_cast<ui::Button>(page->navigationItem()->titleView());
    ASSERT_TRUE(title);
    EXPECT_EQ(title->titleForState(ui::ControlState::Normal), ZQCBarOrgManagerViewController::kTitle);
    EXPECT_TRUE(page->loadingIndicator()->isAnimating());
    // Waits for both the end of the request and the filled sections, since the checks below read
    // the indicator as well as the rows.
    ASSERT_TRUE(runUntil([&] { return !page->barOrgMode()->isLoading() && !page->managerDataSource()->sections().empty(); }));
    EXPECT_FALSE(page->loadingIndicator()->isAnimating());
    // The owner, two assistants, two picture editors.
    ASSERT_EQ(page->managerDataSource()->sections().size(), 3u);
    // Each section has three rows whether the role has one member or two: the lone owner takes a
    // half-filled row, two members a full one, and header and spacer add two.
    EXPECT_EQ(page->tableView()->numberOfRows(0), 3);
    EXPECT_EQ(page->tableView()->numberOfRows(1), 3);
    EXPECT_EQ(page->tableView()->numberOfRows(2), 3);

    std::optional<ZQCPersonalMessageDataConfig> opened;
    // Takes the place of the personal page: it listens for the open command, keeps a copy of the
    // config it carries and returns no response. A message with another kind of config is ignored
    // and leaves opened empty.
    MXPMessageManager::sharedInstance()->registerTaskConfig(std::make_shared<MXPCustomMessageTaskConfig>(
        ZQCPersonalMessageDataConfig::kOpenCommand,
        [&](const std::shared_ptr<MXPRequestMessage>& message) -> std::shared_ptr<MXPResponsedMessage> {
            if (auto config = message->dataConfig.objectAs<ZQCPersonalMessageDataConfig>())
                opened = *config;
            return nullptr;
        }));
    // Item 0 is the header, so item 1 is the first row; the only owner sits on its left side.
    auto row = std::dynamic_pointer_cast<ZQCBarOrgManagerCellItem>(page->managerDataSource()->sections()[0]->items()[1]);
    ASSERT_TRUE(row && row->leftSubViewItem);
    page->gotoTheMemberInfoViewWithItem(row->leftSubViewItem);
    ASSERT_TRUE(runUntil([&] { return opened.has_value(); }));
    EXPECT_EQ(opened->userID, row->leftSubViewItem->userID);
    EXPECT_EQ(opened->personalSourceType, ZQCBarOrgManagerViewController::kPersonalSourceType);
}

// Goes through three answers to the same request. An error with text gives style 2 with the
// server's words and no button; a dropped connection gives style 1 with the page's own words and a
// retry button; the last try succeeds and fills the sections.
TEST_F(ZQCBarOrgManagerViewControllerTest, FailuresPromptWithTheServersWordsOrARetry) {
    const std::string path = peer::SampleForum::kManagerPath;
    // Scripted before open(), since opening the page already starts the request.
    server_.script(path, 301007, peer::ScriptedReply::reply(peer::ProtobufCommands::errorReply(301007, 4, "吧已关闭")));
    auto page = open();
    ASSERT_TRUE(runUntil([&] { return page->barOrgMode()->error().has_value(); }));
    EXPECT_EQ(page->emotionPromptStyle(), 2u);
    EXPECT_EQ(page->hintTitleText(), "吧已关闭");
    EXPECT_EQ(page->hintButtonTitleText(), "");

    server_.script(path, 301007, peer::ScriptedReply::dropped());
    page->handleHintButtonClicked();
    // Waiting on isLoading() alone works only if the retry has set it by the time the click
    // handler returns.
    ASSERT_TRUE(runUntil([&] { return !page->barOrgMode()->isLoading(); }));
    EXPECT_EQ(page->emotionPromptStyle(), 1u);
    EXPECT_EQ(page->hintTitleText(), "网络出错了！请点击按钮重新刷新");
    EXPECT_EQ(page->hintButtonTitleText(), "重新刷新");

    // Nothing is scripted for this try, so the sample forum itself answers with its three roles.
    page->handleHintButtonClicked();
    ASSERT_TRUE(runUntil([&] { return !page->managerDataSource()->sections().empty(); }));
    EXPECT_EQ(page->managerDataSource()->sections().size(), 3u);
}

} // namespace
