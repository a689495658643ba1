/*
 * Looks up texts in a table made of two layers: the built-in entries given at construction and the
 * bundle's JSON file laid over them on first use. It also builds those built-in layers from
 * ZQCBuiltinEmoticons, one from name to picture key and one from picture key to kind. A file that
 * cannot be used leaves the built-in layer as it is.
 */
#include "app/richtext/ZQCEmojiTable.h"

#include "app/richtext/ZQCBuiltinEmoticons.h"
#include "app/richtext/ZQCEmojiInfo.h"
#include "app/richtext/ZQCZQCEmojiChange.h"

#include "app/utils/ZQCMainBundle.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

namespace {

constexpr uint64_t kMaxEmojiTableBytes = 1 << 20;

ZQCEmojiTable::Entries readEmojiTable(std::string_view name) {
    ZQCEmojiTable::Entries table;
    auto path = ZQCMainBundle::pathForResource(name, "json");
    if (!path)
        return table;
    auto bytes = base::FileManager::readFile(*path, kMaxEmojiTableBytes);
    if (!bytes.ok())
        return table;
    const base::Value parsed =
        base::Json::parse(std::string_view(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size()));
    auto dict = parsed.dictionary();
    if (!dict)
        return table;
    // Values read as key-path texts do: a number as its whole-number text.
    for (const auto& [key, value] : *dict) {
        // The number 12 is kept as "12". A null, an array or an object is skipped, so a built-in
        // entry under that key stays.
        if (const std::string* text = value.string())
            table.emplace(key, *text);
        else if (value.isNumber())
            table.emplace(key, std::to_string(value.int64Value()));
    }
    return table;
}

} // namespace

void ZQCEmojiTable::loadOnce() {
    std::call_once(loaded_, [this] {
        // Read before locking, so the mutex is not held during file access. insert_or_assign
        // matters below: with emplace, a built-in "png" would win over the file's "gif" for the
        // same key.
        auto entries = readEmojiTable(resource_);
        std::lock_guard lock(mutex_);
        // The bundle's table is in force: it says which emoticons animate.
        for (auto& [key, value] : entries)
            entries_.insert_or_assign(key, std::move(value));
    });
}

std::optional<std::string> ZQCEmojiTable::find(std::string_view key) {
    // Names are read as "/"-separated key paths, which a flat table never
    // holds.
    if (key.find('/') != std::string_view::npos)
        return std::nullopt;
    loadOnce();
    std::lock_guard lock(mutex_);
    auto found = entries_.find(key);
    if (found == entries_.end())
        return std::nullopt;
    return found->second;
}

void ZQCEmojiTable::setEntriesForTesting(Entries entries) {
    // Loads first, so that a later find cannot lay the bundle's entries over the test ones.
    loadOnce();
    std::lock_guard lock(mutex_);
    entries_ = std::move(entries);
}

ZQCEmojiTable::Entries ZQCZQCEmojiChange::builtInFaces() {
    ZQCEmojiTable::Entries faces;
    // The second name of the first table gives "哈哈" to "image_editoricon2". Should a name occur
    // twice, emplace keeps the first.
    for (const auto& entry : ZQCBuiltinEmoticons::all())
        faces.emplace(entry.name, entry.key);
    return faces;
}

ZQCEmojiTable::Entries ZQCEmojiInfo::builtInTypes() {
    ZQCEmojiTable::Entries types;
    for (const auto& entry : ZQCBuiltinEmoticons::all())
        types.emplace(entry.key, "png");
    return types;
}
