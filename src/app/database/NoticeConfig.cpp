/*
 * Builds, saves and restores the notice and display settings, and derives whether abstracts and
 * avatars show from their display modes. Both loading paths first read the plain fields and then
 * pass the two modes through their setters, since a mode may overwrite a status that was just
 * read. The network status comes from one process-wide function, installed with setNetStatusSource
 * and consulted when a mode changes to Wi-Fi only.
 */
#include "app/database/NoticeConfig.h"

#include "app/database/ZQCConfigDictionary.h"
#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/ui/Hardware.h"
#include "platform/base/Archive.h"
#include "platform/base/UserDefaults.h"

#include <utility>

namespace {

constexpr int32_t kNoNetwork = 0;
constexpr int32_t kWifi = 1;
constexpr int32_t kMobile = 2;
constexpr const char* kBigFontSet = "BigFontSet";

// A static inside the function is created on first use, so a source can be installed during
// start-up without depending on the initialisation order of other files. It is empty until then.
std::function<int32_t()>& netStatusSource() {
    static std::function<int32_t()> source;
    return source;
}

// Applies a display mode to its status; false when the mode was held already.
bool applyMode(int32_t mode, int32_t& held, int32_t& status) {
    if (mode < NoticeConfig::kModeAlways || mode > NoticeConfig::kModeNever)
        mode = NoticeConfig::kModeAlways;
    // The range rule runs before this comparison, so mode 7 on a record holding 0 counts as no
    // change and the status is left alone.
    if (mode == held)
        return false;
    held = mode;
    if (mode == NoticeConfig::kModeAlways) {
        status = NoticeConfig::kStatusShown;
    } else if (mode == NoticeConfig::kModeNever) {
        status = NoticeConfig::kStatusHidden;
    } else {
        // The network is sampled at the moment the mode changes. A later switch from Wi-Fi to
        // mobile does not alter the status by itself.
        const int32_t net = NoticeConfig::currentNetStatus();
        if (net == kWifi)
            status = NoticeConfig::kStatusShown;
        else if (net == kMobile)
            status = NoticeConfig::kStatusHidden;
    }
    return true;
}

} // namespace

void NoticeConfig::setNetStatusSource(std::function<int32_t()> source) {
    netStatusSource() = std::move(source);
}

int32_t NoticeConfig::currentNetStatus() {
    const auto& source = netStatusSource();
    return source ? source() : kNoNetwork;
}

void NoticeConfig::setAbstractOnStatusCategory(int32_t mode) {
    applyMode(mode, abstractOnStatusCategory, abstractOnStatus);
}

void NoticeConfig::setTitleShowCategory(int32_t mode) {
    applyMode(mode, titleShowCategory, titleShow);
}

std::shared_ptr<base::Dictionary> NoticeConfig::settingsForm() const {
    return ZQCConfigDictionary::fromObject(*this, {"noticeOnStatus", "notieceOnMsgType", "updateHtmlTime",
                                                   "updateGuessTime", "allNotice", "wonderfulNotice"});
}

// A null form gets explicit defaults through found. In a form that exists, a missing number reads
// as 0 and is corrected by the zero rule near the end, where that rule covers the field.
std::shared_ptr<NoticeConfig> NoticeConfig::fromSettingsForm(const std::shared_ptr<base::Dictionary>& stored) {
    auto config = std::make_shared<NoticeConfig>();
    NoticeConfig& c = *config;
    const bool found = stored != nullptr;
    auto read = [&](const char* name) {
        return ZQCConfigDictionary::readValue(stored, *c.classInfo().findOwnProperty(name));
    };
    auto readInt = [&](const char* name) {
        return static_cast<int32_t>(read(name).int64Value());
    };

    // The fields with defaults of their own are read one by one below, in
    // the order the rules give.
    ZQCConfigDictionary::fill(stored, c,
                              {"noticeOnStatus", "noticePicStatus", "noticeUpPicType", "noticePBFontType",
                               "abstractOnStatus", "abstractOnStatusCategory", "titleShowCategory", "notieceOnMsgType",
                               "updateHtmlTime", "updateGuessTime", "allNotice", "wonderfulNotice"});
    // The notice switch is never written, so a stored form reads 0 here and
    // takes the default below.
    c.noticeOnStatus = found ? readInt("noticeOnStatus") : 2;
    c.noticePicStatus = found ? readInt("noticePicStatus") : 2;
    c.noticeUpPicType = found ? readInt("noticeUpPicType") : 0;

    base::UserDefaults& defaults = base::UserDefaults::standard();
    // On a large phone without the marker, size 2 wins even over a stored size. Writing the marker
    // sends later loads to the other branch, so a size the user picks afterwards is respected.
    if (Hardware::isIphone6OrPlus() && !defaults.object(kPBFontTypeDefaultsKey).hasValue()) {
        // A large phone starts once with the large body font.
        c.noticePBFontType = 2;
        (void)defaults.setObject(kPBFontTypeDefaultsKey, base::Value(kBigFontSet));
        defaults.synchronize();
    } else {
        c.noticePBFontType = found ? readInt("noticePBFontType") : 1;
    }

    c.abstractOnStatus = found ? readInt("abstractOnStatus") : 2;
    // The stored status has to be read before this call. Mode 0 matches the new record's held mode
    // and keeps that status, while mode 2 replaces it with 1. In the opposite order the stored
    // status would overwrite the derived one.
    c.setAbstractOnStatusCategory(readInt("abstractOnStatusCategory"));
    // The modes are kept out of fill for the sake of these setters: with the mode already in
    // place, applyMode would return early and titleShow would not be derived.
    c.setTitleShowCategory(readInt("titleShowCategory"));

    // Replaces 0, which is neither shown nor hidden, with 2. Statuses set by a mode are 1 or 2 and
    // pass through unchanged.
    for (int32_t* value : {&c.noticeOnStatus, &c.noticePicStatus, &c.notieceOnMsgType, &c.abstractOnStatus}) {
        if (*value == 0)
            *value = 2;
    }
    // The form never writes this key, so the switch reads nothing.
    c.wonderfulNotice = MXPExtension::stringAtPath(stored, "notieceOnMsgType");
    return config;
}

