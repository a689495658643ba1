// The thread page's data flow: what it does with each page its model
// returns, where the list scrolls, paging both ways, the thread-starter
// switch, the append button, and the visitor and load-more rows' taps.

#include "app/thread/ZQCPBViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCPBAddPostItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/messageconfig/ZQCPbAppendContentMessageDataConfig.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/request/ZQCModelErrors.h"
#include "app/postactions/ZQCFavorerPortraitListView.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/telemetry/ZQCPerfViewLogData.h"
#include "app/telemetry/ZQCViewPerformRecordItem.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBMoreController.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCInternetSetupViewController.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/widgets/LoadingRefreshView.h"
#include "app/widgets/ZQCLoadingView.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/message/MXPMessageManager.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

namespace {

constexpr int64_t kDeletedThreadError = 350008;
constexpr const char* kDeletedThreadText = "贴子已被删除";
constexpr double kDeletedThreadPopDelay = 0.6;
constexpr double kFailedFirstPageCloseDelay = 1;
constexpr const char* kFooterPullText = "下一";
constexpr const char* kStarterOnlyText = "只看楼主";
constexpr const char* kStarterOnlyOffText = "取消查看楼主";
constexpr const char* kStarterOnlyStat = "pb_onlyowner_click";
constexpr const char* kAppendLimitText = "每个贴子仅可追加10次";
constexpr int32_t kPbDataStatType = 2;

// The holder is built on the first call, so a registration made while the program is still
// starting up finds it ready. Either hook in it can be empty, so both readers test the hook before
// calling it.
ZQCPBViewController::VisitorRegistration& visitorRegistration() {
    static ZQCPBViewController::VisitorRegistration registration;
    return registration;
}

} // namespace

// Replaces the whole registration, so a hook left empty in the new one is dropped rather than kept
// from the old one. Without them, checkVisitorModeStatus falls back to the account settings and a
// tap on the visitor row does nothing.
void ZQCPBViewController::setVisitorRegistration(VisitorRegistration registration) {
    visitorRegistration() = std::move(registration);
}

void ZQCPBViewController::setPBModelReturnBlock() {
    // The model keeps this block and the controller keeps the model, so a strong capture would tie
    // the two together and neither would be released.
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    pbModel_->setPBCompletionBlock([weak](const std::shared_ptr<ZQCPBModel>& model) {
        ZQCProgressHUD::dismiss();
        // An answer for a screen that has gone goes nowhere.
        auto self = weak.lock();
        if (!self)
            return;
        // The flag is cleared before the page is handled because the reload that follows can
        // display the load-more row, and shouldPreloadNextPage refuses while a load is marked as
        // running.
        self->pbModel_->setIsLoadingData(false);
        // The view mode is read when the answer arrives, not when the request was sent. Anything
        // that changes pbViewMode_ therefore has to cancel the running request first, as
        // pbFloorOwnerClick does.
        self->pbDataReturnWithModel(model, self->pbViewMode_);
        self->setReplyInfo();
        self->isShowAppendButton(model, self->pbViewMode_);
    });
}

// Filters out the deleted-thread answer before the general handling, so such an answer is neither
// cached nor drawn and the page closes after its message. Calling the three-argument overload
// directly skips this check.
void ZQCPBViewController::pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus) {
    if (model && errorNumberOf(model->error()) == kDeletedThreadError) {
        if (loadingIndicator_ && loadingIndicator_->isAnimating())
            loadingIndicator_->stopAnimation("", false);
        ZQCProgressHUD::showErrorWithStatus(kDeletedThreadText);
        popSelfAfter(kDeletedThreadPopDelay, false);
        return;
    }
    pbDataReturnWithModel(model, pbStatus, false);
}

// A cached page counts as loaded whatever the model says. Otherwise a model error means failure,
// and for kHttpOnly a missing or unfinished server call does too, even when no error was set.
bool ZQCPBViewController::pageLoadSucceeded(const ZQCPBModel& model, bool isFromCache) const {
    if (isFromCache)
        return true;
    if (model.error())
        return false;
    const auto& api = model.serverApi();
    // A call sent over the short connection alone must also have finished.
    if (model.messageRequestType() == ZQCBaseModel::kHttpOnly)
        return api && api->state() == MXPServerAPI::kSucceeded;
    return true;
}

