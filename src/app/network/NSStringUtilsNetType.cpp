/*
 * Turns the service's detail type into the reported digit. The numberings differ: Wi-Fi is 1 in
 * both, but 2G is 3 there and "2" here.
 */
#include "app/network/NSStringUtilsNetType.h"

#include "app/network/ZQCReachabilityService.h"

namespace NSStringUtils {

std::optional<std::string> netTypeForReport() {
    switch (ZQCReachabilityService::sharedInstance()->detailNetType()) {
    case 1:
        return "1";
    case 2:
        return "0";
    case 3:
        return "2";
    case 4:
        return "3";
    case 5:
        return "4";
    default:
        return std::nullopt;
    }
}

} // namespace NSStringUtils
