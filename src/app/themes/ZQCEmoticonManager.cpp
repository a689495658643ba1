/*
 * Turns pack ids into folders and files under the Library folder and keeps the list of downloaded
 * packs in one archived record file. Reading runs from the record file into pack values, and from
 * a pack's map.txt into emoticon objects that combine both sources. Each per-pack path starts at
 * emoticonPackPathWithPackId, so an id that childOf turns down yields no path in the other
 * look-ups either. Nothing is cached: each call goes to the disk again, and a change to the record
 * means reading the whole list, editing it and writing it back.
 */
#include "app/themes/ZQCEmoticonManager.h"

#include "app/media/ZQCPathComponents.h"
#include "app/themes/ZQCEmoticonInfo.h"

#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/FileManager.h"
#include "platform/base/Utf16.h"
#include "platform/base/Value.h"

#include <algorithm>
#include <system_error>

std::filesystem::path ZQCEmoticonManager::emoticonPacksPath() {
    return base::AppHome::current()->library() / "ZQCEmoticonRoot" / "ZQCEmoticonPacks";
}

std::optional<std::filesystem::path>
ZQCEmoticonManager::emoticonPackPathWithPackId(const std::optional<std::string>& packId) {
    if (!packId)
        return std::nullopt;
    return ZQCPathComponents::childOf(emoticonPacksPath(), *packId);
}

