#pragma once

#include "platform/base/ClassInfo.h"
#include "platform/base/Object.h"
#include "platform/base/Value.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Local flags of the application: first-launch and guide markers, the launch
// image and advert data, the pull-to-refresh image, the length of the last
// period of use and three optimisation switches. The markers hold the
// version text of the client that did the step they mark.
//
// Two stored forms: the settings form (a dictionary of texts that
// ZQCDBService keeps in the configuration namespace) and the keyed archive an
// older storage generation held, read once by the migration.
class ConfigData : public base::Object {
public:
    double useTime = 0;
    std::optional<std::string> isFristLaunch;
    std::optional<std::string> isFirstShowIntro;
    std::optional<std::string> isPbFirstLaunch;
    std::optional<std::string> isForumFirstLaunch;
    std::optional<std::string> isFrsFirstLaunch;
    std::optional<std::string> isPersonFirstLaunch;
    std::shared_ptr<base::Dictionary> frsStyleMap;
    std::optional<std::string> isSettingTabCickedWhenVersionUpdate;
    std::optional<std::string> launchImageVersion;
    // Network optimisation, 1 or 2.
    int32_t netOptSwitch = 2;
    int32_t noticeLBSType = 0;
    int64_t launchStart = 0;
    int64_t launchEnd = 0;
    bool isDownedLaunchImage = false;
    bool isBarGuideWhenLess0 = false;
    // Upload optimisation, 1 or 2.
    int32_t uploadPicOptSwitch = 0;
    // 2: the browsing picture quality follows the network; 1 off.
    int32_t showPicOptSwitch = 2;
    std::optional<std::string> adUrl;
    int32_t adEnabled = 0;
    double adStartTime = 0;
    double adEndTime = 0;
    double adDuration = 0;
    bool adImageDownloaded = false;
    std::optional<std::string> refreshImgUrl;
    bool refreshImgDownloaded = false;
    // Lives in memory only.
    bool hadShownOldImg = false;

    // The settings form: texts ("%d", "%i", "%f"), the map as it is; absent
    // values and the fields kept in memory only are left out.
    std::shared_ptr<base::Dictionary> settingsForm() const;
    // A record from the settings form; without one (a first start) the three
    // switches are 2. A stored form keeps the stored switches as they are.
    static std::shared_ptr<ConfigData> fromSettingsForm(const std::shared_ptr<base::Dictionary>& stored);

    // The legacy keyed archive, under its own keys; the switches outside 1
    // and 2 become 2.
    bool supportsCoding() const override { return true; }
    void encodeWithCoder(base::KeyedArchiver& coder) const override;
    void initWithCoder(const base::KeyedUnarchiver& coder) override;

    BASE_OBJECT(ConfigData, base::Object, useTime, isFristLaunch, isFirstShowIntro, isPbFirstLaunch, isForumFirstLaunch,
                isFrsFirstLaunch, isPersonFirstLaunch, frsStyleMap, isSettingTabCickedWhenVersionUpdate,
                launchImageVersion, netOptSwitch, noticeLBSType, launchStart, launchEnd, isDownedLaunchImage,
                isBarGuideWhenLess0, uploadPicOptSwitch, showPicOptSwitch, adUrl, adEnabled, adStartTime, adEndTime,
                adDuration, adImageDownloaded, refreshImgUrl, refreshImgDownloaded, hadShownOldImg)
};
