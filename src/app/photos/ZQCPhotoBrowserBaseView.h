#pragma once

#include "platform/ui/view/View.h"

#include <memory>

namespace ui {
enum class InterfaceOrientation;
}

// What a full-screen photo view tells the screen that shows it. Held weakly;
// every operation optional.
class ZQCPhotoBrowserDelegate {
public:
    virtual ~ZQCPhotoBrowserDelegate() = default;
    // Hide the status bar while pictures are shown.
    virtual void updateStatusBarHidden(bool /*hidden*/) {}
    // The view has faded out: close the screen.
    virtual void onPhotoViewDisMiss() {}
};

// The base of the full-screen photo views a photo screen shows: the screen
// forwards its rotation calls and, once the view is its own, asks it to show
// its first page. None of these does anything here. Its pages ask it to close
// (onDismiss) after a single tap. Main thread.
class ZQCPhotoBrowserBaseView : public ui::View {
public:
    std::shared_ptr<ZQCPhotoBrowserDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ZQCPhotoBrowserDelegate> delegate) { delegate_ = std::move(delegate); }

    virtual void willRotateToInterfaceOrientation(ui::InterfaceOrientation /*orientation*/, double /*duration*/) {}
    virtual void didRotateFromInterfaceOrientation(ui::InterfaceOrientation /*from*/) {}
    virtual void willAnimateRotationToInterfaceOrientation(ui::InterfaceOrientation /*orientation*/,
                                                           double /*duration*/) {}
    virtual void setInitialPageIndex() {}
    virtual void onDismiss() {}

protected:
    explicit ZQCPhotoBrowserBaseView(const ui::Rect& frame) : ui::View(frame) {}

private:
    std::weak_ptr<ZQCPhotoBrowserDelegate> delegate_;
};
