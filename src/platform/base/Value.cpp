#include "platform/base/Value.h"

#include "platform/base/Object.h"

#include <algorithm>
#include <cstring>

namespace base {

Value::Value(Number number) {
    switch (number.kind()) {
    case Number::Kind::Bool:
        v_ = number.boolValue();
        break;
    case Number::Kind::Int:
        v_ = number.int64Value();
        break;
    case Number::Kind::Double:
        v_ = number.doubleValue();
        break;
    }
}

Value::Value(std::shared_ptr<Array> value) {
    if (value)
        v_ = std::move(value);
}

Value::Value(std::shared_ptr<Dictionary> value) {
    if (value)
        v_ = std::move(value);
}

Value::Value(std::shared_ptr<Object> value, ObjectTag) {
    if (value)
        v_ = std::move(value);
}

std::optional<Number> Value::number() const {
    switch (kind()) {
    case Kind::Bool:
        return Number(std::get<bool>(v_));
    case Kind::Int:
        return Number(static_cast<long long>(std::get<int64_t>(v_)));
    case Kind::Double:
        return Number(std::get<double>(v_));
    default:
        return std::nullopt;
    }
}

std::optional<Date> Value::date() const {
    if (auto* date = std::get_if<Date>(&v_))
        return *date;
    return std::nullopt;
}

std::shared_ptr<Array> Value::array() const& {
    if (auto* array = std::get_if<std::shared_ptr<Array>>(&v_))
        return *array;
    return nullptr;
}

std::shared_ptr<Dictionary> Value::dictionary() const& {
    if (auto* dictionary = std::get_if<std::shared_ptr<Dictionary>>(&v_))
        return *dictionary;
    return nullptr;
}

std::shared_ptr<Object> Value::object() const& {
    if (auto* object = std::get_if<std::shared_ptr<Object>>(&v_))
        return *object;
    return nullptr;
}

int64_t Value::int64Value() const {
    auto n = number();
    return n ? n->int64Value() : 0;
}

double Value::doubleValue() const {
    auto n = number();
    return n ? n->doubleValue() : 0;
}

bool Value::boolValue() const {
    auto n = number();
    return n && n->boolValue();
}

std::string Value::stringOr(std::string_view fallback) const {
    if (auto* text = string())
        return *text;
    return std::string(fallback);
}

Value Value::copy() const {
    if (auto a = array())
        return a->copy(a->isMutable());
    if (auto d = dictionary())
        return d->copy(d->isMutable());
    return *this;
}

Value Value::deepCopy() const {
    if (auto a = array()) {
        auto result = Array::create(a->isMutable());
        result->reserve(a->count());
        for (const auto& item : *a)
            result->add(item.deepCopy());
        return result;
    }
    if (auto d = dictionary()) {
        auto result = Dictionary::create(d->isMutable());
        result->reserve(d->count());
        for (const auto& [key, item] : *d)
            result->set(key, item.deepCopy());
        return result;
    }
    return *this;
}

bool Value::operator==(const Value& other) const {
    if (isNumber() && other.isNumber())
        return *number() == *other.number();
    if (kind() != other.kind())
        return false;
    switch (kind()) {
    case Kind::Array: {
        auto a = array(), b = other.array();
        return a == b || a->items() == b->items();
    }
    case Kind::Dictionary: {
        auto a = dictionary(), b = other.dictionary();
        if (a == b)
            return true;
        if (a->count() != b->count())
            return false;
        return std::all_of(a->begin(), a->end(), [&](const Dictionary::Entry& entry) {
            const Value* theirs = b->find(entry.first);
            return theirs && *theirs == entry.second;
        });
    }
    case Kind::Object: {
        auto a = object(), b = other.object();
        return a == b || a->isEqual(*b);
    }
    default:
        return v_ == other.v_;
    }
}

namespace {

void appendDescription(const Value& value, std::string& out, int depth);

void appendIndent(std::string& out, int depth) {
    out.append(static_cast<size_t>(depth) * 4, ' ');
}

void appendQuotedIfNeeded(const std::string& text, std::string& out) {
    bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               static_cast<unsigned char>(c) >= 0x80;
    });
    if (plain) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
}

