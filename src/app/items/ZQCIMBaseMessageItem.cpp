#include "app/items/ZQCIMBaseMessageItem.h"

#include "platform/base/Archive.h"

namespace {

base::Value dictionaryForm(const base::Value& value) {
    if (auto item = value.objectAs<ZQCIMBaseMessageItem>())
        return base::Value(item->getProertyDic());
    if (auto array = value.array()) {
        auto converted = base::Array::create();
        for (size_t i = 0; i < array->count(); ++i) {
            const base::Value& element = (*array)[i];
            auto item = element.objectAs<ZQCIMBaseMessageItem>();
            converted->add(item ? base::Value(item->getProertyDic()) : element);
        }
        return base::Value(converted);
    }
    return value;
}

} // namespace

std::shared_ptr<base::Dictionary> ZQCIMBaseMessageItem::getProertyDic() const {
    auto dict = base::Dictionary::create();
    for (const base::PropertyInfo& property : classInfo().ownProperties()) {
        base::Value value = property.get(*this);
        if (value.hasValue())
            dict->set(property.name, dictionaryForm(value));
    }
    return dict;
}

void ZQCIMBaseMessageItem::encodeWithCoder(base::KeyedArchiver& coder) const {
    ZQCBaseItem::encodeWithCoder(coder);
    coder.encode("sequence", base::Value(sequence));
    coder.encode("messageType", base::Value(messageType));
    coder.encode("pushTime", base::Value(static_cast<long long>(pushTime)));
}

void ZQCIMBaseMessageItem::initWithCoder(const base::KeyedUnarchiver& coder) {
    ZQCBaseItem::initWithCoder(coder);
    sequence = static_cast<int32_t>(coder.decode("sequence").int64Value());
    messageType = static_cast<int32_t>(coder.decode("messageType").int64Value());
    pushTime = coder.decode("pushTime").int64Value();
}
