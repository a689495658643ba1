/*
 * Declares the parameter object of the personal page: the user, where the visit came from, a
 * message and two views with an animation flag.
 */
#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
// Declaring the view classes is enough here, because a shared_ptr member may point to an
// incomplete type.
class ImageView;
class View;
} // namespace ui

// The parameters that open a personal page, sent with kOpenCommand.
class ZQCPersonalMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    // The table in ZQCScreenCommands lists this class under the same number.
    static constexpr int64_t kOpenCommand = 3000004;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    static std::shared_ptr<ZQCPersonalMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> userID, int64_t personalSourceType,
                                  std::optional<std::string> message, std::shared_ptr<ui::ImageView> headerView,
                                  std::shared_ptr<ui::View> superView, bool isAnimation);

    std::optional<std::string> userID;
    int64_t personalSourceType = 0;
    std::optional<std::string> message;
    // Unlike the parent controller of the people picker's parameters, these views are held
    // strongly.
    std::shared_ptr<ui::ImageView> headerView;
    std::shared_ptr<ui::View> superView;
    bool isAnimation = false;

    BASE_OBJECT(ZQCPersonalMessageDataConfig, ZQCBaseMessageDataConfig, userID, personalSourceType, message,
                isAnimation)
};
