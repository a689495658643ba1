/*
 * Supplies the thread table with rows and reacts to its scrolling. One section holds at most a
 * single load-previous row; the other holds the model's items, floors mixed with promotions, and
 * usually one extra last row. Row counts, heights and cells are each worked out from the model's
 * current list, and all of them recognise the extra row by an index equal to the item count, so
 * they have to change together. Movement drives the rest: nearing the end preloads a page,
 * releasing at the bottom asks for more, and pictures wait until the list is still.
 */
#include "app/thread/ZQCPBViewController.h"

#include "app/thread/ZQCPBCell.h"
#include "app/thread/ZQCPBCellTopView.h"
#include "app/thread/ZQCPBImageDownController.h"
#include "app/thread/ZQCPBLoadMoreCell.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTopView.h"
#include "app/thread/ZQCPBViewControllerCellHost.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/cells/ZQCPBPromotionCell.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQRichTextVO.h"
#include "app/request/ZQCModelErrors.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCSendLogService.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCTipsManager.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "platform/ui/controls/MenuController.h"
#include "platform/ui/lists/TableViewCell.h"

namespace {

// The server's answer when the thread has no further page in ascending order.
constexpr int64_t kFloorListNoNextPageError = 350006;
// Scrolling further down than this hides the no-network tip.
constexpr double kFloorListTipScrollDistance = 10;

// These are only the first parts of tip names. moveCellTip appends the user id, which keeps the
// tips of different accounts apart.
constexpr const char* kSmallTailTip = "smallTailTipForNonMember";
constexpr const char* kSmallTailFontTip = "smallTailFontTipForNonMember";
constexpr const char* kBubbleTip = "bubbleTipForNonMember";

// Returns a reference, so the case without an answer needs a null pointer that outlives the call;
// the static one provides it.
const std::shared_ptr<base::Array>& floorListItems(const ZQCPBModel& model) {
    static const std::shared_ptr<base::Array> kNone;
    return model.pbListItem() ? model.pbListItem()->items : kNone;
}

size_t floorListCount(const ZQCPBModel& model) {
    const auto& items = floorListItems(model);
    return items ? items->count() : 0;
}

// A row outside the list, including the -1 of a failed lookup, gives an empty value. Callers then
// get null from objectAs and need no range check of their own.
base::Value floorListEntry(const ZQCPBModel& model, long row) {
    const auto& items = floorListItems(model);
    if (!items || row < 0 || static_cast<size_t>(row) >= items->count())
        return {};
    return (*items)[static_cast<size_t>(row)];
}

// Tests a single bit, so other flags in the mode do not matter. Mode 6 gives 6 & 1 = 0 here and 6
// & 4 = 4 in the descending test, so it counts as descending only.
bool floorListAscending(int64_t mode) {
    return (mode & 1) != 0;
}

bool floorListDescending(int64_t mode) {
    return (mode & 4) != 0;
}

} // namespace

long ZQCPBViewController::numberOfSections(ui::TableView& /*tableView*/) {
    return 2;
}

long ZQCPBViewController::numberOfRows(ui::TableView& /*tableView*/, long section) {
    // The row needs all three: earlier floors to load, a stored post to anchor to, and ascending
    // order. reloadLogic and deleteDownloadMoreBtn maintain hasMore_.
    if (section == kLoadPreviousSection)
        return hasMore_ && pbModel_->storePostID() && floorListAscending(pbViewMode_) ? 1 : 0;
    if (section != kFloorSection)
        return 0;
    const auto count = static_cast<long>(floorListCount(*pbModel_));
    // An empty list gets no last row either, so a loading row never stands alone.
    if (count == 0)
        return 0;
    // A visitor sees a last row only where the list was cut for visitors.
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode() && !pbModel_->exceedFloorCountThreshold())
        return count;
    // The extra row follows the items: 30 items give 31 rows, and row 30 is the visitor or loading
    // row.
    return count + 1;
}

