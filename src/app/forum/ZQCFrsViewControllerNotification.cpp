/*
 * Subscribes the page to app-wide notifications and carries what they report into the forum data
 * and the list on screen. createNotification ties event names to handlers through a weak page
 * reference. The handlers take the event's object, change items inside the model's shared answer
 * in place, and then reload the table, renew the header or leave rows marked for their next
 * display. A posted thread takes a longer path: a delayed request through the my-post model, whose
 * callback inserts the result into the list.
 */
#include "app/forum/ZQCFrsViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/forum/ZQCFeedForumContentView.h"
#include "app/forum/ZQCFrsFeedForumsCell.h"
#include "app/forum/ZQCFrsFeedForumsViewController.h"
#include "app/forum/ZQCFrsMyPostModel.h"
#include "app/forumheader/ZQCFRSSideViewController.h"
#include "app/forumheader/ZQCFrsHeaderView.h"
#include "app/forumheader/ZQCFrsLevelView.h"
#include "app/forumheader/ZQCFrsStarHeaderView.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFavorRequestItem.h"
#include "app/items/ZQCFrsBarInfo.h"
#include "app/items/ZQCFrsDataItem.h"
#include "app/items/ZQCFrsDataListItem.h"
#include "app/items/ZQCFrsFeedForumItem.h"
#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCFrsMyPostItem.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/items/ZQCUserItem.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCFavorRequestManager.h"
#include "app/services/ZQCNewMessageManager.h"
#include "app/telemetry/ZQCNewStatisticLogService.h"
#include "app/themes/ZQCResColor.h"

#include "mxp/core/MXPExtensionKeyPath.h"

#include "platform/base/DispatchQueue.h"
#include "platform/base/NotificationCenter.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/lists/TableView.h"

namespace {

// Sets the like mark of the first feed forum with that id; whether one was found.
bool frsMarkFeedForum(const ZQCFrsDataListItem* answer, const std::string& forumId, const char* like) {
    // Mixing a member with nullptr makes the conditional yield a temporary, and the const
    // reference keeps that temporary alive to the end of the function. An answer without bar info
    // ends up as a null feed.
    const auto& feed = answer && answer->barInfo ? answer->barInfo->frsFeed : nullptr;
    // An empty id is refused because it would equal a feed entry whose own id is an empty string.
    if (!feed || !feed->forums || forumId.empty())
        return false;
    for (const auto& entry : *feed->forums) {
        auto forum = entry.objectAs<ZQCFrsFeedForumItem>();
        // An entry with no forumId holds an empty optional, which never equals a string, so it is
        // passed over.
        if (forum && forum->forumId == forumId) {
            // The item is shared with the data behind the list, so the change shows after a
            // reload. Callers pass "1" for liked and "0" for not liked, and use the result to skip
            // a reload when nothing matched.
            forum->isLike = like;
            return true;
        }
    }
    return false;
}

} // namespace

// The observers capture the page weakly, so a subscription does not keep a closed page alive. Once
// the page is gone, lock() returns null and the event is dropped.
void ZQCFrsViewController::createNotification() {
    auto& center = base::NotificationCenter::defaultCenter();
    auto weak = weakSelf();
    // The handler is taken by value and copied into the observer, because the observer is called
    // long after this function has returned. The helper itself may capture by reference, as it is
    // used only within this function.
    const auto observe = [&](const char* name,
                             std::function<void(ZQCFrsViewController&, const base::Notification&)> handler) {
        center.addObserverSafely(weak, name, nullptr, [weak, handler](const base::Notification& event) {
            if (auto page = weak.lock())
                handler(*page, event);
        });
    };
    observe(ZQCNewMessageManager::kNewMessageNotification,
            [](ZQCFrsViewController& page, const base::Notification&) { page.onNewMessage(); });
    observe(ZQCAccountSettings::kVisitorModeChangedNotification,
            [](ZQCFrsViewController& page, const base::Notification&) { page.onVisitorModeChanged(); });
    observe(kAppearAccessInternetNotification,
            [](ZQCFrsViewController& page, const base::Notification&) { page.appearAccessInternetInFrs(); });
    observe(ZQCFavorController::kFavorPostNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) { page.onFavorPostNotification(event); });
    observe(ZQCFavorRequestManager::kFavorRequestFailedNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) {
                page.onFavorRequestFailedNotification(event);
            });
    // The like and unlike events carry different objects: a ZQCLikeForumItem for a like, a bare id
    // string for an unlike. The two handlers are therefore not interchangeable.
    observe(ZQCFrsModel::kLikeUpdateNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) { page.likeForumSuccess(event); });
    observe(ZQCFollowModel::kLikeForumsInfoDeletedNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) { page.unlikeForumSuccess(event); });
    observe(kSendThreadSucceedNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) { page.sendThreadSucceed(event); });
    observe(ZQCFrsFeedForumsCell::kMoreFeedForumsNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) {
                page.handleMoreFeedForumsNotification(event);
            });
    observe(ZQCFeedForumContentView::kFeedForumTapNotification,
            [](ZQCFrsViewController& page, const base::Notification& event) {
                page.handleFeedForumTapNotification(event);
            });
    observe(kOpenVipSuccessNotification,
            [](ZQCFrsViewController& page, const base::Notification&) { page.openVipSuccess(); });
    observe(ZQCResColor::kResSwitchNotification,
            [](ZQCFrsViewController& page, const base::Notification&) { page.resoureManagerDelegate(); });
}

