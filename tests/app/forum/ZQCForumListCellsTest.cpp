/*
 * Checks the rows above a forum's thread list: their heights, texts, icons, separators, read
 * colour and ticket red point. Small builders make the items, and most tests bind several of them
 * to one cell in turn, because a reused row must show nothing of the item before. The read colour
 * depends on the shared reader record, which the fixture resets around each test. The red point
 * depends on values stored per forum name, so the steps of that test build on one another and
 * cannot be reordered.
 */
#include "app/cells/CellTestSupport.h"

#include "app/forum/ZQCFeedForumCell.h"
#include "app/forum/ZQCForumGameCell.h"
#include "app/forum/ZQCFrsActivitiesCell.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forumheader/ZQCFrsHeaderRows.h"
#include "app/forum/ZQCFrsNewsCell.h"
#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forumheader/ZQCFrsTicketRedPoint.h"
#include "app/forum/ZQCFrsTopCell.h"
#include "app/forum/ZQCFrsTopCodeCell.h"
#include "app/forum/ZQCTopEmptyCell.h"

#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCCommonTicketItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/themes/ZQCResColor.h"
#include "app/themes/ZQCSkinImage.h"
#include "app/utils/FrsReaderRecord.h"
#include "app/widgets/ZQCImageView.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <gtest/gtest.h>

namespace {

// Creates the cell through its registered class, as a table would. The cast is unchecked, so
// Cell::cellClass() has to make a Cell and not one of its base classes.
template <class Cell> std::shared_ptr<Cell> makeForumCell() {
    auto cell = Cell::cellClass().makeCell(ZQCCellInit::platform(ui::TableViewCellStyle::Default, "forum"));
    return std::static_pointer_cast<Cell>(cell);
}

// Takes a pointer so that null can mean a row without an identifier. Such a row is the closing
// spacer, 10 high, whereas notice and pinned rows are 35.
std::shared_ptr<ZQCFrsTopItem> topRow(const char* identifier) {
    auto item = std::make_shared<ZQCFrsTopItem>();
    if (identifier)
        item->itemIdentifier = identifier;
    return item;
}

// tIsTop is 1 for both kinds of pinned thread; memberTop alone decides between icon_top_vip and
// icon_top. The tid is what the reader record is asked for when the title's colour is chosen.
std::shared_ptr<ZQCFrsTopItem> pinnedThread(const char* tid, const char* title, bool memberTop) {
    auto item = topRow(ZQCFrsTopItem::kTopThreadKey);
    item->topItem = std::make_shared<ZQCFrsDataItem>();
    item->topItem->tID = tid;
    item->topItem->tTitle = title;
    item->topItem->tIsTop = base::Number(1);
    item->topItem->tIsMemberTop = base::Number(memberTop ? 1 : 0);
    return item;
}

// The forums are left blank because the strip's height depends only on how many there are.
std::shared_ptr<ZQCFrsFeedInfo> feedBlock(int forums) {
    auto info = std::make_shared<ZQCFrsFeedInfo>();
    info->forums = base::Array::create();
    for (int i = 0; i < forums; ++i)
        info->forums->add(base::Value(std::make_shared<ZQCFrsFeedForumItem>()));
    return info;
}

// Passing std::nullopt leaves the ticket without a time, which is a case of its own: it is stored
// as time 0. The name becomes part of the storage keys, so two calls with the same name speak of
// the same forum.
std::shared_ptr<ZQCStarInfo> starForum(const char* name, std::optional<std::string> ticketTime) {
    auto star = std::make_shared<ZQCStarInfo>();
    star->baName = name;
    star->ticket = std::make_shared<ZQCCommonTicketItem>();
    star->ticket->ticketTime = std::move(ticketTime);
    star->ticket->ticketUrl = "https://www.example.com/ticket";
    return star;
}

class ZQCForumListCellsTest : public zqtest::CellTest {
protected:
    // The reader record is one object for the whole process. It is reset before a test, so that
    // threads read earlier don't count, and again afterwards, so that this test's threads don't
    // reach the next one.
    ZQCForumListCellsTest() { FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting(); }
    ~ZQCForumListCellsTest() override { FrsReaderRecord::sharedFrsReaderRecord()->resetForTesting(); }