double ZQCPBViewController::heightForRow(ui::TableView& /*tableView*/, const ui::IndexPath& indexPath) {
    if (indexPath.section() == kLoadPreviousSection)
        return hasMore_ ? kLoadPreviousRowHeight : 0;
    if (indexPath.section() != kFloorSection)
        return 0;
    // The same comparison picks the last row in cellForRow and willDisplayCell. If the tests
    // drifted apart, a row could get the height of one kind and the cell of another.
    if (static_cast<size_t>(indexPath.row()) >= floorListCount(*pbModel_))
        return ZQCAccountSettings::sharedSettings()->isVisitorMode() ? kVisitorRowHeight : kLoadingRowHeight;
    const base::Value entry = floorListEntry(*pbModel_, indexPath.row());
    if (auto promotion = entry.objectAs<ZQCPromotionItem>())
        return static_cast<double>(ZQCPBPromotionCell::cellHeight(promotion.get()));
    if (auto floor = entry.objectAs<ZQCPBCellItem>()) {
        // The mark is set on the model's own item before it is measured, so it remains after this
        // call.
        floor->isDisPlayFloor = true;
        return ZQCPBCell::calculateCellHeight(*floor);
    }
    return 0;
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::cellForRow(ui::TableView& tableView,
                                                                   const ui::IndexPath& indexPath) {
    std::shared_ptr<ui::TableViewCell> cell;
    if (indexPath.section() == kLoadPreviousSection) {
        auto loadPrevious = std::dynamic_pointer_cast<ZQCToLoadMoreCell>(
            tableView.dequeueReusableCell(ZQCToLoadMoreCell::kReuseIdentifier));
        if (!loadPrevious)
            loadPrevious = ZQCToLoadMoreCell::createWithZQCStyle(0);
        // The delegate is set on reused cells as well as new ones, so a cell always reports to
        // this controller.
        loadPrevious->setDelegate(std::static_pointer_cast<ZQCToLoadMoreCellDelegate>(base::sharedFrom(*this)));
        cell = loadPrevious;
    } else if (indexPath.section() == kFloorSection &&
               static_cast<size_t>(indexPath.row()) >= floorListCount(*pbModel_)) {
        cell = lastRowCell();
    } else {
        const auto entry = floorListEntry(*pbModel_, indexPath.row());
        if (auto promotion = entry.objectAs<ZQCPromotionItem>())
            cell = promotionRowCell(tableView, promotion);
        else if (auto floor = entry.objectAs<ZQCPBCellItem>())
            cell = floorRowCell(tableView, indexPath, floor);
    }
    // The table view requires a cell for every row it was promised, so an entry that is neither a
    // floor nor a promotion gets a blank one. heightForRow gives such an entry no height.
    if (!cell)
        cell = ui::TableViewCell::create(ui::TableViewCellStyle::Default, "");
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::lastRowCell() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return getVisitorCell();
    auto cell = getLoadingCell();
    // Ascending order is finished when there is no next page. Descending order is finished when
    // the last loaded page is 1, because its pages count down: a thread of 5 pages is read 5, 4,
    // 3, 2, 1. With neither bit set, the row keeps its loading look.
    const bool noNextPage = floorListAscending(pbViewMode_)
                                ? !pbModel_->hasNext()
                                : floorListDescending(pbViewMode_) && pbModel_->currentLastPage() == 1;
    if (auto loadMore = std::dynamic_pointer_cast<ZQCPBLoadMoreCell>(cell); loadMore && noNextPage)
        loadMore->setNoMoreStatus();
    return cell;
}

std::shared_ptr<ui::TableViewCell>
ZQCPBViewController::promotionRowCell(ui::TableView& tableView, const std::shared_ptr<ZQCPromotionItem>& promotion) {
    auto cell = std::dynamic_pointer_cast<ZQCPBPromotionCell>(
        tableView.dequeueReusableCell(ZQCPBPromotionCell::kReuseIdentifier));
    if (!cell) {
        cell = ZQCPBPromotionCell::create();
        cell->setBackgroundColor(ui::Color::clear());
    }
    cell->bindData(promotion);
    // The cell keeps this block while it waits for reuse, so both the controller and the promotion
    // are held weakly. Each binding replaces the block, so a reused cell opens its current
    // promotion.
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    std::weak_ptr<ZQCPromotionItem> weakPromotion = promotion;
    cell->setPromotionCellBlock([weak, weakPromotion] {
        if (auto self = weak.lock())
            self->openPromotionUrl(weakPromotion.lock(), ZQCSendLogService::kAdLogButtonClick);
    });
    const auto& answer = pbModel_->pbListItem();
    const auto forumId = answer ? answer->forumId : std::nullopt;
    // Both show logs are sent each time a cell is built for the promotion, so scrolling it away
    // and back reports it again.
    ZQCSendLogService::saveStatisticLogWithAd(*promotion, ZQCSendLogService::kAdLogShow, "pb", forumId,
                                              pbModel_->themeID());
    ZQCSendLogService::saveRealTimeLogWithAd(*promotion, ZQCSendLogService::kAdLogShow, "PB", forumId,
                                             pbModel_->themeID());
    // Cleared only after both logs have been handed the item, so they receive it with the flag as
    // it was.
    promotion->isNewAd = false;
    ZQCSendLogService::sharedInstance()->savePbLastIds();
    return cell;
}

std::shared_ptr<ui::TableViewCell> ZQCPBViewController::floorRowCell(ui::TableView& tableView,
                                                                     const ui::IndexPath& indexPath,
                                                                     const std::shared_ptr<ZQCPBCellItem>& floor) {
    auto cell = std::dynamic_pointer_cast<ZQCPBCell>(tableView.dequeueReusableCell(ZQCPBCell::kReuseIdentifier));
    if (!cell) {
        cell = ZQCPBCell::create();
        cell->setBackgroundColor(ui::Color::clear());
        // Set only on creation, because the host is the same object for the controller's whole
        // life and a reused cell still holds it.
        cell->setPbViewController(cellHost());
    }
    cell->setIndexPath(indexPath);
    // Pictures load once scrolling stops.
    cell->setIsLoadImage(false);
    cell->setPBTableViewItem(floor);
    // Runs after the floor is bound, so a tip that is showing follows a row that has just been
    // built.
    moveCellTip(tableView, indexPath, *floor);
    return cell;
}

// Looks for the first tip now showing for this user and moves it to this row's origin under this
// floor's post id. Members are checked for the font tip alone, others for all three. For user id
// 42 the bubble tip's name is bubbleTipForNonMember42.
void ZQCPBViewController::moveCellTip(ui::TableView& tableView, const ui::IndexPath& indexPath,
                                      const ZQCPBCellItem& floor) {
    const std::string uid = ZQCAccountSettings::sharedSettings()->getUserUID().value_or("");
    std::vector<std::string> names;
    if (ZQCAccountSettings::sharedSettings()->getUserIsMemFromLogin())
        names = {kSmallTailFontTip + uid};
    else
        names = {kSmallTailTip + uid, kSmallTailFontTip + uid, kBubbleTip + uid};
    auto& tips = *ZQCTipsManager::sharedInstance();
    for (const auto& name : names) {
        if (tips.isShowingTheCellTip(name)) {
            tips.updateCellTip(name, tableView.rectForRow(indexPath).origin, floor.iPostID.value_or(""));
            // At most one tip is moved per row, so the order of the names decides which one wins.
            return;
        }
    }
}

void ZQCPBViewController::willDisplayCell(ui::TableView& tableView, ui::TableViewCell& cell,
                                          const ui::IndexPath& indexPath) {
    if (auto* floor = dynamic_cast<ZQCPBCell*>(&cell)) {
        floor->startPlayBigEmoji();
        return;
    }
    // Only the loading row can start a preload. Visitors are left out because their last row is
    // the registration row.
    const bool loadMoreRow = indexPath.section() == kFloorSection &&
                             static_cast<size_t>(indexPath.row()) >= floorListCount(*pbModel_) &&
                             !ZQCAccountSettings::sharedSettings()->isVisitorMode();
    if (loadMoreRow && shouldPreloadNextPage(tableView))
        pbModel_->preLoadData();
}

bool ZQCPBViewController::shouldPreloadNextPage(ui::TableView& tableView) const {
    const auto count = static_cast<int64_t>(floorListCount(*pbModel_));
    // An unfinished load refuses a second one, which is why the completion block clears the
    // loading flag before it reloads the table.
    if (count == 0 || pbModel_->isLoadingData())
        return false;
    const auto visible = tableView.indexPathsForVisibleRows();
    // Compares the lowest visible row with the item count. If kPreloadDistance were 5, a list of
    // 30 items would refuse up to row 24 and go on from row 25.
    if (visible.empty() || visible.back().row() < count - kPreloadDistance)
        return false;
    const auto lastPage = pbModel_->currentLastPage();
    const auto totalPage = pbModel_->totalPage();
    // Descending order ends at page 1, so having loaded it, or having only one page in total,
    // leaves nothing to fetch.
    if (floorListDescending(pbViewMode_))
        return lastPage != 1 && totalPage != 1;
    // In ascending order the page numbers can still promise more after the server has said there
    // is none. Testing the recorded error keeps the row from asking again each time it appears.
    return lastPage < totalPage && errorNumberOf(pbModel_->error()) != kFloorListNoNextPageError;
}

void ZQCPBViewController::didEndDisplayingCell(ui::TableView& /*tableView*/, ui::TableViewCell& cell,
                                               const ui::IndexPath& /*indexPath*/) {
    // Matches startPlayBigEmoji in willDisplayCell, so floors that have left the screen stop
    // animating.
    if (auto* floor = dynamic_cast<ZQCPBCell*>(&cell))
        floor->stopBigEmojiPlay();
}

void ZQCPBViewController::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
    if (indexPath.section() != kFloorSection || !pbModel_->pbListItem() || !floorListItems(*pbModel_))
        return;
    auto cell = std::dynamic_pointer_cast<ZQCPBPromotionCell>(tableView.cellForRow(indexPath));
    const base::Value entry = floorListEntry(*pbModel_, indexPath.row());
    auto promotion = entry.objectAs<ZQCPromotionItem>();
    // Both the visible cell and the model entry must be promotions, so taps on floors and on the
    // last row do nothing here.
    if (!cell || !promotion)
        return;
    // The tapped cell is remembered before its address is opened. This path logs an area click,
    // while the cell's own button logs a button click through the block set in promotionRowCell.
    currentPromotionCell_ = cell;
    openPromotionUrl(promotion, ZQCSendLogService::kAdLogAreaClick);
}

