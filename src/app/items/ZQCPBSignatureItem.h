#pragma once

#include "app/items/ZQCIMBaseMessageItem.h"

#include <memory>
#include <optional>
#include <string>

// The author's signature shown under a floor.
class ZQCPBSignatureItem : public ZQCIMBaseMessageItem {
public:
    std::optional<std::string> signatureID;
    std::optional<std::string> fontKeyName;
    // Hexadecimal colour of the text.
    std::optional<std::string> fontColor;
    std::shared_ptr<base::Array> contentArray;

    BASE_MAPPING_RULES({
        {"signatureID", "signature_id"},
        {"fontKeyName", "fontKeyName"},
        {"fontColor", "fontColor"},
        {"contentArray", "content"},
    })
    BASE_OBJECT(ZQCPBSignatureItem, ZQCIMBaseMessageItem, signatureID, fontKeyName, fontColor, contentArray)
};
