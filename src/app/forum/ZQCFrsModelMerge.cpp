// How the forum page model takes an answer (or its cached first page) into
// its running list.

#include "app/forum/ZQCFrsModel.h"

#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/StringUtils.h"

#include <algorithm>

namespace {

// A zero-based index: the block becomes the seventh row.
constexpr int64_t kFrsMergeFeedBlockRow = 6;
// The most rows one merge removes; a list far over its limit shrinks over several answers.
constexpr int64_t kFrsMergeMaxTrimmedRows = 25;

std::string frsMergeIdText(const base::Value& value) {
    if (const auto* text = value.string())
        return *text;
    return value.stringOr();
}

int64_t frsMergeNumberOf(const std::optional<std::string>& text) {
    return text ? base::integerValue(*text) : 0;
}

bool frsMergeNonEmpty(const std::optional<std::string>& text) {
    return text && !text->empty();
}

// An advert the page may show: an id, and the address its type opens.
bool frsMergeIsUsableAdvert(const ZQCPromotionItem& advert) {
    // placeAdverts reads adId without a further check and relies on this test. Type "1" needs url,
    // type "2" needs iosUrl, and an advert of another type is refused.
    if (!frsMergeNonEmpty(advert.adId) || !frsMergeNonEmpty(advert.urlType))
        return false;
    if (*advert.urlType == "1")
        return frsMergeNonEmpty(advert.url);
    if (*advert.urlType == "2")
        return frsMergeNonEmpty(advert.iosUrl);
    return false;
}

// Rows that are neither adverts nor threads, such as the recommended-forums block, count as 0.
double frsMergeRowHeight(const base::Value& row) {
    if (auto advert = row.objectAs<ZQCPromotionItem>())
        return advert->promotionItemHeight;
    if (auto thread = row.objectAs<ZQCFrsDataItem>())
        return thread->frsItemHeight;
    return 0;
}

bool frsMergeHoldsObject(const base::Array& list, const std::shared_ptr<base::Object>& object) {
    // Compares object identity, not content: an equal block parsed from another answer counts as a
    // different one.
    return std::any_of(list.begin(), list.end(), [&](const base::Value& row) { return row.object() == object; });
}

// A thread whose title the colour eggs look at: one that has a title.
bool frsMergeMayShowColorEgg(const ZQCFrsDataItem& thread) {
    return !(thread.tIsNTitle && thread.tIsNTitle->boolValue()) && frsMergeNonEmpty(thread.tTitle);
}

// Every colour egg's holiday words, case-folded once for all the titles
// searched for them; empty words are never found, so they are left out.
std::vector<std::u16string> frsMergeFoldedHolidayWords(const base::Array& eggs) {
    std::vector<std::u16string> words;
    for (const auto& eggValue : eggs) {
        auto egg = eggValue.objectAs<ZQCColorEggItem>();
        if (!egg || !egg->holidayWords)
            continue;
        for (const auto& word : *egg->holidayWords) {
            if (const auto* text = word.string(); text && !text->empty())
                words.push_back(base::caseFolded(*text));
        }
    }
    return words;
}

// Marks the thread when its title holds one of the words, case aside.
void frsMergeMarkColorEgg(ZQCFrsDataItem& thread, const std::vector<std::u16string>& words) {
    if (words.empty())
        return;
    // The title is read unchecked, so callers must have passed the thread through
    // frsMergeMayShowColorEgg first.
    const std::u16string title = base::caseFolded(*thread.tTitle);
    // A plain substring search without word boundaries: the word "eve" also marks the title
    // "Seven". The mark is only set here and is not taken back when no word matches.
    if (std::any_of(words.begin(), words.end(),
                    [&](const std::u16string& word) { return title.find(word) != std::u16string::npos; }))
        thread.needShowColorEgg = true;
}

} // namespace

