/*
 * Builds the device record and enciphers it for a passport request.
 * generateSystemInfoWithInterface checks the key, makes a vector, has plainDeviceInfoWithInterface
 * collect and join the fields, then pads and encrypts the result. The record draws on the login
 * manager, the settings, the share service and a use counter kept in the user defaults, so
 * building one also changes stored state.
 */
#include "paqi/device/PAQIDeviceInfoHelper.h"

#include "paqi/common/PAQIAESAdditions.h"
#include "paqi/common/PAQISettings.h"
#include "paqi/common/PAQIStringAdditions.h"
#include "paqi/device/PAQISystemInfo.h"
#include "paqi/device/PaqiUIDManager.h"
#include "paqi/manager/PAQIMainManager.h"
#include "paqi/share/PAQILoginShareService.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Base64.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/base/StringNumbers.h"
#include "platform/base/UserDefaults.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

constexpr char kFieldSeparator = '\x01';
constexpr size_t kSharedUidsShown = 5;

std::string useCount() {
    static std::mutex mutex;
    // Reading, adding and storing happen under one lock; otherwise two requests at once could
    // carry the same number. A stored "7" gives "8", and the first use gives "1".
    std::lock_guard lock(mutex);
    auto& defaults = base::UserDefaults::standard();
    auto stored = defaults.string(PAQIDeviceInfoHelper::kUseCountKey);
    std::string count = stored ? std::to_string(base::longLongValue(*stored) + 1) : "1";
    (void)defaults.setObject(PAQIDeviceInfoHelper::kUseCountKey, count);
    defaults.synchronize();
    return count;
}

} // namespace

std::string PAQIDeviceInfoHelper::generateIV() {
    char text[64];
    auto seconds = static_cast<long long>(std::floor(base::Clock::current().unixTime()));
    // With 7 drawn at 1700000000 seconds this writes "07", "1700000000" and "002", 15 characters,
    // and one "0" completes "0717000000000020". The vector has to fill one AES block of 16 bytes.
    std::snprintf(text, sizeof(text), "%02u%lld002", base::randomUniform(100), seconds);
    std::string iv = text;
    while (iv.size() < 16)
        iv += '0';
    return iv;
}

base::Data PAQIDeviceInfoHelper::paddingBlock(std::span<const uint8_t> bytes) {
    base::Data padded(bytes.begin(), bytes.end());
    padded.resize((padded.size() + 15) / 16 * 16, ' ');
    return padded;
}

// Returns before useCount() when no template is set, so such a call does not raise the counter.
std::optional<std::string> PAQIDeviceInfoHelper::plainDeviceInfoWithInterface(std::string_view interface) {
    const auto& manager = PAQIMainManager::sharedManager();
    auto tpl = manager->tpl();
    if (!tpl) {
        MXP_WARNING(-1, "tpl未配置");
        return std::nullopt;
    }
    // The share service's value comes first. Only without it is the UID manager asked, which may
    // then create its file.
    auto udid = PAQILoginShareService::sharedInstance()->PAQIUDID();
    if (!udid)
        udid = PAQIStringAdditions::md5Encrypt(PaqiUIDManager::sharedInstance()->readUIDValue());
    auto shared = manager->sharedLoginModelList();
    std::string sharedUids;
    size_t shown = 0;
    for (const auto& model : shared.value_or(std::vector<PAQILoginModel>{})) {
        // Counts the models looked at, not the uids written: if one of the first five has no uid,
        // at most four are listed. The count field below still gives the full number of models.
        if (shown++ >= kSharedUidsShown)
            break;
        if (!model.uid || model.uid->empty())
            continue;
        if (!sharedUids.empty())
            sharedUids += ',';
        sharedUids += *model.uid;
    }
    auto current = manager->currentLoginModel();
    const auto application = PAQISettings::application();
    // The fields are told apart by position alone, so their order is fixed and an unknown value
    // stays as an empty field instead of being left out.
    const std::vector<std::string> fields = {
        application.bundleIdentifier,
        application.shortVersion,
        manager->version(),
        getSystemDeviceType().value_or(""),
        PAQISystemInfo::systemVersion(),
        "ios",
        *udid,
        *tpl,
        std::to_string(shared ? shared->size() : 0),
        sharedUids,
        std::string(interface),
        useCount(),
        current && current->uid ? *current->uid : "",
    };
    std::string record;
    for (const auto& field : fields) {
        // Compares addresses, not contents, so that a later field with the same text as the first
        // still gets its separator. Thirteen fields give twelve separators.
        if (&field != &fields.front())
            record += kFieldSeparator;
        record += field;
    }
    return record;
}

