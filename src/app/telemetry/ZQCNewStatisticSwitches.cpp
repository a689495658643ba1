// The statistics switches the server sends: which kinds of records are kept.
#include "app/telemetry/ZQCNewStatisticLogService.h"

#include "app/telemetry/ZQCStatisticSwitchSource.h"
#include "app/utils/ZQCAppVersion.h"

#include "mxp/core/MXPExtensionKeyPath.h"
#include "mxp/core/MXPExtensionString.h"
#include "mxp/core/storage/MXPConfig.h"

#include "platform/base/Random.h"
#include "platform/base/StringNumbers.h"

namespace {

// The kinds of the reply; debug records (which this client does not write)
// are off unless the server turns them on.
constexpr const char* kSwitchKinds[] = {"debug", "stat", "error", "performance"};

const char* kindName(ZQCNewStatisticLogService::Kind kind) {
    switch (kind) {
    case ZQCNewStatisticLogService::Kind::Stat:
        return "stat";
    case ZQCNewStatisticLogService::Kind::Error:
        return "error";
    case ZQCNewStatisticLogService::Kind::Performance:
        return "performance";
    }
    return "stat";
}

std::string openKey(std::string_view kind) {
    return std::string(kind) + "_isOpen";
}

// An item without a version part fits every version; an absent minimum is
// met, an absent maximum is not.
bool fitsThisVersion(const std::shared_ptr<base::Dictionary>& item) {
    auto version = item->lookup("version").dictionary();
    if (!version)
        return true;
    const auto min = MXPExtension::stringAtPath(version, "min");
    const auto max = MXPExtension::stringAtPath(version, "max");
    return MXPExtension::isVersionEqualAndGreaterThan(kZQCAppVersion, min) &&
           MXPExtension::isVersionEqualAndLessThan(kZQCAppVersion, max);
}

// An open item stays open for a share of the devices: `percent` of 100
// (absent counts as 0), drawn anew for every reply.
bool drawOpen(const std::shared_ptr<base::Dictionary>& common) {
    if (MXPExtension::stringAtPath(common, "is_open") != "1")
        return false;
    const int64_t percent = base::longLongValue(MXPExtension::stringAtPath(common, "percent").value_or("0"));
    return percent >= static_cast<int64_t>(base::randomUniform(100));
}

} // namespace

void ZQCNewStatisticLogService::syncSwitchFromServer() {
    if (!switchSource_)
        return;
    switchSource_->fetchSwitches([](std::shared_ptr<base::Dictionary> reply) {
        if (reply)
            sharedInstance()->applySwitchReply(*reply);
    });
}

void ZQCNewStatisticLogService::applySwitchReply(const base::Dictionary& reply) {
    auto data = reply.lookup("data").dictionary();
    MXPConfig stored(kSwitchNameSpace);
    for (const char* kind : kSwitchKinds) {
        auto items = data ? data->lookup(kind).array() : nullptr;
        if (!items)
            continue;
        // The last item that fits this version wins.
        std::optional<bool> open;
        for (const auto& entry : *items) {
            auto item = entry.dictionary();
            auto common = item ? item->lookup("common").dictionary() : nullptr;
            if (common && fitsThisVersion(item))
                open = drawOpen(common);
        }
        if (open)
            stored.setBool(*open, openKey(kind));
    }
    openKinds_.reset();
}

bool ZQCNewStatisticLogService::isKindOpen(Kind kind) const {
    if (!openKinds_) {
        // Read once; an apply reads them again.
        MXPConfig stored(kSwitchNameSpace);
        auto read = [&stored](Kind each) {
            const std::string key = openKey(kindName(each));
            return stored.objectForKey(key).isNothing() || stored.boolForKey(key);
        };
        openKinds_ = {read(Kind::Stat), read(Kind::Error), read(Kind::Performance)};
    }
    return (*openKinds_)[static_cast<size_t>(kind)];
}
