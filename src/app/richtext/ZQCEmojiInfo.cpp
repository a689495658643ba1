/*
 * Answers look-ups of an emoticon's kind and of a face's resource name from two JSON tables in the
 * main bundle. Each look-up first goes through loadOnce, which reads both files a single time, and
 * then searches under mutex_. A file that is missing, unreadable or not a JSON object gives an
 * empty table, so its names are simply not found.
 */
#include "app/richtext/ZQCEmojiInfo.h"

#include "app/utils/ZQCMainBundle.h"

#include "platform/base/FileManager.h"
#include "platform/base/Json.h"

namespace {

constexpr uint64_t kMaxEmojiTableBytes = 1 << 20;

// Entries whose value is not a string are left out. std::less<> lets the look-ups search by
// string_view without building a string.
std::map<std::string, std::string, std::less<>> readEmojiTable(std::string_view name) {
    std::map<std::string, std::string, std::less<>> table;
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
    for (const auto& [key, value] : *dict)
        if (const std::string* text = value.string())
            table.emplace(key, *text);
    return table;
}

} // namespace

void ZQCEmojiInfo::loadOnce() {
    // The files are read before the lock is taken, so mutex_ is held only for the merge. Other
    // first callers wait here until the tables are in place.
    std::call_once(loaded_, [this] {
        auto types = readEmojiTable("emojiType");
        auto faces = readEmojiTable("ZQCFaceList");
        std::lock_guard lock(mutex_);
        types_.merge(types);
        faces_.merge(faces);
    });
}

std::optional<std::string> ZQCEmojiInfo::getEmojiType(std::string_view name) {
    loadOnce();
    std::lock_guard lock(mutex_);
    auto found = types_.find(name);
    if (found == types_.end())
        return std::nullopt;
    // A copy is returned, so it stays valid after the lock is released.
    return found->second;
}

bool ZQCEmojiInfo::emjiIsExitWithName(std::string_view name) {
    return getEmojiType(name).has_value();
}

std::optional<std::string> ZQCEmojiInfo::emojiResourceNameForFace(std::string_view face) {
    loadOnce();
    std::lock_guard lock(mutex_);
    auto found = faces_.find(face);
    if (found == faces_.end())
        return std::nullopt;
    return found->second;
}

void ZQCEmojiInfo::setTablesForTesting(std::map<std::string, std::string, std::less<>> types,
                                       std::map<std::string, std::string, std::less<>> faces) {
    // Loading first uses up the once flag; otherwise a later look-up would merge the bundle's
    // entries into the test tables.
    loadOnce();
    std::lock_guard lock(mutex_);
    types_ = std::move(types);
    faces_ = std::move(faces);
}
