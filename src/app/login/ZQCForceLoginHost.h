#pragma once

#include <memory>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// What the forced login page needs of the application around it. The shell
// installs it (ZQCForceLoginViewController::setHost).
class ZQCForceLoginHost {
public:
    virtual ~ZQCForceLoginHost() = default;
    // The navigation controller that holds the main tab bar.
    virtual std::shared_ptr<ui::NavigationController> forceLoginNavigationController() const = 0;
    // Presents `page` modally over `from`, as the root of a navigation
    // controller of the application's own kind.
    virtual void presentInOwnNavigation(const std::shared_ptr<ui::ViewController>& from,
                                        const std::shared_ptr<ui::ViewController>& page) = 0;
    virtual void enableSideMenu(bool enable) = 0;
    // The main tab bar selects `index` as if it was touched.
    virtual void selectTabFromForceLogin(int index) = 0;
    virtual bool isShowingIntroView() const = 0;
    // The first-start intro overlay.
    virtual void showIntroduceView() = 0;
    // A page under the forced login page that shows nothing a visitor may
    // keep (an unsent composer saves its draft here).
    virtual void leaveForVisitor(ui::ViewController& /*page*/) {}
};
