#pragma once

#include "app/items/ZQCBaseItem.h"

#include "platform/base/Number.h"

#include <optional>
#include <string>

// The anti-abuse block of a login answer: the anti-forgery token and the
// verification code the next attempt needs.
class ZQCAntiCheatingItem : public ZQCBaseItem {
public:
    std::optional<std::string> zqs;
    std::optional<base::Number> needVeriCode;
    std::optional<std::string> veriCodeMD5String;
    std::optional<std::string> verifyCodeImgUrl;

    // Each answer brings a fresh token; an archived copy keeps none.
    bool isTransientProperty(std::string_view name) const override { return name == "zqs"; }

    BASE_MAPPING_RULES({
        {"zqs", "zqs"},
        {"needVeriCode", "need_vcode"},
        {"veriCodeMD5String", "vcode_md5"},
        {"verifyCodeImgUrl", "vcode_pic_url"},
    })
    BASE_OBJECT(ZQCAntiCheatingItem, ZQCBaseItem, zqs, needVeriCode, veriCodeMD5String, verifyCodeImgUrl)
};
