/*
 * Converts a login record between its fields and a map, and tells whether the record is complete.
 * Reading sends each map value through stringFromObject, so numbers arrive as text too. Both
 * directions have to use the same keys, or a record would lose a field on its way through the map
 * and back.
 */
#include "paqi/model/PAQILoginModel.h"

#include "paqi/common/PAQIDictionaryAddition.h"

namespace {

using PAQIDictionaryAddition::filled;

} // namespace

std::optional<std::string> PAQILoginModel::stringFromObject(const base::Value& value) {
    return PAQIDictionaryAddition::textOf(value);
}

std::optional<PAQILoginModel> PAQILoginModel::initWithDictionary(const base::Dictionary* dictionary) {
    if (!dictionary)
        return std::nullopt;
    auto read = [dictionary](const char* key) {
        return stringFromObject(dictionary->get(key));
    };
    PAQILoginModel model;
    model.nxuss = read("nxuss");
    model.displayname = read("displayname");
    model.ptoken = read("ptoken");
    model.stoken = read("stoken");
    model.uid = read("uid");
    model.uname = read("uname");
    model.app = read("app");
    model.oauthType = read("os_type");
    model.os_headImgURLString = read("os_headimgurl");
    return model;
}

std::shared_ptr<base::Dictionary> PAQILoginModel::toDictionary() const {
    auto map = base::Dictionary::create();
    // An absent field gets no key at all, while an empty text is stored as it is, so the two stay
    // distinct in the map.
    auto put = [&map](const char* key, const std::optional<std::string>& value) {
        if (value)
            map->set(key, *value);
    };
    put("uname", uname);
    put("nxuss", nxuss);
    put("ptoken", ptoken);
    put("stoken", stoken);
    put("uid", uid);
    put("displayname", displayname);
    put("app", app);
    put("os_type", oauthType);
    put("os_headimgurl", os_headImgURLString);
    return map;
}

std::string PAQILoginModel::description() const {
    return base::Value(toDictionary()).description();
}

bool PAQILoginModel::isComplete() const {
    return filled(uid) && filled(nxuss) && filled(displayname);
}
