/*
 * Handles the reply box and the page's appearing and leaving. A reply sent to the floor raises
 * pullingReplyData_ and has the model read the last page again or fetch the next one; reloadData()
 * later lowers the flag and reports success. A tap on a reply aims the box at its author, and a
 * deletion takes the reply out of the page's list and the model's answer alike. The appearance
 * methods give the box its target back, and the disappearance methods stop playback and clean up.
 */
#include "app/thread/FloorViewController.h"

#include "app/thread/ZQCFloorContentView.h"
#include "app/thread/ZQCFloorModel.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/media/ZQCVoicePlayer.h"
#include "app/uifoundation/ZQCNavigationCustomItem.h"
#include "app/uifoundation/ZQCViewControllerCategory.h"
#include "app/utils/ZQCWindowSize.h"
#include "app/widgets/ZQCProgressHUD.h"

#include "platform/base/NotificationCenter.h"
#include "platform/base/RunLoop.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/NavigationController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"

#include <algorithm>

namespace {

// After the user's own reply on the last page, the page is read again this
// much later, when the server holds the reply.
constexpr double kFloorPageReloadDelay = 0.5;
// The "查看主题" item: this far from the screen's right edge, this wide.
constexpr double kWholeThreadItemInset = 65;
constexpr double kWholeThreadItemWidth = 80;

} // namespace

void FloorViewController::onReplyFloorSuccess(ZQCPbReplyView&, const std::string&) {
    replyed_ = true;
    // Set before the model is asked, so that the next reloadData() announces the reply. If a page
    // is already loading, no second request is made and that load's reloadData() uses up the flag.
    pullingReplyData_ = true;
    if (!floorModel_->hasMore()) {
        std::weak_ptr<FloorViewController> weak =
            std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
        // Weak, because the page may be closed before the delay is over.
        base::RunLoop::main().performAfter(kFloorPageReloadDelay, [weak] {
            if (auto self = weak.lock())
                self->floorModel_->reloadCurrentPage();
        });
    } else if (!floorModel_->isLoadingMore()) {
        floorModel_->loadNextPage();
    }
}

// The same choice of page as after a floor reply, but at once and without the flag, so
// reloadData() shows no success message for it.
void FloorViewController::onReplyThreadSuccess() {
    if (!floorModel_->hasMore())
        floorModel_->reloadCurrentPage();
    else if (!floorModel_->isLoadingMore())
        floorModel_->loadNextPage();
}

void FloorViewController::onReplyFailure(const std::string& text) {
    ZQCProgressHUD::showErrorWithStatus(text);
}

// The table takes no touches from here until hasRecorded() gives them back, so the two calls have
// to come in pairs.
void FloorViewController::hasRecording() {
    theTableView_->setUserInteractionEnabled(false);
}

void FloorViewController::hasRecorded() {
    theTableView_->setUserInteractionEnabled(true);
}

// A non-empty tip in the model's answer bars voice replies and is itself the message shown.
// Without an answer or a tip, voice is allowed.
bool FloorViewController::zqcPbReplyViewShouldRespondVoice(ZQCPbReplyView&) {
    const auto& answer = floorModel_->itemlist();
    if (answer && answer->disabledSendVoiceTips && !answer->disabledSendVoiceTips->empty()) {
        ZQCProgressHUD::showAttentionWithStatus(*answer->disabledSendVoiceTips);
        return false;
    }
    return true;
}

void FloorViewController::clickFloorContentView(ZQCFloorContentView& view) {
    const auto& reply = view.floorItem();
    if (!reply)
        return;
    replyView_->setHidden(false);
    // The reply is aimed by author id and by the name in the text, with "0" as the sub-post.
    // Giving up the old id also ends the marking of the row that replyRowCell() compares with it.
    subPostId_ = "0";
    dismissFloorRowMenu();
    const auto& author = reply->authorInfo;
    const std::string name = author && author->uNameShow ? *author->uNameShow : std::string();
    replyView_->setReplyContent("回复 " + name + " ：", author ? author->uID : reply->uIdAuthor, postId_,
                                std::string("0"), true);
}

