/*
 * Sends the settings sync request and works through its reply for the shared settings holder. sync
 * starts the call and syncSuccess receives the outcome, good or bad. The reply is first read into
 * syncData and completed with defaults, because the later steps on the client id, launch advert,
 * refresh picture and version check work from the finished record. These steps also update and
 * save the local flags in configInfo and noticeConfig. After them the waiting block is told,
 * telemetry is set, the record is stored and the change is announced.
 */
#include "app/settings/ZQCSyncSettings.h"

#include "app/database/ZQCDBService.h"
#include "app/media/ZQCLaunchImageCache.h"
#include "app/request/ZQCServerAPI.h"
#include "app/settings/ZQCSyncNotifications.h"
#include "app/sync/ZQCSyncReply.h"
#include "app/sync/ZQCSyncSettingsServices.h"
#include "app/themes/ZQCRefreshImgManager.h"

#include "mxp/core/MXPLog.h"
#include "mxp/core/storage/MXPConfig.h"
#include "mxp/core/storage/MXPStorage.h"
#include "mxp/ui/Resolutions.h"
#include "mxp/ui/controls/MXPDelegateFree.h"

#include "platform/base/Clock.h"
#include "platform/base/NotificationCenter.h"
#include "platform/base/UserDefaults.h"
#include "platform/ui/view/Screen.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* kSyncPath = "/c/s/sync";
constexpr const char* kLaunchConfigNameSpace = "ZQC_CONFIG_SYNC";
constexpr const char* kLastLaunchVersionKey = "ZQC_LAST_LAUNCH_VERSION";
constexpr const char* kUpdateInfoNameSpace = "UpdateInfo";
constexpr const char* kStatisticsSwitchKey = "nuvex_ovtrak";
constexpr double kOneYear = 31536000;

// The screen in pixels, "width,height".
std::string screenSizeText() {
    const auto scale = static_cast<int64_t>(ui::Screen::main().scale());
    return std::to_string(Resolutions::currentDeviceResolutionWidth() * scale) + "," +
           std::to_string(Resolutions::currentDeviceResolutionHeight() * scale);
}

// Adopts the server's client id once per application version: the notice
// settings carry the version that stamped it.
void renewClientId(ZQCSyncSettings& settings) {
    // Dereferences syncData and noticeConfig, so syncSuccess makes sure to fill in both before
    // calling this.
    const auto& db = ZQCDBService::sharedInstance();
    const auto& newId = settings.syncData->client_id;
    auto& notice = *settings.noticeConfig;
    auto renew = [&] {
        db->saveClientId(newId);
        settings.client_id = newId;
    };
    auto stamp = [&] {
        notice.versionStr = kZQCAppVersion;
        db->saveNoticeConfig(*settings.noticeConfig);
    };
    // Covers an installation with no id yet, where "0" counts as none. Stamping the version here
    // also keeps the two checks further down from renewing a second time.
    if ((!settings.client_id || *settings.client_id == "0") && newId) {
        renew();
        stamp();
    }
    // The reply input view: 0 and 1 show it, anything else hides it.
    const int32_t inputView = settings.syncData->isShowInPutView;
    notice.isShowInputView = inputView == 0 || inputView == 1 ? 1 : 0;
    db->saveNoticeConfig(*settings.noticeConfig);
    // Settings that never carried a version are stamped even if the reply brought no id. The
    // version then matches, so the last check is skipped.
    if (!notice.versionStr || notice.versionStr->empty()) {
        stamp();
        if (settings.client_id && newId)
            renew();
    }
    // Reached with an older version's stamp: the id is replaced once, and the new stamp stops
    // later syncs of the same version from replacing it again.
    if (settings.client_id && notice.versionStr != kZQCAppVersion && newId) {
        renew();
        stamp();
    }
}

