#include "paqi/device/PaqiUIDManager.h"

#include "paqi/common/PAQIUtils.h"

#include "mxp/core/MXPLog.h"

#include "platform/base/Digest.h"
#include "platform/base/FileManager.h"
#include "platform/base/Url.h"
#include "platform/net/NetworkInfo.h"

#include <algorithm>

namespace {

constexpr const char* kUidFileName = "uid.dat";
// What the UID is made of on a device without a hardware address.
constexpr const char* kFixedWord = "paqi-device-without-address";
constexpr uint64_t kMaxUidFileBytes = 4096;

// The form createSourceUID() makes: an MD5 in 32 lower-case hex digits.
bool isUid(std::string_view text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(),
                                            [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

} // namespace

std::string PaqiUIDManager::getUIDFilePath() const {
    return PAQIUtils::defaultPAQIPath() + "/" + kUidFileName;
}

std::string PaqiUIDManager::md5(std::string_view text) {
    return base::md5Hex(text);
}

std::optional<std::string> PaqiUIDManager::getMACAddress() const {
    auto address = net::NetworkInfo::hardwareAddress("en0");
    if (!address)
        return std::nullopt;
    return base::hexText(*address, true);
}

std::string PaqiUIDManager::createSourceUID() const {
    auto address = getMACAddress();
    return md5(address ? *address : kFixedWord);
}

std::string PaqiUIDManager::readUIDValue() {
    const std::string path = getUIDFilePath();
    std::string uid;
    const bool existed = base::FileManager::exists(path);
    if (existed) {
        auto bytes = base::FileManager::readFile(path, kMaxUidFileBytes);
        if (bytes.ok())
            uid.assign(bytes.value().begin(), bytes.value().end());
    }
    // A file that holds no UID (cut, emptied, overwritten) is made afresh:
    // read as it is it would send a broken device id with every request.
    if (!isUid(uid)) {
        if (existed)
            MXP_WARNING(-1, "the device UID file %@ is damaged; it is made afresh", path);
        uid = createSourceUID();
        // A failed write makes a new one next time.
        if (base::FileManager::createDirectory(PAQIUtils::defaultPAQIPath(), 0700).ok())
            (void)base::FileManager::writeFileAtomically(path, uid, 0600);
    }
    std::string escaped = base::Url::percentEncode(uid);
    for (size_t at = escaped.find('~'); at != std::string::npos; at = escaped.find('~', at))
        escaped.replace(at, 1, "%7E");
    return escaped;
}
