#include "app/database/ZQCConfigDictionary.h"

#include "app/utils/ZQCCoder.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/StringNumbers.h"

namespace ZQCConfigDictionary {
namespace {

base::Value numberFromText(base::PropertyKind kind, const std::string& text) {
    switch (kind) {
    case base::PropertyKind::Int:
        return base::Value(base::longLongValue(text));
    case base::PropertyKind::Bool:
        return base::Value(base::longLongValue(text) != 0);
    default:
        return base::Value(base::doubleValue(text));
    }
}

} // namespace

std::shared_ptr<base::Dictionary> fromObject(const base::Object& object) {
    auto dict = ZQCCoder::encodeToDict(object);
    for (const base::PropertyInfo& property : object.classInfo().ownProperties()) {
        if (!base::isScalar(property.kind))
            continue;
        if (auto number = dict->get(property.name).number())
            dict->set(property.name, number->stringValue());
    }
    return dict;
}

void fill(const base::Dictionary& dict, base::Object& object) {
    auto values = dict.copy();
    for (const base::PropertyInfo& property : object.classInfo().ownProperties()) {
        base::Value* value = values->find(property.name);
        if (value && base::isScalar(property.kind) && value->isString())
            *value = numberFromText(property.kind, *value->string());
    }
    ZQCCoder::decodeFromDict(values, object);
}

} // namespace ZQCConfigDictionary
