#include "app/services/TouchMark.h"

#include "app/services/ZQCClassName.h"
#include "app/services/ZQCUILog.h"

#include "platform/base/StringFormat.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Control.h"
#include "platform/ui/view/GestureRecognizer.h"
#include "platform/ui/lists/ScrollView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/view/Window.h"

namespace TouchMark {

namespace {

ui::Point locationInKeyWindow(const ui::Touch& touch) {
    auto point = touch.locationInView(nullptr);
    auto window = touch.window();
    auto key = ui::Window::keyWindow();
    if (!window || !key || window == key)
        return point;
    return key->convertPointFromScreen(window->convertPointToScreen(point));
}

// Sees each touch as it comes down and steps aside at once: it never
// recognises, so the views under it get their touches as before.
class Recorder final : public ui::GestureRecognizer {
public:
    static std::shared_ptr<Recorder> create() { return std::shared_ptr<Recorder>(new Recorder()); }

protected:
    void touchesBegan(const ui::Touches& touches, const ui::Event& /*event*/) override {
        for (const auto& touch : touches)
            record(touch);
        setState(State::Failed);
    }

private:
    Recorder() { setCancelsTouchesInView(false); }

    // The touch reaches a button only when the button itself was hit; a
    // cell hears the touches its plain subviews pass up, not those a control
    // or a scrolling view inside it keeps.
    static void record(const std::shared_ptr<ui::Touch>& touch) {
        auto view = touch->view();
        if (auto button = std::dynamic_pointer_cast<ui::Button>(view)) {
            buttonTouchesBegan(*button, {touch});
            return;
        }
        for (; view; view = view->superview()) {
            if (auto cell = std::dynamic_pointer_cast<ui::TableViewCell>(view)) {
                cellTouchesBegan(*cell);
                return;
            }
            if (std::dynamic_pointer_cast<ui::Control>(view) || std::dynamic_pointer_cast<ui::ScrollView>(view))
                return;
        }
    }
};

} // namespace

void buttonTouchesBegan(const ui::Button& button, const ui::Touches& touches) {
    auto parent = button.superview();
    auto point = touches.empty() ? ui::Point() : locationInKeyWindow(*touches.front());
    auto title = button.currentTitle();
    ZQCUILog::sharedInstance().appendOtherInfo(
        base::format("btn-%@-%@-x%.1f-y%.1f", title ? base::Value(*title) : base::Value(),
                     parent ? ZQCClassName(*parent) : std::string(), point.x, point.y));
}

void cellTouchesBegan(const ui::TableViewCell& cell) {
    ZQCUILog::sharedInstance().appendOtherInfo("cell-" + ZQCClassName(cell));
}

void install(ui::Window& window) {
    window.addGestureRecognizer(Recorder::create());
}

} // namespace TouchMark