// Rebuilds both lists from one complete thread list instead of appending to them. The old rows are
// first joined with the new ones inside the answer, then the lists are emptied and the joined rows
// are sorted into them again. This keeps the top threads apart whichever answer brought them.
void ZQCFrsModel::handleDataCore(const std::shared_ptr<ZQCFrsDataListItem>& answer, bool fromCache) {
    if (!answer)
        return;
    // A thread-list answer only ever extends the page: a refresh refused
    // while it was in flight is sent after it, not stood in for by it.
    const bool isMoreThreads = !fromCache && pending_ == Pending::ThreadList;
    // The two lists are created together, so checking one is enough for both.
    if (!frsList_) {
        frsList_ = base::Array::create();
        topList_ = base::Array::create();
    }
    if (answer->barInfo && answer->barInfo->barName)
        baName_ = answer->barInfo->barName;
    if (answer->isManager)
        isManager_ = answer->isManager;
    const auto& page = answer->page;
    const bool hasPageNumber = page && page->currentPage;

    // Must run before the lists are cleared, since it copies their rows. The old rows are left out
    // for a cached page, for the first live answer after a cached page and for the page answer of
    // a refresh; a thread-list answer is still joined while a refresh is wanted.
    if (!fromCache && !isShowingCache_ && (!needRefresh_ || isMoreThreads))
        extendThreadList(answer);
    // Set after the test above, which needs to know what was showing before this answer.
    isShowingCache_ = fromCache;
    topList_->clear();
    frsList_->clear();
    // From here on frsData_ and its thread list exist; the steps below use both without checking.
    takePageData(answer, isMoreThreads);
    splitThreads(frsData_->threadList);
    takeThreadIds(answer);
    // Set before placeAdverts, which works on page 1 only. An answer without a page number keeps
    // the current one.
    if (hasPageNumber)
        currentPage_ = static_cast<int32_t>(frsMergeNumberOf(page->currentPage));
    // The order matters: adverts take their positions in a list without the newly placed block,
    // and the block then moves later rows down by one. An advert for position 8 goes in at index 7
    // and ends at index 8. Trimming comes last so that it counts all rows.
    placeAdverts();
    placeFeedBlock();
    trimList();
    takeManagerState();
    takePaging(answer);
}

void ZQCFrsModel::extendThreadList(const std::shared_ptr<ZQCFrsDataListItem>& answer) const {
    // A new array is filled, so the list held by the current page data is not changed while it is
    // being copied from.
    auto threads = base::Array::create();
    for (const auto& row : *topList_)
        threads->add(row);
    for (const auto& row : *frsList_)
        threads->add(row);
    // Once the list has rows, live threads in a further answer are dropped, so they do not turn up
    // again lower down. With an empty list they are kept.
    const bool dropLive = !frsList_->empty();
    if (answer->threadList) {
        for (const auto& row : *answer->threadList) {
            auto thread = row.objectAs<ZQCFrsDataItem>();
            if (dropLive && thread && thread->tIsLive && thread->tIsLive->boolValue())
                continue;
            threads->add(row);
        }
    }
    answer->threadList = threads;
}

void ZQCFrsModel::takePageData(const std::shared_ptr<ZQCFrsDataListItem>& answer, bool isMoreThreads) {
    // A next page or a thread-list answer keeps the page data and swaps only the thread list. A
    // refresh takes the whole answer, unless it lacks the forum details; then the old page data
    // stays with the new threads.
    const bool keepsPage = frsData_ && ((!needRefresh_ || isMoreThreads) || !answer->barInfo);
    if (keepsPage)
        frsData_->threadList = answer->threadList;
    else
        frsData_ = answer;
    // A thread-list answer leaves the flag standing for the page answer that is still to come.
    if (!isMoreThreads)
        needRefresh_ = false;
    if (!frsData_->threadList)
        frsData_->threadList = base::Array::create();
    // Only a page answer carries the reply bubble and the speed-up offer; a
    // thread-list answer leaves the page's as they were.
    if (frsData_ == answer || !answer->barInfo)
        return;
    frsData_->bubbleUrl = answer->bubbleUrl;
    frsData_->bubbleFormat = answer->bubbleFormat;
    if (frsData_->barInfo) {
        frsData_->barInfo->canUseAccelerate = answer->barInfo->canUseAccelerate;
        frsData_->barInfo->accelerateContent = answer->barInfo->accelerateContent;
    }
}

void ZQCFrsModel::splitThreads(const std::shared_ptr<base::Array>& threads) {
    if (!threads)
        return;
    // Threads of type 1 are held back so that they follow all those of type 2, each group in its
    // own order. Types 1, 0, 2 give the top list 2, 1 and leave 0 in the normal list.
    std::vector<base::Value> pinned;
    for (const auto& row : *threads) {
        auto thread = row.objectAs<ZQCFrsDataItem>();
        // Adverts and the block from an earlier merge come through here as well and keep their
        // place among the normal rows.
        if (!thread) {
            frsList_->add(row);
            continue;
        }
        // Stamped again on every rebuild, so threads from earlier answers follow the latest
        // manager state.
        thread->uIsManager = isManager_;
        switch (ZQCFrsDataItemHelper::topType(*thread)) {
        case 2:
            topList_->add(row);
            break;
        case 1:
            pinned.push_back(row);
            break;
        default:
            frsList_->add(row);
        }
    }
    for (auto& row : pinned)
        topList_->add(std::move(row));
}

