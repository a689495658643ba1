#include "platform/services/KeychainItemArchive.h"

#include "platform/base/Archive.h"

namespace services::KeychainItemArchive {

namespace {

constexpr int64_t kVersion = 1;
constexpr int64_t kLastAccessibility = static_cast<int64_t>(KeychainAccessibility::AlwaysThisDeviceOnly);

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

} // namespace services::KeychainItemArchive