// Stricter than the folder look-ups, which take whatever childOf accepts: "007" passes, while
// "12a" and an id of 20 digits fail.
bool ZQCEmoticonManager::isPackId(const std::optional<std::string>& packId) {
    return packId && !packId->empty() && packId->size() <= 19 &&
           std::all_of(packId->begin(), packId->end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool ZQCEmoticonManager::hasEmoticonPackWithId(const std::optional<std::string>& packId) {
    auto folder = emoticonPackPathWithPackId(packId);
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be examined counts as not
    // installed. Only the folder's presence is tested, not its contents or its record.
    return folder && std::filesystem::is_directory(*folder, error);
}

namespace {

// 1 << 20 is 1,048,576 bytes; both limits are handed to readFile, which bounds what is loaded into
// memory.
constexpr uint64_t kMaxRecordFileBytes = 1 << 20;
constexpr uint64_t kMaxMapBytes = 1 << 20;

std::filesystem::path recordFilePath() {
    return base::AppHome::current()->library() / "ZQCEmoticonRoot" / "ZQCEmoticonPackResource.plist";
}

// A value that is not a string gives nothing instead of failing the record, so a partly filled
// record still loads.
std::optional<std::string> recordText(const base::Dictionary& record, std::string_view key) {
    const base::Value& value = record.lookup(key);
    if (const std::string* text = value.string())
        return *text;
    return std::nullopt;
}

// Confines the path in two steps: the id must name a child of the packs folder, then the name a
// child of that pack's folder. Either step may give nothing.
std::optional<std::filesystem::path> packFile(const std::optional<std::string>& packId, const std::string& name) {
    auto folder = ZQCEmoticonManager::emoticonPackPathWithPackId(packId);
    if (!folder)
        return std::nullopt;
    return ZQCPathComponents::childOf(*folder, name);
}

} // namespace

std::vector<ZQCEmoticonPackInfo> ZQCEmoticonManager::downloadedEmoticon() {
    std::vector<ZQCEmoticonPackInfo> packs;
    auto bytes = base::FileManager::readFile(recordFilePath(), kMaxRecordFileBytes);
    if (!bytes.ok())
        return packs;
    const base::Value root = base::Archive::decode(bytes.value());
    const base::Array* records = root.arrayView();
    if (!records)
        return packs;
    for (const base::Value& element : *records) {
        // An element that is not a dictionary is skipped, so one bad record does not lose the
        // others.
        const base::Dictionary* record = element.dictionaryView();
        if (!record)
            continue;
        ZQCEmoticonPackInfo pack;
        pack.packId = recordText(*record, "packId");
        pack.packName = recordText(*record, "packName");
        pack.width = record->lookup("width").doubleValue();
        pack.height = record->lookup("height").doubleValue();
        pack.count = static_cast<int32_t>(record->lookup("count").doubleValue());
        packs.push_back(std::move(pack));
    }
    return packs;
}

// Replaces the whole file, so a pack missing from the given list is forgotten; callers pass the
// full list.
bool ZQCEmoticonManager::writeDownloadedEmoticon(const std::vector<ZQCEmoticonPackInfo>& packs) {
    auto records = base::Array::create();
    for (const auto& pack : packs) {
        auto record = base::Dictionary::create();
        record->set("packId", base::Value(pack.packId));
        record->set("packName", base::Value(pack.packName));
        record->set("width", base::Value(pack.width));
        record->set("height", base::Value(pack.height));
        // A double holds each int32_t value exactly, so the count comes back unchanged through the
        // cast in downloadedEmoticon.
        record->set("count", base::Value(static_cast<double>(pack.count)));
        records->add(base::Value(record));
    }
    auto encoded = base::Archive::encode(base::Value(records));
    if (!encoded.ok())
        return false;
    // The error is not examined here: without the folder the write below fails, and that result is
    // what the caller gets.
    std::error_code error;
    std::filesystem::create_directories(recordFilePath().parent_path(), error);
    return base::FileManager::writeFileAtomically(recordFilePath(), encoded.value()).ok();
}

std::optional<std::filesystem::path>
ZQCEmoticonManager::panelPathWithEmoticonPackId(const std::optional<std::string>& packId) {
    return packFile(packId, "panel.png");
}

std::optional<std::filesystem::path>
ZQCEmoticonManager::panelMomoPathWithEmoticonPackId(const std::optional<std::string>& packId) {
    return packFile(packId, "panel_momo.png");
}

std::optional<std::filesystem::path>
ZQCEmoticonManager::pathWithEmoticonPackId(const std::optional<std::string>& packId, const std::string& name,
                                           bool gif) {
    // For the name "smile" this gives "d_smile.gif", or "s_smile.png" when gif is false. The file
    // itself may be absent; only the path is formed.
    return packFile(packId, (gif ? "d_" : "s_") + name + (gif ? ".gif" : ".png"));
}

std::vector<std::shared_ptr<ZQCEmoticonInfo>>
ZQCEmoticonManager::emoticonListWithPackId(const std::optional<std::string>& packId) {
    std::vector<std::shared_ptr<ZQCEmoticonInfo>> list;
    if (!hasEmoticonPackWithId(packId))
        return list;
    auto map = packFile(packId, "map.txt");
    if (!map)
        return list;
    auto bytes = base::FileManager::readFile(*map, kMaxMapBytes);
    if (!bytes.ok())
        return list;
    const std::string_view text(reinterpret_cast<const char*>(bytes.value().data()), bytes.value().size());
    // Titles are handed on as text, so a map with invalid UTF-8 is rejected as a whole.
    if (!base::isValidUtf8(text))
        return list;
    // Name and size come from the record file, not from the folder. A pack that has a folder but
    // no record is still listed, with no pack name and a width and height of 0.
    ZQCEmoticonPackInfo pack;
    for (const auto& recorded : downloadedEmoticon())
        if (recorded.packId == packId) {
            pack = recorded;
            break;
        }
    size_t start = 0;
    // The comparison admits start == size, which substr allows. With "a=b\n" the second pass
    // starts at 4, sees an empty line, skips it for want of "=" and moves start to 5, which ends
    // the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        const size_t equals = line.find('=');
        // A line counts only with exactly one "=": "a=b" is taken, "a" and "a=b=c" are skipped.
        if (equals == std::string_view::npos || line.find('=', equals + 1) != std::string_view::npos)
            continue;
        const std::string name(line.substr(equals + 1));
        auto info = std::make_shared<ZQCEmoticonInfo>();
        info->emotionTitle = std::string(line.substr(0, equals));
        // Each path is set on its own, so a name that childOf refuses leaves the path empty while
        // the emoticon keeps its title and its place in the list.
        if (auto path = pathWithEmoticonPackId(packId, name, true))
            info->dynamicPath = path->string();
        if (auto path = pathWithEmoticonPackId(packId, name, false))
            info->staticPath = path->string();
        info->emotionPackId = packId;
        info->emotionPackName = pack.packName;
        info->width = pack.width;
        info->height = pack.height;
        list.push_back(std::move(info));
    }
    return list;
}
