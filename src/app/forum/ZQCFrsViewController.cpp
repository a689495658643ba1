/*
 * Runs the forum page: it loads the cached page first, then the network's, and shows both through
 * handleData. Refreshes and further pages go through frsModel_, whose completion block leads to
 * onDataReturnWithModel and from there to onDataSucess or onDataFail. The table, the side panel,
 * the empty-page prompts and the header are all updated from the model's current answer. Flags
 * such as isPullDownRefresh_, refreshAfterManage_ and canShowSideVC_ carry state from one of these
 * steps to a later one. Timings gathered from the push onwards go into one performance record.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/forum/ZQCFrsBubble.h"
#include "app/forum/ZQCFrsMyPostModel.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/services/ZQCAntiStat.h"
#include "app/settings/ZQCConfigBridge.h"
#include "app/settings/ZQCSyncSettings.h"
#include "app/themes/ZQCResColor.h"
#include "app/telemetry/ZQCFPSMonitor.h"
#include "app/telemetry/ZQCPerfViewLogData.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCRateGuideManager.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCLoadingView.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Hardware.h"

#include "platform/base/Clock.h"
#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"
#include "platform/ui/view/PanGestureRecognizer.h"

ZQCFrsViewController::ZQCFrsViewController() = default;

std::shared_ptr<ZQCFrsViewController> ZQCFrsViewController::create() {
    // Delegates need a shared pointer to the page, which does not exist yet inside the
    // constructor, so the set-up is done here.
    auto page = std::shared_ptr<ZQCFrsViewController>(new ZQCFrsViewController());
    // The constructor leaves this null, while the destructor and viewDidLoad use it without a
    // check.
    page->performRecordItem_ = std::make_unique<ZQCViewPerformRecordItem>();
    page->performRecordItem_->subType = kPerfSubType;
    page->frsModel_ = ZQCFrsModel::create();
    page->frsModel_->setDelegate(std::static_pointer_cast<FrsDataModelDelegate>(page));
    // The page shows the model's failures itself.
    page->frsModel_->setShowToastOnError(false);
    page->createNotification();
    page->pageHeader_.setDelegates({page, page, page, page});
    copyNoticeSwitches();
    page->firstStartRefreshing_ = true;
    page->isNeedRefreshWhenViewAppear_ = false;
    return page;
}

std::shared_ptr<ZQCFrsViewController>
ZQCFrsViewController::pushFrsViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                            const std::string& forum) {
    return pushFrsViewController(navigation, forum, true);
}

std::shared_ptr<ZQCFrsViewController>
ZQCFrsViewController::pushFrsViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                            const std::string& forum, bool animated) {
    return pushFrsViewController(navigation, forum, std::nullopt, animated);
}

std::shared_ptr<ZQCFrsViewController>
ZQCFrsViewController::pushFrsViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                            const std::string& forum, std::optional<std::string> stType,
                                            bool animated) {
    // Without a navigation controller no page is made and the caller gets null.
    if (!navigation)
        return nullptr;
    // Taken before create, so the time spent building the page counts in viewCreateTime and
    // whiteTime.
    const double now = base::Clock::current().absoluteTime();
    auto page = create();
    page->performRecordItem_->startTime = now;
    page->frsModel_->setBaName(forum);
    // A pull-down hands this name back to the model, so it must be set before any answer has
    // supplied one.
    page->barNameRefreshed_ = forum;
    page->stType_ = std::move(stType);
    // No side panel until the first answer has been handled.
    page->canShowSideVC_ = false;
    navigation->pushViewController(page, animated);
    return page;
}

// By now weak pointers to the page no longer lock, so late callbacks drop out by themselves. What
// remains is to detach the page from objects that others may still hold. The null checks cover a
// page destroyed before its view was loaded.
ZQCFrsViewController::~ZQCFrsViewController() {
    if (!performRecordItem_->isResourceLogRecorded)
        logResourceLoad();
    for (const auto& button : {backButton_, sendButton_, sideButton_, refreshButton_}) {
        if (button)
            button->removeTarget(nullptr);
    }
    if (frsModel_) {
        frsModel_->cancel();
        frsModel_->setDelegate({});
    }
    if (frsMyPostModel_)
        frsMyPostModel_->cancel();
    pageHeader_.cancelRecommendLike();
    if (tableView_) {
        tableView_->setDataSource({});
        tableView_->setDelegate({});
        tableView_->setPullingDelegate({});
    }
    if (sideVC_) {
        sideVC_->setDelegate({});
        sideVC_->setFromNav({});
    }
    // A thread page kept for reuse does not outlive the forum page.
    ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
}

std::shared_ptr<ZQCFrsViewController> ZQCFrsViewController::self() {
    return std::static_pointer_cast<ZQCFrsViewController>(base::sharedFrom(static_cast<ui::ViewController&>(*this)));
}

std::weak_ptr<ZQCFrsViewController> ZQCFrsViewController::weakSelf() {
    return self();
}

void ZQCFrsViewController::stopVoice() {
    // No player is made just to be stopped.
    if (ZQCVoicePlayer::isInitialized())
        ZQCVoicePlayer::sharedInstance()->stop();
}

// Without a notice configuration the switches keep their earlier values.
void ZQCFrsViewController::copyNoticeSwitches() {
    const auto& config = ZQCSyncSettings::getInstance()->noticeConfig;
    if (!config)
        return;
    ZQCConfigBridge::setFrsAbstractOnStat(config->abstractOnStatus);
    ZQCConfigBridge::setFrsTitleOnStat(config->titleShow);
}

void ZQCFrsViewController::viewDidLoad() {
    ZQCFRSBaseViewController::viewDidLoad();
    layoutUI();
    varInit();
    onNewMessage();
    addRefreshAnimation();
    createEmotionPromptView();
    antiStat_ = std::make_shared<ZQCAntiStat>();
    // The type has to reach the model before readCacheThenLoad below starts any loading.
    frsModel_->setStType(stType_);
    // The model ends with the page and is cancelled with it, so its
    // completion never reaches a page that is gone.
    frsModel_->setCompletionBlock([weak = weakSelf()] {
        // The page owns the model and the model holds this block, so a strong page here would keep
        // both alive for good.
        auto page = weak.lock();
        if (!page)
            return;
        // The flag is reset last, so the handlers see it as the model left it.
        page->onDataReturnWithModel(*page->frsModel_);
        page->frsModel_->resetProcessFlag();
    });
    const auto bounds = view()->bounds();
    // Centred across and 10 points above the middle: in a 320 by 568 view the indicator's origin
    // is (135, 234).
    loadingIndicator_ =
        ZQCLoadingView::create({(bounds.size.width - 50) / 2, (bounds.size.height - 80) / 2 - 10, 50, 80});
    view()->addSubview(loadingIndicator_);
    performRecordItem_->viewCreateTime = base::Clock::current().absoluteTime() - performRecordItem_->startTime;
    readCacheThenLoad();

    // The panel can be made after the load has started, because the cache result comes back
    // through the main queue and so waits until viewDidLoad has returned.
    sideVC_ = ZQCFRSSideViewController::create(1, kSideLength);
    sideVC_->setDelegate(std::static_pointer_cast<ZQCFRSSideViewControllerDelegate>(self()));
    sideVC_->setFromNav(navigationController());
    sideVC_->view()->setFrame(view()->bounds());
    view()->addSubview(sideVC_->view());
    auto weak = weakSelf();
    // The view keeps the recognizer, so the handler holds the page weakly to avoid an ownership
    // cycle.
    auto pan =
        ui::PanGestureRecognizer::create(std::weak_ptr<void>(weak), [weak](ui::PanGestureRecognizer& recognizer) {
            if (auto page = weak.lock())
                page->panDetected(recognizer);
        });
    pan->setDelegate(std::static_pointer_cast<ui::GestureRecognizerDelegate>(self()));
    view()->addGestureRecognizer(pan);
    handleListeners();
}

void ZQCFrsViewController::varInit() {
    refreshAfterManage_ = false;
    enterByReloading_ = false;
}

void ZQCFrsViewController::readCacheThenLoad() {
    // The disk read runs off the main thread; the page applies what it
    // found on the main thread.
    auto model = frsModel_;
    // The read holds the model strongly, so the model outlives a page closed meanwhile; the page
    // is held weakly and the result is then dropped.
    base::DispatchQueue::global()->async([weak = weakSelf(), model] {
        auto cached = model->readCachedPage();
        base::DispatchQueue::main()->async([weak, cached] {
            if (auto page = weak.lock())
                page->onCacheRead(cached);
        });
    });
}

void ZQCFrsViewController::onCacheRead(const std::shared_ptr<ZQCFrsDataListItem>& cached) {
    if (!cached) {
        // With nothing to show, the indicator stands in for the table's pull-down header and the
        // refresh button. onDataSucess and onDataFail bring both back if they find the indicator
        // still animating.
        tableView_->setNeedHeader(false);
        loadingIndicator_->startAnimation();
        refreshButton_->setHidden(true);
        frsModel_->refresh();
        return;
    }
    // The cached page goes through the same handleData as a network answer, so its rows are in
    // place before the refresh is launched.
    frsModel_->handleDataCore(cached, true);
    handleData();
    tableView_->launchRefreshing();
}

void ZQCFrsViewController::viewWillAppear(bool animated) {
    ZQCFRSBaseViewController::viewWillAppear(animated);
    ZQCFPSMonitor::sharedInstance()->enable();
    // Overwritten at each appearance; the record takes the value that stands when the first answer
    // arrives.
    performRecordItem_->whiteTime = base::Clock::current().absoluteTime() - performRecordItem_->startTime;
    if (isNeedRefreshWhenViewAppear_) {
        isNeedRefreshWhenViewAppear_ = false;
        // The switches are copied before the reload so that the rows are rebuilt with the current
        // ones.
        copyNoticeSwitches();
        reloadTableView();
    }
    dissmissExperienceView();
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    // Counterpart of invalidateTimers in viewWillDisappear.
    pageHeader_.restartScrollTimers();
}

void ZQCFrsViewController::viewDidAppear(bool animated) {
    ZQCFRSBaseViewController::viewDidAppear(animated);
    ZQCRateGuideManager::sharedInstance()->deployRateGuide();
}

void ZQCFrsViewController::viewWillDisappear(bool animated) {
    if (loadingIndicator_ && loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", true);
    stopVoice();
    ZQCFPSMonitor::sharedInstance()->disable();
    base::NotificationCenter::defaultCenter().post(kSaveShowLogNotification);
    ZQCFRSBaseViewController::viewWillDisappear(animated);
    refreshSpinning_ = false;
    pageHeader_.invalidateTimers();
}

void ZQCFrsViewController::reloadTableView() {
    // Items are marked before the reload, as the table asks for its rows again because of it.
    frsModel_->setAllItemNeedRefresh();
    if (tableView_)
        tableView_->reloadData();
}

// MARK: - Loading

void ZQCFrsViewController::pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView&) {
    // Stays set until an answer succeeds, so after a failed pull-down the next success still
    // copies the notice switches.
    isPullDownRefresh_ = true;
    showInternetAccessViewInFrs();
    // The first pull-down refresh leaves the voice player alone; later ones stop it.
    if (!firstStartRefreshing_)
        stopVoice();
    firstStartRefreshing_ = false;
    // The model returns to the last name handleData noted, and the side bar's type is dropped, so
    // a pull-down loads the forum without that filter.
    frsModel_->setBaName(barNameRefreshed_);
    frsModel_->setStType_SideBar(std::nullopt);
    frsModel_->refresh();
    addRefreshAnimation();
}

void ZQCFrsViewController::pullingTableViewDidStartLoading(ZQCPullingRefreshTableView& table) {
    if (table.isHeaderOnly())
        return;
    // Ids already known are loaded first; with none left the next page is requested, and when
    // there is none either, the footer goes.
    if (!frsModel_->frsIdList().empty())
        loadMore();
    else if (frsModel_->has_more())
        frsModel_->gotoNextPage();
    else
        table.setHeaderOnly(true);
}

void ZQCFrsViewController::loadMore() {
    showInternetAccessViewInFrs();
    frsModel_->mergeNextPage();
}

void ZQCFrsViewController::loadMoreWithoutInternetTip() {
    frsModel_->mergeNextPage();
}

void ZQCFrsViewController::refreshBtnClickInAccessInternetTip() {
    if (tableView_)
        tableView_->launchRefreshing();
}

void ZQCFrsViewController::frsDataHasUpdated() {
    if (tableView_)
        tableView_->reloadData();
}

void ZQCFrsViewController::onDataReturnWithModel(ZQCFrsModel& model) {
    if (tableView_)
        tableView_->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    // Everything the success or failure handler does on this thread falls between the two clock
    // readings and becomes drawTime.
    const double noted = base::Clock::current().absoluteTime();
    const bool succeeded = model.isNetworkRequestSuccessful();
    if (succeeded)
        onDataSucess();
    else
        onDataFail();
    auto& perform = *performRecordItem_;
    perform.drawTime = base::Clock::current().absoluteTime() - noted;
    if (perform.isPerfLogRecorded)
        return;
    // The first answer writes the page's record once, whatever it was.
    perform.isPerfLogRecorded = true;
    if (const auto& record = model.viewLogData()) {
        record->subType = kPerfSubType;
        record->logID = perform.mId;
        record->isSuccess = succeeded;
        record->viewCreateTime = perform.viewCreateTime;
        record->whiteTime = perform.whiteTime;
        record->drawTime = perform.drawTime;
        // Added to, not replaced: a record holding 0.02 and a parse cost of 0.03 ends at 0.05.
        record->dataParseTime += model.modelParseCost();
        record->logCostTime();
    }
}

void ZQCFrsViewController::onDataSucess() {
    // The switches are copied before handleData reloads the table, so the new rows follow them.
    if (isPullDownRefresh_) {
        copyNoticeSwitches();
        isPullDownRefresh_ = false;
    }
    if (loadingIndicator_ && loadingIndicator_->isAnimating()) {
        loadingIndicator_->stopAnimation("", false);
        tableView_->setNeedHeader(true);
        refreshButton_->setHidden(false);
    }
    // A later answer brings back the bar an earlier failure hid.
    if (navigationView_)
        navigationView_->setHidden(false);
    // Old prompts go before handleData, which may put up a new one for this answer.
    clearEmotionPromptView();
    stopLoadingAnimations();
    const auto answer = frsModel_->frsData();
    // Counting from zero up, page 1 alone passes, so answers for later pages do not touch the
    // promotion list.
    const int32_t page = frsModel_->current_page();
    if (page != 0 && page <= 1 && answer && answer->barInfo && answer->barInfo->appList &&
        !answer->barInfo->appList->empty())
        hidePromotion();
    handleData();
}

void ZQCFrsViewController::onDataFail() {
    if (loadingIndicator_ && loadingIndicator_->isAnimating()) {
        loadingIndicator_->stopAnimation("", false);
        // A failed first load leaves the pull-down and the refresh button
        // to try again with.
        tableView_->setNeedHeader(true);
        refreshButton_->setHidden(false);
    }
    // The page stays alive until the delayed step has run.
    base::DispatchQueue::main()->after(kFailStopDelay, [page = self()] { page->stopLoadingAnimations(); });
    if (tableView_)
        tableView_->reloadData();
    // Rows already on screen stay usable, so the failure brings the internet tip without the full
    // prompt.
    if (frsModel_->holdsShownPage()) {
        showInternetAccessViewInFrs();
        return;
    }
    // A refused forum also loses its navigation bar; onDataSucess shows it again.
    if (frsModel_->refusedForum() && navigationView_)
        navigationView_->setHidden(true);
    showFrsEmotionPromptView();
    showInternetAccessViewInFrs();
}

void ZQCFrsViewController::handleData() {
    showBanner_ = true;
    const auto answer = frsModel_->frsData();
    if (antiStat_)
        antiStat_->antiStatItem = answer ? answer->antiStat : nullptr;
    // A model without a name leaves the earlier one in place.
    barNameRefreshed_ = frsModel_->baName().value_or(barNameRefreshed_);
    const auto& rows = frsModel_->frsList();
    // A list that is missing counts as empty, here and for the top block.
    const bool noEntries = !rows || rows->empty();
    const bool noTop = !frsModel_->topList() || frsModel_->topList()->empty();
    // The load-more footer only while there are ids to load or nothing is
    // shown yet.
    tableView_->setHeaderOnly(!(!frsModel_->frsIdList().empty() || noEntries));
    // In the good section an empty list is enough for the prompt, placed below the section bar,
    // even with pinned rows present. Elsewhere the pinned rows must be missing too.
    if (frsModel_->isGood() && noEntries)
        showFrsEmotionPromptViewBelowSection();
    else if (!frsModel_->isGood() && noEntries && noTop)
        showFrsEmotionPromptView();
    if (refreshAfterManage_) {
        stopVoice();
        refreshAfterManage_ = false;
    }
    if (const auto& tip = cannotAccessInternetTip())
        tip->dismiss(true);
    const double removed = frsModel_->removedItemsHeight();
    // With 120 points removed and the table scrolled to 500, the offset becomes 380 and the same
    // threads stay in view. At an offset of 120 or less the table is just reloaded.
    if (removed > 0 && tableView_->contentOffset().y > removed) {
        // Rows above the visible ones went: the visible threads stay where
        // they are, and the scroll handlers ignore the move.
        isSettingContentOffset_ = true;
        tableView_->reloadData();
        tableView_->setContentOffset({0, tableView_->contentOffset().y - removed}, false);
        // Cleared once applied, or the next answer would shift the table again by the same height.
        frsModel_->setRemovedItemsHeight(0);
        isSettingContentOffset_ = false;
    } else {
        tableView_->reloadData();
    }
    // Either kind of row is enough for the normal page; without both, the title and the side panel
    // keep their earlier state.
    if (!noEntries || !noTop) {
        noThreadLabel_->setHidden(true);
        navigationTitleView_->setText(frsModel_->baName().value_or("") + "吧");
        placeTableHeader();
        applyAnswerToSidePanel();
        // storeExpiry also runs without an answer, then with null; its result is written back
        // where there is an answer to hold it.
        const std::string bubbleEnd = ZQCFrsBubble::storeExpiry(answer.get());
        if (answer)
            answer->bubbleEndtime = bubbleEnd;
    } else {
        placeTableHeader();
        updateNoThreadLabel();
    }
}

void ZQCFrsViewController::applyAnswerToSidePanel() {
    const auto answer = frsModel_->frsData();
    if (!sideVC_ || !answer || !answer->barInfo)
        return;
    sideVC_->setForumId(answer->barInfo->barId);
    sideVC_->setForumName(answer->barInfo->barName);
    // A missing manager flag counts as no, as does a missing like flag below.
    sideVC_->setIsForumManager(frsModel_->isManager() && frsModel_->isManager()->boolValue());
    // Called after the id, name and manager flag are set, so the panel updates with this forum's
    // values.
    sideVC_->updateDataSource();
    sideVC_->resetUnlikeButtonPosition(answer->barInfo->islike && answer->barInfo->islike->boolValue());
}

// The label shows when the answer has neither rows, pinned rows, ids nor threads, no error is set
// and the first pull-down refresh has begun. Any one of these failing hides it.
void ZQCFrsViewController::updateNoThreadLabel() {
    if (!noThreadLabel_)
        return;
    const auto answer = frsModel_->frsData();
    const bool hasRows = frsModel_->frsList() && !frsModel_->frsList()->empty();
    const bool hasTop = frsModel_->topList() && !frsModel_->topList()->empty();
    const bool hasIds = answer && answer->threadIdList && !answer->threadIdList->empty();
    const bool hasThreads = answer && answer->threadList && !answer->threadList->empty();
    const bool hasError = frsModel_->serverApi() && frsModel_->serverApi()->error();
    noThreadLabel_->setHidden(firstStartRefreshing_ || hasRows || hasTop || hasIds || hasThreads || hasError);
}

void ZQCFrsViewController::stopLoadingAnimations() {
    if (tableView_)
        tableView_->tableViewDidFinishedLoading();
    refreshSpinning_ = false;
    if (sendButton_)
        sendButton_->setEnabled(true);
    // Lifts the block set when the page was pushed. A success does this at once, a failure after
    // kFailStopDelay.
    canShowSideVC_ = true;
}

// Rebuilds the stored list with this forum's entry moved to the end and its showPromotion set to
// "0". For forum "5", entries for "5" and "7" become "7", "5". Dropping the old entry before
// adding the new one keeps repeated calls from growing the list.
void ZQCFrsViewController::hidePromotion() {
    const auto answer = frsModel_->frsData();
    const std::string forumId = answer && answer->barInfo ? answer->barInfo->barId.value_or("") : "";
    auto& defaults = base::UserDefaults::standard();
    auto list = base::Array::create();
    bool removed = false;
    // With nothing stored yet, the new list holds just the entry added at the end.
    if (auto stored = defaults.array(ZQCFrsModel::kPromotionListKey)) {
        for (const auto& entry : *stored) {
            auto dict = entry.dictionary();
            // Entries that are not dictionaries are copied over untouched, and after the first
            // match the rest are copied without comparing.
            if (!removed && dict && MXPExtension::stringAtPath(dict, "forumId", "") == forumId) {
                removed = true;
                continue;
            }
            list->add(entry);
        }
    }
    list->add(base::Value(base::Dictionary::create({{"forumId", forumId}, {"showPromotion", "0"}})));
    (void)defaults.setObject(ZQCFrsModel::kPromotionListKey, base::Value(list));
}