void ZQCPBViewController::pbDataReturnWithModel(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus,
                                                bool isFromCache) {
    if (loadingIndicator_ && loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", false);
    // The pull state is ended before the outcome is known, so success, failure and a null model
    // all leave the table ready for another pull.
    if (pbTableView_)
        pbTableView_->tableViewDidFinishedLoading();
    // Taken before any of the page is applied, so that drawTime below covers only the work of this
    // method.
    const double stamp = base::Clock::current().absoluteTime();
    if (!model)
        return;

    const bool success = pageLoadSucceeded(*model, isFromCache);
    const auto& list = model->pbListItem();
    if (success) {
        if (internetTip_)
            internetTip_->dismiss(false);
        if (const auto& tip = cannotAccessInternetTip())
            tip->dismiss(false);
        ZQCPBCachedManager::sharedInstance()->cachePB(base::sharedFrom(*this), threadKey());
        setPBStatus(pbStatus);
        if (pbMoreController_) {
            // Stored values 1 and 2 both count as favourited, and 3 would not. An answer without a
            // list is treated as 0.
            const int64_t stored = list ? base::longLongValue(list->favoriateStatus.value_or("")) : 0;
            pbMoreController_->setIsFavoriated(stored == 1 || stored == 2);
        }
        // Filled only while still empty, so the starred floor from the earliest answer that has
        // one stays in place when later pages arrive. The publish time below follows the same
        // rule.
        if (!previousStarredFloorId_ && list)
            previousStarredFloorId_ = list->favoriatePid;
        if (pbTableView_)
            pbTableView_->setNeedHeader((pbStatus & kViewModeDescending) || model->hasPrev());
        if (!pbPublishTime_ && list && list->showPostTime)
            pbPublishTime_ = list->showPostTime;
        setupFavorController();
        setPBThemeView(model);
        reloadLogic();
    } else {
        model->showErrorProgress();
        // With the earlier page refused, the load-previous row is taken away. The removal waits a
        // turn, so it runs after the reloadData at the end of this branch.
        if (model->pbRequestStyle() == ZQCPBModel::kPrevPage)
            deleteDownloadMoreBtnOnNextTurn();
        // While isHaveGoin_ is false, no page has been handled yet. Offline, the flag stays false
        // here so the first-time setup further down still runs. On other failures it is set at
        // once, which skips that setup for a page about to close.
        if (!isHaveGoin_) {
            if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
                showInternetAccessViewInPB();
            } else {
                // A thread whose first page fails closes itself.
                isHaveGoin_ = true;
                popSelfAfter(kFailedFirstPageCloseDelay, true);
            }
        }
        // A failure reloads too, because the last row chooses between loading and no-more when its
        // cell is built and has to be built again to show the new state.
        if (pbTableView_)
            pbTableView_->reloadData();
    }

    // Runs once per controller: after the first successful page, or after a first failure while
    // offline.
    if (!isHaveGoin_) {
        if (pbTableView_ && pbTableView_->footerView())
            pbTableView_->footerView()->setPullLoadOtherString(kFooterPullText);
        setNavigationBarEnabled(true);
        setForumManager();
        isHaveGoin_ = true;
    }
    if (list && list->threadAuthorType == "0" && floorButton_)
        floorButton_->setUserInteractionEnabled(false);

    // Both times end at the same moment but start at different ones. With startTime 10.0, stamp
    // 10.8 and now 11.0, whiteTime is 1.0 and drawTime 0.2.
    const double now = base::Clock::current().absoluteTime();
    auto& record = *performLogRecordItem_;
    record.drawTime = now - stamp;
    record.whiteTime = now - record.startTime;
    // Only the first answer from the network is logged. A cached page updates the two times but
    // leaves the flag alone, so the network answer after it still gets its entry. The flag is set
    // even when the model has no log data, so no later answer tries again.
    if (!isFromCache && !record.isPerfLogRecorded) {
        record.isPerfLogRecorded = true;
        if (const auto& log = model->viewLogData()) {
            log->subType = record.subType;
            log->logID = record.mId;
            log->isSuccess = success;
            log->viewCreateTime = record.viewCreateTime;
            log->whiteTime = record.whiteTime;
            log->drawTime = record.drawTime;
            // Added rather than assigned, so parse time already gathered in the log entry is kept.
            log->dataParseTime += model->modelParseCost();
            log->logCostTime();
        }
    }
    updateNodatahintViewStatus(modelErrorText("usermsg"));
}

