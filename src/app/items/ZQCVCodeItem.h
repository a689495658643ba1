#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Value.h"

#include <memory>
#include <optional>
#include <string>

// The verification code a write may ask for: whether one is needed, its picture
// and the values sent back with the answer.
class ZQCVCodeItem : public ZQCBaseItem {
public:
    std::optional<std::string> needVCode;
    std::optional<std::string> vCodePicUrl;
    std::optional<std::string> vCodeMd5;
    std::optional<std::string> vCodeType;

    BASE_MAPPING_RULES({
        {"needVCode", "need_vcode"},
        {"vCodePicUrl", "vcode_pic_url"},
        {"vCodeMd5", "vcode_md5"},
        {"vCodeType", "vcode_type"},
    })
    BASE_OBJECT(ZQCVCodeItem, ZQCBaseItem, needVCode, vCodePicUrl, vCodeMd5, vCodeType)
};
