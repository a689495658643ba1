/*
 * Hands out the first address of a ranked list for picture loads that may use one, and reorders
 * the list when a load fails.
 */
#include "app/telemetry/ZQCCDNIPDirectConnect.h"

#include "app/telemetry/ZQCDNImageHelper.h"

#include <algorithm>

std::optional<std::string> ZQCCDNIPDirectConnect::getAvailableIpWithPos(int32_t, std::string_view url) const {
    if (availableIps_.empty() || !ZQCDNImageHelper::canUseIp(url))
        return std::nullopt;
    return availableIps_.front();
}

void ZQCCDNIPDirectConnect::result(std::string_view, const std::optional<std::string>& usedIp, bool isSuccess, double) {
    if (isSuccess || !usedIp)
        return;
    auto it = std::find(availableIps_.begin(), availableIps_.end(), *usedIp);
    // Moves only the failed address: with a, b, c a failure of a gives b, c, a. An address no
    // longer in the list changes nothing.
    if (it != availableIps_.end())
        std::rotate(it, it + 1, availableIps_.end());
}
