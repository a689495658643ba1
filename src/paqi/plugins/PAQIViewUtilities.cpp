/*
 * Gives the passport's screens small helpers for walking and clearing the view tree, loading and
 * reshaping pictures, and showing an action sheet. They keep no state, and the picture helpers
 * return new results and leave the input as it was.
 */
#include "paqi/plugins/PAQIViewUtilities.h"

#include "paqi/common/PAQISettings.h"

#include "mxp/ui/MXPExtensionImageRotation.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/base/FileManager.h"
#include "platform/ui/application/Application.h"
#include "platform/ui/application/ViewController.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/image/ImageDecoder.h"
#include "platform/ui/image/ImageView.h"
#include "platform/ui/view/Window.h"

namespace PAQIViewUtilities {

namespace {

constexpr uint64_t kMaxPictureBytes = 8 << 20;

} // namespace

// Asks the next responder of each ancestor, starting at the superview; the view's own next
// responder is not consulted.
std::shared_ptr<ui::ViewController> viewController(const ui::View& view) {
    for (auto ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        if (auto controller = std::dynamic_pointer_cast<ui::ViewController>(ancestor->nextResponder()))
            return controller;
    }
    return nullptr;
}

void removeAllSubView(ui::View& view) {
    // Holds its own list, because each removal changes the parent's list while the loop runs.
    auto subviews = view.subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
}

std::shared_ptr<const ui::Image> imageFromMainBundleFile(const std::string& fileName) {
    const std::string folder = PAQISettings::application().resourceFolder;
    // An unset resource folder or a name with a slash ends here, before any file is read.
    if (folder.empty() || fileName.find('/') != std::string::npos)
        return nullptr;
    auto bytes = base::FileManager::readFile(folder + "/" + fileName, kMaxPictureBytes);
    if (!bytes.ok())
        return nullptr;
    return ui::ImageDecoder::decode(bytes.value());
}

std::shared_ptr<const ui::Image> imageRotated(const ui::Image& image, double degrees) {
    return MXPExtension::rotateImage(image, degrees);
}

std::shared_ptr<const ui::Image> getSubImage(const ui::Image& image, const ui::Rect& rect) {
    return MXPExtension::croppedImage(image, rect);
}

std::shared_ptr<const ui::Image> scaleImage(const ui::Image& image, ui::Size size) {
    return MXPExtension::resizedImage(image, size, ui::InterpolationQuality::high);
}

std::shared_ptr<ui::ImageView> borderStretchedImageViewWithOriginalImageName(const std::string& fileName,
                                                                             double leftCapWidth, double topCapHeight) {
    auto image = imageFromMainBundleFile(fileName);
    if (!image)
        return nullptr;
    // Each cap serves two opposite edges: a left cap of 10 and a top cap of 6 give insets of 6 at
    // top and bottom and 10 at left and right.
    auto stretched = MXPExtension::safeResizableImageWithCapInsets(
        image, ui::EdgeInsets{topCapHeight, leftCapWidth, topCapHeight, leftCapWidth});
    auto view = ui::ImageView::create(stretched);
    view->setContentMode(ui::ContentMode::ScaleToFill);
    return view;
}

void showInMyAppDelegateWindow(const std::shared_ptr<ui::ActionSheet>& sheet) {
    // Without a sheet or a key window nothing is shown, and the caller is not told.
    if (auto window = ui::Application::shared().keyWindow(); sheet && window)
        sheet->showInView(window);
}

} // namespace PAQIViewUtilities
