#include "app/forum/ZQCBaOrgViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCBaOrgDataSource.h"
#include "app/forum/ZQCFrsMyPostModel.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsMyPostItem.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/utils/NSStringUtils.h"
#include "app/widgets/ZQCLoadingView.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/text/Label.h"

#include <algorithm>
#include <vector>

namespace {

std::string frsAnswerText(const base::Dictionary& dict, const char* key) {
    const auto value = dict.get(key);
    if (value.string())
        return *value.string();
    return value.isNumber() ? std::to_string(value.int64Value()) : std::string();
}

} // namespace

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
    center.addObserverSafely(weak, kSendThreadSucceedNotification, nullptr,
                             [weak](const base::Notification& event) {
                                 if (auto page = weak.lock())
                                     page->sendThreadSucceed(event);
                             });
    center.addObserverSafely(weak, kOpenVipSuccessNotification, nullptr, [weak](const base::Notification&) {
        if (auto page = weak.lock())
            page->openVipSuccess();
    });
}

void ZQCBaOrgViewController::requestFrsSuccess() {
    if (isPullDownRefresh_) {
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
    if (page != 0 && page <= 1 && answer && answer->barInfo && answer->barInfo->appList &&
        !answer->barInfo->appList->empty())
        hidePromotion();
    handleData();
}

void ZQCBaOrgViewController::requestFrsFail() {
    if (loadingIndicator_ && loadingIndicator_->isAnimating())
        loadingIndicator_->stopAnimation("", false);
    // The page stays alive until the delayed step has run.
    base::DispatchQueue::main()->after(kFailStopDelay, [page = self()] { page->stopLoadingAnimations(); });
    if ((frsModel_->hasLoadCache() || frsModel_->getFromCache()) && frsModel_->frsData() && frsModel_->frsList() &&
        !frsModel_->frsList()->empty()) {
        reloadFrsThreadData();
        return;
    }
    const auto errorNumber = NSStringUtils::getIntValue(base::Value(modelErrorText("errno")));
    if ((errorNumber == 3 || errorNumber == 340001) && navigationView_)
        navigationView_->setHidden(true);
    showEmotionPromptView();
    reloadFrsThreadData();
}

void ZQCBaOrgViewController::handleData() {
    showBanner_ = true;
    barNameRefreshed_ = frsModel_->baName().value_or(forumName_);
    setIsNeedPullUpToRefreshAction(frsModel_->has_more());
    refreshAfterManage_ = false;
    layoutHeaderView();
    if (auto threads = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource())) {
        threads->bindBaOrgData(frsModel_);
        const double removed = frsModel_->removedItemsHeight();
        if (removed > 0 && tableView() && tableView()->contentOffset().y > removed) {
            isSettingContentOffset_ = true;
            reloadFrsThreadData();
            tableView()->setContentOffset({0, tableView()->contentOffset().y - removed}, false);
            frsModel_->setRemovedItemsHeight(0);
            isSettingContentOffset_ = false;
        } else {
            reloadFrsThreadData();
        }
    }
    const auto answer = frsModel_->frsData();
    std::string bubbleEnd = answer ? answer->bubbleEndtime.value_or("") : "";
    if (bubbleEnd.empty())
        bubbleEnd = "0";
    (void)base::UserDefaults::standard().setObject(kBubbleExpireKey, base::Value(bubbleEnd));
}

void ZQCBaOrgViewController::onNewMessage() {
    if (!noticeImageView_)
        return;
    const auto& messages = ZQCNewMessageManager::getInstance();
    const int64_t count = messages->atmeNum() + messages->chatNumWithoutNews() + messages->replymeNum();
    noticeImageView_->setHidden(count <= 0);
    if (count <= 0)
        return;
    const bool wide = count >= 100;
    auto frame = noticeImageView_->frame();
    frame.origin.x = wide ? 58 : 60;
    frame.size.width = wide ? 24 : 18;
    noticeImageView_->setFrame(frame);
    if (auto label = std::dynamic_pointer_cast<ui::Label>(noticeImageView_->viewWithTag(100))) {
        label->setText(wide ? "99+" : std::to_string(count));
        label->setFrame({0, 0, frame.size.width, frame.size.height});
    }
}

