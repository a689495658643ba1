#pragma once

#include "platform/base/SharedRoot.h"
#include "platform/ui/controls/ActionSheet.h"
#include "platform/ui/view/Geometry.h"

#include <functional>
#include <memory>
#include <string>

class ZQCImagePickerController;

namespace ui {
class Image;
class View;
class ViewController;
} // namespace ui

class ZQCImagePickerControllerDelegate {
public:
    virtual ~ZQCImagePickerControllerDelegate() = default;
    // The picture chosen (edited when editing is allowed); nothing after the
    // user cancelled the library or the camera.
    virtual void imagePickerControllerImage(ZQCImagePickerController&, const std::shared_ptr<const ui::Image>&) {}
    // The user cancelled the library or the camera: told first, then the
    // picture (nothing) follows. A cancel of the sheet itself tells nothing.
    virtual void imagePickerControllerDidCancel() {}
};

// Lets the user choose one picture for a screen: a sheet titled as set with
// "拍照" (with a camera), "选择一张照片" and "取消", or the photo library at
// once without a camera unless asked to show the sheet anyway. The library
// and camera are the host's: it installs the picker that runs them; without
// one nothing is chosen.
class ZQCImagePickerController final : public base::SharedRoot, public ui::ActionSheetDelegate {
public:
    enum class Source { Library, Camera };
    // The host's picker answers once: the picture, or nothing when the user
    // cancelled.
    using Chosen = std::function<void(std::shared_ptr<const ui::Image>)>;
    using PicturePicker = std::function<void(const std::shared_ptr<ui::ViewController>& screen, Source source,
                                             bool allowEditing, Chosen chosen)>;
    static constexpr const char* kCameraTitle = "拍照";
    static constexpr const char* kLibraryTitle = "选择一张照片";

    static void setPicturePicker(PicturePicker picker);
    // Whether the host has a camera; none here unless a host says so.
    static void setHasCamera(bool hasCamera);

    static std::shared_ptr<ZQCImagePickerController> create(const std::shared_ptr<ui::ViewController>& screen,
                                                            bool allowEditing);

    // Held weakly.
    void setDelegate(std::weak_ptr<ZQCImagePickerControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // Where the sheet points on a tablet.
    void setPopOverFrame(const ui::Rect& frame) { popOverFrame_ = frame; }
    void setPopOverView(std::weak_ptr<ui::View> view) { popOverView_ = std::move(view); }
    void setActionSheetTitle(std::string title) { actionSheetTitle_ = std::move(title); }
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return actionSheet_; }

    void showAcitonSheetInView(const std::shared_ptr<ui::View>& view, bool showWhenNoCamera);
    // The same choices anchored on `sourceView`'s bounds.
    void showAlertControllerInViewController(const std::shared_ptr<ui::ViewController>& screen,
                                             const std::shared_ptr<ui::View>& sourceView, bool showWhenNoCamera);

    // ui::ActionSheetDelegate
    void actionSheetClickedButtonAtIndex(ui::ActionSheet& sheet, long buttonIndex) override;

private:
    ZQCImagePickerController(std::weak_ptr<ui::ViewController> screen, bool allowEditing)
        : screen_(std::move(screen)), allowEditing_(allowEditing) {}

    // Nothing when the sheet is not needed: the library opens at once.
    std::shared_ptr<ui::ActionSheet> makeSheet(bool showWhenNoCamera);
    void pick(Source source);

    std::weak_ptr<ui::ViewController> screen_;
    bool allowEditing_ = false;
    std::weak_ptr<ZQCImagePickerControllerDelegate> delegate_;
    ui::Rect popOverFrame_;
    std::weak_ptr<ui::View> popOverView_;
    std::string actionSheetTitle_;
    std::shared_ptr<ui::ActionSheet> actionSheet_;
    bool sheetHasCamera_ = false;
};
