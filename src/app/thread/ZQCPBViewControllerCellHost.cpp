/*
 * Forwards calls made through the cell host interface to the thread page screen, which is held
 * weakly. A method locks the screen first and keeps the lock in a local, so the screen cannot be
 * destroyed between the null check and the call. Queries fall back to a fixed value once the
 * screen is gone, while commands do nothing. An action that returns bool reports whether the call
 * was passed on, not how it ended. Replies and moderation go one step further, to the reply box
 * and the forum manager controller, which may be absent on a live screen too.
 */
#include "app/thread/ZQCPBViewControllerCellHost.h"

#include "app/reply/ZQCPbReplyView.h"
#include "app/items/ZQCPBCellItem.h"
#include "app/items/ZQCPBListItem.h"
#include "app/postactions/ZQCForumManagerController.h"
#include "app/thread/ZQCPBModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "platform/ui/controls/Button.h"
#include "platform/ui/text/TextView.h"

std::shared_ptr<ZQCPBViewControllerCellHost>
ZQCPBViewControllerCellHost::create(std::weak_ptr<ZQCPBViewController> screen) {
    // make_shared cannot reach the private constructor, so the object is made with new inside this
    // member.
    return std::shared_ptr<ZQCPBViewControllerCellHost>(new ZQCPBViewControllerCellHost(std::move(screen)));
}

std::shared_ptr<ui::ViewController> ZQCPBViewControllerCellHost::hostViewController() const {
    return screen_.lock();
}

std::shared_ptr<ZQCPBListItem> ZQCPBViewControllerCellHost::pbListItem() const {
    auto screen = screen_.lock();
    // A live screen may have no model, so both are checked; null therefore means no screen, no
    // model or no list in the model.
    return screen && screen->pbModel() ? screen->pbModel()->pbListItem() : nullptr;
}

std::shared_ptr<base::Array> ZQCPBViewControllerCellHost::pbBigImageUrls() const {
    auto screen = screen_.lock();
    return screen && screen->pbModel() ? screen->pbModel()->pbBigImageUrls() : nullptr;
}

int64_t ZQCPBViewControllerCellHost::pbViewMode() const {
    auto screen = screen_.lock();
    // A closed screen reads as mode 1, so a caller gets a nonzero mode rather than an empty set of
    // flags.
    return screen ? screen->pbViewMode() : 1;
}

bool ZQCPBViewControllerCellHost::isFrsGoin() const {
    auto screen = screen_.lock();
    return screen && screen->isFrsGoin();
}

// The empty result keeps a closed screen apart from a screen that answered false, a difference
// isFrsGoin and starring do not make.
std::optional<bool> ZQCPBViewControllerCellHost::checkVisitorModeStatus() {
    auto screen = screen_.lock();
    return screen ? std::optional<bool>(screen->checkVisitorModeStatus()) : std::nullopt;
}

void ZQCPBViewControllerCellHost::clickUrlWithUrl(const std::optional<std::string>& url) {
    if (auto screen = screen_.lock())
        screen->clickUrlWithUrl(url);
}

void ZQCPBViewControllerCellHost::parseLink(const std::string& link) {
    if (auto screen = screen_.lock())
        screen->parseLink(link);
}

void ZQCPBViewControllerCellHost::openFloorPage(const ZQCPBFloorPageRequest& request) {
    if (auto screen = screen_.lock())
        screen->openFloorPage(request);
}

bool ZQCPBViewControllerCellHost::displayImageWithInfo(const std::shared_ptr<base::Dictionary>& info, bool interior,
                                                       const std::shared_ptr<ui::View>& animationView) {
    auto screen = screen_.lock();
    if (!screen)
        return false;
    screen->displayImageWithInfo(info, interior, animationView);
    return true;
}

void ZQCPBViewControllerCellHost::clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& element) {
    if (auto screen = screen_.lock())
        screen->clickTelNumberWithNumber(element);
}

void ZQCPBViewControllerCellHost::clickXiaoYingVideo(const std::optional<std::string>& link) {
    // The lock sits in the if initializer, so the screen stays alive through the call. The link is
    // dereferenced only after the test; a present but blank string still counts as a link.
    if (auto screen = screen_.lock(); screen && link)
        screen->clickXiaoYingVideo(*link);
}

void ZQCPBViewControllerCellHost::clickXiaoYingTail(const std::optional<std::string>& link) {
    if (auto screen = screen_.lock(); screen && link)
        screen->clickXiaoYingTail(*link);
}

bool ZQCPBViewControllerCellHost::clickBgBubbleWithPostId(const std::string& postID) {
    auto screen = screen_.lock();
    if (!screen)
        return false;
    screen->clickBgBubbleWithPostId(postID);
    return true;
}

