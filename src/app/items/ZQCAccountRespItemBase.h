#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Number.h"

#include <memory>
#include <optional>
#include <string>

// What every account answer of the forum API carries: the error number and
// text, the extra information, the log id, the time and when to try again.
class ZQCAccountRespItemBase : public ZQCBaseItem {
public:
    std::optional<base::Number> errorCode;
    std::optional<std::string> errorMessage;
    std::shared_ptr<base::Array> subInfo;
    std::optional<base::Number> loginId;
    std::optional<base::Number> loginTime;
    std::optional<std::string> retryTime;

    BASE_MAPPING_RULES({
        {"errorCode", "error_code"},
        {"errorMessage", "error_msg"},
        {"subInfo", "info"},
        {"loginId", "logid"},
        {"loginTime", "time"},
        {"retryTime", "retrytime"},
    })
    BASE_OBJECT(ZQCAccountRespItemBase, ZQCBaseItem, errorCode, errorMessage, subInfo, loginId, loginTime, retryTime)
};
