// The answer pipeline: page counters, floor preparation, merge without
// repeats, the first floor taken apart, adverts, the visitor cut.

#include "app/thread/ZQCPBModel.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/telemetry/ZQCSendLogService.h"

#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace {

// Beyond this many entries the list drops a page's worth before growing.
constexpr size_t kPbAnswerListLimit = 10'000'000;

// A missing page counter reads as 0, so an answer without totalPage sets totalPage_ to 0 rather
// than keeping the earlier count.
int64_t pbAnswerIntegerOf(const std::optional<std::string>& text) {
    return text ? base::longLongValue(*text) : 0;
}

// Two floors without a post id are never taken for the same one. Such floors therefore pass the
// repeat check, and a refresh never replaces them.
bool pbAnswerSamePost(const ZQCPBCellItem& a, const ZQCPBCellItem& b) {
    return a.iPostID && b.iPostID && *a.iPostID == *b.iPostID;
}

// Scans the whole list and passes over entries that are not floors, such as adverts.
bool pbAnswerListHoldsFloor(const base::Array& list, const ZQCPBCellItem& floor) {
    return std::any_of(list.begin(), list.end(), [&](const base::Value& entry) {
        auto other = entry.objectAs<ZQCPBCellItem>();
        return other && pbAnswerSamePost(*other, floor);
    });
}

// The floor number is text and is compared as text: "1" matches, "01" does not.
bool pbAnswerIsFirstFloor(const ZQCPBCellItem& floor) {
    return floor.iFloorNum && *floor.iFloorNum == "1";
}

} // namespace

// Takes one answer through the whole pipeline. Each step relies on the one before: the merge reads
// layouts made during preparation, the adverts count positions without the first floor, and the
// visitor cut measures the finished list.
void ZQCPBModel::handleDataCore(const std::shared_ptr<ZQCPBListItem>& answer) {
    if (!answer)
        return;
    totalPage_ = pbAnswerIntegerOf(answer->totalPage);
    // A starter-only answer leaves tempTotalPage_ alone, so it still holds the last count that
    // came from another view.
    if (!isStarterOnly())
        tempTotalPage_ = totalPage_;
    currentLastPage_ = currentPrePage_ = pbAnswerIntegerOf(answer->currentPage);
    // Only currentLastPage_ is held to the total: page 7 of 5 gives 5 here.
    currentLastPage_ = std::min(currentLastPage_, totalPage_);
    answer->postTime.reset();
    const FloorContext context = floorContextFor(*answer);
    // On the first answer there is no kept list yet, and the merge adopts the answer whole. Later
    // answers pass these fields on to the kept list by hand.
    if (pbListItem_ && pbListItem_ != answer) {
        pbListItem_->addPostItem = answer->addPostItem;
        pbListItem_->iReplayNum = answer->iReplayNum;
        pbListItem_->favorInfo = answer->favorInfo;
        pbListItem_->ifpost = answer->ifpost;
        pbListItem_->forbidInfo = answer->forbidInfo;
        // The list may have come from the cache, which keeps no token: the
        // live one is the latest answer's.
        if (answer->zqs && !answer->zqs->empty())
            pbListItem_->zqs = answer->zqs;
    }
    // Floors are laid out before the merge because the merge collects pictures from iRichTextVO,
    // which prepareFloor fills.
    if (answer->items)
        for (const auto& entry : *answer->items)
            if (auto floor = entry.objectAs<ZQCPBCellItem>())
                prepareFloor(*floor, *answer, context);

    // From here on pbListItem_ is set, which the steps below take for granted.
    pbModelReturnAndMergData(answer);
    // Cleared only after the merge has read it, so a failure affects one answer and not the next.
    answerFailed_ = false;
    // Comes before the adverts, so that advert position 1 means the first entry after the opening
    // post is gone.
    takeFirstFloor();
    placeAdverts();
    // These two views show floors only, so adverts that were just placed or kept from before go
    // out again.
    if (isDescending() || isStarterOnly()) {
        auto& items = pbListItem_->items->items();
        std::erase_if(items, [](const base::Value& entry) { return !entry.objectAs<ZQCPBCellItem>(); });
    }
    // Every answer decides the cut afresh: after a login the reloaded page
    // is not cut any more.
    exceedVisitorModeFloorCount_ = false;
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        processForVisitorMode();
}

