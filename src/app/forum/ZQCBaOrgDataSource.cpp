/*
 * Flattens a forum model into one table section and picks the cell class for each row object.
 * bindBaOrgData() fills a new section from top to bottom through the helpers, noting where the
 * thread list begins, and installs it at the end. Rows are either the model's own objects, shared
 * and partly written to, or small marker items made here. When the table asks for a cell,
 * rowKindForObject() sorts the object by type and identifier and cellClassForObject() turns that
 * kind into a class.
 */
#include "app/forum/ZQCBaOrgDataSource.h"

#include "app/forum/ZQCFrsModel.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCFrsServiceItem.h"
#include "app/items/ZQCFrsTopItem.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/cells/ZQCTableViewCell.h"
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
#include "app/items/ZQCForumGroupEmptyItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/utils/ZQCScreenSize.h"

#include "platform/base/StringNumbers.h"

namespace {

using RowKind = ZQCBaOrgDataSource::RowKind;
using Rows = ZQCTableItems;

// Missing text and "0" read as false; any other integer reads as true.
bool baOrgReadsTrue(const std::optional<std::string>& text) {
    return text && base::integerValue(*text) != 0;
}

bool baOrgNonEmptyText(const std::optional<std::string>& text) {
    return text && !text->empty();
}

std::shared_ptr<ZQCBaOrgItem> baOrgRowWithIdentifier(const char* identifier) {
    auto row = std::make_shared<ZQCBaOrgItem>();
    row->itemIdentifier = identifier;
    return row;
}

void baOrgAppendServiceRows(Rows& rows, const ZQCFrsBarInfo& barInfo) {
    if (barInfo.topCode)
        rows.push_back(barInfo.topCode);
    if (barInfo.mNewsInfo)
        rows.push_back(barInfo.mNewsInfo);
    if (baOrgReadsTrue(barInfo.hasGame)) {
        auto game = baOrgRowWithIdentifier(ZQCBaOrgItem::kForumGameKey);
        game->gameName = barInfo.gameName;
        rows.push_back(game);
    }
}

// A notice and two pinned threads make four rows: the notice, the threads and a closing row. With
// neither a notice nor threads there is no block at all, not even the closing row.
void baOrgAppendTopBlock(Rows& rows, const ZQCFrsDataListItem& page, const base::Array& topList) {
    if (topList.empty() && !page.topNotice)
        return;
    if (page.topNotice) {
        auto notice = std::make_shared<ZQCFrsTopItem>();
        notice->notice = page.topNotice;
        notice->itemIdentifier = ZQCFrsTopItem::kNoticeKey;
        rows.push_back(notice);
    }
    for (size_t i = 0; i < topList.count(); ++i) {
        auto row = std::make_shared<ZQCFrsTopItem>();
        row->topItem = topList[i].objectAs<ZQCFrsDataItem>();
        row->itemIdentifier = ZQCFrsTopItem::kTopThreadKey;
        // Only the last pinned thread is marked; the closing row that follows carries a flag of
        // its own.
        row->isLastTopItem = i + 1 == topList.count();
        rows.push_back(row);
    }
    // The closing row has no thread, notice or identifier, just the flag that ends the block.
    auto closing = std::make_shared<ZQCFrsTopItem>();
    closing->isLastItemInSection = true;
    rows.push_back(closing);
}

// Each half needs its flag to read 1 and its text to be non-empty. Both halves share a single row,
// and no row is made when neither qualifies.
void baOrgAppendServiceItem(Rows& rows, const ZQCFrsDataListItem& page) {
    const bool hasFortune =
        page.fortune_bag && base::integerValue(*page.fortune_bag) == 1 && baOrgNonEmptyText(page.fortuneDesc);
    const auto& account = page.gconAccount;
    const bool hasAccount = account && account->hasAccount && base::integerValue(*account->hasAccount) == 1 &&
                            baOrgNonEmptyText(account->menuName);
    if (!hasFortune && !hasAccount)
        return;
    auto service = std::make_shared<ZQCFrsServiceItem>();
    if (hasFortune) {
        service->hasFortune = true;
        service->fortuneDesc = page.fortuneDesc;
        service->itemIdentifier = ZQCFrsServiceItem::kFortuneBagKey;
    }
    // This runs after the fortune half on purpose or not, the order matters: with both present the
    // row keeps both sets of data but ends up with the account's identifier.
    if (hasAccount) {
        service->gconAccountItem = account;
        service->itemIdentifier = ZQCFrsServiceItem::kGconAccountKey;
    }
    rows.push_back(service);
}

bool baOrgEndsWithFiller(const Rows& rows) {
    return !rows.empty() && rows.back() && rows.back()->isKindOf<ZQCForumGroupEmptyItem>();
}

// Leaves the rows alone when the last one already is a filler, so repeated calls do not stack
// empty space. The existing filler keeps its old height.
void baOrgAppendFiller(Rows& rows, double height) {
    if (height <= 0 || baOrgEndsWithFiller(rows))
        return;
    auto filler = std::make_shared<ZQCForumGroupEmptyItem>();
    filler->emptyViewHeight = height;
    rows.push_back(filler);
}

} // namespace

