/*
 * Turns one settings sync reply into the fields of SyncData and hands some values straight to
 * shared services on the way. fillSyncData walks the reply section by section: sections such as
 * the version or the advert are read only when present, so a missing one leaves the earlier
 * values, while the strategy, long connection and patch sections are read regardless. Its answer
 * tells whether the launch advert has to be fetched. The emoticon shop version is also compared
 * with the user defaults and saved there. applyDefaults belongs after fillSyncData, because it
 * fills what is still 0 or absent.
 */
#include "app/sync/ZQCSyncReply.h"

#include "app/imtransport/ZQCIMReliabilityMonitorManager.h"
#include "app/media/ZQCXiaoYingManager.h"
#include "app/telemetry/ZQCCDNIPDirectConnect.h"
#include "app/telemetry/ZQCCDNProblemUploader.h"
#include "app/telemetry/ZQCCdnLogSyncItem.h"
#include "app/telemetry/ZQCCdnTimeData.h"
#include "app/utils/NSStringUtils.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPLog.h"

#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaults.h"

#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// Both keys live in the user defaults, so the version comparison in readFaceshopVersion carries
// over from one launch to the next.
constexpr const char* kFaceshopVersionKey = "ZQC_FACESHOP_VERSION";
constexpr const char* kFaceshopHasNewVersionKey = "ZQC_FACESHOP_HAS_NEW_VERSION";

using DictPtr = std::shared_ptr<base::Dictionary>;
using MXPExtension::arrayAtPath;
using MXPExtension::boolAtPath;
using MXPExtension::dictAtPath;
using MXPExtension::stringAtPath;

// The reply's loose readings of one key.
base::Value valueAt(const DictPtr& dict, std::string_view key) {
    // A null dictionary reads like a missing key. The readers below build on this, so a nested
    // section that did not come needs no check of its own.
    return dict ? dict->get(key) : base::Value();
}
int32_t intAt(const DictPtr& dict, std::string_view key) {
    return NSStringUtils::getIntValue(valueAt(dict, key));
}
bool boolAt(const DictPtr& dict, std::string_view key) {
    return NSStringUtils::getBoolValue(valueAt(dict, key));
}
std::optional<std::string> textAt(const DictPtr& dict, std::string_view key) {
    return NSStringUtils::getStrValue(valueAt(dict, key));
}
// Wraps the text in a Value so that it is judged by the same truth rule as the values boolAt reads
// directly.
bool textIsTrue(const std::optional<std::string>& text) {
    return NSStringUtils::getBoolValue(base::Value(text));
}

// The first element of an array when it is a dictionary.
DictPtr firstDictAt(const DictPtr& dict, std::string_view key) {
    // A missing array, an empty one and a first element of another type all give null, which lets
    // readAdvert chain two of these lookups without checks between them.
    const auto array = arrayAtPath(dict, key);
    return array && !array->empty() ? (*array)[0].dictionary() : nullptr;
}

// Overwrites all six fields, so a key missing from a "version" section that did come replaces the
// earlier value instead of keeping it.
void readVersion(const DictPtr& version, SyncData& data) {
    data.needForceUpdate = intAt(version, "force_update") != 0;
    data.version_new = textAt(version, "new_version");
    data.vers_url_new = textAt(version, "new_version_url");
    data.updateMsg = textAt(version, "new_version_desc");
    data.newVersionRemind = intAt(version, "new_version_remind") != 0;
    data.upgradeStrategy = intAt(version, "strategy");
}

bool readAdvert(const DictPtr& advert, SyncData& data, const ConfigData& local) {
    const auto index = firstDictAt(advert, "APP_INDEX_START");
    const auto goods = firstDictAt(index, "goods_info");
    data.adUrl = textAt(goods, "thread_pic");
    // The presence of the advert section is what enables the advert; no separate switch is read
    // for it here.
    data.adEnabled = 1;
    data.adUrlType = textAt(index, "url_type");
    // Only the types "1" and "2" take an address from the reply. Any other type, or none, stores
    // an empty text, so an address from an earlier reply does not linger.
    const bool carriesAddress = data.adUrlType == "2" || data.adUrlType == "1";
    data.adUrlAdress = carriesAddress ? textAt(index, "url") : std::optional<std::string>("");
    const auto md5 = textAt(goods, "thread_pic_md5");
    // Has to be worked out before adMD5 is overwritten below. With "a" recorded and the picture
    // downloaded, a reply of "a" gives false and a reply of "b" gives true; without a downloaded
    // picture the answer is true either way.
    const bool needsDownload = md5 != data.adMD5 || !local.adImageDownloaded;
    data.adMD5 = md5;
    return needsDownload;
}