// The first answer becomes the list itself. Later ones are merged into it in the way
// pbRequestStyle_ asks for.
void ZQCPBModel::pbModelReturnAndMergData(const std::shared_ptr<ZQCPBListItem>& answer) {
    if (!pbListItem_) {
        currentLastPage_ = currentPrePage_ = pbAnswerIntegerOf(answer->currentPage);
        currentLastPage_ = std::min(currentLastPage_, totalPage_);
        if (!answer->items)
            answer->items = base::Array::create();
        for (const auto& entry : *answer->items) {
            auto floor = entry.objectAs<ZQCPBCellItem>();
            if (!floor)
                continue;
            if (floor->iRichTextVO)
                addPBImageUrlWithImageArray(floor->iRichTextVO->iImageArray, false, false);
            addPbAppendedImageWithItem(*floor, false);
        }
        pbListItem_ = answer;
        return;
    }
    // Merging the list into itself would be destructive: kFirstPage would clear the very floors it
    // is about to insert.
    if (pbListItem_ == answer)
        return;
    if (!pbListItem_->items)
        pbListItem_->items = base::Array::create();
    // handleDataCore has already reset the answer's postTime, so on that path this empties the
    // kept one too.
    pbListItem_->postTime = answer->postTime;
    pbListItem_->favoriateStatus = answer->favoriateStatus;
    pbListItem_->tIsNTitle = answer->tIsNTitle;
    // Only the outcome of the answer at hand counts, never an error an
    // earlier call left behind.
    if (answerFailed_)
        return;
    // A page joined at one end updates only that end's has-next or has-prev flag. The flag of the
    // other end still describes the page loaded there earlier.
    switch (pbRequestStyle_) {
    case kFirstPage:
        pbListItem_->items->clear();
        pbListItem_->isHasNext = answer->isHasNext;
        pbListItem_->isHasPrev = answer->isHasPrev;
        pbModelInsertReturnData(answer, true, true);
        break;
    case kJumpToPage:
        pbListItem_->items->clear();
        currentLastPage_ = currentPrePage_ = pbAnswerIntegerOf(answer->currentPage);
        pbListItem_->isHasNext = answer->isHasNext;
        pbListItem_->isHasPrev = answer->isHasPrev;
        pbModelInsertReturnData(answer, true, false);
        break;
    case kNextPage:
        pbListItem_->isHasNext = answer->isHasNext;
        pbModelInsertReturnData(answer, true, false);
        break;
    case kPrevPage:
        pbListItem_->isHasPrev = answer->isHasPrev;
        pbModelInsertReturnData(answer, false, false);
        break;
    case kMergeNextPage:
        pbListItem_->isHasNext = answer->isHasNext;
        pbModelInsertReturnData(answer, true, true);
        break;
    case kMergePrevPage:
        pbListItem_->isHasPrev = answer->isHasPrev;
        pbModelInsertReturnData(answer, false, true);
        break;
    case kRefreshAroundPost:
        if (!answer->items)
            break;
        for (const auto& entry : *answer->items) {
            auto fresh = entry.objectAs<ZQCPBCellItem>();
            if (!fresh)
                continue;
            auto& list = pbListItem_->items->items();
            // Swaps in place, so the list keeps its length and order. A fresh floor that is not
            // shown yet is ignored, and every entry with the same post id is replaced.
            for (size_t index = list.size(); index-- > 0;) {
                auto shown = list[index].objectAs<ZQCPBCellItem>();
                if (shown && pbAnswerSamePost(*shown, *fresh))
                    list[index] = entry;
            }
        }
        break;
    default:
        break;
    }
}

// Whether merging or not, a floor already in the list is never added twice.
void ZQCPBModel::pbModelInsertReturnData(const std::shared_ptr<ZQCPBListItem>& answer, bool isLast, bool /*isMerg*/) {
    if (!pbListItem_->items)
        pbListItem_->items = base::Array::create();
    auto& list = *pbListItem_->items;
    // Works on a copy, because the kept opening post may be put in front and the answer's own
    // array should not change.
    auto entries = answer->items ? answer->items->copy() : base::Array::create();

    // Room is made at the end opposite to the growing one, one page's worth of entries at a time.
    if (list.count() + entries->count() > kPbAnswerListLimit) {
        const bool below = pbRequestStyle_ == kNextPage || pbRequestStyle_ == kMergeNextPage;
        if (below) {
            if (!storePostID_) {
                // The dropped page moves the upper edge: from page 3 it goes to 4 in ascending
                // order and to 2 in descending order. The flag is raised so the dropped page
                // counts as loadable again.
                currentPrePage_ += isDescending() ? -1 : 1;
                pbListItem_->isHasPrev = "YES";
            }
            for (int i = 0; i < kFloorsPerPage && !list.empty(); ++i)
                list.removeAt(0);
        } else {
            if (!storePostID_) {
                // The mirror case: dropping from the tail moves the lower edge from page 5 to 4 in
                // ascending order, or to 6 in descending order.
                currentLastPage_ += isDescending() ? 1 : -1;
                pbListItem_->isHasNext = "YES";
            }
            for (int i = 0; i < kFloorsPerPage && !list.empty(); ++i)
                list.removeAt(list.count() - 1);
        }
        // Called between the dropping and the adding, so the callback sees the shortened list.
        if (auto& block = completionBlock())
            block();
    }

    // A descending list keeps the opening post at its head.
    if (isDescending() && pbListItem_->firstLoorItem) {
        // The match is by floor number, not by post id. The inserted floor is taken out of the
        // list again by takeFirstFloor.
        const auto& kept = pbListItem_->firstLoorItem;
        const bool answerHasIt = std::any_of(entries->begin(), entries->end(), [&](const base::Value& entry) {
            auto floor = entry.objectAs<ZQCPBCellItem>();
            return floor && floor->iFloorNum == kept->iFloorNum;
        });
        if (!answerHasIt)
            entries->insert(0, base::Value(kept));
    }

    const bool floorsOnly = isDescending() || isStarterOnly();
    for (const auto& entry : *entries) {
        auto floor = entry.objectAs<ZQCPBCellItem>();
        if (floorsOnly && !floor)
            continue;
        // The list already holds the entries added earlier in this loop, so a floor repeated
        // within one answer is caught as well. Entries that are not floors are not checked.
        if (floor && pbAnswerListHoldsFloor(list, *floor))
            continue;
        if (isLast)
            list.add(entry);
        else
            list.insert(0, entry);
        if (floor) {
            if (floor->iRichTextVO)
                addPBImageUrlWithImageArray(floor->iRichTextVO->iImageArray, !isLast, false);
            addPbAppendedImageWithItem(*floor, !isLast);
        }
    }
}

