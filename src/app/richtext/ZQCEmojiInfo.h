#pragma once

#include "platform/base/Singleton.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

// The emoticon tables of the chat screens' resources: "emojiType" maps an
// emoticon's resource name to its kind ("gif" for animated ones), and
// "ZQCFaceList" maps a face name written between "#(" and ")" to its resource
// name. Both are JSON objects of texts in the resource bundle, read on first
// use; the rich-text layer builds only for names found here.
class ZQCEmojiInfo : public base::Singleton<ZQCEmojiInfo> {
public:
    std::optional<std::string> getEmojiType(std::string_view name);
    bool emjiIsExitWithName(std::string_view name);
    std::optional<std::string> emojiResourceNameForFace(std::string_view face);

    void setTablesForTesting(std::map<std::string, std::string, std::less<>> types,
                             std::map<std::string, std::string, std::less<>> faces);

private:
    friend class base::Singleton<ZQCEmojiInfo>;
    ZQCEmojiInfo() = default;
    void loadOnce();

    std::once_flag loaded_;
    std::mutex mutex_;
    std::map<std::string, std::string, std::less<>> types_;
    std::map<std::string, std::string, std::less<>> faces_;
};