// The event's object is the feed to open. Without one the handler leaves before logging, so a
// logged event goes together with a pushed page.
void ZQCFrsViewController::handleMoreFeedForumsNotification(const base::Notification& notification) {
    auto feed = notification.objectAs<ZQCFrsFeedInfo>();
    if (!feed)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStat("c10046", 2);
    ZQCFrsFeedForumsViewController::pushViewController(navigationController(), feed, true);
}

// A tap is logged for a forum item even when the item has no name; just the push needs the name,
// because pages are opened by forum name.
void ZQCFrsViewController::handleFeedForumTapNotification(const base::Notification& notification) {
    auto forum = notification.objectAs<ZQCFrsFeedForumItem>();
    if (!forum)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent("c10042", 100, {{"fid", forum->forumId.value_or("")}});
    // value_or("") treats a missing name and an empty one alike, so the optional holds a value
    // when it is dereferenced below.
    if (!forum->forumName.value_or("").empty())
        pushFrsViewController(navigationController(), *forum->forumName);
}

// A load already under way is left to finish. Otherwise the refresh is started through the table
// rather than by calling the model directly.
void ZQCFrsViewController::openVipSuccess() {
    if (!frsModel_->isLoading() && tableView_)
        tableView_->launchRefreshing();
}

// Acts only on leaving visitor mode. The navigation bar is built from the visitor flag, so the
// whole layout is made again, and the model is refreshed along with it.
void ZQCFrsViewController::onVisitorModeChanged() {
    if (ZQCAccountSettings::sharedSettings()->isVisitorMode())
        return;
    // The header is made anew with the rebuilt list.
    pageHeader_.releaseHeaderView();
    frsModel_->refresh();
    layoutUI();
}

void ZQCFrsViewController::appearAccessInternetInFrs() {
    showInternetAccessViewInFrs();
}

void ZQCFrsViewController::onFavorPostNotification(const base::Notification& notification) {
    if (auto favor = notification.objectAs<ZQCFavorItem>())
        updateDataWithFavorItem(*favor);
}

// A failed request is undone by sending the item kept from before it through the same update as a
// successful favor.
void ZQCFrsViewController::onFavorRequestFailedNotification(const base::Notification& notification) {
    auto request = notification.objectAs<ZQCFavorRequestItem>();
    if (!request || !request->originFavorItem)
        return;
    // The state before the failed request comes back without animation.
    request->originFavorItem->needToShowAnimation = false;
    updateDataWithFavorItem(*request->originFavorItem);
}

// Copies a favor change onto the loaded rows showing the same post of the same thread. The loop
// does not stop at a match, so a thread listed twice is updated twice. The table is not reloaded
// from here.
void ZQCFrsViewController::updateDataWithFavorItem(const ZQCFavorItem& favor) {
    const auto& rows = frsModel_->frsList();
    if (!rows)
        return;
    for (const auto& entry : *rows) {
        auto thread = entry.objectAs<ZQCFrsDataItem>();
        // This is a copy of the row's pointer, so the old item stays alive while its fields are
        // read, even after the row is given the new one.
        const auto& current = thread ? thread->favorInfo : nullptr;
        if (!current || current->postId != favor.postId || current->threadId != favor.threadId)
            continue;
        // A new item is built instead of editing the old one. Count, list, own state and animation
        // come from the event; ids, title, type, comment count and own info stay the row's. A row
        // at 4 favorers that gets an event with 5 shows 5 under its old title.
        auto updated = std::make_shared<ZQCFavorItem>();
        updated->favorerCount = favor.favorerCount;
        updated->favorerList = favor.favorerList;
        updated->favoredByMyself = favor.favoredByMyself;
        updated->needToShowAnimation = favor.needToShowAnimation;
        updated->postId = current->postId;
        updated->threadId = current->threadId;
        updated->postTitle = current->postTitle;
        updated->type = current->type;
        updated->commentCount = current->commentCount;
        updated->myInfo = current->myInfo;
        updated->isLocallyChanged = true;
        thread->favorInfo = updated;
        // Measured and bound again when next shown.
        thread->itemHeight = 0;
        thread->absItemHeight = 0;
        thread->needRefreshData = true;
    }
}

