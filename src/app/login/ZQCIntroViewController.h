#pragma once

#include "app/uifoundation/ZQCBaseViewController.h"

#include "platform/ui/lists/ScrollViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCPageControl;

namespace ui {
class Image;
class NavigationController;
class ScrollView;
} // namespace ui

// The four pictures a user swipes through once after installation, pushed
// over the tab bar. They end in the forced login page held underneath (with
// login) or leave and run a completion (without login). Whether they were
// shown lives in the namespaced defaults ("ZQCIntroViewController",
// "FirstIntro").
class ZQCIntroViewController final : public ZQCBaseViewController, public ui::ScrollViewDelegate {
public:
    static constexpr const char* kConfigNamespace = "ZQCIntroViewController";
    static constexpr const char* kFirstIntroKey = "FirstIntro";
    static constexpr int kPageCount = 4;
    static constexpr double kEndDelay = 0.5;
    static constexpr double kPopAfterLoginDelay = 0.5;

    using Completion = std::function<void()>;
    // The forced login page: made for the pages' navigation controller (held
    // under the pictures), or opened on it directly once the pages were shown.
    struct ForceLoginPages {
        std::function<std::shared_ptr<ui::ViewController>(const std::shared_ptr<ui::NavigationController>&)> make;
        std::function<void(const std::shared_ptr<ui::NavigationController>&, bool animated)> show;
    };
    // The forced login page unless replaced; empty pages bring it back.
    static void setForceLoginPages(ForceLoginPages pages);

    static std::shared_ptr<ZQCIntroViewController> create();
    static void showIntroLoginNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                                   bool animated);
    static void showIntroNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                              bool animated);
    static void showIntroNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                              Completion completion, bool animated);
    static void showIntroNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                              bool animated, bool needLogin, Completion completion);
    // True the first time it is asked after installation (the marker is
    // stored then), false ever after.
    static bool isFirstIntro();
    // The picture of page 1 to 4; nothing for another index.
    static std::shared_ptr<const ui::Image> getGuideImageAtIndex(int index);
    // Its key: "guidepage" + "_ipad" on a pad + the index.
    static std::optional<std::string> guideImageKeyAtIndex(int index, bool pad);

    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ZQCPageControl>& pageIndicator() const { return pageIndicator_; }
    const std::shared_ptr<ui::ViewController>& loginViewController() const { return loginViewController_; }
    bool needLogin() const { return needLogin_; }

    void popOut();

    void didScroll(ui::ScrollView& scrollView) override;
    void didEndDragging(ui::ScrollView& scrollView, bool willDecelerate) override;
    void didEndDecelerating(ui::ScrollView& scrollView) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    ZQCIntroViewController() = default;
    void handleAccoutInfoUpdatingNotification();
    void scheduleEndIfOnLastPage();
    void endIntro();

    std::weak_ptr<ui::NavigationController> navController_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ZQCPageControl> pageIndicator_;
    std::shared_ptr<ui::ViewController> loginViewController_;
    bool needLogin_ = false;
    Completion completionBlock_;
};
