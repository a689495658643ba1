/*
 * Binds a group row and the header row of the member tab to hand-built items, with no table and no
 * server, and checks labels, portraits, heights and delegate calls. A test makes its cell through
 * the cell class object, gives it a recorder as delegate and then binds an item with setObject;
 * taps are replaced by direct calls to the cell's or strip's own methods. The header test goes on
 * to drive the strip through the notification center and the visitor setting, both shared beyond
 * the cell.
 */
#include "app/forumheader/ZQCBarOrgMemberCell.h"
#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCBarOrgMemberHeaderCell.h"
#include "app/forumheader/ZQCBarOrgMemberHeaderSubView.h"

#include "app/items/ZQCBarOrgMemberCurrentStatus.h"
#include "app/items/ZQCBarOrgMemberGroupItem.h"
#include "app/models/ZQCFollowModel.h"
#include "app/uifoundation/ScreenTestSupport.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Appends one word per call, so comparing the whole vector checks which calls came, how often and
// in what order.
class MemberTabRecorder : public ZQCBarOrgMemberDelegate {
public:
    void jumpToLevelDetailView() override { calls.push_back("level"); }
    void jumpToBarManagerDetailView() override { calls.push_back("managers"); }
    void attentionCurrentForum() override { calls.push_back("follow"); }
    std::optional<std::string> barOrgForumId() const override { return "81570"; }
    std::vector<std::string> calls;
};

// The factory hands back a more general cell pointer. The static cast is unchecked and holds
// because the class object asked is Cell's own.
template <class Cell> std::shared_ptr<Cell> memberTabCell() {
    return std::static_pointer_cast<Cell>(
        Cell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "m")));
}

class ZQCBarOrgMemberCellTest : public zqtest::ScreenTest {};

TEST_F(ZQCBarOrgMemberCellTest, AGroupRowShowsItsTitleCountAndAtMostFourPortraits) {
    auto group = std::make_shared<ZQCBarOrgMemberGroupItem>();
    group->memberGroupType = "bawu_吧务团队";
    group->memberGroupNum = "7";
    group->memberGroupList = base::Array::create();
    // Seven members against a limit of four: the number label must still say seven while the
    // portraits stop at four.
    for (int i = 0; i < 7; ++i) {
        auto member = std::make_shared<ZQCBarOrgMemberInfoItem>();
        member->userName = "甲" + std::to_string(i);
        group->memberGroupList->add(base::Value(member));
    }
    auto cell = memberTabCell<ZQCBarOrgMemberCell>();
    auto recorder = std::make_shared<MemberTabRecorder>();
    cell->setDelegate(recorder);
    cell->setObject(group);
    EXPECT_EQ(cell->bawuTeamLabel()->text(), "吧务团队");
    EXPECT_EQ(cell->bawuTeamNumLabel()->text(), "(7)");
    EXPECT_EQ(cell->subViewArr().size(), 4u);
    // Binding the same item again stands for cell reuse; adding portraits without dropping the old
    // ones would give eight here.
    cell->setObject(group);
    EXPECT_EQ(cell->subViewArr().size(), 4u) << "a new binding replaces the portraits";
    cell->jumpToBarManager();
    EXPECT_EQ(recorder->calls, std::vector<std::string>{"managers"});
}

TEST_F(ZQCBarOrgMemberCellTest, TheHeaderRowShowsTheReadersStandingAndFollowsFollows) {
    auto status = std::make_shared<ZQCBarOrgMemberCurrentStatus>();
    status->isLike = "0";
    status->curScore = "40";
    status->levelUpScore = "50";
    status->levelName = "常来常往";
    status->userLevel = "3";
    auto cell = memberTabCell<ZQCBarOrgMemberHeaderCell>();
    auto recorder = std::make_shared<MemberTabRecorder>();
    cell->setDelegate(recorder);
    cell->setObject(status);
    // The height is asked of the class, without a table, and depends on the visitor setting as
    // well as the item: the same status gives 135 here and 90 in visitor mode below.
    EXPECT_EQ(ZQCBarOrgMemberHeaderCell::tableViewRowHeightForObject(nullptr, status.get()), 135);
    EXPECT_EQ(cell->currentExperienceLabel()->text(), "40");
    EXPECT_EQ(cell->nextLevelExperienceLabel()->text(), "/ 50");
    const auto& strip = cell->attentionSubView();
    EXPECT_FALSE(strip->attentionBtn()->isHidden());

    // The posted object is the forum id. The expectations follow each post directly, so the strip
    // has to react before post returns.
    auto& center = base::NotificationCenter::defaultCenter();
    // Likes of no forum or of another forum leave the strip alone.
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification);
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, std::make_shared<std::string>("99"));
    EXPECT_EQ(strip->isLike, "0");
    EXPECT_FALSE(strip->attentionBtn()->isHidden());
    center.post(ZQCFollowModel::kLikeForumsInfoUpdateNotification, std::make_shared<std::string>("81570"));
    EXPECT_EQ(strip->isLike, "1");
    EXPECT_TRUE(strip->attentionBtn()->isHidden());
    EXPECT_FALSE(strip->levelLabel()->isHidden()) << "我的等级";

    strip->jumpToTitleDetailView();
    strip->attentionPress();
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"level", "follow"}));

    // The status still says level 3 and the strip has just been switched to followed; binding
    // again in visitor mode must override both with level 1 and not followed.
    ZQCAccountSettings::sharedSettings()->setVisitorMode(true);
    cell->setObject(status);
    EXPECT_EQ(ZQCBarOrgMemberHeaderCell::tableViewRowHeightForObject(nullptr, status.get()), 90);
    EXPECT_TRUE(cell->currentExperienceLabel()->isHidden());
    EXPECT_EQ(strip->isLike, "0");
    EXPECT_EQ(strip->userLevel, "1");
    ZQCAccountSettings::sharedSettings()->setVisitorMode(false);
}

} // namespace
