/*
 * Holds one value of several kinds, and dictionaries that keep their entries in insertion order.
 * Containers and objects are held by shared_ptr, so copying a Value shares them; copy() and
 * deepCopy() make separate containers. A dictionary's entries lie in one run of memory, either
 * behind the dictionary in its shared_ptr's block or in a heap block of their own, and ownsBlock_
 * tells which. Small dictionaries are scanned; larger ones get a hash index of positions when
 * first searched. Code that shifts entries must drop or replace that index, and growth invalidates
 * pointers into the run.
 */
#include "platform/base/Value.h"

#include "platform/base/KeyHash.h"
#include "platform/base/Object.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <stdexcept>
#include <tuple>
#include <utility>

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

namespace {

// A null reference is nothing. The held value is made in place: assigning it
// to an empty variant first visits the empty state to destroy it.
template <class Variant, class T> Variant heldOrNothing(std::shared_ptr<T>&& value) {
    if (!value)
        return Variant();
    return Variant(std::in_place_type<std::shared_ptr<T>>, std::move(value));
}

} // namespace

// A null pointer makes the value nothing, so a value of kind Array made here never holds null, and
// code that has checked the kind can dereference without a test. The two constructors below keep
// the same rule.
Value::Value(std::shared_ptr<Array> value) : v_(heldOrNothing<decltype(v_)>(std::move(value))) {
}

Value::Value(std::shared_ptr<Dictionary> value) : v_(heldOrNothing<decltype(v_)>(std::move(value))) {
}