void ZQCFrsModel::takeThreadIds(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
    // An answer with its own ids replaces the waiting ones, and the first answer settles the list
    // even when it has none.
    if (!hasIdList_ || answer->threadIdList) {
        frsIdList_.clear();
        if (answer->threadIdList)
            for (const auto& id : *answer->threadIdList)
                frsIdList_.push_back(frsMergeIdText(id));
        hasIdList_ = true;
        return;
    }
    // All the ids asked for are removed, whether or not their threads came back, so a vanished
    // thread is not requested forever. With 70 waiting and 30 sent, 40 remain.
    std::erase_if(frsIdList_, [&](const std::string& id) {
        return std::find(curReqIdList_.begin(), curReqIdList_.end(), id) != curReqIdList_.end();
    });
    curReqIdList_.clear();
}

void ZQCFrsModel::placeAdverts() {
    const auto& barInfo = frsData_->barInfo;
    if (currentPage_ != 1 || !barInfo || !barInfo->appList || barInfo->appList->empty())
        return;
    std::vector<std::shared_ptr<ZQCPromotionItem>> adverts;
    for (const auto& row : *barInfo->appList)
        if (auto advert = row.objectAs<ZQCPromotionItem>())
            adverts.push_back(std::move(advert));
    // Adverts go in by ascending position, so an earlier insertion does not shift a later one off
    // its slot: positions 2 and 5 end at indexes 1 and 4. In reverse order the second insertion
    // would push the advert for position 5 to index 5. Adverts with equal positions keep the
    // server's order.
    std::stable_sort(adverts.begin(), adverts.end(), [](const auto& a, const auto& b) {
        return frsMergeNumberOf(a->position) < frsMergeNumberOf(b->position);
    });
    std::vector<std::string> placed;
    for (const auto& advert : adverts) {
        if (!frsMergeIsUsableAdvert(*advert))
            continue;
        const int64_t index = frsMergeNumberOf(advert->position) - 1;
        // Positions count from 1, and a missing one reads as 0 and gives index -1. In a list of 10
        // rows, positions 1 to 10 fit and 11 does not.
        const bool fits = index >= 0 && index < static_cast<int64_t>(frsList_->count());
        if (fits && advert->goodsInfo && !advert->goodsInfo->empty() &&
            !(*frsList_)[static_cast<size_t>(index)].objectAs<ZQCPromotionItem>()) {
            advert->isNewAd = true;
            frsList_->insert(static_cast<size_t>(index), base::Value(advert));
            placed.push_back(*advert->adId);
        }
        if (!gamePromotionItem_)
            gamePromotionItem_ = advert;
    }
    // The advert log forms the next request's "lastids" from these once the
    // page shows them.
    if (!placed.empty())
        ZQCSendLogService::sharedInstance()->setFrsLastIdsArray(std::move(placed));
}

void ZQCFrsModel::placeFeedBlock() {
    const auto& barInfo = frsData_->barInfo;
    const auto feed = barInfo ? barInfo->frsFeed : nullptr;
    if (!feed || !feed->forums || feed->forums->empty() || frsMergeHoldsObject(*frsList_, feed))
        return;
    // With exactly six rows, appending puts the block at the same index 6; a shorter list gets it
    // at its end.
    if (static_cast<int64_t>(frsList_->count()) > kFrsMergeFeedBlockRow)
        frsList_->insert(static_cast<size_t>(kFrsMergeFeedBlockRow), base::Value(feed));
    else
        frsList_->add(base::Value(feed));
}

void ZQCFrsModel::trimList() {
    const auto length = static_cast<int64_t>(frsList_->count());
    if (length <= maxThreshold_)
        return;
    // With the defaults of 390 and 90, a list of 400 rows loses the 10 rows at indexes 90 to 99,
    // and one of 430 loses 25 and keeps 405.
    const int64_t count = std::min(length - maxThreshold_, kFrsMergeMaxTrimmedRows);
    // Synced thresholds can be any positive numbers, so the range could reach the end of the list.
    // With a limit of 50, a start of 90 and 60 rows, nothing is removed and the erase below stays
    // within bounds.
    if (pnThreshold_ + count >= length)
        return;
    // Reset only when rows are really removed; a merge that trims nothing leaves the last sum for
    // the page to read.
    removedItemsHeight_ = 0;
    auto& rows = frsList_->items();
    const auto first = rows.begin() + static_cast<std::ptrdiff_t>(pnThreshold_);
    const auto last = first + static_cast<std::ptrdiff_t>(count);
    for (auto it = first; it != last; ++it)
        removedItemsHeight_ += frsMergeRowHeight(*it);
    rows.erase(first, last);
}

void ZQCFrsModel::takeManagerState() {
    // One settings object serves all answers, and only its state is renewed. A page without a
    // manager value counts as type 0.
    if (!managerSetting_)
        managerSetting_ = ZQCForumManagerSettings::create();
    const int type = frsData_->isManager ? frsData_->isManager->int32Value() : 0;
    managerSetting_->setManagerStatus(type, frsData_->uid, baName_);
    managerSetting_->setDelegate(std::static_pointer_cast<ZQCForumManagerDelegate>(base::sharedFrom(*this)));
}

