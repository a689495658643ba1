/*
 * Runs one choice of a picture: makeSheet() builds the sheet or goes straight to pick(), a click
 * on the sheet settles the source, and pick() hands the work to the host's picker, whose answer
 * goes to the delegate. The picker and the camera flag are shared by all controllers, so the host
 * sets them before a choice starts.
 */
#include "app/photos/ZQCImagePickerController.h"

#include "platform/ui/application/ViewController.h"
#include "platform/ui/image/Image.h"
#include "platform/ui/view/View.h"

#include <vector>

namespace {

struct PickerHost {
    ZQCImagePickerController::PicturePicker picker;
    bool hasCamera = false;
};

// Built on first use, so the setters work however early the host calls them.
PickerHost& host() {
    static PickerHost installed;
    return installed;
}

} // namespace

void ZQCImagePickerController::setPicturePicker(PicturePicker picker) {
    host().picker = std::move(picker);
}

void ZQCImagePickerController::setHasCamera(bool hasCamera) {
    host().hasCamera = hasCamera;
}

std::shared_ptr<ZQCImagePickerController>
ZQCImagePickerController::create(const std::shared_ptr<ui::ViewController>& screen, bool allowEditing) {
    return std::shared_ptr<ZQCImagePickerController>(new ZQCImagePickerController(screen, allowEditing));
}

std::shared_ptr<ui::ActionSheet> ZQCImagePickerController::makeSheet(bool showWhenNoCamera) {
    // Remembered with the sheet, so a later setHasCamera() cannot change what its button numbers
    // mean.
    sheetHasCamera_ = host().hasCamera;
    if (!sheetHasCamera_ && !showWhenNoCamera) {
        pick(Source::Library);
        return nullptr;
    }
    std::vector<std::string> titles;
    if (sheetHasCamera_)
        titles.push_back(kCameraTitle);
    titles.push_back(kLibraryTitle);
    actionSheet_ = ui::ActionSheet::create(actionSheetTitle_, base::weakFrom(*this), "取消", {}, std::move(titles));
    return actionSheet_;
}

void ZQCImagePickerController::showAcitonSheetInView(const std::shared_ptr<ui::View>& view, bool showWhenNoCamera) {
    if (auto sheet = makeSheet(showWhenNoCamera)) {
        if (auto anchor = popOverView_.lock())
            sheet->showFromRect(popOverFrame_, anchor, true);
        else
            sheet->showInView(view);
    }
}

void ZQCImagePickerController::showAlertControllerInViewController(const std::shared_ptr<ui::ViewController>&,
                                                                   const std::shared_ptr<ui::View>& sourceView,
                                                                   bool showWhenNoCamera) {
    if (auto sheet = makeSheet(showWhenNoCamera); sheet && sourceView)
        sheet->showFromRect(sourceView->bounds(), sourceView, true);
}

// With a camera, button 0 is the camera and 1 the library; without one the library moves up to 0.
// Other numbers only drop the sheet.
void ZQCImagePickerController::actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) {
    if (&sheet != actionSheet_.get())
        return;
    // This may release the last hold on the sheet, so it is not touched afterwards.
    actionSheet_.reset();
    if (sheetHasCamera_ && buttonIndex == 0)
        pick(Source::Camera);
    else if (buttonIndex == (sheetHasCamera_ ? 1 : 0))
        pick(Source::Library);
}

void ZQCImagePickerController::pick(Source source) {
    const auto& picker = host().picker;
    if (!picker)
        return;
    // The answer holds the controller weakly: whoever created it must keep it until then, or the
    // choice is dropped. The screen is weak too and may be null by now.
    picker(screen_.lock(), source, allowEditing_,
           [weak = base::weakFrom(*this)](std::shared_ptr<const ui::Image> image) {
               auto self = weak.lock();
               if (!self)
                   return;
               auto delegate = self->delegate_.lock();
               if (!delegate)
                   return;
               if (!image)
                   delegate->imagePickerControllerDidCancel();
               delegate->imagePickerControllerImage(*self, image);
           });
}