// Has two paths. With a stored post id the list is anchored to a floor: the load-previous row is
// managed and an earlier page keeps the reader near that floor. Without one, the list is reloaded
// and, for a first page or a page jump, scrolled to its start.
void ZQCPBViewController::reloadLogic() {
    const auto& list = pbModel_->pbListItem();
    if (!pbTableView_)
        return;
    if (pbModel_->storePostID()) {
        const auto items = list ? list->items : nullptr;
        // A floor found here also proves that list is not null, which the unchecked reads of list
        // below depend on.
        auto first = items && items->count() > 0 ? (*items)[0].objectAs<ZQCPBCellItem>() : nullptr;
        if (!first) {
            // No floor first (an advert, or nothing): the floor steps have
            // nothing to go by, but the list still shows what arrived.
            pbTableView_->reloadData();
            return;
        }
        // A list that begins at floor 2, or that brings the first floor along, has nothing before
        // it, so the load-previous row goes. The removal is posted, so the reloadData below still
        // counts the row and the deletion then works on an up-to-date table.
        if (first->iFloorNum == "2" || list->firstLoorItem)
            deleteDownloadMoreBtnOnNextTurn();
        else
            hasMore_ = true;
        // topID_ is empty until the first anchored page has been shown, so this branch handles
        // only earlier pages added to a list already on screen.
        if (topID_ && pbModel_->pbRequestStyle() == ZQCPBModel::kPrevPage) {
            topID_ = pbModel_->storePostID();
            const int64_t index = getTheIndexOfPBItemInList(topID_);
            pbTableView_->reloadData();
            // The index is a position among all items, adverts included, so it serves directly as
            // the row in section 1. An id that is not in the list gives -1 and leaves the scroll
            // position alone, as does a page that brought the first floor.
            if (!list->firstLoorItem && index >= 0)
                pbTableView_->scrollToRow(ui::IndexPath::forRow(static_cast<long>(index), 1),
                                          ui::TableViewScrollPosition::Middle, false);
            return;
        }
        pbTableView_->reloadData();
        if (!topID_)
            topID_ = first->iPostID;
        return;
    }
    pbTableView_->reloadData();
    const int32_t style = pbModel_->pbRequestStyle();
    // Next and previous pages only extend the list, so the reader's position is left as it is.
    if (style != ZQCPBModel::kFirstPage && style != ZQCPBModel::kJumpToPage)
        return;
    // Descending order scrolls to the first floor row, which lies below the table header, while
    // ascending order goes to the very top with the header in view. The row count is checked
    // because a scroll to a row that does not exist is invalid.
    if (pbViewMode_ & kViewModeDescending) {
        if (pbTableView_->numberOfRows(1) > 0)
            pbTableView_->scrollToRow(ui::IndexPath::forRow(0, 1), ui::TableViewScrollPosition::Top, true);
    } else if (pbViewMode_ & kViewModeAscending) {
        pbTableView_->setContentOffset({0, 0}, true);
    }
}

