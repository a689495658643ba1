/*
 * Checks how a forum model turns into one flat list of rows, and how a row object leads to its
 * kind, its cell class and, for the service row, its height. The row tests load an answer into a
 * model, bind that to a data source and compare the rows as one string of tokens, so that order,
 * end marks and unwanted rows are tested together. The tables for kinds and cells use the same
 * objects, so a new row type needs an entry in both and a token in baOrgRows.
 */
#include "app/forum/ForumModelTestSupport.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCForumGameCell.h"
#include "app/forum/ZQCFrsActivitiesCell.h"
#include "app/forum/ZQCFrsActivityCell.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forum/ZQCFrsNewsCell.h"
#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forum/ZQCFrsTopCell.h"
#include "app/forum/ZQCFrsTopCodeCell.h"
#include "app/forum/ZQCTopEmptyCell.h"
#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCGoodAreaPromotionCell.h"
#include "app/groups/ZQCForumGroupEmptyCell.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCFrsServiceItem.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCGconAccountItem.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/utils/ZQCScreenSize.h"

#include "app/support/AppTestHome.h"

#include "platform/ui/lists/TableView.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using BaOrgKind = ZQCBaOrgDataSource::RowKind;

// The rows as tokens: the kind, and what tells rows of a kind apart.
std::string baOrgRows(const ZQCBaOrgDataSource& source) {
    // Tells a source without sections from one whose section holds no rows, which would give an
    // empty string.
    if (source.sections().empty())
        return "(none)";
    std::string out;
    for (const auto& row : source.sections().front()->items()) {
        std::string token;
        // The static casts below trust this kind and check nothing themselves. A kind given to the
        // wrong class would make them read an object as another type.
        switch (ZQCBaOrgDataSource::rowKindForObject(row.get())) {
        case BaOrgKind::TopEmpty:
            token = "spacer";
            break;
        case BaOrgKind::TopCode:
            token = "code";
            break;
        case BaOrgKind::News:
            token = "news";
            break;
        case BaOrgKind::ForumGame:
            token = "game:" + std::static_pointer_cast<ZQCBaOrgItem>(row)->gameName.value_or("");
            break;
        case BaOrgKind::Tickets:
            token = "tickets:" + std::static_pointer_cast<ZQCStarInfo>(row)->baName.value_or("");
            break;
        case BaOrgKind::StarActivity:
            token = "star";
            break;
        case BaOrgKind::Top: {
            auto top = std::static_pointer_cast<ZQCFrsTopItem>(row);
            // The first match wins: a notice, then a pinned thread with its ID, and a row with
            // neither is the closing one. "*" marks the last pinned thread and "|" the end of the
            // block, so two pinned threads read "top2 top1* closing|".
            token = top->notice ? "notice" : top->topItem ? "top" + top->topItem->tID.value_or("") : "closing";
            if (top->isLastTopItem)
                token += "*";
            if (top->isLastItemInSection)
                token += "|";
            break;
        }
        case BaOrgKind::Service:
            token = "service:" + std::static_pointer_cast<ZQCFrsServiceItem>(row)->itemIdentifier.value_or("");
            break;
        case BaOrgKind::Thread:
        case BaOrgKind::ActivityThread: {
            auto thread = std::static_pointer_cast<ZQCFrsDataItem>(row);
            // Plain and activity threads share one token, since the row tests care about order;
            // EachRowObjectHasItsKind tells them apart. "$" marks the last item, and a filler may
            // still follow it.
            token = "thread" + thread->tID.value_or("") + (thread->isLastItem ? "$" : "");
            break;
        }
        case BaOrgKind::Promotion:
            token = "ad";
            break;
        case BaOrgKind::FeedForums:
            token = "feed";
            break;
        case BaOrgKind::Filler:
            // Cut to whole points, as baOrgFiller does with the screen height, so that a fraction
            // cannot make the two strings differ.
            token = "filler:" + std::to_string(static_cast<int>(
                                    std::static_pointer_cast<ZQCForumGroupEmptyItem>(row)->emptyViewHeight));
            break;
        default:
            // Makes a row of an unexpected kind visible in the comparison instead of dropping it.
            token = "?";
        }
        out += (out.empty() ? "" : " ") + token;
    }
    return out;
}

