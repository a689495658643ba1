#pragma once

#include "app/items/ZQCAntiStatItem.h"
#include "app/items/ZQCBaseItem.h"

#include <memory>
#include <optional>
#include <string>

// The answer to a reply post ("/c/c/post/add"): the new post's and thread's
// ids, the success texts, a verification code the server asks for, and the
// account's posting restrictions. A refused post still fills the error
// number and text.
class ZQCPbReplyItem : public ZQCBaseItem {
public:
    std::optional<std::string> errorCode;
    std::optional<std::string> errorMsg;
    std::optional<std::string> vCodeUrl;
    std::optional<std::string> vCodeMD5;
    std::optional<std::string> pid;
    std::optional<std::string> tid;
    std::optional<std::string> msg;
    std::optional<std::string> pre_msg;
    std::optional<std::string> color_msg;
    std::shared_ptr<ZQCAntiStatItem> antiStat;

    BASE_MAPPING_RULES({
        {"errorCode", "error_code"},
        {"errorMsg", "error_msg"},
        {"msg", "msg"},
        {"pre_msg", "pre_msg"},
        {"color_msg", "color_msg"},
        {"vCodeUrl", "info/vcode_pic_url"},
        {"vCodeMD5", "info/vcode_md5"},
        {"pid", "pid"},
        {"tid", "tid"},
        {"antiStat", "anti_stat"},
    })
    BASE_OBJECT(ZQCPbReplyItem, ZQCBaseItem, errorCode, errorMsg, vCodeUrl, vCodeMD5, pid, tid, msg, pre_msg, color_msg,
                antiStat)
};
