#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class NavigationController;
}

// The thread page's opening options, copied by value into its parameters.
struct PBConfig {
    // Statistics source tag; the record owns its copy.
    std::optional<std::string> stType;
    // View-mode flags of the thread page: 1 ascending, 2 thread starter
    // only, 4 descending; 0 is read as 1.
    int64_t pbViewMode = 1;
    // Opened from the forum page.
    bool isFrsGoin = false;
    // 0 not on top, 1 on top, 2 on top by a member.
    int32_t topPostFlag = 0;
    bool isLivePost = false;
    bool isFinePost = false;
    bool isTopNoticePost = false;
    // Opened from the forum's hot-thread list.
    bool isHotGoin = false;
};

// The default options: ascending, everything else off.
inline constexpr int64_t kDefaultPBViewMode = 1;
extern const PBConfig defaultPBConfig;
// A copy of defaultPBConfig for the caller to fill.
PBConfig clonePBDefaultConfig();

// What the thread page needs to open: where to push it, which thread (and
// post) to show and with which options. Sent with kOpenCommand.
class ZQCPbMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000002;

    using ZQCBaseMessageDataConfig::buildWithNavigationController;
    // Without options (nullptr) the object carries the default ones.
    static std::shared_ptr<ZQCPbMessageDataConfig>
    buildWithNavigationController(const std::shared_ptr<ui::NavigationController>& navigation,
                                  std::optional<std::string> themeID, std::optional<std::string> postID,
                                  const PBConfig* pbConfig = nullptr);
    // Opens the thread's page with the default options: the parameters of
    // the thread, without a post, sent with kOpenCommand.
    static void openThread(const std::shared_ptr<ui::NavigationController>& navigation, std::string themeID);

    std::optional<std::string> themeID;
    std::optional<std::string> postID;
    PBConfig pbConfig;

    BASE_OBJECT(ZQCPbMessageDataConfig, ZQCBaseMessageDataConfig, themeID, postID)
};