// The filler takes what the thread rows leave of the screen, at 150 points a row. On a screen 568
// points high, three threads leave 568 - 450 = 118. The spacer row is not subtracted.
std::string baOrgFiller(int threads) {
    return "filler:" + std::to_string(static_cast<int>(ZQCScreenHeight()) - threads * 150);
}

class ZQCBaOrgDataSourceTest : public testing::Test {
protected:
    std::shared_ptr<ZQCFrsModel> modelWith(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
        auto model = ZQCFrsModel::create();
        // False marks the answer as not coming from the cache; TheCacheFlagFollowsTheModel covers
        // both values.
        model->handleDataCore(answer, false);
        return model;
    }

    zqtest::AppTestHome home_;
};

TEST_F(ZQCBaOrgDataSourceTest, RowsFollowTheModel) {
    // The expected strings below depend on these bounds: 3 * 150 = 450 must leave room for a
    // filler, and 7 * 150 = 1050 must leave none. Stopping here is clearer than a row of failed
    // cases on a screen of another height.
    ASSERT_GT(ZQCScreenHeight(), 450) << "three thread rows must not fill the screen";
    ASSERT_LE(ZQCScreenHeight(), 7 * 150) << "seven thread rows fill it";
    struct Case {
        const char* name;
        const char* threads;
        // Changes the answer before the model takes it in. Null leaves it as pageAnswer built it.
        std::function<void(ZQCFrsDataListItem&)> shape;
        std::string rows;
    };
    // The second field lists the answer's threads. Those written with "T" or "M" come out as
    // pinned rows and those with "t" as ordinary ones, so "T1 M2 t3" gives top2 before top1,
    // although 1 comes first in the answer. Most cases use seven ordinary threads to keep the
    // filler out of the expected string.
    const Case kCases[] = {
        {"three threads: spacer, threads, filler", "t1 t2 t3", nullptr,
         "spacer thread1 thread2 thread3$ " + baOrgFiller(3)},
        {"seven threads fill the screen", "t1 t2 t3 t4 t5 t6 t7", nullptr,
         "spacer thread1 thread2 thread3 thread4 thread5 thread6 thread7$"},
        {"an empty page: the filler alone", "", nullptr, baOrgFiller(0)},
        {"a notice without pinned threads", "t1 t2 t3 t4 t5 t6 t7",
         [](ZQCFrsDataListItem& page) { page.topNotice = std::make_shared<ZQCFrsTopNotice>(); },
         "spacer notice closing| thread1 thread2 thread3 thread4 thread5 thread6 thread7$"},
        {"two pinned threads: the second is the last", "T1 M2 t3 t4 t5 t6 t7 t8 t9", nullptr,
         "spacer top2 top1* closing| thread3 thread4 thread5 thread6 thread7 thread8 thread9$"},
        {"service rows in order", "t1 t2 t3 t4 t5 t6 t7",
         [](ZQCFrsDataListItem& page) {
             // The fields are set in the order in which their rows must appear: code, news, game,
             // tickets, star activity and service row, all between the spacer and the first
             // thread.
             page.barInfo->topCode = std::make_shared<ZQCFrsTopCode>();
             page.barInfo->mNewsInfo = std::make_shared<ZQCFrsNewsInfo>();
             page.barInfo->hasGame = "1";
             page.barInfo->gameName = "2048";
             // The case gives the star data no forum name, yet the tickets row must show one, so
             // the name has to be filled in on the way to the row. The ticket is what brings the
             // row; the next case has star data without it and expects none.
             page.starInfo = std::make_shared<ZQCStarInfo>();
             page.starInfo->ticket = std::make_shared<ZQCCommonTicketItem>();
             page.starActivities = base::Array::create({base::Value(std::make_shared<ZQCStarActivityItem>())});
             page.fortune_bag = "1";
             page.fortuneDesc = "福袋";
         },
         "spacer code news game:2048 tickets:天气 star service:fortuneBagKey thread1 thread2 thread3 thread4 thread5 "
         "thread6 thread7$"},
        {"no game row for hasGame 0; no tickets without a ticket", "t1 t2 t3 t4 t5 t6 t7",
         [](ZQCFrsDataListItem& page) {
             page.barInfo->hasGame = "0";
             page.starInfo = std::make_shared<ZQCStarInfo>();
         },
         "spacer thread1 thread2 thread3 thread4 thread5 thread6 thread7$"},
        {"a lucky bag without text and no account: no service row", "t1 t2 t3 t4 t5 t6 t7",
         [](ZQCFrsDataListItem& page) {
             // The flag alone is not enough. With an empty text there would be nothing to show, so
             // the whole service row is left out.
             page.fortune_bag = "1";
             page.fortuneDesc = "";
         },
         "spacer thread1 thread2 thread3 thread4 thread5 thread6 thread7$"},
        {"lucky bag and service account share one row", "t1 t2 t3 t4 t5 t6 t7",
         [](ZQCFrsDataListItem& page) {
             // Both entries are complete here and would each bring a service row alone. Together
             // they make a single one, which carries the account's key and not "fortuneBagKey".
             page.fortune_bag = "1";
             page.fortuneDesc = "福袋";
             page.gconAccount = std::make_shared<ZQCGconAccountItem>();
             page.gconAccount->hasAccount = "1";
             page.gconAccount->menuName = "服务号";
         },
         "spacer service:gconAccountKey thread1 thread2 thread3 thread4 thread5 thread6 thread7$"},
        {"adverts and the block keep their places", "t1 t2 t3 t4 t5 t6 t7",
         [](ZQCFrsDataListItem& page) {
             page.barInfo->appList = base::Array::create({base::Value(forumtest::advert("a", "2"))});
             // The advert, made with "2", comes out right after the first thread, and the block of
             // forums after the fifth. The threads around them keep their own order, and the end
             // mark stays on thread7.
             page.barInfo->frsFeed = std::make_shared<ZQCFrsFeedInfo>();
             page.barInfo->frsFeed->forums = base::Array::create({base::Value("forum")});
         },
         "spacer thread1 ad thread2 thread3 thread4 thread5 feed thread6 thread7$"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that what one `shape` changes cannot reach the next.
        auto answer = forumtest::pageAnswer(c.threads);
        if (c.shape)
            c.shape(*answer);
        auto source = ZQCBaOrgDataSource::create();
        source->bindBaOrgData(modelWith(answer));
        EXPECT_EQ(baOrgRows(*source), c.rows);
        // baOrgRows reads the first section alone, so a second one would go unnoticed without this
        // check.
        EXPECT_EQ(source->sections().size(), 1u);
    }
}

TEST_F(ZQCBaOrgDataSourceTest, ABindWithoutAModelChangesNothingAndFillersAreNotDoubled) {
    auto source = ZQCBaOrgDataSource::create();
    // Seven threads fill the screen, so the bind adds no filler of its own and the ones appended
    // below are easy to tell.
    source->bindBaOrgData(modelWith(forumtest::pageAnswer("t1 t2 t3 t4 t5 t6 t7")));
    const std::string bound = baOrgRows(*source);
    source->bindBaOrgData(nullptr);
    EXPECT_EQ(baOrgRows(*source), bound);

    // Zero and negative heights must add no row at all, not one without height.
    source->appendEmptyBaOrgData(0);
    source->appendEmptyBaOrgData(-5);
    EXPECT_EQ(baOrgRows(*source), bound);
    source->appendEmptyBaOrgData(40);
    // A filler is already last, so this one is dropped. The first keeps its height: the result is
    // 40, not 60 and not 100.
    source->appendEmptyBaOrgData(60);
    EXPECT_EQ(baOrgRows(*source), bound + " filler:40");

    // Clearing takes the section away too, so the append that follows has to make a new one before
    // it can add its row.
    source->clearBaOrgData();
    EXPECT_EQ(baOrgRows(*source), "(none)");
    source->appendEmptyBaOrgData(40);
    EXPECT_EQ(baOrgRows(*source), "filler:40");
}

TEST_F(ZQCBaOrgDataSourceTest, TheCacheFlagFollowsTheModel) {
    auto model = ZQCFrsModel::create();
    model->handleDataCore(forumtest::pageAnswer("t1"), true);
    auto source = ZQCBaOrgDataSource::create();
    source->bindBaOrgData(model);
    EXPECT_TRUE(source->isShowCache());
    model->handleDataCore(forumtest::pageAnswer("t2"), false);
    // The same source is bound again before the second check: the flag has to go back to false
    // with a fresh answer, not stay on once it was set.
    source->bindBaOrgData(model);
    EXPECT_FALSE(source->isShowCache());
}

TEST_F(ZQCBaOrgDataSourceTest, EachRowObjectHasItsKind) {
    // One class serves three kinds of row, and the identifier decides between them: the game key,
    // the spacer key, or none for a plain row. Null leaves the field unset.
    auto rowWith = [](const char* identifier) {
        auto row = std::make_shared<ZQCBaOrgItem>();
        if (identifier)
            row->itemIdentifier = identifier;
        return std::static_pointer_cast<base::Object>(row);
    };
    struct Case {
        const char* name;
        std::shared_ptr<base::Object> object;
        BaOrgKind kind;
    };
    // The helper's "A1" makes an activity thread and "t1" an ordinary one. The last two entries
    // matter as much as the rest: an object of an unrelated class and a null pointer must both
    // give Other.
    const Case kCases[] = {
        {"gift code", std::make_shared<ZQCFrsTopCode>(), BaOrgKind::TopCode},
        {"news", std::make_shared<ZQCFrsNewsInfo>(), BaOrgKind::News},
        {"tickets", std::make_shared<ZQCStarInfo>(), BaOrgKind::Tickets},
        {"star activity", std::make_shared<ZQCStarActivityItem>(), BaOrgKind::StarActivity},
        {"forum game", rowWith(ZQCBaOrgItem::kForumGameKey), BaOrgKind::ForumGame},
        {"spacer", rowWith(ZQCBaOrgItem::kTopEmptyKey), BaOrgKind::TopEmpty},
        {"web page row", rowWith(nullptr), BaOrgKind::PlainRow},
        {"top block", std::make_shared<ZQCFrsTopItem>(), BaOrgKind::Top},
        {"service", std::make_shared<ZQCFrsServiceItem>(), BaOrgKind::Service},
        {"activity thread", forumtest::thread("A1"), BaOrgKind::ActivityThread},
        {"thread", forumtest::thread("t1"), BaOrgKind::Thread},
        {"advert", forumtest::advert("a", "1"), BaOrgKind::Promotion},
        {"recommended forums", std::make_shared<ZQCFrsFeedInfo>(), BaOrgKind::FeedForums},
        {"filler", std::make_shared<ZQCForumGroupEmptyItem>(), BaOrgKind::Filler},
        {"anything else", std::make_shared<ZQCFrsPage>(), BaOrgKind::Other},
        {"nothing", nullptr, BaOrgKind::Other},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ZQCBaOrgDataSource::rowKindForObject(c.object.get()), c.kind);
    }
}

