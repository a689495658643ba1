/*
 * Holds the share data of a game page as a dictionary, and logs a statistic when a share to one of
 * several networks succeeds. The data can be read out of a bridge message's address; each
 * network's method then differs only in the event key it hands to logShareOk().
 */
#include "app/uifoundation/ZQCH5GameModel.h"

#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"

#include "platform/base/Json.h"

#include <cstdlib>

namespace {

constexpr int32_t kEventStatType = 100;

// The whole-number value of a share data text; 0 when it has none.
long long numberOfText(const std::optional<std::string>& text) {
    // Reads leading digits only: "12ab" gives 12 and "abc" gives 0.
    return text ? std::strtoll(text->c_str(), nullptr, 10) : 0;
}

} // namespace

ZQCH5GameModel::ZQCH5GameModel() : h5GameShareData_(base::Dictionary::create()) {
}

// Null becomes an empty dictionary, so the member is never null.
void ZQCH5GameModel::setH5GameShareData(std::shared_ptr<base::Dictionary> data) {
    h5GameShareData_ = data ? std::move(data) : base::Dictionary::create();
}

void ZQCH5GameModel::clearData() {
    h5GameShareData_ = base::Dictionary::create();
}

std::optional<std::string> ZQCH5GameModel::stringOf(std::string_view key) const {
    return MXPExtension::stringAtPath(h5GameShareData_, key);
}

// The data is URL-encoded JSON after the first '#': "x#%7B%22type%22%3A%221%22%7D" gives
// {"type":"1"}. Without a '#', or when decoding fails or the JSON is no object, the result is an
// empty dictionary and not null.
std::shared_ptr<base::Dictionary> ZQCH5GameModel::shareDataOfBridgeMessage(std::string_view address) {
    size_t hash = address.find('#');
    if (hash == std::string_view::npos)
        return base::Dictionary::create();
    auto decoded = MXPExtension::URLDecoding(address.substr(hash + 1));
    if (!decoded)
        return base::Dictionary::create();
    base::Value parsed = base::Json::parse(*decoded);
    auto object = parsed.dictionary();
    return object ? object : base::Dictionary::create();
}

void ZQCH5GameModel::logShareOk(const std::string& key) const {
    auto appKey = stringOf("app_key");
    auto type = stringOf("type");
    // A missing text counts as 0 and returns here, which is why both can be dereferenced below.
    // The original texts are logged, not the parsed numbers.
    if (numberOfText(appKey) <= 0 || numberOfText(type) <= 0)
        return;
    ZQCNewStatisticLogService::sharedInstance()->logStatEvent(key, kEventStatType,
                                                              {{"dev_id", *appKey}, {"share_type", *type}});
}

void ZQCH5GameModel::statWeiXinFriendShareOk() const {
    logShareOk("game_share_wxf_ok");
}

void ZQCH5GameModel::statWeiXinShareOk() const {
    logShareOk("game_share_wx_ok");
}

void ZQCH5GameModel::statSinaBlogShareOk() const {
    logShareOk("game_share_sina_ok");
}

void ZQCH5GameModel::statTencetBlogShareOk() const {
    logShareOk("game_share_txw_ok");
}

void ZQCH5GameModel::statRenRenShareOk() const {
    logShareOk("game_share_renren_ok");
}
