/*
 * Handles what reaches a forum page from outside: the outcome of its load request, broadcasts
 * about likes, posts, accounts and messages, and the result of a clip lookup. createNotification
 * ties the broadcasts to handlers, which bring the answer held by frsModel_ up to date and then
 * reload rows or rebuild the table header. A successful load runs through requestFrsSuccess, which
 * clears the waiting and failure views, into handleData, which spreads the answer over menus,
 * header, rows and side panel. Handlers can run before a first answer exists, so the answer is
 * tested before use.
 */
#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCBaOrgTabMenuView.h"
#include "app/forum/ZQCFeedForumContentView.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forum/ZQCFrsFeedForumsViewController.h"
#include "app/forum/ZQCFrsMyPostModel.h"
#include "app/forum/ZQCFrsPageBar.h"
#include "app/forumheader/ZQCBarOrgMemberModel.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCBarOrgMemberCurrentStatus.h"
#include "app/items/ZQCBarOrgMemberItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/services/ZQCAntiStat.h"
#include "app/services/ZQCForumManagerSettings.h"
#include "app/cells/ZQCFrsExperienceView.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsMyPostItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCLoadingView.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <vector>

// Each handler captures a weak reference and locks it on delivery, so a registration does not keep
// the page alive and a broadcast arriving after its release does nothing.
void ZQCBaOrgViewController::createNotification() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = weakSelf();
    center.addObserverSafely(weak, ZQCNewMessageManager::kNewMessageNotification, nullptr,
                             [weak](const base::Notification&) {
                                 if (auto page = weak.lock())
                                     page->onNewMessage();
                             });
    center.addObserverSafely(weak, ZQCAccountSettings::kVisitorModeChangedNotification, nullptr,
                             [weak](const base::Notification&) {
                                 if (auto page = weak.lock())
                                     page->onVisitorModeChanged();
                             });
    center.addObserverSafely(weak, kLikeDeletedNotification, nullptr, [weak](const base::Notification& event) {
        if (auto page = weak.lock())
            page->unlikeForumSuccess(event);
    });
    center.addObserverSafely(weak, kSendThreadSucceedNotification, nullptr, [weak](const base::Notification& event) {
        if (auto page = weak.lock())
            page->sendThreadSucceed(event);
    });
    center.addObserverSafely(weak, kOpenVipSuccessNotification, nullptr, [weak](const base::Notification&) {
        if (auto page = weak.lock())
            page->openVipSuccess();
    });
    center.addObserverSafely(weak, ZQCFrsHeaderView::kLikeForumsInfoUpdateNotification, nullptr,
                             [weak](const base::Notification& event) {
                                 if (auto page = weak.lock())
                                     page->likeForumSuccess(event);
                             });
    center.addObserverSafely(weak, ZQCFrsFeedForumsCell::kMoreFeedForumsNotification, nullptr,
                             [weak](const base::Notification& event) {
                                 if (auto page = weak.lock())
                                     page->handleMoreFeedForumsNotification(event);
                             });
    center.addObserverSafely(weak, ZQCFeedForumContentView::kFeedForumTapNotification, nullptr,
                             [weak](const base::Notification& event) {
                                 if (auto page = weak.lock())
                                     page->handleFeedForumTapNotification(event);
                             });
}

void ZQCBaOrgViewController::requestFrsSuccess() {
    if (isPullDownRefresh_) {
        // onRefresh raises this flag. Clearing it here keeps the copy from being repeated for
        // later answers that the refresh button did not ask for.
        copyNoticeSwitches();
        isPullDownRefresh_ = false;
    }
    firstLoading_ = false;
    if (loadingIndicator_ && loadingIndicator_->isAnimating()) {
        loadingIndicator_->stopAnimation("", false);
        if (refreshButton_)
            refreshButton_->setHidden(false);
    }
    // A later answer brings back the bar buttons an earlier failure hid.
    if (navigationView_)
        navigationView_->setHidden(false);
    clearEmotionPromptView();
    stopLoadingAnimations();
    const auto answer = frsModel_->frsData();
    const int32_t page = frsModel_->current_page();
    // Page 1 passes, while 0 and 2 or more do not, so pages loaded further down leave the
    // promotion alone.
    if (page != 0 && page <= 1 && answer && answer->barInfo && answer->barInfo->appList &&
        !answer->barInfo->appList->empty())
        hidePromotion();
    handleData();
}