void ZQCBaOrgViewController::onVisitorModeChanged() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    frsModel_->refresh();
    layoutUI();
}

void ZQCBaOrgViewController::unlikeForumSuccess(const base::Notification& notification) {
    const auto forumId = notification.objectAs<std::string>();
    if (!forumId)
        return;
    updateFeedForum(*forumId, "0");
    const auto answer = frsModel_->frsData();
    if (forumId->empty() || !answer || !answer->barInfo || answer->barInfo->barId.value_or("") != *forumId)
        return;
    // The side panel closes only when it is open: an unlike made on
    // another screen must not open it. Until the panel is placed here there
    // is nothing to close.
    answer->barInfo->islike = base::Number(0);
}

void ZQCBaOrgViewController::updateFeedForum(const std::string& forumId, const std::string& like) {
    if (forumId.empty() || like.empty())
        return;
    reloadFrsThreadData();
}

void ZQCBaOrgViewController::sendThreadSucceed(const base::Notification& notification) {
    auto posted = notification.objectAs<base::Dictionary>();
    if (!posted || frsModel_->current_page() > 1)
        return;
    for (const char* key : {"tid", "pid", "fid"}) {
        if (frsAnswerText(*posted, key).empty())
            return;
    }
    if (!frsMyPostModel_)
        setupMyPostModel();
    base::DispatchQueue::main()->after(kMyPostDelay, [page = self(), posted] {
        page->frsMyPostModel_->loadMyPostData(posted);
    });
}

void ZQCBaOrgViewController::setupMyPostModel() {
    frsMyPostModel_ = ZQCFrsMyPostModel::create();
    frsMyPostModel_->setCompletionBlock([weak = weakSelf()] {
        auto page = weak.lock();
        if (page && page->frsMyPostModel_->isNetworkRequestSuccessful())
            page->getMyPostSucceed();
    });
}

void ZQCBaOrgViewController::getMyPostSucceed() {
    const auto posted = frsMyPostModel_ ? frsMyPostModel_->myPostItem() : nullptr;
    const auto answer = frsModel_->frsData();
    if (!posted || !posted->threadInfo || !answer)
        return;
    if (posted->userInfo) {
        auto users = answer->userListArray ? base::Array::create(std::vector<base::Value>(answer->userListArray->begin(), answer->userListArray->end())) : base::Array::create();
        users->add(base::Value(posted->userInfo));
        answer->userListArray = users;
        if (posted->userInfo->uID)
            answer->userInfoMap->set(*posted->userInfo->uID, base::Value(posted->userInfo));
        posted->threadInfo->authorInfo = posted->userInfo;
    }
    auto rows = frsModel_->frsList();
    size_t index = 0;
    if (rows) {
        for (; index < rows->count(); ++index) {
            auto thread = (*rows)[index].objectAs<ZQCFrsDataItem>();
            if (!thread || !thread->tIsLive || !thread->tIsLive->boolValue())
                break;
        }
        if (index == rows->count())
            index = 0;
        rows->insert(index, base::Value(posted->threadInfo));
    }
    auto threads = answer->threadList ? base::Array::create(std::vector<base::Value>(answer->threadList->begin(), answer->threadList->end())) : base::Array::create();
    threads->insert(std::min(index, threads->count()), base::Value(posted->threadInfo));
    answer->threadList = threads;
    if (auto list = std::dynamic_pointer_cast<ZQCBaOrgDataSource>(dataSource())) {
        list->bindBaOrgData(frsModel_);
        reloadFrsThreadData();
    }
}

void ZQCBaOrgViewController::openVipSuccess() {
    if (!frsModel_->isLoading())
        triggerRefresh();
}

void ZQCBaOrgViewController::handleListeners() {}
