/*
 * Binds hand-made data to two forum cells and reads back their subviews. The top cell stacks a
 * button for the notice and one for each pinned thread, and reports a tap through the button's
 * tag. The activity cell makes room for a badge in front of the title and shows a button for some
 * activity types. Title colours depend on the shared read record, so the fixture empties that
 * record before and after each test.
 */
#include "app/cells/CellTestSupport.h"

#include "app/cells/ZQCActivityInfoView.h"
#include "app/forum/ZQCFrsActivityCell.h"
#include "app/forum/ZQCTopCell.h"
#include "app/items/ZQCActivityItem.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsTopNotice.h"
#include "app/themes/ZQCResColor.h"
#include "app/utils/FrsReaderRecord.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Receives the top cell's taps and keeps their tags in order, so a test sees which row was
// reported and that it was reported once.
class OlderTopCellTaps : public ZQCTopCellDelegate {
public:
    void topCellLabelClick(int64_t tag) override { tags.push_back(tag); }
    std::vector<int64_t> tags;
};

class OlderCellsTest : public zqtest::CellTest {
protected:
    OlderCellsTest() { FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting(); }
    ~OlderCellsTest() override { FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting(); }

    static std::shared_ptr<ZQCFrsTopNotice> notice(const char* title) {
        auto item = std::make_shared<ZQCFrsTopNotice>();
        item->title = title;
        item->reserveID = "n1";
        item->titleLink = "pb:123";
        return item;
    }

    // The id becomes part of the title as well, so a label's text tells which thread it was bound
    // to.
    static std::shared_ptr<base::Array> topThreads(std::initializer_list<const char*> ids) {
        auto list = base::Array::create();
        for (const char* id : ids) {
            auto thread = std::make_shared<ZQCFrsDataItem>();
            thread->tID = id;
            thread->tTitle = std::string("置顶 ") + id;
            thread->tIsTop = base::Number(1);
            list->add(base::Value(thread));
        }
        return list;
    }

    // Takes just the buttons among the content view's direct subviews, which leaves out other
    // views such as a strip. They come in subview order, where the tests expect the notice first
    // and then the threads.
    static std::vector<std::shared_ptr<ui::Button>> rowsOf(ZQCTopCell& cell) {
        std::vector<std::shared_ptr<ui::Button>> rows;
        for (const auto& view : cell.contentView()->subviews())
            if (auto button = std::dynamic_pointer_cast<ui::Button>(view))
                rows.push_back(button);
        return rows;
    }

    // The title has two spaces on both sides, which makes it visible whether binding trimmed it.
    // With withEntry false the thread is still flagged as an activity, but its list of details is
    // empty.
    static std::shared_ptr<ZQCFrsDataItem> activityThread(const char* type, bool withEntry = true) {
        auto thread = std::make_shared<ZQCFrsDataItem>();
        thread->tID = "77";
        thread->tTitle = "  周末抽奖  ";
        thread->tIsActivity = base::Number(1);
        thread->actInfo = base::Array::create();
        if (withEntry) {
            auto activity = std::make_shared<ZQCActivityItem>();
            activity->activityType = type;
            activity->url = "";
            thread->actInfo->add(base::Value(activity));
        }
        return thread;
    }
};