namespace {

// Pairs a property with its archive key. The two differ for versionStr, which is stored as
// "versionCode", and each property must be a name from the BASE_OBJECT list for initWithCoder to
// find it.
struct LegacyNoticeField {
    const char* property;
    const char* key;
};

// In the order the legacy archive is read; the display modes come last,
// through their setters.
constexpr LegacyNoticeField kLegacyNoticeFields[] = {
    {"noticeOnStatus", "noticeOnStatus"},
    {"noticePicStatus", "noticePicStatus"},
    {"noticeUpPicType", "noticeUpPicType"},
    {"noticePBFontType", "noticePBFontType"},
    {"notieceOnMsgType", "notieceOnMsgType"},
    {"versionStr", "versionCode"},
    {"phoneName", "phoneName"},
    {"noticeSoundStatus", "noticeSoundStatus"},
    {"noticeShowPicType", "noticeShowPicType"},
    {"titleShow", "titleShow"},
    {"inputViewOpen", "inputViewOpen"},
    {"flag", "flag"},
    {"zn_open", "zn_open"},
    {"zy_open", "zy_open"},
    {"abstractOnStatus", "abstractOnStatus"},
    {"objects", "objects"},
    {"wa", "wa"},
    {"isShowInputView", "isShowInputView"},
    {"updateHtmlTime", "updateHtmlTime"},
    {"updateGuessTime", "updateGuessTime"},
    {"isNoNeedNoticeNetOptimize", "isNoNeedNoticeNetOptimize"},
    {"mohuArray", "mohuArray"},
    {"shouldNewIconShow", "shouldNewIconShow"},
    {"shouldShowAudioAnimation", "shouldShowAudioAnimation"},
    {"audioReminderShowedInFrs", "audioReminderShowedInFrs"},
    {"audioReminderShowedInPB", "audioReminderShowedInPB"},
};

} // namespace

void NoticeConfig::encodeWithCoder(base::KeyedArchiver& coder) const {
    for (const LegacyNoticeField& field : kLegacyNoticeFields)
        coder.encode(field.key, base::valueForKey(*this, field.property));
    // The modes are written outside the table because reading the table sets members directly,
    // which would bypass their setters.
    coder.encode("abstractOnStatusCategory", base::Value(abstractOnStatusCategory));
    coder.encode("titleShowCategory", base::Value(titleShowCategory));
}

void NoticeConfig::initWithCoder(const base::KeyedUnarchiver& coder) {
    // A value of another kind than the field's reads as empty.
    for (const LegacyNoticeField& field : kLegacyNoticeFields) {
        const base::PropertyInfo* property = classInfo().findOwnProperty(field.property);
        if (!property->set(*this, coder.decode(field.key)) && base::isScalar(property->kind))
            property->set(*this, base::Value(0));
    }
    // Runs after the loop so that a mode can override the archived status. On a new record a
    // missing mode reads 0, equals the held one and leaves the status as archived. Statuses of 0
    // are not raised to 2 here; dbCacheLoadNoticeConfigData does that for its own result.
    setAbstractOnStatusCategory(static_cast<int32_t>(coder.decode("abstractOnStatusCategory").int64Value()));
    setTitleShowCategory(static_cast<int32_t>(coder.decode("titleShowCategory").int64Value()));
}
