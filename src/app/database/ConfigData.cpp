/*
 * Converts the application's local flags to and from a settings dictionary and a keyed archive.
 * The dictionary side hands the work to ZQCConfigDictionary, while the archive side walks one
 * table of property and key pairs for both writing and reading, which keeps the two directions in
 * step. The switches are forced to 1 or 2 after an archive is read and when there is no
 * dictionary, but not when a dictionary is present.
 */
#include "app/database/ConfigData.h"

#include "app/database/ZQCConfigDictionary.h"
#include "platform/base/Archive.h"

namespace {

// 1 and 2 are the only switch values; anything else is the default 2.
int32_t knownSwitch(int32_t value) {
    return value == 1 || value == 2 ? value : 2;
}

} // namespace

std::shared_ptr<base::Dictionary> ConfigData::settingsForm() const {
    return ZQCConfigDictionary::fromObject(*this, {"hadShownOldImg"});
}

std::shared_ptr<ConfigData> ConfigData::fromSettingsForm(const std::shared_ptr<base::Dictionary>& stored) {
    auto config = std::make_shared<ConfigData>();
    if (!stored) {
        // A new record holds 2, 0 and 2 in these switches, so uploadPicOptSwitch is the one that
        // changes here, from 0 to 2.
        config->netOptSwitch = knownSwitch(config->netOptSwitch);
        config->uploadPicOptSwitch = knownSwitch(config->uploadPicOptSwitch);
        config->showPicOptSwitch = knownSwitch(config->showPicOptSwitch);
        return config;
    }
    ZQCConfigDictionary::fill(stored, *config, {"hadShownOldImg"});
    return config;
}

namespace {

// The legacy archive's key of each field and the kind it was written as.
struct LegacyField {
    const char* property;
    const char* key;
};

// The first text must be a name in the BASE_OBJECT list, because initWithCoder relies on finding
// the property. The second is the key inside existing archives; renaming it makes the old value
// read as missing. isFirstShowIntro has no entry and so is not archived.
constexpr LegacyField kLegacyConfigFields[] = {
    {"frsStyleMap", "frsStyleMap"},
    {"isFristLaunch", "isFristLaunch"},
    {"useTime", "useTimer"},
    {"isPbFirstLaunch", "isPbFirstLaunch"},
    {"isForumFirstLaunch", "isForumFirstLaunch"},
    {"isFrsFirstLaunch", "isFrsFirstLaunch"},
    {"isPersonFirstLaunch", "isPersonFirstLaunch"},
    {"noticeLBSType", "lbsSettingOn"},
    {"netOptSwitch", "netSettingOn"},
    {"launchEnd", "launchEnd"},
    {"launchStart", "launchStart"},
    {"isSettingTabCickedWhenVersionUpdate", "isSettingTabCickedWhenVersionUpdate"},
    {"launchImageVersion", "launchImageVersion"},
    {"isDownedLaunchImage", "isDownedLaunchImage"},
    {"uploadPicOptSwitch", "uploadPicOptSwitch"},
    {"showPicOptSwitch", "showPicOptSwitch"},
    {"isBarGuideWhenLess0", "isBarGuideWhenLess0"},
    {"adUrl", "ad_url"},
    {"adEnabled", "ad_enabled"},
    {"adStartTime", "start_time"},
    {"adEndTime", "end_time"},
    {"adDuration", "ad_time"},
    {"adImageDownloaded", "adImageDownloaded"},
    {"refreshImgUrl", "refreshImgUrl"},
    {"refreshImgDownloaded", "refreshImgDownloaded"},
    {"hadShownOldImg", "hadShownOldImg"},
};

} // namespace

void ConfigData::encodeWithCoder(base::KeyedArchiver& coder) const {
    for (const LegacyField& field : kLegacyConfigFields)
        coder.encode(field.key, base::valueForKey(*this, field.property));
}

void ConfigData::initWithCoder(const base::KeyedUnarchiver& coder) {
    // The archive's own record starts empty: a missing number reads 0 and a
    // value of another kind than the field's is skipped.
    for (const LegacyField& field : kLegacyConfigFields) {
        const base::PropertyInfo* property = classInfo().findOwnProperty(field.property);
        base::Value value = coder.decode(field.key);
        if (!property->set(*this, value) && base::isScalar(property->kind))
            property->set(*this, base::Value(0));
    }
    // Has to follow the loop, which turns a missing switch into 0 although the member started at
    // 2. Here 0 and 3 become 2, and 1 stays 1.
    netOptSwitch = knownSwitch(netOptSwitch);
    uploadPicOptSwitch = knownSwitch(uploadPicOptSwitch);
    showPicOptSwitch = knownSwitch(showPicOptSwitch);
}
