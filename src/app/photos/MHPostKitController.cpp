/*
 * Passes on the first answer, a picture or a cancel, and drops whatever follows, through one flag
 * shared by both methods.
 */
#include "app/photos/MHPostKitController.h"

std::shared_ptr<MHPostKitController> MHPostKitController::create(std::weak_ptr<MHPostKitControllerDelegate> delegate) {
    return std::shared_ptr<MHPostKitController>(new MHPostKitController(std::move(delegate)));
}

void MHPostKitController::returnImage(const std::shared_ptr<const ui::Image>& image, const std::string& content) {
    if (answered_)
        return;
    // Set before the call, so a listener that calls cancel() in turn is not told twice.
    answered_ = true;
    if (auto listener = delegate())
        listener->postKitControllerDidReturn(*this, image, content);
}

void MHPostKitController::cancel() {
    if (answered_)
        return;
    answered_ = true;
    if (auto listener = delegate())
        listener->postKitControllerDidCancel(*this);
}
