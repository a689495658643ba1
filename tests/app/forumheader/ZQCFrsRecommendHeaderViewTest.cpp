/*
 * Checks the block of recommended forums shown under a header: how counts are shortened, how the
 * block's height follows its list, and how a row reacts to taps. A row takes its state from the
 * bound item and passes follow and open requests to the page delegate, which records them. Opening
 * a forum also writes to a shared statistics log, so the fixture empties that log around each
 * test.
 */
#include "app/cells/CellTestSupport.h"
#include "app/forumheader/FrsHeaderTestSupport.h"

#include "app/forumheader/ZQCFrsRecommendHeaderSubView.h"
#include "app/forumheader/ZQCFrsRecommendHeaderView.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

class FrsRecommendHeaderViewTest : public zqtest::CellTest {
protected:
    FrsRecommendHeaderViewTest() { ZQCNewStatisticLogService::sharedInstance()->resetForTesting(); }
    ~FrsRecommendHeaderViewTest() override { ZQCNewStatisticLogService::sharedInstance()->resetForTesting(); }

    static std::shared_ptr<base::Array> list(size_t count) {
        auto array = base::Array::create();
        for (size_t i = 0; i < count; ++i)
            array->add(base::Value(zqtest::makeRecommend(std::to_string(9001 + i), "吧" + std::to_string(i))));
        return array;
    }

    std::shared_ptr<zqtest::RecordingHeaderPage> page_ = std::make_shared<zqtest::RecordingHeaderPage>();
};

TEST_F(FrsRecommendHeaderViewTest, CountsAsWritten) {
    struct Case {
        int64_t count;
        const char* text;
    };
    // Counts are cut off, not rounded: 123456 over 10000 gives 12w, and 25000000 over ten million
    // gives 2kw. Below 10000 the number is written in full.
    const Case kCases[] = {{9999, "9999"},        {10000, "1w"},       {123456, "12w"},
                           {9999999, "999w"},     {10000000, "1kw"},   {25000000, "2kw"}};
    for (const auto& c : kCases)
        EXPECT_EQ(ZQCFrsRecommendHeaderSubView::numConversion(c.count), c.text) << c.count;
}

TEST_F(FrsRecommendHeaderViewTest, HeightFollowsTheList) {
    auto block = ZQCFrsRecommendHeaderView::create({0, 104, 768, 0}, page_);
    struct Case {
        size_t count;
        double height;
        bool second;
    };
    // One block is reused for all three lists, so the order matters: the empty list comes straight
    // after five forums and must shrink the block from 160 to 0.
    for (const auto& c : {Case{1, 100, false}, Case{5, 160, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(c.count);
        block->setRecommentDataAndLayoutWithData(list(c.count));
        EXPECT_EQ(block->frame().height(), c.height);
        // After the empty list the second floor is still attached, left from the five-forum case;
        // only the height goes to 0.
        EXPECT_EQ(bool(block->secondFloor()->superview()), c.second || c.count == 0);
        EXPECT_DOUBLE_EQ(block->bottomLine()->frame().maxY(), c.height);
    }
}

TEST_F(FrsRecommendHeaderViewTest, RowsFollowAndOpenForums) {
    auto row = ZQCFrsRecommendHeaderSubView::create({0, 0, 768, 60});
    row->setRecommendDelegate(page_);
    auto item = zqtest::makeRecommend("9001", "摄影");
    row->setTheViewData(item);
    EXPECT_EQ(row->attentionNumLabel()->text(), "关注 1w");
    EXPECT_EQ(row->postNumLabel()->text(), "贴子 9999");
    EXPECT_FALSE(row->attentionBtn()->isHidden());
    row->attentionBtn()->sendActionsForControlEvents(ui::ControlEvent::TouchUpInside);
    EXPECT_TRUE(row->attentionBtn()->isHidden());
    EXPECT_FALSE(row->focusedLabel()->isHidden());
    // The next binding follows the item again.
    row->setTheViewData(item);
    // The tap changed the row but not the item, whose isLike is still unset, so binding it again
    // brings the button back.
    EXPECT_FALSE(row->attentionBtn()->isHidden());
    item->isLike = "1";
    row->setTheViewData(item);
    EXPECT_TRUE(row->attentionBtn()->isHidden());

    row->jumpToFrsWithForum();
    EXPECT_EQ(page_->calls, (std::vector<std::string>{"attention:9001", "gotoFRS:摄影"}));
    // The follow tap and the jump together leave one log entry.
    EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->events().size(), 1u);
    // An owner that opens no forums: nothing happens, nothing is logged.
    page_->opensForums = false;
    row->jumpToFrsWithForum();
    EXPECT_EQ(page_->calls.size(), 2u);
    EXPECT_EQ(ZQCNewStatisticLogService::sharedInstance()->events().size(), 1u);
}

} // namespace