// Takes one sample at each change of movement: drag start, drag end and the start of slowing down.
// Once the log has enough samples, the shared monitor is switched off.
void ZQCPBViewController::sampleFrameRate() {
    auto& fluency = performLogRecordItem().fluencyLogData();
    auto& monitor = *ZQCFPSMonitor::sharedInstance();
    fluency.sampleWithFPS(monitor.averageFPSString());
    if (fluency.sampleEnded())
        monitor.disable();
}

void ZQCPBViewController::willBeginDragging(ui::ScrollView& /*scrollView*/) {
    if (replayView_ && !replayView_->isHidden()) {
        replayView_->cancelKeyBoard(true);
        replayView_->setHidden(true);
    }
    // The flag lives on the performance record, so resource statistics start with the first drag
    // only.
    if (!performLogRecordItem().isResourceLogRecorded) {
        performLogRecordItem().isResourceLogRecorded = true;
        startResourceLoadStatics();
    }
    sampleFrameRate();
}

void ZQCPBViewController::didScroll(ui::ScrollView& scrollView) {
    auto& menu = ui::MenuController::shared();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, true);
    // Checks the flag first, so ordinary scrolling does not walk the visible cells on each
    // movement.
    if (favoriteAndCommentBtnIsOpen_)
        dismissOnScreenFavoriteAndCommentBtn(true);
    // An offset of 10 keeps the tips and 10.5 hides them, so a pull down at the top, where the
    // offset is negative, leaves them visible.
    if (scrollView.contentOffset().y > kFloorListTipScrollDistance) {
        for (const auto& tip : {internetTip(), cannotAccessInternetTip()})
            if (tip)
                tip->dismiss(true);
    }
    // This controller receives the scroll callbacks, so the table's pull tracking gets them only
    // by being passed on here.
    if (pbTableView_)
        pbTableView_->tableViewDidScroll(scrollView);
}

