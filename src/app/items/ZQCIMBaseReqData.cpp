#include "app/items/ZQCIMBaseReqData.h"

namespace {

base::Value reqDataDictionaryForm(const base::Value& value) {
    if (auto record = value.objectAs<ZQCIMBaseReqData>())
        return base::Value(record->getPropDic());
    if (auto array = value.array()) {
        auto converted = base::Array::create();
        for (const base::Value& element : *array) {
            if (auto record = element.objectAs<ZQCIMBaseReqData>()) {
                if (auto dictionary = record->getPropDic())
                    converted->add(base::Value(dictionary));
                continue;
            }
            converted->add(element);
        }
        return base::Value(converted);
    }
    return value;
}

} // namespace

std::shared_ptr<base::Dictionary> ZQCIMBaseReqData::getPropDic() const {
    auto dict = base::Dictionary::create();
    for (const base::PropertyInfo& property : classInfo().ownProperties()) {
        base::Value value = property.get(*this);
        if (value.hasValue())
            dict->set(property.name, reqDataDictionaryForm(value));
    }
    return dict;
}
