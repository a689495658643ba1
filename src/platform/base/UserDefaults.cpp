#include "platform/base/UserDefaults.h"

#include "platform/base/Archive.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaultsJournal.h"

#include <cstdio>
#include <filesystem>
#include <strings.h>

namespace base {
namespace {

// Below this the journal is never compacted: rewriting a small file saves
// nothing.
constexpr uint64_t kCompactFloor = 16 * 1024;

bool isPropertyList(const Value& value, int depth = 0) {
    if (depth > Archive::kMaxDepth)
        return false;
    switch (value.kind()) {
    case Value::Kind::Nothing:
    case Value::Kind::Null:
    case Value::Kind::Object:
        return false;
    case Value::Kind::Array:
        for (const auto& item : *value.array())
            if (!isPropertyList(item, depth + 1))
                return false;
        return true;
    case Value::Kind::Dictionary:
        for (const auto& entry : *value.dictionary())
            if (!isPropertyList(entry.second, depth + 1))
                return false;
        return true;
    default:
        return true;
    }
}

} // namespace

UserDefaults& UserDefaults::standard() {
    // Never destroyed: a destructor at exit would save after the statics a
    // save needs are gone. The host saves at its finish.
    static auto* defaults = new UserDefaults;
    return *defaults;
}

void UserDefaults::openStandard(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    UserDefaults& defaults = standard();
    std::lock_guard lock(defaults.mutex_);
    defaults.loadLocked((std::filesystem::path(folder) / "standard.defaults").string());
}

UserDefaults::UserDefaults(std::string filePath) {
    loadLocked(std::move(filePath));
}

UserDefaults::~UserDefaults() {
    synchronize();
}

void UserDefaults::loadLocked(std::string path) {
    if (!path_.empty())
        synchronizeLocked();
    path_ = std::move(path);
    values_ = Dictionary::create();
    pending_.clear();
    liveSizes_.clear();
    liveSize_ = 0;

    auto contents = UserDefaultsJournal::read(path_);
    for (auto& entry : contents.entries) {
        liveSize_ -= liveSizes_[entry.key];
        if (entry.value.isNothing() || !isPropertyList(entry.value)) {
            liveSizes_.erase(entry.key);
            values_->remove(entry.key);
            continue;
        }
        liveSizes_[entry.key] = entry.recordSize;
        liveSize_ += entry.recordSize;
        values_->set(entry.key, std::move(entry.value));
    }
    fileSize_ = contents.size;
    // A file with no journal in it is replaced only once there is something
    // to save (a copy kept first); a journal of ours with damage or a torn
    // tail is written afresh at the next save.
    rewrite_ = (contents.damaged && contents.size > 0) || contents.tornTail;
    damagedJournal_ = std::move(contents.original);
    damage_ = std::move(contents.damage);
}

Value UserDefaults::object(const std::string& key) const {
    std::lock_guard lock(mutex_);
    return values_->get(key).deepCopy();
}

Status UserDefaults::setObject(const std::string& key, const Value& value) {
    if (value.isNothing()) {
        removeObject(key);
        return okStatus();
    }
    if (!isPropertyList(value))
        return Error::make(Error::kInvalidArgument, "not a property-list value: " + key);
    Value stored = value.deepCopy();
    BASE_TRY_ASSIGN(Data record, UserDefaultsJournal::record(key, stored));
    std::lock_guard lock(mutex_);
    values_->set(key, std::move(stored));
    size_t size = record.size();
    recordLocked(key, std::move(record), size);
    return okStatus();
}

void UserDefaults::removeObject(const std::string& key) {
    auto record = UserDefaultsJournal::record(key, Value());
    std::lock_guard lock(mutex_);
    if (!record || !values_->remove(key))
        return;
    recordLocked(key, std::move(record).value(), 0);
}

void UserDefaults::recordLocked(const std::string& key, Data record, size_t liveSize) {
    liveSize_ -= liveSizes_[key];
    liveSize_ += liveSize;
    if (liveSize)
        liveSizes_[key] = liveSize;
    else
        liveSizes_.erase(key);
    pending_[key] = std::move(record);
}

std::optional<std::string> UserDefaults::string(const std::string& key) const {
    Value value = object(key);
    if (auto* text = value.string())
        return *text;
    if (auto number = value.number())
        return number->stringValue();
    return std::nullopt;
}

std::shared_ptr<Array> UserDefaults::stringArray(const std::string& key) const {
    auto items = array(key);
    if (!items)
        return nullptr;
    for (const auto& item : *items)
        if (!item.isString())
            return nullptr;
    return items;
}

int64_t UserDefaults::integer(const std::string& key) const {
    Value value = object(key);
    if (auto* text = value.string())
        return longLongValue(*text);
    return value.int64Value();
}

double UserDefaults::doubleValue(const std::string& key) const {
    Value value = object(key);
    if (auto* text = value.string())
        return base::doubleValue(*text);
    return value.doubleValue();
}

bool UserDefaults::boolean(const std::string& key) const {
    Value value = object(key);
    if (auto* text = value.string())
        return strcasecmp(text->c_str(), "yes") == 0 || strcasecmp(text->c_str(), "true") == 0 ||
               longLongValue(*text) != 0;
    return value.boolValue();
}

std::optional<Data> UserDefaults::data(const std::string& key) const {
    Value value = object(key);
    if (auto* bytes = value.data())
        return *bytes;
    return std::nullopt;
}

std::shared_ptr<Array> UserDefaults::array(const std::string& key) const {
    const Value value = object(key);
    return value.array();
}

std::shared_ptr<Dictionary> UserDefaults::dictionary(const std::string& key) const {
    const Value value = object(key);
    return value.dictionary();
}

std::shared_ptr<Dictionary> UserDefaults::dictionaryRepresentation() const {
    std::lock_guard lock(mutex_);
    const Value copy = Value(values_).deepCopy();
    return copy.dictionary();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return synchronizeLocked();
}

bool UserDefaults::synchronizeLocked() {
    if (pending_.empty() && !rewrite_)
        return true;
    if (path_.empty())
        return false;
    uint64_t pendingSize = 0;
    for (const auto& [key, record] : pending_)
        pendingSize += record.size();
    uint64_t grown = fileSize_ + pendingSize;
    if (rewrite_ || fileSize_ == 0 ||
        (grown > kCompactFloor && grown > 2 * (liveSize_ + UserDefaultsJournal::header().size())))
        return compactLocked();

    Data batch;
    batch.reserve(pendingSize);
    for (const auto& [key, record] : pending_)
        batch.insert(batch.end(), record.begin(), record.end());
    if (!UserDefaultsJournal::append(path_, batch)) {
        // Part of the batch may have reached the file: start afresh next time.
        rewrite_ = true;
        return false;
    }
    fileSize_ = grown;
    pending_.clear();
    return true;
}

bool UserDefaults::compactLocked() {
    if (!damagedJournal_.empty()) {
        // The rewrite drops what could not be read: keep it first, or keep
        // the file as it is.
        auto copy = UserDefaultsJournal::keepAside(path_, damagedJournal_);
        if (!copy) {
            std::fprintf(stderr, "user defaults: %s is damaged (%s) and is left as it is: %s\n", path_.c_str(),
                         damage_.c_str(), copy.error().localizedDescription().c_str());
            return false;
        }
        std::fprintf(stderr, "user defaults: %s is damaged (%s); kept a copy at %s\n", path_.c_str(), damage_.c_str(),
                     copy.value().c_str());
        damagedJournal_ = Data();
    }
    Data records;
    for (const auto& [key, value] : *values_) {
        auto record = UserDefaultsJournal::record(key, value);
        if (!record)
            return false;
        records.insert(records.end(), record.value().begin(), record.value().end());
    }
    const Data file = UserDefaultsJournal::whole(records);
    if (!UserDefaultsJournal::replace(path_, file))
        return false;
    fileSize_ = file.size();
    pending_.clear();
    rewrite_ = false;
    return true;
}

} // namespace base