void ZQCPBViewController::willBeginDecelerating(ui::ScrollView& /*scrollView*/) {
    sampleFrameRate();
}

void ZQCPBViewController::didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    sampleFrameRate();
    // Without slowing down, didEndDecelerating will not be called, so this is the last chance to
    // load the pictures for the rows now at rest.
    if (!willDecelerate)
        loadScreenImages();
    // With 2000 of content in a view 600 high, the bottom is reached at offset 1400. Content
    // shorter than the view gives a negative limit, so releasing at offset 0 already counts. The
    // load-more cell must also exist, which rules out a list that has not built one.
    const bool atBottom =
        scrollView.contentOffset().y >= scrollView.contentSize().height - scrollView.bounds().height();
    if (atBottom && pbLoadMoreCell_)
        loadMore();
}

void ZQCPBViewController::didEndDecelerating(ui::ScrollView& /*scrollView*/) {
    loadScreenImages();
}

// Rows are bound with picture loading turned off, so this call at rest is what fills them in.
void ZQCPBViewController::loadScreenImages() {
    if (!pbImageDowntroller_)
        return;
    pbImageDowntroller_->startPreLoadImageAndLoadCurrImage();
    pbImageDowntroller_->startLoadCurrentScreenBigEmoji();
}

void ZQCPBViewController::dismissOnScreenFavoriteAndCommentBtn(bool animated) {
    if (!pbTableView_)
        return;
    // Only cells on screen are visited; promotions and the last row fail the cast and are passed
    // over.
    for (const auto& cell : pbTableView_->visibleCells()) {
        auto floor = std::dynamic_pointer_cast<ZQCPBCell>(cell);
        if (floor && floor->topCellView())
            floor->topCellView()->dismissFavoriteAndCommentView(animated);
    }
}

