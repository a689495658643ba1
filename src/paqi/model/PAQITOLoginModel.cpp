/*
 * Converts a fuller login record, with email, phone number and portrait, between its fields and a
 * map. The portrait is kept in portrait_ and read through portrait(), which stamps the address
 * with the current time; toDictionary and copy both go through it and so pass on a stamped
 * address.
 */
#include "paqi/model/PAQITOLoginModel.h"

#include "paqi/common/PAQIDictionaryAddition.h"

#include "platform/base/Clock.h"

#include <cmath>

namespace {

using PAQIDictionaryAddition::filled;

} // namespace

// Although const, this changes portrait_: an old stamp is cut off together with the whole query
// before a new one is added. With "a.jpg?cdnversion=100" stored and the clock at 200.7, "a.jpg"
// stays in the field and "a.jpg?cdnversion=200" is returned. An absent or empty portrait comes
// back unstamped.
std::optional<std::string> PAQITOLoginModel::portrait() const {
    if (!portrait_ || portrait_->empty())
        return portrait_;
    if (portrait_->find("cdnversion") != std::string::npos) {
        size_t query = portrait_->find('?');
        if (query != std::string::npos)
            portrait_->erase(query);
    }
    auto seconds = static_cast<int64_t>(std::floor(base::Clock::current().unixTime()));
    return *portrait_ + "?cdnversion=" + std::to_string(seconds);
}

std::optional<std::string> PAQITOLoginModel::stringFromObject(const base::Value& value) {
    return PAQIDictionaryAddition::textOf(value);
}

std::optional<PAQITOLoginModel> PAQITOLoginModel::initWithDictionary(const base::Dictionary* dictionary) {
    if (!dictionary)
        return std::nullopt;
    auto read = [dictionary](const char* key) {
        return stringFromObject(dictionary->get(key));
    };
    PAQITOLoginModel model;
    model.uname = read("uname");
    model.email = read("email");
    model.phonenum = read("phonenum");
    model.portrait_ = read("portrait");
    model.nxuss = read("nxuss");
    model.ptoken = read("ptoken");
    model.stoken = read("stoken");
    model.uid = read("uid");
    model.displayname = read("displayname");
    model.oauthType = read("os_type");
    model.app = read("app");
    model.os_headImgURLString = read("os_headimgurl");
    return model;
}

std::shared_ptr<base::Dictionary> PAQITOLoginModel::toDictionary() const {
    auto map = base::Dictionary::create();
    auto put = [&map](const char* key, const std::optional<std::string>& value) {
        if (value)
            map->set(key, *value);
    };
    put("uname", uname);
    put("email", email);
    put("phonenum", phonenum);
    put("portrait", portrait());
    put("nxuss", nxuss);
    put("ptoken", ptoken);
    put("stoken", stoken);
    put("uid", uid);
    put("displayname", displayname);
    put("os_type", oauthType);
    put("app", app);
    put("os_headimgurl", os_headImgURLString);
    return map;
}

// The copy's portrait_ holds the stamped address, so it can differ from the original's field; the
// next portrait() call on the copy replaces that stamp.
PAQITOLoginModel PAQITOLoginModel::copy() const {
    PAQITOLoginModel copied = *this;
    copied.portrait_ = portrait();
    return copied;
}

bool PAQITOLoginModel::isValid() const {
    return filled(uid) && filled(displayname) && filled(nxuss);
}