// Ends in one of two ways: a page already shown is kept and reloaded, or the failure prompt covers
// it. isPullDownRefresh_ keeps its value, so a later success still copies the notice switches.
void ZQCBaOrgViewController::requestFrsFail() {
    if (loadingIndicator_ && loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", false);
    // The page stays alive until the delayed step has run.
    base::DispatchQueue::main()->after(kFailStopDelay, [page = self()] { page->stopLoadingAnimations(); });
    if (frsModel_->holdsShownPage()) {
        reloadFrsThreadData();
        return;
    }
    if (frsModel_->refusedForum() && navigationView_)
        navigationView_->setHidden(true);
    showEmotionPromptView();
    reloadFrsThreadData();
}

// A null answer is allowed: the menus are bound to null, the name falls back to forumName_ and the
// side panel keeps its earlier content.
void ZQCBaOrgViewController::handleData() {
    // A new answer gives the banner another chance after the reader closed it. This has to precede
    // layoutHeaderView, which asks need2ShowBanner.
    showBanner_ = true;
    const auto answer = frsModel_->frsData();
    // onSendThread asks antiStat_ whether posting is blocked, so it gets the state from the newest
    // answer.
    if (antiStat_)
        antiStat_->antiStatItem = answer ? answer->antiStat : nullptr;
    barNameRefreshed_ = frsModel_->baName().value_or(forumName_);
    setIsNeedPullUpToRefreshAction(frsModel_->has_more());
    if (refreshAfterManage_)
        ZQCVoicePlayer::stop();
    refreshAfterManage_ = false;
    for (const auto& menu : {tabMenu_, topTabMenu_}) {
        if (menu)
            menu->bindTabItem(answer ? answer->frsTabInfo : nullptr);
    }
    // The floating copy lies over the rows: translucent, it let their text
    // show through.
    if (topTabMenu_)
        topTabMenu_->setAlpha(1);
    // Released first, so that layoutHeaderView starts without views made for the previous answer.
    removeAndReleaseHeaderView();
    layoutHeaderView();
    // Another tab may have put its own data source on the table; the cast then yields null and
    // those rows are left alone.
    if (auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource())) {
        threads->bindBaOrgData(frsModel_);
        const double removed = frsModel_->removedItemsHeight();
        // The height recorded as removed is taken off the offset: 300 removed at offset 1000 gives
        // 700. At 300 or less the result would be zero or negative, so the rows are just reloaded.
        if (removed > 0 && tableView() && tableView()->contentOffset().y > removed) {
            isSettingContentOffset_ = true;
            reloadFrsThreadData();
            tableView()->setContentOffset({0, tableView()->contentOffset().y - removed}, false);
            // Cleared once used, otherwise the next answer would shift the list by the same amount
            // again.
            frsModel_->setRemovedItemsHeight(0);
            isSettingContentOffset_ = false;
        } else {
            reloadFrsThreadData();
        }
    }
    // The new values are set before updateDataSource and the reload, so the panel's rows are built
    // from them.
    if (sideVC_ && answer && answer->barInfo) {
        sideVC_->setForumId(answer->barInfo->barId);
        sideVC_->setForumName(answer->barInfo->barName);
        sideVC_->setIsForumManager(frsModel_->managerSetting() && frsModel_->managerSetting()->isManager);
        sideVC_->updateDataSource();
        if (sideVC_->tableView())
            sideVC_->tableView()->reloadData();
        sideVC_->resetUnlikeButtonPosition(answer->barInfo->islike && answer->barInfo->islike->boolValue());
    }
    ZQCFrsBubble::storeExpiry(answer.get());
}

void ZQCBaOrgViewController::onNewMessage() {
    if (noticeImageView_)
        ZQCFrsPageBar::showUnreadCount(*noticeImageView_);
}

// Acts only when visitor mode has ended. The bar is made differently for visitors, so the views
// are laid anew besides the reload of the answer.
void ZQCBaOrgViewController::onVisitorModeChanged() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    frsModel_->refresh();
    layoutUI();
}

// The broadcast carries the id of the unliked forum, which need not be the one shown. A feed entry
// with that id is updated either way; the header and side panel change only if it equals the
// answer's barId.
void ZQCBaOrgViewController::unlikeForumSuccess(const base::Notification& notification) {
    const auto forumId = notification.objectAs<std::string>();
    if (!forumId)
        return;
    updateFeedForum(*forumId, "0");
    if (auto member = barOrgMemberModel_ ? barOrgMemberModel_->orgMemberItem() : nullptr;
        member && member->currentStatus)
        member->currentStatus->isLike = "0";
    const auto answer = frsModel_->frsData();
    if (forumId->empty() || !answer || !answer->barInfo || answer->barInfo->barId.value_or("") != *forumId)
        return;
    // The side panel closes only when it is open: an unlike made on
    // another screen must not open it.
    base::DispatchQueue::main()->after(kUnlikeDelay, [page = self()] {
        if (page->sideVC_ && page->sideVC_->isSidebarShown())
            page->sideVC_->showHideSidebar();
    });
    // Changed before hiddenBarRecommend, which rebuilds the header and binds it to this same
    // barInfo; the old value would show the forum as liked again.
    answer->barInfo->islike = base::Number(0);
    pageHeader_.showUnliked();
    hiddenBarRecommend();
}

