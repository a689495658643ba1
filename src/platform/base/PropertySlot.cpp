#include "platform/base/PropertySlot.h"

namespace base::detail {

namespace {

// Object-typed members: nothing clears, a value `take` accepts is stored,
// anything else is refused.
template <class Member, class Take> bool writeOptional(void* member, const Value& value, Take take) {
    auto& slot = *static_cast<Member*>(member);
    if (value.isNothing()) {
        slot = Member();
        return true;
    }
    auto taken = take(value);
    if (!taken)
        return false;
    slot = std::move(taken);
    return true;
}

} // namespace

using Text = std::optional<std::string>;
Value PropertySlot<Text>::read(const void* member) {
    return Value(*static_cast<const Text*>(member));
}
// Copied once, straight into the member (reusing its room when it holds a
// text), not into a temporary first.
bool PropertySlot<Text>::write(void* member, const Value& value) {
    auto& slot = *static_cast<Text*>(member);
    if (value.isNothing()) {
        slot.reset();
        return true;
    }
    const std::string* text = value.string();
    if (text == nullptr)
        return false;
    if (slot)
        slot->assign(*text);
    else
        slot.emplace(*text);
    return true;
}

using OptionalNumber = std::optional<Number>;
Value PropertySlot<OptionalNumber>::read(const void* member) {
    return Value(*static_cast<const OptionalNumber*>(member));
}
bool PropertySlot<OptionalNumber>::write(void* member, const Value& value) {
    return writeOptional<OptionalNumber>(member, value, [](const Value& v) { return v.number(); });
}

using OptionalData = std::optional<Data>;
Value PropertySlot<OptionalData>::read(const void* member) {
    return Value(*static_cast<const OptionalData*>(member));
}
bool PropertySlot<OptionalData>::write(void* member, const Value& value) {
    return writeOptional<OptionalData>(member, value, [](const Value& v) -> OptionalData {
        if (const Data* data = v.data())
            return *data;
        return std::nullopt;
    });
}

using OptionalDate = std::optional<Date>;
Value PropertySlot<OptionalDate>::read(const void* member) {
    return Value(*static_cast<const OptionalDate*>(member));
}
bool PropertySlot<OptionalDate>::write(void* member, const Value& value) {
    return writeOptional<OptionalDate>(member, value, [](const Value& v) { return v.date(); });
}

using ArrayRef = std::shared_ptr<Array>;
Value PropertySlot<ArrayRef>::read(const void* member) {
    return Value(*static_cast<const ArrayRef*>(member));
}
bool PropertySlot<ArrayRef>::write(void* member, const Value& value) {
    return writeOptional<ArrayRef>(member, value, [](const Value& v) { return v.array(); });
}

using DictionaryRef = std::shared_ptr<Dictionary>;
Value PropertySlot<DictionaryRef>::read(const void* member) {
    return Value(*static_cast<const DictionaryRef*>(member));
}
bool PropertySlot<DictionaryRef>::write(void* member, const Value& value) {
    return writeOptional<DictionaryRef>(member, value, [](const Value& v) { return v.dictionary(); });
}

Value PropertySlot<Value>::read(const void* member) {
    return *static_cast<const Value*>(member);
}
bool PropertySlot<Value>::write(void* member, const Value& value) {
    *static_cast<Value*>(member) = value;
    return true;
}

Value PropertySlot<bool>::read(const void* member) {
    return Value(*static_cast<const bool*>(member));
}
bool PropertySlot<bool>::write(void* member, const Value& value) {
    auto number = value.number();
    if (!number)
        return false;
    *static_cast<bool*>(member) = number->boolValue();
    return true;
}

} // namespace base::detail
