/*
 * Turns the forum model into table rows and answers the table's questions about count, height,
 * cells, taps and scrolling. The first two rows are fixed, the model's entries follow, and a
 * closing row for loading or the end appears only when there are entries. rowCount() and rowKind()
 * define this layout, and the other methods rely on it, so a list index and a row differ by two.
 * Scrolling also loads further entries, fetches images once movement stops, and samples the frame
 * rate. Callbacks handed to cells hold the page weakly.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/cells/ZQCFrsPromotionCell.h"
#include "app/forum/ZQCFrsActivityCell.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forum/ZQCFrsGameCell.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCFrsHeaderLinks.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataItemHelper.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/games/ZQCGameCenterViewController.h"
#include "app/games/ZQCGameDetailViewController.h"
#include "app/items/ZQCGameCenterGameInfoMessageItem.h"
#include "app/items/ZQCGconAccountItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCOutsideLinks.h"

#include "platform/base/Url.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/lists/TableViewCell.h"

namespace {

// Where the game card's statistics say a game was opened from.
constexpr const char* kGameStatFrom = "1000601";

// A missing flag counts as not set.
bool frsFlagSet(const std::optional<base::Number>& flag) {
    return flag && flag->boolValue();
}

// A model without a list counts as zero entries, so callers need no null check of their own.
long frsEntryCount(const ZQCFrsModel& model) {
    return model.frsList() ? static_cast<long>(model.frsList()->count()) : 0;
}

// A thread's cached height for the shown abstract mode, measured once.
double frsThreadHeight(ui::TableView& tableView, ZQCFrsDataItem& thread) {
    const auto& config = ZQCSyncSettings::getInstance()->noticeConfig;
    const int64_t mode = config ? config->abstractOnStatus : 0;
    // A reference, so the measured value lands in the thread itself. Modes 0 and 2 share
    // itemHeight and the other modes use absItemHeight; switching between the two groups therefore
    // does not spoil either cache.
    float& cached = mode == 0 || mode == 2 ? thread.itemHeight : thread.absItemHeight;
    // Zero or less means not measured yet. A change to the thread that alters its height must
    // reset the cached field, or the old height stays in use.
    if (cached <= 0)
        cached = static_cast<float>(ZQCFrsCell::tableViewRowHeightForObject(&tableView, &thread));
    // Holds the height for the mode now in use, whichever of the two caches it came from.
    thread.frsItemHeight = cached;
    return cached;
}

} // namespace

// MARK: - Rows as a function of the model

long ZQCFrsViewController::rowCount(const ZQCFrsModel& model) {
    const long entries = frsEntryCount(model);
    // With 20 entries this gives 23 rows: 0 and 1 are fixed, 2 to 21 are entries and 22 is the
    // closing row. With no entries there are only the two fixed rows.
    return 2 + entries + (entries > 0 ? 1 : 0);
}

// Must agree with rowCount(). The closing row is reached by elimination, so a row past the end
// would also be taken for it.
ZQCFrsViewController::FrsRow ZQCFrsViewController::rowKind(const ZQCFrsModel& model, long row) {
    if (row == 0)
        return FrsRow::Top;
    if (row == 1)
        return FrsRow::Service;
    if (row - 2 < frsEntryCount(model))
        return FrsRow::Entry;
    return model.has_more() ? FrsRow::Loading : FrsRow::Last;
}

// Collects the texts for the service row. A key is present only when its flag is "1" and its text
// is not empty, so an empty dictionary means there is no service to show.
std::shared_ptr<base::Dictionary> ZQCFrsViewController::serviceRowData(const ZQCFrsDataListItem* answer) {
    auto data = base::Dictionary::create();
    if (!answer)
        return data;
    if (answer->fortune_bag == "1" && !answer->fortuneDesc.value_or("").empty())
        data->set("fortune", *answer->fortuneDesc);
    const auto& account = answer->gconAccount;
    if (account && account->hasAccount == "1" && !account->menuName.value_or("").empty())
        data->set("gconaccountMenuText", *account->menuName);
    return data;
}

// Services win over games: the game cards are considered only when serviceRowData() has come back
// empty.
ZQCFrsViewController::ServiceRow ZQCFrsViewController::serviceRowKind(const ZQCFrsModel& model) {
    const auto answer = model.frsData();
    if (!serviceRowData(answer.get())->empty())
        return ServiceRow::Services;
    const auto& games = answer && answer->barInfo ? answer->barInfo->gameCardArray : nullptr;
    return games && !games->empty() ? ServiceRow::Games : ServiceRow::Empty;
}

// In the good-thread view the row shrinks to nothing but is still counted, which keeps the entries
// at the same offset of two.
double ZQCFrsViewController::serviceRowHeight(const ZQCFrsModel& model) {
    if (model.isGood())
        return 0;
    const auto answer = model.frsData();
    switch (serviceRowKind(model)) {
    case ServiceRow::Services: {
        const auto data = serviceRowData(answer.get());
        return ZQCFrsBarServiceCell::heightOfViewWithFortune(data->contains("fortune"),
                                                             data->contains("gconaccountMenuText"));
    }
    case ServiceRow::Games:
        // barInfo needs no check here, because serviceRowKind() answers Games only after finding
        // cards in it.
        return ZQCFrsGameCell::tableViewRowHeightForObject(nullptr, answer->barInfo.get());
    case ServiceRow::Empty:
        break;
    }
    return ZQCFrsBarServiceCell::heightOfViewWithFortune(false, false);
}

long ZQCFrsViewController::numberOfRowsInContentSection() const {
    return rowCount(*frsModel_);
}

// Finds a thread by id and returns its table row, not its list index: a thread at index 3 is row
// 5. Adverts and feed entries are skipped, and the first match wins.
std::optional<long> ZQCFrsViewController::rowOfThread(const std::string& threadId) const {
    const auto& rows = frsModel_->frsList();
    for (size_t i = 0; rows && i < rows->count(); ++i) {
        auto thread = (*rows)[i].objectAs<ZQCFrsDataItem>();
        if (thread && thread->tID == threadId)
            return static_cast<long>(i) + 2;
    }
    return std::nullopt;
}

// MARK: - The table's questions

long ZQCFrsViewController::numberOfRows(ui::TableView&, long) {
    // The table asks for its count on every reload, which keeps the label for an empty list in
    // step with the rows.
    updateNoThreadLabel();
    return numberOfRowsInContentSection();
}

// The height has to match what cellForRow() builds for the same row, so both branch on rowKind()
// and then on the entry's type in the same order.
double ZQCFrsViewController::heightForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    const auto answer = frsModel_->frsData();
    switch (rowKind(*frsModel_, indexPath.row())) {
    case FrsRow::Top:
        return ZQCTopCell::topCellHeight(frsModel_->topList(), answer ? answer->topNotice : nullptr);
    case FrsRow::Service:
        return serviceRowHeight(*frsModel_);
    case FrsRow::Loading:
    case FrsRow::Last:
        return kLoadingRowHeight;
    case FrsRow::Entry:
        break;
    }
    // The list exists and the index is in range, since rowKind() answers Entry only for rows below
    // the entry count.
    const auto entry = (*frsModel_->frsList())[static_cast<size_t>(indexPath.row() - 2)];
    if (auto advert = entry.objectAs<ZQCPromotionItem>()) {
        advert->promotionItemHeight = ZQCFrsPromotionCell::cellHeight(advert.get());
        return static_cast<double>(advert->promotionItemHeight);
    }
    if (auto feed = entry.objectAs<ZQCFrsFeedInfo>()) {
        const size_t forums = feed->forums ? feed->forums->count() : 0;
        // Two or more forums need the tall cell, one needs the short cell, and none hides the row
        // without removing it.
        return forums >= 2 ? 170 : forums == 1 ? 120 : 0;
    }
    auto thread = entry.objectAs<ZQCFrsDataItem>();
    if (!thread)
        return 0;
    if (frsFlagSet(thread->tIsActivity)) {
        // Activity threads are measured on every call; only ordinary threads go through the cache
        // in frsThreadHeight().
        thread->frsItemHeight = ZQCFrsActivityCell::tableViewRowHeightForObject(&tableView, thread.get());
        return thread->frsItemHeight;
    }
    return frsThreadHeight(tableView, *thread);
}

std::shared_ptr<ui::TableViewCell> ZQCFrsViewController::cellForRow(ui::TableView& tableView,
                                                                    const ui::IndexPath& indexPath) {
    switch (rowKind(*frsModel_, indexPath.row())) {
    case FrsRow::Top:
        return getTopCellAtIndexPath(indexPath);
    case FrsRow::Service:
        return getServiceCellAtIndexPath(indexPath);
    case FrsRow::Loading:
        // When more entries exist but nothing is being loaded or processed, the closing row stays
        // blank at the same height, so the table does not jump when loading starts.
        if (frsModel_->isLoading() || frsModel_->isProcessData())
            return getLoadingCell();
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    case FrsRow::Last:
        return getLastCell();
    case FrsRow::Entry:
        break;
    }
    return getFrsCellAtIndexPath(tableView, indexPath);
}

// Builds the cell for an entry: an advert, a group of feed forums, or a thread drawn as an
// activity or an ordinary cell. Each branch first tries to reuse a cell of its own identifier and
// creates one only if the cast or the queue yields nothing.
std::shared_ptr<ui::TableViewCell> ZQCFrsViewController::getFrsCellAtIndexPath(ui::TableView& tableView,
                                                                               const ui::IndexPath& indexPath) {
    const long entryIndex = indexPath.row() - 2;
    const auto entry = (*frsModel_->frsList())[static_cast<size_t>(entryIndex)];
    if (auto advert = entry.objectAs<ZQCPromotionItem>()) {
        auto cell = std::dynamic_pointer_cast<ZQCFrsPromotionCell>(
            tableView.dequeueReusableCell(ZQCFrsPromotionCell::kReuseIdentifier));
        if (!cell) {
            cell = ZQCFrsPromotionCell::create();
            cell->setBackgroundColor(ui::Color::clear());
        }
        cell->bindData(advert);
        // Set again on every binding, because a recycled cell would otherwise still open the
        // advert of its earlier row.
        cell->setPromotionCellBlock([weak = weakSelf(), advert] {
            if (auto page = weak.lock())
                ZQCFrsPageActions(*page, page->frsModel_).openPromotionUrl(advert, ZQCFrsPageActions::kAdButtonClick);
        });
        // Each binding is a show of the advert.
        const auto answer = frsModel_->frsData();
        const auto forumId = answer && answer->barInfo ? answer->barInfo->barId : std::nullopt;
        ZQCSendLogService::saveStatisticLogWithAd(*advert, ZQCSendLogService::kAdLogShow, "frs", forumId, "");
        ZQCSendLogService::saveRealTimeLogWithAd(*advert, ZQCSendLogService::kAdLogShow, "FRS", forumId, "");
        ZQCSendLogService::sharedInstance()->saveFrsLastIds();
        // Cleared after the logging calls, which therefore still see the flag as it stood before
        // this show.
        advert->isNewAd = false;
        return cell;
    }
    if (entry.objectAs<ZQCFrsFeedInfo>()) {
        auto cell = std::dynamic_pointer_cast<ZQCFrsFeedForumsCell>(tableView.dequeueReusableCell("FeedForumsCell"));
        if (!cell) {
            cell = std::static_pointer_cast<ZQCFrsFeedForumsCell>(ZQCFrsFeedForumsCell::cellClass().makeCell(
                ZQCCellInit::platform(ui::TableViewCellStyle::Default, "FeedForumsCell")));
            cell->setBackgroundColor(ui::Color::clear());
        }
        cell->bindData(entry.object());
        return cell;
    }
    auto thread = entry.objectAs<ZQCFrsDataItem>();
    // An entry of an unknown type gets a blank cell, matching the height of 0 from heightForRow().
    if (!thread)
        return ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    std::shared_ptr<ZQCFrsCell> cell;
    if (frsFlagSet(thread->tIsActivity)) {
        cell = std::dynamic_pointer_cast<ZQCFrsActivityCell>(
            tableView.dequeueReusableCell(ZQCFrsActivityCell::kReuseIdentifier));
        if (!cell)
            cell = ZQCFrsActivityCell::create();
    } else {
        cell = std::dynamic_pointer_cast<ZQCFrsCell>(tableView.dequeueReusableCell("ZQCFrsCellView"));
        if (!cell) {
            cell = ZQCFrsCell::create("ZQCFrsCellView");
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        }
    }
    cell->setDelegate(std::static_pointer_cast<ZQCFrsCellDelegate>(self()));
    cell->setFromViewController(self());
    // The cell gets both positions: the index in the model's list here, which is the kind
    // onBarManager() expects, and the table position in setIndexPath().
    cell->setRowIndex(entryIndex);
    const auto answer = frsModel_->frsData();
    cell->setBarInfo(answer ? answer->barInfo : nullptr);
    cell->setIndexPath(indexPath);
    if (ZQCFrsDataItemHelper::isTop(*thread)) {
        // A thread on top that also stands among the ordinary rows is drawn
        // there without its top mark, and keeps its top state.
        const auto top = thread->tIsTop;
        const auto memberTop = thread->tIsMemberTop;
        thread->tIsTop = base::Number(0);
        thread->tIsMemberTop = base::Number(0);
        // The marks are zero only during this call. Whatever the cell reads from the thread later
        // sees the restored values.
        cell->setObject(thread);
        thread->tIsTop = top;
        thread->tIsMemberTop = memberTop;
    } else {
        cell->setObject(thread);
    }
    // The first three entries (index 0 to 2) may always use the network. With any other status
    // than 1, later ones take their images from the cache while the cell is being built;
    // loadImagesAfterScrolling() runs when scrolling ends.
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 1 || entryIndex <= 2)
        cell->loadImageNet();
    else
        cell->loadImageFromCache();
    return cell;
}

void ZQCFrsViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    auto navigation = navigationController();
    // Once another screen has been pushed this page is no longer on top, so a second quick tap
    // does not open a second screen.
    if (!navigation || navigation->topViewController().get() != this)
        return;
    if (rowKind(*frsModel_, indexPath.row()) != FrsRow::Entry)
        return;
    const auto entry = (*frsModel_->frsList())[static_cast<size_t>(indexPath.row() - 2)];
    const ZQCFrsPageActions actions(*this, frsModel_);
    if (auto advert = entry.objectAs<ZQCPromotionItem>()) {
        actions.openPromotionUrl(advert, ZQCFrsPageActions::kAdAreaClick);
    } else if (auto thread = entry.objectAs<ZQCFrsDataItem>()) {
        actions.frsCellClick(*thread);
        // Redraws the tapped row, so that changes the click made to the thread become visible.
        tableView.reloadRows({indexPath}, ui::TableViewRowAnimation::None);
    }
}

void ZQCFrsViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    auto* games = dynamic_cast<ZQCFrsGameCell*>(&cell);
    if (!games)
        return;
    // The blocks are set each time a game cell is about to appear, so the cell can be built
    // without knowing the page.
    auto weak = weakSelf();
    games->setMoreGameBlock([weak] {
        if (auto page = weak.lock())
            ZQCGameCenterViewController::pushGameCenterWithNavigationController(page->navigationController());
    });
    games->setPlayGameBlock([weak](const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) {
        auto page = weak.lock();
        if (page && game)
            page->playGame(*game);
    });
    games->setGameDetailBlock([weak](const std::shared_ptr<ZQCGameCenterGameInfoMessageItem>& game) {
        auto page = weak.lock();
        if (page && game)
            ZQCGameDetailViewController::pushViewController(page->navigationController(), game->gameId, kGameStatFrom);
    });
}

// Starts a game according to its type. Type "1" tries the game's own address first and falls back
// to the store address; type "2" opens the game's web page. Other types, or a type "2" game
// without a link, do nothing.
void ZQCFrsViewController::playGame(const ZQCGameCenterGameInfoMessageItem& game) {
    auto& log = *ZQCNewStatisticLogService::sharedInstance();
    const std::vector<std::pair<std::string, std::string>> params{{"dev_id", game.gameId.value_or("")},
                                                                  {"ref_id", kGameStatFrom}};
    if (game.gameType == "1") {
        // Only addresses of allowed schemes leave the program, after the
        // user agrees.
        if (auto launch = base::Url::parse(game.schemaUrl.value_or(""));
            launch && ZQCOutsideLinks::openWithConfirmation(*launch))
            return;
        // Reached when the first address does not parse or openWithConfirmation() returns false.
        // The download event is logged only on this path.
        if (auto store = base::Url::parse(game.appleId.value_or(""))) {
            log.logStatEvent("game_down", 100, params);
            ZQCOutsideLinks::openWithConfirmation(*store);
        }
    } else if (game.gameType == "2" && !game.gameLink.value_or("").empty()) {
        log.logStatEvent("game_start", 100, params);
        ZQCFrsHeaderLinks::openWebPage(navigationController(), *game.gameLink);
        if (tableView_)
            tableView_->reloadData();
    }
}

// MARK: - Scrolling

void ZQCFrsViewController::didScroll(ui::ScrollView& scrollView) {
    // While isSettingContentOffset_ is set, the move is ignored entirely: it neither loads more
    // entries nor clears enterByReloading_.
    if (isSettingContentOffset_ || !tableView_)
        return;
    dissmissExperienceView();
    if (scrollView.contentOffset().y > 10) {
        if (const auto& tip = cannotAccessInternetTip())
            tip->dismiss(true);
    }
    tableView_->tableViewDidScroll(scrollView);
    const auto visible = tableView_->indexPathsForVisibleRows();
    // With 20 entries, loading starts once row 19 is visible, which is entry 17, the third from
    // the end. With none, the limit of -1 becomes the largest unsigned value and is never reached.
    const long entries = frsEntryCount(*frsModel_);
    // Compared without sign, so that an empty list never asks.
    if (!frsModel_->isLoading() && !visible.empty() &&
        static_cast<unsigned long>(visible.back().row()) >= static_cast<unsigned long>(entries - 1))
        loadMoreWithoutInternetTip();
    if (const auto& star = pageHeader_.starHeaderView())
        star->scrollViewDidScroll(scrollView.contentOffset());
    // Any scroll step that is handled ends the state of having entered by a reload.
    enterByReloading_ = false;
}

void ZQCFrsViewController::willBeginDragging(ui::ScrollView&) {
    // The flag is set by logResourceLoad(), so only the first drag for a given record gets there.
    if (!performRecordItem_->isResourceLogRecorded)
        logResourceLoad();
    sampleFrameRate();
}

void ZQCFrsViewController::willBeginDecelerating(ui::ScrollView&) {
    sampleFrameRate();
}

void ZQCFrsViewController::didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    sampleFrameRate();
    if (!tableView_)
        return;
    tableView_->tableViewDidEndDragging(scrollView);
    // If the list keeps gliding, images wait for didEndDecelerating(); otherwise this is the last
    // event of the gesture, and they are loaded here.
    if (!willDecelerate)
        ZQCFrsPageActions::loadImagesAfterScrolling(*tableView_, *frsModel_, kFirstEntryRow, prefetch_);
}

void ZQCFrsViewController::didEndDecelerating(ui::ScrollView&) {
    if (tableView_)
        ZQCFrsPageActions::loadImagesAfterScrolling(*tableView_, *frsModel_, kFirstEntryRow, prefetch_);
}

// Called when a drag begins, when it ends and when gliding begins, so one gesture can give up to
// three samples. As soon as the record says sampling has ended, the shared monitor is switched
// off.
void ZQCFrsViewController::sampleFrameRate() {
    auto& fluency = performRecordItem_->fluencyLogData();
    const auto& monitor = ZQCFPSMonitor::sharedInstance();
    fluency.sampleWithFPS(monitor->averageFPSString());
    if (fluency.sampleEnded())
        monitor->disable();
}

void ZQCFrsViewController::logResourceLoad() {
    performRecordItem_->isResourceLogRecorded = true;
}