// Likes reported by the feed's own view need just a row reload. Others carry a ZQCLikeForumItem
// that updates feed entry, recommendations and header; without that item the table header is still
// built again.
void ZQCBaOrgViewController::likeForumSuccess(const base::Notification& notification) {
    const auto userInfo = notification.userInfo();
    const auto source = userInfo ? userInfo->get(ZQCFeedForumContentView::kLikeTypeKey) : base::Value();
    if (source == base::Value(ZQCFeedForumContentView::kLikeTypeValue)) {
        reloadFrsThreadData();
        return;
    }
    const auto liked = notification.objectAs<ZQCLikeForumItem>();
    if (liked) {
        updateFeedForum(liked->forumId.value_or(""), "1");
        if (auto member = barOrgMemberModel_ ? barOrgMemberModel_->orgMemberItem() : nullptr;
            member && member->currentStatus)
            member->currentStatus->isLike = "1";
        pageHeader_.dropLikedRecommendation(liked);
    }
    if (tableView() && frsModel_->frsData())
        tableView()->setTableHeaderView(getTableHeaderView());
    pageHeader_.takeLike(liked);
}

// The value is "1" for liked and "0" for not liked. The search ends at the first matching id, so
// the rows are reloaded once, or not at all when the id is absent.
void ZQCBaOrgViewController::updateFeedForum(const std::string& forumId, const std::string& like) {
    if (forumId.empty() || like.empty())
        return;
    const auto answer = frsModel_->frsData();
    const auto feed = answer && answer->barInfo ? answer->barInfo->frsFeed : nullptr;
    if (!feed || !feed->forums)
        return;
    for (const auto& entry : *feed->forums) {
        auto forum = entry.objectAs<ZQCFrsFeedForumItem>();
        if (forum && forum->forumId == forumId) {
            forum->isLike = like;
            reloadFrsThreadData();
            return;
        }
    }
}

void ZQCBaOrgViewController::handleMoreFeedForumsNotification(const base::Notification& notification) {
    if (auto feed = notification.objectAs<ZQCFrsFeedInfo>())
        ZQCFrsFeedForumsViewController::pushViewController(navigationController(), feed, true);
}

void ZQCBaOrgViewController::handleFeedForumTapNotification(const base::Notification& notification) {
    auto forum = notification.objectAs<ZQCFrsFeedForumItem>();
    if (forum && !forum->forumName.value_or("").empty())
        pushBaOrgViewController(navigationController(), *forum->forumName);
}

// Fetches a thread just posted so it can join the list without a full refresh. Beyond page 1
// nothing happens, and a broadcast that does not name the thread is dropped.
void ZQCBaOrgViewController::sendThreadSucceed(const base::Notification& notification) {
    auto posted = notification.objectAs<base::Dictionary>();
    if (!posted || frsModel_->current_page() > 1)
        return;
    if (!ZQCFrsMyPostModel::namesPostedThread(posted))
        return;
    // Created on first need and then reused. It has to exist before the delayed step, which
    // dereferences it unchecked.
    if (!frsMyPostModel_)
        setupMyPostModel();
    base::DispatchQueue::main()->after(kMyPostDelay,
                                       [page = self(), posted] { page->frsMyPostModel_->loadMyPostData(posted); });
}

void ZQCBaOrgViewController::setupMyPostModel() {
    // The page owns the model and the model gets this callback, so a strong reference to the page
    // here could keep both alive for good.
    frsMyPostModel_ = ZQCFrsMyPostModel::create([weak = weakSelf()] {
        if (auto page = weak.lock())
            page->getMyPostSucceed();
    });
}

void ZQCBaOrgViewController::getMyPostSucceed() {
    const auto posted = frsMyPostModel_ ? frsMyPostModel_->myPostItem() : nullptr;
    const auto answer = frsModel_->frsData();
    if (!posted || !posted->threadInfo || !answer)
        return;
    // The author is filled in before the thread is inserted, so the entry is complete when the
    // data source is bound again.
    frsModel_->adoptPostedAuthor(*posted->threadInfo, posted->userInfo);
    frsModel_->insertPostedThread(posted->threadInfo);
    // With another tab's source on the table the thread goes into the model, and the visible rows
    // stay as they are.
    if (auto list = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource())) {
        list->bindBaOrgData(frsModel_);
        reloadFrsThreadData();
    }
}

void ZQCBaOrgViewController::openVipSuccess() {
    // A load already under way is left to finish instead of being overlapped by a second one.
    if (!frsModel_->isLoading())
        triggerRefresh();
}

void ZQCBaOrgViewController::handleListeners() {
    addListener(ZQCFrsBubble::listener(messageTag(), frsModel_));
}

// MARK: - Clips

void ZQCBaOrgViewController::xiaoYingVideoPlayClick(const base::Value& clip) {
    // The page is handed over weakly as delegate; the outcome comes back through
    // requestSourceURLResult.
    ZQCFrsClipPlayback::requestSource(clip, std::weak_ptr<XiaoYingSourceURLDelegate>(self()));
}

void ZQCBaOrgViewController::requestSourceURLResult(int32_t result, const std::optional<std::string>& sourceURL) {
    ZQCFrsClipPlayback::playSource(result, sourceURL, self());
}
