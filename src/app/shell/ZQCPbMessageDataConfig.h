#pragma once

#include "platform/base/ClassInfo.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
}

// What the thread page needs to open: where to push it and which thread (and
// post) to show. Sent as the parameter object of kOpenCommand on the message
// bus.
class ZQCPbMessageDataConfig : public base::Object {
public:
    static constexpr int64_t kOpenCommand = 3000002;

    static std::shared_ptr<ZQCPbMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation, std::string themeID,
                                  std::optional<std::string> postID);
    // Opens the thread's page with the default options: the parameters of
    // the thread, without a post, sent with kOpenCommand.
    static void openThread(const std::shared_ptr<ui::NavigationController>& navigation, std::string themeID);

    // Not kept alive by the request.
    std::weak_ptr<ui::NavigationController> navigationController;
    std::optional<std::string> themeID;
    std::optional<std::string> postID;

    BASE_OBJECT(ZQCPbMessageDataConfig, base::Object, themeID, postID)
};