// Carries the advert into the local flags and starts its download when the
// picture changed or never arrived.
void applyAdvert(ZQCSyncSettings& settings, bool needsDownload) {
    auto& data = *settings.syncData;
    const double now = base::Clock::current().unixTime();
    if (data.adStartTime < 0)
        data.adStartTime = now + kOneYear;
    if (data.adEndTime < 0)
        data.adEndTime = now + kOneYear;
    if (data.adDuration < 0)
        data.adDuration = 0;
    auto& local = *settings.configInfo;
    // A difference in any of these fields makes the saved picture count as outdated, so the flag
    // is cleared and stored before the download is considered.
    if (!local.adUrl || local.adUrl != data.adUrl || local.adEnabled != data.adEnabled ||
        local.adStartTime != data.adStartTime || local.adEndTime != data.adEndTime ||
        local.adDuration != data.adDuration) {
        local.adUrl = data.adUrl;
        local.adEnabled = data.adEnabled;
        local.adStartTime = data.adStartTime;
        local.adEndTime = data.adEndTime;
        local.adDuration = data.adDuration;
        local.adImageDownloaded = false;
        ZQCDBService::sharedInstance()->saveConfigData(*settings.configInfo);
    }
    // Both conditions are needed. The flag may have been cleared just above, and needsDownload was
    // judged earlier, from the picture's MD5 and the flag as it stood then.
    if (local.adImageDownloaded || !needsDownload)
        return;
    settings.lauchImage.reset();
    // The holder is the one shared instance; the downloader holds it weakly.
    std::weak_ptr<ZQCSyncSettings> holder = ZQCSyncSettings::getInstanceAndOnDismiss(nullptr);
    settings.lauchImage = ZQCLaunchImageCache::initWithUrl(data.adUrl.value_or(""), std::move(holder), data.adStartTime,
                                                           data.adEndTime, data.adDuration);
    settings.lauchImage->startDownloadADImage();
}

} // namespace

void ZQCSyncSettings::sync() {
    // Releasing the replaced call ends it without running its block, so only
    // the newest reply is ever handled.
    syncHandler.reset();
    syncHandler = ZQCServerAPI::create();

    auto params = base::Dictionary::create();
    params->set("_os_version", ui::Screen::main().profile().systemVersion);
    params->set("_phone_screen", screenSizeText());
    // Sends "0" when notices are on and "1" in every other case, including when no notice settings
    // are loaded yet.
    params->set("msg_status", noticeConfig && noticeConfig->noticeOnStatus == 1 ? "0" : "1");
    params->set("manager_model", "0");
    MXPConfig launchConfig(kLaunchConfigNameSpace);
    const auto lastLaunch = launchConfig.stringForKey(kLastLaunchVersionKey);
    // The "_active" parameter goes out only when the stored version differs from the running one,
    // and carries the previous version, or "0" if none was stored. The new version is recorded at
    // once, before the outcome of the call is known.
    if (lastLaunch != kZQCAppVersion) {
        params->set("_active", lastLaunch.value_or("0"));
        if (auto saved = launchConfig.setObject(kZQCAppVersion, kLastLaunchVersionKey); !saved.ok())
            MXP_WARNING(-1, "launch version not saved: %@", saved.error().localizedDescription());
    }
    // The block lives inside syncHandler, which this object owns, so it never
    // outlives `this`.
    syncHandler->accessAPI(kSyncPath, params, [this](MXPServerAPI& api) {
        // Ignores a call that is no longer the current one, since syncSuccess reads its result
        // from syncHandler and not from the argument.
        if (syncHandler.get() == &api)
            syncSuccess();
    });
}

void ZQCSyncSettings::syncSuccess() {
    // Despite its name, this method also receives failed calls; they end here, with the waiting
    // block told false and the record untouched.
    if (!syncHandler || syncHandler->error() || syncHandler->state() != MXPServerAPI::kSucceeded) {
        if (dismiss)
            dismiss(false);
        return;
    }
    if (!syncData)
        syncData = std::make_shared<SyncData>();
    auto& data = *syncData;
    const auto reply = syncHandler->parsedData().dictionary();
    if (const int32_t code = ZQCSyncReply::errorCode(reply)) {
        // Only remembered in memory: nothing is stored and nobody is told.
        data.errorCode = code;
        // The reply cannot be null here, because a missing reply gives error code 0 and does not
        // enter this branch.
        const auto message = reply->get("error_msg");
        data.errorContent = message.string() ? std::optional<std::string>(*message.string()) : std::nullopt;
        return;
    }
    if (!configInfo)
        configInfo = std::make_shared<ConfigData>();
    // The local flags are passed in as they stood before this reply, and the defaults come second
    // so that they only fill the gaps.
    const bool adNeedsDownload = ZQCSyncReply::fillSyncData(reply, data, *configInfo);
    ZQCSyncReply::applyDefaults(data, defaultPortraitHost());

    const auto& db = ZQCDBService::sharedInstance();
    if (!noticeConfig)
        noticeConfig = db->loadNoticeConfig();
    // A 2 from the server switches the abstract on in the user's notice settings and is then
    // recorded as 1, so the stored record holds 1 rather than 2.
    if (data.isOpenAbstract == 2) {
        data.isOpenAbstract = 1;
        noticeConfig->abstractOnStatus = 1;
        db->saveNoticeConfig(*noticeConfig);
    }
    // Any value other than 0 or 1 leaves the saved switch as it is. A missing key was read as 0
    // and therefore saves false.
    if (data.isOpen_nuvexOvtrak == 0 || data.isOpen_nuvexOvtrak == 1) {
        auto& defaults = base::UserDefaults::standard();
        (void)defaults.setObject(kStatisticsSwitchKey, data.isOpen_nuvexOvtrak == 1);
        if (!defaults.synchronize())
            MXP_WARNING(-1, "statistics switch not saved");
    }
    renewClientId(*this);
    applyAdvert(*this, adNeedsDownload);
    auto& local = *configInfo;
    // A new address makes the old picture count as not downloaded. The flag is saved before the
    // download is requested, and while it stays false each handled reply requests the picture
    // again.
    if (local.refreshImgUrl != data.refreshImgUrl) {
        local.refreshImgUrl = data.refreshImgUrl;
        local.refreshImgDownloaded = false;
        db->saveConfigData(*configInfo);
    }
    if (!local.refreshImgDownloaded)
        ZQCRefreshImgManager::sharedInstance()->downloadRefreshImgWithRefreshImgURL(data.refreshImgUrl);

    checkForVersionUpdate();
    if (dismiss)
        dismiss(true);
    ZQCSyncSettingsServices::applyTelemetry(data);
    // Stored last among the changes to the record, so the copy includes the defaults and the
    // adjusted advert times. A failed save is only logged, and observers are still notified.
    const auto stored =
        MXPStorage(kSyncStorageNameSpace, kMXPStorageTypeSqlite).saveCodingObject(syncData, kSyncStorageKey);
    if (!stored.ok())
        MXP_WARNING(-1, "sync settings not stored");
    base::NotificationCenter::defaultCenter().post(kSyncSettiongsChangeNotification);
}