std::optional<std::string> PAQIDeviceInfoHelper::generateSystemInfoWithInterface(std::string_view interface) {
    // The key is looked up first, so a missing one costs no use count.
    auto key = PAQISettings::string(PAQISettings::kDeviceInfoKeyKey);
    if (!key)
        return std::nullopt;
    const std::string iv = generateIV();
    auto plain = plainDeviceInfoWithInterface(interface);
    if (!plain)
        return std::nullopt;
    auto padded = paddingBlock(std::span(reinterpret_cast<const uint8_t*>(plain->data()), plain->size()));
    auto cipher = PAQIAESAdditions::AES128Bytes(padded, PAQIAESAdditions::Operation::Encrypt, *key, iv);
    if (!cipher)
        return std::nullopt;
    // The vector consists of digits only, so the first "_" marks where it ends and the cipher
    // begins.
    return iv + "_" + base::base64Encode(*cipher);
}

std::optional<std::string> PAQIDeviceInfoHelper::getSystemDeviceType() {
    return deviceTypeForMachine(PAQISystemInfo::machine());
}

// An exact match wins, so "iPhone7,2" gives "iPhone 6". A model the table lacks falls back to its
// family: "iPhone8,1" gives "iPhone". Any other name, the empty one included, gives nothing, which
// the record shows as an empty field.
std::optional<std::string> PAQIDeviceInfoHelper::deviceTypeForMachine(std::string_view machine) {
    // The keys are views and own no text, so each entry has to be a literal or something else that
    // outlives the table.
    static const std::unordered_map<std::string_view, const char*> table = {
        {"i386", "iPhone Simulator"},
        {"x86_64", "iPhone Simulator"},
        {"iPhone1,1", "iPhone"},
        {"iPhone1,2", "iPhone 3G"},
        {"iPhone2,1", "iPhone 3GS"},
        {"iPhone3,1", "iPhone 4"},
        {"iPhone4,1", "iPhone 4S"},
        {"iPhone5,1", "iPhone 5(GSM)"},
        {"iPhone5,2", "iPhone 5(GSM+CDMA)"},
        {"iPhone5,3", "iPhone 5c(GSM)"},
        {"iPhone5,4", "iPhone 5c(GSM+CDMA)"},
        {"iPhone6,1", "iPhone 5s(GSM)"},
        {"iPhone6,2", "iPhone 5s(GSM+CDMA)"},
        {"iPhone7,1", "iPhone 6 Plus"},
        {"iPhone7,2", "iPhone 6"},
        {"iPod1,1", "iPod Touch 1G"},
        {"iPod2,1", "iPod Touch 2G"},
        {"iPod3,1", "iPod Touch 3G"},
        {"iPod4,1", "iPod Touch 4G"},
        {"iPod5,1", "iPod Touch 5G"},
        {"iPad1,1", "iPad"},
        {"iPad2,1", "iPad 2(WiFi)"},
        {"iPad2,2", "iPad 2(GSM)"},
        {"iPad2,3", "iPad 2(CDMA)"},
        {"iPad2,4", "iPad 2(WiFi + New Chip)"},
        {"iPad2,5", "iPad mini(WiFi)"},
        {"iPad2,6", "iPad mini(GSM)"},
        {"iPad2,7", "iPad mini(GSM+CDMA)"},
        {"iPad3,1", "iPad 3(WiFi)"},
        {"iPad3,2", "iPad 3(GSM+CDMA)"},
        {"iPad3,3", "iPad 3(GSM)"},
        {"iPad3,4", "iPad 4(WiFi)"},
        {"iPad3,5", "iPad 4(GSM)"},
        {"iPad3,6", "iPad 4(GSM+CDMA)"},
        {"iPad4,1", "iPad Air(WiFi)"},
        {"iPad4,2", "iPad Air(Cellular)"},
        {"iPad4,4", "iPad mini 2(WiFi)"},
        {"iPad4,5", "iPad mini 2(Cellular)"},
        {"iPad4,7", "iPad mini 3(WiFi)"},
        {"iPad4,8", "iPad mini 3(Cellular)"},
        {"iPad5,3", "iPad Air 2(WiFi)"},
        {"iPad5,4", "iPad Air 2(Cellular)"},
    };
    if (auto found = table.find(machine); found != table.end())
        return found->second;
    if (machine.starts_with("iPad"))
        return "iPad";
    if (machine.starts_with("iPhone"))
        return "iPhone";
    if (machine.starts_with("iPod"))
        return "iPod Touch";
    return std::nullopt;
}