    static bool redPointShows(const ZQCFrsTicketsCell& cell) { return !cell.ticketView()->redPointIcon()->isHidden(); }
};

TEST_F(ZQCForumListCellsTest, RowHeights) {
    // Serves in several cases as an object of the wrong type: the top cell then falls back to 44
    // and the strip to 0.
    auto news = std::make_shared<ZQCFrsNewsInfo>();
    struct Case {
        const char* name;
        double height;
        double expected;
    };
    // The heights are worked out while the table is being filled, so the temporary items live long
    // enough and only numbers are kept. In the strip a second forum adds 50, from 125 to 175. Five
    // forums need no more than two, since no more than two are shown, and an empty block takes no
    // room at all.
    const Case kCases[] = {
        {"gift code", ZQCFrsTopCodeCell::tableViewRowHeightForObject(nullptr, news.get()), 54},
        {"news", ZQCFrsNewsCell::tableViewRowHeightForObject(nullptr, news.get()), 40},
        {"forum game", ZQCForumGameCell::tableViewRowHeightForObject(nullptr, nullptr), 40},
        {"tickets", ZQCFrsTicketsCell::tableViewRowHeightForObject(nullptr, nullptr), 40},
        {"star activity", ZQCFrsActivitiesCell::tableViewRowHeightForObject(nullptr, nullptr), 40},
        {"spacer", ZQCTopEmptyCell::tableViewRowHeightForObject(nullptr, news.get()), 10},
        {"notice", ZQCFrsTopCell::tableViewRowHeightForObject(nullptr, topRow(ZQCFrsTopItem::kNoticeKey).get()), 35},
        {"pinned", ZQCFrsTopCell::tableViewRowHeightForObject(nullptr, topRow(ZQCFrsTopItem::kTopThreadKey).get()), 35},
        {"closing spacer", ZQCFrsTopCell::tableViewRowHeightForObject(nullptr, topRow(nullptr).get()), 10},
        {"top cell, other object", ZQCFrsTopCell::tableViewRowHeightForObject(nullptr, news.get()), 44},
        {"top cell, nothing", ZQCFrsTopCell::tableViewRowHeightForObject(nullptr, nullptr), 44},
        {"strip, none", ZQCFrsFeedForumsCell::tableViewRowHeightForObject(nullptr, feedBlock(0).get()), 0},
        {"strip, one", ZQCFrsFeedForumsCell::tableViewRowHeightForObject(nullptr, feedBlock(1).get()), 125},
        {"strip, two", ZQCFrsFeedForumsCell::tableViewRowHeightForObject(nullptr, feedBlock(2).get()), 175},
        {"strip, five", ZQCFrsFeedForumsCell::tableViewRowHeightForObject(nullptr, feedBlock(5).get()), 175},
        {"strip, other object", ZQCFrsFeedForumsCell::tableViewRowHeightForObject(nullptr, news.get()), 0},
        {"feed list row", ZQCFeedForumCell::tableViewRowHeightForObject(nullptr, nullptr), 78},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.height, c.expected);
    }
}

TEST_F(ZQCForumListCellsTest, TopRowsSpacerAndSeparators) {
    // This one cell goes through spacer, pinned, notice and empty rows. Each setObject therefore
    // has to undo what the previous row showed or hid, starting with the spacer's background,
    // which must be hidden for a pinned thread.
    auto cell = makeForumCell<ZQCFrsTopCell>();
    auto spacer = topRow(nullptr);
    spacer->isLastItemInSection = true;
    cell->setObject(spacer);
    cell->layoutIfNeeded();
    EXPECT_FALSE(cell->shadowBGView()->isHidden());
    EXPECT_EQ(cell->shadowBGView()->backgroundColor(), ZQCResColor::bgLineColorForKey("C"));
    // The background fills the whole spacer, whose row height is also 10.
    EXPECT_EQ(cell->shadowBGView()->frame().height(), 10);
    EXPECT_TRUE(cell->titleLabel()->isHidden());
    EXPECT_TRUE(cell->topIcon()->isHidden());
    EXPECT_EQ(cell->tableViewCellSeparatorLocation(), ZQCCellSeparatorNone);

    struct Case {
        const char* name;
        bool memberTop;
        bool lastTop;
        const char* icon;
        uint64_t separator;
    };
    // The two cases change the icon and the separator together. The last top row has no separator,
    // while its inset stays the same as that of the other rows.
    const Case kCases[] = {
        {"pinned by a manager", false, false, "icon_top", ZQCCellSeparatorBottom},
        {"pinned by a member, last", true, true, "icon_top_vip", ZQCCellSeparatorNone},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto row = pinnedThread("7001", "置顶贴", c.memberTop);
        row->isLastTopItem = c.lastTop;
        cell->setObject(row);
        cell->layoutIfNeeded();
        EXPECT_TRUE(cell->shadowBGView()->isHidden());
        EXPECT_EQ(cell->titleLabel()->text(), "置顶贴");
        EXPECT_EQ(cell->topIcon()->image(), ZQCSkinImage::imageForKey(c.icon));
        EXPECT_EQ(cell->tableViewCellSeparatorLocation(), c.separator);
        EXPECT_EQ(cell->tableViewCellBottomSeparatorInset(), (ui::EdgeInsets{0, 12, 0, 12}));
    }

    // A notice row, then a row with neither: nothing of the notice stays.
    auto notice = topRow(ZQCFrsTopItem::kNoticeKey);
    notice->notice = std::make_shared<ZQCFrsTopNotice>();
    notice->notice->title = "吧规";
    notice->notice->reserveID = "n1";
    cell->setObject(notice);
    EXPECT_EQ(cell->titleLabel()->text(), "吧规");
    EXPECT_EQ(cell->topIcon()->image(), ZQCSkinImage::imageForKey("icon_announcement"));
    // This row says it is a pinned thread but carries no topItem. Binding it must work without one
    // and leave an empty title and no icon, instead of the notice's.
    cell->setObject(topRow(ZQCFrsTopItem::kTopThreadKey));
    EXPECT_EQ(cell->titleLabel()->text(), "");
    EXPECT_FALSE(cell->topIcon()->image());
}