// Shows the button only when a user id and a floor owner id are both present and equal, and adding
// is not expressly refused. The title text and title image give way to the button when it is
// shown.
void ZQCPBViewController::isShowAppendButton(const std::shared_ptr<ZQCPBModel>& model, int64_t pbStatus) {
    const auto list = model ? model->pbListItem() : nullptr;
    // Nothing returned: the button stays as it was.
    if (!list)
        return;
    addPostItem_ = list->addPostItem;
    const auto user = ZQCAccountSettings::sharedSettings()->getUserUID();
    if (!user || !list->floorOwnerId || *user != *list->floorOwnerId) {
        if (appendButton_)
            appendButton_->setHidden(true);
        return;
    }
    const auto& anti = list->antiStatItem;
    // A missing ifAddition counts as permission; only a value that is present and false hides the
    // button.
    if (anti && anti->ifAddition && !anti->ifAddition->boolValue()) {
        if (appendButton_)
            appendButton_->setHidden(true);
        if (pbTitleImageView_)
            pbTitleImageView_->setHidden(false);
        return;
    }
    layoutNavigationBar(true);
    setPBStatus(pbStatus);
    if (appendButton_) {
        appendButton_->setHidden(false);
        // The selected state stands for a used-up allowance and is what appendButtonClick tests.
        // 10 of 10 selects the button and 9 of 10 does not; without an addPostItem_ it stays
        // unselected.
        const bool full = addPostItem_ && base::longLongValue(addPostItem_->alreadyCount.value_or("")) >=
                                              base::longLongValue(addPostItem_->totalCount.value_or(""));
        appendButton_->setSelected(full);
    }
    if (pbTitleView_)
        pbTitleView_->setText("");
    if (pbTitleImageView_)
        pbTitleImageView_->setHidden(true);
}

void ZQCPBViewController::appendButtonClick(const std::shared_ptr<ui::Button>& sender) {
    if (sender && sender->isSelected()) {
        ZQCProgressHUD::showErrorWithStatus(kAppendLimitText);
        return;
    }
    // A warning text from the server blocks the append even when the count still allows one.
    if (addPostItem_ && addPostItem_->warnMsg && !addPostItem_->warnMsg->empty()) {
        ZQCProgressHUD::showErrorWithStatus(*addPostItem_->warnMsg);
        return;
    }
    auto config = std::make_shared<ZQCPbAppendContentMessageDataConfig>();
    config->navigationController = navigationController();
    const auto& list = pbModel_->pbListItem();
    config->pbListItem = list;
    config->addPostItem = addPostItem_;
    if (list && list->antiStatItem)
        config->canSendVoiceThreadTips = list->antiStatItem->voiceMessage;
    // The callback runs once the append has been sent, possibly after the page has closed, so it
    // holds the controller weakly.
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    config->setOnSendThreadSuccess([weak](const base::Value&) {
        if (auto self = weak.lock())
            self->pbModel_->gotoFirstPage();
    });
    // The append page is opened by a command message with the config as its payload, so this class
    // needs no knowledge of the page that answers it.
    MXPMessageManager::sharedInstance()->sendRequestMessage(std::make_shared<MXPCustomRequestMessage>(
        ZQCPbAppendContentMessageDataConfig::kOpenCommand, base::Value(config)));
}

// --- Paging ---

void ZQCPBViewController::loadMore() {
    if (pbLoadMoreCell_)
        pbLoadMoreCell_->setLoadingStatus();
    if (ZQCCannotAccessInternetTip::internetNotAccessible())
        showInternetAccessViewInPB();
    pbModel_->gotoNextPage();
    // Descending order works down towards page 1, so nothing is left once the last loaded page is
    // 1, even if hasNext still says otherwise. Ascending order gets its no-more state in
    // lastRowCell.
    if ((pbViewMode_ & kViewModeDescending) && !(pbModel_->hasNext() && pbModel_->currentLastPage() > 1) &&
        pbLoadMoreCell_)
        pbLoadMoreCell_->setNoMoreStatus();
}

void ZQCPBViewController::loadPre() {
    pbModel_->gotoPrevPage();
}

void ZQCPBViewController::loadToTop() {
    ZQCProgressHUD::show();
    // Dropping the stored id sends reloadLogic down its unanchored path, which scrolls to the
    // start, and makes numberOfRows leave out the load-previous row.
    pbModel_->setStorePostID(std::nullopt);
    pbModel_->gotoFirstPage();
}

void ZQCPBViewController::pullingTableViewDidStartRefreshing(ZQCPullingRefreshTableView& table) {
    ZQCVoicePlayer::stop();
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        showInternetAccessViewInPB();
        // No answer will arrive to end the pull, so it is ended here. Online,
        // pbDataReturnWithModel does that.
        table.tableViewDidFinishedLoading();
        return;
    }
    pbModel_->gotoPrevPage();
}

