/*
 * Gives UI tests a clean screen and window list, a key window and a way to record touches. The
 * constructor resets the shared UI state before it creates the window, and the destructor resets
 * the window list again so that nothing carries over to the next test.
 */
#pragma once

#include "platform/ui/view/Screen.h"
#include "platform/ui/view/TouchInjector.h"
#include "platform/ui/view/View.h"
#include "platform/ui/view/Window.h"
#include "platform/ui/view/WindowList.h"
#include "support/VirtualTime.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zqtest {

// A shown, key, screen-sized window on virtual time, with an injector.
class UiTest : public ::testing::Test {
protected:
    UiTest() {
        ui::Screen::resetForTesting();
        ui::WindowList::resetForTesting();
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
    }
    ~UiTest() override { ui::WindowList::resetForTesting(); }

    // Declared first, so virtual time is in place before the constructor body creates the window.
    VirtualTime time_;
    std::shared_ptr<ui::Window> window_;
    ui::TouchInjector touches_;
};

// A view that writes down the touches it gets, as "began", "moved", ...
class TouchLogView : public ui::View {
public:
    static std::shared_ptr<TouchLogView> create(const ui::Rect& frame) {
        // The constructor is protected, out of reach of make_shared, hence the plain new.
        return std::shared_ptr<TouchLogView>(new TouchLogView(frame));
    }

    void touchesBegan(const ui::Touches&, const ui::Event&) override { log.push_back("began"); }
    void touchesMoved(const ui::Touches&, const ui::Event&) override {
        // A run of moves is logged once: began, moved, moved, ended reads "began", "moved",
        // "ended".
        if (log.empty() || log.back() != "moved")
            log.push_back("moved");
    }
    void touchesEnded(const ui::Touches&, const ui::Event&) override { log.push_back("ended"); }
    void touchesCancelled(const ui::Touches&, const ui::Event&) override { log.push_back("cancelled"); }

    std::vector<std::string> log;

protected:
    using View::View;
};

} // namespace zqtest