TEST_F(ZQCForumListCellsTest, TopRowsTakeTheReadColour) {
    auto cell = makeForumCell<ZQCFrsTopCell>();
    // Recorded before the thread is bound, so the colour has to be right straight after setObject,
    // without a layout pass.
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead("7002");
    cell->setObject(pinnedThread("7002", "读过", false));
    EXPECT_EQ(cell->titleLabel()->textColor(), ZQCResColor::contColorForKey("D"));

    cell->setObject(pinnedThread("7001", "没读", false));
    EXPECT_EQ(cell->titleLabel()->textColor(), ZQCResColor::contColorForKey("B"));
    // Opened from the list: the next layout pass shows it read.
    FrsReaderRecord::sharedFrsReaderRecord()->addToHasRead("7001");
    // layoutIfNeeded only works when a layout is pending, so the cell is marked first. The item
    // isn't bound again: the layout pass itself has to ask the reader record.
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
    EXPECT_EQ(cell->titleLabel()->textColor(), ZQCResColor::contColorForKey("D"));
}

TEST_F(ZQCForumListCellsTest, TicketRedPointFollowsAnnouncementsPerForum) {
    auto cell = makeForumCell<ZQCFrsTicketsCell>();
    // Opens the same namespace the red point writes to, so the test can check the stored values
    // and also plant some. The keys are ticketTime and ticketAccessed, each followed by the forum
    // name.
    MXPConfig stored(ZQCFrsTicketRedPoint::kNameSpace);

    // First sight of this forum's ticket: its time 1500 is stored, access is set to 0 and the red
    // point shows.
    cell->setObject(starForum("abc", "1500"));
    EXPECT_EQ(cell->ticketView()->ticketLabel()->text(), "abc吧巡演票务");
    EXPECT_TRUE(redPointShows(*cell));
    EXPECT_EQ(stored.stringForKey("ticketTimeabc"), "1500");
    EXPECT_EQ(stored.stringForKey("ticketAccessedabc"), "0");
    const auto& label = cell->ticketView()->ticketLabel();
    EXPECT_EQ(label->frame().width(), label->sizeThatFits(label->bounds().size).width);
    // The icon follows the end of the text with a gap of 6, so it depends on the label having been
    // sized first.
    EXPECT_EQ(cell->ticketView()->redPointIcon()->frame().x(), label->frame().maxX() + 6);
    const double shortWidth = label->frame().width();
    cell->setObject(starForum("一个名字很长的明星", "1500"));
    EXPECT_GT(label->frame().width(), shortWidth) << "a reused row is not kept as narrow as the name before";
    // The width offered to the text is that of the ticket view, less the label's left edge and 40
    // kept free after it. Measuring against the label's old width instead would cut the longer
    // name.
    EXPECT_EQ(label->frame().width(), label->sizeThatFits({cell->ticketView()->bounds().size.width - label->frame().x() - 40, label->frame().height()}).width);
    // Goes back to the short name, which shows that the label also shrinks again. It matters for
    // the next step too, since the touch counts for the forum the cell is showing.
    cell->setObject(starForum("abc", "1500"));
    EXPECT_EQ(label->frame().width(), shortWidth);

    // Opening the ticket hides the point at once and stores access as 1. Binding the same time
    // 1500 again finds that 1 and keeps it hidden.
    cell->touchEndTicketView();
    EXPECT_FALSE(redPointShows(*cell));
    EXPECT_EQ(stored.integerForKey("ticketAccessedabc"), 1);
    cell->setObject(starForum("abc", "1500"));
    EXPECT_FALSE(redPointShows(*cell)) << "opened: stays hidden for the same announcement";

    // The time differs from the stored 1500, so access goes back to 0, 1600 replaces the stored
    // time and the point returns.
    cell->setObject(starForum("abc", "1600"));
    EXPECT_TRUE(redPointShows(*cell)) << "a newer announcement";
    EXPECT_EQ(stored.stringForKey("ticketAccessedabc"), "0");
    EXPECT_EQ(stored.stringForKey("ticketTimeabc"), "1600");

    // Reused for another forum that was announced and never opened: the red
    // point is that forum's, not the one the cell showed before.
    (void)stored.setObject("900", "ticketTimexyz");
    (void)stored.setObject("0", "ticketAccessedxyz");
    // Opens abc's ticket so that its point is hidden when the cell passes to xyz. The stored time
    // 900 equals the new one, so only the stored access of 0 can bring the point back.
    cell->touchEndTicketView();
    cell->setObject(starForum("xyz", "900"));
    EXPECT_TRUE(redPointShows(*cell));

    // A ticket without a time counts as time 0: once opened it stays hidden.
    cell->setObject(starForum("none", std::nullopt));
    EXPECT_TRUE(redPointShows(*cell));
    // Stores access for time 0. The next bind compares a missing time, taken as 0, with the stored
    // 0, sees no new announcement and leaves the point hidden.
    cell->touchEndTicketView();
    cell->setObject(starForum("none", std::nullopt));
    EXPECT_FALSE(redPointShows(*cell));
    EXPECT_EQ(stored.stringForKey("ticketTimenone"), "0");
}

