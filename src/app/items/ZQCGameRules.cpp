#include "app/items/ZQCGameRules.h"

#include "platform/base/StringFormat.h"
#include "platform/base/StringNumbers.h"

ZQCGameRules::Action ZQCGameRules::action(int64_t gameType, bool canOpenSchemaUrl) {
    if (gameType == 1)
        return canOpenSchemaUrl ? Action::Start : Action::Download;
    return gameType == 2 ? Action::StartWebGame : Action::None;
}

bool ZQCGameRules::canDownloadOnDetailPage(std::string_view appleId, bool canOpenAppleId) {
    return !appleId.empty() && appleId != "0" && canOpenAppleId;
}

bool ZQCGameRules::isComingSoon(int64_t mark) {
    return mark == 1;
}

bool ZQCGameRules::isNew(int64_t mark) {
    return mark == 2;
}

std::optional<std::string> ZQCGameRules::detailPackageSize(int64_t gameType, std::string_view bundleId) {
    if (gameType == 2 || bundleId.empty() || bundleId == "0" || base::doubleValue(bundleId) < 0)
        return std::nullopt;
    return std::string(bundleId) + "M";
}

std::string ZQCGameRules::listPackageSize(std::string_view bundleId) {
    return base::format("%.1fM", base::doubleValue(bundleId));
}