void readWlConfig(const DictPtr& wl, SyncData& data) {
    data.refreshImgUrl = textAt(wl, "drop_pic");
    data.refreshImgMD5 = textAt(wl, "drop_pic_md5");
    data.refreshImgNum = textAt(wl, "drop_pic_num");
    data.frsStablePN = textAt(wl, "ios_frs_pn");
    data.frsMaxCache = textAt(wl, "ios_frs_max_cache");
    data.tailLink = stringAtPath(wl, "tail_link");
    data.pbPaoPaoH5Url = stringAtPath(wl, "post_bubble_link");
    data.isHotReplyOpen = textIsTrue(stringAtPath(wl, "hotreply"));
    data.xiaoYingDuration = stringAtPath(wl, "xiaoying_time");
    // The record keeps the duration as text while the video kit takes a number; a missing text is
    // passed on as 0.
    ZQCXiaoYingManager::sharedInstance()->setXiaoYingDuration(
        data.xiaoYingDuration ? base::longLongValue(*data.xiaoYingDuration) : 0);
}

// The emoticon panel shows a "new" mark while the shop's version rises.
void readFaceshopVersion(const std::string& version, SyncData& data) {
    data.faceshopVersion = version;
    auto& defaults = base::UserDefaults::standard();
    // The stored version must be read before it is replaced below. With nothing stored the mark is
    // set; with "3" stored a reply of "4" sets it, and a second reply of "4" clears it, because
    // the stored version has caught up by then.
    const auto stored = defaults.string(kFaceshopVersionKey);
    const bool hasNew = !stored || base::integerValue(version) > base::integerValue(*stored);
    // Texts and booleans are always taken; a failed save keeps them for the
    // defaults' next one.
    (void)defaults.setObject(kFaceshopHasNewVersionKey, hasNew);
    (void)defaults.setObject(kFaceshopVersionKey, version);
    if (!defaults.synchronize())
        MXP_WARNING(-1, "emoticon shop version not saved");
}

// Each switch the reply's "switch" list may name, and what its "type" sets.
using SwitchRule = std::pair<std::string_view, std::function<void(const DictPtr& element, SyncData& data)>>;

// Builds a rule that writes one boolean member of the record from the element's "type". With
// inverted set, a true "type" stores false and a false one stores true, for switches whose field
// has the opposite sense to the reply.
std::function<void(const DictPtr&, SyncData&)> flag(bool SyncData::*field, bool inverted = false) {
    return [field, inverted](const DictPtr& element, SyncData& data) {
        data.*field = boolAt(element, "type") != inverted;
    };
}

const std::vector<SwitchRule>& switchRules() {
    // Built on first use and deliberately never deleted, so the table stays valid until the
    // process ends, whatever the order in which other static objects are destroyed.
    static const auto* rules = new std::vector<SwitchRule>{
        {"bar_detail", flag(&SyncData::barDetail)},
        {"frs_to_bar_detail", flag(&SyncData::isOpenFrsToBarDetail, true)},
        {"log_upload", flag(&SyncData::isOpenLogTrace, true)},
        {"is_static_logsync", flag(&SyncData::isStaticLogsync, true)},
        {"switch_rorava", flag(&SyncData::isOpenRorAva)},
        {"ios_check_update", flag(&SyncData::isCheckUpdate)},
        {"offline_nearby_group", flag(&SyncData::isOfflineNearbyGroup)},
        {"offline_gift_ios", flag(&SyncData::isOfflineGiftIOS)},
        {"gift_mylist_ios_raro_echo", flag(&SyncData::isShowMyGiftHeaderView)},
        {"log_stat_smallflow", flag(&SyncData::smallFlowSwitch)},
        {"portrait_cdn_open", flag(&SyncData::cdnPortraitSwitch)},
        {"xiaoying_write",
         [](const DictPtr& element, SyncData& data) {
             // The record keeps the reply's text as it came, while the video kit receives its
             // truth value; the same goes for the rule after this one.
             data.enableXiaoYingWrite = stringAtPath(element, "type");
             ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingWrite(textIsTrue(data.enableXiaoYingWrite));
         }},
        {"xiaoying_show",
         [](const DictPtr& element, SyncData& data) {
             data.enableXiaoYingShow = stringAtPath(element, "type");
             ZQCXiaoYingManager::sharedInstance()->setEnableXiaoYingShow(textIsTrue(data.enableXiaoYingShow));
         }},
    };
    return *rules;
}

// A reply without the list leaves all the switches as they were. Elements are applied in the
// reply's order, so if a name occurs twice the later one wins, and a name without a rule has no
// effect.
void readSwitches(const std::shared_ptr<base::Array>& switches, SyncData& data) {
    if (!switches)
        return;
    for (const auto& item : switches->items()) {
        const auto element = item.dictionary();
        // Both keys are required, because a rule run without a "type" would set the switch from a
        // missing value instead of leaving it alone.
        if (!element || !element->contains("name") || !element->contains("type"))
            continue;
        const auto name = textAt(element, "name");
        for (const auto& [ruleName, apply] : switchRules()) {
            if (name == ruleName)
                apply(element, data);
        }
    }
}