void ZQCPBViewController::deleteDownloadMoreBtn() {
    if (!hasMore_ || !pbTableView_ || pbTableView_->numberOfRows(0) < 1)
        return;
    // The flag has to change before the deletion, because numberOfRows reads it. The table expects
    // one row before and none after, and a count still at one would contradict the deleted row.
    hasMore_ = false;
    pbTableView_->deleteRows({ui::IndexPath::forRow(0, 0)}, ui::TableViewRowAnimation::None);
}

// Posting to the main loop lets the reload in progress finish before a row is deleted. The
// controller may be gone by then, hence the weak pointer.
void ZQCPBViewController::deleteDownloadMoreBtnOnNextTurn() {
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    base::RunLoop::main().post([weak] {
        if (auto self = weak.lock())
            self->deleteDownloadMoreBtn();
    });
}

void ZQCPBViewController::pbFloorOwnerClick(const std::shared_ptr<ui::Button>& /*sender*/) {
    dismissOnScreenFavoriteAndCommentBtn(false);
    if (replayView_)
        replayView_->cancelKeyBoard(true);
    ZQCVoicePlayer::stop();
    // Leaves before the mode is touched, so an offline tap changes neither the filter nor the
    // list.
    if (ZQCCannotAccessInternetTip::internetNotAccessible()) {
        base::NotificationCenter::defaultCenter().post(kAppearAccessInternetNotification);
        return;
    }
    // Only the starter-only bit is switched in this copy; the ordering bits pass through
    // unchanged.
    int64_t mode = pbViewMode_;
    if (mode & kViewModeStarterOnly) {
        isSeeLz_ = false;
        ZQCProgressHUD::showWithStatus(kStarterOnlyOffText);
        // The running request is cancelled before the mode changes, since its answer would
        // otherwise be handled as if it belonged to the new mode.
        pbCancleRequest();
        mode &= ~kViewModeStarterOnly;
    } else {
        isSeeLz_ = true;
        ZQCNewStatisticLogService::sharedInstance()->logStat(kStarterOnlyStat, kPbDataStatType);
        ZQCProgressHUD::showWithStatus(kStarterOnlyText);
        pbCancleRequest();
        mode |= kViewModeStarterOnly;
    }
    // The controller and the model each hold the mode, and both must have the new value before the
    // first page is requested. The progress message stays up until the completion block dismisses
    // it.
    pbViewMode_ = mode;
    pbModel_->setPbViewMode(mode);
    pbModel_->setStorePostID(std::nullopt);
    pbModel_->gotoFirstPage();
    if (pbMoreController_)
        pbMoreController_->updateMarksStatus();
}

void ZQCPBViewController::pbCancleRequest() {
    pbModel_->canclePBRequest();
}

bool ZQCPBViewController::checkVisitorModeStatus() const {
    // A registered check replaces the stored account setting altogether; the two are not combined.
    const auto& check = visitorRegistration().checkVisitorModeAndGotoRegister;
    if (check)
        return check();
    return ZQCAccountSettings::sharedSettings()->isVisitorMode();
}

// --- Tips and rows ---

void ZQCPBViewController::refreshBtnClickInAccessInternetTip() {
    pbModel_->gotoFirstPage();
}

void ZQCPBViewController::detailBtnClickInAccessInternetTip() {
    ZQCInternetSetupViewController::pushInternetSetupViewController(navigationController());
}

void ZQCPBViewController::clickNoDataViewButton() {
    if (ZQCCannotAccessInternetTip::internetNotAccessible())
        return;
    if (nodataHintView_)
        nodataHintView_->setHidden(true);
    pbModel_->gotoFirstPage();
    if (pbTableView_)
        pbTableView_->launchRefreshing();
}

void ZQCPBViewController::pbVisitorCellTouched() {
    if (const auto& open = visitorRegistration().goToRegister)
        open();
}

void ZQCPBViewController::pbLoadMoreCellTouched() {
    // loadMore puts the row into its loading state, so repeated taps during a load stop here and
    // do not send a second request.
    if (pbLoadMoreCell_ && pbLoadMoreCell_->isLoading())
        return;
    loadMore();
}