// Moves the opening post out of the list into firstLoorItem. Without one in the list, the earlier
// firstLoorItem stays. The return right after the erase matters, since the erase invalidates the
// iterator.
void ZQCPBModel::takeFirstFloor() {
    auto& list = pbListItem_->items->items();
    for (auto it = list.begin(); it != list.end(); ++it) {
        auto floor = it->objectAs<ZQCPBCellItem>();
        if (floor && pbAnswerIsFirstFloor(*floor)) {
            pbListItem_->firstLoorItem = floor;
            list.erase(it);
            return;
        }
    }
}

void ZQCPBModel::placeAdverts() {
    const auto& appList = pbListItem_->appList;
    if (!pbListItem_->currentPage || pbAnswerIntegerOf(pbListItem_->currentPage) > 1 || !appList || appList->empty())
        return;
    std::vector<std::shared_ptr<ZQCPromotionItem>> adverts;
    for (const auto& entry : *appList)
        if (auto advert = entry.objectAs<ZQCPromotionItem>())
            adverts.push_back(advert);
    // Ascending order keeps positions exact, as each insertion shifts only what lies behind it:
    // adverts for positions 3 and 5 end up at indexes 2 and 4 of the finished list.
    std::stable_sort(adverts.begin(), adverts.end(), [](const auto& a, const auto& b) {
        return pbAnswerIntegerOf(a->position) < pbAnswerIntegerOf(b->position);
    });
    auto& list = *pbListItem_->items;
    std::vector<std::string> placed;
    for (const auto& advert : adverts) {
        if (!advert->adId || advert->adId->empty() || !advert->urlType || advert->urlType->empty())
            continue;
        const int64_t urlType = pbAnswerIntegerOf(advert->urlType);
        // Type 1 needs url and type 2 needs iosUrl; an advert of another type is skipped.
        if (urlType == 1   ? !advert->url || advert->url->empty()
            : urlType == 2 ? !advert->iosUrl || advert->iosUrl->empty()
                           : true)
            continue;
        const int64_t position = pbAnswerIntegerOf(advert->position);
        // Positions count from 1 and must fall on an existing entry: a list of 10 takes positions
        // 1 to 10 and refuses 11.
        if (position < 1 || position - 1 >= static_cast<int64_t>(list.count()) || !advert->goodsInfo ||
            advert->goodsInfo->empty())
            continue;
        const auto index = static_cast<size_t>(position - 1);
        // When two adverts ask for the same position, the first in sorted order keeps it.
        if (list[index].objectAs<ZQCPromotionItem>())
            continue;
        // Compares the object itself, not its id, so an advert that has moved to another index
        // since it was placed is not inserted twice.
        const bool shown = std::any_of(list.begin(), list.end(), [&](const base::Value& entry) {
            return entry.objectAs<ZQCPromotionItem>() == advert;
        });
        if (shown)
            continue;
        advert->isNewAd = true;
        list.insert(index, base::Value(advert));
        placed.push_back(*advert->adId);
    }
    // A pass that places nothing leaves the ids reported earlier untouched.
    if (!placed.empty())
        ZQCSendLogService::sharedInstance()->setPbLastIdsArray(std::move(placed));
}

// Counts list entries, so the opening post, held apart by now, is not included while adverts are.
// Below the limit the flag stays false as handleDataCore set it, and at exactly the limit it
// depends on whether another page exists.
void ZQCPBModel::processForVisitorMode() {
    if (!pbListItem_ || !pbListItem_->items)
        return;
    auto& list = *pbListItem_->items;
    const auto limit = static_cast<size_t>(kVisitorFloorLimit);
    if (list.count() < limit)
        return;
    if (list.count() == limit) {
        exceedVisitorModeFloorCount_ = hasNext();
        return;
    }
    exceedVisitorModeFloorCount_ = true;
    list.items().resize(limit);
}
