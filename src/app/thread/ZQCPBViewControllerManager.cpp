// The thread page's forum-manager actions and its like panel.

#include "app/thread/ZQCPBViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCFavorItem.h"
#include "app/items/ZQCFloorItem.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/postactions/ZQCFavorController.h"
#include "app/postactions/ZQCFavorerPortraitListView.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/themes/ZQCResColor.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBTexts.h"
#include "app/uifoundation/ZQCCannotAccessInternetTip.h"
#include "app/uifoundation/ZQCPBCachedManager.h"
#include "app/uifoundation/ZQCWebViewController.h"
#include "app/utils/ZQCScreenSize.h"
#include "app/widgets/ZQCProgressHUD.h"
#include "app/widgets/ZQCPullingRefreshTableView.h"

#include "mxp/core/MXPExtensionString.h"
#include "mxp/ui/MXPExtensionImageColor.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/image/ImageView.h"

#include <algorithm>

namespace {

constexpr const char* kPbManagerMemberTopOnlyText = "只有Zequa会员方可操作会员专属置顶贴";
// Serves both the member notice and the progress display started once an action is confirmed.
constexpr double kPbManagerToastDelay = 0.5;
constexpr double kPbManagerMemberTopToastSeconds = 3;
// Keep this longer than kPbManagerToastDelay. If the answer comes at once after the confirmation,
// the progress display appears at 0.5 s and is dismissed at 0.8 s; with the two swapped it would
// appear after its dismissal and stay up.
constexpr double kPbManagerHudDismissDelay = 0.8;
constexpr double kPbManagerFavorPanelHeight = 44;
// Goes into the controller's starting frame only; the panel placed on the page is framed with
// kPbManagerFavorPanelHeight instead.
constexpr double kPbManagerFavorHeaderHeight = 46;

// Posts the no-network notice instead of acting when the network is down.
bool pbManagerOffline() {
    if (!ZQCCannotAccessInternetTip::internetNotAccessible())
        return false;
    // A true result means the notice is already posted, so the caller just returns.
    base::NotificationCenter::defaultCenter().post(ZQCPBViewController::kAppearAccessInternetNotification);
    return true;
}

} // namespace

void ZQCPBViewController::topButtonClick() {
    const auto& list = pbModel_->pbListItem();
    // A flag of 2 needs a member level of at least 1, and a missing list or level counts as too
    // low. With flag 2 and level 0 the tap ends in the notice; with level 1 it goes on. Flags 0
    // and 1 skip the test. It runs before the network check, so the notice also shows offline.
    if (pbModel_->topPostFlag() == 2 && (!list || !list->userVipLevel || list->userVipLevel->int64Value() < 1)) {
        base::RunLoop::main().performAfter(kPbManagerToastDelay, [] {
            ZQCProgressHUD::showErrorWithStatus(kPbManagerMemberTopOnlyText, kPbManagerMemberTopToastSeconds);
        });
        return;
    }
    if (pbManagerOffline())
        return;
    // The argument says whether the thread is topped now: flag 0 gives false, flags 1 and 2 give
    // true.
    forumManagerController_->operateTop(pbModel_->topPostFlag() != 0);
}

void ZQCPBViewController::liveButtonClick() {
    const auto& list = pbModel_->pbListItem();
    if (!list || !list->livePostUrl)
        return;
    ZQCWebViewController::pushWebViewController(navigationController(), MXPExtension::UTF8Encoding(*list->livePostUrl),
                                                true);
}

void ZQCPBViewController::goodButtonClick() {
    if (pbManagerOffline())
        return;
    if (replayView_)
        replayView_->cancelKeyBoard(true);
    // The model's copy of the flag picks the branch, which is why onManagerResult must update it
    // after each change. Removing the mark is asked for directly, while setting it goes through a
    // list view first.
    if (pbModel_->isFinePost())
        forumManagerController_->cancleGood();
    else
        forumManagerController_->showGoodListView(0);
}

