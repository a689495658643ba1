#pragma once

#include "platform/base/Date.h"
#include "platform/base/Number.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <variant>
#include <vector>

namespace base {

class Array;
class Dictionary;
class Object;

// The null marker: the one value a JSON null decodes to. It is a value, and
// differs from nothing (an absent value).
struct Null {
    constexpr bool operator==(const Null&) const = default;
};
inline constexpr Null kNull{};

// A byte block.
using Data = std::vector<uint8_t>;

// A dynamic value as replies, settings and archives carry them.
//
// Scalars, strings, data and dates are held by value. Arrays, dictionaries and
// objects are held by reference, as the platform's collections are: two values
// that hold the same dictionary see each other's changes, and copy() makes an
// independent shallow copy.
class Value {
public:
    enum class Kind : uint8_t { Nothing, Null, Bool, Int, Double, String, Data, Date, Array, Dictionary, Object };

    Value() = default;
    Value(std::nullopt_t) {}
    Value(Null) : v_(Null{}) {}
    Value(bool value) : v_(value) {}
    Value(int value) : v_(int64_t{value}) {}
    Value(long value) : v_(int64_t{value}) {}
    Value(long long value) : v_(int64_t{value}) {}
    Value(unsigned value) : v_(int64_t{value}) {}
    Value(unsigned long value) : v_(static_cast<int64_t>(value)) {}
    Value(unsigned long long value) : v_(static_cast<int64_t>(value)) {}
    Value(double value) : v_(value) {}
    Value(float value) : v_(double{value}) {}
    Value(Number number);
    Value(const std::string& value) : v_(value) {}
    Value(std::string&& value) : v_(std::move(value)) {}
    // Made in place, not through a temporary string moved in.
    Value(std::string_view value) : v_(std::in_place_type<std::string>, value) {}
    Value(const char* value) : v_(std::in_place_type<std::string>, value) {}
    Value(Data value) : v_(std::move(value)) {}
    Value(Date value) : v_(value) {}
    Value(std::shared_ptr<Array> value);
    Value(std::shared_ptr<Dictionary> value);
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(std::shared_ptr<T> value) : Value(std::static_pointer_cast<Object>(std::move(value)), ObjectTag{}) {}
    // Optionals map their empty state to nothing.
    template <class T>
    Value(const std::optional<T>& value) {
        if (value)
            *this = Value(*value);
    }

    static Value null() { return Value(kNull); }

