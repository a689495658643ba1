/*
 * Builds the one settings holder from the application database and the sync storage, and keeps its
 * records current. Creation loads the local settings, the configuration data and the notice
 * settings, then the synchronised switches, and last settles the client id and the portrait hosts,
 * which depend on what was loaded. Application and notice settings are copied into records that
 * already exist, so code holding their shared pointers sees the new values. The channel id is read
 * from a resource only when asked for.
 */
#include "app/settings/ZQCSyncSettings.h"

#include "app/utils/ZQCMainBundle.h"

#include "app/database/ZQCDBService.h"
#include "app/settings/ZQCServerConfig.h"
#include "mxp/core/storage/MXPStorage.h"
#include "platform/base/AppHome.h"
#include "platform/base/ClassInfo.h"
#include "platform/base/FileManager.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

#include <algorithm>

namespace {

constexpr const char* kPortraitPath = "/sys/portrait/item/";
constexpr const char* kChannelResource = "sourceid";
constexpr const char* kChannelResourceType = "dat";
// The channel file is a short name; anything larger is not one.
constexpr uint64_t kMaxChannelFileSize = 4096;

// For example "45000" becomes "30000.000000", while "30000" and "1200" pass unchanged because only
// larger times are replaced. Nothing stays nothing.
std::optional<std::string> cappedRspTime(const std::optional<std::string>& time) {
    if (time && base::doubleValue(*time) > ZQCSyncSettings::kMaxRspTime)
        return base::format("%f", ZQCSyncSettings::kMaxRspTime);
    return time;
}

} // namespace

// An empty block leaves a waiting one in place, so passing nullptr here reaches the holder without
// losing it.
const std::shared_ptr<ZQCSyncSettings>& ZQCSyncSettings::getInstanceAndOnDismiss(DismissBlock block) {
    const auto& instance = sharedInstance();
    if (block)
        instance->dismiss = std::move(block);
    return instance;
}

const std::shared_ptr<ZQCSyncSettings>& ZQCSyncSettings::getInstance() {
    const auto& instance = getInstanceAndOnDismiss(nullptr);
    // A block set earlier is lost with any plain access, so code that waits for a dismissal sets
    // it after its last getInstance() call.
    instance->dismiss = nullptr;
    return instance;
}

// The order matters: the version check below needs noticeConfig, and the host defaults need the
// final syncData.
ZQCSyncSettings::ZQCSyncSettings() {
    getAppConfigInfo();
    getConfigDataInfo();
    getNoticeConfigInfo();
    // The fallback with first-launch values; loadSyncData replaces it only when a stored record is
    // found.
    if (!syncData)
        syncData = std::make_shared<SyncData>();
    loadSyncData();

    const auto& stamp = noticeConfig->versionStr;
    auto database = ZQCDBService::sharedInstance();
    // A missing stamp counts as another version. The id then restarts at "0" and is saved at once,
    // so the earlier id cannot be loaded again.
    if (!stamp || *stamp != kZQCAppVersion) {
        // A client id belongs to one version of the application.
        client_id = "0";
        database->saveClientId(client_id);
    } else {
        client_id = database->loadClientId();
    }
    isNeedUpdateVersion = false;

    const std::string portraitPrefix = defaultPortraitHost();
    // Filled after the load so that a stored host wins; only nothing is replaced, not an empty
    // text.
    if (!syncData->userBigPhotoHost)
        syncData->userBigPhotoHost = portraitPrefix;
    if (!syncData->userSmallPhotoHost)
        syncData->userSmallPhotoHost = portraitPrefix;
}

std::string ZQCSyncSettings::defaultPortraitHost() {
    return ZQCServerConfig::portraitServer() + kPortraitPath;
}

// A failed read, an absent record and an object of another class end the same way: the record made
// before the call stays and no notification is posted.
void ZQCSyncSettings::loadSyncData() {
    base::ClassRegistry::add<SyncData>();
    MXPStorage storage(kSyncStorageNameSpace, kMXPStorageTypeSqlite);
    auto loaded = storage.loadCodingObject(kSyncStorageKey);
    auto stored = loaded.ok() ? loaded.value().objectAs<SyncData>() : nullptr;
    if (!stored)
        return;
    syncData = stored;
    // The services the record configures hear it from the notification: they
    // stand above the holder. Observers take the record from the notification,
    // never from getInstance(), which is still making this holder.
    base::NotificationCenter::defaultCenter().post(kSyncDataLoadedNotification, stored);
}

// Only a successful read is remembered, even an empty one; after a missing or unreadable file the
// next call tries again.
const std::optional<std::string>& ZQCSyncSettings::getChannelID() {
    if (chanelID_)
        return chanelID_;
    auto file = ZQCMainBundle::pathForResource(kChannelResource, kChannelResourceType);
    if (!file)
        return chanelID_;
    auto bytes = base::FileManager::readFile(*file, kMaxChannelFileSize);
    if (!bytes.ok())
        return chanelID_;
    std::string text(bytes.value().begin(), bytes.value().end());
    // Removes line feeds anywhere in the text, not just at its end: "ab\ncd\n" becomes "abcd".
    // Other white space stays.
    std::erase(text, '\n');
    chanelID_ = std::move(text);
    return chanelID_;
}

