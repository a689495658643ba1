/*
 * Connects the floor page to the forum manager controller, which carries out moderation on its
 * replies. The controller has to be created first, because setForumManager() uses it at once: it
 * passes on the rights, the forum and the author from the model's answer and registers the
 * callback that takes a deleted reply off the list. A tap on a reply's manager button goes out
 * with the reply's id and index, and both can come back in that callback.
 */
#include "app/thread/FloorViewController.h"

#include "app/thread/ZQCFloorModel.h"
#include "app/thread/ZQCPBViewController.h"

#include "app/account/ZQCAccountSettings.h"
#include "app/items/ZQCFloorListItem.h"
#include "app/postactions/ZQCForumManagerController.h"

#include "platform/base/StringNumbers.h"
#include "platform/ui/application/NavigationController.h"

namespace {

// An unset type equals neither string, so it counts as no manager.
bool floorPageIsManagerType(const std::optional<std::string>& type) {
    return type == "1" || type == "2";
}

} // namespace

bool FloorViewController::topIsThreadPage(ui::NavigationController& navigation) const {
    return std::dynamic_pointer_cast<ZQCPBViewController>(navigation.topViewController()) != nullptr;
}

void FloorViewController::setUpForumManagerController() {
    forumManagerController_ = ZQCForumManagerController::create();
    forumManagerController_->setNavigationController(navigationController());
    forumManagerController_->setFromFloor(true);
}

void FloorViewController::setForumManager() {
    isFloor_ = floorModel_->isFloorAuther();
    // A user known as a manager by the flag alone gets type "2", so that floorPageIsManagerType()
    // accepts him later; a type already set is kept.
    if (!forumOwnerType_ && isManager_)
        forumOwnerType_ = "2";
    const auto& answer = floorModel_->itemlist();
    const std::optional<std::string> forumName = answer ? answer->barName : std::nullopt;
    forumManagerController_->setManagerWithManagerType(forumOwnerType_ ? base::longLongValue(*forumOwnerType_) : 0,
                                                       answer && answer->author ? answer->author->uID : std::nullopt,
                                                       forumName);
    forumManagerController_->setManagerDataForumID(answer ? answer->forumId : std::nullopt, view(), threadId_,
                                                   forumName, answer ? answer->zqs : std::nullopt);
    // The page keeps the controller and the controller keeps this callback, so a strong pointer
    // here would hold the page alive through its own member.
    std::weak_ptr<FloorViewController> weak = std::static_pointer_cast<FloorViewController>(base::sharedFrom(*this));
    forumManagerController_->setForumManagerReturn(
        [weak](int32_t result, int32_t target, ui::Point row, const std::optional<std::string>& postID) {
            auto self = weak.lock();
            if (!self || result != ZQCForumManagerController::kDeleted || target != ZQCForumManagerController::kReply)
                return;
            // The list may have changed while the server answered: the reply
            // asked for is found by its id; the row only stands in for an
            // answer without one.
            if (postID) {
                self->deleteFloorWithId(*postID);
                return;
            }
            // The index travels in the point's x, as managerButtonWithFloorIndex() packed it: x =
            // 3 means floorDataSource_[3]. It is checked against the list as it stands now, which
            // may have become shorter.
            const auto index = static_cast<long>(row.x);
            if (index >= 0 && index < static_cast<long>(self->floorDataSource_.size()))
                self->deleteFloorWithId(self->floorDataSource_[static_cast<size_t>(index)]->iFloorId.value_or(""));
        });
}

// The index counts replies, not table rows; replyRowCell() has already taken off the floor's own
// row.
void FloorViewController::managerButtonWithFloorIndex(long index) {
    if (index < 0 || index >= static_cast<long>(floorDataSource_.size()))
        return;
    const auto& reply = floorDataSource_[static_cast<size_t>(index)];
    forumManagerController_->setFromFloor(true);
    // The id in the author info wins over the bare one on the reply. If neither is there, or no
    // user id is known, the reply counts as somebody else's.
    const std::optional<std::string> authorId =
        reply->authorInfo && reply->authorInfo->uID ? reply->authorInfo->uID : reply->uIdAuthor;
    const auto me = ZQCAccountSettings::sharedSettings()->getUserUID();
    const bool own = authorId && me && *authorId == *me;
    const std::optional<std::string> name = reply->authorInfo ? reply->authorInfo->uNameShow : std::nullopt;
    const ui::Point row{static_cast<double>(index), 0};
    const bool manager = floorPageIsManagerType(forumOwnerType_);
    // The floor owner's right over other users' replies comes before the manager type, the same
    // order in which the button's icon is chosen. This is the one call that also passes the
    // author's id.
    if (isFloor_ && !own) {
        forumManagerController_->managerButtonClickWihtOperatedId(reply->iFloorId, 1, name,
                                                                  ZQCForumManagerController::kReply, row, authorId);
    } else if (manager && own) {
        forumManagerController_->managerButtonClickWihtOperatedId(reply->iFloorId, 1, std::nullopt,
                                                                  ZQCForumManagerController::kReply, row);
    } else {
        forumManagerController_->managerButtonClickWihtOperatedId(reply->iFloorId, 1, name,
                                                                  ZQCForumManagerController::kReply, row);
    }
}