void ZQCBaOrgDataSource::bindBaOrgData(const std::shared_ptr<ZQCFrsModel>& model) {
    if (!model)
        return;
    isShowCache_ = model->isShowingCache();
    // Rows are gathered in a fresh section, so the table's current sections stay untouched until
    // setSections() below.
    auto section = ZQCTableViewSectionObject::create();
    Rows& rows = section->items();
    const auto& page = model->frsData();
    if (page) {
        if (page->barInfo)
            baOrgAppendServiceRows(rows, *page->barInfo);
        if (page->starInfo && page->starInfo->ticket) {
            // This writes into the model's own object, which the row shares; it is not a copy.
            page->starInfo->baName = model->baName();
            rows.push_back(page->starInfo);
        }
        // Entries that hold no object are skipped, since a row has to be an object.
        if (page->starActivities)
            for (const auto& activity : *page->starActivities)
                if (activity.object())
                    rows.push_back(activity.object());
        // A missing pinned list counts as an empty one, so a notice alone can still form the
        // block.
        baOrgAppendTopBlock(rows, *page, model->topList() ? *model->topList() : base::Array());
        baOrgAppendServiceItem(rows, *page);
    }
    const auto& list = model->frsList();
    const size_t threadCount = list ? list->count() : 0;
    // Taken before any thread is added, so it counts just the rows above the list.
    firstListRow_ = static_cast<long>(rows.size());
    for (size_t i = 0; i < threadCount; ++i) {
        const auto& row = (*list)[i];
        // The flag is written on every bind, to false as well as true. When a list grows from 20
        // threads to 40, the 20th is the same shared object and must lose its mark.
        if (auto thread = row.objectAs<ZQCFrsDataItem>())
            thread->isLastItem = i + 1 == threadCount;
        if (row.object())
            rows.push_back(row.object());
    }
    // The spacer goes in front only when there are rows, and pushes the list down by one. With
    // news and one activity above, the list start moves from 2 to 3: spacer 0, news 1, activity 2,
    // first thread 3.
    if (!rows.empty()) {
        rows.insert(rows.begin(), baOrgRowWithIdentifier(ZQCBaOrgItem::kTopEmptyKey));
        ++firstListRow_;
    }
    const double screenHeight = static_cast<double>(ZQCScreenHeight());
    // Only thread entries count against the screen height, not the rows above them. On a screen
    // 800 high, 3 threads leave 800 - 450 = 350 for the filler, while 6 give -100 and so no
    // filler. An empty model gets a filler of the full height and no spacer.
    baOrgAppendFiller(rows, screenHeight - static_cast<double>(threadCount) * kThreadRowHeight);
    setSections({section});
}

// The cache flag and the recorded scroll offset keep their values.
void ZQCBaOrgDataSource::clearBaOrgData() {
    firstListRow_ = 0;
    setSections({});
}

