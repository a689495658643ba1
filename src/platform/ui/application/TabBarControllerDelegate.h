#pragma once

namespace ui {

class TabBarController;
class ViewController;

// Hears the user's tab choices; programmatic selection is not reported.
class TabBarControllerDelegate {
public:
    virtual ~TabBarControllerDelegate() = default;

    // Answering false leaves the selection as it is.
    virtual bool tabBarControllerShouldSelect(TabBarController& /*controller*/, ViewController& /*selected*/) {
        return true;
    }
    virtual void tabBarControllerDidSelect(TabBarController& /*controller*/, ViewController& /*selected*/) {}
};

} // namespace ui
