#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>

namespace ui {
class ViewController;
}

// A question to the thread page on top of a stack, sent on the message bus:
// 3001003 its forum name (answer "forumName"), 3001005 whether the user may
// post there (answer "pbCanSendContent" "0" when not) and 3001007 its
// navigation buttons on or off ("enable" in `dataInfo`, no answer). The page
// is carried weakly: a question about a page that has gone is answered by
// nobody.
class ZQCPbQueryMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kForumNameCommand = 3001003;
    static constexpr int64_t kCanPostCommand = 3001005;
    static constexpr int64_t kNavigationButtonsCommand = 3001007;
    static constexpr const char* kForumNameKey = "forumName";
    static constexpr const char* kCanSendContentKey = "pbCanSendContent";
    static constexpr const char* kEnableKey = "enable";

    static std::shared_ptr<ZQCPbQueryMessageDataConfig>
    buildWithPBViewController(const std::shared_ptr<ui::ViewController>& pbViewController,
                              std::shared_ptr<base::Dictionary> dataInfo = nullptr);

    std::weak_ptr<ui::ViewController> pbViewController;

    BASE_OBJECT(ZQCPbQueryMessageDataConfig, ZQCBaseMessageDataConfig)
};