// An id that is not in the list changes nothing, so a second answer for the same deletion does no
// harm.
void FloorViewController::deleteFloorWithId(const std::string& replyId) {
    const auto found = std::find_if(floorDataSource_.begin(), floorDataSource_.end(),
                                    [&](const auto& reply) { return reply->iFloorId == replyId; });
    if (found == floorDataSource_.end())
        return;
    deletedFloor_ = true;
    // Copied before the erase, which invalidates the iterator; the model's entry is then matched
    // by this same object, not by its id.
    const auto reply = *found;
    floorDataSource_.erase(found);
    if (const auto& answer = floorModel_->itemlist(); answer && answer->subpostArray) {
        auto& items = answer->subpostArray->items();
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&](const base::Value& value) { return value.objectAs<ZQCFloorItem>() == reply; }),
                    items.end());
    }
    theTableView_->reloadData();
    // reloadData() works out the inserted rows from this count. With 12 replies there are 14 rows,
    // after a deletion 13; if 14 stayed here, the next page of ten would insert 9 rows instead of
    // 10 and the table's counts would not agree.
    shownRows_ = numberOfRows(*theTableView_, 0);
}

void FloorViewController::viewWillAppear(bool animated) {
    ZQCSlideBackViewController::viewWillAppear(animated);
    if (auto navigation = navigationController())
        navigation->setNavigationBarHidden(false);
    auto& application = ui::Application::shared();
    if (application.statusBarStyle() != ui::StatusBarStyle::LightContent)
        application.setStatusBarStyle(ui::StatusBarStyle::LightContent);
}

void FloorViewController::viewDidAppear(bool animated) {
    ZQCSlideBackViewController::viewDidAppear(animated);
    if (!fromPB_) {
        auto item =
            ZQCNavigationCustomItem::setItemWithTitle(*navigationItem(), "查看主题", ZQCNavigationItemTypeRight);
        std::weak_ptr<FloorViewController> weak =
            std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
        // Wide enough for its four characters.
        if (item && item->contentBarItem())
            item->contentBarItem()->setFrame(
                {static_cast<double>(getZQCScreenWidth()) - kWholeThreadItemInset, 6, kWholeThreadItemWidth, 32});
        if (item && item->contentBarItem())
            item->contentBarItem()->addTarget(
                weak,
                [weak](auto&&...) {
                    if (auto self = weak.lock())
                        self->openWholeThread();
                },
                ui::ControlEvent::TouchUpInside);
    }
    // One of three cases applies: input that was left open is resumed, once; a reply already aimed
    // keeps its text and gets its target again; otherwise the box just learns the ids.
    if (isLeaveWithInput_) {
        replyView_->beginEditting();
        replyView_->setHidden(false);
        isLeaveWithInput_ = false;
    } else if (isShouldDisPlayReplayView_) {
        replyView_->setReplyContent(replyView_->growingTextView()->text(), replyUid_, postId_, subPostId_, true);
    } else {
        replyView_->setPostId(postId_);
        replyView_->setSubPostId(subPostId_);
    }
}

void FloorViewController::viewWillDisappear(bool animated) {
    ZQCSlideBackViewController::viewWillDisappear(animated);
    ZQCVoicePlayer::stop();
    ZQCProgressHUD::dismiss();
    auto navigation = navigationController();
    // A page that is merely covered by another is still in the stack and keeps its upload running.
    // One that has been popped, or has no navigation controller, cancels it.
    const auto self = base::sharedFrom(*this);
    const bool inStack =
        navigation && std::find(navigation->viewControllers().begin(), navigation->viewControllers().end(), self) !=
                          navigation->viewControllers().end();
    if (!inStack)
        replyView_->cancelUpload();
    replyView_->onSuperViewWillDisappear();
    base::NotificationCenter::defaultCenter().post(kReplyCacheNotification);
    // On a return to the thread page, that page is already on top here, so the cleaning is done
    // before it shows. Other exits are caught in viewDidDisappear(), and one exit can pass through
    // both.
    if (navigation && topIsThreadPage(*navigation))
        cleanBeforeReturn();
}

void FloorViewController::viewDidDisappear(bool animated) {
    ZQCSlideBackViewController::viewDidDisappear(animated);
    if (!navigationController())
        cleanBeforeReturn();
}