// Prepares the manager controller for this thread and connects its two callbacks: one locks the
// page when an action is confirmed, the other passes the outcome to onManagerResult. Without a
// list item nothing is set, so it has to run once the page data is there.
void ZQCPBViewController::setForumManager() {
    const auto& list = pbModel_->pbListItem();
    if (!list)
        return;
    // A missing owner type is passed on as 0.
    const int64_t type = list->forumOwnerType ? base::longLongValue(*list->forumOwnerType) : 0;
    forumManagerController_->setManagerWithManagerType(type, list->floorOwnerId, list->barName);
    // The token of a fresh answer; a page shown from the cache has none, and
    // then the account's current one goes.
    auto zqs = list->zqs && !list->zqs->empty() ? list->zqs : ZQCAccountSettings::sharedSettings()->getUserZQS();
    // The controller gets a null view while the page's own view is not loaded.
    forumManagerController_->setManagerDataForumID(list->forumId, isViewLoaded() ? view() : nullptr, list->threadId,
                                                   list->barName, zqs);
    forumManagerController_->setNavigationController(navigationController());

    // The callbacks are kept by the controller, so they hold the page weakly; a strong capture
    // could keep the page alive after it is closed.
    std::weak_ptr<ZQCPBViewController> weak = base::weakFrom(*this);
    forumManagerController_->setForumMangerOKClickReturn([weak] {
        auto self = weak.lock();
        if (!self)
            return;
        // Buttons and touches stay off until onManagerResult turns both back on, so a second
        // action cannot start from this page while the first is pending.
        self->setButtonAtNavigationBar(false);
        if (self->isViewLoaded())
            self->view()->setUserInteractionEnabled(false);
        base::RunLoop::main().performAfter(kPbManagerToastDelay, [] { ZQCProgressHUD::show(); });
    });
    forumManagerController_->setForumManagerReturn(
        [weak](int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID) {
            if (auto self = weak.lock())
                self->onManagerResult(result, target, row, postID);
        });
}

void ZQCPBViewController::onManagerResult(int32_t result, int32_t target, ui::Point row,
                                          const std::optional<std::string>& postID) {
    // Unlocking comes before the switch because several branches return early, including the
    // default one for results not handled here. Moved below, such a result would leave the page
    // frozen.
    setButtonAtNavigationBar(true);
    if (isViewLoaded())
        view()->setUserInteractionEnabled(true);
    base::RunLoop::main().performAfter(kPbManagerHudDismissDelay, [] { ZQCProgressHUD::dismiss(); });

    const auto& list = pbModel_->pbListItem();
    switch (result) {
    case ZQCForumManagerController::kTopped:
    case ZQCForumManagerController::kTopRemoved: {
        // Topping from here records 1, not 2, so the member test in topButtonClick does not apply
        // to it afterwards.
        const int32_t flag = result == ZQCForumManagerController::kTopped ? 1 : 0;
        // The flag lives in the model, the list item and the first floor's item. All three are
        // written before setPBThemeView gets the model, so that they do not disagree.
        pbModel_->setTopPostFlag(flag);
        if (list) {
            list->topPostFlag = flag;
            if (list->firstLoorItem)
                list->firstLoorItem->topPostFlag = flag;
        }
        setPBThemeView(pbModel_);
        return;
    }
    case ZQCForumManagerController::kGood:
    case ZQCForumManagerController::kGoodRemoved: {
        const bool fine = result == ZQCForumManagerController::kGood;
        // Same three copies as for the top flag; goodButtonClick reads the model's one.
        pbModel_->setIsFinePost(fine);
        if (list) {
            list->isFinePost = fine;
            if (list->firstLoorItem)
                list->firstLoorItem->isFinePost = fine;
        }
        setPBThemeView(pbModel_);
        return;
    }
    // Only a deletion goes on past the switch, where the target decides what is removed.
    case ZQCForumManagerController::kDeleted:
        break;
    default:
        return;
    }

    if (target == ZQCForumManagerController::kThread) {
        // With the whole thread gone there are no rows to remove or reload: its cache is dropped
        // and the page is left.
        pbModel_->removeCache();
        returnLastView();
        ZQCPBCachedManager::sharedInstance()->cleanCachedPB();
        return;
    }
    // The point carries list positions, not pixels: x is the floor's index and y the reply's index
    // within it. A row of {3, 1} means the second reply of the entry at index 3.
    if (target == ZQCForumManagerController::kReply)
        removeDeletedReply(static_cast<int64_t>(row.x), static_cast<int64_t>(row.y), postID);
    else if (target == ZQCForumManagerController::kFloor)
        removeDeletedFloor(static_cast<int64_t>(row.x), postID);
    else
        return;
    // The reload follows the removal so that the table's rows match the changed list.
    if (pbTableView_)
        pbTableView_->reloadData();
    if (target == ZQCForumManagerController::kFloor) {
        auto navigation = navigationController();
        auto self = base::sharedFrom(*this);
        // After a floor is deleted, pages lying above this one are closed. With a stack of A, this
        // page, B, it pops B. The search makes sure this page is still on the stack before popping
        // to it. Deleting a reply leaves the stack alone.
        if (navigation && navigation->topViewController() != self) {
            const auto& stack = navigation->viewControllers();
            if (std::find(stack.begin(), stack.end(), self) != stack.end())
                navigation->popToViewController(self, true);
        }
    }
}

