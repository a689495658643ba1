/*
 * Connects the rows of the forum page to what happens when they are tapped, shown or scrolled. A
 * tap enters didSelectObject, which picks a handler by the runtime type of the row's object, and
 * most handlers pass it on to a ZQCFrsPageActions built over the page and frsModel_.
 * willDisplayCell gives cells their delegates and callbacks as they appear and remembers the
 * tickets cell for a later tap. The scroll callbacks load pictures once the list comes to rest and
 * also feed the performance log, whose times and once-only flags live in performRecordItem_.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/cells/ZQCFrsCell.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/cells/ZQCFrsCellTopView.h"
#include "app/forum/ZQCBaOrgExpandCell.h"
#include "app/forum/ZQCFrsPageActions.h"
#include "app/forum/ZQCFrsTicketsCell.h"
#include "app/forumheader/ZQCBarOrgMemberCell.h"
#include "app/forumheader/ZQCBarOrgMemberDelegate.h"
#include "app/forumheader/ZQCBarOrgMemberHeaderCell.h"
#include "app/forumheader/ZQCFrsBarServiceCell.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/forumheader/ZQCGoodAreaPromotionCell.h"
#include "app/groups/ZQCIMForumGroupModel.h"
#include "app/items/ZQCBaOrgItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsNewsInfo.h"
#include "app/items/ZQCFrsTopCode.h"
#include "app/items/ZQCFrsTopItem.h"
#include "app/items/ZQCGroupListIDL.h"
#include "app/items/ZQCIMGroupListItem.h"
#include "app/items/ZQCIMGroupPermItem.h"
#include "app/items/ZQCPromotionItem.h"
#include "app/items/ZQCStarActivityItem.h"
#include "app/items/ZQCStarInfo.h"
#include "app/media/ZQCImagePrefetch.h"
#include "app/messageconfig/ZQCGroupDetailMessageDataConfig.h"
#include "app/network/ZQCReachabilityService.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCPerfResourceLogData.h"
#include "app/telemetry/ZQCPerfViewLogData.h"
#include "app/telemetry/ZQCPerformanceHelper.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/widgets/ZQNetImageView.h"

#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/DispatchQueue.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/view/Window.h"

namespace {

// What a thread row asks of the live page: the manager sheet of its thread.
class BaOrgThreadRowDelegate final : public ZQCFrsCellDelegate {
public:
    explicit BaOrgThreadRowDelegate(std::weak_ptr<ZQCBaOrgViewController> page) : page_(std::move(page)) {}
    bool answersOnBarManagerInBaOrg() const override { return true; }
    void onBarManagerInBaOrg(const std::shared_ptr<ZQCFrsDataItem>& thread) override {
        if (auto page = page_.lock())
            page->onBarManagerInBaOrg(thread);
    }

private:
    // Weak because the page itself holds this delegate in frsCellDelegate_; a strong pointer back
    // would keep both alive for good. Once the page is gone, a request from a row does nothing.
    std::weak_ptr<ZQCBaOrgViewController> page_;
};

} // namespace

// Builds a new helper on each call, so every action works with the frsModel_ held at that moment,
// even if the model was replaced since the last tap.
ZQCFrsPageActions ZQCBaOrgViewController::pageActions() {
    return ZQCFrsPageActions(*this, frsModel_);
}

ZQCTableOperations ZQCBaOrgViewController::answeredOperations() const {
    return ZQCTableViewController::answeredOperations() | ZQCTableOperationDidSelectObject;
}

void ZQCBaOrgViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                             const ui::IndexPath& indexPath) {
    auto navigation = navigationController();
    // A tap counts only while this page is on top of its navigation stack. A quick second tap,
    // after the first has pushed another page, is dropped here instead of pushing twice.
    if (!object || !navigation || navigation->topViewController().get() != this)
        return;
    // The first cast that succeeds wins, and a cast also succeeds for derived types. If a row type
    // is ever derived from another one in this chain, it has to be tested before its base.
    if (auto promotion = std::dynamic_pointer_cast<ZQCPromotionItem>(object)) {
        openPromotionUrl(promotion, ZQCFrsPageActions::kAdAreaClick);
    } else if (std::dynamic_pointer_cast<ZQCStarInfo>(object)) {
        ticketCellClick();
    } else if (auto row = std::dynamic_pointer_cast<ZQCBaOrgItem>(object)) {
        // Rows of this type are told apart by identifier, so one with any other identifier is
        // selectable but triggers nothing.
        if (row->hasIdentifier(ZQCBaOrgItem::kForumGameKey))
            frsGameCellClick();
    } else if (auto thread = std::dynamic_pointer_cast<ZQCFrsDataItem>(object)) {
        frsCellClick(*thread);
    } else if (std::dynamic_pointer_cast<ZQCIMGroupListItem>(object)) {
        // The raw table row is passed on; openForumGroup turns it into a list index and also copes
        // with the null list sent when no group model exists yet.
        openForumGroup(forumGroupModel_ ? forumGroupModel_->groupListIDL() : nullptr, indexPath.row());
    } else if (std::dynamic_pointer_cast<ZQCIMGroupPermItem>(object)) {
        startCreatingGroup();
    } else if (auto code = std::dynamic_pointer_cast<ZQCFrsTopCode>(object)) {
        topCodeCellClick(*code);
    } else if (auto news = std::dynamic_pointer_cast<ZQCFrsNewsInfo>(object)) {
        newsInfoCellClick(*news);
    } else if (auto activity = std::dynamic_pointer_cast<ZQCStarActivityItem>(object)) {
        starActivitesCellClick(*activity);
    } else if (auto top = std::dynamic_pointer_cast<ZQCFrsTopItem>(object)) {
        topCellLabelClick(*top);
    }
}

void ZQCBaOrgViewController::frsCellClick(const ZQCFrsDataItem& thread) {
    pageActions().frsCellClick(thread);
    scheduleResetTableRow();
}

void ZQCBaOrgViewController::topCellLabelClick(const ZQCFrsTopItem& item) {
    // The reset is scheduled only if the action reports true, unlike frsCellClick, which schedules
    // it after every tap.
    if (pageActions().topCellLabelClick(item))
        scheduleResetTableRow();
}

void ZQCBaOrgViewController::topCodeCellClick(const ZQCFrsTopCode& code) {
    pageActions().topCodeCellClick(code);
}

void ZQCBaOrgViewController::newsInfoCellClick(const ZQCFrsNewsInfo& news) {
    pageActions().newsInfoCellClick(news);
}

void ZQCBaOrgViewController::starActivitesCellClick(const ZQCStarActivityItem& activity) {
    pageActions().starActivitesCellClick(activity);
}

void ZQCBaOrgViewController::frsGameCellClick() {
    pageActions().frsGameCellClick();
}

void ZQCBaOrgViewController::ticketCellClick() {
    pageActions().ticketCellClick(ticketsCell().get());
}

void ZQCBaOrgViewController::fortuneBagCellClick() {
    pageActions().fortuneBagCellClick();
}

void ZQCBaOrgViewController::gconAccountCellClick() {
    pageActions().gconAccountCellClick();
}

void ZQCBaOrgViewController::openPromotionUrl(const std::shared_ptr<ZQCPromotionItem>& promotion, int32_t adLogType) {
    pageActions().openPromotionUrl(promotion, adLogType);
}

void ZQCBaOrgViewController::openForumGroup(const std::shared_ptr<ZQCGroupListIDL>& list, long row) {
    // Row 0 is not a group, so row 1 stands for index 0. With three groups, rows 1 to 3 give
    // indexes 0 to 2, while row 0 gives -1 and row 4 gives 3, and both of those return below
    // without opening anything.
    const long index = row - 1;
    if (!list || !list->groupList || index < 0 || index >= static_cast<long>(list->groupList->count()))
        return;
    auto group = (*list->groupList)[static_cast<size_t>(index)].objectAs<ZQCIMGroupListItem>();
    // A group with a missing or empty id cannot be addressed by the detail page, so no message is
    // sent for it.
    if (!group || group->groupID.value_or("").empty())
        return;
    constexpr int32_t kForumGroupDetail = 3;
    constexpr int32_t kFromForumPage = 3;
    sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCGroupDetailMessageDataConfig::kOpenCommand,
        base::Value(ZQCGroupDetailMessageDataConfig::buildWithNavigationController(
            navigationController(), kForumGroupDetail, group->groupID, group->groupName, kFromForumPage))));
}

// Calls are not merged: two taps within the delay lead to two reloads.
void ZQCBaOrgViewController::scheduleResetTableRow() {
    // The page stays alive until the delayed step has run.
    base::DispatchQueue::main()->after(kResetTableRowDelay, [page = self()] { page->resetTableRow(); });
}

void ZQCBaOrgViewController::resetTableRow() {
    if (!tableView())
        return;
    // The reload comes first so that the pictures are then requested for the cells that show the
    // current data.
    tableView()->reloadData();
    loadVisibleCellsImageFromNet();
}

// Table cells are reused, so the wiring is repeated each time a cell is about to appear rather
// than done once at creation. This also replaces whatever a reused cell carried from its previous
// row.
void ZQCBaOrgViewController::willDisplayCell(ui::TableView&, ui::TableViewCell& cell, const ui::IndexPath&) {
    if (auto thread = dynamic_cast<ZQCFrsCell*>(&cell)) {
        // One delegate is created on first need and shared by all thread cells of the page. It
        // holds no per-row state, since the thread arrives as an argument.
        if (!frsCellDelegate_)
            frsCellDelegate_ = std::make_shared<BaOrgThreadRowDelegate>(weakSelf());
        thread->setDelegate(frsCellDelegate_);
        thread->setFromViewController(self());
        const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
        thread->setBarInfo(answer ? answer->barInfo : nullptr);
    } else if (auto goodArea = dynamic_cast<ZQCGoodAreaPromotionCell*>(&cell)) {
        // The advert the row shows now, even if the row is later reused.
        goodArea->setPromotionCellBlock([weak = weakSelf(), promotion = goodArea->promotionItem()] {
            if (auto page = weak.lock())
                page->openPromotionUrl(promotion, ZQCFrsPageActions::kAdButtonClick);
        });
    } else if (auto tickets = dynamic_cast<ZQCFrsTicketsCell*>(&cell)) {
        // Kept as a weak reference, so remembering the cell for ticketCellClick does not prolong
        // its life.
        ticketsCell_ = base::weakFrom(*tickets);
    } else if (auto service = dynamic_cast<ZQCFrsBarServiceCell*>(&cell)) {
        // Both blocks capture the page weakly. The page holds the table, the table its cells and
        // the cell this block, so a strong capture would close a cycle.
        service->setFortuneBagBlock([weak = weakSelf()] {
            if (auto page = weak.lock())
                page->fortuneBagCellClick();
        });
        service->setGconAccountBlock([weak = weakSelf()] {
            if (auto page = weak.lock())
                page->gconAccountCellClick();
        });
    } else if (auto expand = dynamic_cast<ZQCBaOrgExpandCell*>(&cell)) {
        expand->setWebDelegate(std::static_pointer_cast<ui::WebViewDelegate>(self()));
    } else if (auto member = dynamic_cast<ZQCBarOrgMemberCell*>(&cell)) {
        member->setDelegate(std::static_pointer_cast<ZQCBarOrgMemberDelegate>(self()));
    } else if (auto memberHeader = dynamic_cast<ZQCBarOrgMemberHeaderCell*>(&cell)) {
        memberHeader->setDelegate(std::static_pointer_cast<ZQCBarOrgMemberDelegate>(self()));
    }
}

void ZQCBaOrgViewController::willBeginDragging(ui::ScrollView&) {
    // Logged at the start of the first drag, while the visible rows are still those the reader saw
    // before scrolling by hand.
    logResourceLoadOnce();
    sampleFluency();
}

void ZQCBaOrgViewController::logResourceLoadOnce() {
    if (performRecordItem_->isResourceLogRecorded)
        return;
    // Set before the logging and kept even if logResourceLoad returns early, for instance because
    // no threads have arrived, so later drags never try again.
    performRecordItem_->isResourceLogRecorded = true;
    logResourceLoad();
}

void ZQCBaOrgViewController::willBeginDecelerating(ui::ScrollView&) {
    sampleFluency();
}

void ZQCBaOrgViewController::didEndDragging(ui::ScrollView&, bool willDecelerate) {
    sampleFluency();
    // If the list keeps gliding, didEndDecelerating loads the pictures instead, so rows that only
    // fly past cost no requests.
    if (!willDecelerate)
        loadImagesAfterScrolling();
}

void ZQCBaOrgViewController::didEndDecelerating(ui::ScrollView&) {
    loadImagesAfterScrolling();
}

void ZQCBaOrgViewController::loadImagesAfterScrolling() {
    if (ZQCReachabilityService::sharedInstance()->netStatus() == 1)
        prefetImage();
    else
        loadVisibleCellsImageFromNet();
}

void ZQCBaOrgViewController::prefetImage() {
    // Only the thread tab's rows show the model's list.
    auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource());
    if (frsModel_ && tableView() && threads)
        ZQCFrsPageActions::prefetImage(*tableView(), *frsModel_, threads->firstListRow(), prefetch_);
}

void ZQCBaOrgViewController::loadVisibleCellsImageFromNet() {
    if (tableView())
        ZQCFrsPageActions::loadVisibleCellsImageFromNet(*tableView());
}

void ZQCBaOrgViewController::logResourceLoad() {
    const auto answer = frsModel_ ? frsModel_->frsData() : nullptr;
    if (!ZQCPerformanceHelper::sharedInstance()->shouldRecordLog() || !answer || !answer->threadList ||
        answer->threadList->empty() || !tableView())
        return;
    const auto rows = tableView()->indexPathsForVisibleRows();
    // The header counts as the last entry only when no row is visible. Otherwise that flag goes to
    // the final visible row: with three rows, i = 2 satisfies i + 1 == 3.
    logFrsHeaderViewResourceLoad(rows.empty());
    for (size_t i = 0; i < rows.size(); ++i) {
        if (auto thread = std::dynamic_pointer_cast<ZQCFrsCell>(tableView()->cellForRow(rows[i])))
            logResourceLoadWithFrsCell(*thread, i + 1 == rows.size());
    }
}

void ZQCBaOrgViewController::logResourceLoadWithFrsCell(ZQCFrsCell& cell, bool isLastVisiableCell) {
    std::vector<std::shared_ptr<ZQCImageView>> images;
    // Looks at direct subviews of the content view only. The portrait sits in the cell's top view,
    // so it is added separately below.
    for (const auto& view : cell.contentView()->subviews()) {
        if (auto picture = std::dynamic_pointer_cast<ZQNetImageView>(view))
            images.push_back(picture);
    }
    if (cell.cellTopView() && cell.cellTopView()->portraitImageView())
        images.push_back(cell.cellTopView()->portraitImageView());
    logFirstScreenImages(images, isLastVisiableCell);
}

void ZQCBaOrgViewController::logFrsHeaderViewResourceLoad(bool isLastVisiableCell) {
    std::vector<std::shared_ptr<ZQCImageView>> images;
    // A header that exists but is not attached to a view is skipped, because its pictures are not
    // on screen. Null pictures may be pushed here, since logFirstScreenImages passes over them.
    if (const auto& star = pageHeader_.starHeaderView(); star && star->superview()) {
        images.push_back(star->starBaHeadView());
        images.push_back(star->starImgBgView());
    }
    if (const auto& header = pageHeader_.headerView(); header && header->superview())
        images.push_back(header->baHeadView());
    logFirstScreenImages(images, isLastVisiableCell);
}

void ZQCBaOrgViewController::logFirstScreenImages(const std::vector<std::shared_ptr<ZQCImageView>>& images,
                                                  bool isLastVisiableCell) {
    for (const auto& image : images) {
        const auto& record = image ? image->perfResorceData() : nullptr;
        if (!record)
            continue;
        // A picture of the last entry that starts below the window is not
        // on the first screen.
        auto window = image->window();
        // Only the top edge counts, and only for the last entry. In a window 667 high, a picture
        // starting at y = 700 is off the first screen, while one starting at 600 or exactly at 667
        // is on it. A picture without a window also counts as on it.
        const bool belowWindow = isLastVisiableCell && window &&
                                 image->convertPointToView({0, 0}, window.get()).y > window->bounds().height();
        record->isFirstScreen = !belowWindow;
        image->logResourcePerf();
    }
}

// Like the other getters below, this reads performRecordItem_ without a null check, so the record
// must exist before anyone asks.
double ZQCBaOrgViewController::startTime() const {
    return performRecordItem_->startTime;
}

double ZQCBaOrgViewController::viewCreateTime() const {
    return performRecordItem_->viewCreateTime;
}

double ZQCBaOrgViewController::whiteScreenTime() const {
    return performRecordItem_->whiteTime;
}

bool ZQCBaOrgViewController::isPerfLogRecorded() const {
    return performRecordItem_->isPerfLogRecorded;
}

std::shared_ptr<ZQCViewPerformRecordItem> ZQCBaOrgViewController::makePerformRecord() {
    auto record = std::make_shared<ZQCViewPerformRecordItem>();
    record->subType = kPerfSubType;
    return record;
}

void ZQCBaOrgViewController::writePerformanceRecord(bool isSuccess) {
    auto& record = *performRecordItem_;
    if (record.isPerfLogRecorded)
        return;
    // Marked before the model is checked, so the first call decides: its isSuccess is the one
    // logged, and a call made without a log object uses up the only attempt.
    record.isPerfLogRecorded = true;
    const auto& log = frsModel_ ? frsModel_->viewLogData() : nullptr;
    if (!log)
        return;
    log->subType = kPerfSubType;
    log->logID = record.mId;
    log->isSuccess = isSuccess;
    log->viewCreateTime = record.viewCreateTime;
    log->whiteTime = record.whiteTime;
    log->drawTime = record.drawTime;
    // The parse cost is added to what the log already holds, while the fields above are
    // overwritten. A stored 12 with a cost of 5 becomes 17, and the flag above keeps the same
    // record from adding it again.
    log->dataParseTime += frsModel_->modelParseCost();
    // Has to come last, after all fields are filled in.
    log->logCostTime();
}

void ZQCBaOrgViewController::setFluencySampling(bool enabled) {
    if (enabled)
        ZQCFPSMonitor::sharedInstance()->enable();
    else
        ZQCFPSMonitor::sharedInstance()->disable();
}

void ZQCBaOrgViewController::sampleFluency() {
    auto& fluency = performRecordItem_->fluencyLogData();
    // Each scroll callback that gets here adds one reading of the average frame rate. When the
    // record has enough readings, the monitor is switched off; it is a shared instance, so this
    // stops it for other users too.
    fluency.sampleWithFPS(ZQCFPSMonitor::sharedInstance()->averageFPSString());
    if (fluency.sampleEnded())
        ZQCFPSMonitor::sharedInstance()->disable();
}
