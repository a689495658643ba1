/*
 * Converts a font entry to and from the dictionary in which the font list is stored. Both
 * directions spell out the same keys, so a new field has to be added to both or it is lost at the
 * next save. Reading is lenient: unusable text becomes an empty optional and an unusable size 0,
 * and only a value that is no dictionary at all yields no font.
 */
#include "app/themes/ZQCFontInfo.h"

namespace {

std::optional<std::string> text(const base::Dictionary& fields, const char* key) {
    const auto value = fields.get(key);
    if (const auto* string = value.string())
        return *string;
    return std::nullopt;
}

double number(const base::Dictionary& fields, const char* key) {
    const auto value = fields.get(key);
    // Anything but a real number counts as 0, so a size stored as text is not converted.
    return value.isNumber() ? value.doubleValue() : 0;
}

} // namespace

std::shared_ptr<ZQCFontInfo> ZQCFontInfo::fromDictionary(const base::Value& value) {
    const auto fields = value.dictionary();
    if (!fields)
        return nullptr;
    auto info = std::make_shared<ZQCFontInfo>();
    info->fontID = text(*fields, "fontID");
    info->fontShowName = text(*fields, "fontShowName");
    info->fontFileName = text(*fields, "fontFileName");
    info->fontFamilyName = text(*fields, "fontFamilyName");
    info->fontDefaultSize = number(*fields, "fontDefaultSize");
    info->isDefaultFont = fields->get("isDefaultFont").boolValue();
    info->fontURL = text(*fields, "fontURL");
    info->isDownloaded = fields->get("isDownloaded").boolValue();
    info->fontFileSize = fields->get("fontFileSize").int64Value();
    info->fontThumbPath = text(*fields, "fontThumbPath");
    info->fontThumbWidth = number(*fields, "fontThumbWidth");
    info->fontThumbHeight = number(*fields, "fontThumbHeight");
    return info;
}

std::shared_ptr<base::Dictionary> ZQCFontInfo::dictionary() const {
    auto fields = base::Dictionary::create();
    // Text that is not set leaves its key out, so it reads back as unset and stays distinct from
    // an empty string. Numbers and flags are written in every case.
    auto put = [&](const char* key, const std::optional<std::string>& value) {
        if (value)
            fields->set(key, base::Value(*value));
    };
    put("fontID", fontID);
    put("fontShowName", fontShowName);
    put("fontFileName", fontFileName);
    put("fontFamilyName", fontFamilyName);
    fields->set("fontDefaultSize", fontDefaultSize);
    fields->set("isDefaultFont", isDefaultFont);
    put("fontURL", fontURL);
    fields->set("isDownloaded", isDownloaded);
    fields->set("fontFileSize", fontFileSize);
    put("fontThumbPath", fontThumbPath);
    fields->set("fontThumbWidth", fontThumbWidth);
    fields->set("fontThumbHeight", fontThumbHeight);
    return fields;
}
