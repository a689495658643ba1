#pragma once

#include "platform/ui/application/ViewController.h"

#include <cstddef>
#include <limits>
#include <memory>
#include <vector>

namespace ui {

class TabBar;
class TabBarControllerDelegate;

// Screens side by side behind a tab bar; one is shown at a time.
//
// Switching tabs, by the user or in code, while the controller is on screen
// tells the screen leaving will-disappear, the one coming will-appear, then
// did-disappear and did-appear, without animation. A tap on a tab asks the
// delegate first and reports the choice after; a tap on the selected tab
// when it holds a navigation controller pops that to its root. All tabs are
// shown however many there are.
class TabBarController : public ViewController {
public:
    static constexpr size_t kNoSelection = std::numeric_limits<size_t>::max();

    static std::shared_ptr<TabBarController> create();
    ~TabBarController() override;

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return childViewControllers(); }
    // Keeps the selected screen when it is still among them, else selects
    // the first.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);

    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
    // kNoSelection without tabs.
    size_t selectedIndex() const { return selectedIndex_; }
    // An index past the end changes nothing.
    void setSelectedIndex(size_t index);

    const std::shared_ptr<TabBar>& tabBar() const { return tabBar_; }

    std::shared_ptr<TabBarControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TabBarControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    void loadView() override;

protected:
    TabBarController();

    void layoutChildViews() override;

private:
    class BarListener;

    void select(size_t index);
    // Puts the selected screen's view in place of `previous`'s, with the
    // appearance calls when the controller is on screen.
    void showSelected(const std::shared_ptr<ViewController>& previous);
    Rect contentFrame() const;
    bool userSelected(TabBarItem& item, bool commit);

    std::shared_ptr<TabBar> tabBar_;
    std::shared_ptr<BarListener> barListener_;
    size_t selectedIndex_ = kNoSelection;
    std::weak_ptr<TabBarControllerDelegate> delegate_;
};

} // namespace ui