Value::Value(std::shared_ptr<Object> value, ObjectTag) : v_(heldOrNothing<decltype(v_)>(std::move(value))) {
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

// Shares the held array and does not copy it: changes made through the result show in this value
// too. Null means another kind.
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

// Only the number kinds convert. Text is not parsed, so the string "12" gives 0, as nothing does.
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

// Copies one level and keeps the container's mutability; nested containers stay shared with the
// original. Other kinds come back as they are, so an object is still the same object.
Value Value::copy() const {
    if (auto a = array())
        return a->copy(a->isMutable());
    if (auto d = dictionary())
        return d->copy(d->isMutable());
    return *this;
}

// Copies containers at every depth, each with its own mutability. Objects inside them are still
// shared.
Value Value::deepCopy() const {
    if (auto a = array()) {
        auto result = Array::create(a->isMutable());
        result->reserve(a->count());
        for (const auto& item : *a)
            result->add(item.deepCopy());
        return result;
    }
    if (auto d = dictionary()) {
        auto result = Dictionary::withCapacity(d->count(), d->isMutable());
        for (const auto& [key, item] : *d)
            result->set(key, item.deepCopy());
        return result;
    }
    return *this;
}

bool Value::operator==(const Value& other) const {
    // Comes before the kind check so that numbers of different kinds, such as an Int and a Double,
    // are compared by Number and not rejected for their kind.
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
        // Order does not count. With equal counts and unique keys, finding each of our keys there
        // with an equal value is enough; the other direction need not be checked.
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

// Text of ASCII letters, digits, underscores and non-ASCII bytes goes out bare. The empty string
// is quoted so that it stays visible, and a space is enough to need quotes. Inside them a quote or
// backslash gets a backslash before it; other characters, line breaks included, are left alone.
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

// Works together with Value::description(), which starts it at depth 0 for containers. Nested
// containers recurse here with one more level of indent, and scalars go back to description();
// since those are not containers, the two cannot call each other endlessly.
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
        // Puts a space before every fourth byte but the first: 01 02 03 04 05 reads <01020304 05>.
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

namespace {

// Asks the heap for a shared_ptr's block with room for `capacity` dictionary
// entries after it, and says where that room starts.
template <class T> struct DictionaryRoomAllocator {
    using value_type = T;
    using Entry = Dictionary::Entry;

    // The capacity has to live in the allocator because allocate_shared passes only its own object
    // count. The library rebinds the allocator to its control block type through the converting
    // constructor below, which carries both fields over.
    DictionaryRoomAllocator(size_t capacity, void** room) : capacity(capacity), room(room) {}
    template <class U>
    DictionaryRoomAllocator(const DictionaryRoomAllocator<U>& other) : capacity(other.capacity), room(other.room) {}

    static constexpr size_t headBytes(size_t n) {
        // Rounds the head up so that the entries behind it are aligned: with an alignment of 8, a
        // head of 100 bytes becomes 104.
        return (n * sizeof(T) + alignof(Entry) - 1) / alignof(Entry) * alignof(Entry);
    }
    size_t blockBytes(size_t n) const { return headBytes(n) + capacity * sizeof(Entry); }

    T* allocate(size_t n) {
        // Plain operator new promises no more than this alignment.
        static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);
        auto* block = static_cast<char*>(::operator new(blockBytes(n)));
        *room = block + headBytes(n);
        return reinterpret_cast<T*>(block);
    }
    // Must compute the same size as allocate() did, from the copy of the allocator kept in the
    // block. It must not touch room, which points at a local variable of withCapacity() that is
    // long gone by now.
    void deallocate(T* block, size_t n) { ::operator delete(static_cast<void*>(block), blockBytes(n)); }

    template <class U> bool operator==(const DictionaryRoomAllocator<U>& other) const {
        // Capacity alone decides the block size, so it alone decides whether one allocator can
        // free another's block.
        return capacity == other.capacity;
    }

    size_t capacity;
    void** room;
};

// Capacities are stored in 32 bits. The index stores position + 1 in 32 bits as well, and the last
// position, UINT32_MAX - 1, still fits.
constexpr size_t kMaxDictionaryEntries = UINT32_MAX;

} // namespace

// Compares in order, unlike Value's equality, which looks each key up.
bool Dictionary::Entries::operator==(const Entries& other) const {
    return size_ == other.size_ && std::equal(begin(), end(), other.begin());
}

// withCapacity() passes room while it is still null; allocate() fills it in before this
// constructor runs. The room belongs to the shared_ptr's block and is released with it, so
// ownership is not claimed here.
Dictionary::Dictionary(Passkey, void* const& room, size_t capacity, bool isMutable) : mutable_(isMutable) {
    entries_.data_ = static_cast<Entry*>(room);
    entries_.capacity_ = static_cast<uint32_t>(capacity);
}

Dictionary::Dictionary(const Dictionary& other) : mutable_(other.mutable_) {
    *this = other;
}

Dictionary& Dictionary::operator=(const Dictionary& other) {
    if (this == &other)
        return *this;
    // Entries and index go first: reserve() then has nothing to move, and should a copy throw, no
    // old index is left to point at entries that are gone. Room that is already large enough is
    // reused.
    destroyEntries();
    dropIndex();
    reserve(other.count());
    for (const Entry& entry : other.entries_) {
        ::new (static_cast<void*>(entries_.data_ + entries_.size_)) Entry(entry);
        // Counted one by one, so that only constructed entries are ever destroyed if a later copy
        // throws.
        ++entries_.size_;
    }
    // Entries were copied in order, so the other's positions hold here too.
    index_ = other.index_;
    mutable_ = other.mutable_;
    return *this;
}

Dictionary::Dictionary(Dictionary&& other) noexcept : mutable_(other.mutable_) {
    takeEntries(other);
}

Dictionary& Dictionary::operator=(Dictionary&& other) noexcept {
    if (this == &other)
        return *this;
    mutable_ = other.mutable_;
    takeEntries(other);
    return *this;
}

Dictionary::~Dictionary() {
    destroyEntries();
    // Only a separate block is freed here. Room behind the dictionary goes with the shared_ptr's
    // block.
    if (ownsBlock_)
        ::operator delete(static_cast<void*>(entries_.data_));
}

// Leaves the other empty in both cases. A separate block changes hands by pointer; entries behind
// the other dictionary cannot, because that memory is freed with it.
void Dictionary::takeEntries(Dictionary& other) noexcept {
    destroyEntries();
    if (other.ownsBlock_) {
        if (ownsBlock_)
            ::operator delete(static_cast<void*>(entries_.data_));
        entries_.data_ = std::exchange(other.entries_.data_, nullptr);
        entries_.size_ = std::exchange(other.entries_.size_, 0);
        entries_.capacity_ = std::exchange(other.entries_.capacity_, 0);
        ownsBlock_ = std::exchange(other.ownsBlock_, false);
    } else {
        // Entries in the other's own block stay there: move them one by one.
        if (entries_.capacity_ < other.entries_.size_)
            moveToBlock(other.entries_.size_);
        for (Entry& entry : other.entries_) {
            ::new (static_cast<void*>(entries_.data_ + entries_.size_)) Entry(std::move(entry));
            ++entries_.size_;
        }
        other.destroyEntries();
    }
    index_ = std::move(other.index_);
    // A moved-from vector promises no particular content, and an empty index is what tells
    // look-ups that none is built.
    other.index_.clear();
}

// Keeps the memory for reuse and leaves the index alone; a caller that goes on using the
// dictionary must drop or replace it.
void Dictionary::destroyEntries() {
    std::destroy(entries_.begin(), entries_.end());
    entries_.size_ = 0;
}

// The capacity must be at least the current size. Positions stay the same, so the index remains
// valid, but pointers from find() do not. Room behind the dictionary is left unused afterwards,
// not freed.
void Dictionary::moveToBlock(size_t capacity) {
    if (capacity > kMaxDictionaryEntries)
        throw std::length_error("Dictionary: too many entries");
    auto* block = static_cast<Entry*>(::operator new(capacity * sizeof(Entry)));
    std::uninitialized_move(entries_.begin(), entries_.end(), block);
    std::destroy(entries_.begin(), entries_.end());
    if (ownsBlock_)
        ::operator delete(static_cast<void*>(entries_.data_));
    entries_.data_ = block;
    entries_.capacity_ = static_cast<uint32_t>(capacity);
    ownsBlock_ = true;
}

void Dictionary::reserve(size_t count) {
    if (count > entries_.capacity_)
        moveToBlock(count);
}

// Does not look for the key or update the index: both are up to the caller. The arguments are held
// by value, so growing cannot pull them away even when they were copied from this dictionary.
void Dictionary::append(std::string key, Value value) {
    if (entries_.size_ == entries_.capacity_)
        moveToBlock(std::max<size_t>(4, size_t{entries_.capacity_} * 2));
    ::new (static_cast<void*>(entries_.data_ + entries_.size_)) Entry(std::move(key), std::move(value));
    ++entries_.size_;
}

// Closes the gap and keeps the order: erasing position 1 of A B C D moves C and D down and
// destroys the fourth slot. Later positions change, so the index is stale afterwards.
void Dictionary::eraseAt(size_t position) {
    std::move(entries_.begin() + position + 1, entries_.end(), entries_.begin() + position);
    std::destroy_at(entries_.end() - 1);
    --entries_.size_;
}

std::shared_ptr<Dictionary> Dictionary::create(bool isMutable) {
    return std::make_shared<Dictionary>(isMutable);
}

// Makes the dictionary and room for its entries in one allocation. It can still grow past the
// capacity; append() then moves the entries to a block of their own.
std::shared_ptr<Dictionary> Dictionary::withCapacity(size_t capacity, bool isMutable) {
    if (capacity == 0)
        return std::make_shared<Dictionary>(isMutable);
    if (capacity > kMaxDictionaryEntries)
        throw std::length_error("Dictionary: too many entries");
    void* room = nullptr;
    return std::allocate_shared<Dictionary>(DictionaryRoomAllocator<Dictionary>(capacity, &room), Passkey(), room,
                                            capacity, isMutable);
}

std::shared_ptr<Dictionary> Dictionary::create(std::initializer_list<Entry> entries, bool isMutable) {
    auto dictionary = withCapacity(entries.size(), isMutable);
    for (const auto& [key, value] : entries)
        dictionary->set(key, value);
    return dictionary;
}

// Appends without a look-up per key and checks for duplicates once at the end, which is cheaper
// than calling set() for each entry.
std::shared_ptr<Dictionary> Dictionary::fromEntries(std::vector<Entry> entries, bool isMutable) {
    auto dictionary = withCapacity(entries.size(), isMutable);
    for (auto& [key, value] : entries)
        dictionary->append(std::move(key), std::move(value));
    return withoutDuplicates(std::move(dictionary));
}

std::shared_ptr<Dictionary> Dictionary::fromKeysAndValues(std::span<const std::string_view> keys,
                                                          std::span<Value> values, bool isMutable) {
    // Surplus keys or values are ignored. The values used are moved out of the caller's span.
    const size_t count = std::min(keys.size(), values.size());
    auto dictionary = withCapacity(count, isMutable);
    Entries& entries = dictionary->entries_;
    // Writes straight into the room, which withCapacity() made large enough. Piecewise
    // construction builds each key from its view in place, without a temporary string.
    for (size_t i = 0; i < count; ++i) {
        ::new (static_cast<void*>(entries.data_ + i)) Entry(std::piecewise_construct, std::forward_as_tuple(keys[i]),
                                                            std::forward_as_tuple(std::move(values[i])));
        ++entries.size_;
    }
    return withoutDuplicates(std::move(dictionary));
}

std::shared_ptr<Dictionary> Dictionary::withoutDuplicates(std::shared_ptr<Dictionary> dictionary) {
    if (!dictionary->hasDuplicateKeys())
        return dictionary;
    // Rare: fold duplicates the way set() does.
    auto folded = withCapacity(dictionary->count(), dictionary->isMutable());
    // The last value wins but stays at the first one's place: a=1, b=2, a=3 becomes a=3, b=2.
    for (auto& [key, value] : dictionary->entries_)
        folded->set(std::move(key), std::move(value));
    return folded;
}

namespace {

// Up to this many entries a dictionary is searched in order and carries no
// index: replies' objects mostly hold a dozen keys or fewer, and a block per
// dictionary for its index cost more than the scan it saves.
constexpr size_t kLinearSearchLimit = 16;

} // namespace

// Small dictionaries compare every pair, at most 120 comparisons for 16 entries.
bool Dictionary::hasDuplicateKeys() const {
    const size_t count = entries_.size();
    if (count <= kLinearSearchLimit) {
        for (size_t i = 1; i < count; ++i) {
            for (size_t j = 0; j < i; ++j) {
                if (sameShortKey(entries_[i].first, entries_[j].first))
                    return true;
            }
        }
        return false;
    }
    // The index the first look-up would build anyway; a clash is a duplicate.
    if (!buildIndex()) {
        // buildIndex() stopped at the clash, so the index is partial and look-ups would miss the
        // entries after it.
        dropIndex();
        return true;
    }
    return false;
}

// Open addressing with linear probing. A slot holds position + 1, so that 0 can mean free. The
// slot count is a power of two, for the mask, and at least twice the entries: 17 entries need 34,
// which gives 64. False means two entries have the same key.
bool Dictionary::buildIndex() const {
    size_t slots = 16;
    while (slots < entries_.size() * 2)
        slots *= 2;
    index_.assign(slots, 0);
    const size_t mask = slots - 1;
    for (size_t position = 0; position < entries_.size(); ++position) {
        const std::string& key = entries_[position].first;
        size_t slot = hashShortKey(key) & mask;
        while (index_[slot] != 0) {
            if (sameShortKey(entries_[index_[slot] - 1].first, key))
                return false;
            slot = (slot + 1) & mask;
        }
        index_[slot] = static_cast<uint32_t>(position + 1);
    }
    return true;
}

void Dictionary::indexEntry(size_t position) const {
    // Keeps at least half the slots free: 64 slots serve 32 entries, and the 33rd, needing 66,
    // causes a rebuild with 128.
    if (index_.size() < entries_.size() * 2) {
        buildIndex();
        return;
    }
    const size_t mask = index_.size() - 1;
    size_t slot = hashShortKey(entries_[position].first) & mask;
    while (index_[slot] != 0)
        slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(position + 1);
}

// Const, yet it may fill index_ on the first search of a larger dictionary.
ptrdiff_t Dictionary::indexOf(std::string_view key) const {
    if (entries_.size() <= kLinearSearchLimit) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            if (sameShortKey(entries_[i].first, key))
                return static_cast<ptrdiff_t>(i);
        }
        return -1;
    }
    if (index_.empty())
        buildIndex();
    const size_t mask = index_.size() - 1;
    // Has no other end condition: the free slots guarantee that a missing key reaches a 0.
    for (size_t slot = hashShortKey(key) & mask;; slot = (slot + 1) & mask) {
        const uint32_t position = index_[slot];
        if (position == 0)
            return -1;
        if (sameShortKey(entries_[position - 1].first, key))
            return static_cast<ptrdiff_t>(position - 1);
    }
}

