#pragma once

#include "mxp/core/storage/MXPStorageProtocolInner.h"
#include "platform/base/Result.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace ui {
class Image;
}

// Domain of the storage's own errors; the message is under the error's
// localized-description key.
inline constexpr const char* kMXPStorageErrorDomain = "com.nuvex.mxp";
// The code of a stored value that fails its check: it reads as missing, with
// this error.
inline constexpr int64_t kMXPStorageErrorDamaged = -2;

// Engine types: files, or the shared SQLite file (any other value at
// creation; the class-level clean takes exactly 1).
enum : int32_t { kMXPStorageTypeFile = 0, kMXPStorageTypeSqlite = 1 };

// The tag in front of every stored value: 4 bytes, little-endian.
enum MXPStorageValueType : uint32_t {
    kMXPStorageValueData = 1,
    kMXPStorageValueArray = 2,
    kMXPStorageValueDictionary = 3,
    kMXPStorageValueString = 4,
    kMXPStorageValueImage = 5,
    kMXPStorageValueCoding = 6,
};

// The framework's persistent key-value store of one namespace, on the file or
// the SQLite engine. Every operation has a synchronous form, run on the disk
// queue of MXPStorageQueues, and an asynchronous form whose body runs on the
// asynchronous queue and whose non-empty handler then runs on the main
// queue; asynchronous operations finish, and their handlers run, in the
// order they were issued. A value that is absent reads as nothing, without
// an error.
class MXPStorage {
public:
    using StatusHandler = std::function<void(base::Status)>;
    using DataHandler = std::function<void(base::Result<std::optional<base::Data>>)>;
    // Found exactly when the result holds a value.
    using ObjectHandler = std::function<void(base::Result<base::Value>)>;

    MXPStorage(std::string nameSpace, int32_t type);
    // A storage over an engine of the caller's.
    MXPStorage(std::string nameSpace, std::shared_ptr<MXPStorageProtocolInner> engine);

    const std::string& nameSpace() const { return nameSpace_; }
    const std::shared_ptr<MXPStorageProtocolInner>& storageInnerEngine() const { return engine_; }

    // On the caller's thread.
    bool isObjectForKeyExist(const std::string& key) const;
    static base::Error createError(std::string message, int64_t code);

    // Raw bytes.
    base::Result<std::optional<base::Data>> dataForKey(const std::string& key) const;
    base::Status setData(std::span<const uint8_t> data, const std::string& key) const;
    base::Status removeDataForKey(const std::string& key) const;
    void dataForKey(const std::string& key, DataHandler handler) const;
    void setData(base::Data data, const std::string& key, StatusHandler handler) const;
    void removeObjectForKey(const std::string& key, StatusHandler handler) const;

    // Tagged values: the tag, then the payload.
    base::Status setObject(std::span<const uint8_t> payload, const std::string& key, uint32_t type) const;
    void setObject(base::Data payload, const std::string& key, uint32_t type, StatusHandler handler) const;
    // The payload decoded by its tag; nothing for fewer than 4 bytes or an
    // unknown tag. Typed loads return this as it is, whatever the tag.
    base::Result<base::Value> objectForKey(const std::string& key) const;
    void objectForKey(const std::string& key, ObjectHandler handler) const;

    base::Result<base::Value> loadDataForKey(const std::string& key) const;
    void loadDataForKey(const std::string& key, ObjectHandler handler) const;
    base::Status saveData(std::span<const uint8_t> data, const std::string& key) const;
    void saveData(base::Data data, const std::string& key, StatusHandler handler) const;

    base::Result<base::Value> loadArrayForKey(const std::string& key) const;
    void loadArrayForKey(const std::string& key, ObjectHandler handler) const;
    base::Status saveArray(const std::shared_ptr<base::Array>& array, const std::string& key) const;
    void saveArray(const std::shared_ptr<base::Array>& array, const std::string& key, StatusHandler handler) const;

    base::Result<base::Value> loadDictionaryForKey(const std::string& key) const;
    void loadDictionaryForKey(const std::string& key, ObjectHandler handler) const;
    base::Status saveDictionary(const std::shared_ptr<base::Dictionary>& dict, const std::string& key) const;
    void saveDictionary(const std::shared_ptr<base::Dictionary>& dict, const std::string& key,
                        StatusHandler handler) const;

    base::Result<base::Value> loadStringForKey(const std::string& key) const;
    void loadStringForKey(const std::string& key, ObjectHandler handler) const;
    base::Status saveString(std::string_view text, const std::string& key) const;
    void saveString(std::string_view text, const std::string& key, StatusHandler handler) const;

    // Images are kept as JPEG bytes at full quality and read back as an
    // MXPImageObject.
    base::Result<base::Value> loadImageForKey(const std::string& key) const;
    void loadImageForKey(const std::string& key, ObjectHandler handler) const;
    base::Status saveImage(const std::shared_ptr<const ui::Image>& image, const std::string& key) const;
    // Written before the call returns; only the handler waits its turn.
    void saveImage(const std::shared_ptr<const ui::Image>& image, const std::string& key, StatusHandler handler) const;

    // Archived values: anything an archive can hold, objects included when
    // their class supports coding. Anything else is refused (code -1) and
    // leaves the key as it was.
    base::Result<base::Value> loadCodingObject(const std::string& key) const;
    void loadCodingForKey(const std::string& key, ObjectHandler handler) const;
    base::Status saveCodingObject(const base::Value& object, const std::string& key) const;
    // A refused object hears so at once, on the caller's thread.
    void saveCodingObject(const base::Value& object, const std::string& key, StatusHandler handler) const;

    // Payload decoders; nothing for bytes they cannot read.
    static base::Value parseArrayObject(std::span<const uint8_t> payload);
    static base::Value parseDictionaryObject(std::span<const uint8_t> payload);
    static base::Value parseStringObject(std::span<const uint8_t> payload);
    static base::Value parseImageObject(std::span<const uint8_t> payload);
    static base::Value parseCodingObject(std::span<const uint8_t> payload);

    // Removes a namespace's values: its folder (type 0) or its table's rows
    // (type 1); any other type fails.
    static base::Status cleanNameSpace(const std::string& nameSpace, int32_t type);
    static void cleanNameSpace(const std::string& nameSpace, int32_t type, StatusHandler handler);
    // Type 0 starts the file expiry sweep and returns; other types do nothing.
    static void cleanExpiredFiles(const std::string& nameSpace, int32_t type, std::optional<double> expire);
    static bool addSkipBackupAttributeToItemAtURL(std::string_view path);

private:
    std::string nameSpace_;
    std::shared_ptr<MXPStorageProtocolInner> engine_;
};
