/*
 * Works out one identifier per app home from four sources, in falling rank: the own defaults
 * record, the file of an earlier version, the identifier held by the largest number of slots, and
 * a newly made one. Text from the first three has to pass isIdentifier before it is used. The
 * record is then published in a free slot when no slot carries this application's uid. value()
 * runs all this under a lock and keeps the answer for the life of the process.
 */
#include "app/database/SharedDeviceIdentifier.h"

#include "platform/base/AppHome.h"
#include "platform/base/Archive.h"
#include "platform/base/Clock.h"
#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Random.h"
#include "platform/base/StringFormat.h"
#include "platform/base/UserDefaults.h"
#include "platform/services/NamedPasteboards.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace {

constexpr size_t kIdentifierLength = 40;

std::optional<std::string> textIn(const base::Dictionary& dict, std::string_view key) {
    const base::Value* value = dict.find(key);
    if (!value || !value->string())
        return std::nullopt;
    return *value->string();
}

// The identifier an earlier version kept in a private file, when it is one.
std::optional<std::string> carriedOverIdentifier() {
    auto file = base::AppHome::current()->library() / SharedDeviceIdentifier::kFileName;
    auto stored = base::FileManager::readFile(file, kIdentifierLength);
    if (!stored.ok())
        return std::nullopt;
    std::string text(stored.value().begin(), stored.value().end());
    return SharedDeviceIdentifier::isIdentifier(text) ? std::optional(text) : std::nullopt;
}

std::string workOutIdentifier() {
    auto& defaults = base::UserDefaults::standard();
    auto local = defaults.dictionary(SharedDeviceIdentifier::kLocalRecordKey);
    // Working on a copy keeps the later changes to the record out of the dictionary the defaults
    // handed over.
    local = local ? local->copy() : nullptr;
    bool changed = false;
    std::optional<std::string> ownId = local ? textIn(*local, "OpenUDID") : std::nullopt;
    if (ownId && !SharedDeviceIdentifier::isIdentifier(*ownId))
        ownId.reset();
    // An earlier version's own copy counts as this application's.
    std::optional<std::string> carried = ownId ? std::nullopt : carriedOverIdentifier();
    std::optional<std::string> appUid = local ? textIn(*local, "OpenUDID_appUID") : std::nullopt;

    auto pasteboards = services::NamedPasteboards::shared();
    std::map<std::string, int> held;
    std::vector<std::string> heldOrder;
    std::optional<std::string> freeSlot;
    bool ownSlotFound = false;
    for (int slot = 0; slot < SharedDeviceIdentifier::kSlotCount; ++slot) {
        std::string name = SharedDeviceIdentifier::kSlotPrefix + std::to_string(slot);
        std::optional<std::string> id;
        if (pasteboards->exists(name)) {
            auto data = pasteboards->dataForType(name, SharedDeviceIdentifier::kPasteboardType);
            auto record = data ? SharedDeviceIdentifier::decodeSlotRecord(*data) : nullptr;
            if (record) {
                id = textIn(*record, "OpenUDID");
                // A slot is recognised as this application's by its uid, not by its identifier,
                // which several applications hold in common.
                if (appUid && textIn(*record, "OpenUDID_appUID") == appUid)
                    ownSlotFound = true;
            }
        }
        // Slots holding A, B, B leave held with A at 1 and B at 2, and heldOrder as A, B. The
        // vector is needed because the map sorts by text and forgets which identifier came first.
        // A pasteboard that exists but holds no well-formed identifier counts as free, just like a
        // missing one, and the first such slot is remembered.
        if (id && SharedDeviceIdentifier::isIdentifier(*id)) {
            if (held[*id]++ == 0)
                heldOrder.push_back(*id);
        } else if (!freeSlot) {
            freeSlot = name;
        }
    }

    std::string identifier;
    if (ownId) {
        identifier = *ownId;
    } else if (carried) {
        identifier = *carried;
    } else if (!heldOrder.empty()) {
        // Ties go to the identifier seen first.
        identifier = *std::max_element(heldOrder.begin(), heldOrder.end(),
                                       [&](const auto& a, const auto& b) { return held[a] < held[b]; });
    } else {
        identifier = SharedDeviceIdentifier::makeIdentifier();
    }
    // A missing or malformed own id replaces the whole record, not just the one field. Once it is
    // saved, later launches take the first branch above and no longer read the earlier file.
    if (!ownId) {
        local = base::Dictionary::create({{"OpenUDID", base::Value(identifier)},
                                          {"OpenUDID_appUID", base::Value(base::randomUuidString())},
                                          {"OpenUDID_createdTS", base::Value(base::Clock::current().now())}});
        changed = true;
    }
    // The slot name is set before the record is archived, so the published copy and the own record
    // both carry it. If the pasteboard cannot be created the record stays without the name, and a
    // later launch can try again.
    if (freeSlot && !ownSlotFound && pasteboards->create(*freeSlot).ok()) {
        local->set("OpenUDID_slot", *freeSlot);
        if (auto archived = base::Archive::encode(base::Value(local)); archived.ok())
            (void)pasteboards->setData(*freeSlot, SharedDeviceIdentifier::kPasteboardType, archived.value());
        changed = true;
    }
    if (changed) {
        (void)defaults.setObject(SharedDeviceIdentifier::kLocalRecordKey, base::Value(local));
        defaults.synchronize();
    }
    return identifier;
}

} // namespace

bool SharedDeviceIdentifier::isIdentifier(std::string_view text) {
    return text.size() == kIdentifierLength && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::shared_ptr<base::Dictionary> SharedDeviceIdentifier::decodeSlotRecord(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxRecordBytes)
        return nullptr;
    const base::Value archive = base::Archive::decode(bytes);
    auto decoded = archive.dictionary();
    if (!decoded)
        return nullptr;
    auto record = base::Dictionary::create();
    for (const auto& [key, value] : *decoded) {
        if (value.isString() || value.isDate())
            record->set(key, value);
    }
    return record;
}

// The 32 digits of the MD5 and the 8 digits of 4 random bytes add up to the 40 that isIdentifier
// requires.
std::string SharedDeviceIdentifier::makeIdentifier() {
    std::string uuid = base::randomUuidString();
    std::transform(uuid.begin(), uuid.end(), uuid.begin(), [](unsigned char c) { return std::toupper(c); });
    auto random = base::randomBytes(4);
    return base::md5Hex(uuid) + base::hexText(random);
}

std::optional<std::string> SharedDeviceIdentifier::value() {
    static std::mutex mutex;
    static std::map<std::string, std::string> byHome;
    // The lock is held while the identifier is worked out, so two threads calling for the first
    // time cannot each make a different one.
    std::lock_guard lock(mutex);
    std::string home = base::AppHome::current()->root().string();
    if (auto found = byHome.find(home); found != byHome.end())
        return found->second;
    std::string identifier = workOutIdentifier();
    byHome[home] = identifier;
    return identifier;
}