std::shared_ptr<ZQCPBCell> ZQCPBViewController::headerFloorCell() const {
    const auto& header = pbTableView_ ? pbTableView_->tableHeaderView() : nullptr;
    if (!header)
        return nullptr;
    // The tagged floor may be the header itself or a view inside it, so both are tried. A tagged
    // view of another type gives null.
    auto tagged = header->tag() == kTopViewTag ? header : header->viewWithTag(kTopViewTag);
    return std::dynamic_pointer_cast<ZQCPBCell>(tagged);
}

std::shared_ptr<ZQCPBCell> ZQCPBViewController::floorCellAtRow(long row) {
    if (!pbTableView_ || row < 0)
        return nullptr;
    // The table returns null for a row that is off screen, and the cast does the same for a
    // promotion, so null does not mean that the row is missing.
    return std::dynamic_pointer_cast<ZQCPBCell>(pbTableView_->cellForRow(ui::IndexPath(kFloorSection, row)));
}

// Chooses in a fixed order: the header floor if the list is at its first row and that floor has
// text to copy, then the second visible row, then the first. A header without text is kept as the
// last resort.
std::shared_ptr<ZQCPBCell> ZQCPBViewController::currentVisibleCell() {
    if (!pbTableView_)
        return nullptr;
    const auto visible = pbTableView_->indexPathsForVisibleRows();
    auto header = headerFloorCell();
    if (visible.empty())
        return header;
    const long row = visible.front().row();
    std::shared_ptr<ZQCPBCell> fallBack;
    if (row == 0 && header) {
        const auto& item = header->iPbCellItem();
        if (item && item->iRichTextVO && !item->iRichTextVO->richTextCopyString.empty())
            return header;
        fallBack = header;
    }
    if (visible.size() >= 2) {
        // Null here means that the second row is not a floor, a promotion for example, and the
        // search falls through to the first visible row.
        if (auto second = floorCellAtRow(visible[1].row()))
            return second;
    }
    if (auto first = floorCellAtRow(row))
        return first;
    return fallBack;
}