Value Dictionary::get(std::string_view key) const {
    const Value* value = find(key);
    return value ? *value : Value();
}

// Avoids the copy that get() makes. A missing key gives a reference to one shared empty value; a
// found one is valid until the dictionary changes.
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

// Setting nothing removes the key, and an existing key keeps its position. mutable_ is not
// consulted: create() and deepCopy() fill immutable dictionaries through this method.
void Dictionary::set(std::string key, Value value) {
    if (value.isNothing()) {
        remove(key);
        return;
    }
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    append(std::move(key), std::move(value));
    // The index holds positions, so appending keeps it valid.
    if (!index_.empty())
        indexEntry(entries_.size() - 1);
}

bool Dictionary::remove(std::string_view key) {
    auto index = indexOf(key);
    if (index < 0)
        return false;
    eraseAt(static_cast<size_t>(index));
    // Entries after the removed one have moved down, so their stored positions are wrong. The next
    // search of a larger dictionary rebuilds the index.
    dropIndex();
    return true;
}

void Dictionary::clear() {
    destroyEntries();
    dropIndex();
}

std::vector<std::string> Dictionary::keys() const {
    std::vector<std::string> keys;
    keys.reserve(entries_.size());
    for (const auto& entry : entries_)
        keys.push_back(entry.first);
    return keys;
}

// A shallow copy: nested containers are shared. The assignment fits the reserved room, so nothing
// more is allocated for the entries.
std::shared_ptr<Dictionary> Dictionary::copy(bool isMutable) const {
    auto result = withCapacity(count(), isMutable);
    *result = *this;
    // Has to follow the assignment, which takes over this dictionary's own mutability.
    result->mutable_ = isMutable;
    return result;
}

} // namespace base