// Fields read straight from "config" are overwritten even when their key is missing. A number then
// becomes 0 and a text becomes absent, which is what applyDefaults later looks for. The nested
// sections below are guarded and keep their earlier values instead.
void readConfig(const DictPtr& config, SyncData& data) {
    data.recommendSwitch = boolAt(config, "app_recommend");
    data.voteCdTime = textAt(config, "reviviv_vote_cd");
    data.voteFactor = textAt(config, "reviviv_vote_rate");
    data.voteMaxNum = textAt(config, "reviviv_vote_max");
    data.pbImageBigWidth = intAt(config, "pb_big_image_width");
    data.pbImageSmallWidth = intAt(config, "pb_small_image_width");
    data.pbMaxFloorNum = intAt(config, "pb_max_floor_total_num");
    data.userSmallPhotoHost = textAt(config, "small_head_image_host");
    data.userBigPhotoHost = textAt(config, "big_head_image_host");
    data.userBigPhotoWidth = intAt(config, "big_head_image_width");
    data.userSmallPhotoWidth = intAt(config, "small_head_image_width");
    // A missing forum id reads as "0", so the default below does not apply.
    data.SuggestForumID = std::to_string(intAt(config, "yijianfankui_fid"));
    data.SuggestForumName = textAt(config, "yijianfankui_fname");
    data.complainForumID = textAt(config, "complain_fid");
    data.complainForumName = textAt(config, "complain_fname");
    data.needSlicePost = intAt(config, "img_chunk_upload_enable") != 0;
    // Kept as a number, not a boolean, because renewClientId treats 0 and 1 alike and other values
    // differently.
    data.isShowInPutView = intAt(config, "open_typewriting");
    data.isOpen_filter = intAt(config, "open_filter");
    data.isOpen_nuvexOvtrak = intAt(config, "use_nuvex_statis_gbk");
    data.isOpenAbstract = intAt(config, "open_abstract");
    if (const auto logTogether = dictAtPath(config, "log_together")) {
        data.logDistance = intAt(logTogether, "distance");
        data.logItemsNum = intAt(logTogether, "items_num");
        data.adShow = intAt(logTogether, "ad_show");
    }
    // Without this guard, a reply lacking "keepalive" would overwrite both switches with the
    // reading of a missing path.
    if (dictAtPath(config, "keepalive")) {
        data.keepAliveWifi = boolAtPath(config, "keepalive/wifi/switch");
        data.keepAliveNonWifi = boolAtPath(config, "keepalive/nonwifi/switch");
    }
    const auto smallFlowTime = stringAtPath(config, "small_flow_time_out");
    data.smallFlowTime = smallFlowTime ? base::integerValue(*smallFlowTime) : 0;
    readSwitches(arrayAtPath(config, "switch"), data);
    if (const auto checkUrl = dictAtPath(config, "webview_checkurl"))
        data.checkUrl = stringAtPath(checkUrl, "checkurl");
}

// Read whether "config" came or not: a reply without it clears them.
void readStrategies(const DictPtr& config, SyncData& data) {
    // Gives null when "config" or the array is missing, and the assignments below store that null,
    // which is how an old strategy is cleared.
    auto arrayOf = [&](std::string_view key) {
        return config ? config->lookup(key).array() : nullptr;
    };
    data.lcsReconStrategy = arrayOf("lcsReconStrategy");
    data.lcsHeartbeatStrategy = arrayOf("lcsHeartbeatStrategy");
    data.imGetMsgStrategy = arrayOf("imGetMsgStrategy");
    data.imOnlineStrategy = arrayOf("imOnlineStrategy");

    // A fresh item is made for each reply, so nothing from the previous photo strategy is carried
    // into the one the uploader receives.
    auto cdnItem = std::make_shared<ZQCCdnLogSyncItem>();
    cdnItem->setDataWithDic(dictAtPath(config, "photo_strategy"));
    ZQCCDNProblemUploader::sharedInstance()->setCdnItem(std::move(cdnItem));
    const auto& directConnect = ZQCCDNIPDirectConnect::sharedInstance();
    // Unlike the strategies around it, the disable time changes only when the reply names it;
    // otherwise the service keeps the one it has.
    if (config && config->contains("ip_unavailable_time"))
        directConnect->setIpDisableTime(intAt(config, "ip_unavailable_time"));
    auto cdnTime = std::make_shared<ZQCCdnTimeData>();
    cdnTime->parseWithDic(dictAtPath(config, "photo_cdn_time"));
    directConnect->setCdnImageTimeData(std::move(cdnTime));
}