void ZQCFrsModel::takePaging(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
    const auto& page = answer->page;
    if (!page)
        return;
    // Each field changes only when the answer carries it, so an answer without paging details
    // leaves the paging state as it was.
    if (page->totalPage)
        totalPage_ = static_cast<int32_t>(frsMergeNumberOf(page->totalPage));
    if (page->hasMore)
        hasMore_ = frsMergeNumberOf(page->hasMore) != 0;
    if (page->hasPre)
        hasPrev_ = frsMergeNumberOf(page->hasPre) != 0;
}

void ZQCFrsModel::refreshDataAfterManager() {
    if (!frsData_ || !frsList_)
        return;
    topList_->clear();
    frsList_->clear();
    // The top type of each thread is read afresh, so a thread that a manager has pinned or
    // released moves to the other list without a new request.
    splitThreads(frsData_->threadList);
}

void ZQCFrsModel::removeThread(const std::shared_ptr<ZQCFrsDataItem>& thread) {
    if (!thread)
        return;
    auto drop = [&](const std::shared_ptr<base::Array>& list) {
        // Rows are matched by object identity, so pass the object taken from the lists; another
        // object with the same thread id removes nothing.
        if (list)
            std::erase_if(list->items(), [&](const base::Value& row) { return row.object() == thread; });
    };
    drop(frsList_);
    drop(topList_);
    if (frsData_)
        drop(frsData_->threadList);
}

void ZQCFrsModel::setAllItemNeedRefresh() {
    if (!frsData_ || !frsData_->threadList)
        return;
    // The two lists hold the same thread objects as this one, so a single pass reaches the rows on
    // show.
    for (const auto& row : *frsData_->threadList)
        if (auto thread = row.objectAs<ZQCFrsDataItem>())
            thread->needRefreshData = true;
}

void ZQCFrsModel::handleColorEgg(const std::shared_ptr<ZQCFrsDataListItem>& answer) {
    if (!answer)
        return;
    // An answer without eggs keeps the earlier ones, so threads loaded later are still checked
    // against them.
    if (answer->colorEggArray && !answer->colorEggArray->empty())
        colorEggArray_ = answer->colorEggArray;
    if (!answer->threadList || !colorEggArray_)
        return;
    const auto words = frsMergeFoldedHolidayWords(*colorEggArray_);
    for (const auto& row : *answer->threadList) {
        if (auto thread = row.objectAs<ZQCFrsDataItem>(); thread && frsMergeMayShowColorEgg(*thread))
            frsMergeMarkColorEgg(*thread, words);
    }
}

void ZQCFrsModel::needShowColorEgg(const std::shared_ptr<ZQCFrsDataItem>& thread) const {
    if (!thread || !frsMergeMayShowColorEgg(*thread) || !colorEggArray_)
        return;
    // Folds all the words again on each call, which suits a single thread; handleColorEgg folds
    // them once for a whole list.
    frsMergeMarkColorEgg(*thread, frsMergeFoldedHolidayWords(*colorEggArray_));
}

void ZQCFrsModel::adoptPostedAuthor(ZQCFrsDataItem& thread, const std::shared_ptr<ZQCUserItem>& author) {
    const auto answer = frsData();
    if (!answer || !author)
        return;
    // The answer may share its user array with userListArray_, so the author is added to a copy
    // and the model's own array stays unchanged.
    auto users = base::Array::create();
    if (answer->userListArray) {
        for (const auto& user : *answer->userListArray)
            users->add(user);
    }
    users->add(base::Value(author));
    answer->userListArray = users;
    if (author->uID && answer->userInfoMap)
        answer->userInfoMap->set(*author->uID, base::Value(author));
    thread.authorInfo = author;
}

void ZQCFrsModel::insertPostedThread(const std::shared_ptr<ZQCFrsDataItem>& thread) {
    const auto answer = frsData();
    if (!thread || !answer)
        return;
    // Under the live threads at the top: the first row that is not one.
    size_t index = 0;
    if (const auto& rows = frsList()) {
        for (; index < rows->count(); ++index) {
            auto row = (*rows)[index].objectAs<ZQCFrsDataItem>();
            if (!row || !row->tIsLive || !row->tIsLive->boolValue())
                break;
        }
        // When every row is live, or there are none, the thread goes to the very top. With two
        // live rows before a normal one it goes in at index 2.
        if (index == rows->count())
            index = 0;
        rows->insert(index, base::Value(thread));
    }
    auto threads = base::Array::create();
    if (answer->threadList) {
        for (const auto& row : *answer->threadList)
            threads->add(row);
    }
    // The index was found in the shown list, and the answer's thread list may be shorter, so it is
    // capped at that list's end.
    threads->insert(std::min(index, threads->count()), base::Value(thread));
    answer->threadList = threads;
}