TEST_F(OlderCellsTest, TheTopRowStacksTheNoticeAndTheTopThreadsOverAShadowStrip) {
    auto cell = ZQCTopCell::create();
    auto taps = std::make_shared<OlderTopCellTaps>();
    cell->setController(taps);

    // Even with neither notice nor threads the height is not zero, because the bottom strip is
    // part of it.
    EXPECT_EQ(ZQCTopCell::topCellHeight(nullptr, nullptr), ZQCTopCell::kBottomStrip) << "nothing to show";
    cell->setData(base::Array::create(), nullptr, true);
    EXPECT_TRUE(rowsOf(*cell).empty());
    EXPECT_FALSE(cell->showsShadow());

    cell->setData(base::Array::create(), notice("公告"), true);
    auto rows = rowsOf(*cell);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->tag(), ZQCTopCell::kNoticeTag);
    EXPECT_TRUE(rows[0]->viewWithTag(ZQCTopCell::kNoticeLabelTag));
    EXPECT_FALSE(rows[0]->viewWithTag(ZQCTopCell::kSeparatorTag)) << "no separator without threads";
    EXPECT_FALSE(cell->showsShadow()) << "no strip without threads";

    // Marked before the cell is bound, so thread "8" takes the colour of a read title while "7"
    // keeps the unread one.
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead("8");
    const auto threads = topThreads({"7", "8"});
    cell->setData(threads, notice("公告"), true);
    rows = rowsOf(*cell);
    ASSERT_EQ(rows.size(), 3u);
    // Thread tags count up from 100 in list order, so the index is the tag minus 100. The title
    // label inside a row has the row's tag plus 1000, here 1100 and 1101.
    EXPECT_EQ(rows[1]->tag(), 100);
    EXPECT_EQ(rows[2]->tag(), 101);
    EXPECT_TRUE(rows[0]->viewWithTag(ZQCTopCell::kSeparatorTag));
    EXPECT_TRUE(rows[1]->viewWithTag(ZQCTopCell::kSeparatorTag)) << "a separator under all but the last";
    EXPECT_FALSE(rows[2]->viewWithTag(ZQCTopCell::kSeparatorTag));
    auto unread = std::dynamic_pointer_cast<ui::Label>(rows[1]->viewWithTag(1100));
    auto read = std::dynamic_pointer_cast<ui::Label>(rows[2]->viewWithTag(1101));
    ASSERT_TRUE(unread && read);
    EXPECT_EQ(unread->textColor(), ZQCResColor::contColorForKey("B"));
    EXPECT_EQ(read->textColor(), ZQCResColor::contColorForKey("D"));
    EXPECT_EQ(read->text(), std::string(ZQCTopCell::kTitlePrefix) + "置顶 8");
    EXPECT_TRUE(cell->showsShadow());
    // The static height is worked out from the data without a cell and has to agree with the
    // frames of the bound rows plus the strip. If the two drift apart, the table cuts rows off or
    // leaves a gap.
    EXPECT_DOUBLE_EQ(ZQCTopCell::topCellHeight(threads, notice("公告")),
                     rows[0]->frame().height() + rows[1]->frame().height() + rows[2]->frame().height() +
                         ZQCTopCell::kBottomStrip);

    cell->setData(threads, nullptr, false);
    EXPECT_FALSE(cell->showsShadow()) << "the good list has no strip";

    // No notice is bound now, so index 1 is thread "8". Its tag is 101 as before, which shows that
    // the notice does not shift the thread tags.
    cell->touchEndTopView(*rowsOf(*cell)[1]);
    EXPECT_EQ(taps->tags, std::vector<int64_t>{101});
}

TEST_F(OlderCellsTest, AnActivityRowMakesRoomForItsBadgeOnlyForLotteriesAndPhotoShows) {
    auto plain = std::make_shared<ZQCFrsDataItem>();
    plain->tID = "77";
    plain->tTitle = "  周末抽奖  ";
    // The ordinary cell's height for the same title is the base, so what goes beyond it is the
    // activity's share.
    const double base = ZQCFrsCell::tableViewRowHeightForObject(nullptr, plain.get());

    struct Case {
        const char* type;
        bool withEntry;
        double extra;
        bool shown;
        const char* title;
        const char* button;
    };
    // Types "1" and "2" get the button, and their title is trimmed and padded in front to clear
    // the badge. Type "3" is still given the button's height, but shows nothing and keeps its
    // title untouched. Without an entry there is no extra height either.
    const Case cases[] = {
        {"1", true, ZQCFrsActivityCell::kButtonHeight, true, "            周末抽奖", LotteryNowStr},
        {"2", true, ZQCFrsActivityCell::kButtonHeight, true, "            周末抽奖", ShowPicNowStr},
        {"3", true, ZQCFrsActivityCell::kButtonHeight, false, "  周末抽奖  ", ""},
        {"1", false, 0, false, "  周末抽奖  ", ""},
    };
    auto cell = ZQCFrsActivityCell::create();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + (c.withEntry ? " with entry" : " without entry"));
        auto thread = activityThread(c.type, c.withEntry);
        const double height = ZQCFrsActivityCell::tableViewRowHeightForObject(nullptr, thread.get());
        // Binding writes the padded title back into the thread, so a second binding meets a title
        // that is already padded and must not pad it again. The cell is shared by all cases, so
        // type "3" also has to hide what type "2" had shown.
        cell->setObject(thread);
        cell->setObject(thread);
        EXPECT_EQ(thread->tTitle, c.title) << "twice bound, one prefix";
        EXPECT_EQ(cell->activityButton()->isHidden(), !c.shown);
        EXPECT_EQ(cell->activityInfoView()->isHidden(), !c.shown);
        if (c.shown) {
            EXPECT_EQ(cell->activityButton()->titleForState(ui::ControlState::Normal), c.button);
        }
        // The prefixed title may take another line; the button's room is the rest.
        if (!c.shown) {
            EXPECT_DOUBLE_EQ(height, base + c.extra);
        } else {
            EXPECT_GE(height, base + c.extra);
        }
        EXPECT_FALSE(thread->isNotFrsData);
    }
    // A missing object gives height 0 instead of the base height of an empty row.
    EXPECT_EQ(ZQCFrsActivityCell::tableViewRowHeightForObject(nullptr, nullptr), 0);
}

} // namespace
