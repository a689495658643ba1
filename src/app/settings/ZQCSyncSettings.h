#pragma once

#include "app/utils/ZQCAppVersion.h"
#include "app/database/AppConfigData.h"
#include "app/database/ConfigData.h"
#include "app/database/NoticeConfig.h"
#include "app/settings/SyncData.h"
#include "platform/base/Singleton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZQCLaunchImageCache;
class ZQCServerAPI;

// The process-wide holder of the application's settings: the synchronised
// switches, the local settings and flags, the notice settings, the client id
// and the channel id. Created by the first caller; its creation loads every
// record. Main thread only.
class ZQCSyncSettings : private base::Singleton<ZQCSyncSettings> {
public:
    using DismissBlock = std::function<void(bool handled)>;

    // Where the synchronised switches are archived (SQLite engine).
    static constexpr const char* kSyncStorageNameSpace = "sync";
    static constexpr const char* kSyncStorageKey = "sync";
    // Posted with the record when a stored one is loaded at creation.
    static constexpr const char* kSyncDataLoadedNotification = "kZQCSyncDataLoadedNotification";
    // Response times above this many milliseconds are capped.
    static constexpr double kMaxRspTime = 30000;

    // The shared instance, made on first use; clears `dismiss`.
    static const std::shared_ptr<ZQCSyncSettings>& getInstance();
    // The shared instance; a block that is set becomes `dismiss`.
    static const std::shared_ptr<ZQCSyncSettings>& getInstanceAndOnDismiss(DismissBlock block);
    // Drops the shared instance; the next caller loads the records afresh.
    using base::Singleton<ZQCSyncSettings>::resetForTesting;

    // The channel id: the resource "sourceid.dat" of the application's
    // resource folder, without line breaks, read on first use.
    const std::optional<std::string>& getChannelID();

    void getConfigDataInfo();
    void getAppConfigInfo();
    // Copies the record's fields into `appConfig`, then gives a missing
    // current user the first stored login that has an id and a token.
    void setAppConfigInfo(const AppConfigData& config);
    void getNoticeConfigInfo();
    void setNoticeConfigInfo(const NoticeConfig& config);

    const std::optional<std::string>& frsRspTime() const { return frsRspTime_; }
    const std::optional<std::string>& pbRspTime() const { return pbRspTime_; }
    void setFrsRspTime(const std::optional<std::string>& time);
    void setPbRspTime(const std::optional<std::string>& time);

    // The settings sync and what the record configures in other services:
    // defined in app/sync/, above the request layer and those services.
    //
    // Hands the sampling time and switch of `data` to the performance helper.
    void setPerformanceSmallFlow(const std::shared_ptr<SyncData>& data);
    // Sends "/c/s/sync", handles its reply, announces new versions.
    void sync();
    void syncSuccess();
    void checkForVersionUpdate();
    static bool checkNewVersion(bool unused);
    // The launch advert downloader calls this when it has finished or failed.
    void downloadRelease();
    // The portrait address prefix while the server names none.
    static std::string defaultPortraitHost();

    std::shared_ptr<SyncData> syncData;
    std::shared_ptr<ConfigData> configInfo;
    std::shared_ptr<AppConfigData> appConfig;
    std::shared_ptr<NoticeConfig> noticeConfig;
    std::optional<std::string> client_id;
    DismissBlock dismiss;
    // Set when the server offers a newer version that is to be announced.
    bool isNeedUpdateVersion = false;
    // The sync request in flight or last sent.
    std::shared_ptr<ZQCServerAPI> syncHandler;
    // The launch advert download the last sync started, until it is done.
    std::shared_ptr<ZQCLaunchImageCache> lauchImage;

private:
    friend class base::Singleton<ZQCSyncSettings>;

    // The start-up load.
    ZQCSyncSettings();

    void loadSyncData();
    void repairCurrentUser();

    std::optional<std::string> chanelID_;
    std::optional<std::string> frsRspTime_;
    std::optional<std::string> pbRspTime_;
};