void readLongConnection(const DictPtr& reply, SyncData& data) {
    // The section is not checked for presence, so a reply without it replaces the connection
    // settings below instead of keeping the earlier ones.
    const auto lcs = dictAtPath(reply, "lcs_strategy");
    data.connectionType = stringAtPath(lcs, "conn_conf");
    data.blackList = arrayAtPath(lcs, "ios_conn_black_list");
    data.continuousFailCount = stringAtPath(lcs, "continuous_fail_count");
    data.restartTimeInterval = stringAtPath(lcs, "restart_time_interval");
    data.timeoutFor2GLongCon = stringAtPath(lcs, "lcs_timeout_2G");
    data.timeoutFor3GLongCon = stringAtPath(lcs, "lcs_timeout_3G");
    data.timeoutForWifiLongCon = stringAtPath(lcs, "lcs_timeout_wifi");
}

// The hot-patch package is only recorded here: nothing is fetched or run.
void readPatchAndRecordStrategy(const DictPtr& config, SyncData& data) {
    const auto patch = dictAtPath(config, "ios_patch");
    data.luaVersion = stringAtPath(patch, "lua_version");
    data.luaResURL = stringAtPath(patch, "lua_res_url");
    data.luaResMD5 = stringAtPath(patch, "lua_res_md5");
    data.imNotifyRecordStrategy = dictAtPath(config, "imNotifyRecordStrategy");
}

} // namespace

namespace ZQCSyncReply {

// A reply without "error_code", or no reply at all, reads as 0 and so counts as one to be handled.
int32_t errorCode(const std::shared_ptr<base::Dictionary>& reply) {
    return intAt(reply, "error_code");
}

bool fillSyncData(const std::shared_ptr<base::Dictionary>& reply, SyncData& data, const ConfigData& local) {
    if (const auto client = dictAtPath(reply, "client"))
        data.client_id = textAt(client, "client_id");
    if (const auto version = dictAtPath(reply, "version"))
        readVersion(version, data);
    // Stays true when the reply has no advert section; applyAdvert then decides by the local
    // downloaded flag alone.
    bool adNeedsDownload = true;
    if (const auto advert = dictAtPath(reply, "dis_adv_config"))
        adNeedsDownload = readAdvert(advert, data, local);
    if (const auto wl = dictAtPath(reply, "wl_config"))
        readWlConfig(wl, data);
    // Held in a variable because the strategy and patch readers below also take it, and they are
    // called even when it is null.
    const auto config = dictAtPath(reply, "config");
    if (config)
        readConfig(config, data);
    if (const auto faces = arrayAtPath(reply, "recmd_face"))
        data.recmdFace = faces;
    if (const auto faceshopVersion = textAt(reply, "faceshop_version"))
        readFaceshopVersion(*faceshopVersion, data);
    if (const auto mainbar = dictAtPath(reply, "mainbar")) {
        data.revivivOffline = boolAt(mainbar, "offline");
        data.revivivTitle = textAt(mainbar, "title");
        data.revivivLink = textAt(mainbar, "link");
    }
    readStrategies(config, data);
    readLongConnection(reply, data);
    readPatchAndRecordStrategy(config, data);
    // Runs on each handled reply, after the IM strategies in the record have been replaced.
    ZQCIMReliabilityMonitorManager::sharedInstance()->resetMonitorStatus();
    return adNeedsDownload;
}

// Works only on what fillSyncData left behind. A 0 sent by the server cannot be told from a
// missing number and is replaced too, whereas a text that is present but empty counts as given and
// stays.
void applyDefaults(SyncData& data, const std::string& portraitPrefix) {
    auto intDefault = [](int32_t& field, int32_t value) {
        if (field == 0)
            field = value;
    };
    auto textDefault = [](std::optional<std::string>& field, const std::string& value) {
        if (!field)
            field = value;
    };
    // A missing "pb_big_image_width" was read as 0 and becomes 640 here, while a reply of 480
    // stays 480.
    intDefault(data.pbImageBigWidth, 640);
    intDefault(data.pbImageSmallWidth, 230);
    intDefault(data.pbMaxFloorNum, 300);
    textDefault(data.userSmallPhotoHost, portraitPrefix);
    textDefault(data.userBigPhotoHost, portraitPrefix);
    intDefault(data.userBigPhotoWidth, 110);
    intDefault(data.userSmallPhotoWidth, 55);
    textDefault(data.SuggestForumID, "2631903");
    textDefault(data.SuggestForumName, "Zequa客户端反馈");
    textDefault(data.complainForumID, "5279424");
    textDefault(data.complainForumName, "Zequa客户端举报");
    // This default means the version check that follows in syncSuccess finds a message to show
    // even when the reply carries none.
    textDefault(data.updateMsg, "NuvexZequa发布了新版本，赶紧去更新吧！");
}

} // namespace ZQCSyncReply