// Returns the general object type because a promotion can stand first in the list; callers have to
// test what they get.
std::shared_ptr<base::Object> ZQCPBViewController::firstPBCellItem() const {
    const base::Value entry = floorListEntry(*pbModel_, 0);
    return entry.object();
}

// The thread's opening floor is read from the top view, not from the list, so it is null until
// that view exists and has been given an item.
std::shared_ptr<ZQCPBCellItem> ZQCPBViewController::themePBCellItem() const {
    return topView_ ? topView_->iPbCellItem() : nullptr;
}

// The result counts all entries, so it can be used as a row in the floor section. In the list
// floor A, promotion, floor B, the id of B gives 2. An absent id or an unknown one gives -1.
int64_t ZQCPBViewController::getTheIndexOfPBItemInList(const std::optional<std::string>& postID) const {
    const auto& items = floorListItems(*pbModel_);
    if (!items || !postID)
        return -1;
    for (size_t index = 0; index < items->count(); ++index) {
        auto floor = (*items)[index].objectAs<ZQCPBCellItem>();
        if (floor && floor->iPostID == postID)
            return static_cast<int64_t>(index);
    }
    return -1;
}

std::shared_ptr<ZQCPBCellItem>
ZQCPBViewController::pbCellItemWithPostId(const std::optional<std::string>& postID) const {
    // An index of -1 needs no check, because floorListEntry answers it with an empty value and the
    // cast then gives null.
    const auto index = getTheIndexOfPBItemInList(postID);
    const base::Value entry = floorListEntry(*pbModel_, static_cast<long>(index));
    return entry.objectAs<ZQCPBCellItem>();
}

void ZQCPBViewController::reloadRow(const std::shared_ptr<ZQCPBCellItem>& item) {
    if (!item)
        return;
    const auto index = getTheIndexOfPBItemInList(item->iPostID);
    if (index < 0)
        return;
    // The mark goes on the instance held by the list, since the caller may pass another object
    // with the same id. The index test above guarantees that this second lookup finds it.
    pbCellItemWithPostId(item->iPostID)->needRefresh = true;
    if (!pbTableView_)
        return;
    pbTableView_->beginUpdates();
    pbTableView_->reloadRows({ui::IndexPath(kFloorSection, static_cast<long>(index))}, ui::TableViewRowAnimation::None);
    pbTableView_->endUpdates();
}

// Ignores the index and finds the floor by post id, which still works after rows have moved. The
// whole table is reloaded even when the item is not a listed floor.
void ZQCPBViewController::reloadRow(const std::shared_ptr<base::Object>& item, int64_t /*index*/) {
    auto floor = std::dynamic_pointer_cast<ZQCPBCellItem>(item);
    if (auto held = floor ? pbCellItemWithPostId(floor->iPostID) : nullptr) {
        held->needRefresh = true;
        held->moreFloorShouldDisplay = true;
    }
    if (pbTableView_)
        pbTableView_->reloadData();
}

// Created on first use rather than in the constructor, because sharedFrom needs the controller to
// be owned by a shared pointer already. The one host is kept and given to each floor cell.
const std::shared_ptr<ZQCPBCellHost>& ZQCPBViewController::cellHost() {
    if (!cellHost_)
        cellHost_ =
            ZQCPBViewControllerCellHost::create(std::static_pointer_cast<ZQCPBViewController>(base::sharedFrom(*this)));
    return cellHost_;
}
