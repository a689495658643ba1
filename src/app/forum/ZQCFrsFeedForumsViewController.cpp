/*
 * Lists the forums of one recommendation block and keeps their follow marks current while the
 * screen is alive. pushViewController hands the block over before the screen loads, and
 * viewDidLoad gives it to the data source and starts listening for follow changes. Each
 * notification ends in reloadWithForumId, which edits the block's own items and reloads the table.
 * Tapping a row sends a request message that opens the forum.
 */
#include "app/forum/ZQCFrsFeedForumsViewController.h"
#include "app/forum/ZQCFeedForumsDataSource.h"

#include "app/items/ZQCFrsFeedInfo.h"
#include "app/items/ZQCLikeForumItem.h"
#include "app/messageconfig/ZQCFrsMessageDataConfig.h"
#include "app/models/ZQCFollowModel.h"
#include "app/themes/ZQCResColor.h"
#include "app/uifoundation/ZQCTableView.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "mxp/message/MXPRequestMessage.h"

#include "platform/base/NotificationCenter.h"
#include "platform/ui/application/NavigationController.h"

bool ZQCFrsFeedForumsViewController::pushViewController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                        const std::shared_ptr<ZQCFrsFeedInfo>& feedForums,
                                                        bool animated) {
    if (!navigation)
        return false;
    auto screen = ZQCTableViewController::create<ZQCFrsFeedForumsViewController>(ui::TableViewStyle::Plain);
    // Set before the push, because viewDidLoad reads the block and may run as soon as the screen
    // is shown.
    screen->feedInfo_ = feedForums;
    navigation->pushViewController(screen, animated);
    return true;
}

void ZQCFrsFeedForumsViewController::createDataSource() {
    setDataSource(ZQCFeedForumsDataSource::create());
}

void ZQCFrsFeedForumsViewController::viewDidLoad() {
    ZQCTableViewController::viewDidLoad();
    setTitle(kTitle);
    tableView()->setBackgroundColor(ZQCResColor::bgLineColorForKey("C"));
    ZQCCategory::setBackButtonNotPressedStyle(*this);
    if (auto feed = std::dynamic_pointer_cast<ZQCFeedForumsDataSource>(dataSource()))
        feed->bindData(feedInfo_);
    auto& center = base::NotificationCenter::defaultCenter();
    // The observers hold the screen weakly, so being registered does not keep it alive, and a
    // notification that comes after it is gone does nothing.
    auto self = base::weakFrom(*this);
    center.addObserverSafely(self, ZQCFollowModel::kLikeForumsInfoUpdateNotification, nullptr,
                             [self](const base::Notification& notification) {
                                 if (auto screen = self.lock())
                                     screen->likeForumSuccess(notification);
                             });
    center.addObserverSafely(self, ZQCFollowModel::kLikeForumsInfoDeletedNotification, nullptr,
                             [self](const base::Notification& notification) {
                                 if (auto screen = self.lock())
                                     screen->unlikeForumSuccess(notification);
                             });
}

void ZQCFrsFeedForumsViewController::didSelectObject(const std::shared_ptr<base::Object>& object,
                                                     const ui::IndexPath&) {
    auto forum = std::dynamic_pointer_cast<ZQCFrsFeedForumItem>(object);
    // The forum page is opened by name, so a row without one does nothing when tapped.
    if (!forum || forum->forumName.value_or("").empty())
        return;
    auto config = ZQCFrsMessageDataConfig::buildWithNavigationController(navigationController(), forum->forumName,
                                                                         std::nullopt, true);
    sendRequestMessage(
        std::make_shared<MXPCustomRequestMessage>(ZQCFrsMessageDataConfig::kOpenCommand, base::Value(config)));
}

// The two notifications carry different objects: a follow brings a ZQCLikeForumItem, an unfollow
// the bare forum id as a string. An object of another type is ignored.
void ZQCFrsFeedForumsViewController::likeForumSuccess(const base::Notification& notification) {
    if (auto liked = notification.objectAs<ZQCLikeForumItem>())
        reloadWithForumId(liked->forumId.value_or(""), "1");
}

void ZQCFrsFeedForumsViewController::unlikeForumSuccess(const base::Notification& notification) {
    if (auto forumId = notification.objectAs<std::string>())
        reloadWithForumId(*forumId, "0");
}

void ZQCFrsFeedForumsViewController::reloadWithForumId(const std::string& forumId, const std::string& isLike) {
    if (forumId.empty() || isLike.empty() || !feedInfo_ || !feedInfo_->forums || feedInfo_->forums->count() == 0)
        return;
    // The walk goes on after a match, so a forum listed twice changes in both places; an item
    // without an id matches nothing. The items are changed in place, so whoever shares the block
    // sees the new state too.
    for (const auto& value : *feedInfo_->forums) {
        auto forum = value.objectAs<ZQCFrsFeedForumItem>();
        if (forum && forum->forumId == forumId)
            forum->isLike = isLike;
    }
    // The state is stored even when there is no table yet to reload.
    if (tableView())
        tableView()->reloadData();
}
