#pragma once

#include "app/richtext/ZQCEmojiTable.h"

#include "platform/base/Singleton.h"

#include <optional>
#include <string>
#include <string_view>

// The emoticon kind table: an emoticon's resource name to its kind, "gif" for
// animated ones, which play the bundle's GIF of that name: the bundle's
// "emojiType" over the built-in emoticons ("png"). The rich-text layer builds
// emoticons only for names found here.
class ZQCEmojiInfo : public base::Singleton<ZQCEmojiInfo> {
public:
    std::optional<std::string> getEmojiType(std::string_view name) { return table_.find(name); }
    bool emjiIsExitWithName(std::string_view name) { return getEmojiType(name).has_value(); }

    void setTableForTesting(ZQCEmojiTable::Entries types) { table_.setEntriesForTesting(std::move(types)); }

private:
    friend class base::Singleton<ZQCEmojiInfo>;
    ZQCEmojiInfo() = default;
    static ZQCEmojiTable::Entries builtInTypes();

    ZQCEmojiTable table_{"emojiType", builtInTypes()};
};
