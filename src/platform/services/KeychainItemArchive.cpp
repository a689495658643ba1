#include "platform/services/KeychainItemArchive.h"

#include "platform/base/Archive.h"
#include "platform/base/SealedBox.h"

#include <algorithm>
#include <cstring>

namespace services::KeychainItemArchive {

namespace {

constexpr int64_t kVersion = 1;
constexpr int64_t kLastAccessibility = static_cast<int64_t>(KeychainAccessibility::AlwaysThisDeviceOnly);
// A sealed item file starts with these; an earlier version's starts with the
// archive's own magic.
constexpr uint8_t kSealedMagic[] = {'Z', 'Q', 'K', 'S', 1};
constexpr uint8_t kArchiveMagic[] = {'Z', 'Q', 'A', 'R'};

template <size_t N> bool startsWith(std::span<const uint8_t> bytes, const uint8_t (&prefix)[N]) {
    return bytes.size() >= N && std::memcmp(bytes.data(), prefix, N) == 0;
}

// What the seal authenticates besides the archive: the format and the file.
base::Data sealContext(std::string_view fileName) {
    base::Data context(std::begin(kSealedMagic), std::end(kSealedMagic));
    context.insert(context.end(), fileName.begin(), fileName.end());
    return context;
}

} // namespace

base::Result<base::Data> encode(const KeychainItem& item) {
    auto archive = base::Dictionary::create({
        {"version", kVersion},
        {"agrp", item.accessGroup},
        {"svce", item.service},
        {"acct", item.account},
        {"pdmn", static_cast<int64_t>(item.accessible)},
        {"cdat", item.creationDate},
        {"mdat", item.modificationDate},
        {"v_Data", item.data},
    });
    if (item.generic)
        archive->set("gena", *item.generic);
    return base::Archive::encode(archive);
}

std::optional<KeychainItem> decode(std::span<const uint8_t> bytes) {
    const base::Value decoded = base::Archive::decode(bytes);
    auto archive = decoded.dictionary();
    if (!archive || archive->get("version").int64Value() != kVersion)
        return std::nullopt;
    auto group = archive->get("agrp");
    auto service = archive->get("svce");
    auto account = archive->get("acct");
    auto accessible = archive->get("pdmn");
    auto created = archive->get("cdat").date();
    auto modified = archive->get("mdat").date();
    auto data = archive->get("v_Data");
    auto generic = archive->get("gena");
    if (!group.string() || !service.string() || !account.string() || !accessible.isInt() || !created || !modified ||
        !data.data() || (generic.hasValue() && !generic.data()))
        return std::nullopt;
    if (accessible.int64Value() < 0 || accessible.int64Value() > kLastAccessibility)
        return std::nullopt;

    KeychainItem item;
    item.accessGroup = *group.string();
    item.service = *service.string();
    item.account = *account.string();
    if (generic.data())
        item.generic = *generic.data();
    item.accessible = static_cast<KeychainAccessibility>(accessible.int64Value());
    item.creationDate = *created;
    item.modificationDate = *modified;
    item.data = *data.data();
    return item;
}

base::Result<base::Data> seal(const KeychainItem& item, std::span<const uint8_t> key, std::string_view fileName) {
    BASE_TRY_ASSIGN(auto archive, encode(item));
    auto box = base::SealedBox::seal(key, archive, sealContext(fileName));
    if (!box)
        return base::Error::make(base::Error::kIo, "keychain item not sealed");
    base::Data bytes(std::begin(kSealedMagic), std::end(kSealedMagic));
    bytes.insert(bytes.end(), box->begin(), box->end());
    return bytes;
}

Opened open(std::span<const uint8_t> bytes, std::span<const uint8_t> key, std::string_view fileName) {
    if (startsWith(bytes, kArchiveMagic))
        return {decode(bytes), true};
    if (!startsWith(bytes, kSealedMagic))
        return {};
    auto archive = base::SealedBox::open(key, bytes.subspan(sizeof kSealedMagic), sealContext(fileName));
    if (!archive)
        return {};
    return {decode(*archive), false};
}

} // namespace services::KeychainItemArchive