// The list may have changed while the server answered (pages added above):
// the post goes by its id, and the row captured with the menu only serves
// when no id came back.
void ZQCPBViewController::removeDeletedFloor(int64_t index, const std::optional<std::string>& postID) {
    const auto& list = pbModel_->pbListItem();
    if (!list || !list->items)
        return;
    auto& entries = list->items->items();
    if (postID) {
        // Every entry with this id goes, and entries that are not floors are kept. When nothing
        // matches, the list stays as it is and the index is not tried.
        std::erase_if(entries, [&](const base::Value& entry) {
            auto floor = entry.objectAs<ZQCPBCellItem>();
            return floor && ZQCPBTexts::same(floor->iPostID, postID);
        });
        return;
    }
    // An index outside the list is ignored: with 20 entries, -1 and 20 both do nothing.
    if (index >= 0 && index < static_cast<int64_t>(entries.size()))
        entries.erase(entries.begin() + index);
}

void ZQCPBViewController::removeDeletedReply(int64_t floorIndex, int64_t replyIndex,
                                             const std::optional<std::string>& postID) {
    const auto& list = pbModel_->pbListItem();
    if (!list || !list->items)
        return;
    // Removes the first reply the test accepts and reports whether it did, so that the search by
    // id can stop. The test gets both position and reply, which lets the two lookups below share
    // this code.
    auto dropReply = [](ZQCPBCellItem& floor, auto matches) {
        if (!floor.replyFloorArray)
            return false;
        // The removal is made on a copy that then replaces the floor's array, so other holders of
        // the old array do not see it change. Without a match the floor keeps its array and is not
        // marked for refresh.
        auto replies = floor.replyFloorArray->copy();
        auto& entries = replies->items();
        for (size_t at = 0; at < entries.size(); ++at) {
            if (matches(at, entries[at].template objectAs<ZQCFloorItem>())) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
                floor.replyFloorArray = replies;
                floor.needRefresh = true;
                // Returning right after the erase matters, since the later replies have shifted
                // down by one.
                return true;
            }
        }
        return false;
    };
    if (postID) {
        // The id is looked up in every floor until one drops a reply, so the captured floor index
        // plays no part here.
        for (const auto& entry : *list->items) {
            auto floor = entry.objectAs<ZQCPBCellItem>();
            if (floor && dropReply(*floor, [&](size_t, const std::shared_ptr<ZQCFloorItem>& reply) {
                    return reply && ZQCPBTexts::same(reply->iFloorId, postID);
                }))
                return;
        }
        return;
    }
    if (floorIndex < 0 || floorIndex >= static_cast<int64_t>(list->items->count()))
        return;
    if (auto floor = (*list->items)[static_cast<size_t>(floorIndex)].objectAs<ZQCPBCellItem>())
        dropReply(*floor, [&](size_t at, const std::shared_ptr<ZQCFloorItem>&) {
            // The reply index needs no range check: a negative or too large one equals no
            // position, and nothing is removed.
            return static_cast<int64_t>(at) == replyIndex;
        });
}

