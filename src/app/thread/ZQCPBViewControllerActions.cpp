// The thread page's actions on floors: the reply box, pictures, links,
// promotion rows, the share card and the floor page.

#include "app/thread/ZQCPBViewController.h"

#include "app/items/ZQCFloorListItem.h"

void ZQCPBViewController::setReplyInfo() {
}

void ZQCPBViewController::onReplyButtonPressed() {
}

void ZQCPBViewController::leaveWithInput() {
    isLeaveWithInput_ = true;
}

void ZQCPBViewController::returnFromFloorAfterReplyedOrDeleted(const std::shared_ptr<ZQCFloorListItem>& /*floor*/,
                                                               const std::optional<std::string>& /*postID*/) {
}

void ZQCPBViewController::displayImageWithInfo(const std::shared_ptr<base::Dictionary>& /*info*/, bool /*interior*/,
                                               const std::shared_ptr<ui::View>& /*animationView*/) {
}

void ZQCPBViewController::updateStatusBarHidden(bool /*hidden*/) {
}

void ZQCPBViewController::clickTelNumberWithNumber(const std::shared_ptr<base::Dictionary>& /*element*/) {
}

void ZQCPBViewController::clickXiaoYingVideo(const std::string& /*link*/) {
}

void ZQCPBViewController::clickXiaoYingTail(const std::string& /*link*/) {
}

void ZQCPBViewController::clickBgBubbleWithPostId(const std::string& /*postID*/) {
}

void ZQCPBViewController::setButtonAtNavigationBar(bool show) {
    navigationButtonsShown_ = show;
}

void ZQCPBViewController::startResourceLoadStatics() {
}