void ZQCBaOrgDataSource::appendEmptyBaOrgData(double height) {
    // Checked here as well as in the helper, so that a useless height does not create an empty
    // section.
    if (height <= 0)
        return;
    if (sections().empty())
        setSections({ZQCTableViewSectionObject::create()});
    baOrgAppendFiller(sections().front()->items(), height);
}

// The first matching test decides, so a type derived from another one listed here has to be tested
// before its base. Null and unknown objects are Other.
ZQCBaOrgDataSource::RowKind ZQCBaOrgDataSource::rowKindForObject(const base::Object* object) {
    if (!object)
        return RowKind::Other;
    if (object->isKindOf<ZQCFrsTopCode>())
        return RowKind::TopCode;
    if (object->isKindOf<ZQCFrsNewsInfo>())
        return RowKind::News;
    if (object->isKindOf<ZQCStarInfo>())
        return RowKind::Tickets;
    if (object->isKindOf<ZQCStarActivityItem>())
        return RowKind::StarActivity;
    // One item class serves several rows, so the identifier tells them apart; an item with any
    // other identifier, or none, is a PlainRow.
    if (const auto* row = dynamic_cast<const ZQCBaOrgItem*>(object)) {
        if (row->itemIdentifier == ZQCBaOrgItem::kForumGameKey)
            return RowKind::ForumGame;
        if (row->itemIdentifier == ZQCBaOrgItem::kTopEmptyKey)
            return RowKind::TopEmpty;
        return RowKind::PlainRow;
    }
    if (object->isKindOf<ZQCFrsTopItem>())
        return RowKind::Top;
    if (object->isKindOf<ZQCFrsServiceItem>())
        return RowKind::Service;
    // Activity threads have the same type as ordinary ones and differ only by this flag; an absent
    // flag means an ordinary thread.
    if (const auto* thread = dynamic_cast<const ZQCFrsDataItem*>(object))
        return thread->tIsActivity && thread->tIsActivity->boolValue() ? RowKind::ActivityThread : RowKind::Thread;
    if (object->isKindOf<ZQCPromotionItem>())
        return RowKind::Promotion;
    if (object->isKindOf<ZQCFrsFeedInfo>())
        return RowKind::FeedForums;
    if (object->isKindOf<ZQCForumGroupEmptyItem>())
        return RowKind::Filler;
    return RowKind::Other;
}

const ZQCTableViewCellClass& ZQCBaOrgDataSource::cellClassForObject(ui::TableView& tableView,
                                                                    const base::Object* object) {
    // The switch names every kind and has no default, so a compiler that warns about unhandled
    // enumerators points here when a kind is added. PlainRow and Other are left to the base class.
    switch (rowKindForObject(object)) {
    case RowKind::TopCode:
        return ZQCFrsTopCodeCell::cellClass();
    case RowKind::News:
        return ZQCFrsNewsCell::cellClass();
    case RowKind::Tickets:
        return ZQCFrsTicketsCell::cellClass();
    case RowKind::StarActivity:
        return ZQCFrsActivitiesCell::cellClass();
    case RowKind::ForumGame:
        return ZQCForumGameCell::cellClass();
    case RowKind::TopEmpty:
        return ZQCTopEmptyCell::cellClass();
    case RowKind::Top:
        return ZQCFrsTopCell::cellClass();
    case RowKind::Service:
        return ZQCFrsBarServiceCell::cellClass();
    case RowKind::ActivityThread:
        return ZQCFrsActivityCell::cellClass();
    case RowKind::Thread:
        return ZQCFrsCell::cellClass();
    case RowKind::Promotion:
        return ZQCGoodAreaPromotionCell::cellClass();
    case RowKind::FeedForums:
        return ZQCFrsFeedForumsCell::cellClass();
    case RowKind::Filler:
        return ZQCForumGroupEmptyCell::cellClass();
    case RowKind::PlainRow:
    case RowKind::Other:
        break;
    }
    return ZQCTableViewDataSource::cellClassForObject(tableView, object);
}
