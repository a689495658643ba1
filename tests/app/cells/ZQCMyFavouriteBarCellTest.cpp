/*
 * Tests the row of a liked forum: name, official mark, level badge, score and chat button. Each
 * test binds an item, runs a layout pass where frames matter, and compares positions along the
 * line, since every part is placed after the one before it. One cell serves a whole test, so
 * switching between official and ordinary forums or into editing mode also covers reuse.
 */
#include "app/cells/ZQCMyFavouriteBarCell.h"

#include "app/cells/CellTestSupport.h"
#include "app/cells/ZQCLevelIconView.h"
#include "app/items/ZQCBarDataItem.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

using ui::Rect;

std::shared_ptr<ZQCBarDataItem> likedForum(const std::string& name, bool official) {
    auto item = std::make_shared<ZQCBarDataItem>();
    item->barName = name;
    item->uLevel = "7";
    item->curr_score = "120";
    item->levelup_score = "200";
    item->isOfficialForum = official;
    return item;
}

class OfficialChatRecorder : public ZQCMyFavouriteBarCellDelegate {
public:
    void chatWithOfficialForum(const std::shared_ptr<ZQCBarDataItem>& item) override { asked.push_back(item); }
    std::vector<std::shared_ptr<ZQCBarDataItem>> asked;
};

class MyFavouriteBarCellTest : public zqtest::CellTest {
protected:
    std::shared_ptr<ZQCMyFavouriteBarCell> cell_ = ZQCMyFavouriteBarCell::create("liked");
};

TEST_F(MyFavouriteBarCellTest, OfficialForumsShowTheMarkAndTheChatButton) {
    cell_->bindData(likedForum("一二三", true));
    cell_->layoutSubviews();
    EXPECT_EQ(cell_->scoreInfoLabel()->text(), "经验");
    EXPECT_EQ(cell_->scoreLabel()->text(), "120/200");
    double nameRight = cell_->barNameLabel()->frame().maxX();
    // Three wide characters of 16 points make 48, so the name runs from 65 to 113. The mark then
    // starts at 119 and the badge at 113 + 6 + 20 + 4 = 143.
    EXPECT_EQ(nameRight, 65 + 48) << "sized to its text";
    EXPECT_FALSE(cell_->officialForumIcon()->isHidden());
    EXPECT_FALSE(cell_->officialChatButton()->isHidden());
    EXPECT_EQ(cell_->officialForumIcon()->frame().x(), nameRight + 6);
    EXPECT_EQ(cell_->levelIcon()->frame().x(), nameRight + 6 + 20 + 4);

    cell_->bindData(likedForum("一二三", false));
    cell_->layoutSubviews();
    EXPECT_TRUE(cell_->officialForumIcon()->isHidden());
    EXPECT_TRUE(cell_->officialChatButton()->isHidden());
    // Without the mark the badge moves back to 119; the mark's 20 points and its gap must not stay
    // reserved.
    EXPECT_EQ(cell_->levelIcon()->frame().x(), nameRight + 6);
}

TEST_F(MyFavouriteBarCellTest, ALongNameGivesWaySoTheBadgeEndsInsideTheRow) {
    for (bool editing : {false, true}) {
        SCOPED_TRACE(editing);
        cell_->setEditing(editing);
        cell_->bindData(likedForum(std::string(120, 'n'), false));
        cell_->layoutSubviews();
        // Editing takes 40 points from the row, so the badge ends at 756 normally and at 716 while
        // editing. The badge then touches the name, without the usual gap of 6.
        double limit = 768 - (editing ? 40 : 0);
        EXPECT_EQ(cell_->levelIcon()->frame().maxX(), limit - 12);
        EXPECT_EQ(cell_->levelIcon()->frame().x(), cell_->barNameLabel()->frame().maxX());
    }
    // Editing is still on from the last round of the loop, and the hidden button depends on that.
    cell_->bindData(likedForum("official", true));
    cell_->layoutSubviews();
    EXPECT_TRUE(cell_->officialChatButton()->isHidden()) << "no chat button while editing";
}

TEST_F(MyFavouriteBarCellTest, TheChatButtonAsksTheDelegateOnlyWhenThereIsOne) {
    auto item = likedForum("official", true);
    cell_->bindData(item);
    // Pressed with no delegate set, this must pass without effect; the recorder added afterwards
    // sees only the second press.
    cell_->officialChatButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    auto recorder = std::make_shared<OfficialChatRecorder>();
    cell_->setDelegate(recorder);
    cell_->officialChatButton()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    ASSERT_EQ(recorder->asked.size(), 1u);
    EXPECT_EQ(recorder->asked[0], item);
    // Changed after binding, so the cell must read the value from the item when asked. The inset
    // of 65 lines the separator up with the name.
    item->itemSeparatorLocation = 3;
    EXPECT_EQ(cell_->tableViewCellSeparatorLocation(), 3u);
    EXPECT_EQ(cell_->tableViewCellBottomSeparatorInset(), (ui::EdgeInsets{0, 65, 0, 0}));
}

} // namespace
