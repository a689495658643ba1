#include "app/thread/ZQCPBImageDownController.h"

std::shared_ptr<ZQCPBImageDownController>
ZQCPBImageDownController::create(std::weak_ptr<ZQCPBViewController> pbViewController) {
    return std::shared_ptr<ZQCPBImageDownController>(new ZQCPBImageDownController(std::move(pbViewController)));
}

void ZQCPBImageDownController::startPreLoadImageAndLoadCurrImage() {
}

void ZQCPBImageDownController::startLoadCurrentScreenBigEmoji() {
}
