#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// One font offered for signature tails, as the font list keeps it: each
// field under a key of its own name.
class ZQCFontInfo : public base::Object {
public:
    std::optional<std::string> fontID;
    std::optional<std::string> fontShowName;
    std::optional<std::string> fontFileName;
    std::optional<std::string> fontFamilyName;
    double fontDefaultSize = 0;
    bool isDefaultFont = false;
    std::optional<std::string> fontURL;
    bool isDownloaded = false;
    int64_t fontFileSize = 0;
    std::optional<std::string> fontThumbPath;
    double fontThumbWidth = 0;
    double fontThumbHeight = 0;

    // Nothing for a value that is not a dictionary.
    static std::shared_ptr<ZQCFontInfo> fromDictionary(const base::Value& value);
    std::shared_ptr<base::Dictionary> dictionary() const;

    BASE_OBJECT(ZQCFontInfo, base::Object)
};
