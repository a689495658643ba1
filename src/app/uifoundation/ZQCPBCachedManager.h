#pragma once

#include "mxp/core/MXPSingleton.h"

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// Keeps the last thread page alive after the user has left it, so opening
// the same thread again pushes that very page with what it had loaded, and
// remembers whether its reply keyboard was up. Holds at most one page.
// Main thread only.
class ZQCPBCachedManager : public MXPSingleton<ZQCPBCachedManager> {
public:
    // The class a cached page must be, by its registered name.
    static constexpr const char* kPBViewControllerClass = "ZQCPBViewController";

    // Keeps `screen` under `threadID` when it is a thread page, replacing the
    // earlier pair; anything else is ignored.
    void cachePB(const std::shared_ptr<ui::ViewController>& screen, std::shared_ptr<const std::string> threadID);
    // The cached page when `threadID` is the very id object it was cached
    // under (the thread page keeps the object it was opened with); otherwise
    // nothing, and the keyboard state is forgotten.
    std::shared_ptr<ui::ViewController> pbCachedWithThreadID(const std::shared_ptr<const std::string>& threadID);
    // Only while a page is cached.
    void cachePBKeyBoardState(bool appeared);
    void cleanCachedPB();

    const std::shared_ptr<ui::ViewController>& cachedPB() const { return cachedPB_; }
    void setCachedPB(std::shared_ptr<ui::ViewController> screen) { cachedPB_ = std::move(screen); }
    const std::shared_ptr<const std::string>& threadID() const { return threadID_; }
    bool keyBoardAppear() const { return keyBoardAppear_; }

    void resetForTesting() { cleanCachedPB(); }

private:
    friend class MXPSingleton<ZQCPBCachedManager>;
    ZQCPBCachedManager() = default;

    std::shared_ptr<ui::ViewController> cachedPB_;
    std::shared_ptr<const std::string> threadID_;
    bool keyBoardAppear_ = false;
};