void ZQCSyncSettings::setPerformanceSmallFlow(const std::shared_ptr<SyncData>& data) {
    if (data)
        ZQCSyncSettingsServices::applyPerformanceSampling(*data);
}

void ZQCSyncSettings::downloadRelease() {
    lauchImage.reset();
}

void ZQCSyncSettings::checkForVersionUpdate() {
    // Needs syncData to be set, which syncSuccess ensures before calling.
    const auto& data = *syncData;
    // Compared as plain text, character by character, as the server expects.
    if (!data.version_new || !(*data.version_new > kZQCAppVersion) || !data.newVersionRemind)
        return;
    isNeedUpdateVersion = true;
    auto& center = base::NotificationCenter::defaultCenter();
    MXPConfig updateInfo(kUpdateInfoNameSpace);
    // What cannot be saved stays in memory for the defaults' next save.
    auto record = [&updateInfo](const std::string& value, const char* key) {
        if (auto saved = updateInfo.setObject(value, key); !saved.ok())
            MXP_WARNING(-1, "update %@ not saved: %@", key, saved.error().localizedDescription());
    };
    // The same version was announced by an earlier sync, so no prompt is posted; the settings
    // notice is repeated only while "setup_update" still holds the "0" written below. A forced
    // update skips this branch and is announced on each sync.
    if (updateInfo.stringForKey("new_version") == data.version_new && !data.needForceUpdate) {
        record(*data.version_new, "new_version");
        if (updateInfo.stringForKey("setup_update") == "0")
            center.post(kZQCSettingUpdateNoticeNotification);
        return;
    }
    record(*data.version_new, "new_version");
    // A newly seen version resets both marks, so whatever was recorded for the previous version no
    // longer counts.
    record("0", "setup_update");
    record("0", "tab_update");
    center.post(kZQCSettingUpdateNoticeNotification);
    // With a strategy other than 0 the settings notice posted above is the only announcement, and
    // no update prompt follows.
    if (data.upgradeStrategy != 0 || !data.updateMsg)
        return;
    auto userInfo = base::Dictionary::create();
    userInfo->set(data.needForceUpdate ? "forceUpdateMsg" : "updateMsg", *data.updateMsg);
    if (data.vers_url_new)
        userInfo->set("vers_url_new", *data.vers_url_new);
    // The address travels twice, in the user info and as the notification's object; without one
    // the object is null and the key is left out.
    auto address = data.vers_url_new ? std::make_shared<std::string>(*data.vers_url_new) : nullptr;
    center.post(data.needForceUpdate ? kZQCForceUpdateNotification : kZQCUpdateNoticeNotification, std::move(address),
                std::move(userInfo));
}

bool ZQCSyncSettings::checkNewVersion(bool) {
    MXPDelegateFree::showWithTitleButtonsAndOnDismiss("新版本提示", "你有新的版本了，是否更新？", "下次提醒我",
                                                      {std::string("更新"), [](ui::AlertView&, int64_t) {
                                                       }});
    return false;
}
