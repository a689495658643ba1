#pragma once

#include "mxp/core/MXPSingleton.h"

#include "platform/base/Value.h"

#include <memory>
#include <string>

namespace ui {
class NavigationController;
class ViewController;
} // namespace ui

// Shares from other applications into a forum: builds the share page (the
// edit page when the share names its forum, else the forum chooser) and
// presents it in a navigation controller of its own over the main one, at
// once or, before login or while the main screens do not exist yet, later.
// It closes the page when the share succeeded (then opens the forum) or the
// application goes to the background. Main thread.
class ZQCShareModel : public MXPSingleton<ZQCShareModel> {
public:
    // The one direction: sharing into a forum.
    static constexpr int kShareToForum = 1;
    static constexpr double kPushDelay = 1;

    // The page for the share, or none for another direction.
    std::shared_ptr<ui::ViewController> creatShareVC(int direction, const std::shared_ptr<base::Dictionary>& param);
    void pushShareVC(const std::shared_ptr<ui::NavigationController>& navigation, int direction,
                     const std::shared_ptr<base::Dictionary>& param);
    // Keeps the page and where to show it for startPush().
    void pushShareVCManual(const std::shared_ptr<ui::NavigationController>& navigation, int direction,
                           const std::shared_ptr<base::Dictionary>& param);
    void setSchemeDirect(int direction, const std::shared_ptr<base::Dictionary>& param);
    bool canPushShare() const { return manualNav_ && manualVC_; }
    // A second later: presents a page that waits with its navigation
    // controller; then forgets both either way.
    void startPush();
    void dismissCurrentNav();
    // The forum shared into, or none.
    void handleShareSuccess(const std::shared_ptr<std::string>& forum);

    const std::shared_ptr<ui::NavigationController>& currentNav() const { return currentNav_; }
    const std::shared_ptr<ui::NavigationController>& manualNav() const { return manualNav_; }
    const std::shared_ptr<ui::ViewController>& manualVC() const { return manualVC_; }

    void resetForTesting();

private:
    friend class MXPSingleton<ZQCShareModel>;
    ZQCShareModel();

    void present(const std::shared_ptr<ui::NavigationController>& over,
                 const std::shared_ptr<ui::ViewController>& page);

    std::shared_ptr<void> observerOwner_;
    std::shared_ptr<ui::NavigationController> currentNav_;
    std::shared_ptr<ui::NavigationController> manualNav_;
    std::shared_ptr<ui::ViewController> manualVC_;
};
