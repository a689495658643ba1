#pragma once

#include "platform/base/Singleton.h"

#include <memory>
#include <vector>

namespace ui {

class Window;

// Every window of the process, weakly, and which one is key.
class WindowList : private base::Singleton<WindowList> {
public:
    static WindowList& shared() { return *sharedInstance(); }

    // Living windows, oldest first.
    std::vector<std::shared_ptr<Window>> windows() const;
    // Shown windows, the one in front first: higher levels first, and within
    // a level the one shown last.
    std::vector<std::shared_ptr<Window>> visibleWindowsFrontToBack() const;
    std::shared_ptr<Window> keyWindow() const { return key_.lock(); }

    using base::Singleton<WindowList>::resetForTesting;

private:
    friend class Window;
    friend class base::Singleton<WindowList>;
    WindowList() = default;

    void add(const std::shared_ptr<Window>& window);
    // Moves `window` in front of the others of its level.
    void bringToFront(const Window& window);
    void setKeyWindow(const std::shared_ptr<Window>& window);
    void prune();

    std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> key_;
};

} // namespace ui