void ZQCSyncSettings::getConfigDataInfo() {
    configInfo = ZQCDBService::sharedInstance()->loadConfigData();
    // Ensures a dictionary, so that users of configInfo find a map even when none was stored.
    if (!configInfo->frsStyleMap)
        configInfo->frsStyleMap = base::Dictionary::create();
}

void ZQCSyncSettings::getAppConfigInfo() {
    setAppConfigInfo(*ZQCDBService::sharedInstance()->loadAppConfig());
}

void ZQCSyncSettings::setAppConfigInfo(const AppConfigData& config) {
    // Made once and then updated in place; replacing the pointer would leave earlier holders with
    // stale settings.
    if (!appConfig)
        appConfig = std::make_shared<AppConfigData>();
    AppConfigData& own = *appConfig;
    own.useAppCount = config.useAppCount;
    own.useAppTotalCount = config.useAppTotalCount;
    own.noticeType = config.noticeType;
    own.noticeReplyStatus = config.noticeReplyStatus;
    own.noticeAtStatus = config.noticeAtStatus;
    own.noticeFansStatus = config.noticeFansStatus;
    own.contactPhotoCount = config.contactPhotoCount;
    own.friendPhotoCount = config.friendPhotoCount;
    own.PBPhotoCount = config.PBPhotoCount;
    own.PBPhotoCreateDate = config.PBPhotoCreateDate;
    own.contactPhotoCreateDate = config.contactPhotoCreateDate;
    own.friendPhotoCreateDate = config.friendPhotoCreateDate;
    own.introduce = config.introduce;
    own.photoUrl = config.photoUrl;
    own.currZQS = config.currZQS;
    own.currUserNXUSS = config.currUserNXUSS;
    own.currUserID = config.currUserID;
    own.currUserPW = config.currUserPW;
    own.currUserName = config.currUserName;
    repairCurrentUser();
}

// Runs at the end of setAppConfigInfo and changes nothing when a user id is present, even if its
// token is missing.
void ZQCSyncSettings::repairCurrentUser() {
    // The stored logins, as the account settings hold them.
    const auto logins = ZQCDBService::sharedInstance()->loadUserLoginData();
    if (logins.empty() || appConfig->currUserID)
        return;
    // Logins are tried in the order loaded: if the first has an id but no token and the second has
    // both, the second is taken.
    auto usable = std::find_if(logins.begin(), logins.end(),
                               [](const auto& login) { return login && login->uID && login->uZqs; });
    if (usable == logins.end())
        return;
    appConfig->currUserID = (*usable)->uID;
    appConfig->currZQS = (*usable)->uZqs;
    auto database = ZQCDBService::sharedInstance();
    // Changes only the two user fields of a freshly loaded record, so the save does not write the
    // other held settings over the stored ones.
    auto stored = database->loadAppConfig();
    stored->currUserID = (*usable)->uID;
    stored->currZQS = (*usable)->uZqs;
    database->saveAppConfig(*stored);
}

void ZQCSyncSettings::getNoticeConfigInfo() {
    setNoticeConfigInfo(*ZQCDBService::sharedInstance()->loadNoticeConfig());
}

void ZQCSyncSettings::setNoticeConfigInfo(const NoticeConfig& config) {
    if (!noticeConfig)
        noticeConfig = std::make_shared<NoticeConfig>();
    NoticeConfig& own = *noticeConfig;
    // The input-view switch, the legacy times and the two notice texts stay
    // as they are: the sync and the IM settings own them.
    own.noticeOnStatus = config.noticeOnStatus;
    own.noticePicStatus = config.noticePicStatus;
    own.noticeUpPicType = config.noticeUpPicType;
    own.noticePBFontType = config.noticePBFontType;
    own.noticeShowPicType = config.noticeShowPicType;
    own.notieceOnMsgType = config.notieceOnMsgType;
    own.versionStr = config.versionStr;
    own.phoneName = config.phoneName;
    own.noticeSoundStatus = config.noticeSoundStatus;
    own.abstractOnStatus = config.abstractOnStatus;
    own.titleShow = config.titleShow;
    own.inputViewOpen = config.inputViewOpen;
    own.shouldNewIconShow = config.shouldNewIconShow;
    own.objects = config.objects;
    own.zn_open = config.zn_open;
    own.zy_open = config.zy_open;
    own.wa = config.wa;
    own.flag = config.flag;
    own.isNoNeedNoticeNetOptimize = config.isNoNeedNoticeNetOptimize;
    own.mohuArray = config.mohuArray;
    own.shouldShowAudioAnimation = config.shouldShowAudioAnimation;
    own.audioReminderShowedInPB = config.audioReminderShowedInPB;
    own.audioReminderShowedInFrs = config.audioReminderShowedInFrs;
    // After the statuses: a mode that differs from the held one derives its
    // status again.
    own.setAbstractOnStatusCategory(config.abstractOnStatusCategory);
    own.setTitleShowCategory(config.titleShowCategory);
}

void ZQCSyncSettings::setFrsRspTime(const std::optional<std::string>& time) {
    // The cap applies on the way in, so readers of frsRspTime() need no check of their own.
    frsRspTime_ = cappedRspTime(time);
}

void ZQCSyncSettings::setPbRspTime(const std::optional<std::string>& time) {
    pbRspTime_ = cappedRspTime(time);
}