    Kind kind() const { return static_cast<Kind>(v_.index()); }
    bool isNothing() const { return kind() == Kind::Nothing; }
    // True for every value except nothing (the null marker included).
    bool hasValue() const { return !isNothing(); }
    explicit operator bool() const { return hasValue(); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isInt() const { return kind() == Kind::Int; }
    bool isDouble() const { return kind() == Kind::Double; }
    bool isNumber() const { return isBool() || isInt() || isDouble(); }
    bool isString() const { return kind() == Kind::String; }
    bool isData() const { return kind() == Kind::Data; }
    bool isDate() const { return kind() == Kind::Date; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isDictionary() const { return kind() == Kind::Dictionary; }
    bool isObject() const { return kind() == Kind::Object; }

    // Exact readings: nothing / nullptr when the value is of another kind.
    //
    // The readings that point into the value, or at what it holds by
    // reference, are for named values only: on a temporary (a dictionary's
    // get(), a parse result) the pointer outlives what it points at, as does
    // the collection under `for (... : *temporary.dictionary())`. Name the
    // value first, or read with find() or stringOr().
    std::optional<Number> number() const;
    const std::string* string() const& { return std::get_if<std::string>(&v_); }
    const std::string* string() const&& = delete;
    const Data* data() const& { return std::get_if<Data>(&v_); }
    const Data* data() const&& = delete;
    std::optional<Date> date() const;
    std::shared_ptr<Array> array() const&;
    std::shared_ptr<Array> array() const&& = delete;
    std::shared_ptr<Dictionary> dictionary() const&;
    std::shared_ptr<Dictionary> dictionary() const&& = delete;
    std::shared_ptr<Object> object() const&;
    std::shared_ptr<Object> object() const&& = delete;
    // The collection without taking a reference (null for another kind);
    // valid while this value holds it.
    Array* arrayView() const& {
        auto* held = std::get_if<std::shared_ptr<Array>>(&v_);
        return held ? held->get() : nullptr;
    }
    Array* arrayView() const&& = delete;
    Dictionary* dictionaryView() const& {
        auto* held = std::get_if<std::shared_ptr<Dictionary>>(&v_);
        return held ? held->get() : nullptr;
    }
    Dictionary* dictionaryView() const&& = delete;
    template <class T> std::shared_ptr<T> objectAs() const& { return std::dynamic_pointer_cast<T>(object()); }
    template <class T> std::shared_ptr<T> objectAs() const&& = delete;

    // Loose readings for numbers: 0 / false / "" for anything that is not a
    // number (strings are not parsed here; the framework's key-path readers
    // define their own conversions).
    int64_t int64Value() const;
    double doubleValue() const;
    bool boolValue() const;
    std::string stringOr(std::string_view fallback = {}) const;

    // Shallow copy: collections are duplicated one level deep, other values
    // are returned as they are.
    Value copy() const;
    // Copy of collections at every level; objects are shared.
    Value deepCopy() const;

    // Deep equality: same kind and equal contents; numbers compare by value
    // across kinds, objects by Object::isEqual.
    bool operator==(const Value& other) const;

    // The text "%@" gives for this value: strings as they are, numbers in
    // decimal, collections and objects in a readable form, "(null)" for
    // nothing and "<null>" for the null marker.
    std::string description() const;

private:
    struct ObjectTag {};
    Value(std::shared_ptr<Object> value, ObjectTag);

    std::variant<std::monostate, Null, bool, int64_t, double, std::string, Data, Date, std::shared_ptr<Array>,
                 std::shared_ptr<Dictionary>, std::shared_ptr<Object>>
        v_;
};

// An ordered sequence of values. Arrays made by readers of outside data are
// mutable; isMutable() tells the two forms apart for callers that care.
class Array {
public:
    static std::shared_ptr<Array> create(bool isMutable = true);
    static std::shared_ptr<Array> create(std::vector<Value> items, bool isMutable = true);
    static std::shared_ptr<Array> create(std::initializer_list<Value> items, bool isMutable = true) {
        return create(std::vector<Value>(items), isMutable);
    }

    explicit Array(std::vector<Value> items = {}, bool isMutable = true)
        : items_(std::move(items)), mutable_(isMutable) {}

    bool isMutable() const { return mutable_; }
    size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Unchecked: callers that cannot prove the index use the safe readers.
    const Value& operator[](size_t index) const { return items_[index]; }
    Value& operator[](size_t index) { return items_[index]; }

    void add(Value value) { items_.push_back(std::move(value)); }
    void insert(size_t index, Value value) { items_.insert(items_.begin() + static_cast<ptrdiff_t>(index), std::move(value)); }
    void removeAt(size_t index) { items_.erase(items_.begin() + static_cast<ptrdiff_t>(index)); }
    void clear() { items_.clear(); }
    void reserve(size_t count) { items_.reserve(count); }

    std::vector<Value>& items() { return items_; }
    const std::vector<Value>& items() const { return items_; }
    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    std::shared_ptr<Array> copy(bool isMutable = true) const { return create(items_, isMutable); }

private:
    std::vector<Value> items_;
    bool mutable_;
};

// String keys to values, kept in insertion order (the order in which keys were
// first set). Setting an existing key replaces its value in place.
//
// The factories that know how many entries a dictionary starts with (a
// reader's object, a copy, a list of entries) make it with room for them in
// its own block, beside its counts: one block for the whole dictionary until it
// grows past that room, when its entries move to a block of their own.
class Dictionary {
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    using Entry = std::pair<std::string, Value>;

    // The entries in order, side by side as in a vector.
    class Entries {
    public:
        using value_type = Entry;
        using iterator = Entry*;
        using const_iterator = const Entry*;

        size_t size() const { return size_; }
        bool empty() const { return size_ == 0; }
        const Entry& operator[](size_t index) const { return data_[index]; }
        Entry& operator[](size_t index) { return data_[index]; }
        const Entry& front() const { return data_[0]; }
        const Entry& back() const { return data_[size_ - 1]; }
        const Entry* begin() const { return data_; }
        const Entry* end() const { return data_ + size_; }
        Entry* begin() { return data_; }
        Entry* end() { return data_ + size_; }

        // Same keys and values in the same order.
        bool operator==(const Entries& other) const;

        // A view of the dictionary's own entries: copy them into a vector to
        // keep them.
        Entries(const Entries&) = delete;
        Entries& operator=(const Entries&) = delete;

    private:
        friend class Dictionary;
        Entries() = default;

        Entry* data_ = nullptr;
        uint32_t size_ = 0;
        uint32_t capacity_ = 0;
    };

    static std::shared_ptr<Dictionary> create(bool isMutable = true);
    static std::shared_ptr<Dictionary> create(std::initializer_list<Entry> entries, bool isMutable = true);
    // An empty dictionary with room for `capacity` entries in its own block.
    static std::shared_ptr<Dictionary> withCapacity(size_t capacity, bool isMutable = true);
    // Takes the entries as they are; of duplicate keys the last value wins, at
    // the first key's position (as setting them one by one would).
    static std::shared_ptr<Dictionary> fromEntries(std::vector<Entry> entries, bool isMutable = true);
    // The same from keys and values side by side (as a reader collects them),
    // each key copied, each value moved from; both spans are of one size.
    static std::shared_ptr<Dictionary> fromKeysAndValues(std::span<const std::string_view> keys,
                                                         std::span<Value> values, bool isMutable = true);

    explicit Dictionary(bool isMutable = true) : mutable_(isMutable) {}
    // For withCapacity(): `room` is where the block has space for `capacity`
    // entries, read once the block exists.
    Dictionary(Passkey, void* const& room, size_t capacity, bool isMutable);
    Dictionary(const Dictionary& other);
    Dictionary& operator=(const Dictionary& other);
    // A dictionary whose entries sit in its own block hands them over one by
    // one (into a block of their own where this one has too little room);
    // otherwise the block changes hands. The source is left empty. (The first
    // case may ask for a block; running out of memory there ends the program,
    // as it would anywhere a move must not throw.)
    Dictionary(Dictionary&& other) noexcept;
    Dictionary& operator=(Dictionary&& other) noexcept;
    ~Dictionary();

    bool isMutable() const { return mutable_; }
    size_t count() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // The value for the key, or nothing.
    Value get(std::string_view key) const;
    // The same without a copy: the value as stored (nothing for a missing
    // key), valid until the dictionary changes. Its pointer readings
    // (string(), dictionary(), ...) are allowed, as on find()'s.
    const Value& lookup(std::string_view key) const&;
    const Value& lookup(std::string_view key) const&& = delete;
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);
    bool contains(std::string_view key) const { return find(key) != nullptr; }

    // Setting nothing removes the key.
    void set(std::string key, Value value);
    bool remove(std::string_view key);
    void clear();
    void reserve(size_t count);

    const Entries& entries() const { return entries_; }
    std::vector<std::string> keys() const;
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    std::shared_ptr<Dictionary> copy(bool isMutable = true) const;

private:
    ptrdiff_t indexOf(std::string_view key) const;
    bool hasDuplicateKeys() const;
    // Makes the look-up index; false when two entries share a key.
    bool buildIndex() const;
    void indexEntry(size_t position) const;
    void dropIndex() const { index_.clear(); }

    void append(std::string key, Value value);
    // The dictionary with each duplicate key folded as set() does.
    static std::shared_ptr<Dictionary> withoutDuplicates(std::shared_ptr<Dictionary> dictionary);
    void eraseAt(size_t position);
    void destroyEntries();
    // Moves the entries to a block of their own with room for `capacity`.
    void moveToBlock(size_t capacity);
    // Takes over another dictionary's entries (and index), leaving it empty.
    void takeEntries(Dictionary& other) noexcept;

    Entries entries_;
    // Open addressing over entry positions (position + 1, 0 for a free slot),
    // built at the first look-up once the dictionary holds more than a few
    // entries and kept through appends; dropped when an entry is removed.
    mutable std::vector<uint32_t> index_;
    bool mutable_;
    // The entries are in a block of their own (not the dictionary's block).
    bool ownsBlock_ = false;
};

} // namespace base
