/*
 * Forwards the floor row's requests to the floor page: links, the reply box, reloading and
 * moderation. The page is held weakly and locked anew in each call, which keeps it alive for that
 * call only; once it is gone, actions do nothing and questions answer null, nothing or false.
 */
#include "app/thread/FloorViewControllerCellHost.h"

#include "app/thread/FloorViewController.h"
#include "app/thread/ZQCFloorModel.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/postactions/ZQCForumManagerController.h"

#include "platform/ui/text/TextView.h"

std::shared_ptr<FloorViewControllerCellHost>
FloorViewControllerCellHost::create(std::weak_ptr<FloorViewController> page) {
    return std::shared_ptr<FloorViewControllerCellHost>(new FloorViewControllerCellHost(std::move(page)));
}

std::shared_ptr<ui::ViewController> FloorViewControllerCellHost::hostViewController() const {
    return page_.lock();
}

void FloorViewControllerCellHost::clickUrlWithUrl(const std::optional<std::string>& url) {
    if (auto page = page_.lock())
        page->clickUrlWithUrl(url);
}

// Style and target stay in the box until something sets them again; the page's next finished load
// puts back the floor style and its own ids.
void FloorViewControllerCellHost::showReplyBox(const ZQCPBReplyRequest& request) {
    auto page = page_.lock();
    if (!page || !page->replyView())
        return;
    page->replyView()->setReplayStyle(static_cast<int32_t>(request.replayStyle));
    page->replyView()->setReplyContent(request.text, request.uid, request.postId, request.subPostId,
                                       request.beginEditing);
}

// True once the model holds an answer, even one whose reply list is empty.
bool FloorViewControllerCellHost::hasFloorList() const {
    auto page = page_.lock();
    return page && page->floorModel() && page->floorModel()->itemlist();
}

void FloorViewControllerCellHost::doRequest() {
    if (auto page = page_.lock())
        page->doRequest();
}

std::optional<std::string> FloorViewControllerCellHost::replyInputText() const {
    auto page = page_.lock();
    if (!page || !page->replyView())
        return std::nullopt;
    return page->replyView()->growingTextView()->text();
}

std::shared_ptr<ZQCPBCellItem> FloorViewControllerCellHost::itemFromPb() const {
    auto page = page_.lock();
    return page ? page->itemFromPb() : nullptr;
}

// True means that the request was handed to the page's controller, not that the moderation
// succeeded; false means there was no page or no controller.
bool FloorViewControllerCellHost::moderate(const ZQCPBModerationRequest& request) {
    auto page = page_.lock();
    const auto controller = page ? page->forumManagerController() : nullptr;
    if (!controller)
        return false;
    // Set before the call, so the controller already knows the request comes from a floor when it
    // handles it.
    controller->setFromFloor(true);
    if (request.toMuteUserId)
        controller->managerButtonClickWihtOperatedId(request.operatedId, request.isFloor, request.deleteUserName,
                                                     request.managerThreadType, request.deleteRow,
                                                     request.toMuteUserId);
    else
        controller->managerButtonClickWihtOperatedId(request.operatedId, request.isFloor, request.deleteUserName,
                                                     request.managerThreadType, request.deleteRow);
    return true;
}
