#pragma once

#include "app/uifoundation/ZQCSlideBackViewController.h"

#include <memory>

namespace ui {
class ImageView;
class NavigationController;
} // namespace ui

// The help screen behind the no-network bar's details button: one picture
// explaining how to switch the network on.
class ZQCInternetSetupViewController : public ZQCSlideBackViewController {
public:
    static constexpr const char* kTitle = "未连接到互联网";

    static std::shared_ptr<ZQCInternetSetupViewController> create();
    // Pushes a new one, animated; nothing without a navigation controller.
    static void pushInternetSetupViewController(const std::shared_ptr<ui::NavigationController>& navigation);

    const std::shared_ptr<ui::ImageView>& setupImageView() const { return setupImageView_; }

    void viewDidLoad() override;

protected:
    ZQCInternetSetupViewController() = default;

private:
    std::shared_ptr<ui::ImageView> setupImageView_;
};
