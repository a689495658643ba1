/*
 * Tracks the process's windows by weak reference, so listing a window does not keep it alive. List
 * order is showing order: add() appends, bringToFront() moves a window to the end, and
 * visibleWindowsFrontToBack() turns that order and the levels into a front-first list. The key
 * window is held apart from this order.
 */
#include "platform/ui/view/WindowList.h"

#include "platform/ui/view/Window.h"

#include "platform/base/NotificationCenter.h"

#include <algorithm>

namespace ui {

void WindowList::prune() {
    // Dead entries are erased only when a window is added; until then windows() skips them.
    std::erase_if(windows_, [](const std::weak_ptr<Window>& window) { return window.expired(); });
}

std::vector<std::shared_ptr<Window>> WindowList::windows() const {
    std::vector<std::shared_ptr<Window>> alive;
    for (const auto& weak : windows_) {
        if (auto window = weak.lock())
            alive.push_back(std::move(window));
    }
    return alive;
}

std::vector<std::shared_ptr<Window>> WindowList::visibleWindowsFrontToBack() const {
    std::vector<std::shared_ptr<Window>> visible;
    for (auto& window : windows()) {
        if (!window->isHidden())
            visible.push_back(std::move(window));
    }
    // The list keeps showing order (last shown last); reverse it first so the
    // stable sort keeps the last shown in front within a level.
    std::reverse(visible.begin(), visible.end());
    // With A at level 0, B at 2000 and C at 0 shown in that order, the reversed C, B, A becomes B,
    // C, A.
    std::stable_sort(visible.begin(), visible.end(),
                     [](const auto& a, const auto& b) { return a->windowLevel() > b->windowLevel(); });
    return visible;
}

void WindowList::add(const std::shared_ptr<Window>& window) {
    prune();
    windows_.push_back(window);
}

void WindowList::bringToFront(const Window& window) {
    auto found = std::find_if(windows_.begin(), windows_.end(),
                              [&](const std::weak_ptr<Window>& weak) { return weak.lock().get() == &window; });
    if (found == windows_.end())
        return;
    auto weak = *found;
    windows_.erase(found);
    windows_.push_back(std::move(weak));
}

void WindowList::setKeyWindow(const std::shared_ptr<Window>& window) {
    auto previous = key_.lock();
    if (previous == window)
        return;
    // The new key is stored before the callbacks, so keyWindow() already answers with it inside
    // resignKeyWindow(). Null clears the key and stops after that call.
    key_ = window;
    if (previous)
        previous->resignKeyWindow();
    if (!window)
        return;
    window->becomeKeyWindow();
    base::NotificationCenter::defaultCenter().post(Window::kDidBecomeKeyNotification, window);
}

} // namespace ui
