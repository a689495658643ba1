#pragma once

#include "app/messageconfig/ZQCBaseMessageDataConfig.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ui {
class ViewController;
}

// The parameters that open the new-thread composer, sent with kOpenCommand.
// Made with make_shared and filled through the setters; there is no build
// operation.
class ZQCSendThreadMessageDataConfig : public ZQCBaseMessageDataConfig {
public:
    static constexpr int64_t kOpenCommand = 3000035;

    void setFid(std::optional<std::string> fid, std::optional<std::string> fname, std::optional<std::string> zqs);
    void setPostPrefix(std::optional<base::Number> hasPrefix, std::optional<base::Number> mode,
                       std::optional<std::string> type, std::optional<std::string> text);
    void setBubbleUrl(std::optional<std::string> url, std::optional<std::string> format,
                      std::optional<std::string> endTime);

    std::weak_ptr<ui::ViewController> fatherViewController; // not kept alive by the object
    std::optional<std::string> fID;
    std::optional<std::string> fName;
    // The posting token; kept in memory only.
    std::optional<std::string> ZQSStr;
    std::optional<base::Number> isHasPrefix;
    std::optional<base::Number> prefixMode;
    std::optional<std::string> prefixText;
    std::optional<std::string> prefixType;
    std::optional<std::string> bubbleUrl;
    std::optional<std::string> bubbleFormat;
    std::optional<std::string> bubbleEndTime;
    bool enabledSendVoiceThread = false;
    std::optional<std::string> canSendVoiceThreadTips;
    bool isUsingTail = false;

    BASE_OBJECT(ZQCSendThreadMessageDataConfig, ZQCBaseMessageDataConfig, fID, fName, isHasPrefix, prefixMode,
                prefixText, prefixType, bubbleUrl, bubbleFormat, bubbleEndTime, enabledSendVoiceThread,
                canSendVoiceThreadTips, isUsingTail)
};