void ZQCPBViewControllerCellHost::reloadRow(const std::shared_ptr<ZQCPBCellItem>& item, int64_t index) {
    if (auto screen = screen_.lock())
        screen->reloadRow(item, index);
}

void ZQCPBViewControllerCellHost::setPopToBack(bool popToBack) {
    if (auto screen = screen_.lock())
        screen->setPopToBack(popToBack);
}

bool ZQCPBViewControllerCellHost::starring() const {
    auto screen = screen_.lock();
    return screen && screen->starring();
}

void ZQCPBViewControllerCellHost::setTheFloorStarred(const std::string& postID) {
    if (auto screen = screen_.lock())
        screen->setTheFloorStarred(postID);
}

void ZQCPBViewControllerCellHost::setTheFloorUnstarred(const std::string& postID) {
    if (auto screen = screen_.lock())
        screen->setTheFloorUnstarred(postID);
}

// Asks for the favourite to be added and leaves the floor's mark alone; setTheFloorStarred is the
// call that changes the mark.
void ZQCPBViewControllerCellHost::starTheFloor(const std::string& postID) {
    if (auto screen = screen_.lock())
        screen->starTheFloor(postID);
}

void ZQCPBViewControllerCellHost::unstarTheFloor(const std::string& postID) {
    if (auto screen = screen_.lock())
        screen->unstarTheFloor(postID);
}

void ZQCPBViewControllerCellHost::showTheUnStarredFloor(bool animated) {
    // The screen ignores both arguments and finds the floor by its favourite flag, so null is
    // enough here.
    if (auto screen = screen_.lock())
        screen->showTheUnStarredFloor(nullptr, animated);
}

void ZQCPBViewControllerCellHost::dismissOnScreenFavoriteAndCommentBtn(bool animated) {
    if (auto screen = screen_.lock())
        screen->dismissOnScreenFavoriteAndCommentBtn(animated);
}

void ZQCPBViewControllerCellHost::setFavoriteAndCommentBtnIsOpen(bool open) {
    if (auto screen = screen_.lock())
        screen->setFavoriteAndCommentBtnIsOpen(open);
}

bool ZQCPBViewControllerCellHost::moderate(const ZQCPBModerationRequest& request) {
    auto screen = screen_.lock();
    const auto& controller = screen ? screen->forumManagerController() : nullptr;
    if (!controller)
        return false;
    // The longer overload is called just when a user to mute is set; without one the argument is
    // left out instead of being passed empty.
    if (request.toMuteUserId)
        controller->managerButtonClickWihtOperatedId(request.operatedId, request.isFloor, request.deleteUserName,
                                                     request.managerThreadType, request.deleteRow,
                                                     request.toMuteUserId);
    else
        controller->managerButtonClickWihtOperatedId(request.operatedId, request.isFloor, request.deleteUserName,
                                                     request.managerThreadType, request.deleteRow);
    return true;
}

void ZQCPBViewControllerCellHost::liveButtonClick() {
    if (auto screen = screen_.lock())
        screen->liveButtonClick();
}

void ZQCPBViewControllerCellHost::managerButtonClickForThread() {
    // The handler expects a sender, so a fresh button that belongs to no view is passed.
    if (auto screen = screen_.lock())
        screen->managerButtonClick(ui::Button::create(), std::nullopt, 0);
}

void ZQCPBViewControllerCellHost::goodButtonClick() {
    if (auto screen = screen_.lock())
        screen->goodButtonClick();
}

void ZQCPBViewControllerCellHost::topButtonClick() {
    if (auto screen = screen_.lock())
        screen->topButtonClick();
}

void ZQCPBViewControllerCellHost::gotoFrsView() {
    if (auto screen = screen_.lock())
        screen->gotoFrsView();
}

void ZQCPBViewControllerCellHost::showReplyBox(const ZQCPBReplyRequest& request) {
    auto screen = screen_.lock();
    // The box can be missing while the screen is alive, so the one test below covers both cases.
    const auto& box = screen ? screen->replayView() : nullptr;
    if (!box)
        return;
    // lazySetupViews leaves the box hidden, so it has to be shown here as well as given its style
    // and content.
    box->setHidden(false);
    box->setReplayStyle(static_cast<int32_t>(request.replayStyle));
    box->setReplyContent(request.text, request.uid, request.postId, request.subPostId, request.beginEditing);
}

std::optional<std::string> ZQCPBViewControllerCellHost::replyInputText() const {
    auto screen = screen_.lock();
    const auto& box = screen ? screen->replayView() : nullptr;
    // Nullopt means there is no field to read, so a caller can tell that apart from a field with
    // nothing typed in it.
    if (!box || !box->growingTextView())
        return std::nullopt;
    return box->growingTextView()->text();
}
