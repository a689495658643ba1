/*
 * Shows one of several child screens above a tab bar and keeps the bar's highlight, the selected
 * index and the visible view in step. Taps come in through the listener to userSelected(), which
 * consults the delegate; selection from code goes straight to select(), so the delegate hears
 * nothing of it. Both paths end in showSelected(), which swaps the views and sends the appearance
 * calls. selectedIndex_ points into the children_ list of the base class, so the two must change
 * together. Before the view is loaded a selection is only recorded, and loadView() places the
 * screen later.
 */
#include "platform/ui/application/TabBarController.h"

#include "platform/ui/application/NavigationController.h"
#include "platform/ui/application/TabBar.h"
#include "platform/ui/application/TabBarControllerDelegate.h"
#include "platform/ui/application/TabBarDelegate.h"
#include "platform/ui/application/TabBarItem.h"
#include "platform/ui/view/View.h"

#include <algorithm>

namespace ui {

// Turns the bar's taps into the controller's user selection.
class TabBarController::BarListener final : public TabBarDelegate {
public:
    explicit BarListener(TabBarController& owner) : owner_(owner) {}

    // The question and the report share one lookup; false only asks, true carries the selection
    // out.
    bool tabBarShouldSelectItem(TabBar&, TabBarItem& item) override { return owner_.userSelected(item, false); }
    void tabBarDidSelectItem(TabBar&, TabBarItem& item) override { owner_.userSelected(item, true); }

private:
    // A plain reference, because the controller owns the listener and a shared pointer back would
    // keep both alive for ever.
    TabBarController& owner_;
};

std::shared_ptr<TabBarController> TabBarController::create() {
    return std::shared_ptr<TabBarController>(new TabBarController);
}

TabBarController::TabBarController() : tabBar_(TabBar::create()), barListener_(std::make_shared<BarListener>(*this)) {
    tabBar_->setDelegate(barListener_);
}

TabBarController::~TabBarController() = default;

void TabBarController::loadView() {
    ViewController::loadView();
    // The base call has set the view by now, so view() returns it instead of starting another
    // load.
    auto root = view();
    tabBar_->setFrame(Rect(0, root->bounds().size.height - TabBar::defaultHeight(), root->bounds().size.width,
                           TabBar::defaultHeight()));
    root->addSubview(tabBar_);
    // A selection made before loading got no further than the index, because showSelected() stops
    // without a view; its screen is put in place here.
    if (auto selected = selectedViewController()) {
        auto childView = selected->view();
        childView->setFrame(contentFrame());
        root->insertSubviewBelow(childView, tabBar_);
    }
}

// Needs a loaded view. With bounds of 320 by 480 and a bar 50 high the result is 320 by 430; with
// the bar hidden it is the full 480.
Rect TabBarController::contentFrame() const {
    const auto& bounds = viewIfLoaded()->bounds();
    auto barHeight = tabBar_->isHidden() ? 0 : tabBar_->frame().size.height;
    return Rect(0, 0, bounds.size.width, bounds.size.height - barHeight);
}

void TabBarController::layoutChildViews() {
    // Checks that the child's view is loaded, so that a layout pass never triggers loading.
    if (auto selected = selectedViewController(); selected && selected->isViewLoaded())
        selected->viewIfLoaded()->setFrame(contentFrame());
}

std::shared_ptr<ViewController> TabBarController::selectedViewController() const {
    // kNoSelection is the largest size_t, so it fails this test like any index past the end and
    // gives null.
    return selectedIndex_ < viewControllers().size() ? viewControllers()[selectedIndex_] : nullptr;
}

void TabBarController::setSelectedViewController(const std::shared_ptr<ViewController>& controller) {
    auto found = std::find(viewControllers().begin(), viewControllers().end(), controller);
    if (found != viewControllers().end())
        select(static_cast<size_t>(found - viewControllers().begin()));
}

void TabBarController::setSelectedIndex(size_t index) {
    if (index < viewControllers().size())
        select(index);
}

// The index must be within the children, since the new selection is dereferenced below; the
// callers check that.
void TabBarController::select(size_t index) {
    if (index == selectedIndex_)
        return;
    // Read before the index moves, or the screen to be replaced could no longer be found.
    auto previous = selectedViewController();
    selectedIndex_ = index;
    tabBar_->setSelectedItem(selectedViewController()->tabBarItem());
    showSelected(previous);
}

void TabBarController::showSelected(const std::shared_ptr<ViewController>& previous) {
    auto selected = selectedViewController();
    if (previous == selected || !isViewLoaded())
        return;
    // The appearance hooks run foreign code that may drop the last other reference to this
    // controller.
    auto protector = sharedController();
    // Taken once, so each begin is matched by its end even if a hook changes the state. While the
    // controller is off screen only the views are swapped; the new child hears its calls when the
    // controller itself appears.
    const bool onScreen = appearanceState() == AppearanceState::Appeared;
    if (onScreen) {
        if (previous)
            previous->beginAppearanceTransition(false, false);
        if (selected)
            selected->beginAppearanceTransition(true, false);
    }
    // The view hierarchy changes between the will-calls and the did-calls.
    if (previous && previous->isViewLoaded())
        previous->viewIfLoaded()->removeFromSuperview();
    if (selected) {
        auto childView = selected->view();
        childView->setFrame(contentFrame());
        viewIfLoaded()->insertSubviewBelow(childView, tabBar_);
    }
    if (onScreen) {
        if (previous)
            previous->endAppearanceTransition();
        if (selected)
            selected->endAppearanceTransition();
    }
}

void TabBarController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool) {
    // Without nulls and repeats each screen has exactly one index, and the searches below are
    // unambiguous.
    controllers = distinct(std::move(controllers));
    // Must come before children_ changes, because selectedIndex_ still refers to the old list.
    auto previous = selectedViewController();
    auto protector = sharedController();

    // A copy, since removing a child from its parent erases it from children_ during the loop.
    auto leaving = viewControllers();
    std::erase_if(leaving, [&](const auto& child) {
        return std::find(controllers.begin(), controllers.end(), child) != controllers.end();
    });
    for (const auto& child : leaving) {
        child->willMoveToParentViewController(nullptr);
        // The selected screen's view stays for now; showSelected() takes it out after
        // will-disappear has been sent.
        if (child != previous && child->isViewLoaded())
            child->viewIfLoaded()->removeFromSuperview();
        child->removeFromParentViewController();
    }
    std::vector<std::shared_ptr<ViewController>> arriving;
    for (const auto& child : controllers) {
        if (child->parentViewController().get() == this)
            continue;
        // Appends at the end, so the order can be wrong until the list is assigned below: from A,
        // B to C, B the children pass through B, C.
        addChildViewController(child);
        arriving.push_back(child);
    }
    // The children in the order given.
    children_ = controllers;

    std::vector<std::shared_ptr<TabBarItem>> items;
    for (const auto& child : controllers)
        items.push_back(child->tabBarItem());
    tabBar_->setItems(std::move(items));

    // With A, B, C and C selected at 2, a new list C, D moves the index to 0, and showSelected()
    // then finds the same screen and leaves its view alone. A null previous is never found, so the
    // first screen gets selected.
    auto kept = std::find(controllers.begin(), controllers.end(), previous);
    if (kept != controllers.end())
        selectedIndex_ = static_cast<size_t>(kept - controllers.begin());
    else
        selectedIndex_ = controllers.empty() ? kNoSelection : 0;
    tabBar_->setSelectedItem(selectedViewController() ? selectedViewController()->tabBarItem() : nullptr);
    showSelected(previous);

    // Sent last, once the list, the bar and the selection are settled, and only to screens that
    // were not children before.
    for (const auto& child : arriving)
        child->didMoveToParentViewController(protector);
}

bool TabBarController::userSelected(TabBarItem& item, bool commit) {
    auto found = std::find_if(viewControllers().begin(), viewControllers().end(),
                              [&](const auto& child) { return child->tabBarItem().get() == &item; });
    // An item that belongs to none of the children is refused.
    if (found == viewControllers().end())
        return false;
    auto protector = sharedController();
    auto chosen = *found;
    auto delegate = delegate_.lock();
    if (!commit)
        return !delegate || delegate->tabBarControllerShouldSelect(*this, *chosen);

    // The selected tab was tapped again, so no view is swapped, but the delegate is still told
    // below.
    if (chosen == selectedViewController()) {
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(chosen))
            navigation->popToRootViewController(true);
    } else {
        select(static_cast<size_t>(found - viewControllers().begin()));
    }
    // Told after the switch, so the delegate already sees the new selectedIndex().
    if (delegate)
        delegate->tabBarControllerDidSelect(*this, *chosen);
    return true;
}

} // namespace ui