void ZQCPBViewController::managerButtonClick(const std::shared_ptr<ui::Button>& sender,
                                             const std::optional<std::string>& /*floorID*/, int64_t /*floorIndex*/) {
    if (pbManagerOffline())
        return;
    if (!sender)
        return;
    const auto& list = pbModel_->pbListItem();
    if (!list)
        return;
    // A thread starter is not offered a ban of themselves.
    const bool isStarter = ZQCPBTexts::same(ZQCAccountSettings::sharedSettings()->getUserUID(), list->floorOwnerId);
    // The menu is for the thread as a whole, so the row is just {0, 0}; onManagerResult does not
    // read it for this target.
    forumManagerController_->managerButtonClickWihtOperatedId(
        list->threadId, 0, isStarter ? std::nullopt : list->postAuthorName, ZQCForumManagerController::kThread, {0, 0});
}

// May run repeatedly: each run refreshes the like data from the list item, while the controller is
// created once and the panel is added once.
void ZQCPBViewController::setupFavorController() {
    const auto& list = pbModel_->pbListItem();
    if (!list)
        return;
    if (!list->favorInfo)
        list->favorInfo = std::make_shared<ZQCFavorItem>();
    auto& favor = *list->favorInfo;
    favor.type = 1;
    // updateDataWithFavorItem compares this post id and the thread id to tell whether a like
    // notice concerns this page.
    favor.postId = list->firstFloorID;
    favor.threadId = list->threadId;
    favor.postTitle = list->postTitle;
    const int64_t replies = list->iReplayNum ? base::longLongValue(*list->iReplayNum) : 0;
    // One is taken off the reply count, but not below zero: 25 becomes 24, 1 becomes 0, and 0
    // stays 0.
    favor.commentCount = base::Number(replies >= 1 ? replies - 1 : replies);

    const double width = static_cast<double>(ZQCScreenWidth());
    if (favorcontroller_) {
        favorcontroller_->setFavorItem(list->favorInfo);
    } else {
        favorcontroller_ = ZQCFavorController::create(list->favorInfo, {}, {0, 0, width, kPbManagerFavorHeaderHeight});
        favorcontroller_->setDelagate(base::weakFrom(*this));
        favorcontroller_->portraitListview()->setIsFromPbCell(true);
    }
    const auto& panel = favorcontroller_->favorPanel();
    // A panel already on a view is left as it is. If the page's view is not loaded yet, a later
    // call adds the panel.
    if (!panel || panel->superview() || !isViewLoaded())
        return;
    panel->setBackgroundColor(ZQCResColor::bgLineColorForKey("E"));
    // Sits along the bottom edge: in a view 600 high the panel starts at 556.
    panel->setFrame({0, view()->bounds().size.height - kPbManagerFavorPanelHeight, width, kPbManagerFavorPanelHeight});
    view()->addSubview(panel);
    const auto& background = favorcontroller_->bgImageView();
    // Takes the panel's bounds, so the panel must have its final frame first.
    background->setFrame(panel->bounds());
    background->setImage(
        MXPExtension::imageWithColor(ZQCResColor::colorForKey("E", ZQCResColor::ColorType::BackgroundLine, 0.95)));
    // Behind the panel's other subviews, or the nearly opaque picture would cover them.
    panel->sendSubviewToBack(background);
    background->setHidden(false);
    // The top margin takes up height changes, which keeps the panel at the bottom when the view is
    // resized.
    panel->setAutoresizingMask(ui::Autoresizing::FlexibleTopMargin);
}