void appendDescription(const Value& value, std::string& out, int depth) {
    switch (value.kind()) {
    case Value::Kind::Array: {
        out += "(\n";
        auto array = value.array();
        for (size_t i = 0; i < array->count(); ++i) {
            appendIndent(out, depth + 1);
            appendDescription((*array)[i], out, depth + 1);
            out += i + 1 < array->count() ? ",\n" : "\n";
        }
        appendIndent(out, depth);
        out += ')';
        break;
    }
    case Value::Kind::Dictionary: {
        out += "{\n";
        for (const auto& [key, item] : *value.dictionary()) {
            appendIndent(out, depth + 1);
            appendQuotedIfNeeded(key, out);
            out += " = ";
            appendDescription(item, out, depth + 1);
            out += ";\n";
        }
        appendIndent(out, depth);
        out += '}';
        break;
    }
    case Value::Kind::String:
        if (depth > 0)
            appendQuotedIfNeeded(*value.string(), out);
        else
            out += *value.string();
        break;
    default:
        out += value.description();
    }
}

std::string hexDescription(const Data& data) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out = "<";
    for (size_t i = 0; i < data.size(); ++i) {
        if (i > 0 && i % 4 == 0)
            out += ' ';
        out += kDigits[data[i] >> 4];
        out += kDigits[data[i] & 0xF];
    }
    out += '>';
    return out;
}

} // namespace

std::string Value::description() const {
    switch (kind()) {
    case Kind::Nothing:
        return "(null)";
    case Kind::Null:
        return "<null>";
    case Kind::Bool:
    case Kind::Int:
    case Kind::Double:
        return number()->stringValue();
    case Kind::String:
        return *string();
    case Kind::Data:
        return hexDescription(*data());
    case Kind::Date:
        return Number(date()->absoluteSeconds()).stringValue();
    case Kind::Object:
        return object()->description();
    case Kind::Array:
    case Kind::Dictionary: {
        std::string out;
        appendDescription(*this, out, 0);
        return out;
    }
    }
    return {};
}

std::shared_ptr<Array> Array::create(bool isMutable) {
    return std::make_shared<Array>(std::vector<Value>{}, isMutable);
}

std::shared_ptr<Array> Array::create(std::vector<Value> items, bool isMutable) {
    return std::make_shared<Array>(std::move(items), isMutable);
}

std::shared_ptr<Dictionary> Dictionary::create(bool isMutable) {
    return std::make_shared<Dictionary>(isMutable);
}

std::shared_ptr<Dictionary> Dictionary::create(std::initializer_list<Entry> entries, bool isMutable) {
    auto dictionary = std::make_shared<Dictionary>(isMutable);
    dictionary->reserve(entries.size());
    for (const auto& [key, value] : entries)
        dictionary->set(key, value);
    return dictionary;
}

std::shared_ptr<Dictionary> Dictionary::fromEntries(std::vector<Entry> entries, bool isMutable) {
    auto dictionary = std::make_shared<Dictionary>(isMutable);
    dictionary->entries_ = std::move(entries);
    if (!dictionary->hasDuplicateKeys())
        return dictionary;
    // Rare: fold duplicates the way set() does.
    std::vector<Entry> all = std::move(dictionary->entries_);
    dictionary->clear();
    for (auto& [key, value] : all)
        dictionary->set(std::move(key), std::move(value));
    return dictionary;
}

