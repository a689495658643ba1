#pragma once

#include "mxp/ui/MXPExtensionImageOrientation.h"
#include "mxp/ui/MXPExtensionImageRotation.h"
#include "mxp/ui/MXPExtensionImageScaling.h"

#include "platform/ui/view/Geometry.h"

#include <memory>
#include <string>

namespace ui {
class ActionSheet;
class Image;
class ImageView;
class View;
class ViewController;
} // namespace ui

// View and picture helpers of the passport's host side. Rotating, scaling
// and orienting camera pictures are the framework's (MXPExtension), named
// here as the passport's callers know them.
namespace PAQIViewUtilities {

using MXPExtension::rotate;
using MXPExtension::rotateAndScaleFromCameraWithMaxSize;
using MXPExtension::scaleWithMaxSize;
inline std::shared_ptr<const ui::Image> imageRotatedByDegrees(const ui::Image& image, double degrees) {
    return MXPExtension::rotateImage(image, degrees);
}

// The controller of the nearest ancestor view that has one; nothing without.
std::shared_ptr<ui::ViewController> viewController(const ui::View& view);
void removeAllSubView(ui::View& view);
// Removes every subview that is a T (or a kind of T).
template <class T> void removeSubViewsWithClass(ui::View& view);
// A picture file of the library's resource folder; nothing when it cannot
// be read.
std::shared_ptr<const ui::Image> imageFromMainBundleFile(const std::string& fileName);
std::shared_ptr<const ui::Image> imageRotated(const ui::Image& image, double degrees);
// The pixels inside `rect`.
std::shared_ptr<const ui::Image> getSubImage(const ui::Image& image, const ui::Rect& rect);
std::shared_ptr<const ui::Image> scaleImage(const ui::Image& image, ui::Size size);
std::shared_ptr<ui::ImageView> borderStretchedImageViewWithOriginalImageName(const std::string& fileName,
                                                                             double leftCapWidth, double topCapHeight);
void showInMyAppDelegateWindow(const std::shared_ptr<ui::ActionSheet>& sheet);

} // namespace PAQIViewUtilities

#include "platform/ui/view/View.h"

template <class T> void PAQIViewUtilities::removeSubViewsWithClass(ui::View& view) {
    auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        if (std::dynamic_pointer_cast<T>(subview))
            subview->removeFromSuperview();
    }
}
