#pragma once

#include "app/richtext/ZQCEmojiTable.h"

#include "platform/base/Singleton.h"

#include <optional>
#include <string>
#include <string_view>

// The face-code table: a face name, as written between "#(" and ")", to its
// emoticon's resource name: the bundle's "ZQCFaceList" over the built-in
// emoticons.
class ZQCZQCEmojiChange : public base::Singleton<ZQCZQCEmojiChange> {
public:
    std::optional<std::string> emojiResourceNameForFace(std::string_view face) { return table_.find(face); }

    void setTableForTesting(ZQCEmojiTable::Entries faces) { table_.setEntriesForTesting(std::move(faces)); }

private:
    friend class base::Singleton<ZQCZQCEmojiChange>;
    ZQCZQCEmojiChange() = default;
    static ZQCEmojiTable::Entries builtInFaces();

    ZQCEmojiTable table_{"ZQCFaceList", builtInFaces()};
};