namespace {

// Up to this many entries a dictionary is searched in order and carries no
// index: replies' objects mostly hold a dozen keys or fewer, and a block per
// dictionary for its index cost more than the scan it saves.
constexpr size_t kLinearSearchLimit = 16;

// Keys differ mostly in length or first byte; both are checked before the
// bytes are compared.
inline bool sameKey(const std::string& stored, std::string_view key) {
    return stored.size() == key.size() &&
           (key.empty() || (stored[0] == key[0] && std::memcmp(stored.data(), key.data(), key.size()) == 0));
}

// A quick hash for short keys (FNV-1a over eight bytes at a time).
inline size_t hashKey(std::string_view key) {
    uint64_t hash = 0xcbf29ce484222325ull ^ key.size();
    const char* p = key.data();
    size_t left = key.size();
    while (left >= 8) {
        uint64_t word;
        std::memcpy(&word, p, 8);
        hash = (hash ^ word) * 0x100000001b3ull;
        hash ^= hash >> 29;
        p += 8;
        left -= 8;
    }
    uint64_t tail = 0;
    for (size_t i = 0; i < left; ++i)
        tail |= uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
    hash = (hash ^ tail) * 0x100000001b3ull;
    hash ^= hash >> 32;
    return static_cast<size_t>(hash);
}

} // namespace

bool Dictionary::hasDuplicateKeys() const {
    const size_t count = entries_.size();
    if (count <= kLinearSearchLimit) {
        for (size_t i = 1; i < count; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (sameKey(entries_[i].first, entries_[j].first))
                    return true;
            }
        }
        return false;
    }
    // The index the first look-up would build anyway; a clash is a duplicate.
    if (!buildIndex()) {
        dropIndex();
        return true;
    }
    return false;
}

bool Dictionary::buildIndex() const {
    size_t slots = 16;
    while (slots < entries_.size() * 2)
        slots *= 2;
    index_.assign(slots, 0);
    const size_t mask = slots - 1;
    for (size_t position = 0; position < entries_.size(); ++position) {
        const std::string& key = entries_[position].first;
        size_t slot = hashKey(key) & mask;
        while (index_[slot] != 0) {
            if (sameKey(entries_[index_[slot] - 1].first, key))
                return false;
            slot = (slot + 1) & mask;
        }
        index_[slot] = static_cast<uint32_t>(position + 1);
    }
    return true;
}

void Dictionary::indexEntry(size_t position) const {
    if (index_.size() < entries_.size() * 2) {
        buildIndex();
        return;
    }
    const size_t mask = index_.size() - 1;
    size_t slot = hashKey(entries_[position].first) & mask;
    while (index_[slot] != 0)
        slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(position + 1);
}

ptrdiff_t Dictionary::indexOf(std::string_view key) const {
    if (entries_.size() <= kLinearSearchLimit) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (sameKey(entries_[i].first, key))
                return static_cast<ptrdiff_t>(i);
        }
        return -1;
    }
    if (index_.empty())
        buildIndex();
    const size_t mask = index_.size() - 1;
    for (size_t slot = hashKey(key) & mask;; slot = (slot + 1) & mask) {
        const uint32_t position = index_[slot];
        if (position == 0)
            return -1;
        if (sameKey(entries_[position - 1].first, key))
            return static_cast<ptrdiff_t>(position - 1);
    }
}

Value Dictionary::get(std::string_view key) const {
    const Value* value = find(key);
    return value ? *value : Value();
}

const Value& Dictionary::lookup(std::string_view key) const& {
    static const Value nothing;
    const Value* value = find(key);
    return value ? *value : nothing;
}

const Value* Dictionary::find(std::string_view key) const {
    auto index = indexOf(key);
    return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)].second;
}

Value* Dictionary::find(std::string_view key) {
    auto index = indexOf(key);
    return index < 0 ? nullptr : &entries_[static_cast<size_t>(index)].second;
}

void Dictionary::set(std::string key, Value value) {
    if (value.isNothing()) {
        remove(key);
        return;
    }
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    entries_.emplace_back(std::move(key), std::move(value));
    // The index holds positions, so appending keeps it valid.
    if (!index_.empty())
        indexEntry(entries_.size() - 1);
}

bool Dictionary::remove(std::string_view key) {
    auto index = indexOf(key);
    if (index < 0)
        return false;
    entries_.erase(entries_.begin() + index);
    dropIndex();
    return true;
}

void Dictionary::clear() {
    entries_.clear();
    dropIndex();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    return keys;
}

std::shared_ptr<Dictionary> Dictionary::copy(bool isMutable) const {
    auto result = std::make_shared<Dictionary>(*this);
    result->mutable_ = isMutable;
    return result;
}

} // namespace base
