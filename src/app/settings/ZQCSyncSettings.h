#pragma once

#include "app/settings/AppConfigData.h"
#include "app/settings/ConfigData.h"
#include "app/settings/NoticeConfig.h"
#include "app/settings/SyncData.h"

class ZQCServerAPI;

#include <functional>
#include <memory>
#include <optional>
#include <string>

// The process-wide holder of the application's settings: the synchronised
// switches, the local settings and flags, the notice settings, the client id
// and the channel id. Main thread only.
class ZQCSyncSettings {
public:
    using DismissBlock = std::function<void(bool handled)>;

    // The shared instance, made on first use; clears `dismiss`.
    static const std::shared_ptr<ZQCSyncSettings>& getInstance();
    // The shared instance; a block that is set becomes `dismiss`.
    static const std::shared_ptr<ZQCSyncSettings>& getInstanceAndOnDismiss(DismissBlock block);

    // The channel id read once from the bundle resource "sourceid.dat".
    const std::optional<std::string>& getChannelID();

    // The settings sync: sends "/c/s/sync", handles its reply, announces new
    // versions (defined in ZQCSyncSettingsSync.cpp).
    void sync();
    void syncSuccess();
    void checkForVersionUpdate();
    static bool checkNewVersion(bool unused);

    std::shared_ptr<SyncData> syncData;
    std::shared_ptr<ConfigData> configInfo;
    std::shared_ptr<AppConfigData> appConfig;
    std::shared_ptr<NoticeConfig> noticeConfig;
    std::optional<std::string> client_id;
    DismissBlock dismiss;
    // The sync request in flight or last sent.
    std::shared_ptr<ZQCServerAPI> syncHandler;

private:
    ZQCSyncSettings();

    std::optional<std::string> chanelID_;
    bool chanelIDRead_ = false;
};
