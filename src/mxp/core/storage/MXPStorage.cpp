#include "mxp/core/storage/MXPStorage.h"

#include <array>

#include "mxp/core/storage/MXPStorageFileInner.h"
#include "mxp/core/storage/MXPStorageQueues.h"
#include "mxp/core/storage/MXPStorageSqliteInner.h"

namespace {

using Engine = std::shared_ptr<MXPStorageProtocolInner>;
using DataResult = base::Result<std::optional<base::Data>>;

constexpr size_t kTagSize = 4;

// The bodies below capture the engine, not the storage object, so an
// operation still finishes when its storage has been dropped.

DataResult readBytes(const Engine& engine, const std::string& key) {
    return MXPStorageQueues::onDiskQueue([&] { return engine->loadObjectForKey(key); });
}

base::Status writeBytes(const Engine& engine, std::span<const uint8_t> bytes, const std::string& key) {
    return MXPStorageQueues::onDiskQueue([&] { return engine->saveObject(bytes, key); });
}

base::Status removeBytes(const Engine& engine, const std::string& key) {
    return MXPStorageQueues::onDiskQueue([&] { return engine->removeObjectForKey(key); });
}

base::Data tagged(std::span<const uint8_t> payload, uint32_t type) {
    base::Data bytes;
    bytes.reserve(kTagSize + payload.size());
    for (size_t i = 0; i < kTagSize; ++i)
        bytes.push_back(static_cast<uint8_t>(type >> (8 * i)));
    bytes.insert(bytes.end(), payload.begin(), payload.end());
    return bytes;
}

base::Value decodePayload(uint32_t type, std::span<const uint8_t> payload) {
    switch (type) {
    case kMXPStorageValueData:
        return base::Data(payload.begin(), payload.end());
    case kMXPStorageValueArray:
        return MXPStorage::parseArrayObject(payload);
    case kMXPStorageValueDictionary:
        return MXPStorage::parseDictionaryObject(payload);
    case kMXPStorageValueString:
        return MXPStorage::parseStringObject(payload);
    case kMXPStorageValueImage:
        return MXPStorage::parseImageObject(payload);
    case kMXPStorageValueCoding:
        return MXPStorage::parseCodingObject(payload);
    default:
        return {};
    }
}

// The tag and the payload are read to their own places, so a data payload
// becomes the value without another copy.
base::Result<base::Value> readObject(const Engine& engine, const std::string& key) {
    std::array<uint8_t, kTagSize> tag{};
    BASE_TRY_ASSIGN(auto payload, MXPStorageQueues::onDiskQueue([&] { return engine->loadObjectAfterHead(key, tag); }));
    if (!payload)
        return base::Value();
    uint32_t type = 0;
    for (size_t i = 0; i < kTagSize; ++i)
        type |= uint32_t{tag[i]} << (8 * i);
    if (type == kMXPStorageValueData)
        return base::Value(std::move(*payload));
    return decodePayload(type, *payload);
}

Engine makeEngine(const std::string& nameSpace, int32_t type) {
    if (type == kMXPStorageTypeFile)
        return std::make_shared<MXPStorageFileInner>(nameSpace);
    return std::make_shared<MXPStorageSqliteInner>(nameSpace);
}

} // namespace

MXPStorage::MXPStorage(std::string nameSpace, int32_t type)
    : nameSpace_(std::move(nameSpace)), engine_(makeEngine(nameSpace_, type)) {
}

MXPStorage::MXPStorage(std::string nameSpace, std::shared_ptr<MXPStorageProtocolInner> engine)
    : nameSpace_(std::move(nameSpace)), engine_(std::move(engine)) {
}

bool MXPStorage::isObjectForKeyExist(const std::string& key) const {
    return engine_->existObjectForKey(key);
}

base::Error MXPStorage::createError(std::string message, int64_t code) {
    auto userInfo = base::Dictionary::create({{base::Error::kLocalizedDescriptionKey, std::move(message)}});
    return base::Error(kMXPStorageErrorDomain, code, std::move(userInfo));
}

base::Result<std::optional<base::Data>> MXPStorage::dataForKey(const std::string& key) const {
    return readBytes(engine_, key);
}

base::Status MXPStorage::setData(std::span<const uint8_t> data, const std::string& key) const {
    return writeBytes(engine_, data, key);
}

base::Status MXPStorage::removeDataForKey(const std::string& key) const {
    return removeBytes(engine_, key);
}

void MXPStorage::dataForKey(const std::string& key, DataHandler handler) const {
    MXPStorageQueues::runAsync<DataResult>([engine = engine_, key] { return readBytes(engine, key); },
                                           std::move(handler));
}

void MXPStorage::setData(base::Data data, const std::string& key, StatusHandler handler) const {
    MXPStorageQueues::runAsync<base::Status>(
        [engine = engine_, data = std::move(data), key] { return writeBytes(engine, data, key); }, std::move(handler));
}

void MXPStorage::removeObjectForKey(const std::string& key, StatusHandler handler) const {
    MXPStorageQueues::runAsync<base::Status>([engine = engine_, key] { return removeBytes(engine, key); },
                                             std::move(handler));
}

base::Status MXPStorage::setObject(std::span<const uint8_t> payload, const std::string& key, uint32_t type) const {
    return writeBytes(engine_, tagged(payload, type), key);
}

void MXPStorage::setObject(base::Data payload, const std::string& key, uint32_t type, StatusHandler handler) const {
    setData(tagged(payload, type), key, std::move(handler));
}

base::Result<base::Value> MXPStorage::objectForKey(const std::string& key) const {
    return readObject(engine_, key);
}

void MXPStorage::objectForKey(const std::string& key, ObjectHandler handler) const {
    MXPStorageQueues::runAsync<base::Result<base::Value>>([engine = engine_, key] { return readObject(engine, key); },
                                                          std::move(handler));
}