TEST_F(ZQCForumListCellsTest, ReusedRowsShowOnlyTheirOwnItem) {
    auto activities = makeForumCell<ZQCFrsActivitiesCell>();
    auto first = std::make_shared<ZQCStarActivityItem>();
    first->icon = "https://pic.example.com/a.png";
    first->title = "见面会";
    // Prepared before binding, because nothing in this test waits for a download, yet the picture
    // is expected as soon as the item has been given back.
    cachedPicture(*first->icon);
    activities->setObject(first);
    EXPECT_EQ(activities->activitiesLabel()->text(), "见面会");
    EXPECT_EQ(activities->activitiesIcon()->currentURL(), first->icon);
    // An item without icon or title has to clear both: the label becomes empty, the address is
    // dropped and the placeholder takes the picture's place.
    activities->setObject(std::make_shared<ZQCStarActivityItem>());
    EXPECT_EQ(activities->activitiesLabel()->text(), "");
    EXPECT_FALSE(activities->activitiesIcon()->currentURL());
    EXPECT_EQ(activities->activitiesIcon()->image(), activities->activitiesIcon()->getPlaceHolder());
    activities->setObject(first);
    EXPECT_EQ(activities->activitiesIcon()->currentURL(), first->icon) << "given back, the picture shows again";
    EXPECT_NE(activities->activitiesIcon()->image(), activities->activitiesIcon()->getPlaceHolder());

    auto game = makeForumCell<ZQCForumGameCell>();
    auto named = std::make_shared<ZQCBaOrgItem>();
    named->itemIdentifier = ZQCBaOrgItem::kForumGameKey;
    named->gameName = "2048";
    game->setObject(named);
    EXPECT_EQ(game->frsGameView()->gameLabel()->text(), "本吧游戏2048");
    // Without a game name only the fixed words remain, so the label is built anew each time and
    // 2048 does not linger.
    game->setObject(std::make_shared<ZQCBaOrgItem>());
    EXPECT_EQ(game->frsGameView()->gameLabel()->text(), "本吧游戏");

    auto newsCell = makeForumCell<ZQCFrsNewsCell>();
    auto news = std::make_shared<ZQCFrsNewsInfo>();
    news->niSummary = "新闻一";
    newsCell->setObject(news);
    newsCell->setObject(std::make_shared<ZQCFrsNewsInfo>());
    EXPECT_EQ(newsCell->infoView()->labelNewsSummary()->text(), "");

    // The casts give the three cells one common type, which the braced list needs. By now each
    // cell was last bound to an empty item, so separator and inset don't depend on the row having
    // content. Here only one side is inset by 12, unlike the pinned rows, which have it on both.
    for (ZQCFrsHostCell* cell :
         {static_cast<ZQCFrsHostCell*>(activities.get()), static_cast<ZQCFrsHostCell*>(game.get()),
          static_cast<ZQCFrsHostCell*>(newsCell.get())}) {
        EXPECT_EQ(cell->tableViewCellSeparatorLocation(), ZQCCellSeparatorBottom);
        EXPECT_EQ(cell->tableViewCellBottomSeparatorInset(), (ui::EdgeInsets{0, 12, 0, 0}));
    }
}

} // namespace