// Handles two kinds of like event. One whose user info carries the feed like type needs no more
// than a reload, and its object is not read. The other brings the liked forum, which is marked in
// the feed and handed to the headers.
void ZQCFrsViewController::likeForumSuccess(const base::Notification& notification) {
    const auto info = notification.userInfo();
    if (info && MXPExtension::stringAtPath(info, kFeedForumLikeTypeKey, "") == kFeedForumLikeTypeValue) {
        if (tableView_)
            tableView_->reloadData();
        return;
    }
    auto liked = notification.objectAs<ZQCLikeForumItem>();
    // The order of the conditions matters: the marking runs as a side effect before the table is
    // tested, so the data is updated even when there is no table to reload.
    if (liked && frsMarkFeedForum(frsModel_->frsData().get(), liked->forumId.value_or(""), "1") && tableView_)
        tableView_->reloadData();
    placeTableHeader();
    // The headers take the liked forum, so that a like of another forum
    // never marks this one as liked.
    pageHeader_.takeLike(liked);
}

// The feed entry is unmarked for whichever forum was left, but the panel, the header and the
// recommendation are touched only when the id is this page's own forum.
void ZQCFrsViewController::unlikeForumSuccess(const base::Notification& notification) {
    const auto forumId = notification.objectAs<std::string>();
    if (!forumId)
        return;
    const auto answer = frsModel_->frsData();
    if (frsMarkFeedForum(answer.get(), *forumId, "0") && tableView_)
        tableView_->reloadData();
    // A missing barId is read as "", which an empty id would match, so an empty id is turned away
    // first.
    if (forumId->empty() || !answer || !answer->barInfo || answer->barInfo->barId.value_or("") != *forumId)
        return;
    // The panel is closed only when it is open: an unlike made elsewhere
    // must not open it.
    base::DispatchQueue::main()->after(kUnlikeDelay, [page = self()] {
        if (page->sideVC_ && page->sideVC_->isSidebarShown())
            page->sideVC_->showHideSidebar();
    });
    // The bar keeps its like state as a number, unlike the feed items, which keep text. It is
    // cleared in the answer so that a header bound later from the same data agrees with the one
    // changed here.
    answer->barInfo->islike = base::Number(0);
    pageHeader_.showUnliked();
    hiddenBarRecommend();
}

// A new thread is added only to the first page of the ordinary list. With current_page at 2, or
// with the good threads showing, the event is ignored.
void ZQCFrsViewController::sendThreadSucceed(const base::Notification& notification) {
    auto posted = notification.objectAs<base::Dictionary>();
    if (!posted || frsModel_->isGood() || frsModel_->current_page() > 1)
        return;
    if (!ZQCFrsMyPostModel::namesPostedThread(posted))
        return;
    // The model is made on first use and kept for later posts. It has to exist before the delayed
    // block below, which uses it without a test.
    if (!frsMyPostModel_)
        setupMyPostModel();
    base::DispatchQueue::main()->after(kMyPostDelay,
                                       [page = self(), posted] { page->frsMyPostModel_->loadMyPostData(posted); });
}

void ZQCFrsViewController::setupMyPostModel() {
    // The page owns this model and the model holds the callback, so a strong capture would form a
    // cycle and neither would be freed.
    frsMyPostModel_ = ZQCFrsMyPostModel::create([weak = weakSelf()] {
        if (auto page = weak.lock())
            page->getMyPostSucceed();
    });
}

void ZQCFrsViewController::getMyPostSucceed() {
    const auto posted = frsMyPostModel_ ? frsMyPostModel_->myPostItem() : nullptr;
    const auto answer = frsModel_->frsData();
    if (!posted || !posted->threadInfo || !answer)
        return;
    // The author, the user map and the manager flag are set on the thread before it is inserted,
    // and the reload comes last, so the new row is drawn from a prepared item.
    frsModel_->adoptPostedAuthor(*posted->threadInfo, posted->userInfo);
    posted->threadInfo->setUserInfoMap(answer->userInfoMap);
    posted->threadInfo->uIsManager = frsModel_->isManager();
    frsModel_->needShowColorEgg(posted->threadInfo);
    frsModel_->insertPostedThread(posted->threadInfo);
    if (tableView_)
        tableView_->reloadData();
}