TEST_F(ZQCBaOrgDataSourceTest, EveryRowIsShownByItsOwnCell) {
    auto source = ZQCBaOrgDataSource::create();
    auto table = ui::TableView::create();
    auto rowWith = [](const char* identifier) {
        auto row = std::make_shared<ZQCBaOrgItem>();
        if (identifier)
            row->itemIdentifier = identifier;
        return std::static_pointer_cast<base::Object>(row);
    };
    // The base class's own answer, asked for by a qualified call that bypasses the override. It
    // has to stay a reference, because the loop compares addresses and a copy would have another
    // one.
    const auto& fallback = source->ZQCTableViewDataSource::cellClassForObject(*table, nullptr);
    struct Case {
        const char* name;
        std::shared_ptr<base::Object> object;
        const ZQCTableViewCellClass* cell;
    };
    // Rows without a cell of their own, the plain row and the unrelated class, must end up at the
    // fallback. The others must reach a specific cell class.
    const Case kCases[] = {
        {"gift code", std::make_shared<ZQCFrsTopCode>(), &ZQCFrsTopCodeCell::cellClass()},
        {"news", std::make_shared<ZQCFrsNewsInfo>(), &ZQCFrsNewsCell::cellClass()},
        {"tickets", std::make_shared<ZQCStarInfo>(), &ZQCFrsTicketsCell::cellClass()},
        {"star activity", std::make_shared<ZQCStarActivityItem>(), &ZQCFrsActivitiesCell::cellClass()},
        {"forum game", rowWith(ZQCBaOrgItem::kForumGameKey), &ZQCForumGameCell::cellClass()},
        {"spacer", rowWith(ZQCBaOrgItem::kTopEmptyKey), &ZQCTopEmptyCell::cellClass()},
        {"web page row", rowWith(nullptr), &fallback},
        {"top block", std::make_shared<ZQCFrsTopItem>(), &ZQCFrsTopCell::cellClass()},
        {"service", std::make_shared<ZQCFrsServiceItem>(), &ZQCFrsBarServiceCell::cellClass()},
        {"activity thread", forumtest::thread("A1"), &ZQCFrsActivityCell::cellClass()},
        {"thread", forumtest::thread("t1"), &ZQCFrsCell::cellClass()},
        {"advert", forumtest::advert("a", "1"), &ZQCGoodAreaPromotionCell::cellClass()},
        {"recommended forums", std::make_shared<ZQCFrsFeedInfo>(), &ZQCFrsFeedForumsCell::cellClass()},
        {"filler", std::make_shared<ZQCForumGroupEmptyItem>(), &ZQCForumGroupEmptyCell::cellClass()},
        {"anything else", std::make_shared<ZQCFrsPage>(), &fallback},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        // Compares identity and not content, so cellClassForObject must return the very object
        // that the cell's cellClass() hands out.
        EXPECT_EQ(&source->cellClassForObject(*table, c.object.get()), c.cell);
    }
}

