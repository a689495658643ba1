#include "app/thread/ZQCPBMoreController.h"

std::shared_ptr<ZQCPBMoreController> ZQCPBMoreController::create(std::weak_ptr<ZQCPBViewController> pbViewController) {
    return std::shared_ptr<ZQCPBMoreController>(new ZQCPBMoreController(std::move(pbViewController)));
}

void ZQCPBMoreController::reloadData() {
}

void ZQCPBMoreController::clickMorePbOtherRegion(bool /*sender*/) {
}

void ZQCPBMoreController::updateMarksStatus() {
}

void ZQCPBMoreController::dismissShare() {
}

void ZQCPBMoreController::addPBFavoriateWithPostID(const std::string& /*postID*/) {
}

void ZQCPBMoreController::deletePBFavoriateWithPostID(const std::string& /*postID*/) {
}
