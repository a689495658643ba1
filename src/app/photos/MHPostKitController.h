#pragma once

#include "platform/ui/application/ViewController.h"

#include <memory>
#include <string>

namespace ui {
class Image;
}

class MHPostKitController;

// Hears the picture-post kit: a composed picture with its text, or a cancel.
// Held weakly.
class MHPostKitControllerDelegate {
public:
    virtual ~MHPostKitControllerDelegate() = default;
    virtual void postKitControllerDidReturn(MHPostKitController& kit, const std::shared_ptr<const ui::Image>& image,
                                            const std::string& content) = 0;
    virtual void postKitControllerDidCancel(MHPostKitController& kit) = 0;
};

// The composer screen of the outside picture-post kit, pushed for a hug
// picture. This platform has no such kit: the screen is a plain page whose
// answer comes through returnImage() or cancel(), each told to the
// listener once. Main thread.
class MHPostKitController : public ui::ViewController {
public:
    static std::shared_ptr<MHPostKitController> create(std::weak_ptr<MHPostKitControllerDelegate> delegate);

    std::shared_ptr<MHPostKitControllerDelegate> delegate() const { return delegate_.lock(); }
    void returnImage(const std::shared_ptr<const ui::Image>& image, const std::string& content);
    void cancel();

protected:
    explicit MHPostKitController(std::weak_ptr<MHPostKitControllerDelegate> delegate)
        : delegate_(std::move(delegate)) {}

private:
    std::weak_ptr<MHPostKitControllerDelegate> delegate_;
    bool answered_ = false;
};