TEST_F(ZQCBaOrgDataSourceTest, TheServiceRowIsAsTallAsItsEntries) {
    auto account = [](const char* has, const char* menu) {
        auto item = std::make_shared<ZQCGconAccountItem>();
        item->hasAccount = has;
        item->menuName = menu;
        return item;
    };
    struct Case {
        const char* name;
        bool fortune;
        std::shared_ptr<ZQCGconAccountItem> account;
        double height;
    };
    // The heights add up from 36 points plus 62 for each entry: one entry gives 36 + 62 = 98, and
    // two give 98 + 62 = 160. Without an entry the 36 points go too, and the height is 0. An
    // account counts when its flag is exactly "1", so "yes" adds nothing.
    const Case kCases[] = {
        {"lucky bag", true, nullptr, 98},
        {"service account", false, account("1", "服务"), 36 + 62},
        {"both", true, account("1", "服务"), 98 + 62},
        {"an account flag other than 1 shows no row and takes no room", false, account("yes", "服务"), 0},
        {"no account", false, account("0", "服务"), 0},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto row = std::make_shared<ZQCFrsServiceItem>();
        row->hasFortune = c.fortune;
        // Set in all cases, also where the bag is off, so the zero heights show that the text
        // alone takes no room.
        row->fortuneDesc = "福袋";
        row->gconAccountItem = c.account;
        EXPECT_EQ(ZQCFrsBarServiceCell::tableViewRowHeightForObject(nullptr, row.get()), c.height);
    }
    // An object of another class must give 0 instead of being read as a service row. The table is
    // null in these calls, so the height may depend on the row object alone.
    EXPECT_EQ(ZQCFrsBarServiceCell::tableViewRowHeightForObject(nullptr, forumtest::thread("t1").get()), 0);
}

} // namespace
